// The card area: slot layout and rectangles in both screen layouts, the hit
// test, selection, filling hands and played cards, the sorts and the
// legality of my selection.
#include "tests/game/CardTestSupport.h"

#include <doctest.h>

#include <cstring>
#include <string>

namespace {
// The small flag and the size belong together: the flag selects the spacing of the cards, while
// width and height decide where hands are centred or set against an edge. A case that changes one
// without the other would describe neither layout.
struct LayoutCase {
    BOOL small;
    int width, height;
};
const LayoutCase kNormal = {FALSE, 801, 601};
const LayoutCase kSmall = {TRUE, 641, 481};
} // namespace

TEST_CASE("Hand slots are laid out tight, mine face up unless I watch")
{
    for (const LayoutCase& layout : {kNormal, kSmall}) {
        for (BOOL watching : {FALSE, TRUE}) {
            CAPTURE(layout.small);
            CAPTURE(watching);
            // The area is never handed the view, yet its results depend on it. The view must
            // therefore exist, with its flags set, before InitHandSlots computes positions and
            // faces.
            CFakeTableView view(layout.width, layout.height);
            view.m_bSmall = layout.small;
            view.m_bWatching = watching;
            CCardArea area;
            area.InitHandSlots();
            for (int i = 0; i < 13; ++i) {
                CAPTURE(i);
                const CardSlot& mine = area.GetHandSlot(SEAT_ME, i);
                // My cards step 15 pixels, or 13 in the compact layout, so slot 12 starts at 180
                // or 156. The y of 14 leaves room above for a raised card.
                CHECK(mine.x == (layout.small ? 13 : 15) * i);
                CHECK(mine.y == 14);
                CHECK(mine.faceUp == !watching);
                CHECK(mine.clickable == 1);
                CHECK(mine.used == 0);
                CHECK(area.GetHandSlot(SEAT_LEFT, i).y == 2 * i);
                // The top and right hands are numbered from the far end: slot 12 lies at offset 0
                // and slot 0 at 24. The left hand runs the other way, from slot 0 at offset 0.
                CHECK(area.GetHandSlot(SEAT_TOP, 12 - i).x == 2 * i);
                CHECK(area.GetHandSlot(SEAT_RIGHT, 12 - i).y == 2 * i);
                for (int seat = 0; seat < 3; ++seat) {
                    CHECK(area.GetHandSlot(seat, i).clickable == 0);
                    CHECK(area.GetHandSlot(seat, i).faceUp == 0);
                }
            }
        }
    }
}

TEST_CASE("Spreading a side hand: 12 pixels, 9 in the compact layout, 2 tight; my hand keeps its layout")
{
    for (const LayoutCase& layout : {kNormal, kSmall}) {
        CAPTURE(layout.small);
        CFakeTableView view(layout.width, layout.height);
        view.m_bSmall = layout.small;
        CCardArea area;
        area.InitHandSlots();
        // The extents in the table are twelve steps plus a fixed part. A spread side hand is 50 +
        // 12 * 12 = 194 pixels long, or 50 + 12 * 9 = 158 when compact; tight it is 50 + 12 * 2 =
        // 74. The top hand uses 71 in place of 50.
        const int wide = layout.small ? 9 : 12;
        struct Case {
            BOOL tight;
            int step, sideExtent, topExtent;
        } cases[] = {{FALSE, wide, 50 + 12 * wide, 71 + 12 * wide}, {TRUE, 2, 74, 95}};
        // The spread case runs first and the tight one second on the same area, so the second pass
        // also shows that the spacing can be switched back after InitHandSlots.
        for (const Case& c : cases) {
            // The loop includes my own seat on purpose: the call must leave my 15 or 13 pixel step
            // as it was, which the last two checks on the slots confirm.
            for (int seat = 0; seat < 4; ++seat)
                area.SetSeatHandSpacing(seat, c.tight);
            for (int i = 0; i < 13; ++i) {
                CHECK(area.GetHandSlot(SEAT_LEFT, i).y == c.step * i);
                CHECK(area.GetHandSlot(SEAT_TOP, 12 - i).x == c.step * i);
                CHECK(area.GetHandSlot(SEAT_RIGHT, 12 - i).y == c.step * i);
                CHECK(area.GetHandSlot(SEAT_ME, i).x == (layout.small ? 13 : 15) * i);
                CHECK(area.GetHandSlot(SEAT_ME, i).y == 14);
            }
            CHECK(area.GetSeatHandOffset(SEAT_LEFT) == c.sideExtent);
            CHECK(area.GetSeatHandOffset(SEAT_RIGHT) == c.sideExtent);
            CHECK(area.GetSeatHandOffset(SEAT_TOP) == c.topExtent);
        }
    }
}

