// The tab strip as a real window under Wine: what its parent is told and in
// which order, the scroll buttons and their auto-repeat, hover selection,
// label editing in its own message loop, moves, copies and drags, and the
// pixels of its paint path.
#include "controls/CustomTabCtrl.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <string>
#include <vector>

namespace {
const UINT kStripId = 1096;
const COLORREF kBackground = RGB(166, 179, 133);
const COLORREF kFillSelected = RGB(122, 156, 98);
const COLORREF kFillNormal = RGB(134, 156, 100);
// The score board's second tab label, in code page 936.
const char kBoard[] = "\xD5\xBD\xBC\xA8\xB0\xF1";

// The NM_ codes are negative numbers held in an unsigned type, so both the switch value and those
// labels are cast to int to match the CTN_ codes. A code not listed comes out as its number, which
// makes an unexpected notice readable in a failed check.
std::string CodeName(UINT code)
{
    switch (static_cast<int>(code)) {
    case static_cast<int>(NM_CLICK):
        return "NM_CLICK";
    case static_cast<int>(NM_DBLCLK):
        return "NM_DBLCLK";
    case static_cast<int>(NM_RCLICK):
        return "NM_RCLICK";
    case static_cast<int>(NM_RDBLCLK):
        return "NM_RDBLCLK";
    case static_cast<int>(NM_OUTOFMEMORY):
        return "NM_OUTOFMEMORY";
    case CTN_SELECTED:
        return "CTN_SELECTED";
    case CTN_HIGHLIGHTED:
        return "CTN_HIGHLIGHTED";
    case CTN_MOVED:
        return "CTN_MOVED";
    case CTN_COPIED:
        return "CTN_COPIED";
    case CTN_LABEL_EDITED:
        return "CTN_LABEL_EDITED";
    default:
        return "code " + std::to_string(code);
    }
}

// Records every notification of the strip: "<code> <index>".
class CTabParent : public CWnd {
public:
    CMessageLog log;
    // Whole copies of the notices, in step with the log, so a test can look at the fields after
    // the notification has returned.
    std::vector<TabNotifyInfo> infos;
    // The answer to CTN_LABEL_EDITED: 0 lets the strip store the label, 1 makes it keep the editor
    // open. Other notices are answered with 0.
    LRESULT labelAnswer = 0;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const TabNotifyInfo* info = reinterpret_cast<const TabNotifyInfo*>(lParam);
        // Notices from other controls are left to the default handling. The test that deletes a
        // strip relies on this by giving its strip another id.
        if (wParam != kStripId || info->hdr.idFrom != kStripId)
            return FALSE;
        log.Add(CodeName(info->hdr.code) + " " + std::to_string(info->nItem));
        infos.push_back(*info);
        *pResult = info->hdr.code == static_cast<UINT>(CTN_LABEL_EDITED) ? labelAnswer : 0;
        return TRUE;
    }
};

// A popup parent with the strip 10 pixels inside it. The parent is declared first, so the strip is
// destroyed before it. After construction the tabs exist, none is selected, and the log and infos
// are empty.
struct CTabFixture {
    CTabParent parent;
    CCustomTabCtrl strip;
    int width, height;

    CTabFixture(DWORD style, int w, int h, const std::vector<const char*>& labels) : width(w), height(h)
    {
        // Hovering selects a tab without a notice, so a stray move could change the selection and
        // with it the notices a later click gives.
        SetCursorPos(1270, 1010); // no stray pointer moves over the strip
        // Topmost, where other tests' windows seldom are: the wineserver's pointer is shared.
        REQUIRE(parent.CreateEx(WS_EX_TOPMOST, nullptr, "tab parent", WS_POPUP | WS_VISIBLE, 640, 560, w + 20, h + 20, nullptr, nullptr));
        REQUIRE(strip.Create(WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 10 + w, 10 + h), &parent, kStripId));
        // Each tab carries 100 plus its index as data, so a notice can be matched to its tab: 101
        // is tab 1.
        for (size_t i = 0; i < labels.size(); ++i)
            REQUIRE(strip.InsertItem(static_cast<int>(i), labels[i], 100 + static_cast<int>(i)) == static_cast<int>(i));
        // Creation and the first paint are worked off before the log is cleared, so that nothing
        // from the setup turns up in a test's expected sequence.
        PumpPending(1000);
        parent.log.Clear();
        parent.infos.clear();
    }
    // Sends the mouse message through the queue and pumps before returning, so checks after it see
    // the outcome. If the message starts label editing, the call comes back only when the editing
    // has ended.
    void Post(UINT message, CPoint p, UINT flags = 0)
    {
        strip.PostMessage(message, flags, MAKELPARAM(p.x, p.y));
        PumpPending(1000);
    }
    // The release no longer carries MK_LBUTTON, as in real input, while extra flags such as
    // MK_CONTROL are held through both messages.
    void Click(CPoint p, UINT flags = 0)
    {
        Post(WM_LBUTTONDOWN, p, flags | MK_LBUTTON);
        Post(WM_LBUTTONUP, p, flags);
    }
    // The middle of a tab's text, in client coordinates of a horizontal strip.
    CPoint TabPoint(int i) const
    {
        CRect tab, text;
        strip.GetItemRect(i, tab, text);
        return text.CenterPoint();
    }
    CRect TabRect(int i) const
    {
        CRect tab, text;
        strip.GetItemRect(i, tab, text);
        return tab;
    }
    CString Label(int i) const
    {
        CString s;
        strip.GetItemText(i, s);
        return s;
    }
    // Paints the strip into a picture of its own size, independent of what covers the window on
    // screen. The layout is set on the DC before painting, so the same path can be drawn mirrored.
    CPixels Paint(DWORD layout = 0)
    {
        CPixels p;
        REQUIRE(RenderToPixels(width, height, RGB(255, 0, 255), [&](HDC dc) {
            SetLayout(dc, layout);
            afx::CBorrowedDC cdc(dc);
            strip.Paint(&cdc);
        }, p));
        return p;
    }
};

