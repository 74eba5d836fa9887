// Users, visitors and chairs of a table, and the per-chair counters and
// marks.
#include "GameFixtures.h"

#include "FakeClock.h"

#include <doctest.h>

TEST_CASE("Players and visitors are told apart by the visitor flag")
{
    CGameTable table;
    table.Seat(1, 11);
    table.Watch(1, 21);
    CHECK(table.IsPlayer(11));
    CHECK_FALSE(table.IsVisitor(11));
    CHECK(table.IsVisitor(21));
    CHECK_FALSE(table.IsPlayer(21));
    CHECK(table.FindPlayer(11) == table.m_apPlayer[1]);
    // The id is known to the table, but a visitor is never returned as a player.
    CHECK(table.FindPlayer(21) == nullptr);
    CHECK(table.FindVisitor(21) != nullptr);
    CHECK(table.FindVisitor(99) == nullptr);
    CHECK_FALSE(table.IsPlayer(99));
    CHECK(table.HasUsers());
    CHECK_FALSE(CGameTable().HasUsers());
    table.m_apPlayer[1]->nValue2 = 42;
    CHECK(table.GetUserValue(11) == 42);
    // An unknown id answers 0, which a caller cannot tell from a stored value of 0.
    CHECK(table.GetUserValue(99) == 0);
}

TEST_CASE("Removing a user leaves no pointer to it anywhere")
{
    CCountedUser::s_live = 0;
    {
        CGameTable table;
        // One object seated on chair 2 and listed as a visitor of chairs 0 and 3.
        TableUser* user = table.Seat(2, 7);
        table.m_amapVisitors[0][7] = user;
        table.m_amapVisitors[3][7] = user;
        table.Watch(3, 8);

        // The chair argument does not limit the clean-up: with 0 passed, the seat on chair 2 and
        // the entry at chair 3 go as well. The object is deleted once, leaving only user 8 alive.
        table.RemoveUser(7, 0);
        CHECK(CCountedUser::s_live == 1);
        CHECK(table.m_apPlayer[2] == nullptr);
        CHECK(table.m_amapVisitors[0].empty());
        CHECK(table.m_amapVisitors[3].count(7) == 0);
        CHECK(table.m_amapVisitors[3].count(8) == 1);
        // Whatever reads the chairs now finds chair 2 empty instead of freed memory.
        table.Seat(0, 1);
        table.Seat(1, 2);
        table.Seat(3, 4);
        int failChair = -1;
        CHECK(table.StartGame(failChair, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0) == START_ERR_EMPTY_CHAIR);
        CHECK(failChair == 2);

        table.RemoveUser(12345, 3); // unknown: nothing happens
        // Visitor 8 and the three players seated since then.
        CHECK(CCountedUser::s_live == 4);
        table.RemoveUser(8, 9); // deleted; a chair outside the table is not touched
        CHECK(CCountedUser::s_live == 3);
        CHECK(table.m_amapVisitors[3].empty());
    }
    CHECK(CCountedUser::s_live == 0);
}

TEST_CASE("RemoveVisitor drops the id from every chair, deleting only when asked")
{
    CCountedUser::s_live = 0;
    {
        CGameTable table;
        TableUser* visitor = table.Watch(0, 30);
        table.m_amapVisitors[2][30] = visitor;
        // With FALSE only the chairs' visitor lists are cleaned. The user stays in the user map,
        // so IsVisitor still finds it and the pointer remains valid for the next step.
        table.RemoveVisitor(30, FALSE);
        CHECK(table.m_amapVisitors[0].empty());
        CHECK(table.m_amapVisitors[2].empty());
        CHECK(table.IsVisitor(30));
        CHECK(CCountedUser::s_live == 1);

        table.m_amapVisitors[1][30] = visitor;
        table.m_apPlayer[3] = visitor; // a stale seat pointing at it
        // Deleting has to clear seats as well as visitor lists, or chair 3 would keep a pointer to
        // a destroyed object.
        table.RemoveVisitor(30, TRUE);
        CHECK(CCountedUser::s_live == 0);
        CHECK(table.m_apPlayer[3] == nullptr);
        CHECK(table.m_amapVisitors[1].empty());
        CHECK_FALSE(table.IsVisitor(30));
    }
}

