// Seats and chairs, the table state (status record, round start, status
// tests, clock-outs) and the base-score badge's layout.
#include "game/TableState.h"
#include "tests/game/FakeTableView.h"

#include <doctest.h>

#include <climits>
#include <cstring>
#include <vector>

// Checks the table's geometry and state without a server or a real window. A fake view supplies my
// chair, the window size and the watching flag, and collects posted commands; the table parts find
// it by themselves, so it only has to exist while they are used. The state tests feed the record
// through a status image, a round start or direct access, and then read it back through getters,
// status tests or the written bytes. Expected values are mostly literal tables, so a changed rule
// shows up as a differing row.
TEST_CASE("Every chair maps to its seat for every chair of mine, and back")
{
    // seat of chair 0..3, by my chair
    const int kSeats[4][4] = {{3, 0, 1, 2}, {2, 3, 0, 1}, {1, 2, 3, 0}, {0, 1, 2, 3}};
    CFakeTableView view;
    CTablePart part;
    for (int mine = 0; mine < 4; ++mine) {
        view.m_nChair = mine;
        for (int chair = 0; chair < 4; ++chair) {
            CAPTURE(mine);
            CAPTURE(chair);
            // The table follows (chair - mine + 3) modulo 4, which puts my own chair at seat 3.
            // With mine = 1, chair 0 gives 2 and chair 3 gives 5, so seat 1.
            CHECK(part.ChairToSeat(chair) == kSeats[mine][chair]);
            CHECK(part.SeatToChair(kSeats[mine][chair]) == chair);
        }
        // Values outside 0 to 3 must give -1 and not wrap round: 4 is not chair 0 again. The two
        // extremes would overflow in the seat arithmetic if the range were not tested first.
        for (int bad : {-1, 4, 5, INT_MIN, INT_MAX}) {
            CHECK(part.ChairToSeat(bad) == -1);
            CHECK(part.SeatToChair(bad) == -1);
        }
    }
    // My chair 2: 2 -> 3, 3 -> 0, 0 -> 1, 1 -> 2; seat 0 is chair 3.
    view.m_nChair = 2;
    CHECK(part.ChairToSeat(2) == 3);
    CHECK(part.ChairToSeat(3) == 0);
    CHECK(part.ChairToSeat(0) == 1);
    CHECK(part.ChairToSeat(1) == 2);
    CHECK(part.SeatToChair(0) == 3);
}

TEST_CASE("Without a valid chair of mine or without a pane no chair has a seat")
{
    for (int mine : {-1, 4, 100}) {
        for (int chair = 0; chair < 4; ++chair) {
            CHECK(CTablePart::ChairToSeatFor(mine, chair) == -1);
            CHECK(CTablePart::SeatToChairFor(mine, chair) == -1);
        }
    }
    // No fake view exists in this test. One left registered by an earlier test would make the next
    // check fail.
    CTablePart part;
    CHECK(CTablePart::GetTableView() == nullptr);
    CHECK(part.ChairToSeat(0) == -1);
    CHECK(part.SeatToChair(3) == -1);
    CHECK(part.GetViewWidth() == 0);
    CHECK(part.GetViewHeight() == 0);
}

TEST_CASE("On the screen the turn goes bottom, right, top, left, as the engine passes it to the next lower chair")
{
    CHECK(CTablePart::NextSeat(3) == 2);
    CHECK(CTablePart::NextSeat(2) == 1);
    CHECK(CTablePart::NextSeat(1) == 0);
    CHECK(CTablePart::NextSeat(0) == 3);
    CHECK(CTablePart::NextSeat(-1) == -1);
    CHECK(CTablePart::NextSeat(4) == -1);
    CRiloTable rules;
    for (int mine = 0; mine < 4; ++mine) {
        for (int chair = 0; chair < 4; ++chair) {
            CAPTURE(mine);
            CAPTURE(chair);
            // Moving on by chair and then mapping must equal mapping and then moving on by seat.
            // With mine = 0, chair 2 sits at seat 1; the next chair, 1, sits at seat 0, which is
            // also NextSeat(1).
            CHECK(CTablePart::ChairToSeatFor(mine, rules.GetNextChair(chair))
                == CTablePart::NextSeat(CTablePart::ChairToSeatFor(mine, chair)));
        }
    }
}

