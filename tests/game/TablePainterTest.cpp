// The table painted from its models at 796 x 720, checked pixel by pixel at
// the table's coordinates: the cloth, my sorted hand, the three backs
// stacks, the plates with their texts, the clock, the badge, the pile; the
// partial repaint of a played area, the no-flush banner over the pane's own
// picture, a missing card library, the game sounds' filter and the game
// settings in a real settings file.
#include "foundation/IniFileProfile.h"
#include "foundation/Log.h"
#include "framework/ResourceLibrary.h"
#include "framework/SoundResource.h"
#include "game/DealPile.h"
#include "game/GameSettings.h"
#include "game/SeatState.h"
#include "game/TableDeal.h"
#include "game/TablePainter.h"
#include "game/TableState.h"
#include "tests/game/CardTestSupport.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {
const int kW = 796;
const int kH = 720;
const COLORREF kCloth = 0x004000;
const COLORREF kMagenta = RGB(255, 0, 255);

std::string SkinFile(const char* name) { return std::string(RILO_ART_DIR) + "/skins/skin1/" + name; }

CPixels PixelsOf(HBITMAP bitmap)
{
    CPixels out;
    REQUIRE(PixelsOfBitmap(bitmap, out));
    return out;
}

CPixels LibraryBitmap(UINT id)
{
    HBITMAP bitmap = nullptr;
    REQUIRE(LoadLibraryBitmaps(RILO_CARD_LIBRARY, &id, 1, &bitmap));
    REQUIRE(bitmap != nullptr);
    CPixels pixels = PixelsOf(bitmap);
    DeleteObject(bitmap);
    return pixels;
}

CPixels ProgramBitmap(UINT id)
{
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    REQUIRE(bitmap != nullptr);
    CPixels pixels = PixelsOf(bitmap);
    DeleteObject(bitmap);
    return pixels;
}

// Pixels of the picture at (sx, sy, w x h) against the table at (x, y);
// those of the key colour (when given) must show the background instead.
int CountMismatches(const CPixels& table, int x, int y, const CPixels& picture, int sx, int sy, int w, int h,
    COLORREF key = CLR_INVALID, COLORREF background = 0)
{
    int bad = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const COLORREF want = picture.At(sx + i, sy + j);
            const COLORREF got = table.At(x + i, y + j);
            if (key != CLR_INVALID && want == key)
                bad += got != background ? 1 : 0;
            else
                bad += got != want ? 1 : 0;
        }
    return bad;
}

// The picture's pixels other than the key colour against the table at
// (x, y); glyph counts them.
int GlyphMismatches(const CPixels& table, int x, int y, const CPixels& picture, int sx, int w, int h, COLORREF key,
    int& glyph)
{
    int bad = 0;
    glyph = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const COLORREF want = picture.At(sx + i, j);
            if (want == key)
                continue;
            ++glyph;
            bad += table.At(x + i, y + j) != want ? 1 : 0;
        }
    return bad;
}

BOOL IsYellow(COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) > 180 && GetBValue(c) < 100; }

