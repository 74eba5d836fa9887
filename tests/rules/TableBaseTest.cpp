/*
 * Drives the shared table state through a derived owner that seats its own users: turn order,
 * chair limits, turn timing, the status word and the resets. Tests that compare ticks create the
 * fake clock before the table, because construction already stamps a tick that a later check
 * reads. The table deletes the users it holds, and a global counter of live objects shows when
 * that happens.
 */
#include "rules/TableBase.h"

#include "FakeClock.h"

#include <doctest.h>

namespace {
// Goes up and down with each CountedUser, so a leaked user leaves it above zero and a double
// delete drives it below. The reset test sets it to 0 first.
int g_liveUsers = 0;

struct CountedUser : TableUser {
    CountedUser() { ++g_liveUsers; }
    ~CountedUser() override { --g_liveUsers; }
};

// An owner: it seats users itself, as the engine has no operation for it.
class COwnedTable : public CTableBase {
public:
    explicit COwnedTable(int chairs = 4) : CTableBase(-1, -1, 1, chairs, 4, 0, 3) {}

    // Stores one pointer twice, in the user map and on the chair, and hands the object over to the
    // table. Use an empty chair and a new id, since an overwritten pointer would never be deleted.
    void Seat(int chair, int userId)
    {
        auto* user = new CountedUser;
        user->nUserId = userId;
        m_mapUsers[userId] = user;
        m_apPlayer[chair] = user;
    }
    // Visitors share the user map with players, and nVisitor marks the difference. The chair's
    // visitor map holds a second pointer to the same object.
    void Watch(int chair, int userId)
    {
        auto* user = new CountedUser;
        user->nUserId = userId;
        user->nVisitor = 1;
        m_mapUsers[userId] = user;
        m_amapVisitors[chair][userId] = user;
    }
    // Gives each field a value that differs from its cleared one, such as group 0 against -1, so a
    // reset that skips or clears a field shows up.
    void StartRound(int round, int stage)
    {
        m_nRound = round;
        m_nStage = stage;
        m_anGroup[1] = 0;
        m_nBanker = 2;
        m_anChairMarks[1] = 4;
        m_nResultKind = 1024;
        m_aStoredResult.assign(16, 1);
    }

    using CTableBase::m_amapVisitors;
    using CTableBase::m_anChairMarks;
    using CTableBase::m_anGroup;
    using CTableBase::m_anTurnTime;
    using CTableBase::m_apPlayer;
    using CTableBase::m_aStoredResult;
    using CTableBase::m_dwResetTick;
    using CTableBase::m_dwStatusTick;
    using CTableBase::m_dwTurnStartTick;
    using CTableBase::m_dwTurnTick;
    using CTableBase::m_mapUsers;
    using CTableBase::m_nBanker;
    using CTableBase::m_nChairCount;
    using CTableBase::m_nResultKind;
    using CTableBase::m_nRound;
    using CTableBase::m_nStage;
    using CTableBase::m_nStoredResultTag;
};
} // namespace

TEST_CASE("Turn order runs to the next lower chair and wraps")
{
    COwnedTable table;
    const int next[] = {3, 0, 1, 2};
    const int prev[] = {1, 2, 3, 0};
    for (int chair = 0; chair < 4; ++chair) {
        CHECK(table.GetNextChair(chair) == next[chair]);
        CHECK(table.GetPrevChair(chair) == prev[chair]);
    }
    CHECK(table.GetNextChair(-1) == 2); // still a chair of the table
    // Out-of-range chairs wrap modulo 4. -2147483648 is a multiple of 4 and acts as chair 0, whose
    // next is 3; 2147483647 leaves 3, whose previous is 0.
    CHECK(table.GetNextChair(-2147483647 - 1) == 3);
    CHECK(table.GetPrevChair(2147483647) == 0);

    COwnedTable two(2);
    CHECK(two.GetNextChair(1) == 0);
    CHECK(two.GetNextChair(0) == 1);
}

TEST_CASE("The chair count stays within the eight chairs of the arrays")
{
    // A count below 1 becomes 1 and one above 8 becomes 8, so a chair that passes IsValidChair
    // also fits the arrays.
    CHECK(COwnedTable(0).m_nChairCount == 1);
    CHECK(COwnedTable(-3).m_nChairCount == 1);
    CHECK(COwnedTable(9).m_nChairCount == 8);
    COwnedTable one(0);
    CHECK(one.GetNextChair(0) == 0);
    CHECK(one.IsValidChair(0));
    CHECK_FALSE(one.IsValidChair(1));
    COwnedTable table;
    CHECK_FALSE(table.IsValidChair(-1));
    CHECK(table.IsValidChair(3));
    CHECK_FALSE(table.IsValidChair(4));
}

