/*
 * Keeps one report list in step with the application's player records and turns clicks and menu
 * choices on its rows into chat text, calls and messages to the hall. A row is tied to its player
 * by the user id stored as item data, so rows are found again by id as they move. WM_GAME_ENTERED
 * builds the columns and fills the list from the seats and watchers; later calls add, remove or
 * refresh single rows. Row texts come from the records, so a record has to be current before its
 * row is refreshed. The context menu saves the chosen user id, and the menu commands act on that
 * id.
 */
#include "framework/GamePlayerView.h"

#include "framework/ChatLines.h"
#include "framework/FrameworkHelpers.h"
#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/GameRequests.h"
#include "framework/LookCardDlg.h"
#include "framework/PlayerListRules.h"
#include "framework/SoundResource.h"
#include "resources/resource.h"

#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CGamePlayerView, CGameFormView)

BEGIN_MESSAGE_MAP(CGamePlayerView, CGameFormView)
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
    ON_COMMAND(ID_PLAYER_CALL, OnMenuCallPlayer)
    ON_COMMAND(ID_PLAYER_NAME, OnMenuName)
    ON_COMMAND(ID_PLAYER_DETAILS, OnMenuDetails)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_PLAYER_LIST, OnCustomDraw)
    ON_NOTIFY(NM_DBLCLK, IDC_PLAYER_LIST, OnDoubleClick)
    ON_NOTIFY(NM_CLICK, IDC_PLAYER_LIST, OnClick)
END_MESSAGE_MAP()

namespace {
const COLORREF kLookCardColour = 0x808000;
const int kLookCardSeconds = 30;

// The length is bounded by the array, so a field filled to its last byte without a NUL still gives
// a text of size characters and nothing behind it is read.
CString FieldText(const char* field, size_t size)
{
    return CString(field, static_cast<int>(strnlen(field, size)));
}
} // namespace

CGamePlayerView::CGamePlayerView(UINT nIDTemplate) : CGameFormView(nIDTemplate)
{
    // MFC's CMap only takes a new bucket count while it is empty, so this is done before any mark
    // can be stored.
    m_marks.InitHashTable(17);
}

// Searches the item data that AddPlayer stores. Before the list window exists the answer is -1,
// the same as for an unknown id, so callers need only test the row.
int CGamePlayerView::FindRow(int nUserId) const
{
    return m_list.GetSafeHwnd() ? m_list.FindItemByData(static_cast<DWORD>(nUserId)) : -1;
}

// A column the current layout lacks is skipped, so callers can set every value without knowing
// which columns were built.
void CGamePlayerView::SetColumnText(int nRow, LPCSTR lpszColumn, LPCSTR lpszText)
{
    const int column = m_list.FindColumn(lpszColumn);
    if (column >= 0)
        m_list.SetItemText(nRow, column, lpszText);
}

CString CGamePlayerView::GetColumnText(int nRow, LPCSTR lpszColumn) const
{
    const int column = m_list.FindColumn(lpszColumn);
    return column >= 0 ? m_list.GetItemText(nRow, column) : CString();
}

// Addressing columns by name keeps this independent of the layout SetupColumns asked for. The row
// must be valid; callers check it first.
void CGamePlayerView::SetRowValues(int nRow, const PlayerRecord& record)
{
    SetColumnText(nRow, PLAYER_COLUMN_LEVEL, FieldText(record.levelTitle, sizeof record.levelTitle));
    SetColumnText(nRow, PLAYER_COLUMN_SCORE, IntToString(record.score));
    SetColumnText(nRow, PLAYER_COLUMN_SILVER, IntToString(record.silver));
}

// Watchers take the same path as players; the record's watcher flag makes the difference inside
// AddPlayer.
void CGamePlayerView::AddWatcher(const PlayerRecord* pRecord) { AddPlayer(pRecord); }