// The bounding box of the yellow pixels in a rectangle.
RECT YellowBox(const CPixels& pixels, const RECT& r)
{
    RECT box = {r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (IsYellow(pixels.At(x, y))) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

// My 13 cards in no order; every rank once, so the sorted order is by rank.
const int kMyHand[13] = {Id(5, HEARTS), Id(13, SPADES), Id(1, DIAMONDS), Id(9, CLUBS), Id(12, HEARTS),
    Id(3, SPADES), Id(7, DIAMONDS), Id(11, CLUBS), Id(2, HEARTS), Id(10, SPADES), Id(4, DIAMONDS), Id(8, CLUBS),
    Id(6, SPADES)};
const int kSortedHighToLow[13] = {Id(13, SPADES), Id(12, HEARTS), Id(11, CLUBS), Id(10, SPADES), Id(9, CLUBS),
    Id(8, CLUBS), Id(7, DIAMONDS), Id(6, SPADES), Id(5, HEARTS), Id(4, DIAMONDS), Id(3, SPADES), Id(2, HEARTS),
    Id(1, DIAMONDS)};

// A round just dealt, as chair 2: three full hands of backs, mine face up
// and sorted, names on the plates, the clock on the top seat.
struct CTableFixture {
    CFakeTableView view{kW, kH};
    CCardArea area;
    CSeatState seats;
    CTableState state;
    CDealPile pile;
    CTablePainter painter;
    TableScene scene = {};

    CTableFixture()
    {
        view.m_nChair = 2;
        area.InitHandSlots();
        area.InitPlayedSlots();
        const int backs[13] = {};
        for (int seat = 0; seat < 3; ++seat)
            area.SetHandFromList(seat, 13, backs);
        area.SetHandFromList(SEAT_ME, 13, kMyHand);
        area.SortHighToLow(SEAT_ME);
        const char* const names[4] = {"north", "east", "south", "west"};
        seats.LoadPlayers(names);
        seats.SetAllHighlight(TRUE);
        seats.StartClockForCurrent(SEAT_TOP, 30);
        pile.Clear();
        scene.pArea = &area;
        scene.pSeats = &seats;
        scene.pState = &state;
        scene.pPile = &pile;
        scene.bBadge = TRUE;
        scene.crBanker = DEFAULT_BANKER_COLOR;
        REQUIRE(painter.LoadPictures(GetModuleHandleA(nullptr)));
    }

    CPixels Paint(COLORREF fill = kMagenta)
    {
        CPixels out;
        REQUIRE(RenderToPixels(kW, kH, fill, [&](HDC dc) { REQUIRE(painter.Paint(dc, kW, kH, scene)); }, out));
        return out;
    }
};
} // namespace

TEST_CASE("The dealt table at 796 x 720: cloth, my sorted hand, the backs stacks, plates, clock and badge")
{
    CTableFixture t;
    REQUIRE(t.painter.LoadCards(RILO_CARD_LIBRARY));
    t.state.GetRecord().nBaseScore = 5;
    const CPixels table = t.Paint();
    SavePng(table, TestOutputPath("table_dealt_base5"));

    // Without a cloth the background colour.
    CHECK(table.At(150, 100) == kCloth);
    CHECK(table.At(600, 450) == kCloth);

    // My hand: left 398 - 125, top 720 - 24 - 110, each card 15 further
    // right, 14 down while unselected; each card's visible strip is its face.
    for (int i = 0; i < 13; ++i) {
        CAPTURE(i);
        const CPixels face = LibraryBitmap(28600 + kSortedHighToLow[i]);
        const int width = i == 12 ? 71 : 15;
        CHECK(CountMismatches(table, 273 + 15 * i, 600 + 10, face, 0, 10, width, 70) == 0);
    }
    // Nothing of it above or right of the row.
    CHECK(table.At(273 + 15 * 12 + 71, 650) == kCloth);
    CHECK(table.At(300, 599) == kCloth);

    // The backs, 2 pixels apart: left from (24, 303) down, the last drawn
    // lowest; top from (361, 24), the last drawn leftmost; right from
    // (704, 303), the last drawn highest. The last drawn shows whole.
    const CPixels left = LibraryBitmap(28789);
    const CPixels top = LibraryBitmap(28790);
    const CPixels right = LibraryBitmap(28791);
    CHECK(CountMismatches(table, 24, 303 + 24 + 5, left, 0, 5, 68, 40) == 0);
    CHECK(CountMismatches(table, 361 + 5, 24, top, 5, 0, 40, 68) == 0);
    CHECK(CountMismatches(table, 704, 303 + 5, right, 0, 5, 68, 40) == 0);
    CHECK(table.At(58, 303 + 24 + 50 + 2) == kCloth);
    CHECK(table.At(361 + 24 + 50 + 2, 58) == kCloth);

    // Plates: black frames, names in yellow with the card counts, the
    // bottom one centred, the side ones running along their plates.
    CHECK(table.At(0, 230) == RGB(0, 0, 0));
    CHECK(table.At(23, 449) == RGB(0, 0, 0));
    CHECK(table.At(288, 696) == RGB(0, 0, 0));
    CHECK(table.At(507, 719) == RGB(0, 0, 0));
    const RECT bottom = YellowBox(table, {289, 697, 507, 719});
    CHECK(bottom.right - bottom.left > 40);
    CHECK(bottom.right - bottom.left > 3 * (bottom.bottom - bottom.top));
    CHECK(std::abs((bottom.left + bottom.right) / 2 - 398) <= 2);
    const RECT sides[2] = {YellowBox(table, {1, 231, 23, 449}), YellowBox(table, {773, 231, 795, 449})};
    for (const RECT& side : sides) {
        CHECK(side.bottom - side.top > 40);
        CHECK(side.bottom - side.top > 3 * (side.right - side.left));
        CHECK(std::abs((side.top + side.bottom) / 2 - 340) <= 2);
    }
    const RECT topPlate = YellowBox(table, {289, 1, 507, 23});
    CHECK(std::abs((topPlate.left + topPlate.right) / 2 - 398) <= 2);

    // The clock "30" on the top seat: digits 3 and 0 of the strip at
    // (383, 102) and 14 further right, green showing the cloth.
    const CPixels digits = ProgramBitmap(160);
    CHECK(CountMismatches(table, 383, 102, digits, 13 * 3, 0, 13, 23, RGB(0, 255, 0), kCloth) == 0);
    CHECK(CountMismatches(table, 397, 102, digits, 0, 0, 13, 23, RGB(0, 255, 0), kCloth) == 0);

    // The badge for base score 5: the label at (3, 6), the digit 5 at (36, 4)
    // over it, the second label at (42, 6) after the digit; the rest of the
    // 160-pixel badge from 92 on refilled.
    const CPixels labels = ProgramBitmap(271);
    const CPixels badgeDigits = ProgramBitmap(272);
    const COLORREF white = RGB(255, 255, 255);
    CHECK(CountMismatches(table, 3, 6, labels, 0, 0, 33, 17, white, kCloth) == 0);
    int glyph = 0;
    CHECK(GlyphMismatches(table, 36, 4, badgeDigits, 150, 13, 21, white, glyph) == 0);
    CHECK(glyph > 10);
    CHECK(CountMismatches(table, 49, 6, labels, 47, 0, 27, 17, white, kCloth) == 0);
    CHECK(table.At(120, 10) == kCloth);
}

TEST_CASE("The badge for base score 1234: four digits 12 pixels apart, the second label after them")
{
    CTableFixture t;
    REQUIRE(t.painter.LoadCards(RILO_CARD_LIBRARY));
    t.state.GetRecord().nBaseScore = 1234;
    const CPixels table = t.Paint();
    SavePng(table, TestOutputPath("table_dealt_base1234"));
    const CPixels labels = ProgramBitmap(271);
    const CPixels digits = ProgramBitmap(272);
    const COLORREF white = RGB(255, 255, 255);
    // Units at 0 + 12 x 4 + 24 = 72, the thousands 36 pixels further left.
    const int kDigits[4] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        CAPTURE(i);
        // The last column may lie under the next digit.
        const int width = i == 3 ? 13 : 12;
        int glyph = 0;
        CHECK(GlyphMismatches(table, 36 + 12 * i, 4, digits, 30 * kDigits[i], width, 21, white, glyph) == 0);
        CHECK(glyph > 10);
    }
    // The second label at 78, its first 7 columns under the units digit.
    CHECK(CountMismatches(table, 85, 6, labels, 47, 0, 27, 17, white, kCloth) == 0);
    CHECK(CountMismatches(table, 3, 6, labels, 0, 0, 33, 17, white, kCloth) == 0);
    CHECK(table.At(140, 10) == kCloth);
}

