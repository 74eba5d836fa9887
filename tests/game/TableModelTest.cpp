// Where the seat plates, marks, ready pictures, clocks, the deal pile and the
// pane's buttons go, in the normal and the compact layout; the seat plates'
// state and the turn clock's countdown.
#include "game/DealPile.h"
#include "game/SeatState.h"
#include "game/TableLayout.h"
#include "tests/game/FakeTableView.h"

#include <doctest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {
// Checks the geometry and the small state machines behind the table's picture without drawing
// anything. A fake view supplies the pane's size, the small-layout flag and my chair; CSeatState
// and CDealPile are built without being handed it, yet their answers follow its fields, so a view
// has to exist first and can be changed between calls. LayoutTableButtons needs no view and works
// from a width and height alone. The expected numbers are pixels written out by hand, so a changed
// layout rule shows up as a changed coordinate.
struct CLayoutCase {
    int width, height;
    BOOL bSmall;
};
const CLayoutCase kNormal = {796, 720, FALSE};
const CLayoutCase kCompact = {620, 500, TRUE};

// Size and flag are set together, so that no case runs with the size of one layout and the flag of
// the other.
void Use(CFakeTableView& view, const CLayoutCase& c)
{
    view.m_nWidth = c.width;
    view.m_nHeight = c.height;
    view.m_bSmall = c.bSmall;
}

// Four separate checks name the edge that is off, and CHECK goes on after a failure, so one run
// reports all wrong edges of a rectangle.
void CheckRect(const RECT& got, int l, int t, int r, int b)
{
    CHECK(got.left == l);
    CHECK(got.top == t);
    CHECK(got.right == r);
    CHECK(got.bottom == b);
}
} // namespace

TEST_CASE("Plates, clocks and ready pictures sit where the table puts them, normal and compact")
{
    // Widths are centred: the top plate starts at (796 - 220) / 2 = 288, or (620 - 220) / 2 = 200
    // in the compact layout. Seat 2 mirrors seat 0: its clock ends 796 - 694 = 102 pixels from the
    // right edge, as far as seat 0's starts from the left.
    struct {
        CLayoutCase layout;
        int seat;
        RECT plate, clock, ready;
    } const kCases[] = {
        {kNormal, 0, {0, 230, 24, 450}, {102, 328, 132, 352}, {64, 323, 145, 357}},
        {kNormal, 1, {288, 0, 508, 24}, {383, 102, 413, 126}, {358, 92, 439, 126}},
        {kNormal, 2, {772, 230, 796, 450}, {664, 328, 694, 352}, {651, 323, 732, 357}},
        {kNormal, 3, {288, 696, 508, 720}, {221, 540, 251, 564}, {358, 531, 439, 565}},
        {kCompact, 0, {0, 130, 24, 350}, {102, 228, 132, 252}, {64, 223, 145, 257}},
        {kCompact, 1, {200, 0, 420, 24}, {295, 102, 325, 126}, {270, 92, 351, 126}},
        {kCompact, 2, {596, 130, 620, 350}, {488, 228, 518, 252}, {475, 223, 556, 257}},
        {kCompact, 3, {200, 476, 420, 500}, {133, 320, 163, 344}, {270, 379, 351, 413}},
    };
    CFakeTableView view;
    CSeatState seats;
    for (const auto& c : kCases) {
        // One seats object serves all rows, so rectangles must be worked out from the view at each
        // call and not kept from an earlier layout.
        Use(view, c.layout);
        CAPTURE(c.layout.width);
        CAPTURE(c.seat);
        CRect r;
        seats.GetSeatRect(c.seat, r);
        CheckRect(r, c.plate.left, c.plate.top, c.plate.right, c.plate.bottom);
        seats.GetClockRect(c.seat, r);
        CheckRect(r, c.clock.left, c.clock.top, c.clock.right, c.clock.bottom);
        seats.GetReadyRect(c.seat, r);
        CheckRect(r, c.ready.left, c.ready.top, c.ready.right, c.ready.bottom);
    }

    // Four first-turn buttons move only my clock, 30 pixels left.
    Use(view, kNormal);
    // The extra button needs room to the left, so 221 becomes 191. Setting 0 afterwards has to
    // bring 221 back, which shows that the shift is not added to a stored position.
    seats.SetFourButtons(FOUR_BUTTONS);
    CRect r;
    seats.GetClockRect(SEAT_ME, r);
    CheckRect(r, 191, 540, 221, 564);
    seats.GetClockRect(SEAT_TOP, r);
    CheckRect(r, 383, 102, 413, 126);
    seats.SetFourButtons(0);
    seats.GetClockRect(SEAT_ME, r);
    CHECK(r.left == 221);

    // The sign is 108 by 30 and centred in the pane: (796 - 108) / 2 = 344 and (720 - 30) / 2 =
    // 345.
    seats.GetAutoSignRect(r);
    CheckRect(r, 344, 345, 452, 375);
    // One below and one above the valid seats 0 to 3. r still holds the last rectangle, so the
    // functions have to empty it and not merely return.
    for (int bad : {-1, 4}) {
        seats.GetSeatRect(bad, r);
        CHECK(r.IsRectEmpty());
        seats.GetClockRect(bad, r);
        CHECK(r.IsRectEmpty());
    }
}

