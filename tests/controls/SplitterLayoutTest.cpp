// The splitter's layout rule, run from one table of cases along the columns
// of a one-row grid and along the rows of a one-column grid; and the tiling of
// its bars.
#include "controls/SplitterLayout.h"
#include "afx/AfxTiling.h"

#include <doctest.h>

#include <algorithm>
#include <vector>

namespace {
// SizeEntries and CellRect work on this local type directly, so the field names have to match the
// ones they use. The rule writes nCurSize and leaves the other two as they are.
struct Entry {
    int nMinSize;
    int nIdealSize;
    int nCurSize = 0;
};

struct SizingCase {
    const char* what;
    // The whole length to share out, gaps included: 598 is 200 + 5 + 393 in the first case.
    int available;
    int gap;
    std::vector<Entry> entries;   // minimum and ideal; the current size is the rule's
    // One size per entry, in the same order. For 300 pixels and ideals 50, 160 and 200, the first
    // two and their gaps leave 300 - 55 - 165 = 80; the third does not fit and gets 80 - 3 = 77.
    // For 260 pixels, 40 are left for an entry whose minimum is 60, so it is hidden and the one
    // before it grows to 160 + 40 + 2 = 202.
    std::vector<int> expected;
};

// Worked by hand from the rule, with the game's gap of 5 unless said otherwise.
const SizingCase kCases[] = {
    {"the first takes its ideal, the gap is taken, the last takes the rest", 598, 5, {{0, 200}, {0, 0}}, {200, 393}},
    {"the right column's rows at their ideal heights", 700, 5, {{0, 50}, {0, 160}, {0, 200}, {0, 0}}, {50, 160, 200, 275}},
    {"an entry that does not fit gets what is left, less gap - 2", 300, 5, {{0, 50}, {0, 160}, {0, 200}, {0, 0}},
        {50, 160, 77, 0}},
    {"one below its minimum is hidden: its space + 2 to the one before", 100, 5, {{0, 90}, {20, 0}}, {97, 0}},
    {"hidden further down: the rest + 2 to the previous entry, later ones get 0", 260, 5,
        {{0, 50}, {0, 160}, {60, 0}, {0, 0}}, {50, 202, 0, 0}},
    {"an ideal below its minimum starts at 0 and takes nothing", 300, 5, {{50, 40}, {0, 0}}, {0, 295}},
    {"the first entry is never hidden for its minimum", 30, 5, {{50, 100}, {0, 0}}, {27, 0}},
    {"too big an ideal gets what is left", 100, 5, {{0, 150}, {0, 0}}, {97, 0}},
    {"no room for the gap: the rest is added, gap - 2 given back", 100, 5, {{0, 97}, {0, 0}}, {97, 0}},
    {"exactly the gap left", 105, 5, {{0, 100}, {0, 0}}, {102, 0}},
    {"a first entry of ideal 0 stays hidden", 100, 5, {{0, 0}, {0, 0}}, {0, 95}},
    {"a wider gap gives back its own gap - 2", 50, 7, {{0, 45}, {0, 0}}, {45, 0}},
    {"nothing available: every entry 0", -5, 5, {{0, 10}, {0, 0}}, {0, 0}},
    {"a negative ideal counts as 0", 100, 5, {{-10, -20}, {0, 0}}, {0, 95}},
};

// Not zero, so that a cell computed without the origin would fail the checks.
const CPoint kOrigin(1, 1);
const int kAcross = 80; // the size of the one row (or column) across the entries

// The grid of one direction of the case; the other direction is a single
// entry of kAcross pixels.
struct Grid {
    std::vector<Entry> along;
    // A single entry of ideal 0 is also the last one, so it takes all of the available length.
    Entry across[1] = {{0, 0, 0}};
};

// Sizes a copy of the case's entries, since the table is const and shared by the column and the
// row test.
Grid Lay(const SizingCase& c)
{
    Grid g;
    g.along = c.entries;
    splitter::SizeEntries(g.along.data(), static_cast<int>(g.along.size()), c.available, c.gap);
    splitter::SizeEntries(g.across, 1, kAcross, c.gap);
    return g;
}
} // namespace

TEST_CASE("the sizing rule along the columns of one row")
{
    for (const SizingCase& c : kCases) {
        CAPTURE(c.what);
        Grid g = Lay(c);
        int x = kOrigin.x;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            CAPTURE(i);
            const CRect cell = splitter::CellRect(kOrigin, g.across, 0, c.gap, g.along.data(), static_cast<int>(i), c.gap);
            CHECK(cell == CRect(x, kOrigin.y, x + c.expected[i], kOrigin.y + kAcross));
            // The gap is added after a hidden entry's 0 as well. With sizes 97 and 0 the second
            // cell is empty but still stands at 1 + 97 + 5 = 103.
            x += c.expected[i] + c.gap;
        }
    }
}

// The same cases with the row and column arguments of CellRect swapped: a rule that treated the
// two directions differently would fail in one of the tests.
TEST_CASE("the sizing rule along the rows of one column")
{
    for (const SizingCase& c : kCases) {
        CAPTURE(c.what);
        Grid g = Lay(c);
        int y = kOrigin.y;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            CAPTURE(i);
            const CRect cell = splitter::CellRect(kOrigin, g.along.data(), static_cast<int>(i), c.gap, g.across, 0, c.gap);
            CHECK(cell == CRect(kOrigin.x, y, kOrigin.x + kAcross, y + c.expected[i]));
            y += c.expected[i] + c.gap;
        }
    }
}