TEST_CASE("Marks only with the badge, ready pictures only for a player, the automatic-play sign, a watched hand face down")
{
    CTableFixture t;
    REQUIRE(t.painter.LoadCards(RILO_CARD_LIBRARY));
    REQUIRE(t.painter.LoadReadyPicture(SkinFile("ready.png").c_str()));
    t.seats.SetSeatMarksOfSeat(SEAT_RIGHT, TRUE, TRUE);
    CHECK(t.seats.SetSeatReady(3) == 0); // chair 3 sits left
    t.scene.bAutoPlay = TRUE;
    const CPixels table = t.Paint();
    SavePng(table, TestOutputPath("table_marks_ready_sign"));

    // Right plate (772, 230): both marks, A at (652, 185), B 55 further.
    const COLORREF white = RGB(255, 255, 255);
    int glyph = 0;
    CHECK(GlyphMismatches(table, 652, 185, ProgramBitmap(273), 0, 55, 45, white, glyph) == 0);
    CHECK(glyph > 50);
    CHECK(GlyphMismatches(table, 707, 185, ProgramBitmap(274), 0, 60, 45, white, glyph) == 0);
    CHECK(glyph > 50);
    // The sign at the centre, (344, 345).
    CHECK(GlyphMismatches(table, 344, 345, ProgramBitmap(270), 0, 108, 30, white, glyph) == 0);
    CHECK(glyph > 50);
    // The left seat's ready picture at (64, 323), right of the left hand.
    const RECT ready = {93, 323, 64 + 81, 323 + 34};
    CHECK(table.CountOtherThan(ready, kCloth) > 200);

    // Without the badge no marks; watching no ready picture, and my hand
    // shows its backs.
    t.scene.bBadge = FALSE;
    t.scene.bWatching = TRUE;
    t.scene.bAutoPlay = FALSE;
    t.area.SetHandHidden(SEAT_ME, TRUE);
    const CPixels watched = t.Paint();
    SavePng(watched, TestOutputPath("table_watching"));
    CHECK(watched.CountOtherThan({652, 185, 767, 230}, kCloth) == 0);
    CHECK(watched.CountOtherThan(ready, kCloth) == 0);
    CHECK(watched.CountOtherThan({344, 345, 452, 375}, kCloth) == 0);
    const CPixels back = LibraryBitmap(28788);
    CHECK(CountMismatches(watched, 273 + 15 * 12, 610, back, 0, 10, 71, 70) == 0);
    CHECK(CountMismatches(watched, 273, 610, back, 0, 10, 15, 70) == 0);
}