TEST_CASE("Special-card marks: the first place by seat and whether mark B is set, B beside A or alone")
{
    // B stands 55 pixels right of A: 24 + 55 = 79. At seats 2 and 3 the marks grow to the left, so
    // a pair starts 60 pixels before a single mark: 712 becomes 652 and B lands on 707. The {0, 0}
    // entries are fillers for a mark that is not set.
    struct {
        int seat;
        BOOL bA, bB;
        POINT a, b;
    } const kCases[] = {
        {0, TRUE, FALSE, {24, 185}, {0, 0}},
        {0, FALSE, TRUE, {0, 0}, {24, 185}},
        {0, TRUE, TRUE, {24, 185}, {79, 185}},
        {1, TRUE, TRUE, {508, 34}, {563, 34}},
        {1, FALSE, TRUE, {0, 0}, {508, 34}},
        {2, TRUE, FALSE, {712, 185}, {0, 0}},
        {2, FALSE, TRUE, {0, 0}, {712, 185}}, // right-aligned next to the plate
        {2, TRUE, TRUE, {652, 185}, {707, 185}},
        {3, TRUE, FALSE, {208, 675}, {0, 0}},
        {3, FALSE, TRUE, {0, 0}, {208, 675}},
        {3, TRUE, TRUE, {148, 675}, {203, 675}},
    };
    CFakeTableView view(796, 720);
    CSeatState seats;
    for (const auto& c : kCases) {
        CAPTURE(c.seat);
        CAPTURE(c.bA);
        CAPTURE(c.bB);
        seats.SetSeatMarksOfSeat(c.seat, c.bA, c.bB);
        SeatMarks marks;
        seats.GetMarks(c.seat, marks);
        CHECK(marks.bA == c.bA);
        CHECK(marks.bB == c.bB);
        // The place of an unset mark is not part of the promise, so it is compared only when the
        // mark is there.
        if (c.bA) {
            CHECK(marks.a.x == c.a.x);
            CHECK(marks.a.y == c.a.y);
        }
        if (c.bB) {
            CHECK(marks.b.x == c.b.x);
            CHECK(marks.b.y == c.b.y);
        }
    }
}

TEST_CASE("Plate texts are centred on their plates, the side texts along them")
{
    CFakeTableView view(796, 720);
    CSeatState seats;
    const SIZE extent = {100, 16};
    // For a text 100 long and 16 high, seat 1 starts at 288 + (220 - 100) / 2 = 348 and 4 pixels
    // down. The side plates are centred on y = 340, and their texts run along them: seat 0's
    // origin is the upper end, 340 - 50 = 290, seat 2's the lower end, 340 + 50 = 390.
    const POINT kOrigins[4] = {{20, 290}, {348, 4}, {776, 390}, {348, 700}};
    for (int seat = 0; seat < 4; ++seat) {
        CAPTURE(seat);
        const POINT at = seats.GetNameOrigin(seat, extent);
        CHECK(at.x == kOrigins[seat].x);
        CHECK(at.y == kOrigins[seat].y);
    }

    seats.SetSeatName(SEAT_TOP, "north");
    char text[64];
    seats.FormatPlateText(SEAT_TOP, 7, text, sizeof(text));
    CHECK(std::string(text) == "north(7)");
    // A count of 0 drops the brackets altogether; it does not give "north(0)".
    seats.FormatPlateText(SEAT_TOP, 0, text, sizeof(text));
    CHECK(std::string(text) == "north");
    // A long name is cut to the plate's buffer, never past it.
    seats.SetSeatName(SEAT_LEFT, std::string(60, 'x').c_str());
    CHECK(strlen(seats.GetPlate(SEAT_LEFT).szName) == SEAT_NAME_LENGTH - 1);
    // Eight bytes hold seven characters and the terminator, so the name fills them and the count
    // in brackets is cut off with the rest.
    char small[8];
    seats.FormatPlateText(SEAT_LEFT, 13, small, sizeof(small));
    CHECK(std::string(small) == "xxxxxxx");
}