void CGamePlayerView::AddPlayer(const PlayerRecord* pRecord)
{
    if (!pRecord || !IsListablePlayer(*pRecord) || !m_list.GetSafeHwnd())
        return;
    // One row per player: a player who comes again goes to the end.
    RemoveRow(pRecord);
    CGameApp* app = GetApp();
    // Watchers get no portrait: -1 stands for no image. Their watched column is filled below
    // instead, with the name of the seat they watch.
    const int image = pRecord->watcher || !app ? -1 : app->GetPortraitIndex(pRecord->portraitId);
    const int row = m_list.InsertItem(m_list.GetItemCount(), FieldText(pRecord->name, sizeof pRecord->name), image);
    if (row < 0)
        return;
    SetRowValues(row, *pRecord);
    // Going through DWORD zero-extends the id exactly as FindRow's cast does. On a 64-bit build a
    // negative id cast straight to DWORD_PTR would be sign-extended and differ from the value
    // FindRow looks for.
    m_list.SetItemData(row, static_cast<DWORD_PTR>(static_cast<DWORD>(pRecord->userId)));
    if (pRecord->watcher && app)
        SetColumnText(row, PLAYER_COLUMN_WATCHED, app->GetSeatName(pRecord->chairNo));
}

// Takes away the row alone; the record and the mark stay, which is what AddPlayer needs when it
// moves a player to the end.
void CGamePlayerView::RemoveRow(const PlayerRecord* pRecord)
{
    if (!pRecord)
        return;
    const int row = FindRow(pRecord->userId);
    if (row >= 0)
        m_list.DeleteItem(row);
}

void CGamePlayerView::RemovePlayer(PlayerRecord* pRecord)
{
    if (!pRecord)
        return;
    RemoveRow(pRecord);
    m_marks.RemoveKey(pRecord->userId);
    // The clearing must come last, since the row and the mark are both found through the record's
    // user id.
    std::memset(pRecord, 0, sizeof *pRecord);
}

// Rebuilds the list from the seats alone; unlike OnGameEntered it does not put the watchers back.
// Every seat is passed on, and AddPlayer leaves out the records IsListablePlayer rejects.
void CGamePlayerView::ResetTablePlayers()
{
    CGameApp* app = GetApp();
    if (!app || !m_list.GetSafeHwnd())
        return;
    m_list.DeleteAllItems();
    for (const PlayerRecord& seated : app->GetTables().seated)
        AddPlayer(&seated);
}

// The body is used only to learn which users changed. The values shown come from the application's
// records, so the update must have been stored there before this is called.
void CGamePlayerView::UpdatePlayers(const BYTE* pBody, int nLength)
{
    CGameApp* app = GetApp();
    int count = 0;
    if (!app || !CheckPlayersUpdate(pBody, nLength, &count))
        return;
    for (int i = 0; i < count; ++i) {
        const int userId = PlayersUpdateUserId(pBody, i);
        const PlayerRecord* record = app->FindPlayer(userId);
        // By the player's own row, wherever re-entries have put it.
        const int row = record ? FindRow(userId) : -1;
        if (row >= 0)
            SetRowValues(row, *record);
    }
}

// Unlike UpdatePlayers, this writes the results into the shared seat records first and then shows
// them. The index into the results is also the seat index.
void CGamePlayerView::UpdateScores(const BYTE* pRecord, int nLength)
{
    CGameApp* app = GetApp();
    ChairResult results[RESULT_MAX_CHAIRS] = {};
    const int chairs = app ? ReadChairResults(pRecord, nLength, results) : 0;
    for (int chair = 0; chair < chairs; ++chair) {
        PlayerRecord& seated = app->GetTables().seated[chair];
        ApplyChairResult(&seated, results[chair]);
        // A seat with user id 0 is empty and has no row to refresh.
        const int row = seated.userId ? FindRow(seated.userId) : -1;
        if (row >= 0)
            SetRowValues(row, seated);
    }
}

// Being a key in the map is the mark; the stored value does not matter and is fetched only because
// Lookup needs a place for it.
BOOL CGamePlayerView::IsMarked(int nUserId) const
{
    int value = 0;
    return m_marks.Lookup(nUserId, value);
}