TEST_CASE("Side hands shown face up spread out, the left one downwards, the top one with its first card on top")
{
    CTableFixture t;
    REQUIRE(t.painter.LoadCards(RILO_CARD_LIBRARY));
    const int shown[13] = {Id(4, HEARTS), Id(9, CLUBS), Id(12, SPADES), -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int seat : {SEAT_LEFT, SEAT_TOP}) {
        CHECK(t.area.SetHandFromList(seat, 3, shown) == 8); // slots 5, 6, 7
        t.area.SetHandHidden(seat, FALSE);
    }
    const CPixels table = t.Paint();
    SavePng(table, TestOutputPath("table_side_hands_shown"));
    // Left: wide spacing 12, hand from (24, 360 - 97 - 20); slot 7 lies
    // lowest and last, at y 243 + 84; the others show 12-pixel strips. The
    // cards' round corners (3 pixels) show the table.
    CHECK(CountMismatches(table, 27, 243 + 84 + 3, LibraryBitmap(28660 + shown[2]), 3, 3, 62, 44) == 0);
    CHECK(CountMismatches(table, 27, 243 + 72 + 3, LibraryBitmap(28660 + shown[1]), 3, 3, 62, 9) == 0);
    CHECK(CountMismatches(table, 27, 243 + 60 + 3, LibraryBitmap(28660 + shown[0]), 3, 3, 62, 9) == 0);
    // Top: from x 398 - 107 + 10; slot 12 - i at 12 i, drawn from slot 12
    // down, so slot 5 (the first card) lies rightmost and on top.
    CHECK(CountMismatches(table, 301 + 84 + 3, 27, LibraryBitmap(28720 + shown[0]), 3, 3, 44, 62) == 0);
    CHECK(CountMismatches(table, 301 + 72 + 3, 27, LibraryBitmap(28720 + shown[1]), 3, 3, 9, 62) == 0);
    CHECK(CountMismatches(table, 301 + 60 + 3, 27, LibraryBitmap(28720 + shown[2]), 3, 3, 9, 62) == 0);
}

TEST_CASE("The cloth is tiled from the pane's origin; the pile and a marked plate")
{
    CTableFixture t;
    REQUIRE(t.painter.LoadCards(RILO_CARD_LIBRARY));
    HBITMAP cloth = static_cast<HBITMAP>(LoadImageA(nullptr, SkinFile("tablecloth.bmp").c_str(), IMAGE_BITMAP, 0,
        0, LR_LOADFROMFILE));
    REQUIRE(cloth != nullptr);
    const CPixels tile = PixelsOf(cloth);
    REQUIRE(tile.width > 0);
    t.painter.SetBackground(kCloth, cloth);
    t.pile.InitSlots();
    t.pile.ResetDeal();
    t.seats.SetSeatMarked(2, TRUE); // my chair: the bottom plate
    const CPixels table = t.Paint();
    SavePng(table, TestOutputPath("table_cloth_pile"));
    DeleteObject(cloth);

    for (POINT p : {POINT{150, 100}, POINT{151, 101}, POINT{600, 450}, POINT{tile.width + 130, 2 * tile.height + 120}})
        CHECK(table.At(p.x, p.y) == tile.At(p.x % tile.width, p.y % tile.height));
    // The pile at (344, 294): slot 0 on top at (344, 298), the right stack's
    // top card at (402, 298).
    const CPixels back = LibraryBitmap(28792);
    CHECK(CountMismatches(table, 344, 298 + 5, back, 0, 5, 50, 58) == 0);
    CHECK(CountMismatches(table, 402, 298 + 5, back, 0, 5, 50, 58) == 0);
    // The marked plate in the banker colour, the others in the table colour.
    CHECK(table.At(290, 698) == static_cast<COLORREF>(DEFAULT_BANKER_COLOR));
    CHECK(table.At(290, 2) == kCloth);
}