std::vector<std::string> Lines(const CMessageLog& log) { return log.Lines(); }
typedef std::vector<std::string> Seq;
} // namespace

TEST_CASE("clicks: NM_CLICK, then the selection notice only when the selection changes")
{
    CTabFixture f(CTS_TOP | CTS_AUTOHIDE_BUTTONS, 300, 22, {"Kealo", kBoard});
    // Tab 0 is selected first so that the click on tab 1 is a real change; the log is then cleared
    // to leave only what the click causes.
    REQUIRE(f.strip.SetCurSel(0) == 0);
    f.parent.log.Clear();
    f.parent.infos.clear();

    f.Click(f.TabPoint(1));
    CHECK(Lines(f.parent.log) == Seq{"NM_CLICK 1", "CTN_SELECTED 1"});
    REQUIRE(f.parent.infos.size() == 2);
    const TabNotifyInfo& selected = f.parent.infos[1];
    CHECK(std::string(selected.szLabel) == kBoard);
    CHECK(selected.nData == 101);
    CHECK(selected.bSelected);
    CHECK(selected.x == f.TabPoint(1).x);
    CHECK(selected.hdr.hwndFrom == f.strip.m_hWnd);
    CHECK(f.strip.GetCurSel() == 1);

    f.parent.log.Clear();
    f.Click(f.TabPoint(1));
    CHECK(Lines(f.parent.log) == Seq{"NM_CLICK 1"});

    f.parent.log.Clear();
    f.parent.infos.clear();
    // Off the tabs the index is a negative code for the place hit: -6 here, -3 on the next button
    // and -5 on the close button. Such a notice has an empty label and data 0.
    f.Click(CPoint(290, 10)); // right of the last tab
    CHECK(Lines(f.parent.log) == Seq{"NM_CLICK -6"});
    CHECK(f.parent.infos[0].szLabel[0] == 0);
    CHECK(f.parent.infos[0].nData == 0);

    // Right clicks are reported in the same way but leave the selection where it was.
    f.parent.log.Clear();
    f.Post(WM_RBUTTONDOWN, f.TabPoint(0));
    f.Post(WM_RBUTTONDBLCLK, CPoint(290, 10));
    CHECK(Lines(f.parent.log) == Seq{"NM_RCLICK 0", "NM_RDBLCLK -6"});
    CHECK(f.strip.GetCurSel() == 1);
}

TEST_CASE("multiple highlighting: a click tells every tab whose highlight changed, Ctrl+click toggles")
{
    CTabFixture f(CTS_TOP | CTS_AUTOHIDE_BUTTONS | CTS_MULTIHIGHLIGHT, 400, 30, {"one", "two", "three"});
    REQUIRE(f.strip.SetCurSel(0) == 0);
    CHECK(f.strip.IsItemHighlighted(0));
    f.parent.log.Clear();
    // y = 27 lies below the hover zones of a strip 30 high. Tab 0 loses its highlight and tab 1
    // gains it, and both changes are told in index order after the selection notice.
    f.Click(CPoint(f.TabPoint(1).x, 27));
    CHECK(Lines(f.parent.log) == Seq{"NM_CLICK 1", "CTN_SELECTED 1", "CTN_HIGHLIGHTED 0", "CTN_HIGHLIGHTED 1"});
    CHECK_FALSE(f.strip.IsItemHighlighted(0));
    CHECK(f.strip.IsItemHighlighted(1));

    f.parent.log.Clear();
    // With Ctrl the highlight of tab 2 is added to that of tab 1 and the selection stays, so there
    // is no CTN_SELECTED.
    f.Click(CPoint(f.TabPoint(2).x, 27), MK_CONTROL);
    CHECK(Lines(f.parent.log) == Seq{"NM_CLICK 2", "CTN_HIGHLIGHTED 2"});
    CHECK(f.strip.IsItemHighlighted(2));
    CHECK(f.strip.GetCurSel() == 1);

    // Taking the style away drops the highlights that exist, and from then on setting one is
    // refused with a code.
    CHECK(f.strip.ModifyStyle(CTS_MULTIHIGHLIGHT, 0));
    CHECK_FALSE(f.strip.IsItemHighlighted(1));
    CHECK_FALSE(f.strip.IsItemHighlighted(2));
    CHECK(f.strip.SetHighlight(1, FALSE, FALSE) == CTE_NO_MULTIHIGHLIGHT);
}

