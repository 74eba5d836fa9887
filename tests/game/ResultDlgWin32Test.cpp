// The round's result dialog on real windows: its rows and texts read back
// from the list, the list's header that refuses to be dragged or auto-sized,
// and its one owner: OK, Esc and the close box each reach the owner once,
// and the object is deleted once, whatever destroys the window.
#include "framework/GameApp.h"
#include "game/ResultDlg.h"
#include "resources/resource.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string>

namespace {
class CTestApp : public CGameApp {
public:
    CTestApp() : CGameApp("RiloResultTest", 31368, 2, 0) {}
};
// The one application object for all tests here; SetSeatName writes the seat names into its
// tables, so names set by one test last until something clears them.
CTestApp g_app;

// Counts deleted objects, apart from destroyed windows, which the pane counts itself. A test that
// wants an exact number sets it back to 0 first.
int g_deleted = 0;

// The overridden destructor counts a delete through a CResultDlg pointer as well.
class CCountedResultDlg : public CResultDlg {
public:
    using CResultDlg::CResultDlg;
    ~CCountedResultDlg() override { ++g_deleted; }
};

// The table pane's side of the dialog, kept as the table pane keeps it: one
// pointer, cleared before the window is destroyed, a reset per close.
class CTablePane : public CWnd, public IResultDlgOwner {
public:
    // Null while no result is open. The pane does not delete what it points to: once Open has
    // succeeded, the object goes when its window is destroyed.
    CResultDlg* m_pResult = nullptr;
    // Counts every close reported by a dialog, while resets counts only those that came from the
    // current one, and destroyed counts windows that ended for whatever reason.
    int closed = 0;
    int destroyed = 0;
    int resets = 0;

    BOOL ShowResult(const int (&scores)[RILO_SEATS], LPCSTR title)
    {
        // The old dialog goes before the new one is made, so the single pointer never has to stand
        // for two.
        CloseResult();
        auto* dlg = new (std::nothrow) CCountedResultDlg(*this, scores, title);
        if (!dlg)
            return FALSE;
        // With no window to end its life, a dialog that failed to open is deleted here, and
        // m_pResult stays null.
        if (!dlg->Open(this)) {
            delete dlg;
            return FALSE;
        }
        m_pResult = dlg;
        return TRUE;
    }
    void CloseResult()
    {
        if (CResultDlg* dlg = m_pResult) {
            // DestroyWindow calls back into OnResultDlgDestroyed before it returns. With the
            // pointer already null, that call only counts, and a nested CloseResult would do
            // nothing; the local dlg keeps the address for the call.
            m_pResult = nullptr;
            dlg->DestroyWindow();
        }
    }
    void OnResultDlgClosed(CResultDlg* pDlg) override
    {
        ++closed;
        // A dialog that is no longer the current one is counted but closes and resets nothing.
        if (pDlg != m_pResult)
            return;
        // Destroys the dialog from within its own notification, so pDlg must not be used after
        // this call. One user close thus gives closed 1, destroyed 1 and resets 1.
        CloseResult();
        ++resets;
    }
    void OnResultDlgDestroyed(CResultDlg* pDlg) override
    {
        ++destroyed;
        // Matters when the window ends without CloseResult, as when the pane itself is destroyed:
        // the pointer is still set then and would dangle.
        if (pDlg == m_pResult)
            m_pResult = nullptr;
    }

protected:
    afx_msg void OnSize(UINT, int, int)
    {
        // Sizes also arrive while no result is open, for instance when the pane is created.
        if (m_pResult)
            m_pResult->PlaceIn(this);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTablePane, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

bool MakePane(CTablePane& pane, int width, int height)
{
    // A popup without a border has a client area as large as the window, so the centring sums in
    // the tests can use width and height directly.
    if (!pane.CreateEx(0, nullptr, "table", WS_POPUP | WS_CLIPCHILDREN, CRect(60, 60, 60 + width, 60 + height), nullptr, 0))
        return false;
    pane.ShowWindow(SW_SHOWNOACTIVATE);
    return true;
}

void SetSeatName(int chair, const char* name)
{
    // Clearing first and copying at most size - 1 bytes keeps a terminator in place: a longer name
    // is cut, and nothing of a longer earlier name remains. An empty name makes the chair count as
    // unseated in the dialog's list.
    PlayerRecord& seat = g_app.GetTables().seated[chair];
    std::memset(seat.name, 0, sizeof seat.name);
    std::strncpy(seat.name, name, sizeof seat.name - 1);
}

// The 3 stands in a literal of its own because a hex escape takes in every hex digit after it:
// \xda3 would be one escape, too large for a char.
const char kTitle[] = "\xb5\xda" "3" "\xbe\xd6\xbd\xe1\xb9\xfb:\xb4\xf2\xc6\xbd";

std::string HeaderText(HWND header, int item)
{
    char text[64] = "";
    HDITEMA hd = {};
    hd.mask = HDI_TEXT;
    hd.pszText = text;
    hd.cchTextMax = sizeof text;
    SendMessageA(header, HDM_GETITEMA, item, reinterpret_cast<LPARAM>(&hd));
    return text;
}

CRect RectInParent(HWND window)
{
    CRect r;
    GetWindowRect(window, &r);
    // From null means from screen coordinates. The count 2 treats the rectangle as its two corner
    // points.
    MapWindowPoints(nullptr, GetAncestor(window, GA_PARENT), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int ColumnWidth(HWND list, int column) { return static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, column, 0)); }

// A drag of the divider right of column 0 by dx, then a double click on it,
// as the mouse gives them to the header.
void DragDivider(HWND list, int dx)
{
    HWND header = ListView_GetHeader(list);
    RECT item;
    Header_GetItemRect(header, 0, &item);
    // The right edge of item 0 is the divider; it is read on each call, since an earlier drag may
    // have moved it.
    const int x = item.right;
    const int y = (item.bottom - item.top) / 2;
    PostMessageA(header, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    PostMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    // A stop halfway makes this a movement with the button held, not a single jump to the end.
    PostMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + dx / 2, y));
    PostMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + dx, y));
    PostMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(x + dx, y));
    // Posted messages are handled only while the loop runs, so the width may be read only after
    // this.
    PumpFor(150);
}

