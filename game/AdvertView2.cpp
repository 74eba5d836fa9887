/*
 * Lays a tab strip above a web page and a score list that share one place, and shows one of the
 * two at a time. Mouse moves, two timers and the set-up message go to m_board, whose answer, a
 * ScoreBoardActions value, Apply turns into window and timer calls. The set-up handler destroys
 * and rebuilds the list, also after each resize. The scores live in arrays by chair and so outlast
 * the list; whoever changes them must call RefreshScoreList to have them shown.
 */
#include "game/AdvertView2.h"

#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "game/AdvertText.h"

#include <commctrl.h>

namespace {
const COLORREF kPaneColor = 0xE3E5E5;
const COLORREF kListBack = 0xFFF7F7;
// COLORREF keeps blue in its high byte, so this is pure blue, not red.
const COLORREF kListText = 0xFF0000;
const int kStripHeight = 22;
// Shared: the list is made afresh on every resize and must not take the
// pane's image list with it when it goes.
const DWORD kListStyle = LVS_REPORT | LVS_NOSORTHEADER | LVS_SHAREIMAGELISTS | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL;
const DWORD kListExStyle = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT;
const UINT kRowImageFlags = ILC_COLOR32 | ILC_MASK;
const char kPageLabel[] = "Kealo";
const char kBoardLabel[] = "\xd5\xbd\xbc\xa8\xb0\xf1";
const int kPageData = 4;
const int kBoardData = 5;
const char* const kColumns[3] = {"\xd3\xc3\xbb\xa7\xc3\xfb", "\xc9\xcf\xd2\xbb\xbe\xd6", "\xd7\xdc\xca\xe4\xd3\xae"};

BOOL IsChair(int nChair) { return nChair >= 0 && nChair < RILO_SEATS; }
} // namespace

IMPLEMENT_DYNCREATE(CAdvertView2, CAdvertView)

BEGIN_MESSAGE_MAP(CAdvertView2, CAdvertView)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
    ON_MESSAGE(WM_GAME_ADVERT_TEXT, OnAdvertText)
END_MESSAGE_MAP()

CAdvertView2::CAdvertView2() = default;

// A chair out of range is ignored. The list on screen keeps its old number until RefreshScoreList
// runs.
void CAdvertView2::SetLastRound(int nChair, int nValue)
{
    if (IsChair(nChair))
        m_anLastRound[nChair] = nValue;
}

void CAdvertView2::SetTotal(int nChair, int nValue)
{
    if (IsChair(nChair))
        m_anTotals[nChair] = nValue;
}

void CAdvertView2::ClearScores()
{
    for (int chair = 0; chair < RILO_SEATS; ++chair)
        m_anLastRound[chair] = m_anTotals[chair] = 0;
}

int CAdvertView2::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CAdvertView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Made here rather than in the form, so that the first resize finds it.
    m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, lpCreateStruct->cx, kStripHeight), this, IDC_ADVERT_TABS);
    return 0;
}

void CAdvertView2::OnInitialUpdate()
{
    CAdvertView::OnInitialUpdate();
    // OnCreate succeeds even without a strip, so each use of m_tabs tests for its window first.
    if (!m_tabs.GetSafeHwnd())
        return;
    m_tabs.InsertItem(SCORE_TAB_PAGE, kPageLabel);
    m_tabs.SetItemData(SCORE_TAB_PAGE, kPageData);
    m_tabs.InsertItem(SCORE_TAB_BOARD, kBoardLabel);
    m_tabs.SetItemData(SCORE_TAB_BOARD, kBoardData);
    m_tabs.SetCurSel(SCORE_TAB_PAGE);
    m_tabs.ModifyStyle(0, CTS_TOP | CTS_AUTOHIDE_BUTTONS);
}

BOOL CAdvertView2::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // The whole client area is filled here and the base class is not called; TRUE tells Windows
    // that nothing is left to erase.
    pDC->FillSolidRect(&client, kPaneColor);
    return TRUE;
}

// Measures the real window rather than trusting kStripHeight. Without a strip the height is 0, and
// the page and the list get the whole pane.
int CAdvertView2::StripHeight() const
{
    if (!m_tabs.GetSafeHwnd())
        return 0;
    CRect strip;
    m_tabs.GetWindowRect(&strip);
    return strip.Height();
}

void CAdvertView2::OnSize(UINT nType, int cx, int cy)
{
    CAdvertView::OnSize(nType, cx, cy);
    // The height is read before the strip is moved and is then given back to it, so only its width
    // follows the pane.
    const int h = StripHeight();
    if (m_tabs.GetSafeHwnd())
        m_tabs.MoveWindow(0, 0, cx, h);
    if (m_browser.GetSafeHwnd())
        m_browser.MoveWindow(0, h, cx, cy - h);
    if (m_scoreList.GetSafeHwnd())
        m_scoreList.MoveWindow(0, h, cx, cy - h);
    // No address: the set-up runs again without navigating.
    PostMessage(WM_GAME_ENTERED, 0, 0);
}