TEST_CASE("Hand rectangles and played origins in both layouts")
{
    // The rectangles follow from the view's size and the extents. My hand is 71 + 12 * 15 = 251
    // wide, so it starts at (801 - 251) / 2 = 275, and it ends 24 pixels above the bottom, at 577.
    // A tight side hand is 74 high and centred on y 280, giving 243..317; spread to 194 it gives
    // 183..377. The top hand's rectangle is 20 pixels narrower than GetSeatHandOffset reports: 75
    // against 95 when tight.
    struct Case {
        LayoutCase layout;
        BOOL tight;
        CRect hands[4];
        CRect played[4];
    } cases[] = {
        {kNormal, TRUE,
            {CRect(24, 243, 92, 317), CRect(363, 24, 438, 92), CRect(709, 243, 777, 317), CRect(275, 467, 526, 577)},
            {CRect(102, 232, 341, 328), CRect(281, 102, 520, 198), CRect(460, 232, 699, 328),
                CRect(281, 349, 520, 445)}},
        {kNormal, FALSE,
            {CRect(24, 183, 92, 377), CRect(303, 24, 498, 92), CRect(709, 183, 777, 377), CRect(275, 467, 526, 577)},
            {CRect(102, 232, 341, 328), CRect(281, 102, 520, 198), CRect(460, 232, 699, 328),
                CRect(281, 349, 520, 445)}},
        {kSmall, TRUE,
            {CRect(24, 193, 92, 267), CRect(283, 24, 358, 92), CRect(549, 193, 617, 267), CRect(207, 347, 434, 457)},
            {CRect(102, 182, 341, 278), CRect(201, 102, 440, 198), CRect(300, 182, 539, 278),
                CRect(201, 229, 440, 325)}},
        {kSmall, FALSE,
            {CRect(24, 151, 92, 309), CRect(241, 24, 400, 92), CRect(549, 151, 617, 309), CRect(207, 347, 434, 457)},
            {CRect(102, 182, 341, 278), CRect(201, 102, 440, 198), CRect(300, 182, 539, 278),
                CRect(201, 229, 440, 325)}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.layout.small);
        CAPTURE(c.tight);
        CFakeTableView view(c.layout.width, c.layout.height);
        view.m_bSmall = c.layout.small;
        CCardArea area;
        area.InitHandSlots();
        for (int seat = 0; seat < 4; ++seat)
            area.SetSeatHandSpacing(seat, c.tight);
        for (int seat = 0; seat < 4; ++seat) {
            CAPTURE(seat);
            CRect rect;
            area.GetSeatHandRect(seat, rect);
            CHECK(rect == c.hands[seat]);
            // The same rect is reused, so GetPlayedOrigin has to overwrite all of it. Its result
            // is room for a full row, 71 + 12 * 14 = 239 by 96, and must not change with the
            // hand's spacing.
            area.GetPlayedOrigin(seat, rect);
            CHECK(rect == c.played[seat]);
        }
    }
}

TEST_CASE("Played slots step 14 pixels, the right seat's from the right; their rectangle is the union of the cards")
{
    CFakeTableView view;
    CCardArea area;
    area.InitPlayedSlots();
    for (int seat = 0; seat < 4; ++seat) {
        for (int i = 0; i < 13; ++i) {
            const CardSlot& slot = area.GetPlayedSlot(seat, i);
            CHECK(slot.card == -1);
            CHECK(slot.faceUp == 1);
            CHECK(slot.used == 0);
            CHECK(slot.y == 0);
            // The right seat's slot 0 is its rightmost, at 168, and slot 12 is at 0. Its plays
            // thus grow leftwards from the edge next to that player.
            CHECK(slot.x == (seat == SEAT_RIGHT ? 168 - 14 * i : 14 * i));
        }
    }
    CRect rect;
    area.GetPlayedRect(SEAT_TOP, rect);
    // With no card played the rectangle is empty but still placed at the seat's origin, so it has
    // no area to repaint.
    CHECK(rect == CRect(281, 102, 281, 102));
    const HandList three = List13({Id(5, 0), Id(6, 1), Id(7, 2)});
    // Three cards are centred among 13 slots: the first is (13 - 3) / 2 = 5, and the answer 8 is
    // the slot after the last one filled. Slots 5..7 lie at x 70..98, and the last card adds its
    // width of 71.
    CHECK(area.SetPlayedCards(SEAT_TOP, 3, three.data()) == 8);
    area.GetPlayedRect(SEAT_TOP, rect);
    CHECK(rect == CRect(281 + 70, 102, 281 + 98 + 71, 198));
    // The side seats fill from slot 0, so two cards take slots 0 and 1 at x 168 and 154. The union
    // must start at the later slot's x, because this row runs from right to left.
    CHECK(area.SetPlayedCards(SEAT_RIGHT, 2, three.data()) == 2);
    area.GetPlayedRect(SEAT_RIGHT, rect);
    CHECK(rect == CRect(460 + 154, 232, 460 + 168 + 71, 328));
    CHECK(area.CountPlayed(SEAT_RIGHT) == 2);
}

TEST_CASE("The rectangle of my hand's cards follows the raised cards")
{
    CFakeTableView view;
    CCardArea area;
    CRect rect;
    area.InitHandSlots();
    // An empty hand answers FALSE but still sets the rectangle, to a point at the hand's origin.
    // Callers have to look at the answer, not only at the rectangle.
    CHECK_FALSE(area.GetHandCardsRect(SEAT_ME, rect));
    CHECK(rect == CRect(275, 467, 275, 467));
    const HandList seven = List13({1, 2, 3, 4, 5, 6, 7});
    area.SetHandFromList(SEAT_ME, 7, seven.data()); // slots 3..9
    REQUIRE(area.GetHandCardsRect(SEAT_ME, rect));
    CHECK(rect == CRect(275 + 45, 467 + 14, 275 + 135 + 71, 467 + 14 + 96));
    area.SetSelected(SEAT_ME, 5, TRUE);
    REQUIRE(area.GetHandCardsRect(SEAT_ME, rect));
    // One raised card moves the top edge up by 14 to 467. The bottom stays where it was, because
    // the other six cards have not moved.
    CHECK(rect == CRect(275 + 45, 467, 275 + 135 + 71, 467 + 14 + 96));
}