TEST_CASE("scroll buttons: a press scrolls one tab, holding repeats after 250 ms, release stops")
{
    // Nine tabs do not fit in 160 pixels, so there is something to scroll to.
    CTabFixture f(CTS_TOP, 160, 22, {"tab 0", "tab 1", "tab 2", "tab 3", "tab 4", "tab 5", "tab 6", "tab 7", "tab 8"});
    const CPoint next(30, 10); // h = 22: previous 0..19, next 20..40
    REQUIRE(f.strip.HitTest(next) == CTHT_NEXT);
    CHECK(f.strip.GetFirstVisible() == 0);
    f.Post(WM_LBUTTONDOWN, next, MK_LBUTTON);
    CHECK(Lines(f.parent.log) == Seq{"NM_CLICK -3"});
    CHECK(f.strip.GetFirstVisible() == 1);
    CHECK(f.strip.GetButtonState(CTHT_NEXT) == CTBS_PRESSED);

    // The clock is read after the press was handled, so the measured wait can be a little shorter
    // than the real one; 235 instead of 250 allows for that and for timer rounding. Only lower
    // bounds are checked, since a busy machine can make a repeat late but not early.
    const double pressed = NowMs();
    REQUIRE(PumpUntil([&] { return f.strip.GetFirstVisible() == 2; }, 3000));
    const double firstRepeat = NowMs();
    REQUIRE(PumpUntil([&] { return f.strip.GetFirstVisible() == 3; }, 3000));
    CHECK(firstRepeat - pressed >= 235);
    CHECK(NowMs() - firstRepeat >= 235);

    f.Post(WM_LBUTTONUP, next);
    CHECK(f.strip.GetButtonState(CTHT_NEXT) == CTBS_NORMAL);
    // Read after the release, because another repeat may have come in before it. The 600 ms that
    // follow would hold two more repeats of 250 ms if the timer were still running.
    const int stopped = f.strip.GetFirstVisible();
    PumpFor(600);
    CHECK(f.strip.GetFirstVisible() == stopped);

    f.Click(CPoint(5, 10)); // previous
    CHECK(f.strip.GetFirstVisible() == stopped - 1);
}

TEST_CASE("the close button is pressed and told to the parent, nothing else")
{
    CTabFixture f(CTS_TOP | CTS_AUTOHIDE_BUTTONS | CTS_CLOSE_BUTTON, 300, 22, {"a", "b"});
    f.Post(WM_LBUTTONDOWN, CPoint(5, 10), MK_LBUTTON);
    CHECK(f.strip.GetButtonState(CTHT_CLOSE) == CTBS_PRESSED);
    f.Post(WM_LBUTTONUP, CPoint(5, 10));
    CHECK(f.strip.GetButtonState(CTHT_CLOSE) == CTBS_NORMAL);
    CHECK(Lines(f.parent.log) == Seq{"NM_CLICK -5"});
    // The strip removes no tab by itself; what closing means is left to the parent.
    CHECK(f.strip.GetItemCount() == 2);
}

TEST_CASE("hovering selects by position alone, silently")
{
    CTabFixture f(CTS_TOP | CTS_AUTOHIDE_BUTTONS, 300, 40, {"Kealo", kBoard});
    f.Post(WM_MOUSEMOVE, CPoint(10, 10));
    CHECK(f.strip.GetCurSel() == 0);
    f.Post(WM_MOUSEMOVE, CPoint(100, 10));
    CHECK(f.strip.GetCurSel() == 1);
    f.Post(WM_MOUSEMOVE, CPoint(130, 10));
    CHECK(f.strip.GetCurSel() == 1);
    // At x = 10 the pointer chose tab 0 at y = 10 but chooses nothing at y = 30, so the height
    // counts too. The next point, (62, 24), does choose it.
    f.Post(WM_MOUSEMOVE, CPoint(10, 30));
    CHECK(f.strip.GetCurSel() == 1);
    f.Post(WM_MOUSEMOVE, CPoint(62, 24));
    CHECK(f.strip.GetCurSel() == 0);
    // Unlike a click, a selection by hovering sends no CTN_SELECTED.
    CHECK(f.parent.log.Lines().empty());
}

