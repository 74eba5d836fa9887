/*
 * Builds the main window from two nested splitters and links its panes to the application object.
 * OnCreateClient and CreateRightColumn make the panes and keep plain pointers to them, which
 * OnDestroy clears; the handlers test these pointers because a pane may be absent. The player
 * details dialog is different: this class owns it, makes it on first use, reuses it and deletes it
 * in the destructor.
 */
#include "game/MainFrame.h"

#include "afx/AfxWaitCursor.h"
#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/SkinLibrary.h"
#include "game/AdvertView2.h"
#include "game/ChatView.h"
#include "game/ChatView2.h"
#include "game/OperateView.h"
#include "game/PlayerDetailsDlg.h"
#include "game/PlayerView.h"
#include "game/RiloAppParts.h"
#include "game/RiloPanes.h"
#include "game/SettingsDlg.h"
#include "game/TableView.h"
#include "resources/resource.h"

#include <new>

namespace {
// Top aligned, with a border and fly-by tool tips.
const UINT kDialogBarStyle = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY;
// Pixels between the details dialog and the left edge of the player list.
const int kDetailsGap = 5;
// The rules page lives under a root of the settings file; without one the
// command does nothing.
const char kWebSection[] = "WEB";
const char kRulesRootKey[] = "RulesRoot";

} // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CGameFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CGameFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(IDC_OPERATE_RULES, OnRules)
    ON_COMMAND(IDC_OPERATE_SETTINGS, OnSettings)
    ON_COMMAND(IDC_OPERATE_SPARE, OnSpare)
    ON_COMMAND(IDC_OPERATE_EXIT, OnExit)
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
    ON_MESSAGE(WM_GAME_SHOW_PLAYER_DETAILS, OnShowPlayerDetails)
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CMainFrame::~CMainFrame() { delete m_pPlayerDetailsDlg; }

// Null until OnCreateClient has made the panes and again after OnDestroy, so callers must test it.
// The same holds for the chat and player getters.
IGameTablePane* CMainFrame::GetTableView() { return m_pTableView; }

IGameChatPane* CMainFrame::GetChatView() { return m_pChatView; }

IGamePlayerPane* CMainFrame::GetPlayerView() { return m_pPlayerView; }

CSkinManager* CMainFrame::GetSkinManager()
{
    CGameApp* app = GetGameApp();
    return app ? app->GetSkinManager() : nullptr;
}

CGameNotifyHandler* CMainFrame::GetNotifyHandler()
{
    CGameApp* app = GetGameApp();
    return app ? app->GetNotifyHandler() : nullptr;
}

CGameConnection* CMainFrame::GetConnection()
{
    CGameApp* app = GetGameApp();
    return app ? app->GetConnection() : nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    // Made maximised while still hidden when it is to be shown so: the panes
    // are laid out at their shown size before anything shows, and showing it
    // no longer moves and repaints every pane (some 30 ms under Wine).
    const CWinApp* app = AfxGetApp();
    if (app && app->m_nCmdShow == SW_SHOWMAXIMIZED)
        cs.style |= WS_MAXIMIZE;
    return CGameFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CGameFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A return of -1 from WM_CREATE makes Windows destroy the window, so the frame does not go on
    // without its bar.
    if (!m_wndDialogBar.Create(this, IDD_GAME_DIALOG_BAR, kDialogBarStyle, IDD_GAME_DIALOG_BAR))
        return -1;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // AFX_IDW_PANE_FIRST marks the splitter as the frame's main area, which is fitted into the
    // space the bars leave.
    if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    // The product comes before the division, because 14 / 18 alone would be 0 in integers. A
    // screen 1024 wide gives 14336 / 18 = 796.
    const int tableWidth = ::GetSystemMetrics(SM_CXSCREEN) * 14 / 18;
    if (!m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CTableView), CSize(tableWidth, 0), pContext))
        return FALSE;
    if (!CreateRightColumn(pContext))
        return FALSE;
    // The casts are unchecked, so each class must match the one given to CreateView for that cell.
    // The chat pointer is not set here but in CreateRightColumn.
    m_pTableView = static_cast<CTableView*>(m_wndSplitter.GetPane(0, 0));
    m_pOperateView = static_cast<COperateView*>(m_wndRight.GetPane(0, 0));
    m_pAdvertView = static_cast<CAdvertView2*>(m_wndRight.GetPane(1, 0));
    m_pPlayerView = static_cast<CPlayerView*>(m_wndRight.GetPane(2, 0));
    // Must follow the assignments above: it reaches the table and operation panes through these
    // pointers and skips those that are null.
    OnSkinChanged();
    return TRUE;
}