TEST_CASE("SetCurrentChair books the running turn to the chair that had it")
{
    CFakeClock clock(50000);
    COwnedTable table;
    CHECK(table.GetCurrentChair() == -1);

    CHECK(table.SetCurrentChair(2) == 2);
    CHECK(table.m_dwTurnStartTick == 50000);
    clock.Advance(1500);
    CHECK(table.SetCurrentChair(2) == 2); // the same chair: nothing booked or stamped
    CHECK(table.m_dwTurnStartTick == 50000);
    CHECK(table.m_anTurnTime[2] == 0);

    clock.Advance(1500);
    CHECK(table.SetCurrentChair(1) == 1);
    // 53000 - 50000: the repeated call for chair 2 in between did not restart the measurement.
    CHECK(table.m_anTurnTime[2] == 3000);
    CHECK(table.m_dwTurnTick == 53000);
    CHECK(table.m_dwTurnStartTick == 53000);

    clock.Advance(700);
    // StampTurn moves only m_dwTurnTick. The start tick stays, so chair 1 is later booked the full
    // 700 + 300 = 1000 ms.
    table.StampTurn();
    CHECK(table.m_dwTurnTick == 53700);
    CHECK(table.m_dwTurnStartTick == 53000);

    // A chair outside the table is refused and nothing is booked.
    CHECK(table.SetCurrentChair(4) == -1);
    CHECK(table.SetCurrentChair(-2) == -1);
    CHECK(table.GetCurrentChair() == 1);
    CHECK(table.m_anTurnTime[1] == 0);

    clock.Advance(300);
    // -1 is also the answer to a refused chair, so only GetCurrentChair tells the two outcomes
    // apart.
    CHECK(table.SetCurrentChair(-1) == -1); // no chair: the turn of 1 ends
    CHECK(table.m_anTurnTime[1] == 1000);
    CHECK(table.GetCurrentChair() == -1);
}

TEST_CASE("Status operations return the word and stamp its tick")
{
    CFakeClock clock(1000);
    COwnedTable table;
    CHECK(table.IsIdle());
    CHECK(table.GetStatus() == 0);
    clock.Advance(10);
    CHECK(table.SetStatus(TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY) == 0x101);
    CHECK(table.m_dwStatusTick == 1010);
    CHECK_FALSE(table.IsIdle());
    CHECK(table.IsPlaying(0, 0));
    clock.Advance(10);
    CHECK(table.SetHeld() == 0x1101);
    CHECK(table.ClearStatus(TABLE_STATUS_IN_PLAY) == 0x1001);
    CHECK(table.m_dwStatusTick == 1020);
    CHECK(table.ClearHeld() == 0x1);
    clock.Advance(10);
    // Replaces the whole word, so the playing bit 0x1 goes too. The solo bit alone still counts as
    // idle.
    CHECK(table.SetStatusWord(TABLE_STATUS_SOLO) == 0x8000);
    CHECK(table.m_dwStatusTick == 1030);
    CHECK(table.IsIdle());
    CHECK_FALSE(table.IsPlaying(0, 0));
}

TEST_CASE("The resets: game state only, or users too")
{
    g_liveUsers = 0;
    CFakeClock clock(7000);
    {
        COwnedTable table;
        table.Seat(0, 101);
        table.Seat(3, 104);
        table.Watch(3, 205);
        table.StartRound(2, 2);
        table.SetStatus(TABLE_STATUS_PLAYING);
        table.SetCurrentChair(3);
        CHECK(g_liveUsers == 3);

        clock.Advance(100);
        // Clears status, turn, marks and results but keeps users, groups, banker, round and stage.
        table.Reset(FALSE);
        CHECK(g_liveUsers == 3);
        CHECK(table.m_mapUsers.size() == 3);
        CHECK(table.m_apPlayer[3]->nUserId == 104);
        CHECK(table.m_amapVisitors[3].count(205) == 1);
        CHECK(table.m_nRound == 2);
        CHECK(table.m_nStage == 2);
        CHECK(table.m_anGroup[1] == 0);
        CHECK(table.m_nBanker == 2);
        CHECK(table.GetStatus() == 0);
        CHECK(table.GetCurrentChair() == -1);
        CHECK(table.m_anChairMarks[1] == 0);
        CHECK(table.m_nResultKind == 0);
        CHECK(table.m_aStoredResult.empty());
        CHECK(table.m_nStoredResultTag == -1);
        CHECK(table.m_dwResetTick == 7000); // only the full reset stamps it

        table.StartRound(3, 3);
        table.SetStatus(TABLE_STATUS_PLAYING);
        clock.Advance(100);
        // Works the other way round: round, stage and banker go to 0 while the chair marks
        // survive.
        table.ResetGame();
        CHECK(g_liveUsers == 3);
        CHECK(table.m_nRound == 0);
        CHECK(table.m_nStage == 0);
        CHECK(table.m_nBanker == 0);
        CHECK(table.m_anGroup[1] == 0); // groups stay
        CHECK(table.m_anChairMarks[1] == 4); // per-chair arrays stay
        CHECK(table.GetStatus() == 0);
        CHECK(table.m_dwResetTick == 7200);

        // Player 104 and visitor 205 are each reachable through two containers, yet the counter
        // ends at exactly 0, so each object is deleted once.
        table.Reset(TRUE);
        CHECK(g_liveUsers == 0);
        CHECK(table.m_mapUsers.empty());
        CHECK(table.m_amapVisitors[3].empty());
        CHECK(table.m_apPlayer[3] == nullptr);
        CHECK(table.m_anGroup[1] == -1);
        CHECK(table.m_nRound == 0);

        table.Seat(1, 300);
        table.Watch(1, 301);
        table.ResetAll();
        CHECK(g_liveUsers == 0);
        table.Seat(2, 400);
    }
    CHECK(g_liveUsers == 0); // the destructor deletes the last one
}