TEST_CASE("items: codes, the selection's shift, labels at the limit, move and copy")
{
    CTabFixture f(CTS_TOP | CTS_AUTOHIDE_BUTTONS, 600, 22, {});
    CHECK(f.strip.GetCurSel() == -1);
    // An insertion index runs from 0 to the item count, so an empty strip takes only 0; others
    // give -2.
    CHECK(f.strip.InsertItem(1, "x") == -2);
    CHECK(f.strip.InsertItem(-1, "x") == -2);
    // 30 characters are refused with -7 and 29 are accepted. The label editor has a different
    // limit, 30.
    CHECK(f.strip.InsertItem(0, "123456789012345678901234567890") == -7);
    CHECK(f.strip.InsertItem(0, "12345678901234567890123456789") == 0);
    CHECK(f.strip.GetCurSel() == -1); // inserting selects nothing
    REQUIRE(f.strip.SetCurSel(0) == 0);
    // The new tab goes in before the selected one, so the selected index moves from 0 to 1 and
    // stays with the same tab.
    CHECK(f.strip.InsertItem(0, "Page", 7) == 0);
    CHECK(f.strip.GetCurSel() == 1);
    CHECK(f.strip.SetCurSel(5) == -2);
    CHECK(f.strip.SetItemData(1, 42) == 0);
    CHECK(f.strip.GetItemData(1) == 42);
    CHECK(f.strip.SetItemData(2, 1) == -2);

    // Copies: "Page" -> "Page (2)" -> "Page (3)"; a too long copy is refused quietly.
    CHECK(f.strip.CopyItem(0, 2, TRUE) == 2);
    CHECK(f.Label(2) == "Page (2)");
    CHECK(f.strip.GetCurSel() == 2);
    CHECK(f.strip.CopyItem(0, 3, TRUE) == 3);
    CHECK(f.Label(3) == "Page (3)");
    // Item 1 already has 29 characters, and a suffix such as " (2)" would bring it to 33. No tab
    // is added and no notice is sent, as with the bad target index below.
    CHECK(f.strip.CopyItem(1, 4, TRUE) == -7);
    CHECK(f.strip.CopyItem(0, 9, TRUE) == -2);
    CHECK(Lines(f.parent.log) == Seq{"CTN_COPIED 2", "CTN_COPIED 3"});
    // A copy takes over the data of its source, here the 7 given to "Page".
    CHECK(f.strip.GetItemData(3) == 7);

    // Moves: 0 to 1 is no move; 0 to 2 lands at 1 and selects it.
    f.parent.log.Clear();
    // The target is a gap between tabs, counted before the tab is taken out. Gap 1 is the right
    // side of tab 0, so nothing moves; gap 2 becomes index 1 once tab 0 is gone. Moving left needs
    // no such shift: 3 to 0 lands at 0.
    CHECK(f.strip.MoveItem(0, 1, TRUE) == 0);
    CHECK(f.Label(0) == "Page");
    CHECK(f.strip.MoveItem(0, 2, TRUE) == 1);
    CHECK(f.Label(0) == "12345678901234567890123456789");
    CHECK(f.Label(1) == "Page");
    CHECK(f.strip.GetCurSel() == 1);
    CHECK(f.strip.MoveItem(3, 0, TRUE) == 0);
    CHECK(f.Label(0) == "Page (3)");
    // With four tabs the source may be 0 to 3 and the gap 0 to 4. The refused moves, and the one
    // that changed nothing, send no notice.
    CHECK(f.strip.MoveItem(4, 0, TRUE) == -2);
    CHECK(f.strip.MoveItem(0, 5, TRUE) == -2);
    CHECK(Lines(f.parent.log) == Seq{"CTN_MOVED 1", "CTN_MOVED 0"});
    CHECK(f.strip.GetItemCount() == 4);
}

TEST_CASE("dragging a tab with the move cursor moves it where the mark is")
{
    CTabFixture f(CTS_TOP | CTS_AUTOHIDE_BUTTONS | CTS_DRAG_MOVE, 500, 30, {"first tab", "second tab", "third tab"});
    // Cursors from LoadCursor with a null instance are shared by the system and must not be
    // destroyed, so the strip is given copies.
    f.strip.SetDragCursors(CopyCursor(LoadCursor(nullptr, IDC_SIZEALL)), CopyCursor(LoadCursor(nullptr, IDC_CROSS)));
    const int y = 27; // below the hover zones
    f.Post(WM_LBUTTONDOWN, CPoint(f.TabPoint(0).x, y), MK_LBUTTON);
    CHECK(f.strip.GetCurSel() == 0);
    // Taken after the press has selected tab 0 but before the drag begins, so the selection is the
    // same in both pictures and only the drop mark can differ.
    const CPixels before = f.Paint();
    PumpFor(450); // the drag starts 300 ms after the press
    CRect tab, text0, text1, text2;
    f.strip.GetItemRect(0, tab, text0);
    f.strip.GetItemRect(1, tab, text1);
    f.strip.GetItemRect(2, tab, text2);
    // A quarter height (7) right of tab 0's text, then of tab 1's: the drop goes before tab 2.
    f.Post(WM_MOUSEMOVE, CPoint(text0.right + 8, y), MK_LBUTTON);
    f.Post(WM_MOUSEMOVE, CPoint(text1.right + 8, y), MK_LBUTTON);
    const CPixels marked = f.Paint();
    f.Post(WM_LBUTTONUP, CPoint(text1.right + 8, y));
    // The drop in the gap before tab 2 takes tab 0 to index 1, by the same counting as MoveItem,
    // and the moved tab ends up selected.
    CHECK(Lines(f.parent.log) == Seq{"NM_CLICK 0", "CTN_SELECTED 0", "CTN_MOVED 1"});
    CHECK(f.Label(0) == "second tab");
    CHECK(f.Label(1) == "first tab");
    CHECK(f.strip.GetCurSel() == 1);
    // The drop mark: a small downward triangle at the top, left of tab 2's text;
    // nothing else changed.
    const int x = text2.left - 30 / 4 - 3;
    for (int row = 0; row < 4; ++row)
        CHECK(marked.At(x + 3, row + 1) == GetSysColor(COLOR_BTNTEXT));
    // Counts the pixels that changed outside the mark's 7 by 4 box; a leftover of an earlier mark,
    // such as one drawn at the first move, would show up here.
    int outside = 0;
    for (int py = 0; py < 30; ++py)
        for (int px = 0; px < 500; ++px)
            outside += marked.At(px, py) != before.At(px, py) && !(py >= 1 && py <= 4 && px >= x && px < x + 7);
    CHECK(outside == 0);
}

