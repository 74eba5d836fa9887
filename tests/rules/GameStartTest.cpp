// Game start with its checks, groups, the following game, and the table
// information and base result records of the three engine levels.
#include "GameFixtures.h"
#include "RulesFixtures.h"

#include "FakeClock.h"

#include <doctest.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Limits handed to one StartGame call. The defaults are wide enough that none of the checks fails,
// so a test sets just the limit it is about. The cases below fill the fields by position: {0, 10,
// 100} means minDeposit 0, scoreLow 10 and scoreHigh 100, so the field order must not change.
struct StartLimits {
    int minDeposit = 0;
    int scoreLow = INT_MIN;
    int scoreHigh = INT_MAX;
    int playerGames = INT_MAX;
    int tableGames = INT_MAX;
};

// Answers StartGame's code, 1 for success, and passes failChair through by reference. A baseScore
// of 0 lets the table take its base score from the players' level, as the started-game test shows.
int StartWith(CGameTable& table, const StartLimits& l, int& failChair, int baseScore = 5)
{
    return table.StartGame(failChair, 1, l.minDeposit, 0, 0, 0, 0, STAKE_MODE_PLAIN, 0, 0, 0, baseScore,
        l.scoreLow, l.scoreHigh, l.playerGames, l.tableGames);
}

// The engine's levels as a table owner would use them alone.
class CBaseOnly : public CTableBase {
public:
    // Adds no overrides, so the sizes, fills and groups tested through it are those of the base
    // level itself.
    CBaseOnly() : CTableBase(-1, -1, 1, 4, 0, 0, 3) {}
};

class CCardOnly : public CCardTable {
public:
    CCardOnly() : CCardTable(-1, -1, 1, 4, 0, 0, 3, 52, 1, 13, 0, 56, 14, 14, nullptr, 20, 4, 2, 400, 0, 100) {}
};

// Reads four bytes, lowest first, as a signed int, which checks a field's offset without going
// through a record struct. The bytes FF FF FF FF give -1. The caller keeps offset + 3 inside the
// vector, since operator[] checks nothing.
int IntAt(const std::vector<BYTE>& bytes, size_t offset)
{
    // Each byte is widened to DWORD before its shift; a BYTE would promote to int, and a top byte
    // of 0x80 or more would reach the sign bit.
    return static_cast<int>(static_cast<DWORD>(bytes[offset]) | static_cast<DWORD>(bytes[offset + 1]) << 8
        | static_cast<DWORD>(bytes[offset + 2]) << 16 | static_cast<DWORD>(bytes[offset + 3]) << 24);
}
} // namespace