TEST_CASE("Neighbour seats, seat-or-zero, plates and margins")
{
    struct Case {
        int seat, a, b;
    } cases[] = {{0, 1, 3}, {2, 1, 3}, {1, 0, 2}, {3, 0, 2}, {-1, 7, 8}, {4, 7, 8}};
    for (const Case& c : cases) {
        // The values 7 and 8 are no seats. For the invalid seats -1 and 4 they must still be there
        // afterwards, so the call may not write to its outputs in that case.
        int a = 7, b = 8;
        CTablePart::GetOtherPair(c.seat, a, b);
        CAPTURE(c.seat);
        CHECK(a == c.a);
        CHECK(b == c.b);
    }
    const int kOrZero[][2] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}};
    for (const auto& c : kOrZero)
        CHECK(CTablePart::SeatOrZero(c[0]) == c[1]);

    CFakeTableView view(640, 480);
    CTablePart part;
    CHECK(CTablePart::GetPlateWidth() == 220);
    CHECK(CTablePart::GetPlateHeight() == 24);
    CHECK(part.GetViewWidth() == 640);
    CHECK(part.GetViewHeight() == 480);
    CHECK(part.GetMarginA() == 80);
    CHECK(part.GetMarginB() == 20);
    CHECK(CTablePart::GetMarginC() == 10);
    // Switched on the existing view: the margins must be worked out at each call, not kept from
    // the first one. Margins A and B each shrink by 10, while C stays at 10.
    view.m_bSmall = TRUE;
    CHECK(part.GetMarginA() == 70);
    CHECK(part.GetMarginB() == 10);
    CHECK(CTablePart::GetMarginC() == 10);
}

TEST_CASE("Status tests over the status word")
{
    // The rows show which bits each test depends on. Dealt and in play need the playing bit as
    // well, following looks at its own bit alone, and a word with just the solo bit is not idle.
    struct Case {
        DWORD status;
        BOOL idle, following, dealt, inPlay;
    } cases[] = {
        {0, TRUE, FALSE, FALSE, FALSE},
        {TABLE_STATUS_PLAYING, FALSE, FALSE, FALSE, FALSE},
        {TABLE_STATUS_PLAYING | TABLE_STATUS_DEALT, FALSE, FALSE, TRUE, FALSE},
        {TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY, FALSE, FALSE, FALSE, TRUE},
        {TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY | TABLE_STATUS_FOLLOW, FALSE, TRUE, FALSE, TRUE},
        {TABLE_STATUS_DEALT | TABLE_STATUS_IN_PLAY, FALSE, FALSE, FALSE, FALSE},
        {TABLE_STATUS_FOLLOW, FALSE, TRUE, FALSE, FALSE},
        {TABLE_STATUS_SOLO, FALSE, FALSE, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        CTableState state;
        state.GetRecord().dwStatus = c.status;
        CAPTURE(c.status);
        CHECK(state.IsIdle() == c.idle);
        CHECK(state.IsFollowing() == c.following);
        CHECK(state.IsDealtNotStarted() == c.dealt);
        CHECK(state.IsInPlay() == c.inPlay);
    }
}

namespace {
// Writes the value with its lowest byte first, so 0x300 becomes 00 03 00 00. The cast to unsigned
// keeps the shift well defined for negative values, and the vector must already reach at least
// four bytes past the offset.
void PutInt(std::vector<BYTE>& bytes, size_t at, int value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<BYTE>(static_cast<unsigned>(value) >> (8 * i));
}

// Each byte is 7 more than the one before, modulo 256, so values repeat only after 256 bytes and a
// field copied to a slightly wrong place is noticed.
std::vector<BYTE> Pattern(size_t size, int seed)
{
    std::vector<BYTE> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + seed);
    return bytes;
}
} // namespace

