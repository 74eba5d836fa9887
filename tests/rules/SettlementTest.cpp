// Scores and settlement at the end of a game: fees, losers who cannot pay,
// the deposit unit, levels and titles, the users and their records.
#include "GameFixtures.h"

#include "FakeClock.h"

#include <doctest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// Four chairs with the given changes; the rest of the eight entries zero.
struct Changes {
    int v[TABLE_MAX_CHAIRS];
};

CTitleMap Titles()
{
    CTitleMap titles;
    for (int level = 0; level < 20; ++level) {
        TitleEntry entry = {level, {}};
        snprintf(entry.szTitle, sizeof(entry.szTitle), "level%02d-and-a-long-tail", level);
        titles[level] = entry;
    }
    return titles;
}

// A decided two-against-two round: {3, 1} beat {2, 0} by two.
void FullWin(CGameTable& table)
{
    // Chairs 3 and 1 take the first two places, which makes the multiplier 2, so each chair gains
    // or loses twice the base.
    DealHolders(table, 3, 1);
    table.RunOut(3);
    REQUIRE(table.RunOut(1) == RILO_RESULT_TEAMS);
}

// A table of four seated players, played for deposit with a base deposit.
void DepositTable(CGameTable& table, const int* deposits, int stakeMode, int feeRate = 0)
{
    for (int chair = 0; chair < 4; ++chair)
        table.Seat(chair, 100 + chair, 500, deposits[chair]);
    table.SetChairOptions(CHAIR_OPTION_DEPOSIT);
    table.m_bDepositGame = TRUE;
    table.m_nBaseScore = 1;
    table.m_nBaseDeposit = 100;
    table.m_params.nStakeMode = stakeMode;
    table.m_params.nFeeRate = feeRate;
}

RoundResultRecord Filled(CGameTable& table)
{
    std::vector<BYTE> bytes(RILO_RESULT_SIZE);
    // Filling a decided round also books it into the totals, so the first call here changes the
    // table, while later calls for the same round add nothing.
    REQUIRE(table.FillResult(bytes.data(), RILO_RESULT_SIZE, 0, 0) == 1);
    RoundResultRecord record;
    REQUIRE(ReadRoundResult(bytes.data(), RILO_RESULT_SIZE, record));
    return record;
}
} // namespace

TEST_CASE("Fees per hundred won")
{
    struct Case {
        // The fee counts whole hundreds: 101 holds one, so rate 2 takes 2, while a win of exactly
        // 100 is free. Rate 10 is held to 5 per hundred, giving 50 x 5 = 250 on 5000. Large wins
        // pay more than the rate asks: at rate 1, 30000 pays 2 per hundred (600) and 100001 pays 5
        // (5000).
        int win, rate, fee;
    } cases[] = {
        {100, 2, 0}, {101, 2, 2}, {5000, 2, 100}, {5000, 10, 250}, {20000, 1, 200}, {30000, 1, 600},
        {100001, 1, 5000}, {-500, 2, 0}, {0, 2, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.win);
        CAPTURE(c.rate);
        CGameTable table;
        table.m_params.nStakeMode = STAKE_MODE_PER_HUNDRED;
        table.m_params.nFeeRate = c.rate;
        int changes[8] = {c.win, c.win, 0, 0};
        int fees[8] = {0};
        CHECK(table.TakeFees(changes, fees) == 2 * c.fee);
        CHECK(fees[0] == c.fee);
        CHECK(changes[0] == c.win - c.fee);
    }
    CGameTable plain;
    int changes[8] = {5000};
    int fees[8] = {0};
    CHECK(plain.TakeFees(changes, fees) == 0);
    CHECK(changes[0] == 5000);
    CHECK(plain.GetMaxFeePerHundred() == 5);
}

