/*
 * Checks the shared card-table code through two small subclasses: one deals a full 52-card deck in
 * id order, the other exposes the base class's own card model and its size fields. Because that
 * deal is fixed, a card's deck index, chair and kind all follow from its id by simple arithmetic,
 * and the expected numbers rest on this. The cases go from reading the deck, through counting and
 * picking by kind, to testing that a deck is whole. Each case builds its own tables, so a change
 * made in one never reaches another.
 */
#include "game/RiloTable.h"
#include "rules/TableHelpers.h"

#include <doctest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {
// The deck in id order dealt round-robin from chair 3 in turn order:
// chair 3 holds 0, 4, 8, ..., chair 2 holds 1, 5, ..., chair 0 holds 3, 7, ...
class CDealtTable : public CRiloTable {
public:
    // Fills m_aDeck and m_anKinds together so that the counts agree with the records. Id 5, for
    // example, goes to chair 3 - 5 % 4 = 2 and raises m_anKinds[2][5].
    CDealtTable()
    {
        for (int id = 0; id < 52; ++id) {
            const int chair = 3 - id % 4;
            m_aDeck.push_back({id, CardSuit(id), CardRank(id), CARD_HELD, chair, -1, 0});
            ++m_anKinds[chair][KindOf(id)];
        }
    }
    // Changes the state alone: the owner and m_anKinds stay as dealt. The id must be in the deck,
    // since an index of -1 would turn into a huge size_t.
    void Play(int id) { m_aDeck[static_cast<size_t>(IndexOfCard(id))].nState = CARD_PLAYED; }
    // Takes a deck index, which equals the id only while the deck is still as dealt.
    void Drop(int index) { m_aDeck.erase(m_aDeck.begin() + index); }
    void Append(int id) { m_aDeck.push_back({id, CardSuit(id), CardRank(id), CARD_IN_DECK, -1, -1, 0}); }
    const std::vector<CardRecord>& Deck() const { return m_aDeck; }
};

// The engine's own card model: suit 0 and rank id + 1.
class CBaseCardTable : public CCardTable {
public:
    // Only the sizes vary between cases; the using lines below make the stored values readable, so
    // they can be compared with what was passed in.
    CBaseCardTable(int cardCount, int bottomCount, int kindCount, int kindsPerSuit, int rankCount)
        : CCardTable(-1, -1, 1, 4, 0, 0, 3, cardCount, 1, 13, bottomCount, kindCount, kindsPerSuit, rankCount,
              nullptr, 20, 4, 2, 400, 0, 100)
    {
    }
    using CCardTable::m_anRunMin;
    using CCardTable::m_nBottomCount;
    using CCardTable::m_nKindCount;
    using CCardTable::m_nKindsPerSuit;
    using CCardTable::m_nRankCount;
};
} // namespace

// Bottom cards come off before the split among four chairs: (54 - 2) / 4 = 13.
TEST_CASE("Cards per chair")
{
    CHECK(CDealtTable().GetCardsPerChair() == 13);
    CHECK(CBaseCardTable(52, 0, 56, 14, 14).GetCardsPerChair() == 13);
    CHECK(CBaseCardTable(54, 2, 56, 14, 14).GetCardsPerChair() == 13);
}

// Index 52 is one past the end of the deck, and id 52 is one past the last card. A lookup that
// finds nothing answers -1 or CARD_STATE_UNKNOWN, and a chair outside 0 to 3 has 0 cards.
TEST_CASE("Deck queries of a dealt table")
{
    CDealtTable table;
    CHECK(table.CheckDeck());
    CHECK(table.IndexOfCard(7) == 7);
    CHECK(table.IndexOfCard(52) == -1);
    CHECK(table.CardAt(51) == 51);
    CHECK(table.CardAt(52) == -1);
    CHECK(table.CardAt(-1) == -1);
    CHECK(table.GetCardOwner(1) == 2);
    CHECK(table.GetCardOwner(99) == -1);
    CHECK(table.GetCardState(1) == CARD_HELD);
    CHECK(table.GetCardState(99) == CARD_STATE_UNKNOWN);
    CHECK(table.GetCardState(-1) == CARD_STATE_UNKNOWN);
    CHECK(table.GetFirstCardOf(0) == 3);
    CHECK(table.GetFirstCardOf(4) == -1);
    for (int chair = 0; chair < 4; ++chair)
        CHECK(table.HasCards(chair) == 13);
    CHECK(table.HasCards(4) == 0);
    CHECK(table.HasCards(-1) == 0);
    CHECK(table.HasCards(1000) == 0);

    CHECK(table.HoldsCard(2, 1));
    CHECK_FALSE(table.HoldsCard(3, 1));
    CHECK_FALSE(table.HoldsCard(2, -1));
    CHECK_FALSE(table.HoldsCard(2, 99));
    // Card 5 still belongs to chair 2, but once played it is no longer held. The chair's first
    // card stays 1 until that is played too, then becomes 9 because 5 is passed over.
    table.Play(5);
    CHECK_FALSE(table.HoldsCard(2, 5));
    CHECK(table.GetCardState(5) == CARD_PLAYED);
    CHECK(table.GetFirstCardOf(2) == 1);
    table.Play(1);
    CHECK(table.GetFirstCardOf(2) == 9);
}