void DoubleClickDivider(HWND list)
{
    HWND header = ListView_GetHeader(list);
    RECT item;
    Header_GetItemRect(header, 0, &item);
    const int x = item.right;
    const int y = (item.bottom - item.top) / 2;
    // Windows sends WM_LBUTTONDBLCLK in place of the second press, so a double click is press,
    // release, double click, release.
    PostMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    PostMessageA(header, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    PumpFor(150);
}

BOOL CALLBACK CountChild(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

BOOL CALLBACK CountTopAndChildren(HWND window, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    // EnumChildWindows visits descendants at every depth by itself. CountChild therefore must not
    // descend further, or nested windows would be counted twice.
    EnumChildWindows(window, &CountChild, count);
    return TRUE;
}

// Every window of this thread, children included.
int CountWindows()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountTopAndChildren, reinterpret_cast<LPARAM>(&count));
    return count;
}

int SettledGdiCount()
{
    // Pending messages and the framework's temporary wrapper objects can hold GDI objects for a
    // while; both are cleared before counting so that they do not look like a leak.
    PumpFor(100);
    AfxDeleteTempMaps();
    return CountGdiObjects();
}

// Chair 1 is left without a name, so the dialog should show three rows: chairs 0, 2 and 3. The
// destructor empties all names again because g_app outlives each test.
struct SeatsFixture {
    SeatsFixture()
    {
        SetSeatName(0, "\xd5\xc5\xc8\xfd");
        SetSeatName(1, "");
        SetSeatName(2, "Robot two");
        SetSeatName(3, "Me");
        g_deleted = 0;
    }
    ~SeatsFixture()
    {
        for (int chair = 0; chair < RILO_SEATS; ++chair)
            SetSeatName(chair, "");
    }
};

// The 5 belongs to the nameless chair 1 and must not turn up in any row.
const int kScores[RILO_SEATS] = {12, 5, -12, 0};
} // namespace

