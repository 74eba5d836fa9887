// Properties of the game's classification and comparison over random plays
// and random lists (fixed seeds, so a failure repeats).
#include "tests/rules/RulesFixtures.h"

#include <doctest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {
// Card ids without padding, in no set order; ToList or Scattered turns them into the 13-entry form
// the table reads.
typedef std::vector<int> Cards;

// Rank 13 takes position 0 of its suit: Id(13, 0) is 0, Id(1, 0) is 1, Id(12, 0) is 12 and Id(13,
// 2) is 26.
int Id(int rank, int suit) { return suit * 13 + rank % 13; }

// Makes random plays and lists from one seeded engine. What a test gets depends on the seed and on
// the order of its calls, so an added or moved draw changes all later ones.
class CPlayMaker {
public:
    explicit CPlayMaker(unsigned seed) : m_rng(seed) {}

    // Gives 0 to n - 1; n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    // Cards of one rank in distinct suits.
    Cards OfRank(int rank, int count)
    {
        int suits[4] = {0, 1, 2, 3};
        // Taking the first entries of a shuffled list keeps the suits distinct; count may be at
        // most 4.
        std::shuffle(suits, suits + 4, m_rng);
        Cards cards;
        for (int i = 0; i < count; ++i)
            cards.push_back(Id(rank, suits[i]));
        return cards;
    }

    // A play of the game with that many cards (1 to 5).
    Cards Play(int size)
    {
        // Up to four cards, a play is simply cards of one rank: single, pair, triple or bomb.
        if (size <= 4)
            return OfRank(1 + Below(13), size);
        // Eight runs of ranks, in agreement with the exhaustive count: 8 * 4^5 = 8192 sets, which
        // is 8160 runs plus 32 straight flushes.
        static const int kRunStarts[8][5] = {{13, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}, {3, 4, 5, 6, 7},
            {4, 5, 6, 7, 8}, {5, 6, 7, 8, 9}, {6, 7, 8, 9, 10}, {7, 8, 9, 10, 11}};
        Cards cards;
        switch (Below(4)) {
        case 0: { // a run, perhaps of one suit
            const int* ranks = kRunStarts[Below(8)];
            const int suit = Below(4);
            // Mixed suits alone would rarely give a straight flush, so a quarter of the runs get
            // one suit on purpose.
            const bool oneSuit = Below(4) == 0;
            for (int i = 0; i < 5; ++i)
                cards.push_back(Id(ranks[i], oneSuit ? suit : Below(4)));
            break;
        }
        case 1: { // a flush, perhaps straight
            int ranks[13];
            for (int i = 0; i < 13; ++i)
                ranks[i] = i + 1;
            // The first five of the shuffled ranks are distinct, so no card can appear twice in
            // the one suit.
            std::shuffle(ranks, ranks + 13, m_rng);
            const int suit = Below(4);
            for (int i = 0; i < 5; ++i)
                cards.push_back(Id(ranks[i], suit));
            break;
        }
        case 2: { // a full house
            const int three = 1 + Below(13);
            // Never equal to three: the offset of 0 to 11 stops one short of a full circle. For
            // three = 13 it gives 1 to 12.
            const int two = 1 + (three + Below(12)) % 13;
            cards = OfRank(three, 3);
            const Cards pair = OfRank(two, 2);
            cards.insert(cards.end(), pair.begin(), pair.end());
            break;
        }
        default: { // four plus one
            const int four = 1 + Below(13);
            cards = OfRank(four, 4);
            // The same sum keeps the fifth card off the rank of the four, where it would repeat
            // one of them.
            cards.push_back(Id(1 + (four + Below(12)) % 13, Below(4)));
            break;
        }
        }
        return cards;
    }