TEST_CASE("Names, ready and marks go to the seats of their chairs; chairs without a seat change nothing")
{
    CFakeTableView view;
    view.m_nChair = 2;
    CSeatState seats;
    // Chair 3 has a null name, which has to become an empty plate text and not be read as a
    // string.
    const char* const names[4] = {"c0", "c1", "c2", nullptr};
    seats.LoadPlayers(names);
    // Seat 3 is chair 2, seat 0 chair 3, seat 1 chair 0, seat 2 chair 1.
    CHECK(std::string(seats.GetPlate(3).szName) == "c2");
    CHECK(std::string(seats.GetPlate(0).szName) == "");
    CHECK(std::string(seats.GetPlate(1).szName) == "c0");
    CHECK(std::string(seats.GetPlate(2).szName) == "c1");

    // The setters take a chair and return the seat they changed, or -1 when the chair has none.
    // Ready also turns on the highlight.
    CHECK(seats.SetSeatReady(0) == 1);
    CHECK(seats.GetPlate(1).ready == 1);
    CHECK(seats.GetPlate(1).highlighted == 1);
    CHECK(seats.SetSeatReady(4) == -1);
    // The second argument is a set of bits: 1 for mark A, 2 for mark B. So 3 sets both at seat 0,
    // and 2 gives seat 2 only B.
    CHECK(seats.SetSeatMarks(3, 3) == 0);
    CHECK(seats.GetPlate(0).markA == 1);
    CHECK(seats.GetPlate(0).markB == 1);
    CHECK(seats.SetSeatMarks(1, 2) == 2);
    CHECK(seats.GetPlate(2).markA == 0);
    CHECK(seats.GetPlate(2).markB == 1);
    // The marked field is separate from marks A and B and is set by its own call.
    CHECK(seats.SetSeatMarked(2, TRUE) == 3);
    CHECK(seats.GetPlate(3).marked == 1);
    CHECK(seats.SetSeatMarked(-1, TRUE) == -1);

    // ResetSeats keeps who is ready as the highlight; Reset clears all.
    seats.SetAllHighlight(TRUE);
    seats.ResetSeats();
    for (int seat = 0; seat < 4; ++seat) {
        CAPTURE(seat);
        CHECK(seats.GetPlate(seat).markA == 0);
        CHECK(seats.GetPlate(seat).markB == 0);
        CHECK(seats.GetPlate(seat).marked == 0);
        CHECK(seats.GetPlate(seat).highlighted == (seat == 1 ? 1 : 0));
    }
    // Started so that Reset has a running clock to stop. Note that Reset clears ready but leaves
    // every plate highlighted, unlike ResetSeats, where an unready seat loses its highlight.
    seats.StartClockForCurrent(SEAT_ME, 20);
    seats.Reset();
    for (int seat = 0; seat < 4; ++seat) {
        CHECK(seats.GetPlate(seat).ready == 0);
        CHECK(seats.GetPlate(seat).highlighted == 1);
    }
    CHECK_FALSE(seats.IsCounting());
    CHECK_FALSE(seats.IsClockVisible());
    CHECK(seats.GetSeconds() == 0);
}