TEST_CASE("A round start lands at its offsets of the status record and leaves every other byte")
{
    std::vector<BYTE> before = Pattern(RILO_TABLE_STATUS_SIZE, 3);
    PutInt(before, 16, 0x300); // in play and following before the round start
    PutInt(before, 192, 0);    // zero on the wire, and read as zero
    PutInt(before, 196, 0);
    // With seeds 3 and 101 a start byte equals a status byte only if their offsets differ by 14
    // modulo 256. The moves below shift by 0, 4, 160 and 80, so every byte that is moved changes
    // the value at its target.
    std::vector<BYTE> start = Pattern(RILO_START_INFO_SIZE, 101);

    // start offset -> status offset, bytes
    struct Move {
        size_t from, to, length;
    } moves[] = {{0, 0, 16}, {16, 20, 24}, {40, 200, 4}, {44, 124, 52}};
    std::vector<BYTE> expected = before;
    for (const Move& m : moves)
        memcpy(&expected[m.to], &start[m.from], m.length);
    // The playing bit is added to the word and the others stay: 0x300 becomes 0x301, and only its
    // lowest byte, at offset 16, changes.
    expected[16] |= 1;

    CTableState state;
    REQUIRE(state.SetRecord(before.data(), static_cast<int>(before.size())));
    StartInfoRecord record;
    REQUIRE(ReadStartInfo(start.data(), static_cast<int>(start.size()), record));
    state.ApplyRoundStart(record);

    std::vector<BYTE> after(RILO_TABLE_STATUS_SIZE);
    REQUIRE(WriteTableStatus(state.GetRecord(), after.data(), static_cast<int>(after.size()))
        == RILO_TABLE_STATUS_SIZE);
    // Comparing the whole image also catches a write to any byte that the moves do not name.
    CHECK(after == expected);
    CHECK(state.GetRecord().dwStatus == 0x301);
}

TEST_CASE("The record is replaced whole, never by a short one, and read by its getters")
{
    std::vector<BYTE> bytes(RILO_TABLE_STATUS_SIZE, 0);
    PutInt(bytes, 12, 2);  // chair on turn
    PutInt(bytes, 24, 1);  // first player
    PutInt(bytes, 28, 20); // seconds per turn
    PutInt(bytes, 32, 4);  // clock-out rule
    PutInt(bytes, 36, 2);
    PutInt(bytes, 44, 3); // plays since the lead
    CTableState state;
    CHECK(state.GetRecord().nTurnSeconds == 0);
    // One byte too few is refused, and the zero seconds checked next show that nothing of the
    // short image was taken over, although it contains the 20.
    CHECK_FALSE(state.SetRecord(bytes.data(), RILO_TABLE_STATUS_SIZE - 1));
    CHECK(state.GetRecord().nTurnSeconds == 0);
    REQUIRE(state.SetRecord(bytes.data(), RILO_TABLE_STATUS_SIZE));
    CHECK(state.GetCurrentChair() == 2);
    CHECK(state.GetFirstPlayer() == 1);
    CHECK(state.GetTurnSeconds() == 20);
    CHECK(state.GetClockOutRule() == 4);
    CHECK(state.GetStatusValue2() == 2);
    CHECK_FALSE(state.IsLeadTurn());
    // A turn is a lead exactly when no play has been made since the last lead; the value 3 above
    // gave false.
    PutInt(bytes, 44, 0);
    REQUIRE(state.SetRecord(bytes.data(), RILO_TABLE_STATUS_SIZE));
    CHECK(state.IsLeadTurn());
}

TEST_CASE("The status word moves idle, playing, in play, idle")
{
    CTableState state;
    CHECK(state.IsIdle());
    StartInfoRecord start;
    memset(&start, 0, sizeof(start));
    state.ApplyRoundStart(start);
    CHECK(state.GetRecord().dwStatus == TABLE_STATUS_PLAYING);
    state.StartPlayStatus();
    CHECK(state.GetRecord().dwStatus == (TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY));
    CHECK(state.IsInPlay());
    state.ResetStatus();
    CHECK(state.IsIdle());
    // Starting play from an idle word sets the playing bit too, so it does not depend on a round
    // start having come first.
    state.StartPlayStatus();
    CHECK(state.GetRecord().dwStatus == (TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY));
}