void CGamePlayerView::ShowLookCardRequest(int nUserId)
{
    PlaySoundResource(IDR_SOUND_LOOK_ASK);
    CLookCardDlg* dialog = new (std::nothrow) CLookCardDlg(this);
    if (!dialog)
        return;
    dialog->SetUserId(nUserId);
    dialog->SetStartColor(kLookCardColour);
    dialog->SetEndColor(kLookCardColour);
    dialog->SetSize(PointsToPixelsX(160), PointsToPixelsY(80));
    CWnd* main = AfxGetMainWnd();
    CRect mainRect;
    if (main && main->GetSafeHwnd())
        main->GetWindowRect(&mainRect);
    RECT workArea = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    // Puts the right edge 10 points inside the main window's right edge. With one pixel per point
    // and a right edge at 1000, left is 1000 - 160 - 10 = 830.
    dialog->SetLeft(mainRect.right - PointsToPixelsX(160) - PointsToPixelsX(10));
    // The offset is the 10-point margin plus the gap between the main window's bottom and that of
    // the work area. With one pixel per point, a frame ending at 900 and a work area ending at
    // 1040 give 10 + 140 = 150.
    dialog->OffsetBottom(PointsToPixelsY(10) + (workArea.bottom - mainRect.bottom));
    dialog->SetShowTime(kLookCardSeconds);
    // The dialog is deleted here only when it could not be shown; after a successful Show this
    // method must not touch it again.
    if (!dialog->Show(IDD_LOOK_CARD, ::GetForegroundWindow()))
        delete dialog;
}

// Only the weight of the stock GUI font is changed, so the user's own row keeps that font's face
// and size.
void CGamePlayerView::CreateFonts()
{
    LOGFONTA font = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    m_boldFont.CreateFontIndirect(&font);
}

void CGamePlayerView::SendToChat(const CString& text)
{
    CGameApp* app = GetApp();
    IGameFramePanes* frame = app ? app->GetMainPanes() : nullptr;
    // The pane interface has no window base, so the cast crosses from the interface to the
    // object's CWnd side; it gives null for a pane that is not a window.
    CWnd* chat = frame ? dynamic_cast<CWnd*>(frame->GetChatView()) : nullptr;
    if (chat && chat->GetSafeHwnd())
        chat->SendMessage(WM_GAME_SET_CHAT_INPUT, reinterpret_cast<WPARAM>(static_cast<LPCSTR>(text)), 0);
}

void CGamePlayerView::AddressInChat(int nRow)
{
    SendToChat(AddressText(GetColumnText(nRow, PLAYER_COLUMN_NAME)));
}

void CGamePlayerView::ShowPlayerDetails(int nRow)
{
    CGameApp* app = GetApp();
    // Without the hall's window a post would become a message to this thread.
    HWND hall = app ? app->GetHallWindow() : nullptr;
    if (!hall || nRow < 0)
        return;
    // Both parameters are plain values, a window handle and an id, so the message can be posted
    // and outlive this call.
    const int userId = static_cast<int>(m_list.GetItemData(nRow));
    ::PostMessageA(hall, WM_HALL_SHOW_PLAYER, reinterpret_cast<WPARAM>(AfxSafeHwnd(AfxGetMainWnd())),
        static_cast<LPARAM>(userId));
}

// The name and portrait come from m_nSelectedUserId, the other texts from nRow, so both must mean
// the same player; OnContextMenu sets them together. The returned pop-up is part of menu, which
// has to stay alive while the pop-up is in use.
CIconMenu* CGamePlayerView::PreparePlayerMenu(CIconMenu& menu, int nRow)
{
    CGameApp* app = GetApp();
    if (!app || !menu.LoadMenu(IDR_PLAYER_MENU))
        return nullptr;
    CIconMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return nullptr;
    const PlayerRecord* player = app->FindPlayer(m_nSelectedUserId);
    const int image = player ? app->GetPortraitIndex(player->portraitId) : -1;
    popup->ModifyMenu(app->GetPlayerDisplayName(m_nSelectedUserId), ID_PLAYER_NAME,
        image >= 0 ? &app->GetSmallPortraits() : nullptr, image);
    // Moves the silver item in front of the level item. It goes in with an empty text because
    // SetMenuText fills it below, so this has to happen before those calls.
    if (app->IsSilverFirst()) {
        popup->RemoveMenu(ID_PLAYER_SILVER, MF_BYCOMMAND);
        popup->InsertMenu(ID_PLAYER_LEVEL, MF_BYCOMMAND | MF_STRING, ID_PLAYER_SILVER, "");
    }
    popup->SetMenuText(ID_PLAYER_LEVEL, MenuLevelText(GetColumnText(nRow, PLAYER_COLUMN_LEVEL)), MF_BYCOMMAND);
    popup->SetMenuText(ID_PLAYER_SCORE, MenuScoreText(GetColumnText(nRow, PLAYER_COLUMN_SCORE)), MF_BYCOMMAND);
    popup->SetMenuText(ID_PLAYER_SILVER, MenuSilverText(GetColumnText(nRow, PLAYER_COLUMN_SILVER)), MF_BYCOMMAND);
    if (!IsCallAllowed(app->GetUserId(), m_nSelectedUserId, app->IsWatching(), app->IsWatcher(m_nSelectedUserId)))
        popup->EnableMenuItem(ID_PLAYER_CALL, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    popup->SetBoldItem(ID_PLAYER_DETAILS);
    // The hook runs last, so a derived pane sees the finished menu and its changes are not
    // overwritten.
    ExtendPlayerMenu(nRow, popup);
    return popup;
}

// The choice arrives as a WM_COMMAND to this window, which carries no row; the handlers take the
// player from m_nSelectedUserId.
void CGamePlayerView::ShowPlayerMenu(int nRow, POINT* pPoint)
{
    CIconMenu menu;
    CIconMenu* popup = PreparePlayerMenu(menu, nRow);
    if (popup)
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, pPoint->x, pPoint->y, this);
    menu.DestroyMenu();
}

