// Turns, plays and passes, the finishing order, and the hand bookkeeping
// behind them.
#include "GameFixtures.h"

#include "FakeClock.h"

#include <doctest.h>

#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace {
// Card i lies at place i, so each hand is known in advance and the tests can name ids directly.
std::vector<int> Identity()
{
    std::vector<int> order(52);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// Chair 0 deals the identity order: chair 0 holds 0, 4, ..., chair 3 holds 1, 5, ...
void DealIdentity(CGameTable& table) { table.DealFrom(Identity(), 0); }

// Plays out a whole hand through the same call as a real play, so card states and the hand counts
// change together.
void Empty(CGameTable& table, int chair)
{
    int cards[CARD_TABLE_SIZE];
    // Entries that the hand does not fill stay -1 and are skipped as no card.
    FillMinusOne(cards, CARD_TABLE_SIZE);
    table.GetChairCards(chair, cards, CARD_TABLE_SIZE);
    table.RemovePlayedCards(chair, cards);
}

// The engine reads lists of fixed length, so the rest is filled with -1. Pass at most
// CARD_TABLE_SIZE ids, as the copy does not check for more.
std::vector<int> Padded(std::initializer_list<int> ids)
{
    std::vector<int> list(CARD_TABLE_SIZE, -1);
    std::copy(ids.begin(), ids.end(), list.begin());
    return list;
}

// The engine's own card model on a play table: suit 0, rank id + 1.
class CBasePlay : public CPlayTable {
public:
    CBasePlay() : CPlayTable(-1, -1, 1, 4, 0, 0, 3, 52, 1, 13, 0, 56, 14, 14, nullptr, 20, 4, 2, 400, 0, 100) {}
    using CPlayTable::m_anResultA;
    using CPlayTable::m_nPointsTaken;
};

// Writes only the chair, low byte first. The other bytes keep 0xEE, so a test can see which of
// them the engine wrote.
std::vector<BYTE> Request(int chair, int cards)
{
    std::vector<BYTE> request(static_cast<size_t>(PLAY_REQUEST_CARDS + 4 * cards), 0xEE);
    for (int b = 0; b < 4; ++b)
        request[static_cast<size_t>(PLAY_REQUEST_CHAIR + b)] = static_cast<BYTE>(chair >> (8 * b));
    return request;
}

int IntAt(const std::vector<BYTE>& bytes, int offset)
{
    const size_t o = static_cast<size_t>(offset);
    // The top byte is shifted as a DWORD because a value of 0x80 or more would not fit a signed
    // int. Four bytes of 0xFF read as -1.
    return static_cast<int>(bytes[o] | bytes[o + 1] << 8 | bytes[o + 2] << 16 | static_cast<DWORD>(bytes[o + 3]) << 24);
}
} // namespace

TEST_CASE("FinishTurn after a play or a pass")
{
    // A new lead begins when the turn comes back to the last player or passes over it. With chair
    // 2's play, chair 3 to move and chair 2 out, the turn passes 2 and stops at 1 as a new lead.
    // If chair 2 has just played its last card, the others may still answer, so 1 merely follows.
    struct Case {
        const char* name;
        int lastPlay;
        int current;
        std::vector<int> out;
        int next;
        BOOL bNewLead;
    } cases[] = {
        {"1, 0 and 3 passed: chair 2 leads", 2, 3, {}, 2, TRUE},
        {"the same with chair 2 out", 2, 3, {2}, 1, TRUE},
        {"0's play, 2 and 1 out, 3 passed", 0, 3, {2, 1}, 0, TRUE},
        {"after chair 2's play", 2, 2, {}, 1, FALSE},
        {"after chair 2's play, 1 out", 2, 2, {1}, 0, FALSE},
        {"a pass while 1 is out", 2, 0, {1}, 3, FALSE},
        {"after the last play ran chair 2 out", 2, 2, {2}, 1, FALSE},
        {"no play on the table", -1, 2, {}, 1, FALSE},
        {"no chair holds cards", 2, 3, {0, 1, 2, 3}, -1, TRUE},
        {"no chair holds cards, no play", -1, 3, {0, 1, 2, 3}, -1, FALSE},
        {"only the last player holds cards", 1, 1, {0, 2, 3}, 1, TRUE},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // A fresh table for each case, as emptied hands and the recorded play would carry over.
        CGameTable table;
        DealIdentity(table);
        for (int chair : c.out)
            Empty(table, chair);
        // An all -1 list is enough here: the chair of the last play decides the lead, not its
        // cards.
        if (c.lastPlay >= 0)
            table.RecordPlay(c.lastPlay, Padded({}).data(), PLAY_SINGLE);
        table.SetCurrentChair(c.current);
        BOOL bNewLead = FALSE;
        CHECK(table.FinishTurn(bNewLead) == c.next);
        CHECK(bNewLead == c.bNewLead);
        // With no cards left anywhere the answer is -1, and the current chair is not looked at.
        if (c.next >= 0)
            CHECK(table.GetCurrentChair() == c.next);
    }
}