TEST_CASE("One played area repaints alone, and the banner mixes with the pane's own picture")
{
    CTableFixture t;
    REQUIRE(t.painter.LoadCards(RILO_CARD_LIBRARY));
    CDibCanvas screen;
    REQUIRE(screen.Create(kW, kH, kMagenta));
    CHECK_FALSE(t.painter.RepaintPlayed(screen.dc, t.scene, SEAT_LEFT));
    REQUIRE(t.painter.Paint(screen.dc, kW, kH, t.scene));

    // A play of seat 0 appears: only its rectangle changes on the screen.
    const int played[13] = {Id(9, HEARTS), Id(9, CLUBS), -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    t.area.SetPlayedCards(SEAT_LEFT, 2, played);
    CRect r;
    t.area.GetPlayedRect(SEAT_LEFT, r);
    CHECK(r == CRect(102, 292, 102 + 14 + 71, 292 + 96));
    CPixels before;
    screen.CopyTo(before);
    PatBlt(screen.dc, 0, 0, kW, kH, BLACKNESS); // anything the screen shows meanwhile
    REQUIRE(t.painter.RepaintPlayed(screen.dc, t.scene, SEAT_LEFT));
    GdiFlush();
    CPixels after;
    screen.CopyTo(after);
    const CPixels face = LibraryBitmap(28600 + Id(9, CLUBS));
    CHECK(CountMismatches(after, 102 + 14, 292 + 5, face, 0, 5, 71, 86) == 0);
    CHECK(after.CountOtherThan({0, 0, kW, r.top}, RGB(0, 0, 0)) == 0);
    CHECK(after.CountOtherThan({r.right, r.top, kW, kH}, RGB(0, 0, 0)) == 0);
    CHECK(after.At(r.left, r.top + 50) != RGB(0, 0, 0));

    // The banner above my hand (267, 566, 262 x 29), from the skin: full
    // strength it shows as it is; half strength it mixes with the table as
    // painted, never with what the screen holds there (black here).
    REQUIRE(t.painter.LoadBannerPicture(SkinFile("noselected.bmp").c_str()));
    HBITMAP banner = static_cast<HBITMAP>(LoadImageA(nullptr, SkinFile("noselected.bmp").c_str(), IMAGE_BITMAP, 0,
        0, LR_LOADFROMFILE));
    REQUIRE(banner != nullptr);
    const CPixels bannerPixels = PixelsOf(banner);
    DeleteObject(banner);
    REQUIRE(bannerPixels.width == 262);
    t.area.GetBannerRect(r);
    CHECK(r == CRect(267, 566, 529, 595));
    CPixels mixed;
    REQUIRE(RenderToPixels(kW, kH, RGB(0, 0, 0), [&](HDC dc) {
        REQUIRE(t.painter.PaintBanner(dc, t.scene, 255));
    }, mixed));
    CHECK(CountMismatches(mixed, 267, 566, bannerPixels, 0, 0, 262, 29) == 0);
    CHECK(mixed.At(266, 570) == RGB(0, 0, 0));
    CHECK(mixed.At(529, 570) == RGB(0, 0, 0));
    REQUIRE(RenderToPixels(kW, kH, RGB(0, 0, 0), [&](HDC dc) {
        REQUIRE(t.painter.PaintBanner(dc, t.scene, 128));
    }, mixed));
    SavePng(mixed, TestOutputPath("table_banner_half"));
    // Over the cloth (left part, above my cards' tops at 600): half the
    // banner and half 0x004000 in green.
    int checked = 0;
    for (int x = 267; x < 529; x += 7) {
        const COLORREF under = before.At(x, 570);
        if (under != kCloth)
            continue;
        const COLORREF want = bannerPixels.At(x - 267, 4);
        const COLORREF got = mixed.At(x, 570);
        CHECK(std::abs(GetRValue(got) - GetRValue(want) / 2) <= 3);
        CHECK(std::abs(GetGValue(got) - (GetGValue(want) + 0x40) / 2) <= 3);
        CHECK(std::abs(GetBValue(got) - GetBValue(want) / 2) <= 3);
        ++checked;
    }
    CHECK(checked > 10);
}

namespace {
// After a full paint the table changes and one repaint runs on a screen
// blacked meanwhile: inside its rectangle the screen must show what a full
// paint of the changed table shows, outside it nothing may change.
template <class Change, class Repaint>
void CheckRepaint(CTableFixture& t, const char* what, Change change, Repaint repaint)
{
    CAPTURE(what);
    CDibCanvas screen;
    REQUIRE(screen.Create(kW, kH, kMagenta));
    REQUIRE(t.painter.Paint(screen.dc, kW, kH, t.scene));
    const RECT rect = change();
    PatBlt(screen.dc, 0, 0, kW, kH, BLACKNESS);
    REQUIRE(repaint(screen.dc));
    GdiFlush();
    CPixels after;
    screen.CopyTo(after);
    const CPixels expected = t.Paint();
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const BOOL in = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            if (in)
                inside += after.At(x, y) != expected.At(x, y) ? 1 : 0;
            else
                outside += after.At(x, y) != RGB(0, 0, 0) ? 1 : 0;
        }
    CHECK(inside == 0);
    CHECK(outside == 0);
    // The rectangle was really drawn, not left black.
    CHECK(after.CountOtherThan(rect, RGB(0, 0, 0)) > 0);
}
} // namespace