TEST_CASE("Start checks fail with their code and the first chair at fault")
{
    // An expected failChair of -1 means that no single chair is at fault. Several rows hold two
    // offenders to fix the order: scores {500, 5, 50, 50} with limits 10 and 100 give the low
    // error for chair 1 although chair 0 is too high, so the low check covers the chairs before
    // the high check begins.
    struct Case {
        const char* name;
        int scores[4];
        int deposits[4];
        int games[4];
        BOOL bDeposit;
        StartLimits limits;
        int code;
        int failChair;
    } cases[] = {
        {"deposit below the minimum", {50, 50, 50, 50}, {900, 80, 70, 900}, {0, 0, 0, 0}, TRUE, {100}, START_ERR_DEPOSIT_LOW, 1},
        {"deposits unchecked without deposit", {50, 50, 50, 50}, {0, 0, 0, 0}, {0, 0, 0, 0}, FALSE, {100}, 1, -1},
        {"score below the lower limit", {50, 5, 50, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, FALSE, {0, 10}, START_ERR_SCORE_LOW, 1},
        {"score above the upper limit", {50, 500, 50, 700}, {0, 0, 0, 0}, {0, 0, 0, 0}, FALSE, {0, INT_MIN, 100}, START_ERR_SCORE_HIGH, 1},
        {"low before high", {500, 5, 50, 50}, {0, 0, 0, 0}, {0, 0, 0, 0}, FALSE, {0, 10, 100}, START_ERR_SCORE_LOW, 1},
        {"two players over the game limit", {50, 50, 50, 50}, {0, 0, 0, 0}, {0, 0, 9, 9}, FALSE, {0, INT_MIN, INT_MAX, 9}, START_ERR_PLAYER_GAMES, 2},
        {"the table's game limit", {50, 50, 50, 50}, {0, 0, 0, 0}, {0, 0, 0, 0}, FALSE, {0, INT_MIN, INT_MAX, INT_MAX, 0}, START_ERR_TABLE_GAMES, -1},
        {"every check passed", {50, 50, 50, 50}, {900, 900, 900, 900}, {0, 0, 0, 0}, TRUE, {100, 10, 100, 5, 1}, 1, -1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CGameTable table;
        for (int chair = 0; chair < 4; ++chair)
            table.Seat(chair, 10 + chair, c.scores[chair], c.deposits[chair])->nGames = c.games[chair];
        // The minimum deposit counts only with this option: the second row starts with deposits of
        // 0 against a minimum of 100 because it is off.
        if (c.bDeposit)
            table.SetChairOptions(CHAIR_OPTION_DEPOSIT);
        // 77 is neither a chair nor -1, so the -1 expected on success shows that StartGame writes
        // the value then too.
        int failChair = 77;
        CHECK(StartWith(table, c.limits, failChair) == c.code);
        CHECK(failChair == c.failChair);
        // A check after the round counter was raised leaves it raised.
        CHECK(table.m_nRound == 1);
        CHECK((table.GetStatus() & TABLE_STATUS_PLAYING) == (c.code == 1 ? TABLE_STATUS_PLAYING : 0));
    }
}

TEST_CASE("An empty chair stops the start before anything changes")
{
    CGameTable table;
    table.Seat(0, 1);
    table.Seat(1, 2);
    table.Seat(3, 4);
    int failChair = -1;
    CHECK(StartWith(table, {}, failChair) == START_ERR_EMPTY_CHAIR);
    CHECK(failChair == 2);
    // The seats are checked before the round counter is raised, unlike the limits in the test
    // above, which leave it at 1.
    CHECK(table.m_nRound == 0);
    CHECK(table.m_apPlayer[0]->nGames == 0);
}

TEST_CASE("Games counters raised before the failing chair stay raised")
{
    CGameTable table;
    table.SeatAll();
    table.m_apPlayer[1]->nGames = 3;
    table.m_apPlayer[3]->nGames = 3;
    int failChair = -1;
    StartLimits limits;
    limits.playerGames = 3;
    CHECK(StartWith(table, limits, failChair) == START_ERR_PLAYER_GAMES);
    CHECK(failChair == 1);
    // The counter is raised first and then compared with the limit of 3: chair 0 goes from 0 to 1
    // and passes, chair 1 goes from 3 to 4 and fails, and chairs 2 and 3 are not reached.
    const int games[] = {1, 4, 0, 3};
    for (int chair = 0; chair < 4; ++chair)
        CHECK(table.m_apPlayer[chair]->nGames == games[chair]);
}

TEST_CASE("A started game is dealt, turned to the card-1 holder and identified")
{
    // Declared before the table so that it outlives it: the table runs on the fake ticks until its
    // own destruction, and only then is the tick source cleared.
    CFakeClock clock(20000);
    CGameTable table;
    table.SeatAll(35); // level 2: level value 3
    int failChair = -1;
    REQUIRE(StartWith(table, {}, failChair, 0) == 1);
    CHECK(table.m_nBaseScore == 3);
    // Compared whole rather than by mask, so no further status bit may be set after a start.
    CHECK(table.GetStatus() == (TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY));
    CHECK(table.m_nStage == 1);
    CHECK(table.CheckDeck());
    for (int chair = 0; chair < 4; ++chair)
        CHECK(table.HasCards(chair) == 13);
    CHECK(table.GetCurrentChair() == table.m_nCard1Holder);
    CHECK(table.HoldsCard(table.m_nCard1Holder, 1));
    CHECK(table.m_nFirstPlayer == table.m_nCard1Holder);
    CHECK(table.m_nDealChair == table.m_nBanker);
    CHECK(table.CountGroups() == 2);
    CHECK(std::string(table.m_szGameId).size() == 30);
    // The cast is needed because isdigit is undefined for negative char values. The inner
    // parentheses hand doctest one finished bool, since its macros do not take an && expression
    // apart.
    for (char ch : std::string(table.m_szGameId))
        CHECK((isdigit(static_cast<unsigned char>(ch)) || (ch >= 'a' && ch <= 'f')));
    CHECK(table.m_params.nScoreHigh == INT_MAX);
    for (int die : table.m_anDice)
        CHECK((die >= 1 && die <= 6));
    for (int chair = 0; chair < 4; ++chair)
        CHECK(table.m_apPlayer[chair]->nGames == 1);
}

TEST_CASE("Groups: counts and the next chair inside or outside a group")
{
    CGameTable table;
    // Chairs 0 and 1 form group 0, chairs 2 and 3 form group 1.
    const int groups[] = {0, 0, 1, 1};
    std::copy(groups, groups + 4, table.m_anGroup);
    CHECK(table.CountGroups() == 2);
    CHECK(table.CountGroupMembers(1) == 2);
    CHECK(table.CountGroupMembers(5) == 0);
    CHECK(table.CountChairsOutsideGroup(0) == 2);
    // The search walks downwards from the chair and wraps from 0 to 3. From chair 2 in group 1 it
    // meets 1, 0, 3, so the next inside is 3 and the next outside is 1. A group without members
    // gives -1 inside, and chair -1 answers as chair 3 would.
    struct Case {
        int chair, group, inside, outside;
    } cases[] = {
        {3, 1, 2, 1}, {2, 1, 3, 1}, {1, 0, 0, 3}, {0, 0, 1, 3}, {3, 7, -1, 2}, {-1, 0, 1, 2},
    };
    for (const Case& c : cases) {
        CAPTURE(c.chair);
        CAPTURE(c.group);
        CHECK(table.NextChairInGroup(c.chair, c.group) == c.inside);
        CHECK(table.NextChairOutsideGroup(c.chair, c.group) == c.outside);
    }
    // Group 0 still has chair 1, and the -1 of chair 0 is not counted as a group of its own;
    // otherwise the count would be 3.
    table.m_anGroup[0] = -1;
    CHECK(table.CountGroups() == 2);
    const int alone[] = {0, 0, 0, 0};
    std::copy(alone, alone + 4, table.m_anGroup);
    CHECK(table.CountGroups() == 1);
    CHECK(table.NextChairOutsideGroup(2, 0) == -1);
    CHECK(table.GroupsEqual(1, 1));
    CHECK_FALSE(table.GroupsEqual(1, 0));

    CBaseOnly base;
    // The base level puts each chair in a group of its own, while a started game has two sides.
    CHECK(base.AssignGroups() == 4);
    CHECK(base.CountGroups() == 4);
}

TEST_CASE("The following game starts from the previous result")
{
    CGameTable table;
    table.SeatAll();
    REQUIRE(table.Start() == 1);
    const int banker = table.m_nBanker;
    std::vector<BYTE> result(RILO_RESULT_SIZE);
    REQUIRE(table.FillResult(result.data(), RILO_RESULT_SIZE, 0, 0) == 1);
    // Sets the lowest byte of the field that follows the base record. The stage was 1 after the
    // start, so an advance of 2 makes it 3 below.
    result[RESULT_BASE_SIZE] = 2; // a stage advance of 2
    result[4] = 0x40;             // flags of the previous result

    CHECK(table.ApplyPreviousResult(result.data(), RILO_RESULT_SIZE) == 1);
    CHECK(table.m_nBanker == table.GetNextChair(banker));
    CHECK(table.m_nStage == 3);
    CHECK(table.m_nFirstPlayer == banker); // taken before the banker moves on
    CHECK(table.GetStatus() == 0);
    CHECK(table.HasCards(0) == 0);
    CHECK(table.m_nRound == 1);

    // The previous result must be applied before this start: applying it clears the hands and the
    // status but leaves the round counter, which the start then raises to 2.
    REQUIRE(table.Start() == 1);
    CHECK(table.m_nRound == 2);
    CHECK(table.m_nBanker == table.GetNextChair(banker)); // later rounds keep the banker
    CHECK(table.m_nDealChair == table.m_nBanker);
    CHECK(table.m_nStage == 3);

    // A record too short for the stage advance or the flags changes neither.
    CHECK(table.ApplyPreviousResult(result.data(), RESULT_BASE_SIZE + 3) == 1);
    // The stage advance takes four bytes after the base record, so three are too few; had it been
    // read, the stage would now be 5.
    CHECK(table.m_nStage == 3);
    CHECK(table.GetResultKindOf(result.data(), 3) == 0);
    // The flags occupy bytes 4 to 7, so a length of 7 cuts them off and 8 is the first that yields
    // them.
    CHECK(table.GetResultFlagsOf(result.data(), 7) == 0);
    CHECK(table.GetResultFlagsOf(result.data(), 8) == 0x40);
    CHECK(table.GetResultKindOf(nullptr, 100) == 0);
}

TEST_CASE("Record sizes of the three engine levels and the game")
{
    CBaseOnly base;
    CCardOnly card;
    CGenericTable play;
    CRiloTable game;
    // The sizes are written as literals so that a change to a record layout shows up here.
    CHECK(base.GetTableInfoSize() == 444);
    CHECK(card.GetTableInfoSize() == 5764);
    CHECK(play.GetTableInfoSize() == 6080);
    CHECK(base.GetResultSize() == 560);
    CHECK(card.GetResultSize() == 580);
    CHECK(play.GetResultSize() == 604);
    CHECK(game.GetResultSize() == 928);
    CHECK(base.GetTableStatusSize() == 0);
    CHECK(base.GetStartInfoSize() == 0);
    CHECK(game.GetTableStatusSize() == 300);
    CHECK(game.GetStartInfoSize() == 96);

    // Every fill writes its own size and not a byte more, nothing into a short buffer.
    struct Fill {
        CTableBase* table;
        int size;
    } fills[] = {{&base, 444}, {&card, 5764}, {&play, 6080}, {&game, 6080}};
    for (const Fill& f : fills) {
        CAPTURE(f.size);
        // Eight spare bytes filled with 0xEE follow the record and reveal a write past its end.
        std::vector<BYTE> out(static_cast<size_t>(f.size) + 8, 0xEE);
        // The short call comes first, while the buffer is still untouched, so a changed first byte
        // can only stem from it.
        CHECK(f.table->FillTableInfo(out.data(), f.size - 1, 0, FALSE) == 0);
        CHECK(out[0] == 0xEE);
        CHECK(f.table->FillTableInfo(out.data(), f.size, 0, FALSE) == 1);
        CHECK(out[static_cast<size_t>(f.size)] == 0xEE);
        CHECK(IntAt(out, 8) == 4); // chair count
    }
    struct Result {
        CTableBase* table;
        int size;
    } results[] = {{&base, 560}, {&card, 580}, {&play, 604}, {&game, 928}};
    for (const Result& r : results) {
        CAPTURE(r.size);
        std::vector<BYTE> out(static_cast<size_t>(r.size) + 8, 0xEE);
        CHECK(r.table->FillResult(out.data(), r.size - 1, 0, 0) == 0);
        CHECK(out[0] == 0xEE);
        CHECK(r.table->FillResult(out.data(), r.size, 0, 0) == 1);
        CHECK(out[static_cast<size_t>(r.size)] == 0xEE);
        CHECK(IntAt(out, 8) == 4);
    }
}

TEST_CASE("Table information for a chair: its own cards, the bottom cards only for the banker")
{
    CFakeClock clock(90000);
    CGameTable table;
    table.SeatAll();
    REQUIRE(table.Start() == 1);
    const int banker = table.m_nBanker;
    const int other = table.GetNextChair(banker);
    table.m_anBottom[0] = 17; // as a table with bottom cards would hold them
    clock.Advance(1234);

    std::vector<BYTE> bytes(TABLE_INFO_PLAY_SIZE);
    // bBottom and ownCards are expectations, the other two are inputs. Chair -1 stands for a
    // viewer without a seat and sees no hand at all.
    struct Case {
        int chair;
        BOOL bNoCards;
        BOOL bBottom;
        int ownCards;
    } cases[] = {{banker, FALSE, TRUE, 13}, {other, FALSE, FALSE, 13}, {other, TRUE, FALSE, 0}, {-1, FALSE, FALSE, 0}};
    for (const Case& c : cases) {
        CAPTURE(c.chair);
        CAPTURE(c.bNoCards);
        // The buffer is reused from row to row, so cards shown to the banker must be overwritten
        // for the next viewer.
        REQUIRE(table.FillTableInfo(bytes.data(), TABLE_INFO_PLAY_SIZE, c.chair, c.bNoCards) == 1);
        TableInfoRecord info;
        REQUIRE(ReadTableInfo(bytes.data(), TABLE_INFO_PLAY_SIZE, info) == TABLE_INFO_PLAY_SIZE);
        CHECK(info.anBottom[0] == (c.bBottom ? 17 : -1));
        // The test set only entry 0, so the banker sees the stored 0 here, while for others the
        // list is hidden with -1 this far down too.
        CHECK(info.anBottom[31] == (c.bBottom ? 0 : -1));
        for (int chair = 0; chair < 4; ++chair) {
            const int held = CountNonNegative(info.aanCards[chair], TABLE_RECORD_LIST);
            CHECK(held == (chair == c.chair ? c.ownCards : 0));
        }
        CHECK(info.nBanker == banker);
        CHECK(info.nRound == 1);
        // The clock stood still from the start until the advance, so the elapsed time is exactly
        // that step.
        CHECK(info.nTurnElapsed == 1234);
        CHECK(info.nCurrentChair == table.GetCurrentChair());
        CHECK(info.dwStatus == table.GetStatus());
        CHECK(info.nCardCount == 52);
        CHECK(info.nKindsPerSuit == 14);
        CHECK(info.anRunMin[1] == 4);
        CHECK(info.nDealChair == table.m_nDealChair);
        CHECK(info.nLastPlayChair == -1);
        CHECK(info.anLastPlay[0] == -1);
        CHECK(info.nFinishedCount == 0);
        // Read by raw offset as well, so that an error shared by the fill and the reader cannot
        // hide a shifted field.
        CHECK(IntAt(bytes, 560) == table.m_nDealChair);
        CHECK(IntAt(bytes, 5764) == -1);
    }
}