TEST_CASE("AdvanceTurn and NextChairWithCards skip the chairs without cards")
{
    CGameTable table;
    DealIdentity(table);
    table.SetCurrentChair(3);
    CHECK(table.AdvanceTurn() == 2);
    Empty(table, 1);
    CHECK(table.AdvanceTurn() == 0);
    CHECK(table.NextChairWithCards(2) == 0);
    // -1 wraps to the place of chair 3, so the search begins at chair 2.
    CHECK(table.NextChairWithCards(-1) == 2);
    Empty(table, 0);
    Empty(table, 3);
    // This search leaves out the chair it starts from, while AdvanceTurn may come full circle and
    // return it.
    CHECK(table.NextChairWithCards(2) == -1); // only the chair itself holds cards
    CHECK(table.AdvanceTurn() == 2);
    CHECK(table.AdvanceTurn() == 2); // always moves, comes round to the only one
    Empty(table, 2);
    CHECK(table.AdvanceTurn() == -1);
    CHECK(table.NextChairWithCards(2) == -1);
}

TEST_CASE("CheckPlay: held cards of the type, beating the last play, card 1 first")
{
    CGameTable table;
    DealIdentity(table); // chair 3 holds 1 (3d), 5 (7d), 9 (Jd), 13 (2c), ...
    // The 7s show that the output is overwritten with -1 even when the play is refused.
    std::vector<int> out(CARD_TABLE_SIZE, 7);
    CHECK(table.CheckPlay(3, Padded({5}).data(), 13, PLAY_SINGLE, out.data()) == 0); // card 1 not played yet
    CHECK(out[0] == -1);
    CHECK(table.CheckPlay(3, Padded({1}).data(), 13, PLAY_PAIR, out.data()) == 0); // the wrong type
    // Neither refusal may set the flag, or the rule that card 1 comes first would be lost.
    CHECK_FALSE(table.m_bCard1Played);
    CHECK(table.CheckPlay(2, Padded({1}).data(), 13, PLAY_SINGLE, out.data()) == 0); // not chair 2's card
    CHECK(table.CheckPlay(3, Padded({1}).data(), 13, PLAY_SINGLE, out.data()) == 1);
    CHECK(out[0] == 1);
    CHECK(out[1] == -1);
    // An accepted check has a side effect: CheckPlay itself notes that card 1 has been played.
    CHECK(table.m_bCard1Played);

    table.RecordPlay(3, Padded({9}).data(), PLAY_SINGLE); // Jd lies on the table
    // RecordPlay stores the play, and the follow bit makes the table treat the next chair as
    // answering it rather than leading.
    table.SetStatus(TABLE_STATUS_FOLLOW);
    std::fill(out.begin(), out.end(), 7);
    CHECK(table.CheckPlay(2, Padded({6}).data(), 13, PLAY_SINGLE, out.data()) == 0); // 8d is lower
    for (int id : out)
        CHECK(id == -1);
    CHECK(table.CheckPlay(2, Padded({10}).data(), 13, PLAY_SINGLE, out.data()) == 1); // Qd is higher
    // Two equal ids would look like a pair by rank, so a repeated card has to be refused.
    CHECK(table.CheckPlay(2, Padded({10, 10}).data(), 13, PLAY_PAIR, out.data()) == 0); // one card twice
    CHECK(table.CheckPlay(2, Padded({99}).data(), 13, PLAY_NONE, out.data()) == 0);
    table.EndFollow();
    CHECK(table.IsLeading());
    CHECK(table.CheckPlay(3, Padded({13}).data(), 13, PLAY_SINGLE, out.data()) == 1); // a free lead
}