TEST_CASE("The turn clock counts down; my own last three seconds and zero sound, other seats' never")
{
    CFakeTableView view(796, 720);
    CSeatState seats;
    seats.StartClockForCurrent(SEAT_ME, 5);
    CHECK(seats.IsLeading());
    CHECK(seats.HasCountdownSounds());
    // Starting at 5, the ticks leave 4, 3, 2, 1 and 0 seconds. The sound is 29000 plus the seconds
    // left from 3 down, and 0 means none, so only the tick to 4 is silent. Expiry is reported
    // once, on the tick that reaches 0.
    const UINT kSounds[] = {0, 29003, 29002, 29001, 29000};
    for (int i = 0; i < 5; ++i) {
        CAPTURE(i);
        const ClockTick tick = seats.Tick();
        CHECK(tick.bCounted);
        CHECK(tick.nSound == kSounds[i]);
        CHECK(tick.bExpired == (i == 4));
    }
    // At 0 the clock stays.
    const ClockTick after = seats.Tick();
    CHECK_FALSE(after.bCounted);
    CHECK(seats.GetSeconds() == 0);

    // Two seconds lie within the range that sounds at my seat, so silence here is due to the seat
    // alone; expiry is still reported.
    seats.StartClockForCurrent(SEAT_TOP, 2);
    CHECK(seats.Tick().nSound == 0);
    const ClockTick last = seats.Tick();
    CHECK(last.nSound == 0);
    CHECK(last.bExpired);

    // A clock that only shows (StartClock) does not count.
    seats.ResetClock();
    seats.StartClock(SEAT_ME, 9);
    CHECK(seats.IsClockVisible());
    CHECK_FALSE(seats.Tick().bCounted);
    CHECK(seats.GetSeconds() == 9);
}

TEST_CASE("Clock digits: two places from the digit strip, side by side at the clock seat")
{
    CFakeTableView view(796, 720);
    CSeatState seats;
    ClockDigit digits[2];
    // No clock has been started yet, so there is nothing to draw and the function says so.
    CHECK_FALSE(seats.GetClockDigits(digits));
    // Seconds are held within 0 to 99 before they are split: 150 shows as 99 and -4 as 00. A value
    // below ten keeps its leading zero.
    struct {
        int seconds;
        int first, second;
    } const kCases[] = {{7, 0, 7}, {30, 3, 0}, {0, 0, 0}, {99, 9, 9}, {150, 9, 9}, {-4, 0, 0}};
    for (const auto& c : kCases) {
        CAPTURE(c.seconds);
        seats.StartClock(SEAT_LEFT, c.seconds);
        REQUIRE(seats.GetClockDigits(digits));
        // A digit is 13 pixels wide in the strip, so 7 is cut from x = 91. On the screen the two
        // stand 14 apart, 102 and 116.
        CHECK(digits[0].nSourceX == 13 * c.first);
        CHECK(digits[1].nSourceX == 13 * c.second);
        CHECK(digits[0].at.x == 102);
        CHECK(digits[1].at.x == 116);
        CHECK(digits[0].at.y == 328);
    }
}

TEST_CASE("The deal pile: two stacks of 26, levels every third slot, centred in the pile")
{
    CFakeTableView view(796, 720);
    CDealPile pile;
    CRect r;
    pile.GetPileRect(r);
    CheckRect(r, 344, 294, 452, 387);
    view.m_nWidth = 620;
    view.m_nHeight = 500;
    view.m_bSmall = TRUE;
    // The same pile object follows the changed view: (620 - 108) / 2 = 256, after (796 - 108) / 2
    // = 344.
    pile.GetPileRect(r);
    CheckRect(r, 256, 194, 364, 287);

    // A level is 2 pixels. In the first stack y is 4 + 2 * (slot / 3), so slot 25 lies at 4 + 2 *
    // 8 = 20. The second stack does not simply start over at 26: its lowest level holds four
    // slots, 26 to 29, and 30 begins the next. Counting from 26 would put slot 29 at 6 already.
    struct {
        int slot, x, y;
    } const kSlots[] = {{0, 0, 4}, {2, 0, 4}, {3, 0, 6}, {5, 0, 6}, {6, 0, 8}, {24, 0, 20}, {25, 0, 20},
        {26, 58, 4}, {29, 58, 4}, {30, 58, 6}, {33, 58, 8}, {48, 58, 18}, {51, 58, 20}};
    for (const auto& c : kSlots) {
        CAPTURE(c.slot);
        CHECK(pile.GetSlot(c.slot).x == c.x);
        CHECK(pile.GetSlot(c.slot).y == c.y);
    }
    // No card leaves the pile rectangle.
    for (int i = 0; i < DEAL_CARDS; ++i) {
        CHECK(pile.GetSlot(i).y + PILE_CARD_HEIGHT <= PILE_HEIGHT);
        CHECK(pile.GetSlot(i).x + PILE_CARD_WIDTH <= PILE_WIDTH);
    }
}