TEST_CASE("Each partial repaint shows the changed table in its own rectangle only")
{
    CTableFixture t;
    REQUIRE(t.painter.LoadCards(RILO_CARD_LIBRARY));
    t.state.GetRecord().nBaseScore = 5;

    CheckRepaint(t, "clock", [&] {
        CHECK(t.seats.Tick().bCounted);
        CRect r;
        t.seats.GetClockRect(SEAT_TOP, r);
        return RECT(r);
    }, [&](HDC dc) { return t.painter.RepaintClock(dc, t.scene); });

    CheckRepaint(t, "plate", [&] {
        t.seats.SetSeatMarked(0, TRUE); // chair 0 sits on top
        CRect r;
        t.seats.GetSeatRect(SEAT_TOP, r);
        return RECT(r);
    }, [&](HDC dc) { return t.painter.RepaintPlate(dc, t.scene, SEAT_TOP); });

    CheckRepaint(t, "badge", [&] {
        t.state.GetRecord().nBaseScore = 1234;
        return RECT{0, 0, 160, 28};
    }, [&](HDC dc) { return t.painter.RepaintBadge(dc, t.scene); });

    CheckRepaint(t, "my hand", [&] {
        t.area.SetSelected(SEAT_ME, 3, TRUE);
        CRect r;
        t.area.GetSeatHandRect(SEAT_ME, r);
        return RECT(r);
    }, [&](HDC dc) { return t.painter.RepaintHand(dc, t.scene, SEAT_ME); });

    CheckRepaint(t, "a side hand spread out", [&] {
        const int backs[13] = {};
        t.area.SetHandFromList(SEAT_LEFT, 9, backs);
        t.area.SetSeatHandSpacing(SEAT_LEFT, FALSE);
        CRect r;
        t.area.GetSeatHandRect(SEAT_LEFT, r);
        CHECK(r.Height() == 12 * 12 + 50);
        return RECT(r);
    }, [&](HDC dc) { return t.painter.RepaintHand(dc, t.scene, SEAT_LEFT); });

    // At 0 seconds the clock's place shows only the table.
    CDibCanvas screen;
    REQUIRE(screen.Create(kW, kH, kMagenta));
    REQUIRE(t.painter.Paint(screen.dc, kW, kH, t.scene));
    t.seats.SetSeconds(0);
    REQUIRE(t.painter.RepaintClock(screen.dc, t.scene));
    GdiFlush();
    CPixels after;
    screen.CopyTo(after);
    CHECK(after.CountOtherThan({383, 102, 413, 126}, kCloth) == 0);
}

namespace {
// A full paint through a target clipped to a rectangle, as a window's paint
// of its invalid rectangle.
BOOL PaintClipped(CTableFixture& t, HDC dc, const RECT& rect)
{
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    const BOOL painted = t.painter.Paint(dc, kW, kH, t.scene);
    SelectClipRgn(dc, nullptr);
    return painted;
}
} // namespace