// Points are given relative to my hand's corner, as the slots are. A card covers 71 by 96 pixels,
// with its left and top edges inside and its right and bottom edges outside: unraised, rows 14 to
// 109 hit and row 110 misses.
TEST_CASE("The hit test finds the card on top, used cards only")
{
    for (const LayoutCase& layout : {kNormal, kSmall}) {
        CAPTURE(layout.small);
        CFakeTableView view(layout.width, layout.height);
        view.m_bSmall = layout.small;
        const int step = layout.small ? 13 : 15;
        CCardArea area;
        area.InitHandSlots();
        std::vector<int> thirteen;
        for (int i = 0; i < 13; ++i)
            thirteen.push_back(Id(i + 1, i % 4));
        SetMine(area, thirteen);
        // With a step of 15, x 20 lies on slot 0 (0..70) and on slot 1 (15..85), and the later
        // slot wins because it is drawn on top. Slot 12 covers 180..250, so 250 hits and 251 does
        // not.
        struct Case {
            int x, y, slot;
        } cases[] = {
            {step + 5, 50, 1},           // slots 0 and 1 overlap: the later one
            {2, 50, 0},                  // only slot 0
            {12 * step + 70, 50, 12},    // right edge of the last card
            {12 * step + 71, 50, -1},    // just past it
            {2 * step + 10, 13, -1},     // above the unraised cards
            {2 * step + 10, 14, 2},      // their top edge
            {2 * step + 10, 14 + 95, 2}, // their bottom row
            {2 * step + 10, 14 + 96, -1}, // below
            {-1, 50, -1},
        };
        for (const Case& c : cases) {
            CAPTURE(c.x);
            CAPTURE(c.y);
            CHECK(area.HitTest(c.x, c.y) == c.slot);
        }
        // A raised card is hit above the others.
        area.SetSelected(SEAT_ME, 0, TRUE);
        CHECK(area.HitTest(2, 5) == 0);
        // Slot 1 also covers this x, but its top edge is at 14, so at y 5 only the raised slot 0
        // is under the point. Overlap is decided on both axes.
        CHECK(area.HitTest(step + 5, 5) == 0);
        // Seven cards lie in slots 3..9: the empty slots are not hit.
        const HandList seven = List13({1, 2, 3, 4, 5, 6, 7});
        area.SetHandFromList(SEAT_ME, 7, seven.data());
        // The first used slot begins at 3 * step, so this point, at 2 * step + 5, lies over slots
        // 0 to 2 only, which are unused.
        CHECK(area.HitTest(2 * step + 5, 50) == -1);
        CHECK(area.HitTest(3 * step + 5, 50) == 3);
        // In the normal layout x is 195, which the empty slots 10, 11 and 12 would cover as well.
        // A test that took the last slot without looking at its used flag would answer 12.
        CHECK(area.HitTest(9 * step + 60, 50) == 9);
        CHECK(area.HitTest(10 * step + 72, 50) == -1);
    }
}

TEST_CASE("Selecting raises my cards, moves the top hand down, and leaves a bad seat or slot alone")
{
    CFakeTableView view;
    CCardArea area;
    area.InitHandSlots();
    for (int seat = 0; seat < 3; ++seat)
        area.SetSeatHandSpacing(seat, FALSE);
    // With the wide spacing set above, slot 4 of the top hand is at 12 * (12 - 4) = 96 and slot 4
    // of the left hand at 12 * 4 = 48. Selection shifts only y, by 14: upwards for my hand,
    // downwards for the top one, and not at all for the sides, where only the flag changes.
    struct Case {
        int seat;
        int x, y;       // of slot 4 when selected
        int offX, offY; // and when unselected again
    } cases[] = {
        {SEAT_ME, 60, 0, 60, 14},
        {SEAT_TOP, 96, 14, 96, 0},
        {SEAT_LEFT, 0, 48, 0, 48},
        {SEAT_RIGHT, 0, 96, 0, 96},
    };
    for (const Case& c : cases) {
        CAPTURE(c.seat);
        area.SetSelected(c.seat, 4, TRUE);
        CHECK(area.IsSelected(c.seat, 4));
        CHECK(area.GetHandSlot(c.seat, 4).x == c.x);
        CHECK(area.GetHandSlot(c.seat, 4).y == c.y);
        area.SetSelected(c.seat, 4, FALSE);
        CHECK_FALSE(area.IsSelected(c.seat, 4));
        CHECK(area.GetHandSlot(c.seat, 4).x == c.offX);
        CHECK(area.GetHandSlot(c.seat, 4).y == c.offY);
    }
    // The whole area is copied before the bad calls. Comparing each slot bytewise then shows a
    // write to a neighbouring seat or slot, which checking only the named slot would miss.
    CCardArea before = area;
    area.SetSelected(-1, 0, TRUE);
    area.SetSelected(4, 0, TRUE);
    area.SetSelected(SEAT_ME, -1, TRUE);
    area.SetSelected(SEAT_ME, 13, TRUE);
    for (int seat = 0; seat < 4; ++seat) {
        for (int i = 0; i < 13; ++i)
            CHECK(memcmp(&area.GetHandSlot(seat, i), &before.GetHandSlot(seat, i), sizeof(CardSlot)) == 0);
    }
    CHECK_FALSE(area.IsSelected(-1, 0));
    CHECK_FALSE(area.IsSelected(SEAT_ME, 13));
}