TEST_CASE("RecordPlay keeps the last play and the special cards' marks")
{
    CGameTable table;
    table.RecordPlay(1, Padded({39}).data(), PLAY_SINGLE);
    CHECK(table.m_nLastPlayChair == 1);
    CHECK(table.m_nLastPlayType == PLAY_SINGLE);
    CHECK(table.m_anSpecialMarks[1] == 1);
    table.RecordPlay(1, Padded({50, 37}).data(), PLAY_PAIR);
    // Marks add up over a chair's plays: the earlier 1 is kept and this play brings it to 3.
    CHECK(table.m_anSpecialMarks[1] == 3);
    std::vector<int> late = Padded({});
    late[20] = 39; // beyond the 13 entries of a hand: not looked at
    table.RecordPlay(2, late.data(), PLAY_SINGLE);
    CHECK(table.m_anSpecialMarks[2] == 0);
    // Counts the plays of all chairs since the last reset, here two by chair 1 and one by chair 2.
    CHECK(table.m_nPlaysSinceLead == 3);
    CHECK(table.ResetLastPlay(0) == 1);
    CHECK(table.m_nPlaysSinceLead == 0);
    CHECK(table.m_nLastPlayChair == -1);
    CHECK(table.m_nLastPlayType == PLAY_NONE);
    CHECK(table.m_anLastPlay[20] == -1);
}

TEST_CASE("The play phase and its end")
{
    CGameTable table;
    CHECK(table.BeginPlaying() == (TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY));
    CHECK(table.BeginPlayPhase() == (TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY | TABLE_STATUS_FOLLOW));
    CHECK_FALSE(table.IsLeading());
    table.RecordPlay(0, Padded({4}).data(), PLAY_SINGLE);
    // Takes away the in-play and follow bits together and forgets the last play, while the playing
    // bit stays.
    CHECK(table.EndPlaying() == TABLE_STATUS_PLAYING);
    CHECK(table.m_nLastPlayChair == -1);
    CHECK(table.m_anLastPlay[0] == -1);
    // Ending a follow that is already over leaves the word unchanged.
    CHECK(table.EndFollow() == TABLE_STATUS_PLAYING);
}

TEST_CASE("The solo bit ends with the first turn of the holder of both special cards")
{
    CGameTable table;
    DealHolders(table, 2, 2);
    std::vector<BYTE> start(RILO_START_INFO_SIZE);
    // Filling the start information is what sets the solo bit here, since chair 2 holds both
    // special cards.
    REQUIRE(table.FillStartInfo(start.data(), RILO_START_INFO_SIZE, 0, FALSE) == 1);
    CHECK((table.GetStatus() & TABLE_STATUS_SOLO) != 0);
    table.SetCurrentChair(3);
    BOOL bNewLead = FALSE;
    CHECK(table.FinishTurn(bNewLead) == 2);
    CHECK((table.GetStatus() & TABLE_STATUS_SOLO) != 0); // chair 3's turn ended, not 2's
    // Now the turn of chair 2 itself ends, and that clears the bit.
    table.FinishTurn(bNewLead);
    CHECK((table.GetStatus() & TABLE_STATUS_SOLO) == 0);
}

TEST_CASE("The result names the first finisher and the chair left holding cards")
{
    // The first finisher is the first chair to run out. A last holder is named only when a single
    // chair still has cards: after 2 and 3 finish, 0 and 1 both remain, so the answer is -1.
    struct Case {
        std::vector<int> finished;
        int first;
        int lastHolder;
    } cases[] = {{{2, 3, 0}, 2, 1}, {{2, 3}, 2, -1}, {{1, 3, 2}, 1, 0}};
    for (const Case& c : cases) {
        CAPTURE(c.finished.size());
        CGameTable table;
        DealHolders(table, 3, 1);
        for (int chair : c.finished)
            table.RunOut(chair);
        std::vector<BYTE> bytes(RILO_RESULT_SIZE);
        REQUIRE(table.FillResult(bytes.data(), RILO_RESULT_SIZE, 0, 0) == 1);
        // The result is read as raw bytes: the first finisher at offset 580 and the last holder
        // right behind it at 584.
        CHECK(IntAt(bytes, 580) == c.first);
        CHECK(IntAt(bytes, 584) == c.lastHolder);
    }
}