TEST_CASE("LeaveChair frees the chair and clears what belongs to it")
{
    CCountedUser::s_live = 0;
    CGameTable table;
    TableUser* player = table.Seat(1, 5);
    table.Watch(1, 6);
    table.m_amapVisitors[2][5] = player;
    // These values all differ from the cleared state, which is -1 for the group and 0 for the
    // others.
    table.m_anGroup[1] = 0;
    table.m_anChairMarks[1] = 3;
    table.m_anResultB[1] = 4;
    table.m_anActionCount[1] = 2;
    table.m_adwChairOptions[1] = 4;

    // Returns the chair that was freed. Its visitor list is emptied too, but visitor 6 stays in
    // the user map and is not deleted.
    CHECK(table.LeaveChair(5, TRUE) == 1);
    CHECK(CCountedUser::s_live == 1); // the visitor stays a user
    CHECK(table.m_apPlayer[1] == nullptr);
    CHECK(table.m_amapVisitors[1].empty());
    CHECK(table.m_amapVisitors[2].empty());
    CHECK(table.m_anGroup[1] == -1);
    CHECK(table.m_anChairMarks[1] == 0);
    CHECK(table.m_anResultB[1] == 0);
    CHECK(table.m_anActionCount[1] == 0);
    CHECK(table.m_adwChairOptions[1] == 0);
    CHECK(table.IsVisitor(6));

    // -1 only says that no chair was held. The live count shows that this call removed the
    // visitor, while the next one finds nobody.
    CHECK(table.LeaveChair(6, TRUE) == -1); // holds no chair, but leaves the table
    CHECK(CCountedUser::s_live == 0);
    CHECK(table.LeaveChair(6, TRUE) == -1);

    // This object lives on the stack, so the table must never delete it. It has to be out of the
    // map before the test ends, because the table's destructor deletes what it still holds.
    CCountedUser kept;
    kept.nUserId = 9;
    table.m_mapUsers[9] = &kept;
    table.m_apPlayer[0] = &kept;
    CHECK(table.LeaveChair(9, FALSE) == 0); // the owner keeps the object
    CHECK(table.m_mapUsers.count(9) == 0);
    CHECK(kept.nUserId == 9);
}

TEST_CASE("Chair marks, action counters and timing")
{
    CFakeClock clock(100000);
    CGameTable table;
    CHECK(table.MarkChair(2) == 2);
    CHECK(table.m_anChairMarks[2] == CHAIR_MARK_2);
    // Chair 6 would fit the eight-entry arrays but not this table of four; the argument comes back
    // all the same.
    CHECK(table.MarkChair(6) == 6); // no such chair: nothing is written
    CHECK(table.m_anChairMarks[3] == 0);

    // The first three actions of a chair answer 1 and later ones 0. Chairs outside the table also
    // get 0.
    const int expected[] = {1, 1, 1, 0, 0};
    for (int answer : expected)
        CHECK(table.CountChairAction(1) == answer);
    CHECK(table.CountChairAction(-1) == 0);
    CHECK(table.CountChairAction(8) == 0);

    CHECK_FALSE(table.StartedWithin(0));
    CHECK_FALSE(table.StartedWithin(5)); // no game started yet: the start tick is far back
    table.SeatAll();
    REQUIRE(table.Start() == 1);
    // The limit is in seconds and exclusive: 4999 ms is within 5, exactly 5000 ms is not.
    clock.Advance(4999);
    CHECK(table.StartedWithin(5));
    CHECK_FALSE(table.StartedWithin(0));
    clock.Advance(1);
    CHECK_FALSE(table.StartedWithin(5));
}

TEST_CASE("ActedRecently only before the first game, with the switch on")
{
    CFakeClock clock(50000);
    CGameTable table;
    table.m_adwActionTick[1] = 48000;
    CHECK_FALSE(table.ActedRecently(1, 5)); // the switch is off
    table.m_anFurther[2] = 1;
    CHECK(table.ActedRecently(1, 5));
    // The action is 50000 - 48000 = 2000 ms old, and an age equal to the limit no longer counts as
    // recent.
    CHECK_FALSE(table.ActedRecently(1, 2));
    CHECK_FALSE(table.ActedRecently(0, 5)); // never acted
    CHECK_FALSE(table.ActedRecently(9, 5));
    table.SetStatus(TABLE_STATUS_PLAYING);
    CHECK_FALSE(table.ActedRecently(1, 5));
    // Clearing the status first leaves the round number as the only reason for the next refusal.
    table.SetStatusWord(0);
    table.m_nRound = 1;
    CHECK_FALSE(table.ActedRecently(1, 5));
}

TEST_CASE("ResolveActingChair hands a late action to the current chair")
{
    CFakeClock clock(10000);
    CGameTable table;
    table.SetCurrentChair(2);
    CHECK(table.ResolveActingChair(1, 3) == 1);
    clock.Advance(3001);
    // 3001 ms exceeds the 3 seconds allowed, so the action of chair 1 goes to chair 2, which has
    // the turn. At 0 ms chair 1 still kept it.
    CHECK(table.ResolveActingChair(1, 3) == 2);
    CHECK(table.ResolveActingChair(2, 3) == 2);
}