BOOL CMainFrame::CreateRightColumn(CCreateContext* pContext)
{
    // The column is itself a pane of the outer splitter. It takes the id of row 0, column 1, by
    // which that splitter finds the window for the cell.
    if (!m_wndRight.CreateStatic(&m_wndSplitter, 4, 1, WS_CHILD | WS_VISIBLE, m_wndSplitter.IdFromRowCol(0, 1)))
        return FALSE;
    m_wndRight.SetFixedPosition(OPERATE_HEIGHT);
    CGameApp* app = GetGameApp();
    const int players = app && app->IsSmallScreen() ? PLAYERS_HEIGHT_COMPACT : PLAYERS_HEIGHT;
    if (!m_wndRight.CreateView(0, 0, RUNTIME_CLASS(COperateView), CSize(0, OPERATE_HEIGHT), pContext)
        || !m_wndRight.CreateView(1, 0, RUNTIME_CLASS(CAdvertView2), CSize(0, ADVERT_HEIGHT), pContext)
        || !m_wndRight.CreateView(2, 0, RUNTIME_CLASS(CPlayerView), CSize(0, players), pContext))
        return FALSE;
    // The splitter needs a window in each of its four cells, so a plain failure here is not the
    // end: CChatView2 takes the cell and m_pChatView stays null.
    if (m_wndRight.CreateView(3, 0, RUNTIME_CLASS(CChatView), CSize(0, 0), pContext)) {
        m_pChatView = static_cast<CChatView*>(m_wndRight.GetPane(3, 0));
        return TRUE;
    }
    // Without a chat pane the game goes on, and every chat line is skipped.
    return m_wndRight.CreateView(3, 0, RUNTIME_CLASS(CChatView2), CSize(0, 0), pContext);
}

void CMainFrame::OnSkinChanged()
{
    CSkinLibrary& skins = GetSkinLibrary();
    HBITMAP vertical = skins.GetBitmap("SplitterVerBK");
    HBITMAP horizontal = skins.GetBitmap("SplitterHorBK");
    // The casts give both splitters one common type, which the braced list needs to be deduced.
    for (CGameSplitterWnd* splitter : {static_cast<CGameSplitterWnd*>(&m_wndSplitter), static_cast<CGameSplitterWnd*>(&m_wndRight)}) {
        splitter->SetBarStyle(SPLITBAR_BITMAP);
        splitter->SetBarBitmaps(vertical, horizontal);
        // The bitmaps are set even without a window; only the repaint needs a handle.
        if (splitter->GetSafeHwnd())
            splitter->Invalidate();
    }
    if (m_pTableView)
        m_pTableView->LoadSkin();
    if (m_pOperateView)
        m_pOperateView->LoadSkin();
}

void CMainFrame::OnRules()
{
    CWaitCursor wait;
    CGameApp* app = GetGameApp();
    if (!app)
        return;
    char root[MAX_PATH] = {};
    ::GetPrivateProfileStringA(kWebSection, kRulesRootKey, "", root, sizeof root, app->GetIniPath());
    if (!root[0])
        return;
    CString url;
    // Nothing is put between the root and "rules/", so the configured root must end with its own
    // slash.
    url.Format("%srules/%s.html", root, app->GetAppKey());
    app->OpenUrlAsync(url, FALSE);
}

void CMainFrame::OnSettings()
{
    // The cast gives null both when there is no application and when it lacks this interface, so
    // one test covers the two.
    IRiloAppParts* app = dynamic_cast<IRiloAppParts*>(GetGameApp());
    if (!app)
        return;
    CSettingsDlg dialog(this);
    // The dialog edits its own copy, so leaving it by anything but OK keeps the live settings
    // unchanged.
    dialog.m_settings = app->GetGameSettings();
    if (dialog.DoModal() != IDOK)
        return;
    app->GetGameSettings() = dialog.m_settings;
    if (m_pTableView && m_pTableView->GetSafeHwnd())
        m_pTableView->Invalidate();
}

// Sent and not posted: OnClose has run by the time this returns, and the command takes the same
// path as any other WM_CLOSE.
void CMainFrame::OnExit() { SendMessage(WM_CLOSE); }