TEST_CASE("Automatic play fills only the request it is given")
{
    CGameTable table;
    DealIdentity(table); // chair 2 holds 2, 6, 10, ...
    // The answer depends on the room for cards: none is refused, one is enough, and beyond 64
    // entries the rest is left alone.
    struct Case {
        int cards;
        int answer;
    } cases[] = {{13, 1}, {1, 1}, {64, 1}, {70, 1}, {0, 0}};
    for (BOOL bPlayed : {FALSE, TRUE}) {
        table.m_bCard1Played = bPlayed;
        for (const Case& c : cases) {
            CAPTURE(bPlayed);
            CAPTURE(c.cards);
            std::vector<BYTE> request = Request(2, c.cards);
            // Asks for a buffer no larger than the request, so that no spare capacity follows its
            // last card.
            request.shrink_to_fit();
            CHECK(table.FillAutoPlay(request.data(), static_cast<int>(request.size())) == c.answer);
            if (c.answer == 0) {
                // A refused request must keep its filler, so nothing is written before the length
                // has been checked.
                CHECK(request[PLAY_REQUEST_TYPE] == 0xEE);
                continue;
            }
            CHECK(IntAt(request, PLAY_REQUEST_TYPE) == PLAY_SINGLE);
            CHECK(IntAt(request, PLAY_REQUEST_COUNT) == 1);
            CHECK(IntAt(request, PLAY_REQUEST_CARDS) == (bPlayed ? 2 : 1)); // card 1 until it is played
            // Each entry after the first becomes -1, up to the smaller of the request's room and
            // 64. With 70 entries, number 64 still holds the filler.
            const int written = std::min(c.cards, 64);
            for (int i = 1; i < written; ++i)
                CHECK(IntAt(request, PLAY_REQUEST_CARDS + 4 * i) == -1);
            if (c.cards > 64)
                CHECK(request[static_cast<size_t>(PLAY_REQUEST_CARDS + 4 * 64)] == 0xEE);
        }
    }
    CHECK(table.FillAutoPlay(nullptr, 200) == 0);
    // A header without room for a single card is refused just like a missing buffer.
    std::vector<BYTE> head(PLAY_REQUEST_CARDS, 0xEE);
    CHECK(table.FillAutoPlay(head.data(), PLAY_REQUEST_CARDS) == 0);
}

TEST_CASE("Cards leave only the hand that holds them")
{
    CGameTable table;
    DealIdentity(table); // chair 0 holds 0, 4, 8, ...
    const std::vector<int> ids = Padded({4, 1, 99, 4, -7, 8});
    // Only 4 and 8 count. Card 1 belongs to chair 3, 99 and -7 are no cards, and the second 4 is
    // already played. The hand drops from 13 to 11.
    CHECK(table.RemovePlayedCards(0, ids.data()) == 2);
    CHECK(table.GetCardState(4) == CARD_PLAYED);
    CHECK(table.GetCardState(8) == CARD_PLAYED);
    CHECK(table.GetCardState(1) == CARD_HELD); // chair 3's card: untouched
    CHECK(table.GetCardOwner(1) == 3);
    CHECK(table.HasCards(0) == 11);
    CHECK(table.HasCards(3) == 13);
    CHECK(table.RemovePlayedCards(0, ids.data()) == 0); // again: nothing more
    CHECK(table.HasCards(0) == 11);
    CHECK(table.RemovePlayedCards(7, ids.data()) == 0);
}

TEST_CASE("Deck queries and moves with unknown or foreign cards change nothing")
{
    CGameTable table;
    DealIdentity(table);
    CHECK_FALSE(table.MoveCard(99, 1));
    CHECK_FALSE(table.MoveCard(-1, 1));
    CHECK_FALSE(table.MoveCard(4, 0)); // already chair 0's
    CHECK_FALSE(table.MoveCard(4, 4)); // no such chair
    // A move changes the owner and both hand counts together: 13 and 13 become 12 and 14.
    CHECK(table.MoveCard(4, 1));
    CHECK(table.GetCardOwner(4) == 1);
    CHECK(table.HasCards(0) == 12);
    CHECK(table.HasCards(1) == 14);
    Empty(table, 1);
    // Chair 1 played card 4 with the rest of its hand, and a played card can no longer change
    // hands.
    CHECK_FALSE(table.MoveCard(4, 2)); // played
    CHECK(table.HasCards(1) == 0);

    // A copy of all kind counters, so the comparison after the refused calls also finds a change
    // in another chair's row.
    int before[TABLE_MAX_CHAIRS][CARD_TABLE_SIZE];
    memcpy(before, table.m_anKinds, sizeof(before));
    CHECK_FALSE(table.TakeKindOfCard(0, 99));
    CHECK_FALSE(table.GiveKindOfCard(0, 99));
    CHECK_FALSE(table.TakeKindAt(0, 52));
    CHECK_FALSE(table.TakeKindAt(0, -1));
    CHECK_FALSE(table.GiveKindAt(9, 0));
    // Taking here would push a counter below zero.
    CHECK_FALSE(table.TakeKindOfCard(1, 5)); // chair 1 has none of that kind left
    CHECK(memcmp(before, table.m_anKinds, sizeof(before)) == 0);
    CHECK(table.SetCardState(99, 5) == 0);
    CHECK(table.SetCardOwner(99, 2) == 0);
    CHECK(table.SetCardState(8, CARD_TAKEN) == CARD_HELD);
    // The setters return the old value, here owner 0. An unknown card gives 0 as well, so the new
    // owner is read back separately.
    CHECK(table.SetCardOwner(8, 2) == 0);
    CHECK(table.GetCardOwner(8) == 2);
}