    // The cards at random positions of a 13-entry list.
    HandList Scattered(const Cards& cards)
    {
        int positions[13];
        for (int i = 0; i < 13; ++i)
            positions[i] = i;
        // Shuffled positions are distinct, so no card overwrites another; at most 13 cards fit.
        std::shuffle(positions, positions + 13, m_rng);
        HandList list;
        list.fill(-1);
        for (size_t i = 0; i < cards.size(); ++i)
            list[static_cast<size_t>(positions[i])] = cards[i];
        return list;
    }

    static HandList ToList(const Cards& cards)
    {
        HandList list;
        list.fill(-1);
        // The cards fill the front in their given order and the rest stays -1. There must be no
        // more than 13.
        std::copy(cards.begin(), cards.end(), list.begin());
        return list;
    }

    // Lets a test shuffle with the same engine, so its draws repeat with the seed too.
    std::mt19937& Rng() { return m_rng; }

private:
    std::mt19937 m_rng;
};

// Two plays from one deck cannot hold the same card, so the tests compare only plays that pass
// this.
bool Disjoint(const Cards& a, const Cards& b)
{
    for (int id : a) {
        if (std::find(b.begin(), b.end(), id) != b.end())
            return false;
    }
    return true;
}

// The answer is from a's side: 1 when a beats b, -1 when it does not, PLAY_NOT_COMPARABLE when the
// two cannot be set against each other. ComparePlays needs both classifications beforehand.
int Compared(const CRiloTable& table, const Cards& a, const Cards& b)
{
    const HandList listA = CPlayMaker::ToList(a);
    const HandList listB = CPlayMaker::ToList(b);
    return table.ComparePlays(13, listA.data(), ClassifyList(table, listA), listB.data(), ClassifyList(table, listB));
}

// A straight flush has a type of its own and does not count here. The first card's suit stands for
// the whole flush.
bool SameSuitFlushes(const CRiloTable& table, const Cards& a, const Cards& b)
{
    return ClassifyList(table, CPlayMaker::ToList(a)).nType == PLAY_FLUSH
        && ClassifyList(table, CPlayMaker::ToList(b)).nType == PLAY_FLUSH && CardSuit(a[0]) == CardSuit(b[0]);
}

int CardsOfType(int type)
{
    switch (type) {
    case PLAY_SINGLE:
        return 1;
    case PLAY_PAIR:
        return 2;
    case PLAY_TRIPLE:
        return 3;
    case PLAY_BOMB:
        return 4;
    case PLAY_FULL_HOUSE:
    case PLAY_FOUR_PLUS_ONE:
    case PLAY_RUN:
    case PLAY_FLUSH:
    case PLAY_STRAIGHT_FLUSH:
        return 5;
    // 0 covers both no play and a type unknown here; the random-list test tells them apart by the
    // type itself.
    default:
        return 0;
    }
}
} // namespace

TEST_CASE("Of two disjoint plays of one size exactly one beats the other")
{
    CRiloTable table;
    CPlayMaker maker(20240501);
    for (int size = 1; size <= 5; ++size) {
        for (int round = 0; round < 3000; ++round) {
            const Cards a = maker.Play(size);
            Cards b;
            do
                b = maker.Play(size);
            while (!Disjoint(a, b));
            const int forward = Compared(table, a, b);
            const int backward = Compared(table, b, a);
            CAPTURE(size);
            CAPTURE(a[0]);
            CAPTURE(b[0]);
            // The one exception to the title: neither of two flushes in one suit beats the other,
            // so both directions answer -1.
            if (SameSuitFlushes(table, a, b)) {
                CHECK(forward == -1);
                CHECK(backward == -1);
            } else {
                REQUIRE(((forward == 1 && backward == -1) || (forward == -1 && backward == 1)));
            }
        }
    }
}