// Rectangles are in pane coordinates, the pile's corner (344, 294) plus the slot. While a card
// follows in the same stack, the area starts at the pile's top edge and ends at that next card's
// bottom.
TEST_CASE("A card taken off the pile repaints down to the next card's bottom, or its own area at a stack's end")
{
    CFakeTableView view(796, 720);
    CDealPile pile;
    CRect r;
    pile.GetTakenRect(0, r);
    CheckRect(r, 344, 294, 396, 294 + 4 + 68);
    pile.GetTakenRect(2, r); // the next card is a level lower
    CheckRect(r, 344, 294, 396, 294 + 6 + 68);
    // Slot 25 ends the first stack, and slot 26 lies in the other one, so the area is the card's
    // own: 294 + 20 = 314 down to 314 + 68 = 382. Slot 51 ends the second stack in the same way.
    pile.GetTakenRect(25, r);
    CheckRect(r, 344, 314, 396, 382);
    pile.GetTakenRect(30, r);
    CheckRect(r, 402, 294, 454, 294 + 6 + 68);
    pile.GetTakenRect(51, r);
    CheckRect(r, 402, 314, 454, 382);
    // One past the last card; r still holds slot 51's area and has to be emptied.
    pile.GetTakenRect(52, r);
    CHECK(r.IsRectEmpty());
}

TEST_CASE("The pane's buttons and pictures for its size")
{
    // Centred items move by half the width difference, (796 - 620) / 2 = 88, so start goes from
    // 363 to 275. Items at the right edge keep their distance from it: the focus picture ends at
    // 796 - 787 = 9 and at 620 - 611 = 9.
    struct {
        int w, h;
        RECT start, pass, play, solo0, solo1, solo2, autoPlay, focus, look, arrows, group, suit, wait, result;
    } const kCases[] = {
        {796, 720, {363, 536, 434, 566}, {317, 536, 388, 566}, {408, 536, 479, 566}, {272, 536, 343, 566},
            {363, 536, 434, 566}, {453, 536, 524, 566}, {0, 692, 61, 720}, {607, 0, 787, 32}, {1, 687, 62, 715},
            {719, 693, 743, 717}, {743, 693, 767, 717}, {767, 693, 791, 717}, {251, 526, 546, 554},
            {285, 268, 505, 448}},
        {620, 500, {275, 316, 346, 346}, {229, 316, 300, 346}, {320, 316, 391, 346}, {184, 316, 255, 346},
            {275, 316, 346, 346}, {365, 316, 436, 346}, {0, 472, 61, 500}, {431, 0, 611, 32}, {1, 467, 62, 495},
            {543, 473, 567, 497}, {567, 473, 591, 497}, {591, 473, 615, 497}, {163, 361, 458, 389},
            {197, 158, 417, 338}},
    };
    for (const auto& c : kCases) {
        CAPTURE(c.w);
        TableButtonLayout l;
        LayoutTableButtons(c.w, c.h, l);
        // Some buttons share a place on purpose: soloPlay sits on the third solo button, and
        // highToLow and lowToHigh on one arrow place, so the table of cases lists those rectangles
        // once.
        const std::pair<const RECT*, const RECT*> pairs[] = {{&l.start, &c.start}, {&l.pass, &c.pass},
            {&l.play, &c.play}, {&l.solo[0], &c.solo0}, {&l.solo[1], &c.solo1}, {&l.solo[2], &c.solo2},
            {&l.soloPlay, &c.solo2}, {&l.autoPlay, &c.autoPlay}, {&l.focus, &c.focus}, {&l.look, &c.look},
            {&l.highToLow, &c.arrows}, {&l.lowToHigh, &c.arrows}, {&l.byGroupSize, &c.group},
            {&l.nextSuit, &c.suit}, {&l.soloWait, &c.wait}, {&l.resultDialog, &c.result}};
        int index = 0;
        for (const auto& p : pairs) {
            CAPTURE(index++);
            CheckRect(*p.first, p.second->left, p.second->top, p.second->right, p.second->bottom);
        }
    }
}