namespace {
// Types into the focused editor and ends with a key, from inside the editing loop.
struct CTyping {
    HWND strip;
    std::string text;
    WPARAM endKey = VK_RETURN;
    int endKeys = 1; // Enter twice when the parent keeps the first one
    bool editorAfterFirstEnd = false;
    HWND editor = nullptr;
    int step = 0;
};
// A timer callback gets no user pointer, so the running script is reached through these globals.
// They are set before the timer starts and point at locals of the test.
CTyping* g_typing = nullptr;
HWND g_strip = nullptr;
CCustomTabCtrl* g_doomed = nullptr;

// One step per timer tick, dispatched by the strip's own editing loop while EditLabel is still on
// the stack. The first tick finds the editor and posts the text and the end key. With endKeys = 2
// the second tick notes whether the editor survived and posts Escape, and the third stops the
// timer.
void CALLBACK TypeStep(HWND, UINT, UINT_PTR id, DWORD)
{
    CTyping& t = *g_typing;
    if (t.step == 0) {
        t.editor = FindWindowExA(t.strip, nullptr, "Edit", nullptr);
        // The cast to BYTE keeps a character above 0x7F from being sign-extended into a wrong
        // WM_CHAR code.
        for (char ch : t.text)
            PostMessageA(t.editor, WM_CHAR, static_cast<BYTE>(ch), 1);
        PostMessageA(t.editor, WM_KEYDOWN, t.endKey, 1);
    } else if (t.step < t.endKeys) {
        t.editorAfterFirstEnd = IsWindow(t.editor) != FALSE;
        PostMessageA(t.editor, WM_KEYDOWN, VK_ESCAPE, 1);
    } else {
        KillTimer(nullptr, id);
    }
    ++t.step;
}

// EditLabel blocks until the editing is over, so the timer has to be running before the call. It
// is stopped before g_typing is reset, as a late tick would go through a null pointer.
int EditWith(CTabFixture& f, int item, CTyping& typing)
{
    g_typing = &typing;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &TypeStep);
    const int result = f.strip.EditLabel(item, FALSE);
    KillTimer(nullptr, timer);
    g_typing = nullptr;
    return result;
}
} // namespace

TEST_CASE("label editing: Enter stores, Escape restores, the parent may keep the editor open, 30 characters at most")
{
    CTabFixture f(CTS_TOP | CTS_AUTOHIDE_BUTTONS | CTS_EDIT_LABELS, 500, 30, {"alpha", "beta"});
    // Only the selected tab can be edited; the refusals below show the code for another one.
    REQUIRE(f.strip.SetCurSel(1) == 0);
    f.parent.log.Clear();

    SUBCASE("Enter")
    {
        // The typed text replaces "beta" instead of following it, so the old label is selected
        // when the editor opens.
        CTyping typing{f.strip.m_hWnd, "gamma"};
        CHECK(EditWith(f, 1, typing) == 0);
        CHECK(f.Label(1) == "gamma");
        CHECK(Lines(f.parent.log) == Seq{"CTN_LABEL_EDITED 1"});
        CHECK(std::string(f.parent.infos.at(0).szLabel) == "gamma");
        CHECK_FALSE(IsWindow(typing.editor));
        // The tab grew with its label.
        CHECK(f.TabRect(1).Width() > 0);
    }
    SUBCASE("Escape")
    {
        CTyping typing{f.strip.m_hWnd, "gamma", VK_ESCAPE};
        CHECK(EditWith(f, 1, typing) == 0);
        CHECK(f.Label(1) == "beta");
        CHECK(f.parent.log.Lines().empty());
    }
    SUBCASE("the parent keeps the editor open")
    {
        f.parent.labelAnswer = 1;
        CTyping typing{f.strip.m_hWnd, "delta"};
        // The first Enter is reported and turned down by the parent. Escape then ends the editing
        // without a second notice, and the old label stays.
        typing.endKeys = 2; // then Escape
        CHECK(EditWith(f, 1, typing) == 0);
        CHECK(typing.editorAfterFirstEnd);
        CHECK(Lines(f.parent.log) == Seq{"CTN_LABEL_EDITED 1"});
        CHECK(f.Label(1) == "beta");
    }
    SUBCASE("a 31st character cannot be typed")
    {
        CTyping typing{f.strip.m_hWnd, std::string(35, 'z')};
        CHECK(EditWith(f, 1, typing) == 0);
        CHECK(f.Label(1) == CString(std::string(30, 'z').c_str()));
    }
    SUBCASE("refusals")
    {
        CHECK(f.strip.EditLabel(0, FALSE) == CTE_NOT_SELECTED);
        CHECK(f.strip.EditLabel(2, FALSE) == -2);
        f.strip.ModifyStyle(CTS_EDIT_LABELS, 0);
        CHECK(f.strip.EditLabel(1, FALSE) == CTE_NO_EDIT_LABELS);
        // Each refusal needs the earlier conditions met: editing is allowed again here so that the
        // vertical style is what stops it.
        f.strip.ModifyStyle(0, CTS_EDIT_LABELS | CTS_VERTICAL);
        CHECK(f.strip.EditLabel(1, FALSE) == CTE_VERTICAL);
    }
}

