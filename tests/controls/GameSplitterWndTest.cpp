// The game's splitter on real windows: panes made by run-time class, their
// rectangles after the layout (a client edge reaches into the thin border),
// hiding a pane below its minimum, and the bars and borders of each style
// drawn into a DIB, bitmap tiles continuing across bars.
#include "tests/controls/ListSplitterFixture.h"

#include <vector>

namespace {
// A colour the drawing code is not expected to use: a pixel that still has it was left untouched.
const COLORREF kFill = RGB(255, 0, 255);

// A host with a 1 x 2 splitter of the two pane classes; column 0 is 200 wide.
struct CPairFixture {
    // Outlives the splitter, which is declared after it and so destroyed first.
    CHostWnd host;
    CProbeSplitter splitter;

    // The splitter must exist before its panes, and the panes before MoveWindow, whose resize lays
    // them out. Column 1 asks for a width of 0 and gets what column 0 and the gap leave.
    CPairFixture(const CRuntimeClass* left, const CRuntimeClass* right, int width = 600, int height = 400)
    {
        REQUIRE(host.Make(40, 40, width, height));
        REQUIRE(splitter.CreateStatic(&host, 1, 2));
        REQUIRE(splitter.CreateView(0, 0, left, CSize(200, 0), nullptr));
        REQUIRE(splitter.CreateView(0, 1, right, CSize(0, 0), nullptr));
        splitter.MoveWindow(0, 0, width, height);
    }
};

// The 8 x 8 bitmap whose pixel (x, y) is Cell(x, y, tag): every pixel differs.
COLORREF Cell(int x, int y, int tag) { return RGB(x * 30 + 10, y * 30 + 10, tag); }

HBITMAP MakeCells(int tag)
{
    // Row by row from the top. The caller owns the returned bitmap and must delete it.
    DWORD bits[64];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const COLORREF c = Cell(x, y, tag);
            // A COLORREF has red in its low byte, while a 32-bit pixel has blue there, so the
            // parts are put together anew: Cell(1, 0, 100) is RGB(40, 10, 100) and becomes
            // 0x00280A64.
            bits[y * 8 + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    return CreateBitmap(8, 8, 1, 32, bits);
}

const int kVerticalTag = 100;
const int kHorizontalTag = 200;

// Draws the bars and borders on a canvas the size of the client area, filled with kFill first. The
// panes are windows of their own and do not appear in it.
CPixels Render(CSplitterWnd& splitter)
{
    CRect client;
    splitter.GetClientRect(&client);
    CPixels p;
    RenderToPixels(client.Width(), client.Height(), kFill, [&](HDC dc) {
        afx::CBorrowedDC cdc(dc);
        splitter.DrawSplitter(&cdc);
    }, p);
    return p;
}

// Pixels of the rectangle that are not the tile pattern of the bitmap tagged so.
int OffPattern(const CPixels& p, const CRect& r, int tag)
{
    // The pattern is counted from the canvas origin, not from the rectangle's corner, so a bar
    // that starts its tiles anew at its own edge is counted as wrong. Coordinates must not be
    // negative, since % would then give a negative column.
    int off = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            off += p.At(x, y) != Cell(x % 8, y % 8, tag);
    return off;
}
} // namespace

TEST_CASE("pane rectangles: each cell of the layout, one pixel larger on every side for a client edge")
{
    struct Case {
        const CRuntimeClass* left;
        const CRuntimeClass* right;
        CRect leftRect;
        CRect rightRect;
    };
    // Inside (1, 1, 599, 399): column 0 at its ideal 200, a gap of 5, column 1 the other 393.
    const Case cases[] = {
        {RUNTIME_CLASS(CPane), RUNTIME_CLASS(CPane), CRect(1, 1, 201, 399), CRect(206, 1, 599, 399)},
        {RUNTIME_CLASS(CEdgePane), RUNTIME_CLASS(CPane), CRect(0, 0, 202, 400), CRect(206, 1, 599, 399)},
        {RUNTIME_CLASS(CPane), RUNTIME_CLASS(CEdgePane), CRect(1, 1, 201, 399), CRect(205, 0, 600, 400)},
    };
    for (const Case& c : cases) {
        CPairFixture f(c.left, c.right);
        CHECK(PaneRect(f.splitter, 0, 0) == c.leftRect);
        CHECK(PaneRect(f.splitter, 0, 1) == c.rightRect);
        // Starting values that differ from the expected 393 and 0, so an output that is not
        // written shows up. The width is that of the cell: it stays 393 even where the client edge
        // makes the pane's window 395 wide.
        int cur = 0, min = -1;
        f.splitter.GetColumnInfo(1, cur, min);
        CHECK(cur == 393);
        CHECK(min == 0);
    }
}

TEST_CASE("a nested splitter counts as a pane with a client edge and lays out its own rows")
{
    CLayoutFixture f(600, 400);
    // Written before the checks, so there is a picture to look at if one of them fails.
    SavePng([&] {
        CPixels p;
        CaptureClient(f.host.m_hWnd, p);
        return p;
    }(), TestOutputPath("game_splitter_layout"));
    CHECK(PaneRect(f.outer, 0, 0) == CRect(0, 0, 202, 400));
    // Column 1's cell is 206..599, and the nested splitter gets it one pixel larger on each side,
    // just like a pane with a client edge.
    CHECK(RectInParent(f.right.m_hWnd) == CRect(205, 0, 600, 400));
    // Its client is 395 x 400; inside (1, 1, 394, 399) the rows are 50, 160, 120 and the other 53.
    CHECK(PaneRect(f.right, 0, 0) == CRect(1, 1, 394, 51));
    // Row 1's cell is 56..216, since row 0 ends at 51 and the gap takes 5; the client edge widens
    // it to 55..217. The last row gets 398 - 330 - 3 * 5 = 53.
    CHECK(PaneRect(f.right, 1, 0) == CRect(0, 55, 395, 217));
    CHECK(PaneRect(f.right, 2, 0) == CRect(1, 221, 394, 341));
    CHECK(PaneRect(f.right, 3, 0) == CRect(0, 345, 395, 400));
}

TEST_CASE("shrinking until the second pane is below its minimum hides it; growing shows it again")
{
    CPairFixture f(RUNTIME_CLASS(CPane), RUNTIME_CLASS(CPane));
    // Column 1 wants no width of its own but at least 100. It is this minimum that decides whether
    // it is shown.
    f.splitter.SetColumnInfo(1, 0, 100);
    // Inside width 278: 200 for column 0, 73 left after the gap, below 100: hidden, 73 + 2 to column 0.
    f.splitter.MoveWindow(0, 0, 280, 200);
    CHECK(PaneRect(f.splitter, 0, 0) == CRect(1, 1, 276, 199));
    CHECK(PaneRect(f.splitter, 0, 1).Width() == 0);
    int cur = -1, min = 0;
    // Both values start out different from what is expected of them, so cur really has to be set
    // to 0 for a hidden column.
    f.splitter.GetColumnInfo(1, cur, min);
    CHECK(cur == 0);
    // Column 0 returns to 200 although it was 275 wide meanwhile: taking over the hidden pane's
    // room must not change its ideal width.
    f.splitter.MoveWindow(0, 0, 600, 200);
    CHECK(PaneRect(f.splitter, 0, 0) == CRect(1, 1, 201, 199));
    CHECK(PaneRect(f.splitter, 0, 1) == CRect(206, 1, 599, 199));
}

TEST_CASE("creation refuses bad grids, bad cells and classes that are not windows, and keeps nothing")
{
    CHostWnd host;
    REQUIRE(host.Make(40, 40, 300, 200));
    struct Grid {
        int rows, cols;
        DWORD style;
    };
    // In turn: a single cell, no rows, one row more than the 16 that are possible, and the two
    // scroll bar styles.
    const Grid refused[] = {
        {1, 1, WS_CHILD}, {0, 2, WS_CHILD}, {17, 1, WS_CHILD}, {1, 2, WS_CHILD | WS_HSCROLL}, {2, 1, WS_CHILD | WS_VSCROLL}};
    for (const Grid& g : refused) {
        CGameSplitterWnd s;
        CHECK_FALSE(s.CreateStatic(&host, g.rows, g.cols, g.style));
        CHECK(s.m_hWnd == nullptr);
    }
    CGameSplitterWnd orphan;
    CHECK_FALSE(orphan.CreateStatic(nullptr, 1, 2));

    CGameSplitterWnd s;
    REQUIRE(s.CreateStatic(&host, 1, 2));
    // The splitter already has its window, so a second creation is refused and the 1 x 2 grid
    // stays as it is for the checks below.
    CHECK_FALSE(s.CreateStatic(&host, 1, 2));
    // The baseline for the refusals: a pane object that was made and then refused must be deleted
    // again, or the count would go up.
    const int live = LivePanes();
    // Row 0 with column 2, then row 1 with column 0: each index is just past the end of the 1 x 2
    // grid.
    CHECK_FALSE(s.CreateView(0, 2, RUNTIME_CLASS(CPane), CSize(10, 10), nullptr));
    CHECK_FALSE(s.CreateView(1, 0, RUNTIME_CLASS(CPane), CSize(10, 10), nullptr));
    CHECK_FALSE(s.CreateView(0, 0, RUNTIME_CLASS(CObject), CSize(10, 10), nullptr));
    CHECK_FALSE(s.CreateView(0, 0, RUNTIME_CLASS(CSplitterWnd), CSize(10, 10), nullptr)); // not creatable
    // This class can be made, unlike the ones above, but its window refuses creation. That is the
    // path where an object exists and has to be cleaned up.
    CHECK_FALSE(s.CreateView(0, 0, RUNTIME_CLASS(CRefusingPane), CSize(10, 10), nullptr));
    CHECK_FALSE(s.CreateView(0, 0, nullptr, CSize(10, 10), nullptr));
    CHECK(LivePanes() == live);
    CHECK(s.GetPane(0, 0) == nullptr);
    // The same cell that was refused several times above still accepts a pane, so the failures
    // left nothing behind in it.
    REQUIRE(s.CreateView(0, 0, RUNTIME_CLASS(CPane), CSize(10, 10), nullptr));
    CHECK(LivePanes() == live + 1);
    CHECK_FALSE(s.CreateView(0, 0, RUNTIME_CLASS(CPane), CSize(10, 10), nullptr)); // taken
    CHECK(LivePanes() == live + 1);
    CHECK(s.GetPane(0, 0)->GetDlgCtrlID() == AFX_IDW_PANE_FIRST);
    // Ids are numbered 16 to a row whatever the grid's own width, here 2 * 16 + 3 = 35 past the
    // first. The cell need not exist for its id to be worked out.
    CHECK(s.IdFromRowCol(2, 3) == AFX_IDW_PANE_FIRST + 2 * 16 + 3);
    // Destroying the splitter takes the pane's window and its C++ object with it, which brings the
    // count back to the baseline.
    s.DestroyWindow();
    CHECK(LivePanes() == live);
}

TEST_CASE("each bar style: the bar and the pane borders it draws")
{
    CPairFixture f(RUNTIME_CLASS(CPane), RUNTIME_CLASS(CPane));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    const COLORREF bar = f.splitter.BarColour();
    // No bar colour has been set, so this is the default. The solid and flat styles below draw
    // with it.
    CHECK(bar == shadow);
    // The bar spans x 201..205 over the whole height; pane 0's border is the
    // frame (0, 0, 202, 400), drawn over the bar's first column.
    struct Case {
        int style;
        COLORREF inBar, borderLeft, borderRight;
    };
    // Where kFill is expected, nothing may be drawn at that point. The two bitmap styles draw the
    // bar and its own edge at x 201 but no border at x 0, and a style out of range leaves
    // everything alone.
    const Case cases[] = {
        {SPLITBAR_3D, face, shadow, light},
        {SPLITBAR_SOLID, bar, grey, light},
        {SPLITBAR_BITMAP, face, kFill, face}, // no bitmaps: the base drawing, no borders
        {SPLITBAR_BITMAP_GRIP, face, kFill, face},
        {SPLITBAR_FLAT, bar, bar, bar},
        {7, kFill, kFill, kFill},
        {-1, kFill, kFill, kFill},
    };
    for (const Case& c : cases) {
        CAPTURE(c.style);
        // One splitter goes through the styles in turn, so a style must not depend on what the one
        // before it has drawn or set.
        f.splitter.SetBarStyle(c.style);
        const CPixels p = Render(f.splitter);
        CHECK(p.At(203, 200) == c.inBar);
        CHECK(p.At(203, 0) == c.inBar); // from edge to edge
        CHECK(p.At(0, 200) == c.borderLeft);
        // The frame ends at x 202, exclusive, so its right side is column 201, which the bar also
        // covers. A border drawn before the bar would be lost here.
        CHECK(p.At(201, 200) == c.borderRight);
        CHECK(p.At(100, 200) == kFill); // the panes' cells are theirs
    }
}

TEST_CASE("a style outside 0..4 draws nothing at all, whatever is asked")
{
    CPairFixture f(RUNTIME_CLASS(CPane), RUNTIME_CLASS(CPane));
    f.splitter.SetBarStyle(7);
    HBITMAP v = MakeCells(kVerticalTag);
    // Bitmaps are supplied on purpose: the style alone must stop the drawing, not the lack of
    // something to draw.
    f.splitter.SetBarBitmaps(v, v);
    CPixels p = Render(f.splitter);
    CHECK(p.CountOtherThan(CRect(0, 0, p.width, p.height), kFill) == 0);
    // Each part is now asked for directly, which bypasses DrawSplitter and whatever checks it
    // makes before calling.
    const CSplitterWnd::ESplitType types[] = {
        CSplitterWnd::splitBox, CSplitterWnd::splitBar, CSplitterWnd::splitIntersection, CSplitterWnd::splitBorder};
    RenderToPixels(40, 40, kFill, [&](HDC dc) {
        afx::CBorrowedDC cdc(dc);
        for (CSplitterWnd::ESplitType t : types)
            f.splitter.OnDrawSplitter(&cdc, t, CRect(2, 2, 30, 30));
    }, p);
    CHECK(p.CountOtherThan(CRect(0, 0, 40, 40), kFill) == 0);
    // The fixture is destroyed at the end of the test, after DeleteObject. Destroying the window
    // first makes sure that nothing paints with a deleted bitmap.
    f.splitter.DestroyWindow();
    DeleteObject(v);
}

TEST_CASE("bitmap bars: tiles anchored at the window's origin run on across bars; the bitmaps stay the caller's")
{
    HBITMAP v = MakeCells(kVerticalTag);
    HBITMAP h = MakeCells(kHorizontalTag);
    REQUIRE(v);
    REQUIRE(h);
    struct Case {
        int rows, cols;
        int tag; // the bitmap that tall bars, or wide bars, take
    };
    const Case cases[] = {{1, 3, kVerticalTag}, {3, 1, kHorizontalTag}};
    for (const Case& c : cases) {
        CAPTURE(c.rows);
        CHostWnd host;
        REQUIRE(host.Make(40, 40, 500, 300));
        {
            // Lives in a block of its own, so the bitmaps can be checked after the splitter is
            // gone and while the host still exists.
            CProbeSplitter s;
            REQUIRE(s.CreateStatic(&host, c.rows, c.cols));
            for (int i = 0; i < 3; ++i)
                REQUIRE(s.CreateView(c.rows == 1 ? 0 : i, c.cols == 1 ? 0 : i, RUNTIME_CLASS(CPane), CSize(93, 61), nullptr));
            s.MoveWindow(0, 0, 500, 300);
            s.SetBarBitmaps(v, h);
            for (int style : {SPLITBAR_BITMAP, SPLITBAR_BITMAP_GRIP}) {
                CAPTURE(style);
                s.SetBarStyle(style);
                const CPixels p = Render(s);
                // Columns: bars at x 94..98 and 192..196; rows: bars at y 62..66 and 128..132.
                const CRect first = c.cols > 1 ? CRect(94, 0, 99, 300) : CRect(0, 62, 500, 67);
                const CRect second = c.cols > 1 ? CRect(192, 0, 197, 300) : CRect(0, 128, 500, 133);
                CHECK(OffPattern(p, first, c.tag) == 0);
                CHECK(OffPattern(p, second, c.tag) == 0);
                CHECK(p.At(c.cols > 1 ? 92 : 250, c.cols > 1 ? 150 : 60) == kFill); // pane 0's cell
            }
            // Counted after the first renders, so objects that are made once and kept do not
            // matter. Twenty more renders must then leave no brush, bitmap or DC behind.
            const int before = CountGdiObjects();
            for (int i = 0; i < 20; ++i)
                Render(s);
            CHECK(CountGdiObjects() == before);
        }
        BITMAP info;
        // GetObject gives the structure's size for a live bitmap and 0 for a deleted one, so this
        // shows that the splitter did not delete what it was lent.
        CHECK(GetObjectA(v, sizeof info, &info) == sizeof info);
        CHECK(GetObjectA(h, sizeof info, &info) == sizeof info);
    }
    DeleteObject(v);
    DeleteObject(h);
}

TEST_CASE("a square bar takes the vertical bitmap; a bar from x = 13 starts at bitmap column 5")
{
    CPairFixture f(RUNTIME_CLASS(CPane), RUNTIME_CLASS(CPane));
    HBITMAP v = MakeCells(kVerticalTag);
    HBITMAP h = MakeCells(kHorizontalTag);
    f.splitter.SetBarStyle(SPLITBAR_BITMAP);
    f.splitter.SetBarBitmaps(v, h);
    CPixels p;
    RenderToPixels(40, 20, kFill, [&](HDC dc) {
        afx::CBorrowedDC cdc(dc);
        // 5 x 5, so neither direction is longer and the tie goes to the vertical bitmap. The next
        // bar is 6 x 5, one pixel wider than high, and that is enough for the horizontal one.
        f.splitter.OnDrawSplitter(&cdc, CSplitterWnd::splitBar, CRect(13, 3, 18, 8));
        f.splitter.OnDrawSplitter(&cdc, CSplitterWnd::splitBar, CRect(20, 3, 26, 8));
    }, p);
    CHECK(p.At(13, 3) == Cell(5, 3, kVerticalTag));
    CHECK(OffPattern(p, CRect(13, 3, 18, 8), kVerticalTag) == 0);
    CHECK(OffPattern(p, CRect(20, 3, 26, 8), kHorizontalTag) == 0);
    // The right edge is exclusive: 18 is the first column past the bar, and a tile must be cut off
    // there even though it is 8 wide.
    CHECK(p.At(18, 3) == kFill);
    // The window goes before its bitmaps, as the fixture itself is destroyed only after the two
    // DeleteObject calls.
    f.splitter.DestroyWindow();
    DeleteObject(v);
    DeleteObject(h);
}