TEST_CASE("Selecting a card dismisses the no-flush banner; unselecting does not")
{
    CFakeTableView view;
    CCardArea area;
    area.InitHandSlots();
    area.SetBannerState(5);
    // Unselecting a card that is not selected must neither change the banner state nor stop its
    // timer, so both are checked before the selecting call.
    area.SetSelected(SEAT_ME, 2, FALSE);
    CHECK(area.GetBannerState() == 5);
    CHECK(view.m_killed.empty());
    area.SetSelected(SEAT_ME, 2, TRUE);
    CHECK(area.GetBannerState() == -1);
    REQUIRE(view.m_killed.size() == 1);
    CHECK(view.m_killed[0] == TABLE_TIMER_BANNER_FADE);
    // Dismissing also repaints the area the banner covered, exactly once. Its rectangle is 262 by
    // 29 and begins 20 pixels above my hand: 467 - 20 = 447.
    REQUIRE(view.m_repainted.size() == 1);
    // (801 - 262) / 2 = 269; my hand's top is 467
    CHECK(CRect(view.m_repainted[0]) == CRect(269, 447, 531, 476));
    area.SetSelected(SEAT_ME, 3, TRUE);
    // The banner state is already -1, so a second selection must not kill the timer again.
    CHECK(view.m_killed.size() == 1);
    // compact: (641 - 262) / 2 = 189; my hand's top is 347
    CFakeTableView small(641, 481);
    // The existing area now takes its measures from this newer view, without being told of it. The
    // view has to be constructed before GetBannerRect is called for the compact numbers to apply.
    small.m_bSmall = TRUE;
    CRect banner;
    area.GetBannerRect(banner);
    CHECK(banner == CRect(189, 327, 451, 356));
}

