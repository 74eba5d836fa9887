/*
 * Shows the scores of a round in a modeless dialog. Open creates the window, and OnInitDialog
 * builds the list during that call, so title and scores must be in the object by then. Open then
 * moves the window under the pane, and OnSize refits the list when the size changes. Each way of
 * closing leads through Close to the owner, and PostNcDestroy ends the object's life.
 */
#include "game/ResultDlg.h"

#include "framework/GameApp.h"
#include "game/ResultRows.h"
#include "resources/resource.h"

#include <commctrl.h>

namespace {
// A COLORREF holds blue in its high byte, so this is red F7, green F7 and blue FF, a very pale
// blue.
const COLORREF kListBack = 0xFFF7F7;
const int kRowHeight = 20;
const int kOkWidth = 71;
const int kOkHeight = 30;
const int kOkTop = 110;
const int kListHeight = 104;
} // namespace

IMPLEMENT_DYNAMIC(CResultDlg, CDialog)

BEGIN_MESSAGE_MAP(CResultDlg, CDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CResultDlg::CResultDlg(IResultDlgOwner& owner, const int (&scores)[RILO_SEATS], LPCSTR lpszTitle)
    : CDialog(IDD_GAME_RESULT), m_strTitle(lpszTitle), m_owner(owner)
{
    // The scores are copied, so the caller's array may go away after construction; the owner is
    // held by reference and may not.
    for (int chair = 0; chair < RILO_SEATS; ++chair)
        m_nScores[chair] = scores[chair];
}

BOOL CResultDlg::Open(CWnd* pPane)
{
    if (!pPane || !Create(IDD_GAME_RESULT, CWnd::GetDesktopWindow()))
        return FALSE;
    ::SetParent(m_hWnd, pPane->m_hWnd);
    PlaceIn(pPane);
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CResultDlg::PlaceIn(CWnd* pPane)
{
    CRect client;
    pPane->GetClientRect(&client);
    // A pane client area of 800 x 600 puts the dialog at (290, 210).
    SetWindowPos(nullptr, (client.Width() - WIDTH) / 2, (client.Height() - HEIGHT) / 2, WIDTH, HEIGHT,
        SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CResultDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strTitle);
    CRect client;
    GetClientRect(&client);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->MoveWindow((client.Width() - 83) / 2, kOkTop, kOkWidth, kOkHeight);
    BuildList();
    return TRUE;
}

void CResultDlg::BuildList()
{
    if (m_list.m_hWnd)
        m_list.DestroyWindow();
    CRect client;
    GetClientRect(&client);
    if (!m_list.Create(WS_CHILD | LVS_REPORT, client, this, IDC_RESULT_LIST))
        return;
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // In report view a row is at least as tall as the small image list's images, so an empty list
    // 20 pixels high spaces the rows. It is created once and reused when the list is rebuilt.
    if (!m_rowHeight.m_hImageList)
        m_rowHeight.Create(1, kRowHeight, ILC_COLOR24, 0, 1);
    m_list.SetImageList(&m_rowHeight, LVSIL_SMALL);
    m_list.SendMessage(LVM_SETBKCOLOR, 0, kListBack);
    m_list.SendMessage(LVM_SETTEXTBKCOLOR, 0, kListBack);
    m_list.SendMessage(LVM_SETTEXTCOLOR, 0, RGB(0, 0, 0));

    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    column.cx = 130;
    column.pszText = const_cast<LPSTR>("\xd3\xc3\xbb\xa7\xc3\xfb");
    m_list.InsertColumn(0, &column);
    column.fmt = LVCFMT_CENTER;
    column.cx = 90;
    column.pszText = const_cast<LPSTR>("\xbb\xfd\xb7\xd6");
    m_list.InsertColumn(1, &column);

    CString names[RILO_SEATS];
    if (CGameApp* app = GetGameApp()) {
        for (int chair = 0; chair < RILO_SEATS; ++chair)
            names[chair] = app->GetSeatName(chair);
    }
    ResultRow rows[RILO_SEATS];
    const int count = BuildResultRows(names, m_nScores, rows);
    for (int i = 0; i < count; ++i) {
        const int item = m_list.InsertItem(i, rows[i].strName);
        if (item >= 0)
            m_list.SetItemText(item, 1, rows[i].strScore);
    }
    m_list.ShowWindow(SW_SHOW);
}

void CResultDlg::OnSize(UINT, int cx, int)
{
    Default();
    // WM_SIZE can arrive before BuildList has made the list window.
    if (!m_list.m_hWnd)
        return;
    m_list.MoveWindow(-2, 0, cx + 12, kListHeight);
    m_list.EnableClicks(FALSE);
}

void CResultDlg::OnOK() { Close(); }

// Esc and the close box end the round's result like OK, so the next round is
// always prepared.
void CResultDlg::OnCancel() { Close(); }

void CResultDlg::Close()
{
    if (m_bClosing)
        return;
    // Set before the owner is called, so a second close arriving during the callback returns at
    // once. Nothing may touch a member after the call.
    m_bClosing = TRUE;
    m_owner.OnResultDlgClosed(this); // may delete this object
}

void CResultDlg::PostNcDestroy()
{
    m_owner.OnResultDlgDestroyed(this);
    delete this;
}