BOOL CGamePlayerView::CreateList()
{
    // Created with an empty rectangle; OnSize gives it the client area. LVS_SHOWSELALWAYS keeps
    // the selected row visible when the focus moves elsewhere, such as to the chat input.
    if (!m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(), this, IDC_PLAYER_LIST))
        return FALSE;
    m_list.AddExtendedStyle(LVS_EX_FULLROWSELECT);
    CGameApp* app = GetApp();
    // Report view takes its icons from the small image list, so even the large portraits go into
    // that slot.
    if (app)
        m_list.SetImageList(app->IsSmallScreen() ? &app->GetSmallPortraits() : &app->GetLargePortraits(), LVSIL_SMALL);
    return TRUE;
}

void CGamePlayerView::SetupColumns()
{
    CGameApp* app = GetApp();
    m_list.SetColumnSpec(PlayerColumnSpec(app && app->IsSilverFirst()));
    m_list.BuildColumns();
}

void CGamePlayerView::DoDataExchange(CDataExchange* pDX) { CGameFormView::DoDataExchange(pDX); }

void CGamePlayerView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // A total size of zero keeps the form itself from scrolling; the list fills it and scrolls on
    // its own.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
}

// AddPlayer appends, so adding the seats before the watchers gives the order of the list. Deleting
// the rows first lets the message arrive more than once.
LRESULT CGamePlayerView::OnGameEntered(WPARAM, LPARAM)
{
    CGameApp* app = GetApp();
    if (!app || !m_list.GetSafeHwnd())
        return 0;
    SetupColumns();
    m_list.DeleteAllItems();
    for (const PlayerRecord& seated : app->GetTables().seated)
        AddPlayer(&seated);
    for (const PlayerRecord& watcher : app->GetTables().watchers)
        AddPlayer(&watcher);
    return 0;
}

void CGamePlayerView::OnMenuCallPlayer()
{
    CGameApp* app = GetApp();
    // The player may have left while the menu was open, so the saved id is checked again.
    if (!app || !app->FindPlayer(m_nSelectedUserId))
        return;
    const int chair = app->GetPlayerChair(m_nSelectedUserId);
    CGameConnection* connection = app->GetConnection();
    if (connection)
        connection->CallPlayer(m_nSelectedUserId);
    PlaySoundResource(IDR_SOUND_CALL_PLAYER);
    const RequestHead me = {app->GetUserId(), app->GetRoomId(), app->GetTableNo(), app->GetChairNo()};
    BYTE record[CALL_PLAYER_SIZE];
    // ShowCall takes a call body, so the user's own call is built as one to appear in the chat
    // pane.
    BuildCallPlayer(me, m_nSelectedUserId, chair, record);
    IGameFramePanes* frame = app->GetMainPanes();
    IGameChatPane* chat = frame ? frame->GetChatView() : nullptr;
    if (chat)
        chat->ShowCall(record, sizeof record);
}