TEST_CASE("Mode 1: every chair pays the stake cap, winners cover the shortfall")
{
    CGameTable table;
    const int deposits[] = {1000, 30, 1000, 1000};
    DepositTable(table, deposits, STAKE_MODE_CAP_FEE);
    table.m_params.nStakeCap = 50;
    // Every chair owes 50, and the total stays 4 x 50 = 200 however it is shared. Chair 0 is the
    // only winner, so it carries its own 50 plus the 30 chair 1 lacks: 100 - 80 = 20. Chair 3 pays
    // on top of its loss, -90 - 50 = -140.
    int changes[8] = {100, -10, 0, -90};
    int fees[8] = {0};
    // Chair 1 keeps 20 of its deposit: it pays 20, and chair 0 the missing 30.
    CHECK(table.TakeFees(changes, fees) == 200);
    const int wantChanges[] = {20, -30, -50, -140};
    const int wantFees[] = {80, 20, 50, 50};
    for (int c = 0; c < 4; ++c) {
        CHECK(changes[c] == wantChanges[c]);
        CHECK(fees[c] == wantFees[c]);
    }
}

TEST_CASE("Losers pay no more than their limit; winners give back in proportion")
{
    struct Case {
        const char* name;
        // When set, each loser is held to its own limit. Otherwise the lowest limit at the table
        // binds every loser: in the second case chair 0 could pay 200 but pays only 50, the limit
        // of chair 3.
        BOOL bOwnLimit;
        Changes limits;
        Changes changes;
        // What the losers fail to cover is taken back from the winners by their share of the
        // gains, rounded up. With 50 of 100 missing, the winner of 67 gives back 34 for 33.5 and
        // the winner of 33 gives back 17 for 16.5, so rounding can lose a unit but not create one.
        // In the last case 600 is missing against gains of 200, and the gains stop at zero.
        Changes want;
    } cases[] = {
        {"half covered halves the gains", TRUE, {{100, 1000, 1000, 1000}}, {{-200, 100, 100, 0}},
            {{-100, 50, 50, 0}}},
        {"the lowest limit of all", FALSE, {{1000, 1000, 1000, 50}}, {{-200, 100, 100, 0}}, {{-50, 25, 25, 0}}},
        {"own limits", TRUE, {{1000, 1000, 1000, 50}}, {{-200, 100, 100, 0}}, {{-200, 100, 100, 0}}},
        {"rounded up per winner", TRUE, {{50, 1000, 1000, 1000}}, {{-100, 67, 33, 0}}, {{-50, 33, 16, 0}}},
        {"nobody won: nothing to share", TRUE, {{50, 1000, 1000, 1000}}, {{-100, 0, 0, 0}}, {{-50, 0, 0, 0}}},
        {"gains never turn into losses", TRUE, {{0, 0, 1000, 1000}}, {{-300, -300, 100, 100}},
            {{0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CGameTable table;
        if (c.bOwnLimit)
            table.m_dwOptions |= TABLE_OPTION_OWN_DEPOSIT_LIMIT;
        Changes changes = c.changes;
        CHECK(table.BalanceLosses(c.limits.v, changes.v) == Sum(c.want.v, 4));
        for (int chair = 0; chair < 4; ++chair) {
            CAPTURE(chair);
            CHECK(changes.v[chair] == c.want.v[chair]);
        }
    }
}

TEST_CASE("A settlement that would create deposit is cancelled")
{
    CGameTable table;
    // A gain of 150 against a loss of 100 would bring 50 into being, so the call refuses and wipes
    // both arrays.
    int changes[8] = {-100, 150, 0, 0};
    int fees[8] = {0, 5, 0, 0};
    CHECK_FALSE(table.CheckSettlement(changes, fees, 0));
    for (int c = 0; c < 4; ++c)
        CHECK((changes[c] == 0 && fees[c] == 0));
    // Here 100 lost equals 90 won plus 10 in fees, so the numbers pass through unchanged.
    int fair[8] = {-100, 90, 0, 0};
    int taken[8] = {0, 10, 0, 0};
    CHECK(table.CheckSettlement(fair, taken, 10));
    CHECK(fair[1] == 90);
}

TEST_CASE("CapLoss: not beyond the deposit, nor the loss cap")
{
    struct Case {
        // Units are multiplied by the base deposit of 100, then a loss is cut. Three units are
        // 300, but 250 is all the first chair has; with 1000 there, a loss cap of 200 binds and 10
        // percent of it, 20, is the fee. A loss cap of 0 means none. The gain of 200 isn't cut and
        // gets a fee of -20, and a negative deposit makes the loss 0, not a gain.
        int units, deposit, lossCap, percent, loss, fee;
    } cases[] = {
        {-3, 250, 0, 0, -250, 0}, {-3, 1000, 0, 0, -300, 0}, {-3, 1000, 200, 10, -200, 20}, {2, 50, 100, 10, 200, -20},
        {-1, -40, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.units);
        CAPTURE(c.deposit);
        CGameTable table;
        table.Seat(1, 5, 0, c.deposit);
        table.m_nBaseDeposit = 100;
        table.m_params.nLossCap = c.lossCap;
        table.m_params.nLossFeePercent = c.percent;
        // The odd starting value proves that CapLoss writes the fee even when it is 0.
        int fee = -7;
        CHECK(table.CapLoss(1, c.units, fee) == c.loss);
        CHECK(fee == c.fee);
    }
    CGameTable empty;
    int fee = -7;
    CHECK(empty.CapLoss(2, -3, fee) == 0);
    CHECK(empty.CapLoss(9, -3, fee) == 0);
}

TEST_CASE("SplitAmount shares among the chairs outside the payer's group")
{
    CGameTable table;
    // The second argument is the receiving chair and the third the payer. Three chairs are outside
    // the payer's group, so 10 splits into 3 each with 1 left over, and the shares 3 + 3 + 4 add
    // up to the full amount.
    const int groups[] = {0, 1, 1, 1};
    std::copy(groups, groups + 4, table.m_anGroup);
    // The remainder goes to the first of them after the payer in turn order: chair 3.
    const int want[] = {0, 3, 3, 4};
    for (int chair = 0; chair < 4; ++chair)
        CHECK(table.SplitAmount(0, chair, 0, 10) == want[chair]);
    CHECK(table.SplitAmount(0, 2, 1, 10) == 0); // the payer's own group
    const int together[] = {0, 0, 0, 0};
    std::copy(together, together + 4, table.m_anGroup);
    CHECK(table.SplitAmount(0, 2, 1, 10) == 0); // nobody outside: no division
}

TEST_CASE("The deposit unit of a game played for deposit")
{
    struct Case {
        // The plain mode gives 40 for these deposits and a deposit cap of 30 lowers it, but the
        // per-hundred mode ignores the same cap. In the above-cap mode a deposit cap of 300
        // becomes the unit, while 400 falls back to the 20 that applies without one.
        int mode, stakeCap, depositCap, unit;
    } cases[] = {
        {STAKE_MODE_PLAIN, 0, 0, 40}, {STAKE_MODE_PLAIN, 0, 30, 30}, {STAKE_MODE_CAP_FEE, 0, 50, 40},
        {STAKE_MODE_PER_HUNDRED, 0, 30, 40}, {STAKE_MODE_ABOVE_CAP, 100, 0, 20}, {STAKE_MODE_ABOVE_CAP, 100, 300, 300},
        {STAKE_MODE_ABOVE_CAP, 100, 400, 20},
    };
    for (const Case& c : cases) {
        CAPTURE(c.mode);
        CAPTURE(c.depositCap);
        CGameTable table;
        const int deposits[] = {450, 900, 2000, 1000};
        for (int chair = 0; chair < 4; ++chair)
            table.Seat(chair, chair, 0, deposits[chair]);
        table.m_params.nStakeMode = c.mode;
        table.m_params.nStakeCap = c.stakeCap;
        table.m_params.nDepositCap = c.depositCap;
        CHECK(table.ComputeBaseDeposit(10) == c.unit);
    }
}

TEST_CASE("A deposit game: balanced, fees taken, totals from the deposit changes")
{
    CGameTable table;
    const int deposits[] = {1000, 1000, 1000, 1000};
    DepositTable(table, deposits, STAKE_MODE_PER_HUNDRED, 2);
    FullWin(table);
    RoundResultRecord record = Filled(table);
    // The winners' 200 holds two whole hundreds, so rate 2 takes 4 and leaves 196. The losers pay
    // the full 200; the fee comes out of the gains alone.
    const int wantChanges[] = {-200, 196, -200, 196};
    for (int c = 0; c < 4; ++c) {
        CAPTURE(c);
        CHECK(record.result.anScoreChange[c] == (c % 2 ? 2 : -2));
        CHECK(record.result.anDepositChange[c] == wantChanges[c]);
        CHECK(record.result.anFee[c] == (c % 2 ? 4 : 0));
        CHECK(record.anLastRound[c] == wantChanges[c]);
        CHECK(record.anTotals[c] == wantChanges[c]);
    }
    record = Filled(table);
    CHECK(record.anTotals[1] == 196); // booked once

    // A loser who can pay only 50 of 200: the winners' gains shrink.
    CGameTable poor;
    const int low[] = {50, 1000, 1000, 1000};
    DepositTable(poor, low, STAKE_MODE_PLAIN);
    FullWin(poor);
    record = Filled(poor);
    CHECK(record.result.anDepositChange[0] == -50);
    // Chair 2 could pay its 200, but without the own-limit option the lowest deposit, 50, bounds
    // both losers.
    CHECK(record.result.anDepositChange[2] == -50);
    CHECK(record.result.anDepositChange[1] == 50);
    CHECK(Sum(record.result.anDepositChange, 4) <= 0);
}

TEST_CASE("EndGame applies the result to the users, or voids it")
{
    CFakeClock clock(1000000);
    const CTitleMap titles = Titles();
    for (BOOL bVoid : {FALSE, TRUE}) {
        CAPTURE(bVoid);
        CGameTable table;
        table.SeatAll(95, 1000);
        // A base score of 10 makes the win by two worth 20 a chair, the change expected below.
        REQUIRE(table.Start(10) == 1);
        table.m_params.nTimeLimit = 600000; // milliseconds
        for (int chair = 0; chair < 4; ++chair)
            table.m_apPlayer[chair]->nLevel = 3;
        FullWin(table); // a fresh deal on the running table
        clock.Advance(125000);
        std::vector<BYTE> bytes(RILO_RESULT_SIZE);
        // A buffer one byte short is refused before anything is applied; otherwise the second call
        // would count the result twice and the scores would miss 115 and 75.
        CHECK(table.EndGame(bytes.data(), RILO_RESULT_SIZE - 1, 0, 0, bVoid, titles) == 0);
        REQUIRE(table.EndGame(bytes.data(), RILO_RESULT_SIZE, 0, 0, bVoid, titles) == 1);
        RoundResultRecord record;
        REQUIRE(ReadRoundResult(bytes.data(), RILO_RESULT_SIZE, record));
        for (int c = 0; c < 4; ++c) {
            CAPTURE(c);
            const int change = bVoid ? 0 : (c % 2 ? 20 : -20);
            CHECK(record.result.anScoreChange[c] == change);
            CHECK(table.m_apPlayer[c]->nScore == (bVoid ? 95 : 95 + change));
            // A voided game keeps the level 3 set above; an applied one works the level out anew
            // from the changed score.
            const int level = bVoid ? 3 : LevelOf(95 + change, 1);
            CHECK(record.result.anLevel[c] == level);
            char full[40];
            snprintf(full, sizeof(full), "level%02d-and-a-long-tail", level);
            CHECK(std::string(record.result.aszTitle[c]) == std::string(full).substr(0, 15)); // what fits 16 bytes
        }

        UserResultRecord users[4] = {};
        GameSummary summary;
        CHECK(table.BuildGameSummary(record.result, 0, 0, 77, summary, users, 4) == 1);
        CHECK(summary.nChairCount == 4);
        CHECK(summary.nValue == 77);
        CHECK(summary.dwFlags == SUMMARY_NOT_ALL_OPTION4);
        CHECK(users[1].nUserId == 101);
        CHECK(users[1].nValue == 77);
        CHECK(users[1].nChair == 1);
        // The 125000 milliseconds advanced on the fake clock are 125 seconds, and minutes are
        // rounded down to 2.
        CHECK(users[1].nSeconds == 125);
        CHECK(users[1].nMinutes == 2);
        CHECK(users[1].bWon == !bVoid);
        CHECK(users[1].bDrawn == bVoid);
        CHECK(users[0].bLost == !bVoid);
        CHECK(users[1].nScoreBefore == 95);
        CHECK(users[1].nBaseScore == 10);
        CHECK(table.AddPlayTime(users, 4) == 1);
        CHECK(table.m_apPlayer[1]->nMinutes == 2);
    }
}

TEST_CASE("The maximum win, over the deposit changes")
{
    CGameTable table;
    const int deposits[] = {1000, 1000, 1000, 1000};
    DepositTable(table, deposits, STAKE_MODE_PLAIN);
    FullWin(table);
    const RoundResultRecord record = Filled(table);
    // The winners gained exactly 200, which already counts as reached; 201 doesn't, and 0 switches
    // the limit off even with the option set.
    table.m_params.nMaxWin = 200;
    CHECK_FALSE(table.ReachedMaxWin(record.result, 0)); // the option is off
    table.m_dwOptions |= TABLE_OPTION_MAX_WIN;
    CHECK(table.ReachedMaxWin(record.result, 0));
    table.m_params.nMaxWin = 201;
    CHECK_FALSE(table.ReachedMaxWin(record.result, 0));
    table.m_params.nMaxWin = 0;
    CHECK_FALSE(table.ReachedMaxWin(record.result, 0));
}

TEST_CASE("Replaying a stored result")
{
    const CTitleMap titles = Titles();
    CGameTable table;
    table.SeatAll(100, 1000);
    UserResultRecord records[4] = {};
    for (int c = 0; c < 4; ++c) {
        records[c].nScoreBefore = 100;
        records[c].nScoreChange = c == 2 ? 60 : -20;
        records[c].nLevel = 4;
    }
    CHECK(table.ReplayStoredResult(records, 4, 0, titles) == 0); // nothing stored

    std::vector<BYTE> stored(RILO_RESULT_SIZE);
    // The stored block comes from a round nobody has finished. Its score changes don't matter,
    // because the replay writes those of the records over them, as the 60 read back shows.
    REQUIRE(table.FillResult(stored.data(), RILO_RESULT_SIZE, 0, 0) == 1);
    table.m_aStoredResult = stored;
    // The count must match the four chairs exactly, and a refused call leaves the players' scores
    // alone.
    CHECK(table.ReplayStoredResult(records, 3, 0, titles) == 0); // not one per chair: refused
    CHECK(table.ReplayStoredResult(records, 5, 0, titles) == 0);
    CHECK(table.m_apPlayer[2]->nScore == 100);

    CHECK(table.ReplayStoredResult(records, 4, 0, titles) == 1);
    CHECK(table.m_apPlayer[2]->nScore == 160);
    CHECK(table.m_apPlayer[0]->nScore == 80);
    GameResultRecord replayed;
    REQUIRE(ReadGameResult(table.m_aStoredResult.data(), RESULT_PLAY_SIZE, replayed) == RESULT_PLAY_SIZE);
    CHECK(replayed.anScoreChange[2] == 60);
    CHECK(replayed.anLevel[2] == LevelOf(160, 1));
    CHECK(records[2].bWon);
    CHECK(std::string(replayed.aszTitle[2]).substr(0, 7) == "level04");

    table.m_aStoredResult.resize(100); // a truncated block is not read
    CHECK(table.ReplayStoredResult(records, 4, 0, titles) == 0);
}

TEST_CASE("Ready players: every chair seated and marked")
{
    const CTitleMap titles = Titles();
    CGameTable table;
    table.SeatAll(30, 500);
    // The layout is a 4-byte count, then 52 bytes per player. The four extra bytes keep their 0xEE
    // unless the call writes past its records.
    std::vector<BYTE> out(4 + 52 * 4 + 4, 0xEE);
    CHECK(table.CollectReadyPlayers(out.data(), static_cast<int>(out.size()), titles) == 0);
    for (int c = 0; c < 4; ++c)
        table.m_anChairMarks[c] = CHAIR_MARK_READY;
    CHECK(table.CollectReadyPlayers(out.data(), 4 + 52 * 4 - 1, titles) == 0);
    CHECK(out[0] == 0xEE);
    REQUIRE(table.CollectReadyPlayers(out.data(), static_cast<int>(out.size()), titles) == 1);
    CHECK(out[0] == 4);
    const BYTE* second = out.data() + 4 + 52;
    CHECK(second[16] == 101); // user id
    CHECK(second[20] == 1);   // chair
    CHECK(second[24] == 30);  // score
    CHECK(std::string(reinterpret_cast<const char*>(second + 36)) == "level00-and-a-l");
    CHECK(out[4 + 52 * 4] == 0xEE);
    table.LeaveChair(102, TRUE);
    CHECK(table.CollectReadyPlayers(out.data(), static_cast<int>(out.size()), titles) == 0);
}

TEST_CASE("Result kinds of the base and the side against the banker")
{
    CGameTable table;
    const int groups[] = {0, 1, 0, 1};
    std::copy(groups, groups + 4, table.m_anGroup);
    table.m_nBanker = 0;
    CHECK(table.SetResultKindAll(0, TRUE) == RESULT_KIND_ALL_EIGHT);
    CHECK(table.SetResultKindAll(0, FALSE) == RESULT_KIND_ALL);
    CHECK(table.SetResultKindTwo(0) == RESULT_KIND_TWO);
    CHECK(table.Negate(5) == -5);

    // A bare table base runs the base hooks without the game's own rules on top; the using lines
    // expose the members the test sets by hand.
    class CBaseOnly : public CTableBase {
    public:
        CBaseOnly() : CTableBase(-1, -1, 1, 4, 0, 0, 3) {}
        using CTableBase::m_anGroup;
        using CTableBase::m_nBanker;
        using CTableBase::m_nResultKind;
    } base;
    std::copy(groups, groups + 4, base.m_anGroup);
    base.m_nBanker = 0;
    GameResultRecord record = {};
    struct Case {
        // Kind 1 answers 1 for a chair on the banker's side, kinds 4 and 8 for a chair on the
        // other side, and 2 and 0 for neither. The banker is chair 0, with chair 2 beside it.
        int kind, sameSide, otherSide;
    } cases[] = {{1, 1, 0}, {4, 0, 1}, {8, 0, 1}, {2, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        CAPTURE(c.kind);
        base.m_nResultKind = c.kind;
        CHECK(base.CompareSideWithBanker(record, 0, 2) == c.sameSide);
        CHECK(base.CompareSideWithBanker(record, 0, 1) == c.otherSide);
    }
    CHECK(base.ScoreBetweenChairs(1, 1, 4) == -4);
    CHECK(base.ScoreBetweenChairs(0, 1, 4) == 1);
    CHECK(base.ScoreBetweenChairs(0, 2, 4) == 0);
}