LRESULT CMainFrame::OnGameEntered(WPARAM, LPARAM)
{
    // The chat, operation, player and table panes are sent the message, so each has handled it
    // before the next one gets it. The dialog bar's is posted and waits for the message loop.
    if (m_pChatView)
        m_pChatView->SendMessage(WM_GAME_ENTERED);
    if (m_pOperateView)
        m_pOperateView->SendMessage(WM_GAME_ENTERED);
    if (m_pPlayerView)
        m_pPlayerView->SendMessage(WM_GAME_ENTERED);
    if (m_pTableView)
        m_pTableView->SendMessage(WM_GAME_ENTERED);
    CGameApp* app = GetGameApp();
    if (m_pAdvertView && app) {
        const CString url = app->GetAdvertUrl();
        PostHeapText(m_pAdvertView, WM_GAME_ENTERED, url, static_cast<size_t>(url.GetLength()));
    }
    if (m_wndDialogBar.GetSafeHwnd())
        m_wndDialogBar.PostMessage(WM_GAME_ENTERED);
    return 0;
}

LRESULT CMainFrame::OnShowPlayerDetails(WPARAM wParam, LPARAM lParam)
{
    // wParam is the record's address and lParam its length in bytes, so the sender must keep the
    // memory valid until the message has been handled.
    ShowPlayerDetailsDlg(reinterpret_cast<const BYTE*>(wParam), static_cast<size_t>(lParam));
    return 0;
}

void CMainFrame::ShowPlayerDetailsDlg(const BYTE* pRecord, size_t nLength)
{
    PlayerDetails details;
    CGameApp* app = GetGameApp();
    if (!app || !ReadPlayerDetails(pRecord, nLength, &details))
        return;
    CString seats[4];
    for (int chair = 0; chair < 4; ++chair)
        seats[chair] = app->GetSeatName(chair);
    // Works on the record itself, so it has to run before SetUserInfo hands that record to the
    // dialog.
    SetWatchedName(details.record, seats);
    if (!m_pPlayerDetailsDlg) {
        m_pPlayerDetailsDlg = new (std::nothrow) CPlayerDetailsDlg;
        if (!m_pPlayerDetailsDlg)
            return;
    }
    // The object can outlive its window, so the window is created again whenever the handle is
    // gone.
    if (!m_pPlayerDetailsDlg->GetSafeHwnd() && !m_pPlayerDetailsDlg->Create(IDD_PLAYER_DETAILS, this))
        return;
    CRect dialog, players, table;
    m_pPlayerDetailsDlg->GetWindowRect(&dialog);
    if (m_pPlayerView)
        m_pPlayerView->GetWindowRect(&players);
    if (m_pTableView)
        m_pTableView->GetWindowRect(&table);
    // With the list's left edge at 800 and a dialog 300 wide, x is 800 - 5 - 300 = 495, so the
    // dialog ends 5 pixels short of the list. Its top lines up with the table's.
    const int x = players.left - kDetailsGap - dialog.Width();
    ::SetWindowPos(m_pPlayerDetailsDlg->GetSafeHwnd(), HWND_TOP, x, table.top, 0, 0, SWP_NOSIZE);
    // Filled before it is shown, so that a reused dialog does not come up with the previous
    // player's details.
    m_pPlayerDetailsDlg->SetUserInfo(details.record);
    m_pPlayerDetailsDlg->Invalidate();
    m_pPlayerDetailsDlg->ShowWindow(SW_SHOW);
}

void CMainFrame::OnDestroy()
{
    // Only the window goes here; the object stays until the destructor deletes it.
    if (m_pPlayerDetailsDlg && m_pPlayerDetailsDlg->GetSafeHwnd())
        m_pPlayerDetailsDlg->DestroyWindow();
    // The panes delete themselves as their windows go, before this frame's.
    m_pTableView = nullptr;
    // Once these are null, the getters and handlers treat the panes as absent and do not touch
    // views that are gone.
    m_pAdvertView = nullptr;
    m_pPlayerView = nullptr;
    m_pChatView = nullptr;
    m_pOperateView = nullptr;
    CGameFrameWnd::OnDestroy();
}

void CMainFrame::OnClose()
{
    // An open result dialog closes as its OK does, so that the next round is
    // prepared also when the close is then refused.
    if (m_pTableView && m_pTableView->GetResultDialog())
        m_pTableView->OnResultDlgClosed(m_pTableView->GetResultDialog());
    CGameFrameWnd::OnClose();
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    // The default handling runs first so that the minimum height set after it stands. The other
    // limits stay as they were filled in.
    Default();
    lpMMI->ptMinTrackSize.y = MIN_TRACK_HEIGHT;
}