void CGamePlayerView::OnMenuName()
{
    CGameApp* app = GetApp();
    if (app && FindRow(m_nSelectedUserId) >= 0)
        SendToChat(AddressText(app->GetPlayerName(m_nSelectedUserId)));
}

// The row is looked up again by id, because rows can shift while the menu is open.
void CGamePlayerView::OnMenuDetails()
{
    const int row = FindRow(m_nSelectedUserId);
    if (row >= 0)
        ShowPlayerDetails(row);
}

int CGamePlayerView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFormView::OnCreate(lpCreateStruct) == -1 || !CreateList())
        return -1;
    CreateFonts();
    return 0;
}

void CGamePlayerView::OnSize(UINT, int cx, int cy)
{
    // WM_SIZE can arrive during creation, before the list window exists.
    if (m_list.GetSafeHwnd())
        m_list.MoveWindow(0, 0, cx, cy);
}

void CGamePlayerView::OnContextMenu(CWnd*, CPoint point)
{
    CRect listRect;
    m_list.GetWindowRect(&listRect);
    int row = -1;
    CPoint menuPoint = point;
    // A menu opened from the keyboard comes with the point (-1, -1). It then belongs to the
    // selected row and opens at the centre of that row's icon: an icon from (0, 48) to (32, 80)
    // gives (16, 64), turned into screen coordinates for TrackPopupMenu.
    if (point.x == -1 && point.y == -1) {
        row = m_list.GetNextItem(-1, LVNI_SELECTED);
        if (row < 0)
            return;
        CRect icon;
        m_list.GetItemRect(row, &icon, LVIR_ICON);
        menuPoint = CPoint((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
        m_list.ClientToScreen(&menuPoint);
    } else if (listRect.PtInRect(point)) {
        CPoint client = point;
        m_list.ScreenToClient(&client);
        CHeaderCtrl* header = m_list.GetHeaderCtrl();
        CRect headerItem;
        // The header covers the top of the list's client area, so a point above its height is a
        // click on a column title and gets no menu. With a header 20 pixels high, y = 19 stops
        // here and y = 20 goes on to the row test.
        if (header && header->GetSafeHwnd() &&
            header->SendMessage(HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&headerItem)) &&
            client.y < headerItem.Height())
            return;
        row = m_list.HitTest(client);
        if (row < 0)
            return;
    } else {
        m_list.ClearSelection();
        return;
    }
    // Saved before the menu opens, since both the menu's texts and its later commands read the
    // selection.
    m_nSelectedRow = row;
    m_nSelectedUserId = static_cast<int>(m_list.GetItemData(row));
    ShowPlayerMenu(row, &menuPoint);
}

// The control reports sub-items only if asked at each stage: the first answer requests item
// notices, the second sub-item notices, and only then can the font be chosen.
void CGamePlayerView::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVCUSTOMDRAW* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYSUBITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        CGameApp* app = GetApp();
        // The item data is cast back to int to undo the unsigned storage in AddPlayer before it is
        // compared with the user's id.
        if (app && static_cast<int>(draw->nmcd.lItemlParam) == app->GetUserId() && m_boldFont.GetSafeHandle())
            ::SelectObject(draw->nmcd.hdc, m_boldFont.GetSafeHandle());
        *pResult = CDRF_NEWFONT;
        return;
    }
    default:
        *pResult = CDRF_DODEFAULT;
    }
}

void CGamePlayerView::OnDoubleClick(NMHDR* pNMHDR, LRESULT*)
{
    // A double click on empty space has item -1. Without this check the row still holding the
    // focus would be shown.
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem < 0)
        return;
    const int row = m_list.GetNextItem(-1, LVNI_FOCUSED);
    if (row < 0)
        return;
    m_nSelectedRow = row;
    m_nSelectedUserId = static_cast<int>(m_list.GetItemData(row));
    ShowPlayerDetails(row);
}

// Acts on the focused row, but only if the click hit an item, so a click on empty space does not
// address the last focused player again.
void CGamePlayerView::OnClick(NMHDR* pNMHDR, LRESULT*)
{
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem < 0)
        return;
    const int row = m_list.GetNextItem(-1, LVNI_FOCUSED);
    if (row >= 0)
        AddressInChat(row);
}