TEST_CASE("The second clock-out of a round and every later one switch automatic play on")
{
    struct Case {
        BOOL watching;
        int rule;
        // Three clock-outs give two posts, as the first is only counted. When watching, or with
        // rule 0, a clock-out is neither counted nor posted, so the count stays at 0.
        std::vector<UINT> posted; // after three clock-outs
        int count;
    } cases[] = {
        {FALSE, 4, {TABLE_CMD_AUTO_PLAY_ON, TABLE_CMD_AUTO_PLAY_ON}, 3},
        {FALSE, 1, {TABLE_CMD_AUTO_PLAY_ON, TABLE_CMD_AUTO_PLAY_ON}, 3},
        {TRUE, 4, {}, 0},
        {FALSE, 0, {}, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.watching);
        CAPTURE(c.rule);
        CFakeTableView view;
        view.m_bWatching = c.watching;
        CTableState state;
        StartInfoRecord start;
        memset(&start, 0, sizeof(start));
        // The rule travels in the start record and reaches the state through ApplyRoundStart,
        // which also sets the clock-out count back to zero.
        start.nStatusValue1 = c.rule;
        state.ApplyRoundStart(start);
        state.CountClockOut();
        CHECK(view.m_posted.empty());
        state.CountClockOut();
        state.CountClockOut();
        CHECK(view.m_posted == c.posted);
        CHECK(state.GetClockOutCount() == c.count);
        // A new round counts from the start again.
        state.ApplyRoundStart(start);
        CHECK(state.GetClockOutCount() == 0);
        state.CountClockOut();
        // The first clock-out of the new round adds no command. Had the old count of 3 survived, a
        // further one would have been posted.
        CHECK(view.m_posted == c.posted);
    }
}

TEST_CASE("Without a pane a clock-out is not counted")
{
    CTableState state;
    // A nonzero rule is set so that the absent view is the only thing that can keep the count at
    // zero.
    state.GetRecord().nStatusValue1 = 4;
    state.CountClockOut();
    state.CountClockOut();
    CHECK(state.GetClockOutCount() == 0);
}

TEST_CASE("The badge: labels, digits right to left, and the refilled rest")
{
    // The second label starts at 12 n + 30 for n digits, so 1234 gives 78. The sign is not drawn,
    // and the magnitude of INT_MIN, 2147483648, does not fit an int, so its digits cannot come
    // from a plain negation.
    struct Case {
        int score;
        const char* digits;
        int secondLabelX;
        BOOL refill;
    } cases[] = {
        {0, "0", 42, TRUE},
        {7, "7", 42, TRUE},
        {1234, "1234", 78, TRUE},
        {99999, "99999", 90, TRUE},
        {999999, "999999", 102, TRUE},
        {1000000, "1000000", 114, FALSE},
        {-5, "5", 42, TRUE},
        {-1234, "1234", 78, TRUE},
        {INT_MAX, "2147483647", 150, FALSE},
        {INT_MIN, "2147483648", 150, FALSE},
    };
    for (const Case& c : cases) {
        CAPTURE(c.score);
        CTableState state;
        state.GetRecord().nBaseScore = c.score;
        CHECK(state.GetBadgeY() == 0);
        BadgeLayout badge;
        state.LayoutBadge(badge);
        // GetBadgeY reads 0 until the layout has run, so LayoutBadge also changes the state and
        // not just the struct it fills.
        CHECK(state.GetBadgeY() == 3);
        CHECK(CRect(badge.rcBadge) == CRect(0, 0, 160, 28));
        CHECK(CRect(badge.label.rcDest) == CRect(3, 6, 43, 23));
        CHECK(badge.label.nSourceX == 0);
        CHECK(CRect(badge.secondLabel.rcDest) == CRect(c.secondLabelX, 6, c.secondLabelX + 34, 23));
        CHECK(badge.secondLabel.nSourceX == 40);
        const int n = static_cast<int>(strlen(c.digits));
        // Must hold before the loop, which reads digits up to n from both sides.
        REQUIRE(badge.nDigits == n);
        for (int i = 0; i < n; ++i) {
            CAPTURE(i);
            // the units digit at 12 n + 24, each higher one 12 pixels left
            const int left = 12 * n + 24 - 12 * (n - 1 - i);
            CHECK(CRect(badge.aDigits[i].rcDest) == CRect(left, 4, left + 13, 25));
            // Each digit's picture starts 30 pixels after the one before, so 4 is at 120 and 9 at
            // 270. A negative score must not carry its sign into the remainder: -5 has to give
            // 150, not -150.
            CHECK(badge.aDigits[i].nSourceX == 30 * (c.digits[i] - '0'));
            CHECK(badge.aDigits[i].nSourceX >= 0);
            CHECK(badge.aDigits[i].nSourceX <= 270);
        }
        // The rest to refill starts at 12 n + 80 and ends at the badge's edge, 160. Six digits
        // leave 152 to 160; seven would start at 164, beyond the edge, so the flag is off and the
        // rectangle is not checked.
        CHECK(badge.bRefill == c.refill);
        if (c.refill)
            CHECK(CRect(badge.rcRefill) == CRect(12 * n + 80, 0, 160, 28));
    }
}