TEST_CASE("Two flushes of one suit never beat each other")
{
    CRiloTable table;
    CPlayMaker maker(8);
    int flushes = 0;
    for (int round = 0; round < 500; ++round) {
        int ranks[13];
        for (int i = 0; i < 13; ++i)
            ranks[i] = i + 1;
        std::shuffle(ranks, ranks + 13, maker.Rng());
        const int suit = maker.Below(4);
        Cards a, b;
        for (int i = 0; i < 5; ++i) {
            // Entries 0 to 4 and 5 to 9 of one shuffled list, so the two flushes share no card.
            a.push_back(Id(ranks[i], suit));
            b.push_back(Id(ranks[i + 5], suit));
        }
        if (!SameSuitFlushes(table, a, b))
            continue; // one of them is a straight flush
        ++flushes;
        CHECK(Compared(table, a, b) == -1);
        CHECK(Compared(table, b, a) == -1);
    }
    // Guards against a test that skips nearly everything. Only 8 of the 1287 sets of five ranks
    // are runs, so about 6 of the 500 rounds should drop out.
    CHECK(flushes > 400);
}

TEST_CASE("Beating is transitive among five-card plays")
{
    CRiloTable table;
    CPlayMaker maker(77);
    int chains = 0;
    for (int round = 0; round < 4000; ++round) {
        const Cards a = maker.Play(5);
        const Cards b = maker.Play(5);
        const Cards c = maker.Play(5);
        // All three pairs must be disjoint, since a is compared with c as well.
        if (!Disjoint(a, b) || !Disjoint(b, c) || !Disjoint(a, c))
            continue;
        if (Compared(table, a, b) == 1 && Compared(table, b, c) == 1) {
            ++chains;
            CHECK(Compared(table, a, c) == 1);
        }
    }
    // Only rounds where a beats b and b beats c test anything, so enough of them must have
    // occurred.
    CHECK(chains > 100);
}

TEST_CASE("Singles order by rank, then suit")
{
    CRiloTable table;
    for (int a = 0; a < 52; ++a) {
        for (int b = 0; b < 52; ++b) {
            if (a == b)
                continue;
            // Four steps per rank let the suit decide only within a rank: rank 3 with suit 3 gives
            // 15, rank 4 with suit 0 gives 16.
            const int keyA = CardRank(a) * 4 + CardSuit(a);
            const int keyB = CardRank(b) * 4 + CardSuit(b);
            CAPTURE(a);
            CAPTURE(b);
            REQUIRE(Compared(table, {a}, {b}) == (keyA > keyB ? 1 : -1));
            REQUIRE(table.CompareCards(a, b) == (keyA > keyB ? 1 : -1));
        }
    }
}

TEST_CASE("Pairs order by rank, then by their higher suit")
{
    CRiloTable table;
    CPlayMaker maker(5);
    for (int round = 0; round < 2000; ++round) {
        const Cards a = maker.Play(2);
        const Cards b = maker.Play(2);
        if (!Disjoint(a, b))
            continue;
        // Two disjoint pairs of one rank share out its four suits, so their higher suits differ
        // and the keys never tie: suits 0 and 3 beat 1 and 2.
        const auto key = [](const Cards& pair) {
            return CardRank(pair[0]) * 4 + std::max(CardSuit(pair[0]), CardSuit(pair[1]));
        };
        CHECK(Compared(table, a, b) == (key(a) > key(b) ? 1 : -1));
    }
}

TEST_CASE("Plays of different sizes are not comparable")
{
    CRiloTable table;
    CPlayMaker maker(99);
    for (int round = 0; round < 2000; ++round) {
        const int sizeA = 1 + maker.Below(5);
        // Always another size: the offset of 0 to 3 never completes the circle of five. For sizeA
        // = 5 it gives 1 to 4.
        const int sizeB = 1 + (sizeA + maker.Below(4)) % 5;
        REQUIRE(sizeA != sizeB);
        const Cards a = maker.Play(sizeA);
        const Cards b = maker.Play(sizeB);
        CHECK(Compared(table, a, b) == PLAY_NOT_COMPARABLE);
        CHECK(Compared(table, b, a) == PLAY_NOT_COMPARABLE);
    }
}