TEST_CASE("the sizing rule keeps the ideal sizes, so a bigger window shows a hidden entry again")
{
    Entry entries[] = {{0, 90, 0}, {20, 0, 0}};
    // After 90 and the gap, 5 pixels remain, less than the minimum of 20. The second entry is
    // hidden and the first grows to 90 + 5 + 2 = 97.
    splitter::SizeEntries(entries, 2, 100, 5);
    CHECK(entries[1].nCurSize == 0);
    splitter::SizeEntries(entries, 2, 200, 5);
    // Back to 90 and not 97: the second call starts from the ideal size, whatever the first call
    // left in nCurSize. The other entry then gets 200 - 90 - 5 = 105.
    CHECK(entries[0].nCurSize == 90);
    CHECK(entries[1].nCurSize == 105);
}

TEST_CASE("tile offsets are anchored at the origin, also left of it")
{
    CHECK(afx::TileOffset(13, 8) == 5);
    CHECK(afx::TileOffset(16, 8) == 0);
    CHECK(afx::TileOffset(0, 8) == 0);
    // The tile that covers -3 starts at -8, which makes the offset 5; the plain % operator would
    // give -3.
    CHECK(afx::TileOffset(-3, 8) == 5);
    CHECK(afx::TileOffset(-8, 8) == 0);
}

TEST_CASE("tiles cover a bar once, each pixel from the bitmap point of its window position")
{
    // In turn a bar starting in the middle of a tile, a long flat one, one crossing zero in both
    // directions, and a single pixel.
    const CRect bars[] = {CRect(13, 0, 18, 20), CRect(0, 203, 600, 208), CRect(-3, -5, 4, 2), CRect(5, 5, 6, 6)};
    const int sizes[][2] = {{8, 8}, {8, 3}, {1, 1}, {16, 5}};
    for (const CRect& bar : bars) {
        for (const auto& size : sizes) {
            const int w = size[0], h = size[1];
            CAPTURE(bar.left);
            CAPTURE(w);
            std::vector<int> covered(static_cast<size_t>(bar.Width() * bar.Height()), 0);
            // The flags gather the result over all tiles, so each pair of bar and bitmap size
            // gives one check instead of one per pixel.
            bool sourceRight = true;
            bool inside = true;
            afx::ForEachTile(bar, w, h, [&](const afx::Tile& t) {
                inside = inside && t.target.left >= bar.left && t.target.right <= bar.right && t.target.top >= bar.top
                    && t.target.bottom <= bar.bottom && t.source.x + t.target.Width() <= w && t.source.y + t.target.Height() <= h;
                for (int y = t.target.top; y < t.target.bottom; ++y)
                    for (int x = t.target.left; x < t.target.right; ++x) {
                        // Counted by position within the bar, row by row. In the bar from (-3,
                        // -5), 7 pixels wide, the point (0, 0) has index 5 * 7 + 3 = 38.
                        ++covered[static_cast<size_t>((y - bar.top) * bar.Width() + (x - bar.left))];
                        // The bitmap point this tile would copy to (x, y), which must equal the
                        // offset worked out from the window position alone.
                        const int sx = t.source.x + (x - t.target.left), sy = t.source.y + (y - t.target.top);
                        sourceRight = sourceRight && sx == afx::TileOffset(x, w) && sy == afx::TileOffset(y, h);
                    }
            });
            CHECK(inside);
            CHECK(sourceRight);
            // Counting the ones finds both errors: a gap leaves a 0 and an overlap makes a 2.
            CHECK(std::count(covered.begin(), covered.end(), 1) == static_cast<long>(covered.size()));
        }
    }
}

TEST_CASE("the first tile of a bar from x = 13 over an 8 x 8 bitmap starts at bitmap column 5 and is cut to 3 pixels")
{
    std::vector<afx::Tile> tiles;
    afx::ForEachTile(CRect(13, 0, 18, 10), 8, 8, [&](const afx::Tile& t) { tiles.push_back(t); });
    // The bar is cut at x = 16 and at y = 8, which makes two columns by two rows. The indices
    // below also fix the order: left to right, then down.
    REQUIRE(tiles.size() == 4);
    CHECK(tiles[0].target == CRect(13, 0, 16, 8));
    CHECK(tiles[0].source == CPoint(5, 0));
    CHECK(tiles[1].target == CRect(16, 0, 18, 8));
    CHECK(tiles[1].source == CPoint(0, 0));
    CHECK(tiles[2].target == CRect(13, 8, 16, 10));
    // Both cuts fall on multiples of 8, so the last tile begins at the bitmap's corner.
    CHECK(tiles[3].source == CPoint(0, 0));
}

// Covers a bitmap without width, one without height, a bar of width 0, and one whose right edge
// lies left of its left edge (width -5).
TEST_CASE("no bitmap or no bar: no tiles")
{
    int count = 0;
    const auto countTile = [&](const afx::Tile&) { ++count; };
    afx::ForEachTile(CRect(0, 0, 5, 100), 0, 8, countTile);
    afx::ForEachTile(CRect(0, 0, 5, 100), 8, 0, countTile);
    afx::ForEachTile(CRect(0, 0, 0, 100), 8, 8, countTile);
    afx::ForEachTile(CRect(5, 0, 0, 100), 8, 8, countTile);
    CHECK(count == 0);
}
