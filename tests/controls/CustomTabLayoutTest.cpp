// The tab strip's geometry and rules without a window: label widths are
// given, the layout places buttons and tabs and scrolls.
#include "controls/CustomTabLayout.h"

#include <doctest.h>

#include <string>
#include <vector>

namespace {
// CTabLayout asks its derived class for the tab count, the tab geometry and the label widths, and
// this double answers from two vectors. A test sets the style and the strip's size, calls
// RecalcLayout and then reads the rectangles the layout wrote back into tabs. The at() calls throw
// on an index out of range, so a layout that strays past the tabs fails the test instead of
// reading stray memory.
struct CTestLayout : CTabLayout {
    // Must stay declared before tabs: members are initialised in declaration order, and tabs takes
    // its size from widths. The constructor's parameter cannot serve for that, because it has been
    // moved from by then.
    std::vector<int> widths;
    std::vector<TabGeometry> tabs;
    int placed = 0;

    // Sets the style and the frame directly and lays nothing out, so a test must call RecalcLayout
    // before it reads a rectangle.
    CTestLayout(DWORD style, int width, int height, std::vector<int> labelWidths)
        : widths(std::move(labelWidths)), tabs(widths.size())
    {
        m_style = style;
        m_frame = CSize(width, height);
    }
    int TabCount() const override { return static_cast<int>(tabs.size()); }
    TabGeometry& TabAt(int index) override { return tabs.at(static_cast<size_t>(index)); }
    int MeasureLabel(int index) override { return widths.at(static_cast<size_t>(index)); }
    void OnTabPlaced(int) override { ++placed; }

    // One digit per tab, in tab order, so a whole scroll state compares as one string. In "24443"
    // tab 0 is the sliver (2), the next three have their right side under a neighbour (4), and the
    // last is uncovered (3). A tab scrolled out beyond the sliver gives 0. The sum with '0' is
    // readable for shape values up to 9.
    std::string Shapes() const
    {
        std::string s;
        for (const TabGeometry& g : tabs)
            s += static_cast<char>('0' + g.shape);
        return s;
    }
};

std::string Str(const CRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}
} // namespace