// Expects m_scoreList to have no window; OnGameEntered destroys the old one first. If creation
// fails the pane goes on without a list, which is why the other methods test its handle.
void CAdvertView2::CreateScoreList(const CRect& rect)
{
    CGameApp* app = GetApp();
    const BOOL compact = app && app->IsSmallScreen();
    if (!m_scoreList.Create(kListStyle, rect, this, 0))
        return;
    m_scoreList.SetExtendedStyle(kListExStyle);
    // Made once and reused by every later list. A report list takes its row height from its small
    // image list, so the images need no content.
    if (!m_rowHeights.GetSafeHandle())
        m_rowHeights.Create(1, ScoreRowHeight(compact), kRowImageFlags, 1, 1);
    if (m_rowHeights.GetSafeHandle())
        m_scoreList.SetImageList(&m_rowHeights, LVSIL_SMALL);
    // The text background is set apart from the list's own; both get the same colour so that no
    // other shows behind the cells.
    m_scoreList.SendMessage(LVM_SETBKCOLOR, 0, kListBack);
    m_scoreList.SendMessage(LVM_SETTEXTCOLOR, 0, kListText);
    m_scoreList.SendMessage(LVM_SETTEXTBKCOLOR, 0, kListBack);
    int widths[3];
    ScoreColumnWidths(rect.Width(), compact, widths);
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<LPSTR>(kColumns[i]);
        column.cx = widths[i];
        m_scoreList.InsertColumn(i, &column);
    }
}

// Serves the first set-up and every resize, so each step must bear repeating. Both the page and
// the new list are hidden at first, and Apply then carries out what m_board answers for a fresh
// start.
LRESULT CAdvertView2::OnGameEntered(WPARAM wParam, LPARAM lParam)
{
    CAdvertView::OnGameEntered(wParam, lParam);
    // Setting a timer whose id is already running replaces it, so repeated set-ups do not pile up
    // timers.
    SetTimer(SCORE_TIMER_TICK, SCORE_TICK_MS, nullptr);
    if (m_scoreList.GetSafeHwnd())
        m_scoreList.DestroyWindow();
    CRect client;
    GetClientRect(&client);
    const int h = StripHeight();
    // A client area of 300 by 200 with a strip of 22 gives (0, 22, 300, 200), which is 178 high.
    const CRect below(0, h, client.Width(), client.Height());
    if (m_browser.GetSafeHwnd()) {
        m_browser.MoveWindow(below.left, below.top, below.Width(), below.Height());
        m_browser.ShowWindow(SW_HIDE);
    }
    CreateScoreList(below);
    RefreshScoreList();
    if (m_scoreList.GetSafeHwnd())
        m_scoreList.ShowWindow(SW_HIDE);
    Apply(m_board.OnSetUp());
    return 0;
}

void CAdvertView2::RefreshScoreList()
{
    if (!m_scoreList.GetSafeHwnd())
        return;
    m_scoreList.DeleteAllItems();
    CGameApp* app = GetApp();
    CString names[RILO_SEATS];
    for (int chair = 0; chair < RILO_SEATS; ++chair)
        names[chair] = app ? app->GetSeatName(chair) : CString();
    ScoreRow rows[RILO_SEATS];
    BuildScoreRows(names, m_anLastRound, m_anTotals, rows);
    for (int chair = 0; chair < RILO_SEATS; ++chair) {
        const int item = m_scoreList.InsertItem(chair, rows[chair].strName);
        // A chair without a name still has its row, so that the rows stay in chair order; only its
        // two numbers are left out.
        if (item < 0 || rows[chair].strName.IsEmpty())
            continue;
        m_scoreList.SetItemText(item, 1, rows[chair].strLastRound);
        m_scoreList.SetItemText(item, 2, rows[chair].strTotal);
    }
}

void CAdvertView2::ShowBoard(BOOL bBoard)
{
    if (m_browser.GetSafeHwnd())
        m_browser.ShowWindow(bBoard ? SW_HIDE : SW_SHOW);
    if (m_scoreList.GetSafeHwnd())
        m_scoreList.ShowWindow(bBoard ? SW_SHOW : SW_HIDE);
}

void CAdvertView2::Apply(const ScoreBoardActions& actions)
{
    if (actions.show != ScoreBoardActions::SHOW_UNCHANGED)
        ShowBoard(actions.show == ScoreBoardActions::SHOW_BOARD);
    // Killing comes before starting, so an answer that asks for both restarts the timer instead of
    // leaving it stopped.
    if (actions.bKillReturn)
        KillTimer(SCORE_TIMER_RETURN);
    if (actions.bStartReturn)
        SetTimer(SCORE_TIMER_RETURN, SCORE_RETURN_MS, nullptr);
    // A negative index leaves the selected tab as it is.
    if (actions.nSelectTab >= 0 && m_tabs.GetSafeHwnd())
        m_tabs.SetCurSel(actions.nSelectTab);
}

void CAdvertView2::OnTimer(UINT_PTR nIDEvent)
{
    // Without a strip the page counts as the current tab. Timer ids other than the two below are
    // ignored.
    const int current = m_tabs.GetSafeHwnd() ? m_tabs.GetCurSel() : SCORE_TAB_PAGE;
    if (nIDEvent == SCORE_TIMER_TICK)
        Apply(m_board.OnTick(current));
    else if (nIDEvent == SCORE_TIMER_RETURN)
        Apply(m_board.OnReturnTimer(current, m_scoreList.GetSafeHwnd() && m_scoreList.IsHovering()));
}

void CAdvertView2::OnMouseMove(UINT, CPoint point)
{
    Apply(m_board.OnMouseMove(point.x, point.y, StripHeight()));
}

LRESULT CAdvertView2::OnAdvertText(WPARAM wParam, LPARAM)
{
    char* heapText = reinterpret_cast<char*>(wParam);
    CString url;
    const BOOL accepted = AcceptAdvertText(heapText, url);
    // The message hands over a new[] array. url has its own copy by now, and freeing before the
    // test covers refused texts and a missing browser too; null is harmless here.
    delete[] heapText;
    if (accepted && m_browser.GetSafeHwnd())
        m_browser.Navigate(url);
    return 0;
}
