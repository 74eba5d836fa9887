// The list's header and the splitter under real pointer input: a locked
// column keeps its width, an unlocked one follows the drag; the outer bar
// follows the pointer and the panes then follow the layout rule.
#include "controls/SplitterLayout.h"
#include "tests/controls/ListSplitterFixture.h"

#include <vector>

namespace {
void MoveTo(POINT p)
{
    SetCursorPos(p.x, p.y);
    mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    PumpFor(60);
}

void Press()
{
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    PumpFor(60);
}

void Release()
{
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    PumpFor(100);
}

// A press at from, moves in steps to to, and the release there.
void Drag(POINT from, POINT to)
{
    MoveTo(from);
    Press();
    for (int step = 1; step <= 4; ++step)
        MoveTo(POINT{from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
    Release();
}

struct Entry {
    int nMinSize;
    int nIdealSize;
    int nCurSize = 0;
};

// Where the rule puts n panes of the given ideals over available pixels (gap 5).
std::vector<Entry> Rule(std::vector<Entry> entries, int available)
{
    splitter::SizeEntries(entries.data(), static_cast<int>(entries.size()), available, 5);
    return entries;
}

CRect Cell(const std::vector<Entry>& cols, int col, const std::vector<Entry>& rows, int row)
{
    return splitter::CellRect(CPoint(1, 1), rows.data(), row, 5, cols.data(), col, 5);
}

CRect Inflated(CRect r)
{
    r.InflateRect(1, 1);
    return r;
}

// The game's layout after the table pane was given width: every pane where
// the rule puts it, on a 600 x 400 outer splitter.
void CheckLayout(CLayoutFixture& f, int width)
{
    CAPTURE(width);
    const std::vector<Entry> cols = Rule({{0, width}, {0, 0}}, 598);
    const std::vector<Entry> oneRow = Rule({{0, 0}}, 398);
    int cur = -1, min = -1;
    f.outer.GetColumnInfo(0, cur, min);
    CHECK(cur == cols[0].nCurSize);
    CHECK(PaneRect(f.outer, 0, 0) == Inflated(Cell(cols, 0, oneRow, 0)));   // a client edge
    const CRect right = Inflated(Cell(cols, 1, oneRow, 0));                  // a splitter
    CHECK(RectInParent(f.right.m_hWnd) == right);
    const std::vector<Entry> rows = Rule({{0, 50}, {0, 160}, {0, 120}, {0, 0}}, right.Height() - 2);
    const std::vector<Entry> oneCol = Rule({{0, 0}}, right.Width() - 2);
    CHECK(PaneRect(f.right, 0, 0) == Cell(oneCol, 0, rows, 0));
    CHECK(PaneRect(f.right, 1, 0) == Inflated(Cell(oneCol, 0, rows, 1)));
    CHECK(PaneRect(f.right, 2, 0) == Cell(oneCol, 0, rows, 2));
    CHECK(PaneRect(f.right, 3, 0) == Inflated(Cell(oneCol, 0, rows, 3)));
}
} // namespace

TEST_CASE("dragging a header divider resizes an unlocked column and leaves a locked one")
{
    struct Case {
        int lock;
        int width;
    };
    const Case cases[] = {{0, 160}, {1, 120}, {2, 160}};
    for (const Case& c : cases) {
        CAPTURE(c.lock);
        CHostWnd host;
        REQUIRE(host.Make(40, 40, 500, 200));
        CProbeList list;
        REQUIRE(list.Create(kListStyle, CRect(10, 10, 490, 190), &host, kListId));
        list.SetColumnSpec("Name|120|0|Level|60|0|");
        list.BuildColumns();
        list.Lock(0, c.lock);
        PumpPending(1000);
        CRect item;
        REQUIRE(list.Header().GetItemRect(0, &item));
        POINT divider = {item.right - 1, item.Height() / 2};
        list.Header().ClientToScreen(&divider);
        Drag(divider, POINT{divider.x + 40, divider.y});
        CHECK(list.SendMessage(LVM_GETCOLUMNWIDTH, 0) == c.width);
        CHECK(GetCapture() == nullptr);
    }
}

TEST_CASE("the outer bar follows the pointer, and the panes follow the layout rule")
{
    CLayoutFixture f(600, 400);
    CheckLayout(f, 200);

    // Over the bar the pointer shows the sizing cursor; over a pane it does not.
    MoveTo(f.ScreenPoint(203, 150));
    CHECK(GetCursor() == LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEWE)));
    MoveTo(f.ScreenPoint(100, 150));
    CHECK(GetCursor() != LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEWE)));

    // The bar's middle lands under the pointer: the table pane ends 2 pixels left of it.
    Drag(f.ScreenPoint(203, 150), f.ScreenPoint(300, 150));
    CheckLayout(f, 297);
    SavePng([&] {
        CPixels p;
        CaptureClient(f.host.m_hWnd, p);
        return p;
    }(), TestOutputPath("game_splitter_dragged"));

    // Past the far edge the bar stops at the inside edge, and the right column is hidden.
    Drag(f.ScreenPoint(300, 150), f.ScreenPoint(700, 150));
    CheckLayout(f, 597);
    int cur = -1, min = -1;
    f.outer.GetColumnInfo(1, cur, min);
    CHECK(cur == 0);

    // From there it can be brought back.
    Drag(f.ScreenPoint(598, 150), f.ScreenPoint(250, 150));
    CheckLayout(f, 247);
    CHECK(GetCapture() == nullptr);
}

TEST_CASE("a drag whose capture is taken away changes nothing")
{
    CLayoutFixture f(600, 400);
    MoveTo(f.ScreenPoint(203, 150));
    Press();
    MoveTo(f.ScreenPoint(260, 150));
    CHECK(GetCapture() == f.outer.m_hWnd);
    SetCapture(f.host.m_hWnd);
    MoveTo(f.ScreenPoint(300, 150));
    Release();
    ReleaseCapture();
    PumpFor(60);
    CheckLayout(f, 200);
}