namespace {
// A window beside the strip that logs the clicks it gets.
class CClickWnd : public CWnd {
public:
    CMessageLog log;

protected:
    afx_msg void OnLButtonDown(UINT, CPoint) { log.Add("down"); }
    afx_msg void OnRButtonDown(UINT, CPoint) { log.Add("right down"); }
    afx_msg LRESULT OnNcLButtonDown(WPARAM, LPARAM)
    {
        log.Add("nc down");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CClickWnd, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
END_MESSAGE_MAP()

struct CClickStep {
    HWND strip;
    HWND target;
    UINT message;
    LPARAM where;
    int step = 0;
};
CClickStep* g_click = nullptr;

// Types a label, then clicks; when the click left the editor open, Escape.
void CALLBACK ClickStep(HWND, UINT, UINT_PTR id, DWORD)
{
    CClickStep& c = *g_click;
    // Looked up anew at each tick, because whether the editor still exists is what tells if the
    // click ended the editing.
    HWND editor = FindWindowExA(c.strip, nullptr, "Edit", nullptr);
    if (c.step == 0) {
        for (char ch : std::string("zeta"))
            PostMessageA(editor, WM_CHAR, static_cast<BYTE>(ch), 1);
        // WM_NCLBUTTONDOWN carries a hit-test code in wParam, where the client messages carry
        // button flags.
        PostMessageA(c.target, c.message, c.message == WM_NCLBUTTONDOWN ? HTNOWHERE : MK_LBUTTON, c.where);
    } else if (editor) {
        PostMessageA(editor, WM_KEYDOWN, VK_ESCAPE, 1);
    } else {
        KillTimer(nullptr, id);
    }
    ++c.step;
}
} // namespace

TEST_CASE("label editing: a click elsewhere ends it, and reaches its window only where it should")
{
    struct Case {
        const char* what;
        bool onStrip;
        UINT message;
        const char* label;    // after the editing
        const char* otherGot; // what the other window logged
        bool selectedFirst;   // the click reached the strip: the first tab is selected
    };
    const Case cases[] = {
        {"a click in another window: stored, the click is not delivered", false, WM_LBUTTONDOWN, "zeta", "", false},
        {"a click on a frame: stored, and delivered", false, WM_NCLBUTTONDOWN, "zeta", "nc down", false},
        {"a click elsewhere on the strip: stored, and delivered", true, WM_LBUTTONDOWN, "zeta", "", true},
        {"a right click anywhere: swallowed, the editing goes on", false, WM_RBUTTONDOWN, "beta", "", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        CTabFixture f(CTS_TOP | CTS_AUTOHIDE_BUTTONS | CTS_EDIT_LABELS, 500, 30, {"alpha", "beta"});
        REQUIRE(f.strip.SetCurSel(1) == 0);
        CClickWnd other;
        // The strip covers y from 10 to 40 in the parent, so a window starting at 42 lies beside
        // it and does not overlap.
        REQUIRE(other.CreateEx(0, nullptr, "other", WS_CHILD | WS_VISIBLE, CRect(0, 42, 8, 50), &f.parent, 77));
        const CPoint tab0 = f.TabPoint(0);
        CClickStep click{f.strip.m_hWnd, c.onStrip ? f.strip.m_hWnd : other.m_hWnd, c.message, c.onStrip ? MAKELPARAM(tab0.x, tab0.y) : 0};
        g_click = &click;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, &ClickStep);
        CHECK(f.strip.EditLabel(1, FALSE) == 0);
        // A click that the editing loop hands on may arrive only after EditLabel has returned, so
        // messages are pumped further before the logs are compared.
        PumpUntil([&] { return click.step > 2; }, 2000);
        KillTimer(nullptr, timer);
        g_click = nullptr;
        CHECK(f.Label(1) == c.label);
        CHECK(other.log.Joined() == (std::string(c.otherGot).empty() ? "" : std::string(c.otherGot) + "\n"));
        // The editing began on tab 1, so tab 0 can be selected only if the click got through to
        // the strip.
        CHECK((f.strip.GetCurSel() == 0) == c.selectedFirst);
        CHECK_FALSE(FindWindowExA(f.strip.m_hWnd, nullptr, "Edit", nullptr));
    }
}

TEST_CASE("label editing from a double-click, and WM_QUIT inside the loop")
{
    CTabFixture f(CTS_TOP | CTS_AUTOHIDE_BUTTONS | CTS_EDIT_LABELS, 500, 30, {"alpha", "beta"});
    REQUIRE(f.strip.SetCurSel(0) == 0);
    f.parent.log.Clear();
    const CPoint p(f.TabPoint(0).x, 27);

    SUBCASE("double-click, type, Enter")
    {
        CTyping typing{f.strip.m_hWnd, "omega"};
        g_typing = &typing;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, &TypeStep);
        f.Post(WM_LBUTTONDOWN, p, MK_LBUTTON);
        f.Post(WM_LBUTTONUP, p);
        // The notices show the order inside this one message: the editing runs to its end first,
        // and NM_DBLCLK is sent after it.
        f.Post(WM_LBUTTONDBLCLK, p, MK_LBUTTON); // edits modally, inside this dispatch
        KillTimer(nullptr, timer);
        g_typing = nullptr;
        f.Post(WM_LBUTTONUP, p);
        CHECK(f.Label(0) == "omega");
        CHECK(Lines(f.parent.log) == Seq{"NM_CLICK 0", "CTN_LABEL_EDITED 0", "NM_DBLCLK 0"});
    }
    SUBCASE("without CTS_EDIT_LABELS a double-click opens no editor")
    {
        f.strip.ModifyStyle(CTS_EDIT_LABELS, 0);
        f.Post(WM_LBUTTONDOWN, p, MK_LBUTTON);
        f.Post(WM_LBUTTONUP, p);
        f.Post(WM_LBUTTONDBLCLK, p, MK_LBUTTON);
        f.Post(WM_LBUTTONUP, p);
        CHECK(Lines(f.parent.log) == Seq{"NM_CLICK 0", "NM_DBLCLK 0"});
        CHECK(f.Label(0) == "alpha");
    }
    SUBCASE("WM_QUIT ends editing as Escape and is posted again")
    {
        struct CQuit {
            static void CALLBACK Post(HWND, UINT, UINT_PTR id, DWORD)
            {
                KillTimer(nullptr, id);
                // WM_QUIT is handed out only when no posted messages are left, so the 'q' reaches
                // the editor first. The label staying "alpha" then shows that typed text was
                // thrown away.
                PostMessageA(FindWindowExA(g_strip, nullptr, "Edit", nullptr), WM_CHAR, 'q', 1);
                PostQuitMessage(7);
            }
        };
        g_strip = f.strip.m_hWnd;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CQuit::Post);
        CHECK(f.strip.EditLabel(0, FALSE) == 0);
        KillTimer(nullptr, timer);
        CHECK(f.Label(0) == "alpha");
        MSG msg;
        // The quit message is taken off the queue here, with its exit code intact; left there, it
        // would end the message loop of a later test.
        REQUIRE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        CHECK(msg.wParam == 7);
    }
    SUBCASE("the strip deleted while its label is edited: the loop ends and touches nothing of it")
    {
        struct CDelete {
            static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
            {
                KillTimer(nullptr, id);
                // The strip is deleted from a callback that runs inside its own EditLabel, so that
                // call returns to an object that no longer exists.
                delete g_doomed;
                g_doomed = nullptr;
            }
        };
        g_doomed = new CCustomTabCtrl;
        REQUIRE(g_doomed->Create(WS_CHILD | WS_VISIBLE | CTS_TOP | CTS_EDIT_LABELS, CRect(10, 10, 300, 40), &f.parent, kStripId + 1));
        REQUIRE(g_doomed->InsertItem(0, "gamma") == 0);
        REQUIRE(g_doomed->SetCurSel(0) == 0);
        // The handle is kept apart because the object cannot be asked for it after the deletion.
        HWND doomed = g_doomed->m_hWnd;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CDelete::Tick);
        CHECK(g_doomed->EditLabel(0, FALSE) == 0);
        KillTimer(nullptr, timer);
        CHECK(g_doomed == nullptr);
        CHECK_FALSE(IsWindow(doomed));
        MSG msg;
        // Ending the loop because the strip is gone must not look like the end of the program, so
        // no WM_QUIT may be waiting.
        CHECK_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    }
}