TEST_CASE("Selection by list, suit, group size, fours, rank and count")
{
    CFakeTableView view;
    CCardArea area;
    // slot: 0 A-S 1 A-H 2 A-C 3 A-D 4 9-S 5 9-H 6 9-D 7 6-C 8 6-D 9 4-H 10 3-D
    const std::vector<int> hand = {Id(12, 3), Id(12, 2), Id(12, 1), Id(12, 0), Id(7, 3), Id(7, 2), Id(7, 0),
        Id(4, 1), Id(4, 0), Id(2, 2), Id(1, 0)};
    // The group selectors go by the exact size of a rank's group: asking for pairs takes slots 7
    // and 8 but no two of the four aces. SelectRankUpTo is different, taking the first two aces
    // from the four, yet it selects nothing when the rank holds fewer cards than asked, as with
    // three of rank 4. SelectSameRank takes a slot, not a rank.
    struct Case {
        const char* name;
        // A lambda without captures converts to this plain function pointer, so selectors with
        // different parameters fit in one table.
        int (*select)(CCardArea&);
        int answer;
        std::vector<int> slots;
    } cases[] = {
        {"suit diamonds", [](CCardArea& a) { return a.SelectSuit(SEAT_ME, DIAMONDS); }, 4, {3, 6, 8, 10}},
        {"suit of none", [](CCardArea& a) { return a.SelectSuit(SEAT_ME, 7); }, 0, {}},
        {"singles", [](CCardArea& a) { return a.SelectGroup(SEAT_ME, 1); }, 2, {9, 10}},
        {"pairs", [](CCardArea& a) { return a.SelectGroup(SEAT_ME, 2); }, 2, {7, 8}},
        {"triples", [](CCardArea& a) { return a.SelectGroup(SEAT_ME, 3); }, 3, {4, 5, 6}},
        {"fours", [](CCardArea& a) { return a.SelectFours(SEAT_ME); }, 4, {0, 1, 2, 3}},
        {"same rank", [](CCardArea& a) { return a.SelectSameRank(SEAT_ME, 5); }, 3, {4, 5, 6}},
        {"same rank of an empty slot", [](CCardArea& a) { return a.SelectSameRank(SEAT_ME, 12); }, 0, {}},
        {"rank if count", [](CCardArea& a) { return a.SelectRankIfCount(SEAT_ME, 3, 7); }, 3, {4, 5, 6}},
        {"rank if other count", [](CCardArea& a) { return a.SelectRankIfCount(SEAT_ME, 2, 7); }, 0, {}},
        {"rank up to", [](CCardArea& a) { return a.SelectRankUpTo(SEAT_ME, 2, 12); }, 2, {0, 1}},
        {"rank up to more", [](CCardArea& a) { return a.SelectRankUpTo(SEAT_ME, 3, 4); }, 0, {}},
        {"cards", [](CCardArea& a) {
             // One listed card, Id(5, 1), is not in the hand. It must be passed over without
             // disturbing the other two, which lie in slots 10 and 1.
             const HandList list = List13({Id(1, 0), Id(12, 2), Id(5, 1)});
             a.SelectCards(SEAT_ME, list.data());
             return 0;
         },
            0, {1, 10}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Refilling the hand for each case removes the previous case's selection, so the cases do
        // not depend on their order.
        SetMine(area, hand);
        area.SetSelected(SEAT_ME, 12, TRUE); // an empty slot: no card of it is listed
        CHECK(c.select(area) == c.answer);
        std::vector<int> slots;
        for (int i = 0; i < 13; ++i) {
            if (area.IsSelected(SEAT_ME, i) && i != 12)
                slots.push_back(i);
        }
        if (std::string(c.name) == "cards")
            CHECK_FALSE(area.IsSelected(SEAT_ME, 12)); // SelectCards unselects first
        CHECK(slots == c.slots);
        std::vector<int> expected;
        for (int slot : c.slots)
            expected.push_back(hand[static_cast<size_t>(slot)]);
        // Selected must return the cards in slot order and leave out slot 12, although that slot's
        // selected flag may be set. The same holds for the count below: 11 cards less the selected
        // ones.
        CHECK(Selected(area) == expected);
        HandList rest;
        CHECK(area.GetUnselected(SEAT_ME, rest.data()) == static_cast<int>(hand.size() - c.slots.size()));
    }
}

TEST_CASE("Counts and searches over a hand")
{
    CFakeTableView view;
    CCardArea area;
    area.InitHandSlots();
    CHECK(area.FirstUsedSlot(SEAT_ME) == -1);
    CHECK(area.LastUsedSlot(SEAT_ME) == -1);
    // A hand without cards does not count as face up, so this answer alone cannot tell a hidden
    // hand from an empty one.
    CHECK_FALSE(area.IsHandFaceUp(SEAT_ME));
    const HandList five = List13({Id(3, 0), Id(3, 2), Id(8, 2), Id(8, 3), Id(3, 1)});
    area.SetHandFromList(SEAT_ME, 5, five.data()); // slots 4..8
    CHECK(area.CountHand(SEAT_ME) == 5);
    CHECK(area.CountRank(SEAT_ME, 3) == 3);
    CHECK(area.CountRank(SEAT_ME, 9) == 0);
    CHECK(area.CountSuit(SEAT_ME, HEARTS) == 2);
    // The argument is a card id used only for its rank. Id(8, 0) is not in the hand, and the
    // answer is still 2.
    CHECK(area.CountSameRank(SEAT_ME, Id(8, 0)) == 2);
    CHECK(area.FirstUsedSlot(SEAT_ME) == 4);
    CHECK(area.LastUsedSlot(SEAT_ME) == 8);
    CHECK(area.FindSlotOfCard(SEAT_ME, Id(8, 2)) == 6);
    CHECK(area.FindSlotOfCard(SEAT_ME, Id(9, 2)) == -1);
    CHECK(area.IsHandFaceUp(SEAT_ME));
    area.SetHandHidden(SEAT_ME, TRUE);
    CHECK_FALSE(area.IsHandFaceUp(SEAT_ME));
    // Face-down placeholders: card 0 in every slot.
    const HandList hidden = List13({0, 0, 0, 0});
    area.SetHandFromList(SEAT_LEFT, 4, hidden.data());
    // Four cards start at slot (13 - 4) / 2 = 4. As all have the same id, the two searches must
    // return opposite ends, 4 and 7.
    CHECK(area.FindSlotOfCard(SEAT_LEFT, 0) == 4);
    CHECK(area.FindLastSlotOfCard(SEAT_LEFT, 0) == 7);
    // A seat outside 0..3 is answered like an empty hand.
    CHECK(area.CountHand(-1) == 0);
    CHECK(area.FirstUsedSlot(4) == -1);
    CHECK(CountCards(five.data()) == 5);
}

TEST_CASE("Filling a hand from a list centres it and takes only cards")
{
    // The start is (13 - n) / 2 with n clamped to 0..13, and it depends on n, not on how many
    // cards the list turns out to hold. So n = 14 with three cards starts at slot 0 and returns 3,
    // where centring three cards would start at 5. For n = 0 nothing is filled and the start
    // itself, 6, is returned.
    struct Case {
        int n;
        std::vector<int> list;
        int first, after;
        std::vector<int> hand;
    } cases[] = {
        {7, {1, 2, 3, 4, 5, 6, 7}, 3, 10, {1, 2, 3, 4, 5, 6, 7}},
        {13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 0, 13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {1, {40}, 6, 7, {40}},
        {0, {1, 2}, -1, 6, {}},
        // the remaining list after a play has holes
        {3, {-1, 5, -1, -1, 9, 11, -1}, 5, 8, {5, 9, 11}},
        // more cards than n: the first n
        {2, {5, 9, 11}, 5, 7, {5, 9}},
        // ids that are no card are skipped
        {3, {52, 5, 99, -7, 9, 11}, 5, 8, {5, 9, 11}},
        // counts outside 0..13 are clamped
        {14, {1, 2, 3}, 0, 3, {1, 2, 3}},
        {-3, {1, 2, 3}, -1, 6, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.n);
        CFakeTableView view;
        CCardArea area;
        area.InitHandSlots();
        // Starting from a full hand with slot 6 raised shows that refilling empties the old slots
        // and lowers a raised card. Otherwise old cards would remain around a shorter list.
        const HandList old = List13({20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32});
        area.SetHandFromList(SEAT_ME, 13, old.data());
        area.SetSelected(SEAT_ME, 6, TRUE);
        HandList list;
        list.fill(-1);
        std::copy(c.list.begin(), c.list.end(), list.begin());
        CHECK(area.SetHandFromList(SEAT_ME, c.n, list.data()) == c.after);
        CHECK(area.FirstUsedSlot(SEAT_ME) == c.first);
        CHECK(Mine(area) == c.hand);
        CHECK(Selected(area).empty());
        CHECK(area.GetHandSlot(SEAT_ME, 6).y == 14);
    }
}

TEST_CASE("Played cards are centred for the top and bottom seats and start at the left for the sides")
{
    CFakeTableView view;
    CCardArea area;
    area.InitPlayedSlots();
    const HandList five = List13({1, 2, 3, 4, 5});
    // Five cards begin at (13 - 5) / 2 = 4 for the top seat and mine, and at 0 for the sides. The
    // return value is one past the last slot, so a single centred card in slot 6 gives 7 below.
    const int kFirst[4] = {0, 4, 0, 4};
    for (int seat = 0; seat < 4; ++seat) {
        CAPTURE(seat);
        CHECK(area.SetPlayedCards(seat, 5, five.data()) == kFirst[seat] + 5);
        for (int i = 0; i < 13; ++i) {
            const bool inside = i >= kFirst[seat] && i < kFirst[seat] + 5;
            CHECK(area.GetPlayedSlot(seat, i).used == (inside ? 1 : 0));
            if (inside)
                CHECK(area.GetPlayedSlot(seat, i).card == 1 + i - kFirst[seat]);
        }
        // No clearing comes between the two plays: a shorter play must by itself drop the earlier
        // five cards, or the count would exceed 1.
        CHECK(area.SetPlayedCards(seat, 1, five.data()) == (seat % 2 ? 7 : 1));
        CHECK(area.CountPlayed(seat) == 1);
        area.ClearPlayedSlots(seat);
        CHECK(area.CountPlayed(seat) == 0);
    }
}

TEST_CASE("A replaced hand keeps its slots; a removed play and a hidden list keep the hand's size")
{
    CFakeTableView view;
    CCardArea area;
    area.InitHandSlots();
    const HandList replacement = List13({30, 31, 32});
    // SetHandCards writes only to slots already in use and never changes how many there are. On an
    // empty hand it therefore does nothing; SetHandFromList has to set the size first.
    area.SetHandCards(SEAT_TOP, replacement.data());
    CHECK(area.CountHand(SEAT_TOP) == 0);

    const HandList hidden = List13({0, 0, 0, 0, 0});
    area.SetHandFromList(SEAT_TOP, 5, hidden.data()); // slots 4..8
    const HandList known = List13({40, 41, 42, 43, 44});
    area.SetHandCards(SEAT_TOP, known.data());
    CHECK(area.FirstUsedSlot(SEAT_TOP) == 4);
    CHECK(area.LastUsedSlot(SEAT_TOP) == 8);
    HandList hand;
    area.GetHand(SEAT_TOP, hand.data());
    CHECK(ListOf(hand.data()) == std::vector<int>({40, 41, 42, 43, 44}));
    // fewer cards than used slots: the rest of the used slots hold no card
    area.SetHandCards(SEAT_TOP, replacement.data());
    CHECK(area.GetHandSlot(SEAT_TOP, 6).card == 32);
    CHECK(area.GetHandSlot(SEAT_TOP, 7).card == -1);
    CHECK(area.GetHandSlot(SEAT_TOP, 7).used == 1);

    area.SetHandCards(SEAT_TOP, known.data());
    const HandList played = List13({41, 44, 7});
    HandList left;
    // Of the three played cards, 7 is not in the hand and is ignored, so three of five remain. The
    // result keeps each card at its slot, with -1 in the gaps; SetHandFromList can close these
    // later. The hand itself is not changed.
    CHECK(area.RemoveCards(SEAT_TOP, played.data(), left.data()) == 3);
    const int kLeft[13] = {-1, -1, -1, -1, 40, -1, 42, 43, -1, -1, -1, -1, -1};
    CHECK(std::equal(left.begin(), left.end(), kLeft));

    // This count is plain subtraction, 5 - 3 = 2, and includes card 7 although the hand lacks it:
    // with face-down cards there is nothing to match. Seven played cards from five would give -2,
    // which is held at 0 below.
    CHECK(area.MakeHiddenList(SEAT_TOP, played.data(), left.data()) == 2);
    CHECK(ListOf(left.data()) == std::vector<int>({0, 0}));
    CHECK(CountCards(left.data()) == 2);
    const HandList many = List13({1, 2, 3, 4, 5, 6, 7});
    CHECK(area.MakeHiddenList(SEAT_TOP, many.data(), left.data()) == 0);
    CHECK(CountCards(left.data()) == 0);
    CCardArea::ClearCards(hand.data());
    CHECK(CountCards(hand.data()) == 0);
}

TEST_CASE("The card order is a strict weak order: higher rank first, then higher suit, 0 only for equal cards")
{
    // The range starts at -1 so that the empty value is ordered too. Swapping the arguments must
    // flip the sign, and 0 must mean the same id; a comparison that broke either rule could give
    // std::sort undefined behaviour.
    for (int a = -1; a < 52; ++a) {
        for (int b = -1; b < 52; ++b) {
            const int ab = CompareCardKeys(a, b);
            CHECK(ab == -CompareCardKeys(b, a));
            CHECK((ab == 0) == (a == b));
            if (a >= 0 && b >= 0 && CardRank(a) != CardRank(b))
                CHECK((ab < 0) == (CardRank(a) > CardRank(b)));
            else if (a >= 0 && b >= 0 && a != b)
                CHECK((ab < 0) == (CardSuit(a) > CardSuit(b)));
        }
    }
    // Rank 13 goes above rank 12, the ace, so it leads the sorted list. Only the first five
    // entries are passed to the sort; the -1 padding stays outside it.
    int list[13] = {Id(1, 0), Id(13, 0), Id(12, 3), Id(12, 1), Id(5, 2), -1, -1, -1, -1, -1, -1, -1, -1};
    SortCards(list, 5);
    const int kSorted[5] = {Id(13, 0), Id(12, 3), Id(12, 1), Id(5, 2), Id(1, 0)};
    CHECK(std::equal(list, list + 5, kSorted));
}

TEST_CASE("Face-down placeholders sort as equals")
{
    CFakeTableView view;
    CCardArea area;
    area.InitHandSlots();
    // Thirteen identical ids make each comparison a tie. The final count shows that none of the
    // three sorts loses or alters a card when nothing distinguishes them.
    const HandList hidden = List13({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    area.SetHandFromList(SEAT_LEFT, 13, hidden.data());
    area.SortHand(SEAT_LEFT);
    area.SortByGroupSize(SEAT_LEFT);
    area.SortLowToHigh(SEAT_LEFT);
    HandList hand;
    CHECK(area.GetHand(SEAT_LEFT, hand.data()) == 13);
    CHECK(std::count(hand.begin(), hand.end(), 0) == 13);
}

TEST_CASE("The three sorts of my hand")
{
    // rank values 4, 4, 4, 9, 9, 12 in a mixed order
    const std::vector<int> hand = {Id(9, 1), Id(4, 0), Id(12, 2), Id(4, 3), Id(9, 0), Id(4, 2)};
    // Grouping puts the three cards of rank 4 first, then the two of rank 9, then the single 12,
    // so size counts before rank. Within a rank the higher suit leads, except in low to high,
    // which reverses the suits along with the ranks.
    struct Case {
        const char* name;
        void (CCardArea::*sort)(int);
        std::vector<int> order;
    } cases[] = {
        {"high to low", &CCardArea::SortHighToLow, {Id(12, 2), Id(9, 1), Id(9, 0), Id(4, 3), Id(4, 2), Id(4, 0)}},
        {"hand", &CCardArea::SortHand, {Id(12, 2), Id(9, 1), Id(9, 0), Id(4, 3), Id(4, 2), Id(4, 0)}},
        {"low to high", &CCardArea::SortLowToHigh, {Id(4, 0), Id(4, 2), Id(4, 3), Id(9, 0), Id(9, 1), Id(12, 2)}},
        {"group size", &CCardArea::SortByGroupSize, {Id(4, 3), Id(4, 2), Id(4, 0), Id(9, 1), Id(9, 0), Id(12, 2)}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CFakeTableView view;
        CCardArea area;
        area.InitHandSlots();
        HandList list;
        list.fill(-1);
        std::copy(hand.begin(), hand.end(), list.begin());
        area.SetHandFromList(SEAT_ME, 6, list.data()); // slots 3..8
        // Two cards raised before the sort stay raised, wherever they go.
        area.SetSelected(SEAT_ME, area.FindSlotOfCard(SEAT_ME, Id(12, 2)), TRUE);
        // Slots are looked up by card because the starting order is mixed: these two cards begin
        // in slots 5 and 4.
        area.SetSelected(SEAT_ME, area.FindSlotOfCard(SEAT_ME, Id(4, 0)), TRUE);
        (area.*c.sort)(SEAT_ME);
        CHECK(area.FirstUsedSlot(SEAT_ME) == 3);
        CHECK(Mine(area) == c.order);
        // The order of the raised cards differs from sort to sort, so they are compared as sets.
        CHECK(SetOf(Selected(area)) == SetOf({Id(12, 2), Id(4, 0)}));
        for (int i = 3; i <= 8; ++i) {
            const CardSlot& slot = area.GetHandSlot(SEAT_ME, i);
            const bool raised = slot.card == Id(12, 2) || slot.card == Id(4, 0);
            // Both the flag and the height must travel with the card. If a sort moved only the
            // card ids, the raised positions would end up showing other cards.
            CHECK(slot.selected == (raised ? 1 : 0));
            CHECK(slot.y == (raised ? 0 : 14));
        }
    }
}

TEST_CASE("Grouping leaves a hand alone where a rank is counted more than 8 times")
{
    CFakeTableView view;
    CCardArea area;
    area.InitHandSlots();
    // Card 0 occurs nine times, one more than the limit, so grouping returns with the order
    // untouched. The later high to low sort does change it, which shows that the hand was not
    // simply in order already.
    const std::vector<int> hand = {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 3, 9};
    SetMine(area, hand);
    area.SortByGroupSize(SEAT_ME);
    CHECK(Mine(area) == hand);
    area.SortHighToLow(SEAT_ME);
    CHECK(Mine(area) != hand);
}

namespace {
// An empty last list stands for no previous play: it is padded with -1 before use. In the cases
// that lead, leading is TRUE and there is nothing to beat.
struct LegalCase {
    const char* name;
    int seat;
    std::vector<int> hand;
    std::vector<int> selected;
    BOOL leading;
    std::vector<int> last;
    BOOL legal;
};
} // namespace

TEST_CASE("The legality of my selection, step by step")
{
    std::vector<int> twelve; // no card 1
    // Each rank takes suit rank % 4, so rank 2 is in suit 2. The hand therefore contains fourH but
    // not four, and card 1 is added separately to make thirteen.
    for (int rank = 2; rank <= 13; ++rank)
        twelve.push_back(Id(rank, rank % 4));
    std::vector<int> thirteen = twelve;
    thirteen.push_back(1); // card 1: the three of diamonds
    const int four = Id(2, 1), fourH = Id(2, 2); // only the second is among the twelve
    // Each refusal is paired with a near case that is allowed. Card 1 is compulsory only while 13
    // cards including it are held: with three cards left, or with Id(1, 1) in its place, another
    // card may be played. When following, the number of cards must match; for equal single ranks
    // the suit decides, so suit 2 beats suit 1. Among five-card plays a run is below a flush and a
    // flush below a full house.
    const LegalCase cases[] = {
        {"only my seat", SEAT_TOP, thirteen, {1}, TRUE, {}, FALSE},
        {"my seat", SEAT_ME, thirteen, {1}, TRUE, {}, TRUE},
        {"nothing selected", SEAT_ME, twelve, {}, TRUE, {}, FALSE},
        {"13 cards with card 1, played without it", SEAT_ME, thirteen, {fourH}, TRUE, {}, FALSE},
        {"after the first play card 1 is not needed", SEAT_ME, {1, fourH, Id(5, 0)}, {fourH}, TRUE, {}, TRUE},
        {"13 cards without card 1", SEAT_ME, [&] {
             std::vector<int> h = twelve;
             h.push_back(Id(1, 1));
             return h;
         }(),
            {fourH}, TRUE, {}, TRUE},
        {"six cards, even leading", SEAT_ME, twelve,
            {Id(2, 2), Id(3, 3), Id(4, 0), Id(5, 1), Id(6, 2), Id(7, 3)}, TRUE, {}, FALSE},
        {"no play type", SEAT_ME, {Id(2, 1), Id(5, 1), Id(9, 0)}, {Id(2, 1), Id(5, 1)}, TRUE, {}, FALSE},
        {"leading any play", SEAT_ME, {Id(2, 1), Id(2, 3), Id(9, 0)}, {Id(2, 1), Id(2, 3)}, TRUE, {}, TRUE},
        {"following: a bomb is no answer to five cards", SEAT_ME,
            {Id(9, 0), Id(9, 1), Id(9, 2), Id(9, 3), Id(5, 1)}, {Id(9, 0), Id(9, 1), Id(9, 2), Id(9, 3)}, FALSE,
            {Id(3, 0), Id(3, 1), Id(3, 2), Id(4, 0), Id(4, 1)}, FALSE},
        {"following: beats", SEAT_ME, {fourH, Id(9, 0)}, {fourH}, FALSE, {Id(2, 1)}, TRUE},
        {"following: loses by suit", SEAT_ME, {four, Id(9, 0)}, {four}, FALSE, {fourH}, FALSE},
        {"following: a pair against a single", SEAT_ME, {Id(9, 0), Id(9, 1)}, {Id(9, 0), Id(9, 1)}, FALSE,
            {Id(2, 1)}, FALSE},
        {"following: a run loses to a flush", SEAT_ME, {Id(3, 0), Id(4, 1), Id(5, 2), Id(6, 3), Id(7, 0)},
            {Id(3, 0), Id(4, 1), Id(5, 2), Id(6, 3), Id(7, 0)}, FALSE,
            {Id(1, 2), Id(3, 2), Id(6, 2), Id(8, 2), Id(10, 2)}, FALSE},
        {"following: a full house beats a flush", SEAT_ME, {Id(3, 0), Id(3, 1), Id(3, 3), Id(6, 3), Id(6, 0)},
            {Id(3, 0), Id(3, 1), Id(3, 3), Id(6, 3), Id(6, 0)}, FALSE,
            {Id(1, 2), Id(3, 2), Id(6, 2), Id(8, 2), Id(10, 2)}, TRUE},
    };
    for (const LegalCase& c : cases) {
        CAPTURE(c.name);
        CFakeTableView view;
        CCardArea area;
        SetMine(area, c.hand);
        for (int card : c.selected) {
            // SetSelected ignores a bad slot without complaint, so a card missing from the hand
            // would leave a different selection and could make an illegal case pass for the wrong
            // reason. The case stops here instead.
            REQUIRE(area.FindSlotOfCard(SEAT_ME, card) >= 0);
            area.SetSelected(SEAT_ME, area.FindSlotOfCard(SEAT_ME, card), TRUE);
        }
        HandList last;
        last.fill(-1);
        std::copy(c.last.begin(), c.last.end(), last.begin());
        area.SetLastPlay(last.data());
        if (c.seat != SEAT_ME) {
            // the same selection on another seat's hand
            HandList list;
            list.fill(-1);
            std::copy(c.hand.begin(), c.hand.end(), list.begin());
            // The other seat receives the same 13 cards and the same selected card, so the seat is
            // the only reason left for refusing the play.
            area.SetHandFromList(c.seat, 13, list.data());
            area.SelectCards(c.seat, List13({1}).data());
        }
        CHECK(area.IsLegalPlay(c.seat, c.leading) == c.legal);
    }
}