TEST_CASE("A full paint through a clipped target shows the changed table inside the clip, cards cut at its edges")
{
    CTableFixture t;
    REQUIRE(t.painter.LoadCards(RILO_CARD_LIBRARY));
    RECT clip = {};
    const auto paint = [&](HDC dc) { return PaintClipped(t, dc, clip); };

    CheckRepaint(t, "my hand, cut through its cards", [&] {
        t.area.SetSelected(SEAT_ME, 5, TRUE);
        CRect r;
        t.area.GetSeatHandRect(SEAT_ME, r);
        clip = RECT{r.left + 37, r.top + 3, r.left + 37 + 101, r.bottom - 20};
        return clip;
    }, paint);

    CheckRepaint(t, "a played area with a play just laid", [&] {
        const int played[13] = {Id(9, HEARTS), Id(9, CLUBS), -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        t.area.SetPlayedCards(SEAT_LEFT, 2, played);
        CRect r;
        t.area.GetPlayedRect(SEAT_LEFT, r);
        clip = r;
        return clip;
    }, paint);

    CheckRepaint(t, "the clock, the badge and a plate in one rectangle", [&] {
        CHECK(t.seats.Tick().bCounted);
        t.state.GetRecord().nBaseScore = 77;
        t.seats.SetSeatMarked(0, TRUE);
        clip = RECT{0, 0, kW, 140};
        return clip;
    }, paint);

    CheckRepaint(t, "the left hand's backs cut by the clip's right edge", [&] {
        const int backs[13] = {};
        t.area.SetHandFromList(SEAT_LEFT, 11, backs);
        CRect r;
        t.area.GetSeatHandRect(SEAT_LEFT, r);
        clip = RECT{0, r.top + 10, r.left + 20, r.top + 90};
        return clip;
    }, paint);

    // A target that lets nothing through is left as it is.
    CDibCanvas screen;
    REQUIRE(screen.Create(kW, kH, RGB(0, 0, 0)));
    CHECK(PaintClipped(t, screen.dc, RECT{100, 100, 100, 100}));
    GdiFlush();
    CPixels after;
    screen.CopyTo(after);
    CHECK(after.CountOtherThan({0, 0, kW, kH}, RGB(0, 0, 0)) == 0);
}

TEST_CASE("The first paint makes the whole picture even through a clipped target: the banner mixes with the table")
{
    CTableFixture whole;
    CTableFixture clipped;
    for (CTableFixture* t : {&whole, &clipped}) {
        REQUIRE(t->painter.LoadCards(RILO_CARD_LIBRARY));
        REQUIRE(t->painter.LoadBannerPicture(SkinFile("noselected.bmp").c_str()));
    }
    CDibCanvas screen;
    REQUIRE(screen.Create(kW, kH, kMagenta));
    REQUIRE(whole.painter.Paint(screen.dc, kW, kH, whole.scene));
    REQUIRE(PaintClipped(clipped, screen.dc, RECT{0, 0, 40, 40}));
    CPixels want;
    CPixels got;
    REQUIRE(RenderToPixels(kW, kH, RGB(0, 0, 0), [&](HDC dc) {
        REQUIRE(whole.painter.PaintBanner(dc, whole.scene, 128));
    }, want));
    REQUIRE(RenderToPixels(kW, kH, RGB(0, 0, 0), [&](HDC dc) {
        REQUIRE(clipped.painter.PaintBanner(dc, clipped.scene, 128));
    }, got));
    CRect banner;
    whole.area.GetBannerRect(banner);
    int differ = 0;
    for (int y = banner.top; y < banner.bottom; ++y)
        for (int x = banner.left; x < banner.right; ++x)
            differ += got.At(x, y) != want.At(x, y) ? 1 : 0;
    CHECK(differ == 0);
    CHECK(got.CountOtherThan(banner, RGB(0, 0, 0)) > 0);
}

TEST_CASE("The deal repainted card by card ends as a full paint of the dealt table")
{
    CTableFixture t;
    REQUIRE(t.painter.LoadCards(RILO_CARD_LIBRARY));
    TableStatusRecord& record = t.state.GetRecord();
    std::copy(kMyHand, kMyHand + 13, record.anOwnCards);
    record.nDealChair = 3; // seat 0 first
    REQUIRE(BeginDeal(record, t.area, t.pile));
    t.scene.bBadge = FALSE;
    CDibCanvas screen;
    REQUIRE(screen.Create(kW, kH, kMagenta));
    REQUIRE(t.painter.Paint(screen.dc, kW, kH, t.scene));
    CPixels start;
    screen.CopyTo(start);
    SavePng(start, TestOutputPath("table_deal_start"));
    DealStep step;
    int steps = 0;
    while (t.pile.DealOne(step)) {
        ApplyDealStep(step, t.area);
        REQUIRE(t.painter.RepaintDealStep(screen.dc, t.scene, step));
        ++steps;
        if (steps == 26) {
            GdiFlush();
            CPixels half;
            screen.CopyTo(half);
            SavePng(half, TestOutputPath("table_deal_half"));
        }
    }
    CHECK(steps == 52);
    GdiFlush();
    CPixels dealt;
    screen.CopyTo(dealt);
    SavePng(dealt, TestOutputPath("table_deal_end"));
    // The plates' card counts wait for the next full paint: they are left out.
    const CPixels expected = t.Paint();
    CRect plates[4];
    for (int seat = 0; seat < 4; ++seat)
        t.seats.GetSeatRect(seat, plates[seat]);
    int mismatches = 0;
    RECT box = {kW, kH, 0, 0};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            BOOL onPlate = FALSE;
            for (const CRect& plate : plates)
                onPlate = onPlate || plate.PtInRect(CPoint(x, y));
            if (!onPlate && dealt.At(x, y) != expected.At(x, y)) {
                ++mismatches;
                box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                    std::max<LONG>(box.bottom, y + 1)};
            }
        }
    CAPTURE(box.left);
    CAPTURE(box.top);
    CAPTURE(box.right);
    CAPTURE(box.bottom);
    CHECK(mismatches == 0);
    // The pile is gone, my 13 cards are there in deal order.
    CHECK(dealt.CountOtherThan({344, 294, 452, 387}, kCloth) == 0);
    const CPixels face = LibraryBitmap(28600 + kMyHand[12]);
    CHECK(CountMismatches(dealt, 273 + 15 * 12, 610, face, 0, 10, 71, 70) == 0);
}

