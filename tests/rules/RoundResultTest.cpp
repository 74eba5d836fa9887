// The end of a round: who wins, the multiplier, the seats' bytes and the
// scores, for two against two, one against three and the solo round.
#include "GameFixtures.h"

#include <doctest.h>

#include <initializer_list>
#include <vector>

namespace {
// Holds both what a round gave and what a case expects, indexed by chair. The case tables fill it
// by position, so swapping the two arrays would still compile but compare the wrong numbers.
struct Outcome {
    int kind;
    int multiplier;
    int win[4];
    int score[4];
};

// Books the finishing order; every call but the last must leave the round open.
Outcome Play(CGameTable& table, std::initializer_list<int> order)
{
    // The list must not be empty, and since the closing call is recognised by its chair number,
    // the last chair must not appear earlier in it.
    const int last = *(order.end() - 1);
    for (int chair : order) {
        const int answer = table.RunOut(chair);
        // The returned value tells an open round from a decided one. The kind in m_nResultKind
        // can't, because two against two already reads 1024 while cards are still being played.
        if (chair != last)
            CHECK(answer == 0);
        else
            CHECK(answer == table.m_nResultKind);
    }
    std::vector<BYTE> bytes(RILO_RESULT_SIZE);
    // Reading the scores back from the filled bytes checks the record's layout along with the
    // arithmetic.
    REQUIRE(table.FillResult(bytes.data(), RILO_RESULT_SIZE, 0, 0) == 1);
    RoundResultRecord record;
    REQUIRE(ReadRoundResult(bytes.data(), RILO_RESULT_SIZE, record));
    Outcome outcome = {record.result.nKind, record.nMultiplier, {}, {}};
    for (int c = 0; c < 4; ++c) {
        outcome.win[c] = record.aSeat[c].bWin;
        outcome.score[c] = record.result.anScoreChange[c];
        // These tables aren't played for deposit, so the last round's entry is the score change
        // itself.
        CHECK(record.anLastRound[c] == outcome.score[c]);
    }
    return outcome;
}

void CheckOutcome(const Outcome& got, const Outcome& want)
{
    CHECK(got.kind == want.kind);
    CHECK(got.multiplier == want.multiplier);
    for (int c = 0; c < 4; ++c) {
        CAPTURE(c);
        CHECK(got.win[c] == want.win[c]);
        CHECK(got.score[c] == want.score[c]);
    }
    CHECK(Sum(got.score, 4) == 0);
}
} // namespace

TEST_CASE("Two against two: the side out first wins, the order sets the multiplier")
{
    // Card 39 on chair 3 and card 50 on chair 1: {3, 1} against {2, 0}.
    struct Case {
        // This list only points at its numbers. They live as long as the cases array because each
        // case is brace-initialised in place; a Case copied out of the test would point at dead
        // storage.
        std::initializer_list<int> order;
        // The multiplier follows the places the winning pair took: first and second give 2, first
        // and third 1, second and third 0. In {2, 3, 1} chairs 3 and 1 still win although chair 2
        // was out first, but nobody scores.
        Outcome want;
    } cases[] = {
        {{3, 1}, {1024, 2, {0, 1, 0, 1}, {-2, 2, -2, 2}}},
        {{3, 2, 1}, {1024, 1, {0, 1, 0, 1}, {-1, 1, -1, 1}}},
        {{2, 3, 1}, {1024, 0, {0, 1, 0, 1}, {0, 0, 0, 0}}},
        {{2, 0}, {1024, 2, {1, 0, 1, 0}, {2, -2, 2, -2}}},
        {{3, 2, 0}, {1024, 0, {1, 0, 1, 0}, {0, 0, 0, 0}}},
        {{0, 1, 2}, {1024, 1, {1, 0, 1, 0}, {1, -1, 1, -1}}},
    };
    for (const Case& c : cases) {
        CAPTURE(*c.order.begin());
        CAPTURE(c.order.size());
        CGameTable table;
        table.m_nBaseScore = 1;
        DealHolders(table, 3, 1);
        REQUIRE(table.m_nSpade2Holder == 3);
        REQUIRE(table.m_nSpadeKHolder == 1);
        CheckOutcome(Play(table, c.order), c.want);
    }
}