TEST_CASE("Random moves and plays keep every card counted once")
{
    // The fixed seed gives the same sequence in each run, so a failing step can be repeated.
    std::mt19937 rng(12345);
    for (int round = 0; round < 50; ++round) {
        CGameTable table;
        DealIdentity(table);
        for (int step = 0; step < 200; ++step) {
            // Ids run from -4 to 55 and chairs from -1 to 4, so bad values on both sides mix with
            // good ones.
            const int id = static_cast<int>(rng() % 60) - 4;
            const int chair = static_cast<int>(rng() % 6) - 1;
            if (rng() % 2) {
                table.MoveCard(id, chair);
            } else {
                // The same id stands in the list twice and must be counted once at most.
                const std::vector<int> ids = Padded({id, static_cast<int>(rng() % 52), id});
                table.RemovePlayedCards(chair, ids.data());
            }
        }
        int held = 0;
        for (int chair = 0; chair < 4; ++chair) {
            held += table.HasCards(chair);
            for (int kind = 0; kind < CARD_TABLE_SIZE; ++kind)
                REQUIRE(table.m_anKinds[chair][kind] >= 0);
            int cards[CARD_TABLE_SIZE];
            CHECK(table.GetChairCards(chair, cards, CARD_TABLE_SIZE) == table.HasCards(chair));
        }
        int played = 0;
        for (const CardRecord& card : table.m_aDeck)
            played += card.nState == CARD_PLAYED;
        // A move keeps the number of held cards and a play turns held into played, so the sum
        // stays 52 after any mix of steps.
        CHECK(held + played == 52);
    }
}

TEST_CASE("Turn time-outs: 20 seconds and 2 more")
{
    CFakeClock clock(1000);
    CGameTable table;
    table.SetCurrentChair(0);
    clock.Advance(22000);
    // The limit is exclusive: exactly 22000 ms is still in time and one more is not.
    CHECK_FALSE(table.IsTurnTimedOut(0));
    CHECK_FALSE(table.IsPlayTimedOut(0));
    clock.Advance(1);
    CHECK(table.IsTurnTimedOut(0));
    CHECK(table.IsPlayTimedOut(0));
    // A fresh stamp restarts the time-out although chair 0 keeps the turn.
    table.StampTurn();
    CHECK_FALSE(table.IsTurnTimedOut(0));
}

TEST_CASE("Card points of the engine's model and the pending points of a play")
{
    CBasePlay table;
    CHECK(table.GetCardPoints(3) == 5);
    CHECK(table.GetCardPoints(8) == 10);
    CHECK(table.GetCardPoints(11) == 10);
    CHECK(table.GetCardPoints(4) == 0);
    const std::vector<int> ids = Padded({3, 8, 4, -1, 11});
    // 5 + 10 + 10; card 4 and the -1 add nothing.
    CHECK(table.SumCardPoints(0, ids.data(), 0) == 25);
    CHECK(table.AddPoints(0, ids.data(), 0) == 0);
    CHECK(table.m_nPointsTaken == 25);
    table.RecordPlay(2, ids.data(), PLAY_NONE);
    CHECK(table.OnTurnChange() == 1);
    // The points go to the chair of the last play, not to chair 0, which was passed to AddPoints.
    // Until the turn changes they wait in m_nPointsTaken.
    CHECK(table.m_anResultA[2] == 25);
    CHECK(table.m_nPointsTaken == 0);
    table.AddPoints(0, ids.data(), 0);
    table.ClearLastPlay();
    // Returns the pending 25, but without a last player no chair is credited, so chair 2 stays at
    // 25.
    CHECK(table.TakePendingPoints(0) == 25); // no play on the table: nobody gains them
    CHECK(table.m_anResultA[2] == 25);

    CGameTable game;
    // The game's own card model gives these same ids no points, unlike the engine's model above.
    CHECK(game.SumCardPoints(0, ids.data(), 0) == 0);
}