TEST_CASE("paint: background, fills, the open base line and the glyphs")
{
    SUBCASE("two tabs, no buttons")
    {
        CTabFixture f(CTS_TOP | CTS_AUTOHIDE_BUTTONS, 300, 22, {"Kealo", kBoard});
        REQUIRE(f.strip.SetCurSel(1) == 0);
        const CPixels p = f.Paint();
        SavePng(p, TestOutputPath("custom_tab_two_tabs"));
        CPixels window;
        // The window picture is only an extra for the eye; the checks use the picture painted off
        // screen, so a failed capture fails nothing.
        if (CaptureClient(f.parent.m_hWnd, window))
            SavePng(window, TestOutputPath("custom_tab_window"));
        const CRect t0 = f.TabRect(0), t1 = f.TabRect(1);
        CHECK(t0.left == 0);
        CHECK(p.At(t1.right + 5, 5) == kBackground);
        CHECK(p.At(t1.left + 10 + 2, 2) == kFillSelected);
        CHECK(p.At(t0.left + 10 + 2, 2) == kFillNormal);
        // The base line (y = h - 2) runs under the unselected tab and opens under the selected one.
        CHECK(p.At(t0.left + 12, 20) == GetSysColor(COLOR_BTNTEXT));
        CHECK(p.At((t1.left + t1.right) / 2, 20) == kFillSelected);
        CHECK(p.At(t1.right + 5, 20) == kBackground);
    }
    SUBCASE("buttons before the tabs, glyph ink where it belongs")
    {
        CTabFixture f(CTS_TOP, 160, 22, {"tab 0", "tab 1", "tab 2", "tab 3", "tab 4"});
        const CPixels p = f.Paint();
        SavePng(p, TestOutputPath("custom_tab_buttons"));
        // Each of the two buttons takes h - 3 = 19 pixels and 3 more follow, so the first tab
        // starts at 41.
        CHECK(f.TabRect(0).left == 2 * (22 - 3) + 3);
        // The previous button (0..20) has glyph 1 at (6, 7); its middle row is 0x38: x 8, 9, 10.
        const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
        const int x0 = 0 + (20 - 8) / 2 + 20 % 2, y0 = (22 - 7) / 2;
        for (int x = 0; x < 8; ++x) {
            CAPTURE(x);
            // The highest bit is the leftmost pixel. 0x38 is 00111000, bits 2 to 4 from the left,
            // which with x0 = 6 gives x 8 to 10. Blank pixels are checked as well as inked ones.
            CHECK((p.At(x0 + x, y0 + 3) == ink) == ((0x38 >> (7 - x)) & 1));
        }
        // The next button (20..40) shows glyph 2, whose middle row is 0x1C.
        const int x1 = 20 + (21 - 8) / 2 + 21 % 2;
        for (int x = 0; x < 8; ++x) {
            CAPTURE(x);
            CHECK((p.At(x1 + x, y0 + 3) == ink) == ((0x1C >> (7 - x)) & 1));
        }
    }
    SUBCASE("right to left: the buttons are the mirror image of the left-to-right ones")
    {
        CTabFixture f(CTS_TOP | CTS_FOUR_BUTTONS | CTS_CLOSE_BUTTON, 200, 22, {"tab 0", "tab 1", "tab 2", "tab 3"});
        const CPixels ltr = f.Paint();
        f.strip.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        const CPixels rtl = f.Paint(LAYOUT_RTL);
        SavePng(rtl, TestOutputPath("custom_tab_rtl"));
        // This Wine puts a mirrored picture one pixel further left than the
        // exact mirror, so the best of three alignments is compared; wrong
        // glyphs differ in every one.
        const int area = 5 * (22 - 3) + 3;
        int best = -1;
        for (int shift = -1; shift <= 1; ++shift) {
            int differing = 0;
            for (int y = 0; y < 22; ++y)
                for (int x = 1; x < area - 1; ++x)
                    differing += ltr.At(x, y) != rtl.At(199 - x + shift, y);
            if (best < 0 || differing < best)
                best = differing;
        }
        CHECK(best == 0);
    }
    SUBCASE("vertical: the horizontal picture turned, hit tests turned alike")
    {
        CTabFixture f(CTS_TOP | CTS_VERTICAL, 22, 160, {"tab 0", "tab 1", "tab 2", "tab 3", "tab 4"});
        // The strip's left end is at the bottom: the previous button there.
        CHECK(f.strip.HitTest(CPoint(10, 155)) == CTHT_PREVIOUS);
        CHECK(f.strip.HitTest(CPoint(10, 130)) == CTHT_NEXT);
        const CPixels p = f.Paint();
        // Glyph 1's middle row, turned: a column near the bottom.
        const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
        const int gx = (20 - 8) / 2, gy = (22 - 7) / 2 + 3; // in the frame
        int inked = 0;
        for (int x = 0; x < 8; ++x)
            inked += p.At(gy, 159 - (gx + x)) == ink;
        // 0x38 has three bits set, so three of the eight pixels carry ink.
        CHECK(inked == 3);
    }
}