// The expected tab starts follow from the number n of buttons shown before the tabs: 17 * n + 3,
// which gives 20, 37, 54, 71 and 88 for one to five, and 0 for none. Labels of 30, 40 and 50 then
// put tab 2 at the start plus 98 and end it at the start plus 172.
TEST_CASE("layout over the styles: buttons, the tab area and the first tab")
{
    // h = 20, so a button is 17 wide; labels 30, 40, 50 make tabs 54, 64, 74
    // wide that overlap by 10: from 0 they end at 172.
    struct Case {
        const char* name;
        DWORD style;
        int width;
        const char* first;    // tab 0's rectangle
        const char* last;     // tab 2's rectangle
        const char* buttons;  // close, first, previous, next, last ("-" hidden)
    };
    // The autohide rows sit on both sides of the limit. With a close button the tabs end at 20 +
    // 172 = 192, which fits 200 but not 190, so the narrower strip gains two scroll buttons and
    // starts at 54. With fixed width three tabs of 74 overlapping by 10 end at 202, which fits 210
    // but not 200.
    const Case cases[] = {
        {"autohide, all fit", CTS_TOP | CTS_AUTOHIDE_BUTTONS, 200, "0,0,54,18", "98,0,172,18", "- - - - -"},
        {"two buttons", CTS_TOP, 200, "37,0,91,18", "135,0,209,18", "- - 0,0,18,20 18,0,37,20 -"},
        {"two buttons, tabs open upwards", 0, 200, "37,1,91,19", "135,1,209,19", "- - 0,0,18,20 18,0,37,20 -"},
        {"close and two", CTS_TOP | CTS_CLOSE_BUTTON, 200, "54,0,108,18", "152,0,226,18",
            "0,0,18,20 - 17,0,35,20 35,0,54,20 -"},
        {"four", CTS_TOP | CTS_FOUR_BUTTONS, 200, "71,0,125,18", "169,0,243,18",
            "- 0,0,18,20 18,0,35,20 35,0,53,20 53,0,71,20"},
        {"close and four", CTS_TOP | CTS_FOUR_BUTTONS | CTS_CLOSE_BUTTON, 200, "88,0,142,18", "186,0,260,18",
            "0,0,18,20 17,0,35,20 35,0,52,20 52,0,70,20 70,0,88,20"},
        {"two after the tabs", CTS_TOP | CTS_BUTTONS_AFTER, 200, "0,0,54,18", "98,0,172,18", "- - 163,0,181,20 181,0,200,20 -"},
        {"close and two after the tabs", CTS_TOP | CTS_BUTTONS_AFTER | CTS_CLOSE_BUTTON, 200, "0,0,54,18", "98,0,172,18",
            "182,0,200,20 - 146,0,164,20 164,0,183,20 -"},
        {"autohide with close, fits beside it", CTS_TOP | CTS_AUTOHIDE_BUTTONS | CTS_CLOSE_BUTTON, 200, "20,0,74,18",
            "118,0,192,18", "0,0,18,20 - - - -"},
        {"autohide with close, too narrow", CTS_TOP | CTS_AUTOHIDE_BUTTONS | CTS_CLOSE_BUTTON, 190, "54,0,108,18",
            "152,0,226,18", "0,0,18,20 - 17,0,35,20 35,0,54,20 -"},
        {"fixed width: every tab as wide as the widest", CTS_TOP | CTS_FIXED_WIDTH | CTS_AUTOHIDE_BUTTONS, 210, "0,0,74,18",
            "128,0,202,18", "- - - - -"},
        {"fixed width, no longer fitting", CTS_TOP | CTS_FIXED_WIDTH | CTS_AUTOHIDE_BUTTONS, 200, "37,0,111,18",
            "165,0,239,18", "- - 0,0,18,20 18,0,37,20 -"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // A new layout per row, so no scroll position or rectangle carries over from the previous
        // style.
        CTestLayout layout(c.style, c.width, 20, {30, 40, 50});
        layout.RecalcLayout(CTR_FILL, -1);
        CHECK(Str(layout.tabs[0].tab) == c.first);
        CHECK(Str(layout.tabs[2].tab) == c.last);
        std::string buttons;
        // The order of this list fixes the order of the words in Case::buttons. A hidden button
        // has an empty rectangle and is written as "-", so a button that wrongly appears or
        // disappears changes the string as much as a misplaced one.
        for (int hit : {CTHT_CLOSE, CTHT_FIRST, CTHT_PREVIOUS, CTHT_NEXT, CTHT_LAST}) {
            const CRect r = layout.ButtonRect(hit);
            buttons += (buttons.empty() ? "" : " ") + (r.IsRectEmpty() ? std::string("-") : Str(r));
        }
        CHECK(buttons == c.buttons);
        // The text sits half a height into the tab and is 4 wider than the label.
        CHECK(layout.tabs[1].text.left == layout.tabs[1].tab.left + 10);
        CHECK(layout.tabs[1].text.Width() == layout.tabs[1].tab.Width() - 20);
        // Neighbours overlap by half the height.
        CHECK(layout.tabs[1].tab.left == layout.tabs[0].tab.right - 10);
    }
}

TEST_CASE("layout: one tab or none never shows scroll buttons with autohide")
{
    // The single tab is 224 wide in a strip of 30, so it cannot fit, yet no buttons appear: there
    // is no other tab to scroll to.
    CTestLayout one(CTS_AUTOHIDE_BUTTONS, 30, 20, {200});
    one.RecalcLayout(CTR_FILL, 0);
    CHECK(one.ButtonCount() == 0);
    CHECK(one.tabs[0].tab.left == 0);
    // Without autohide the two scroll buttons stay even when there is nothing to scroll. The
    // layout must also get through zero tabs without asking for tab 0, which would throw here.
    CTestLayout none(0, 200, 20, {});
    none.RecalcLayout(CTR_FILL, -1);
    CHECK(none.ButtonCount() == 2);
}

TEST_CASE("scrolling: previous, next, first, last, show and fill")
{
    // Five tabs 54 wide (step 44) after two buttons (37): the area is 37..150.
    CTestLayout layout(CTS_TOP, 150, 20, {30, 30, 30, 30, 30});
    // The steps below share one layout, and each starts from the m_firstVisible the previous one
    // left, so their order matters.
    layout.RecalcLayout(CTR_FILL, -1);
    CHECK(layout.m_firstVisible == 0);
    CHECK(layout.Shapes() == "44443");
    CHECK(Str(layout.tabs[4].tab) == "213,0,267,18");

    // One step moves the tabs left by 44, a tab's width less the overlap. Tab 1 takes the place
    // right after the buttons, and what is left of tab 0 is 10 wide.
    layout.RecalcLayout(CTR_NEXT, -1);
    CHECK(layout.m_firstVisible == 1);
    CHECK(layout.Shapes() == "24443");
    CHECK(Str(layout.tabs[0].tab) == "37,1,47,19"); // the sliver, right after the buttons
    CHECK(Str(layout.tabs[1].tab) == "37,0,91,18");

    // From first visible 1 to 3. Tab 3 then starts at 37 and tab 4 at 37 + 44 = 81, ending at 135,
    // short of the area's end at 150.
    layout.RecalcLayout(CTR_NEXT, -1);
    layout.RecalcLayout(CTR_NEXT, -1);
    CHECK(layout.m_firstVisible == 3);
    CHECK(Str(layout.tabs[4].tab) == "81,0,135,18");
    layout.RecalcLayout(CTR_NEXT, -1); // the last tab ends inside: no further
    CHECK(layout.m_firstVisible == 3);
    CHECK(layout.Shapes() == "00243");

    layout.RecalcLayout(CTR_PREVIOUS, -1);
    CHECK(layout.m_firstVisible == 2);
    layout.RecalcLayout(CTR_FIRST, -1);
    CHECK(layout.m_firstVisible == 0);
    // Going back from the first tab must leave the index at 0 and not take it to -1.
    layout.RecalcLayout(CTR_PREVIOUS, -1);
    CHECK(layout.m_firstVisible == 0);

    // Last: tab 4 first, then back while the last tab ends short of 150, undoing
    // the step that took it past.
    layout.RecalcLayout(CTR_LAST, -1);
    CHECK(layout.m_firstVisible == 3);

    // Showing a full selected tab beyond the end scrolls until it fits.
    layout.m_firstVisible = 0;
    layout.m_selected = 4;
    // Tab 4 ends at 267, 223, 179 and 135 for first visible 0, 1, 2 and 3, and 135 is the first
    // end that is within 150.
    layout.RecalcLayout(CTR_SHOW_TAB, 4);
    CHECK(layout.m_firstVisible == 3);
    CHECK(layout.tabs[4].tab.right <= 150);
    // Showing the sliver scrolls back one.
    layout.RecalcLayout(CTR_SHOW_TAB, 2);
    CHECK(layout.m_firstVisible == 2);

    // Fill from the last tab as first visible.
    layout.m_firstVisible = 4;
    // Filling steps back while the last tab still ends inside: 91 with tab 4 first, 135 with tab
    // 3, but 179 with tab 2, so it stops at 3.
    layout.RecalcLayout(CTR_FILL, -1);
    CHECK(layout.m_firstVisible == 3);
    CHECK(layout.placed > 0);
}

TEST_CASE("scrolling: a selected tab made first visible is pulled back while the strip has room")
{
    CTestLayout layout(CTS_TOP, 300, 20, {30, 30, 30});
    layout.m_selected = 1;
    layout.m_firstVisible = 1; // what a selection that is not a click does
    // From tab 0 the three tabs end at 37 + 2 * 44 + 54 = 179, well within 300, so there is no
    // reason to leave tab 0 scrolled out. In the shapes below, the selected tab 1 is uncovered
    // like the last one, and tab 0 lies partly under it.
    layout.RecalcLayout(CTR_FILL, 1);
    CHECK(layout.m_firstVisible == 0);
    CHECK(layout.Shapes() == "433");
}

TEST_CASE("outlines: six points per shape, mirrored without CTS_TOP")
{
    // Writes the polygon as text, so that one comparison covers the points and their order.
    // TabPolygon has to fill six points for each shape, since all six are read here; a shape with
    // fewer corners repeats its last point.
    auto points = [](const TabGeometry& g, bool top) {
        POINT p[6];
        CTabLayout::TabPolygon(g, top, p);
        std::string s;
        for (const POINT& q : p)
            s += "(" + std::to_string(q.x) + "," + std::to_string(q.y) + ")";
        return s;
    };
    TabGeometry g;
    // With CTS_TOP the open side is at the bottom and the outline ends one pixel below the
    // rectangle, at 18 + 1 = 19. A covered tab differs in the last point alone: it turns in from x
    // 91 to 82, where the neighbour lies over it.
    g.tab = CRect(37, 0, 91, 18);
    g.shape = CTSH_FULL;
    CHECK(points(g, true) == "(37,19)(41,9)(46,0)(82,0)(87,9)(91,19)");
    g.shape = CTSH_COVERED;
    CHECK(points(g, true) == "(37,19)(41,9)(46,0)(82,0)(87,9)(82,19)");
    // Moved down by one, as the layout places tabs without CTS_TOP. The open side is now the top
    // edge at y 1, and the outline's flat edge lies at 19.
    g.tab = CRect(37, 1, 91, 19);
    g.shape = CTSH_FULL;
    CHECK(points(g, false) == "(37,1)(41,9)(46,19)(82,19)(87,9)(91,1)");
    g.tab = CRect(37, 1, 47, 19);
    g.shape = CTSH_SELECTED_SLIVER;
    CHECK(points(g, true) == "(37,20)(37,1)(46,20)(46,20)(46,20)(46,20)");
    g.shape = CTSH_SLIVER;
    CHECK(points(g, true) == "(37,20)(41,9)(37,1)(37,1)(37,1)(37,1)");
}

TEST_CASE("the base line runs along the open side and opens under the selected tab")
{
    CTestLayout layout(CTS_TOP, 200, 20, {30, 40, 50});
    layout.m_selected = 1;
    layout.RecalcLayout(CTR_FILL, -1);
    int y = 0;
    // Left uninitialised, and BaseLine's result tells how many spans it filled. The REQUIREs on
    // that count must come before the reads.
    int spans[2][2];
    // The tabs cover 37..91, 81..145 and 135..209. The line breaks over the selected tab's full
    // 81..145, so the spans are 37..81 and 145..209, the latter cut at the strip's width of 200.
    REQUIRE(layout.BaseLine(y, spans) == 2);
    CHECK(y == 18);
    CHECK(spans[0][0] == 37);
    CHECK(spans[0][1] == 81);
    CHECK(spans[1][0] == 145);
    CHECK(spans[1][1] == 200); // the last tab runs on past the strip's end
    CTestLayout upwards(0, 300, 20, {30, 40});
    upwards.RecalcLayout(CTR_FILL, -1);
    // With no gap to leave, the line is a single span from the first tab's left to the last tab's
    // right, at the tabs' top edge since they open upwards.
    REQUIRE(upwards.BaseLine(y, spans) == 1);
    CHECK(y == 1);
    CHECK(spans[0][0] == 37);
    CHECK(spans[0][1] == 145);
}

TEST_CASE("hit tests of the buttons follow their order and visibility")
{
    // The buttons lie at 0..18, 17..35 and 35..54, right and bottom edges excluded. That is why x
    // 54 and y 20 already miss.
    CTestLayout layout(CTS_TOP | CTS_CLOSE_BUTTON, 200, 20, {30, 40, 50});
    layout.RecalcLayout(CTR_FILL, -1);
    // The close button's last column is also the previous button's first: close wins.
    CHECK(layout.HitButton(CPoint(17, 5)) == CTHT_CLOSE);
    CHECK(layout.HitButton(CPoint(18, 5)) == CTHT_PREVIOUS);
    CHECK(layout.HitButton(CPoint(34, 19)) == CTHT_PREVIOUS);
    CHECK(layout.HitButton(CPoint(35, 0)) == CTHT_NEXT);
    CHECK(layout.HitButton(CPoint(54, 0)) == CTHT_NOWHERE);
    CHECK(layout.HitButton(CPoint(5, 20)) == CTHT_NOWHERE);
}

TEST_CASE("hover zones select tab 0 or 1 by position alone")
{
    struct Case {
        int x, y, tab;
    };
    // Both sides of each limit are tried: x 0..62 is tab 0, x 63..123 is tab 1, and y must be
    // within 0..24. Other points give -1.
    const Case cases[] = {{10, 10, 0}, {0, 0, 0}, {62, 24, 0}, {63, 10, 1}, {100, 10, 1}, {123, 0, 1},
        {124, 10, -1}, {130, 10, -1}, {10, 25, -1}, {10, 30, -1}, {-1, 10, -1}, {10, -1, -1}};
    for (const Case& c : cases) {
        CAPTURE(c.x);
        CAPTURE(c.y);
        CHECK(HoverTab(CPoint(c.x, c.y)) == c.tab);
    }
}

TEST_CASE("auto-repeat acts 250 ms after the last action, first before previous before next before last")
{
    // The first entry is the previous button's, as the answers below show. It stays pressed
    // through the later checks.
    int states[CTB_COUNT] = {CTBS_PRESSED, CTBS_NORMAL, CTBS_HIDDEN, CTBS_HIDDEN, CTBS_HIDDEN};
    CHECK(RepeatingButton(states, 1249, 1000) == CTHT_NOWHERE);
    CHECK(RepeatingButton(states, 1250, 1000) == CTHT_PREVIOUS);
    // The unsigned difference 5 - 0xFFFFFF00 is 261, past the 250 ms. Comparing the two times
    // directly would take the newer one for the older.
    CHECK(RepeatingButton(states, 5, 0xFFFFFF00u) == CTHT_PREVIOUS); // across the tick count's wrap
    // First, previous and next are now pressed together, so the answer shows which one takes
    // precedence.
    states[CTB_NEXT] = CTBS_PRESSED;
    states[CTB_FIRST] = CTBS_PRESSED;
    CHECK(RepeatingButton(states, 2000, 1000) == CTHT_FIRST);
    // Being hot is not being pressed, and the one pressed button here is not among the four that
    // repeat, so nothing is due despite the 1000 ms gone by.
    const int none[CTB_COUNT] = {CTBS_HOT, CTBS_NORMAL, CTBS_NORMAL, CTBS_NORMAL, CTBS_PRESSED};
    CHECK(RepeatingButton(none, 2000, 1000) == CTHT_NOWHERE);
}

TEST_CASE("glyphs: placement, and mirrored pictures in a right-to-left layout")
{
    // A button one pixel wider moves its glyph one pixel further in: 5 from the left at width 18,
    // 6 at width 19.
    CHECK(CTabLayout::GlyphOrigin(CRect(0, 0, 18, 20)) == CPoint(5, 6));
    CHECK(CTabLayout::GlyphOrigin(CRect(18, 0, 37, 20)) == CPoint(24, 6));
    // Reverses the eight bits of a row, so bit 0 becomes bit 7: 0x03 gives 0xC0.
    auto mirrored = [](BYTE row) {
        BYTE out = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (row & (1 << bit))
                out |= static_cast<BYTE>(0x80 >> bit);
        return out;
    };
    // Compares pictures, not glyph numbers, so it holds whichever glyph GlyphOfHit picks for the
    // other direction. The close glyph is held to the same rule.
    for (int hit : {CTHT_FIRST, CTHT_PREVIOUS, CTHT_NEXT, CTHT_LAST, CTHT_CLOSE}) {
        CAPTURE(hit);
        const BYTE* ltr = kTabGlyphRows[CTabLayout::GlyphOfHit(hit, false)];
        const BYTE* rtl = kTabGlyphRows[CTabLayout::GlyphOfHit(hit, true)];
        for (int row = 0; row < TAB_GLYPH_HEIGHT; ++row)
            CHECK(rtl[row] == mirrored(ltr[row]));
    }
    CHECK(CTabLayout::GlyphOfHit(CTHT_CLOSE, false) == CTG_CLOSE);
    CHECK(CTabLayout::GlyphOfHit(CTHT_FIRST, false) == CTG_FIRST);
}

TEST_CASE("the label editor is centred on the text and starts 2 pixels in")
{
    CHECK(EditorRect(CRect(10, 0, 60, 20), 12) == CRect(12, 4, 60, 18));
    CHECK(EditorRect(CRect(10, 1, 60, 20), 12) == CRect(12, 4, 60, 18));
    CHECK(EditorRect(CRect(10, 0, 60, 20), 20) == CRect(12, 0, 60, 20));
    CHECK(EditorRect(CRect(10, 0, 60, 20), 25) == CRect(12, 0, 60, 20));
}

TEST_CASE("moves: where a tab lands, and the order of the others")
{
    // The second argument is a gap between tabs, 0 to the count, and the result is the index after
    // the move. Taking a tab out shifts the later gaps down by one: from 0 to gap 3 lands at 2,
    // while from 2 to gap 1 lands at 1. A source or gap out of range gives -2.
    CHECK(MoveTarget(0, 1, 3) == 0);
    CHECK(MoveTarget(0, 0, 3) == 0);
    CHECK(MoveTarget(0, 2, 3) == 1);
    CHECK(MoveTarget(0, 3, 3) == 2);
    CHECK(MoveTarget(2, 0, 3) == 0);
    CHECK(MoveTarget(2, 1, 3) == 1);
    CHECK(MoveTarget(3, 0, 3) == -2);
    CHECK(MoveTarget(-1, 0, 3) == -2);
    CHECK(MoveTarget(0, 4, 3) == -2);
    CHECK(MoveTarget(1, -1, 3) == -2);

    std::string items = "ABCD";
    // The last argument is the final index, not a gap: A goes to index 2, and B and C close up.
    // These calls work on the same string in turn, so each expected order starts from the one
    // before.
    MoveWithin(&items[0], 0, 2);
    CHECK(items == "BCAD");
    MoveWithin(&items[0], 3, 1);
    CHECK(items == "BDCA");
    MoveWithin(&items[0], 2, 2);
    CHECK(items == "BDCA");
}

TEST_CASE("copy names")
{
    struct Case {
        const char* label;
        std::vector<std::string> existing;
        const char* copy;
    };
    // Numbers are tried from 2 upwards until one is free. A number already in brackets at the end
    // is replaced, as in "Tab(12)" to "Tab(2)", even if no name is taken. A 1 or a leading zero is
    // not treated as a copy number, so such a label keeps it and gains " (2)". "(12)" is stripped
    // down to its number, but "(5)" is kept whole.
    const Case cases[] = {
        {"Page (3)", {"Page (3)"}, "Page (2)"},
        {"Page", {"Page"}, "Page (2)"},
        {"Page", {"Page", "Page (2)"}, "Page (3)"},
        {"Tab(12)", {"Tab(12)"}, "Tab(2)"},
        {"Tab(12)", {"Tab(12)", "Tab(2)", "Tab(3)"}, "Tab(4)"},
        {"Page(1)", {"Page(1)"}, "Page(1) (2)"},
        {"A(10)", {}, "A(2)"},
        {"A(09)", {}, "A(09) (2)"},
        {"(12)", {}, "(2)"},
        {"(5)", {}, "(5) (2)"},
        {"Page (2)", {"Page (2)"}, "Page (3)"},
        {"\xD5\xBD\xBC\xA8(7)", {}, "\xD5\xBD\xBC\xA8(2)"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.label);
        // The callback answers whether a candidate is taken. MakeCopyLabel thus needs no access to
        // the tabs, and the loop ends at the first candidate it answers false for.
        const CString copy = MakeCopyLabel(CString(c.label), [&](const CString& candidate) {
            for (const std::string& e : c.existing)
                if (e == candidate.str())
                    return true;
            return false;
        });
        CHECK(copy == c.copy);
    }
}

TEST_CASE("dragging: the drop index follows the mouse by a quarter height past the text")
{
    const CRect text(50, 0, 100, 20); // h = 20: a quarter is 5
    int reason = 0;
    // The text ends at 100, so 105 is the first x that moves the index up and 104 leaves it. On
    // the left, 45 leaves it and 44 moves it down. Without a change the reason is -1, meaning no
    // scrolling is asked for.
    CHECK(NextDropIndex(2, 105, 300, 20, text, reason) == 3);
    CHECK(reason == CTR_SHOW_TAB);
    CHECK(NextDropIndex(2, 104, 300, 20, text, reason) == 2);
    CHECK(reason == -1);
    CHECK(NextDropIndex(2, 44, 300, 20, text, reason) == 1);
    CHECK(reason == CTR_SHOW_TAB);
    CHECK(NextDropIndex(2, 45, 300, 20, text, reason) == 2);
    // Far left of the text, but index 0 has nothing before it, so it stays.
    CHECK(NextDropIndex(0, 10, 300, 20, text, reason) == 0);
    // The mouse is at the strip's width of 300, and the reason turns from showing a tab into
    // scrolling on by one.
    CHECK(NextDropIndex(2, 300, 300, 20, text, reason) == 3);
    CHECK(reason == CTR_NEXT);

    CTestLayout layout(CTS_TOP, 400, 20, {30, 30});
    layout.RecalcLayout(CTR_FILL, -1);
    CHECK(layout.DropMarkX(0) == layout.tabs[0].text.left - 5 - 3);
    CHECK(layout.DropMarkX(2) == layout.tabs[1].text.right + 5 - 3);
    CTestLayout narrow(CTS_TOP | CTS_AUTOHIDE_BUTTONS, 60, 20, {100});
    narrow.RecalcLayout(CTR_FILL, -1);
    // The tab is 124 wide and its text ends at 114, so the mark would stand at 114 + 5 - 3 = 116,
    // outside a strip of 60. It is held at 53 instead.
    CHECK(narrow.DropMarkX(1) == 53);
}

TEST_CASE("a vertical strip is the horizontal picture turned counter-clockwise")
{
    // 3 x 2: a b c / d e f
    const DWORD picture[] = {'a', 'b', 'c', 'd', 'e', 'f'};
    DWORD turned[6] = {};
    // Pixel (x, y) of the 3 x 2 picture goes to (y, 2 - x) of a picture 2 wide and 3 high. So c at
    // (2, 0) comes first, and a at (0, 0) goes to row 2, index 4.
    RotateCounterClockwise(picture, 3, 2, turned);
    // The left end (a, d) at the bottom, the top edge (a b c) at the left, read upwards.
    const DWORD expected[] = {'c', 'f', 'b', 'e', 'a', 'd'};
    for (int i = 0; i < 6; ++i) {
        CAPTURE(i);
        CHECK(turned[i] == expected[i]);
    }
}