TEST_CASE("One against three: the holder of both special cards")
{
    struct Case {
        std::initializer_list<int> order;
        // The lone holder settles with three chairs at once, so its change is three times theirs.
        // Out first it gains 3 x 2 = 6, out second 3; as third it loses 3, and it loses 6 when all
        // the others finish before it.
        Outcome want;
    } cases[] = {
        {{2}, {1024, 2, {0, 0, 1, 0}, {-2, -2, 6, -2}}},
        {{0, 2}, {1024, 1, {0, 0, 1, 0}, {-1, -1, 3, -1}}},
        {{0, 1, 2}, {1024, 1, {1, 1, 0, 1}, {1, 1, -3, 1}}},
        {{0, 1, 3}, {1024, 2, {1, 1, 0, 1}, {2, 2, -6, 2}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.order.size());
        CGameTable table;
        table.m_nBaseScore = 1;
        DealHolders(table, 2, 2);
        REQUIRE(table.m_aSeat[2].nTeam == 0);
        REQUIRE(table.m_aSeat[0].nTeam == 1);
        CheckOutcome(Play(table, c.order), c.want);
    }
}

TEST_CASE("A solo round ends at the first finisher")
{
    struct Case {
        int first;
        Outcome want;
    } cases[] = {
        {2, {512, 4, {0, 0, 1, 0}, {-4, -4, 12, -4}}},
        {0, {512, 4, {1, 1, 0, 1}, {4, 4, -12, 4}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.first);
        CGameTable table;
        table.m_nBaseScore = 1;
        DealHolders(table, 2, 2);
        // This multiplier makes the very first RunOut close the round with kind 512. Each opponent
        // settles at 4, so chair 2 gains or loses 3 x 4 = 12.
        table.m_nMultiplier = RILO_SOLO_MULTIPLIER; // the owner accepted the solo
        CheckOutcome(Play(table, {c.first}), c.want);
    }
}

TEST_CASE("Scores scale with the base score; a table without one scores nothing")
{
    for (int base : {0, 1, 7}) {
        CAPTURE(base);
        CGameTable table;
        table.m_nBaseScore = base;
        DealHolders(table, 2, 2);
        const Outcome got = Play(table, {2});
        CHECK(got.score[2] == 6 * base);
        CHECK(got.score[0] == -2 * base);
    }
}

TEST_CASE("The card-39 holder losing alone: -3b against b for each other chair")
{
    CGameTable table;
    table.m_nBaseScore = 2;
    DealHolders(table, 1, 3);
    // The kind is set by hand and no card is played, so this tests ComputeScores alone: at base 2
    // the holder on chair 1 pays 3 x 2 = 6.
    table.m_nResultKind = RILO_RESULT_SPADE2_LOSES;
    int scores[8] = {0};
    int deposits[8] = {0};
    GameResultRecord record = {};
    table.ComputeScores(record, 0, scores, deposits);
    const int want[] = {2, -6, 2, 2};
    for (int c = 0; c < 4; ++c)
        CHECK(scores[c] == want[c]);
}

TEST_CASE("Booking a finish: order bytes, the finished byte, no chair twice")
{
    CGameTable table;
    table.m_nBaseScore = 1;
    DealHolders(table, 3, 1);
    CHECK(table.RecordFinish(2) == 0); // still holds cards: not booked
    CHECK(table.m_nFinishedCount == 0);
    CHECK(table.RunOut(2) == 0);
    CHECK(table.RecordFinish(2) == 0); // again: ignored
    CHECK(table.RecordFinish(2) == 0);
    CHECK(table.m_nFinishedCount == 1);
    CHECK(table.RecordFinish(-1) == 0);
    CHECK(table.RecordFinish(4) == 0);
    CHECK(table.m_aSeat[2].nFinishOrder == 0);
    CHECK(table.m_aSeat[2].bFinished == 1);
    // 255 means no place yet; 0 can't serve for that, since it is the place of the first finisher.
    CHECK(table.m_aSeat[0].nFinishOrder == 255);
    // Two against two reads decided from the first evaluation on.
    CHECK(table.m_nResultKind == RILO_RESULT_TEAMS);
    CHECK(table.RunOut(0) == RILO_RESULT_TEAMS);
    CHECK(table.m_anFinishOrder[0] == 2);
    CHECK(table.m_anFinishOrder[1] == 0);
    CHECK(table.m_aSeat[0].nFinishOrder == 1);
}

TEST_CASE("A new round never shows the last round's winners; finished bytes stay")
{
    CGameTable table;
    table.m_nBaseScore = 1;
    DealHolders(table, 3, 1);
    table.RunOut(3);
    REQUIRE(table.RunOut(1) == RILO_RESULT_TEAMS);
    CHECK(table.m_aSeat[3].bWin == 1);
    CHECK(table.m_aSeat[1].bWin == 1);

    table.Reset(FALSE);
    CHECK(table.m_aSeat[3].bFinished == 1); // its specified life: kept between rounds
    CHECK(table.m_aSeat[3].nFinishOrder == 255);
    DealHolders(table, 0, 2);
    // Round two: chair 3 runs out first, though it was finished last round and
    // won it. The decision counts cards, not the finished bytes.
    CHECK(table.RunOut(3) == 0);
    // With one chair out the round is open, so chair 3's win from the round before must not show.
    for (int c = 0; c < 4; ++c)
        CHECK(table.m_aSeat[c].bWin == 0);
    CHECK(table.RunOut(1) == RILO_RESULT_TEAMS);
    CHECK(table.m_aSeat[3].bWin == 1);
    CHECK(table.m_aSeat[1].bWin == 1);
    CHECK(table.m_aSeat[0].bWin == 0);
    CHECK(table.m_aSeat[2].bWin == 0);
    CHECK(table.m_nMultiplier == 2);
}

TEST_CASE("The running totals gain a decided round once, however often it is filled")
{
    CGameTable table;
    table.m_nBaseScore = 1;
    DealHolders(table, 3, 1);
    std::vector<BYTE> bytes(RILO_RESULT_SIZE);
    table.FillResult(bytes.data(), RILO_RESULT_SIZE, 0, 0); // before the decision: nothing to book
    table.RunOut(3);
    table.FillResult(bytes.data(), RILO_RESULT_SIZE, 0, 3); // 2v2 reads 1024 already, but is open
    REQUIRE(table.RunOut(1) == RILO_RESULT_TEAMS);
    // Four fills follow one decision; if each of them booked, chair 1 would stand at 8 instead of
    // 2.
    for (int chair = 0; chair < 4; ++chair)
        REQUIRE(table.FillResult(bytes.data(), RILO_RESULT_SIZE, 0, chair) == 1);
    const int want[] = {-2, 2, -2, 2};
    RoundResultRecord record;
    REQUIRE(ReadRoundResult(bytes.data(), RILO_RESULT_SIZE, record));
    for (int c = 0; c < 4; ++c) {
        CHECK(table.m_anTotals[c] == want[c]);
        CHECK(record.anTotals[c] == want[c]);
        CHECK(record.anLastRound[c] == want[c]);
    }

    // The next round adds its own result once more.
    table.Reset(FALSE);
    DealHolders(table, 3, 1);
    // The other pair now wins by the same 2, which cancels the first round. A second booking would
    // leave chair 0 at 2 rather than 0.
    table.RunOut(2);
    REQUIRE(table.RunOut(0) == RILO_RESULT_TEAMS);
    table.FillResult(bytes.data(), RILO_RESULT_SIZE, 0, 0);
    table.FillResult(bytes.data(), RILO_RESULT_SIZE, 0, 1);
    for (int c = 0; c < 4; ++c)
        CHECK(table.m_anTotals[c] == 0);
}

TEST_CASE("The game's scoring hooks")
{
    CGameTable table;
    const int b[] = {3, -1, 0, 2};
    std::copy(b, b + 4, table.m_anResultB);
    CHECK(table.AdjustScores() == 1);
    // The inputs add up to 4 and the adjusted values to 0; chair 0, for one, goes from 3 to 4 x 3
    // - 4 = 8.
    const int adjusted[] = {8, -8, -4, 4}; // 4B - 4
    for (int c = 0; c < 4; ++c)
        CHECK(table.m_anResultB[c] == adjusted[c]);
    CHECK(table.ScoreBetweenChairs(2, 2, 5) == -5);
    CHECK(table.ScoreBetweenChairs(1, 2, 5) == 0);
    CHECK(table.SumCardPoints(0, table.m_anLastPlay, 0) == 0);

    DealHolders(table, 3, 1);
    table.m_nBanker = 1;
    GameResultRecord record = {};
    CHECK(table.CompareSideWithBanker(record, 0, 0) == 0); // nobody finished
    table.RunOut(3);
    CHECK(table.CompareSideWithBanker(record, 0, 0) == 1);
    // Only the banker changes between these two checks: chair 3 has finished, and it shares a side
    // with chair 1 but not with chair 2.
    table.m_nBanker = 2;
    CHECK(table.CompareSideWithBanker(record, 0, 0) == 0);
}