// An entry of -1 is an empty slot and is skipped, while another negative such as -5 fails the
// whole list.
TEST_CASE("HoldsCardList wants distinct held cards and at least one")
{
    CDealtTable table;
    struct Case {
        std::vector<int> ids;
        BOOL held;
    } cases[] = {
        {{1, 5, 9}, TRUE},
        {{-1, 1, -1, 49}, TRUE},
        {{1, 1}, FALSE},           // the same id twice
        {{-1, -1, -1}, FALSE},     // no card
        {{}, FALSE},
        {{1, 0}, FALSE},           // 0 is chair 3's
        {{1, 99}, FALSE},          // not in the deck
        {{1, -5}, FALSE},          // no card id
    };
    for (const Case& c : cases) {
        CAPTURE(c.ids.size());
        // The empty list is passed as a real buffer with length 0, so that case tests the count
        // and not a null pointer.
        std::unique_ptr<int[]> exact(new int[c.ids.size() + 1]);
        std::copy(c.ids.begin(), c.ids.end(), exact.get());
        CHECK(table.HoldsCardList(2, exact.get(), static_cast<int>(c.ids.size())) == c.held);
    }
    int padded[CARD_TABLE_SIZE];
    FillMinusOne(padded, CARD_TABLE_SIZE);
    padded[40] = 15;
    CHECK(table.HoldsCards(0, padded));
    // The repeat sits in the last slot, so it is noticed only if the whole array is read.
    padded[63] = 15;
    CHECK_FALSE(table.HoldsCards(0, padded));
}

TEST_CASE("GetChairCards writes no more than the length it is given")
{
    CDealtTable table;
    std::vector<int> all(13);
    CHECK(table.GetChairCards(1, all.data(), 13) == 13);
    for (int i = 0; i < 13; ++i)
        CHECK(all[static_cast<size_t>(i)] == 2 + 4 * i);

    // The block has exactly five ints, so a sixth write would leave it. The fifth card of chair 1
    // is 2 + 4 * 4 = 18.
    std::unique_ptr<int[]> five(new int[5]);
    CHECK(table.GetChairCards(1, five.get(), 5) == 5);
    CHECK(five[4] == 18);
    CHECK(table.GetChairCards(1, five.get(), 0) == 0);

    // Slots after the last card are overwritten with -1, so none of the sevens remain.
    std::vector<int> wide(20, 7);
    CHECK(table.GetChairCards(0, wide.data(), 20) == 13);
    CHECK(wide[12] == 51);
    CHECK(wide[13] == -1);
    CHECK(wide[19] == -1);
}

// A kind is suit * 14 + rank: id 39 has suit 3 and rank 13, giving 55, and id 50 has rank 11,
// giving 53.
TEST_CASE("Kinds: what lies inside the table is counted, nothing else")
{
    CDealtTable table;
    CHECK(table.KindOf(1) == 1);
    CHECK(table.KindOf(0) == 13);
    CHECK(table.KindOf(39) == 55);
    CHECK(table.KindOf(50) == 53);
    for (int id : {-1, -2, 52, 53, 100, INT_MAX, INT_MIN})
        CHECK(table.KindOf(id) == -1);

    int kinds[CARD_TABLE_SIZE] = {0};
    const int ids[] = {52, -2, 1000, INT_MAX, INT_MIN, 5, -1, 44};
    CHECK(table.CountCardsByKind(ids, 8, kinds) == 2);
    CHECK(table.CountCardsByKind(ids, 8, kinds) == 2); // adds, never clears
    CHECK(kinds[5] == 2);
    CHECK(kinds[47] == 2);
    CHECK(table.SumKinds(kinds) == 4);
    CHECK(table.CountNonZeroKinds(kinds) == 2);
    CHECK(table.FirstNonZeroKind(kinds) == 5);
    // The first five ids are all outside the deck. The result counts this call's cards, not the
    // totals already in the array.
    CHECK(table.CountCardsByKind(ids, 5, kinds) == 0);

    int none[CARD_TABLE_SIZE] = {0};
    CHECK(table.FirstNonZeroKind(none) == -1);
    CHECK(table.FirstNonZeroRank(none) == -1);
    int counts[CARD_TABLE_SIZE] = {0};
    counts[3] = 2;
    counts[13] = 1;
    counts[20] = 9; // beyond the 14 ranks: not summed
    CHECK(table.SumRankCounts(counts) == 3);
    CHECK(table.CountNonZeroRanks(counts) == 2);
    CHECK(table.FirstNonZeroRank(counts) == 3);

    CHECK(table.FindCardOfKind(55) == 39);
    // Kind 14 would be rank 0 of suit 1, and no card has rank 0.
    CHECK(table.FindCardOfKind(14) == -1);
}