TEST_CASE_FIXTURE(SeatsFixture, "The result dialog lists the seated chairs in order with their scores, centred in the pane")
{
    CTablePane pane;
    REQUIRE(MakePane(pane, 600, 450));
    REQUIRE(pane.ShowResult(kScores, kTitle));
    CResultDlg* dlg = pane.m_pResult;
    HWND window = dlg->m_hWnd;
    PumpFor(200);

    char title[64] = "";
    GetWindowTextA(window, title, sizeof title);
    CHECK(std::string(title) == kTitle);
    CHECK(GetAncestor(window, GA_PARENT) == pane.m_hWnd);
    // Centred in 600 by 450: (600 - 220) / 2 = 190 and (450 - 180) / 2 = 135.
    CHECK(RectInParent(window) == CRect(190, 135, 190 + 220, 135 + 180));

    CNoResizeListCtrl& list = dlg->GetList();
    REQUIRE(list.m_hWnd != nullptr);
    CHECK(list.IsWindowVisible());
    REQUIRE(list.GetItemCount() == 3);
    // A positive score carries a leading space, so its digits line up with those of a negative
    // one; zero stands without it.
    const char* rows[3][2] = {{"\xd5\xc5\xc8\xfd", " 12"}, {"Robot two", "-12"}, {"Me", "0"}};
    for (int row = 0; row < 3; ++row) {
        CAPTURE(row);
        CHECK(std::string(list.GetItemText(row, 0)) == rows[row][0]);
        CHECK(std::string(list.GetItemText(row, 1)) == rows[row][1]);
    }
    HWND header = ListView_GetHeader(list.m_hWnd);
    CHECK(HeaderText(header, 0) == "\xd3\xc3\xbb\xa7\xc3\xfb");
    CHECK(HeaderText(header, 1) == "\xbb\xfd\xb7\xd6");
    CHECK(ColumnWidth(list.m_hWnd, 0) == 130);
    CHECK(ColumnWidth(list.m_hWnd, 1) == 90);
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT;
    REQUIRE(list.GetColumn(1, &column));
    // fmt can hold other flags besides the alignment, so only the alignment bits are compared.
    CHECK((column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER);
    CHECK((list.GetExtendedStyle() & (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT)) == (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
    // A COLORREF keeps blue in the high byte: 0xFFF7F7 is red F7, green F7, blue FF, the same
    // colour the screenshot is checked for below.
    CHECK(ListView_GetBkColor(list.m_hWnd) == 0xFFF7F7);
    CHECK(ListView_GetTextBkColor(list.m_hWnd) == 0xFFF7F7);
    CHECK(ListView_GetTextColor(list.m_hWnd) == RGB(0, 0, 0));
    CRect first, second;
    REQUIRE(list.GetItemRect(0, &first, LVIR_BOUNDS));
    REQUIRE(list.GetItemRect(1, &second, LVIR_BOUNDS));
    // 20 from the image list; the grid line may add one.
    CHECK(first.Height() >= 20);
    CHECK(first.Height() <= 21);
    // The rows follow each other without a gap.
    CHECK(second.top - first.top == first.Height());
    CHECK((list.GetStyle() & (WS_HSCROLL | WS_VSCROLL)) == 0);

    // The list over the top of the dialog, the OK button below it.
    CRect client;
    GetClientRect(window, &client);
    // The list begins 2 left of the client area and ends 10 beyond its right edge, so both of its
    // side edges are cut off by the dialog.
    CHECK(RectInParent(list.m_hWnd) == CRect(-2, 0, -2 + client.Width() + 12, 104));
    const CRect okRect = RectInParent(GetDlgItem(window, IDOK));
    // Placed for the template's own width, before the dialog got its size.
    CHECK(okRect.top == 110);
    CHECK(okRect.Width() == 71);
    CHECK(okRect.Height() == 30);
    // Only a margin of 50 on each side is asked for here, not an exact centre.
    CHECK(okRect.left > 50);
    CHECK(okRect.right < client.Width() - 50);
    char ok[16] = "";
    GetDlgItemTextA(window, IDOK, ok, sizeof ok);
    CHECK(std::string(ok) == "\xc8\xb7 \xb6\xa8");

    CPixels shot;
    // Taken before the clicks below, so no row is shown selected.
    REQUIRE(CaptureClient(pane.m_hWnd, shot));
    SavePng(shot, TestOutputPath("game_result_dialog"));
    // The list's own colour below the last row.
    POINT origin = {0, 0};
    ClientToScreen(list.m_hWnd, &origin);
    ScreenToClient(pane.m_hWnd, &origin);
    // Row 2 ends 20 or 21 below the second row's bottom, so 25 below it is just past the last row.
    // 200 across lies in the score column, which runs from 130 to 220.
    CHECK(shot.At(origin.x + 200, origin.y + second.bottom + 25) == RGB(0xF7, 0xF7, 0xFF));

    // Clicks on a row select nothing while they are off; on, they do.
    CHECK_FALSE(list.AreClicksEnabled());
    const CPoint onRow = first.CenterPoint();
    // Press and release are posted together, because a list view may wait for the release while it
    // handles the press.
    PostMessageA(list.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onRow.x, onRow.y));
    PostMessageA(list.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(onRow.x, onRow.y));
    PumpFor(150);
    CHECK(list.GetNextItem(-1, LVNI_SELECTED) == -1);
    list.EnableClicks(TRUE);
    PostMessageA(list.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onRow.x, onRow.y));
    PostMessageA(list.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(onRow.x, onRow.y));
    PumpFor(150);
    CHECK(list.GetNextItem(-1, LVNI_SELECTED) == 0);

    // A larger pane keeps the dialog in its middle.
    pane.SetWindowPos(nullptr, 0, 0, 800, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos delivers the size message before it returns, so OnSize has already placed the
    // dialog and no pumping is needed. (800 - 220) / 2 = 290 and (500 - 180) / 2 = 160.
    CHECK(RectInParent(window) == CRect(290, 160, 290 + 220, 160 + 180));

    pane.CloseResult();
    // CloseResult destroys the window directly, without a posted message, so the object is gone by
    // now.
    CHECK(g_deleted == 1);
    pane.DestroyWindow();
}

TEST_CASE_FIXTURE(SeatsFixture, "The result list's columns can be neither dragged nor auto-sized; a plain list's can")
{
    CTablePane pane;
    REQUIRE(MakePane(pane, 600, 450));
    REQUIRE(pane.ShowResult(kScores, kTitle));
    HWND list = pane.m_pResult->GetList().m_hWnd;
    HWND header = ListView_GetHeader(list);
    PumpFor(100);

    // Both forms of both notifications are answered 1, as the header asks them.
    for (UINT code : {HDN_BEGINTRACKA, HDN_BEGINTRACKW, HDN_DIVIDERDBLCLICKA, HDN_DIVIDERDBLCLICKW}) {
        CAPTURE(code);
        // Built by hand as the header would send it to its parent, the list. The answer 1 to a
        // begin-track notification forbids the drag.
        NMHEADERA notify = {};
        notify.hdr.hwndFrom = header;
        notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(header));
        notify.hdr.code = code;
        notify.iItem = 0;
        CHECK(SendMessageA(list, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify)) == 1);
    }
    DragDivider(list, 60);
    CHECK(ColumnWidth(list, 0) == 130);
    DoubleClickDivider(list);
    CHECK(ColumnWidth(list, 0) == 130);
    CHECK(ColumnWidth(list, 1) == 90);

    // The same mouse on a plain report list of the same columns does resize.
    CWnd host;
    // The counter-check: if the simulated mouse missed the divider, the unchanged widths above
    // would prove nothing.
    REQUIRE(host.CreateEx(0, nullptr, "plain", WS_POPUP, CRect(700, 60, 1000, 260), nullptr, 0));
    host.ShowWindow(SW_SHOWNOACTIVATE);
    afx::CDestroyFirst<CListCtrl> plain;
    REQUIRE(plain.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host, 1));
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 130;
    column.pszText = const_cast<LPSTR>("Name");
    plain.InsertColumn(0, &column);
    column.cx = 90;
    plain.InsertColumn(1, &column);
    plain.InsertItem(0, "Me");
    PumpFor(100);
    DragDivider(plain.m_hWnd, 60);
    // The full drag would give 130 + 60 = 190; asking for more than 150 leaves room for a few
    // pixels lost on the way.
    CHECK(ColumnWidth(plain.m_hWnd, 0) > 150);
    DoubleClickDivider(plain.m_hWnd);
    // Auto-sizing fits the column to its short texts, which need less than the 130 it began with.
    CHECK(ColumnWidth(plain.m_hWnd, 0) < 130);

    plain.DestroyWindow();
    host.DestroyWindow();
    // The dialog is still open here. It ends as a child of the pane, without CloseResult, and
    // OnResultDlgDestroyed clears the pointer.
    pane.DestroyWindow();
    CHECK(g_deleted == 1);
    CHECK(pane.m_pResult == nullptr);
}