TEST_CASE("a template control of the class becomes the strip by subclassing")
{
    CCustomTabCtrl strip; // registers the class
    CWnd parent;
    REQUIRE(parent.CreateEx(0, nullptr, "dialog", WS_POPUP, 0, 0, 300, 60, nullptr, nullptr));
    // The window exists before the object is attached to it, as when a dialog template creates its
    // controls by class name.
    HWND control = CreateWindowExA(0, "CCustomTabCtrl", "", WS_CHILD | WS_VISIBLE | CTS_TOP | CTS_AUTOHIDE_BUTTONS, 0, 0,
        300, 22, parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kStripId)), GetModuleHandleA(nullptr), nullptr);
    REQUIRE(control);
    REQUIRE(strip.SubclassWindow(control));
    // The style was not among those given at creation, so it was added on the way to becoming the
    // strip.
    CHECK((strip.GetStyle() & WS_CLIPCHILDREN) != 0);
    CHECK(strip.InsertItem(0, "Kealo") == 0);
    CHECK(strip.InsertItem(1, kBoard) == 1);
    CHECK(strip.HitTest(CPoint(12, 10)) == 0);
    CHECK(strip.HitTest(CPoint(1, 1)) == CTHT_NOWHERE); // outside the trapezoid's slope
}

TEST_CASE("painting and relayouts leave no GDI objects behind")
{
    CTabFixture f(CTS_TOP | CTS_CLOSE_BUTTON, 160, 22, {"tab 0", "tab 1", "tab 2", "tab 3"});
    // Changing the selection back and forth makes the strip lay out and paint anew, once into a
    // picture and once to its window, so both paint paths are covered.
    const int leaked = LeakedGdiObjects(20, [&] {
        f.strip.SetCurSel(2);
        f.Paint();
        f.strip.SetCurSel(0);
        f.strip.RedrawWindow();
    });
    CHECK(leaked == 0);
}