TEST_CASE("Without the card library every card is invisible and the cause is logged once")
{
    const std::string prefix = "table-painter-log-";
    LogInit(prefix.c_str(), 0);
    LogSetClock([](LogTime* now) { *now = LogTime{2026, 1, 2, 3, 4, 5}; });
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof(exe));
    std::string folder(exe);
    folder.resize(folder.find_last_of("\\/") + 1);
    const std::string logPath = folder + prefix + "20260102.log";
    DeleteFileA(logPath.c_str());

    CTableFixture t;
    CHECK_FALSE(t.painter.LoadCards("Z:\\no\\such\\folder\\qvcardres.dll"));
    CHECK_FALSE(t.painter.HasCards());
    CTablePainter second;
    CHECK_FALSE(second.LoadCards("Z:\\no\\such\\folder\\qvcardres.dll"));
    const int played[13] = {Id(9, HEARTS), -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    t.area.SetPlayedCards(SEAT_TOP, 1, played);
    const CPixels table = t.Paint();
    SavePng(table, TestOutputPath("table_no_cards"));
    CHECK(table.CountOtherThan({273, 586, 273 + 251, 696}, kCloth) == 0);
    CHECK(table.CountOtherThan({24, 303, 92, 377}, kCloth) == 0);
    CHECK(table.CountOtherThan({361, 24, 436, 92}, kCloth) == 0);
    CHECK(table.CountOtherThan({338, 130, 458, 198}, kCloth) == 0); // below the clock
    // The plates still show.
    CHECK(table.At(288, 696) == RGB(0, 0, 0));

    LogClose();
    LogSetClock(nullptr);
    std::ifstream file(logPath);
    std::stringstream text;
    text << file.rdbuf();
    file.close();
    DeleteFileA(logPath.c_str());
    const std::string log = text.str();
    CAPTURE(log);
    const size_t first = log.find("card faces not loaded");
    CHECK(first != std::string::npos);
    CHECK(log.find("card faces not loaded", first + 1) == std::string::npos);
}

namespace {
std::vector<UINT> g_sounds; // 1 for each call with data, 0 for one without
BOOL WINAPI RecordSound(LPCSTR sound, UINT)
{
    g_sounds.push_back(sound ? 1 : 0);
    return TRUE;
}
} // namespace

TEST_CASE("Game sounds pass the silence settings; a sound without a resource never reaches the player")
{
    const SoundPlayer previous = SetSoundPlayer(RecordSound);
    GameSettings settings = {0, 0, DEFAULT_BANKER_COLOR, 0, 0, 0};
    g_sounds.clear();
    CHECK(PlayGameSound(settings, 2001, 1));
    CHECK(PlayGameSound(settings, 2012, 1));
    CHECK_FALSE(PlayGameSound(settings, 2005, 1)); // no resource: the playing sound goes on
    CHECK(g_sounds == std::vector<UINT>{1, 1});
    settings.nSilenceForPass = 1;
    CHECK_FALSE(PlayGameSound(settings, 2012, 1));
    CHECK(PlayGameSound(settings, 29000, 1));
    settings.nSilence = 1;
    CHECK_FALSE(PlayGameSound(settings, 29010, 1));
    CHECK_FALSE(PlayGameSound(settings, 2000, 5));
    CHECK(g_sounds == std::vector<UINT>{1, 1, 1});
    SetSoundPlayer(previous);
}

TEST_CASE("Rilo.ini on disk: a first run's defaults written in their order, and a round trip with negative values")
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof(exe));
    std::string path(exe);
    path.resize(path.find_last_of("\\/") + 1);
    path += "Rilo-settings-test.ini";
    DeleteFileA(path.c_str());

    CIniFileProfile profile(path.c_str());
    GameSettings settings;
    LoadGameSettings(profile, settings);
    CHECK(settings.nBankerColor == 16512);
    REQUIRE(SaveGameSettings(profile, settings));
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    file.close();
    const std::string ini = text.str();
    CAPTURE(ini);
    size_t at = 0;
    for (const char* key : {"[GAMESET]", "BankerColor=16512", "Silence=0", "SelectSame=0", "RejectKanPaiAsk=0",
             "SilenceForPass=0", "SortFlag=0"}) {
        CAPTURE(key);
        const size_t found = ini.find(key, at);
        REQUIRE(found != std::string::npos);
        at = found + strlen(key);
    }

    const GameSettings written = {1, -1, 0x00FFFF, 1, 2, -7};
    REQUIRE(SaveGameSettings(profile, written));
    GameSettings read = {};
    LoadGameSettings(profile, read);
    CHECK(read.nSilence == 1);
    CHECK(read.nSilenceForPass == -1);
    CHECK(read.nBankerColor == 0x00FFFF);
    CHECK(read.nRejectLookAsk == 1);
    CHECK(read.nSortFlag == 2);
    CHECK(read.nSelectSame == -7);
    DeleteFileA(path.c_str());
}