TEST_CASE("The positions of the ids in the list do not matter")
{
    CRiloTable table;
    CPlayMaker maker(4242);
    for (int round = 0; round < 5000; ++round) {
        Cards cards;
        if (round % 2 == 0) {
            cards = maker.Play(1 + maker.Below(5));
        } else { // any distinct cards, mostly no play
            int deck[52];
            for (int i = 0; i < 52; ++i)
                deck[i] = i;
            std::shuffle(deck, deck + 52, maker.Rng());
            // One to seven cards, so lists longer than any play are covered too.
            cards.assign(deck, deck + 1 + maker.Below(7));
        }
        const PlayInfo front = ClassifyList(table, CPlayMaker::ToList(cards));
        const PlayInfo scattered = ClassifyList(table, maker.Scattered(cards));
        CAPTURE(round);
        // Compares the whole structure byte by byte, not just type and value.
        REQUIRE(memcmp(&front, &scattered, sizeof(PlayInfo)) == 0);
    }
}

TEST_CASE("Random lists from outside stay within the rules")
{
    CRiloTable table;
    CPlayMaker maker(31337);
    // An engine of its own, so the plays drawn for comparison do not shift the random lists.
    CPlayMaker others(1);
    std::uniform_int_distribution<int> anyInt(INT_MIN, INT_MAX);
    for (int round = 0; round < 100000; ++round) {
        const int n = maker.Below(14);
        std::unique_ptr<int[]> ids(new int[static_cast<size_t>(n) + 1]);
        for (int i = 0; i < n; ++i) {
            // One entry in eight is any integer, three are empty and half are near the deck. In
            // every third round these reach 53, so the ids 52 and 53 just past its end occur.
            switch (maker.Below(8)) {
            case 0:
                ids[static_cast<size_t>(i)] = anyInt(maker.Rng());
                break;
            case 1:
            case 2:
            case 3:
                ids[static_cast<size_t>(i)] = -1;
                break;
            default:
                ids[static_cast<size_t>(i)] = maker.Below(round % 3 == 0 ? 54 : 52);
                break;
            }
        }
        PlayInfo info;
        const int type = table.Classify(n, ids.get(), info);
        REQUIRE(type == info.nType);
        const int size = CardsOfType(type);
        // A type that CardsOfType does not know would give size 0 and fail here.
        REQUIRE((type == 0 || size != 0));
        if (type == 0) {
            CHECK(info.nValue == 0);
            continue;
        }
        Cards cards;
        for (int i = 0; i < n; ++i) {
            if (ids[static_cast<size_t>(i)] != -1)
                cards.push_back(ids[static_cast<size_t>(i)]);
        }
        // A list accepted as a play must hold exactly its cards and otherwise -1. Any other
        // foreign value, or a card given twice, has to make it no play.
        REQUIRE(static_cast<int>(cards.size()) == size);
        for (int id : cards)
            REQUIRE((id >= 0 && id <= 51));
        // Sorting brings equal ids together, which adjacent_find needs to see a duplicate.
        std::sort(cards.begin(), cards.end());
        REQUIRE(std::adjacent_find(cards.begin(), cards.end()) == cards.end());
        if (type == PLAY_RUN || type == PLAY_STRAIGHT_FLUSH)
            CHECK((info.nValue >= 40 && info.nValue <= 113));
        else if (type == PLAY_FLUSH)
            CHECK(info.nValue == 0);
        else
            CHECK((info.nValue >= 1 && info.nValue <= 13));

        // Against a play of the same count it answers 1, -1 or -2, never 0.
        const Cards other = others.Play(size);
        if (!Disjoint(cards, other))
            continue;
        const HandList otherList = CPlayMaker::ToList(other);
        const PlayInfo otherInfo = ClassifyList(table, otherList);
        const int result = table.ComparePlays(n, ids.get(), info, otherList.data(), otherInfo);
        CHECK((result == 1 || result == -1 || result == -2));
    }
}