TEST_CASE("The engine's own card model: suit 0, rank id + 1")
{
    CBaseCardTable table(52, 0, 56, 14, 14);
    CHECK(table.GetCardSuit(30) == 0);
    CHECK(table.GetCardRank(30) == 31);
    // Adding 1 to INT_MAX would overflow, so the answer is rank 0.
    CHECK(table.GetCardRank(INT_MAX) == 0);
    CHECK(table.KindOf(0) == 1);
    CHECK(table.KindOf(12) == 13);
    CHECK(table.KindOf(13) == -1); // rank 14 is no rank of a 14-wide row
    CHECK(table.IsRunOf(nullptr, 0, 0));
}

// The sizes are limited on both sides: 100 kinds become 64, a row of 0 becomes 1 and a row of 40
// becomes 32, and 40 bottom cards become 32.
TEST_CASE("Table sizes out of reach of the 64-entry tables are brought within them")
{
    CBaseCardTable table(52, 40, 100, 0, 99);
    CHECK(table.m_nKindCount == 64);
    CHECK(table.m_nKindsPerSuit == 1);
    CHECK(table.m_nRankCount == 64);
    CHECK(table.m_nBottomCount == 32);
    CHECK(table.m_anRunMin[1] == 0);
    std::unique_ptr<int[]> kinds(new int[CARD_TABLE_SIZE]());
    CHECK(table.SumKinds(kinds.get()) == 0);
    CHECK(table.KindOf(5) == -1);
    CHECK(CBaseCardTable(52, 0, 56, 40, 14).m_nKindsPerSuit == 32);
}

TEST_CASE("Selecting and picking cards by kind")
{
    CDealtTable table;
    int wanted[CARD_TABLE_SIZE] = {0};
    wanted[5] = 1;  // the seven of diamonds
    wanted[47] = 1; // the seven of spades
    wanted[1] = 1;  // the three of diamonds, not in the list
    const int ids[] = {44, 6, 5, -1, 31};
    int out[5];
    // The result follows the order of kinds, not of the list: kind 5 comes before kind 47,
    // although 44 is listed first. A wanted kind without a card is passed over, and unused slots
    // get -1.
    CHECK(table.SelectByKinds(wanted, ids, 5, out) == 2);
    CHECK(out[0] == 5);
    CHECK(out[1] == 44);
    CHECK(out[2] == -1);
    CHECK(out[4] == -1);

    // Chair 2 holds 1, 5, 9, ... 49: one of every kind it asks for.
    int counts[CARD_TABLE_SIZE] = {0};
    for (int id = 1; id < 52; id += 4)
        counts[table.KindOf(id)] = 2; // asks for more than it holds
    counts[table.KindOf(0)] = 1;      // chair 3's
    int picked[CARD_TABLE_SIZE];
    // Asking for two of a kind yields the one that is held, and kind 13 yields nothing because its
    // card lies with chair 3. That leaves 13 cards.
    CHECK(table.PickCardsByKindCounts(counts, picked, CARD_TABLE_SIZE, 2) == 13);
    std::unique_ptr<int[]> three(new int[3]);
    CHECK(table.PickCardsByKindCounts(counts, three.get(), 3, 2) == 3);
    CHECK(three[0] == 1);
    for (int id = 1; id < 52; id += 4)
        CHECK(table.GetCardState(id) == CARD_HELD); // the real deck is not changed

    std::vector<CardRecord> copy = table.Deck();
    // Taking marks the record in the vector passed in, so the same kind cannot be taken from it
    // twice.
    CHECK(table.TakeCardOfKind(copy, 2, table.KindOf(9)) == 9);
    CHECK(table.TakeCardOfKind(copy, 2, table.KindOf(9)) == -1);
    CHECK(copy[9].nState == CARD_TAKEN);
    CHECK(table.TakeCardOfKind(copy, 3, table.KindOf(9)) == -1);
}

// Dropping index 20 leaves one kind at zero, appending id 20 brings one to two, and id 77 has no
// kind at all.
TEST_CASE("CheckDeck wants every kind exactly once per pack")
{
    CDealtTable missing;
    missing.Drop(20);
    CHECK_FALSE(missing.CheckDeck());
    CDealtTable doubled;
    doubled.Append(20);
    CHECK_FALSE(doubled.CheckDeck());
    CDealtTable foreign;
    foreign.Append(77);
    CHECK_FALSE(foreign.CheckDeck());
    CHECK_FALSE(CRiloTable().CheckDeck()); // empty
}