TEST_CASE_FIXTURE(SeatsFixture, "OK, Esc and the close box each reach the owner once and delete the dialog once")
{
    CTablePane pane;
    REQUIRE(MakePane(pane, 600, 450));
    // One way for a user to close the dialog: the name labels a failure, and the function posts
    // the input to the dialog's window.
    struct Road {
        const char* name;
        std::function<void(HWND)> close;
    };
    const Road roads[] = {
        {"OK", [](HWND d) { PostMessageA(GetDlgItem(d, IDOK), BM_CLICK, 0, 0); }},
        {"Esc", [](HWND d) {
             HWND ok = GetDlgItem(d, IDOK);
             // Sent to the button, as a real key goes to the focused control and not to the
             // dialog. The last argument holds repeat count 1 and scan code 1; the release adds
             // the two top bits.
             PostMessageA(ok, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
             PostMessageA(ok, WM_KEYUP, VK_ESCAPE, 0xC0010001);
         }},
        {"close box", [](HWND d) { PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Road& road : roads) {
        CAPTURE(road.name);
        pane.closed = pane.destroyed = pane.resets = 0;
        g_deleted = 0;
        REQUIRE(pane.ShowResult(kScores, kTitle));
        // The handle is kept because the dialog object is deleted during the close; afterwards
        // only the handle may be asked about.
        HWND window = pane.m_pResult->m_hWnd;
        PumpFor(50);
        road.close(window);
        CHECK(PumpUntil([&] { return !IsWindow(window); }, 3000));
        // Time for a second notification, if one were wrongly on its way, to show up in the
        // counts.
        PumpFor(50);
        CHECK(pane.closed == 1);
        CHECK(pane.resets == 1);
        CHECK(pane.destroyed == 1);
        CHECK(g_deleted == 1);
        CHECK(pane.m_pResult == nullptr);
    }

    // A new result while one is open: the old one goes by the same road, without a reset.
    pane.closed = pane.destroyed = pane.resets = 0;
    g_deleted = 0;
    REQUIRE(pane.ShowResult(kScores, kTitle));
    HWND old = pane.m_pResult->m_hWnd;
    // ShowResult closes the old dialog through CloseResult, not through OnResultDlgClosed, so
    // destroyed rises while closed and resets stay 0.
    REQUIRE(pane.ShowResult(kScores, "second"));
    CHECK_FALSE(IsWindow(old));
    CHECK(g_deleted == 1);
    CHECK(pane.destroyed == 1);
    CHECK(pane.closed == 0);
    CHECK(pane.resets == 0);
    REQUIRE(pane.m_pResult != nullptr);
    char title[32] = "";
    GetWindowTextA(pane.m_pResult->m_hWnd, title, sizeof title);
    CHECK(std::string(title) == "second");

    // The pane's own end takes the dialog with it; the owner forgets it.
    pane.DestroyWindow();
    // The counters were not set back in between: one for the replaced dialog, one for this one.
    CHECK(g_deleted == 2);
    CHECK(pane.destroyed == 2);
    CHECK(pane.closed == 0);
    CHECK(pane.m_pResult == nullptr);
}

TEST_CASE_FIXTURE(SeatsFixture, "200 results opened and closed leave no window and no GDI object behind")
{
    CTablePane pane;
    REQUIRE(MakePane(pane, 600, 450));
    const int leftBefore = afx::WindowsLeftToCWnd();
    auto cycle = [&](int i) {
        REQUIRE(pane.ShowResult(kScores, kTitle));
        HWND window = pane.m_pResult->m_hWnd;
        PumpFor(1);
        // Odd rounds close by OK, even ones by the close box, so both ways are covered a hundred
        // times.
        if (i % 2)
            PostMessageA(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
        else
            PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        REQUIRE(PumpUntil([&] { return !IsWindow(window); }, 3000));
    };
    // One round goes first, so that whatever is created once and kept is already part of the
    // counts taken next.
    cycle(0);
    const int windowsBefore = CountWindows();
    const int gdiBefore = SettledGdiCount();
    g_deleted = 0;
    pane.closed = pane.resets = 0;
    for (int i = 0; i < 200; ++i)
        cycle(i);
    int gdiAfter = SettledGdiCount();
    // Up to five more counts, keeping the lowest, so that objects released late are not taken for
    // a leak.
    for (int retry = 0; retry < 5 && gdiAfter > gdiBefore; ++retry)
        gdiAfter = std::min(gdiAfter, SettledGdiCount());
    CHECK(g_deleted == 200);
    CHECK(pane.closed == 200);
    CHECK(pane.resets == 200);
    // The pane is still open, as it was for the first count, so the numbers must match exactly.
    CHECK(CountWindows() == windowsBefore);
    CHECK(gdiAfter - gdiBefore <= 0);
    CHECK(afx::WindowsLeftToCWnd() == leftBefore);
    MESSAGE("GDI objects before " << gdiBefore << ", after " << gdiAfter);
    pane.DestroyWindow();
}

TEST_CASE("The list without resizing hides its scroll bars on every resize and knows when the pointer is over it")
{
    CWnd host;
    REQUIRE(host.CreateEx(0, nullptr, "lists", WS_POPUP, CRect(100, 500, 500, 700), nullptr, 0));
    host.ShowWindow(SW_SHOWNOACTIVATE);
    afx::CDestroyFirst<CNoResizeListCtrl> list;
    afx::CDestroyFirst<CListCtrl> plain;
    REQUIRE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 150, 100), &host, 1));
    REQUIRE(plain.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(200, 0, 350, 100), &host, 2));
    CListCtrl* lists[] = {&list, &plain};
    for (CListCtrl* each : lists) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 300;
        column.pszText = const_cast<LPSTR>("Name");
        each->InsertColumn(0, &column);
        for (int i = 0; i < 30; ++i)
            each->InsertItem(i, "row");
        // 30 rows and a 300 wide column cannot fit into 160 by 110, so both directions overflow.
        // The move comes after the filling, so the resize meets a list that needs its bars.
        each->MoveWindow(each == lists[0] ? 0 : 200, 0, 160, 110);
    }
    PumpFor(100);
    // Shows that the content really calls for scroll bars, which gives the next check its meaning.
    CHECK((plain.GetStyle() & (WS_HSCROLL | WS_VSCROLL)) != 0);
    CHECK((list.GetStyle() & (WS_HSCROLL | WS_VSCROLL)) == 0);

    // Over the list: hovering from the first move until the pointer leaves.
    CHECK_FALSE(list.IsHovering());
    POINT centre = {80, 55};
    ClientToScreen(list.m_hWnd, &centre);
    // The real pointer is moved too, since Windows decides by its position, not by the posted
    // message, when the mouse has left a window.
    SetCursorPos(centre.x, centre.y);
    PostMessageA(list.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(80, 55));
    PumpFor(100);
    CHECK(list.IsHovering());
    // From the middle of the list this lies outside the host window as well.
    SetCursorPos(centre.x + 400, centre.y + 200);
    CHECK(PumpUntil([&] { return !list.IsHovering(); }, 3000));

    list.DestroyWindow();
    plain.DestroyWindow();
    host.DestroyWindow();
}
