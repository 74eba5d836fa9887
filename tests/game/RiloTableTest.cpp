// The game's rules: card model, classification, comparison and the helpers
// of the hint search. Card ids: 3..K, A, 2 of diamonds are 1..12, 0; clubs
// add 13, hearts 26, spades 39.
#include "tests/rules/RulesFixtures.h"
#include "rules/TableHelpers.h"

#include <doctest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {
// The using declarations make inherited members public without adding data or behaviour, so the
// tests look at the real table's state. They compile only while the base class keeps these members
// accessible to derived classes; making one private there breaks this class.
class CPeekTable : public CRiloTable {
public:
    using CRiloTable::m_anLastRound;
    using CRiloTable::m_anRunMin;
    using CRiloTable::m_anTotals;
    using CRiloTable::m_aSeat;
    using CRiloTable::m_bCard1Played;
    using CRiloTable::m_dwOptions;
    using CRiloTable::m_nBidHigh;
    using CRiloTable::m_nBidLow;
    using CRiloTable::m_nCard1Holder;
    using CRiloTable::m_nCardCount;
    using CRiloTable::m_nChairCount;
    using CRiloTable::m_nDefaultBid;
    using CRiloTable::m_nKindCount;
    using CRiloTable::m_nMultiplier;
    using CRiloTable::m_nRecordTag;
    using CRiloTable::m_nSpade2Holder;
    using CRiloTable::m_nStatusValue1;
    using CRiloTable::m_nStatusValue2;
    using CRiloTable::m_nTurnSeconds;
    using CRiloTable::m_nWinningBid;
};

// Classifies exactly n entries from an array of that length, so that a read
// past n is a sanitizer report.
PlayInfo ClassifyExact(const CRiloTable& table, const std::vector<int>& ids)
{
    // The array has one entry more than the list, and new int[] leaves it uninitialised. The count
    // handed to Classify leaves that entry out, so its content must never influence the result.
    std::unique_ptr<int[]> exact(new int[ids.size() + 1]);
    std::copy(ids.begin(), ids.end(), exact.get());
    PlayInfo info;
    table.Classify(static_cast<int>(ids.size()), exact.get(), info);
    return info;
}
} // namespace

TEST_CASE("Card suits and ranks")
{
    // The suit is id / 13 and the rank id % 13, with remainder 0 read as 13, which puts the two
    // above the ace at 12. So id 14 is suit 1, rank 1, and id 13 is suit 1, rank 13. The ids -1
    // and 52 lie just outside the deck; like the extreme ints they give suit -1 and rank 0,
    // neither of which belongs to a real card.
    struct Case {
        int id, suit, rank;
    } cases[] = {
        {0, 0, 13}, {1, 0, 1}, {12, 0, 12}, {13, 1, 13}, {14, 1, 1}, {39, 3, 13}, {50, 3, 11}, {51, 3, 12},
        {-1, -1, 0}, {52, -1, 0}, {INT_MAX, -1, 0}, {INT_MIN, -1, 0},
    };
    CRiloTable table;
    for (const Case& c : cases) {
        CAPTURE(c.id);
        // The free functions and the table's methods are held to the same answers, so a change to
        // one pair has to be made in the other.
        CHECK(CardSuit(c.id) == c.suit);
        CHECK(CardRank(c.id) == c.rank);
        CHECK(table.GetCardSuit(c.id) == c.suit);
        CHECK(table.GetCardRank(c.id) == c.rank);
    }
}

TEST_CASE("The table is built with the game's arguments")
{
    CPeekTable table;
    CHECK(table.m_nRecordTag == -1);
    CHECK(table.m_nChairCount == 4);
    CHECK(table.m_dwOptions == TABLE_OPTION_RUN_WRAPS_LOW);
    CHECK(table.m_nCardCount == 52);
    CHECK(table.m_nKindCount == 56);
    CHECK(table.m_anRunMin[1] == 4);
    CHECK(table.m_anRunMin[10] == 3);
    CHECK(table.m_anRunMin[11] == 0);
    CHECK(table.m_nTurnSeconds == 20);
    CHECK(table.m_nStatusValue1 == 4);
    CHECK(table.m_nStatusValue2 == 2);
    CHECK(table.m_nBidHigh == 400);
    CHECK(table.m_nBidLow == 0);
    CHECK(table.m_nDefaultBid == 100);
    // The winning bid starts out equal to the default bid, before anyone has bid.
    CHECK(table.m_nWinningBid == 100);
    CHECK(table.GetCardsPerChair() == 13);
    // A new table has no status bits and no current chair. The chair is -1 because 0 is a valid
    // chair.
    CHECK(table.GetStatus() == 0);
    CHECK(table.GetCurrentChair() == -1);
}

TEST_CASE("The game's resets: the seats keep their win and finished bytes")
{
    CPeekTable table;
    for (int chair = 0; chair < 4; ++chair) {
        const SeatRecord& seat = table.m_aSeat[chair];
        CHECK(seat.nChair == chair);
        CHECK(seat.nMinusOne == -1);
        CHECK(seat.nZero == 0);
        // 255 stands for not finished, as 0 is already the place of the first chair to go out.
        CHECK(seat.nFinishOrder == 255);
        CHECK(seat.nTeam == 0);
        CHECK(seat.bWin == 0);
        CHECK(seat.bFinished == 0);
    }
    CHECK(table.m_nCard1Holder == -1);
    CHECK(table.m_nMultiplier == 1);

    // Every field checked after the reset first gets a value other than its starting one.
    // Otherwise a field that was never cleared would look the same as one that was, and a kept
    // field the same as a cleared one.
    table.m_aSeat[2].bWin = 1;
    table.m_aSeat[2].bFinished = 1;
    table.m_aSeat[2].nFinishOrder = 0;
    table.m_aSeat[2].nTeam = 1;
    table.m_nSpade2Holder = 2;
    table.m_bCard1Played = TRUE;
    table.m_nMultiplier = 4;
    table.m_anTotals[1] = 7;
    table.m_anLastRound[1] = 3;
    table.SetStatus(TABLE_STATUS_SOLO);

    // With FALSE the state of the round goes: finish order, team, special card data, multiplier
    // and status. Totals and last round scores stay, and so do the win and finished bytes, which
    // means that code reading those two after this call still sees the previous round's values.
    table.Reset(FALSE);
    CHECK(table.m_aSeat[2].bWin == 1);
    CHECK(table.m_aSeat[2].bFinished == 1);
    CHECK(table.m_aSeat[2].nFinishOrder == 255);
    CHECK(table.m_aSeat[2].nTeam == 0);
    CHECK(table.m_nSpade2Holder == -1);
    CHECK_FALSE(table.m_bCard1Played);
    CHECK(table.m_nMultiplier == 1);
    CHECK(table.m_anTotals[1] == 7);
    CHECK(table.m_anLastRound[1] == 3);
    CHECK(table.GetStatus() == 0);

    // TRUE clears the totals and the last round scores in addition.
    table.Reset(TRUE);
    CHECK(table.m_anTotals[1] == 0);
    CHECK(table.m_anLastRound[1] == 0);

    table.m_anTotals[3] = 5;
    table.m_nMultiplier = 2;
    table.SetStatus(TABLE_STATUS_PLAYING);
    // ResetGame takes no flag and clears the totals together with the multiplier and the status.
    table.ResetGame();
    CHECK(table.m_anTotals[3] == 0);
    CHECK(table.m_nMultiplier == 1);
    CHECK(table.GetStatus() == 0);
}

TEST_CASE("Classification of the game's plays")
{
    // For runs and straight flushes the value is ten times the top card's rank plus its suit. 9d
    // 10c Jh Qs Kc has the king of clubs on top, rank 11 and suit 1, giving 111; 3d 4c 5h 6s gives
    // 50 with the 7d and 53 with the 7s. In 2d 3c 4h 5s 6d the two counts as low, so the six is on
    // top and the value is 40. Groups use the rank of the largest group, flushes have 0, and the
    // extra of four plus one is the rank of the odd card.
    struct Case {
        const char* name;
        std::vector<int> ids;
        int type, value, extra;
    } cases[] = {
        {"7d", {5}, PLAY_SINGLE, 5, 0},
        {"2s", {39}, PLAY_SINGLE, 13, 0},
        {"2d", {0}, PLAY_SINGLE, 13, 0},
        {"7d 7c", {5, 18}, PLAY_PAIR, 5, 0},
        {"7d 8d", {5, 6}, 0, 0, 0},
        {"7d 7c 7h", {5, 18, 31}, PLAY_TRIPLE, 5, 0},
        {"7d 7c 7h 7s", {5, 18, 31, 44}, PLAY_BOMB, 5, 0},
        {"three and one", {5, 18, 31, 1}, 0, 0, 0},
        {"two pairs", {5, 18, 1, 14}, 0, 0, 0},
        {"full house of sevens", {5, 18, 31, 1, 14}, PLAY_FULL_HOUSE, 5, 0},
        {"full house of threes", {1, 14, 27, 5, 18}, PLAY_FULL_HOUSE, 1, 0},
        {"four sevens and a three", {5, 18, 31, 44, 1}, PLAY_FOUR_PLUS_ONE, 5, 1},
        {"four threes and a seven", {1, 14, 27, 40, 5}, PLAY_FOUR_PLUS_ONE, 1, 5},
        {"9d 10c Jh Qs Kc", {7, 21, 35, 49, 24}, PLAY_RUN, 111, 0},
        {"3d 4c 5h 6s 7d", {1, 15, 29, 43, 5}, PLAY_RUN, 50, 0},
        {"3d 4c 5h 6s 7s", {1, 15, 29, 43, 44}, PLAY_RUN, 53, 0},
        {"2d 3c 4h 5s 6d: the six is the top", {0, 14, 28, 42, 4}, PLAY_RUN, 40, 0},
        {"10d Jc Qh Ks Ad: the ace never runs", {8, 22, 36, 50, 12}, 0, 0, 0},
        {"10s Js Qs Ks As: a flush only", {47, 48, 49, 50, 51}, PLAY_FLUSH, 0, 0},
        {"10d Jc Qh Kd 2s", {8, 22, 36, 11, 39}, 0, 0, 0},
        {"Jd Qc Kh Ad 2s", {9, 23, 37, 12, 39}, 0, 0, 0},
        {"Ad 2c 3h 4s 5d", {12, 13, 27, 41, 3}, 0, 0, 0},
        {"2d 3c 4h 5s 7d", {0, 14, 28, 42, 5}, 0, 0, 0},
        {"3d 4c 5h 6s 8d", {1, 15, 29, 43, 6}, 0, 0, 0},
        {"two pairs and one", {5, 18, 6, 19, 1}, 0, 0, 0},
        {"3h 5h 7h 9h Jh", {27, 29, 31, 33, 35}, PLAY_FLUSH, 0, 0},
        {"3h 4h 5h 6h 7h", {27, 28, 29, 30, 31}, PLAY_STRAIGHT_FLUSH, 52, 0},
        {"2h 3h 4h 5h 6h", {26, 27, 28, 29, 30}, PLAY_STRAIGHT_FLUSH, 42, 0},
        {"9s 10s Js Qs Ks", {46, 47, 48, 49, 50}, PLAY_STRAIGHT_FLUSH, 113, 0},
        {"four cards of a run", {1, 15, 29, 43}, 0, 0, 0},
        {"a run of six", {1, 15, 29, 43, 5, 19}, 0, 0, 0},
        {"a flush of six", {27, 29, 31, 33, 35, 37}, 0, 0, 0},
        {"a bomb and a pair", {5, 18, 31, 44, 1, 14}, 0, 0, 0},
        {"nothing", {}, 0, 0, 0},
    };
    CRiloTable table;
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // The list below has 13 entries and std::copy checks no bounds, so a longer case has to
        // stop the test here.
        REQUIRE(c.ids.size() <= 13);
        HandList list;
        list.fill(-1);
        std::copy(c.ids.begin(), c.ids.end(), list.begin());
        PlayInfo info;
        // Each case is classified twice, once padded with -1 to 13 entries and once at its exact
        // length. Both must give the same type, so the padding may not count as cards.
        CHECK(table.Classify(13, list.data(), info) == c.type);
        CHECK(info.nType == c.type);
        CHECK(info.nValue == c.value);
        CHECK(info.nExtra == c.extra);
        CHECK(info.nWild == 0);
        CHECK(ClassifyExact(table, c.ids).nType == c.type);
    }
}

TEST_CASE("Lists from outside: bad ids, repeats, lengths and padding")
{
    // Three rules are at work. An id outside the deck spoils the whole list and is not skipped: 5,
    // 18, 100 is no pair. An id given twice does the same, so four times 5 is no bomb. The padding
    // value -1 is passed over wherever it stands, so 5 and 18 still form a pair with eleven
    // paddings between them.
    struct Case {
        const char* name;
        std::vector<int> ids;
        int type;
    } cases[] = {
        {"id 52", {52}, 0},
        {"id -2", {-2}, 0},
        {"largest id", {INT_MAX}, 0},
        {"smallest id", {INT_MIN}, 0},
        {"a pair beside a bad id", {5, 18, 100}, 0},
        {"a bomb beside a bad id", {5, 18, 31, 44, -7}, 0},
        {"one id twice", {5, 5}, 0},
        {"one id four times", {5, 5, 5, 5}, 0},
        {"one id five times", {5, 5, 5, 5, 5}, 0},
        {"a repeat inside a flush", {27, 29, 31, 33, 27}, 0},
        {"a pair with the padding between", {5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 18}, PLAY_PAIR},
        {"a flush behind the padding", {-1, -1, -1, 27, 29, 31, 33, 35}, PLAY_FLUSH},
        {"a straight flush behind the padding", {-1, 27, -1, 28, 29, -1, 30, 31}, PLAY_STRAIGHT_FLUSH},
        {"only padding", {-1, -1}, 0},
        {"one card, one entry", {1}, PLAY_SINGLE},
        {"a pair in two entries", {5, 18}, PLAY_PAIR},
        {"a flush in five entries", {27, 29, 31, 33, 35}, PLAY_FLUSH},
    };
    CRiloTable table;
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CHECK(ClassifyExact(table, c.ids).nType == c.type);
    }

    PlayInfo info;
    // The array holds a valid single card, so only the count can be the reason for the 0.
    const int one[] = {5};
    CHECK(table.Classify(0, one, info) == 0);
    CHECK(table.Classify(-5, one, info) == 0);

    // All 64 entries count: five cards of a run in the first 13 and a sixth
    // further on is a list of six cards.
    int wide[CARD_TABLE_SIZE];
    // The padding has to go in before the cards are copied, since it fills all the entries.
    FillMinusOne(wide, CARD_TABLE_SIZE);
    const int run[] = {1, 15, 29, 43, 5};
    std::copy(run, run + 5, wide);
    CHECK(table.Classify(CARD_TABLE_SIZE, wide, info) == PLAY_RUN);
    // Card 19 is the 8c, which would lengthen the run 3-4-5-6-7 to six cards, and a run has
    // exactly five. With a count of 13 the entry at index 40 is not looked at, and the run is
    // valid again.
    wide[40] = 19;
    CHECK(table.Classify(CARD_TABLE_SIZE, wide, info) == 0);
    CHECK(table.Classify(13, wide, info) == PLAY_RUN);
}

TEST_CASE("Comparison of the game's plays")
{
    // 1 means that the first play beats the second, -1 that it does not, and -2 that the two
    // cannot meet because their sizes differ or one of them is no play. Two flushes of one suit
    // give -1 in both directions, so the result is not a total order and must not be used as one
    // for sorting. Equal ranks are settled by the highest suit: 7s 7d beats 7h 7c because spades
    // (3) are above hearts (2).
    struct Case {
        const char* name;
        std::vector<int> a, b;
        int forward, backward;
    } cases[] = {
        {"7s over 7h", {44}, {31}, 1, -1},
        {"8d over 7s", {6}, {44}, 1, -1},
        {"2s over Ad", {39}, {12}, 1, -1},
        {"2d over 3d", {0}, {1}, 1, -1},
        {"pair with the spade", {44, 5}, {31, 18}, 1, -1},
        {"pairs by rank", {6, 19}, {44, 31}, 1, -1},
        {"triples", {6, 19, 32}, {44, 31, 18}, 1, -1},
        {"bombs", {6, 19, 32, 45}, {44, 31, 18, 5}, 1, -1},
        {"single and pair", {5}, {18, 31}, -2, -2},
        {"bomb and triple", {5, 18, 31, 44}, {11, 24, 37}, -2, -2},
        {"a bomb never meets five cards", {5, 18, 31, 44}, {1, 15, 29, 43, 6}, -2, -2},
        {"flush over run", {14, 16, 18, 20, 22}, {1, 15, 29, 43, 5}, 1, -1},
        {"runs by top card", {2, 16, 30, 44, 6}, {1, 15, 29, 43, 18}, 1, -1},
        {"runs with one top rank, by its suit", {14, 2, 3, 4, 31}, {1, 15, 29, 43, 5}, 1, -1},
        {"2-3-4-5-6 is the lowest run", {1, 15, 29, 43, 5}, {0, 14, 28, 42, 17}, 1, -1},
        {"flushes by suit", {40, 42, 44, 46, 48}, {27, 29, 31, 33, 35}, 1, -1},
        {"flushes of one suit never beat", {28, 30, 32, 34, 36}, {27, 29, 31, 33, 35}, -1, -1},
        {"full house over flush", {5, 18, 31, 1, 14}, {40, 42, 44, 46, 48}, 1, -1},
        {"four plus one over full house", {7, 20, 33, 46, 1}, {44, 18, 31, 27, 14}, 1, -1},
        {"straight flush over four plus one", {27, 28, 29, 30, 31}, {7, 20, 33, 46, 1}, 1, -1},
        {"full houses by the three", {6, 19, 32, 2, 15}, {44, 31, 18, 50, 24}, 1, -1},
        {"four plus one by the four", {11, 24, 37, 50, 1}, {10, 23, 36, 49, 14}, 1, -1},
        {"straight flushes by top card", {41, 42, 43, 44, 45}, {27, 28, 29, 30, 31}, 1, -1},
        {"2-3-4-5-6 is the lowest straight flush", {27, 28, 29, 30, 31}, {39, 40, 41, 42, 43}, 1, -1},
        {"the highest straight flush", {46, 47, 48, 49, 50}, {27, 28, 29, 30, 31}, 1, -1},
        {"no play against a run", {5, 18, 31, 1, 19}, {14, 28, 42, 4, 44}, -2, -2},
        {"no play against a flush", {5, 19, 33, 8, 49}, {14, 16, 18, 20, 22}, -2, -2},
        {"no play against a single", {52}, {5}, -2, -2},
    };
    CRiloTable table;
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        HandList listA, listB;
        listA.fill(-1);
        listB.fill(-1);
        std::copy(c.a.begin(), c.a.end(), listA.begin());
        std::copy(c.b.begin(), c.b.end(), listB.begin());
        // ComparePlays receives each list together with its classification. The two must belong
        // together, so the info is always made from the very list that is passed with it.
        const PlayInfo infoA = ClassifyList(table, listA);
        const PlayInfo infoB = ClassifyList(table, listB);
        CHECK(table.ComparePlays(13, listA.data(), infoA, listB.data(), infoB) == c.forward);
        // Swapping lists and infos together asks the opposite question. The expected answer is
        // stored for each case because it is not simply the first one negated: -2 stays -2.
        CHECK(table.ComparePlays(13, listB.data(), infoB, listA.data(), infoA) == c.backward);
    }
}

TEST_CASE("Five-card types in order: run, flush, full house, four plus one, straight flush")
{
    // The cards are chosen so that the type has to decide and not the height of the cards. The
    // straight flush reaches only to the 7h, yet it must beat four jacks, and the full house of
    // nines must beat a flush with a queen.
    const std::vector<std::vector<int>> ordered = {
        {1, 15, 42, 43, 5},    // run 3d 4c 5s 6s 7d
        {14, 16, 18, 20, 23},  // flush 3c 5c 7c 9c Qc
        {7, 33, 46, 11, 37},   // full house 9d 9h 9s Kd Kh
        {9, 22, 35, 48, 2},    // four jacks and 4d
        {27, 28, 29, 30, 31},  // straight flush 3h..7h
    };
    // Parallel to the list above: types[i] is the type expected for ordered[i], so a new entry is
    // needed in both, at the same index.
    const int types[] = {PLAY_RUN, PLAY_FLUSH, PLAY_FULL_HOUSE, PLAY_FOUR_PLUS_ONE, PLAY_STRAIGHT_FLUSH};
    CRiloTable table;
    std::vector<HandList> lists;
    std::vector<PlayInfo> infos;
    for (size_t i = 0; i < ordered.size(); ++i) {
        HandList list;
        list.fill(-1);
        std::copy(ordered[i].begin(), ordered[i].end(), list.begin());
        lists.push_back(list);
        infos.push_back(ClassifyList(table, list));
        // If a list were classified as something else, the comparisons below would test the wrong
        // pair of types, so the test stops here.
        REQUIRE(infos.back().nType == types[i]);
    }
    // Goes through every pair in both directions, 20 comparisons for five plays. The position in
    // the list is the strength, so the play with the larger index has to win.
    for (size_t i = 0; i < lists.size(); ++i) {
        for (size_t j = 0; j < lists.size(); ++j) {
            if (i == j)
                continue;
            CAPTURE(i);
            CAPTURE(j);
            CHECK(table.ComparePlays(13, lists[i].data(), infos[i], lists[j].data(), infos[j]) == (i > j ? 1 : -1));
        }
    }
}

TEST_CASE("One-card helpers of the game")
{
    CRiloTable table;
    CHECK(table.CompareCards(39, 0) == PLAY_BEATS); // the spade two over the diamond two
    CHECK(table.CompareCards(0, 39) == PLAY_LOSES);
    CHECK(table.CompareCards(44, 44) == PLAY_EQUAL);
    CHECK(table.ValueOfCard(0) == 13);
    CHECK(table.ValueOfCard(-1) == 0);
    // These are 7h, 2d and 7s. The highest is the 2d, and the 0 returned is its card id, not its
    // index, which is 1. As 0 is a real card, callers cannot treat it as meaning none.
    const int ids[] = {31, 0, 44};
    CHECK(table.HighestCard(ids, 3) == 0);
    CHECK(table.CardBeatsHighest(39, ids, 3));
    // The highest card of the list passes against itself, so the test is "at least as high" and
    // not strictly higher. The ace of diamonds, one rank lower, fails.
    CHECK(table.CardBeatsHighest(0, ids, 3));
    CHECK_FALSE(table.CardBeatsHighest(12, ids, 3));
}

TEST_CASE("CompareCounts: a short play against a longer one")
{
    CRiloTable table;
    const HandList one = List13({5});
    const HandList two = List13({5, 18});
    const HandList three = List13({5, 18, 31});
    const HandList five = List13({1, 15, 29, 43, 5});
    // 52 and 99 are outside the deck and are not counted, so this list is as long as a single
    // card.
    const HandList bad = List13({52, 99, 5});
    // The result is -1 when one or two cards stand against a longer play and 0 in the other
    // pairings here, including three cards against five. A 0 therefore does not mean equal counts.
    CHECK(table.CompareCounts(one.data(), 13, three.data(), 13) == -1);
    CHECK(table.CompareCounts(two.data(), 13, three.data(), 13) == -1);
    CHECK(table.CompareCounts(two.data(), 13, two.data(), 13) == 0);
    CHECK(table.CompareCounts(three.data(), 13, five.data(), 13) == 0);
    CHECK(table.CompareCounts(five.data(), 13, one.data(), 13) == 0);
    CHECK(table.CompareCounts(bad.data(), 13, two.data(), 13) == -1); // one card counts
    // The count limits what is read: with 1 only the first card of the pair is seen, so it
    // compares as one card against two.
    CHECK(table.CompareCounts(two.data(), 1, two.data(), 13) == -1);
}

TEST_CASE("The game's rank lookups, values and extras")
{
    CRiloTable table;
    // Each pair is a rank and its number of cards. Ranks 3 and 7 both hold two, and the higher one
    // is returned. When no rank has the wanted count the answer is 0, which is no card's rank.
    const auto counts = RankCounts({{3, 2}, {7, 2}, {9, 1}});
    CHECK(table.FindRankWithCount(counts.data(), 2) == 7); // the highest
    CHECK(table.FindRankWithCount(counts.data(), 4) == 0);
    // The same counts give different values depending on the type passed: 5 for four plus one, 1
    // for a bomb, 0 for a flush. The method trusts its argument and does not work out the type, so
    // the caller has to classify first.
    const auto fourPlusOne = RankCounts({{5, 4}, {1, 1}});
    CHECK(table.GetPlayValue(fourPlusOne.data(), PLAY_FOUR_PLUS_ONE) == 5);
    CHECK(table.GetPlayValue(fourPlusOne.data(), PLAY_BOMB) == 1); // the lowest rank present
    CHECK(table.GetPlayValue(fourPlusOne.data(), PLAY_FLUSH) == 0);
    // These are the ranks of 2-3-4-5-6, with the two as rank 13. The value -1 puts this run below
    // one that starts at rank 1. It is a different scale from the value Classify stores, which is
    // 40 or more for the same cards.
    const auto low = RankCounts({{13, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}});
    CHECK(table.GetPlayValue(low.data(), PLAY_RUN) == -1);
    CHECK(table.GetPlayValue(low.data(), PLAY_STRAIGHT_FLUSH) == -1);

    // Four ranks hold cards here, but the result for a multi run is 3, so one of them is not
    // counted. The extra of that type is the same number, and a change to one method shows in the
    // other.
    const auto multi = RankCounts({{3, 3}, {4, 3}, {5, 2}, {13, 4}});
    CHECK(table.CountRanks(multi.data(), PLAY_MULTI_RUN) == 3);
    CHECK(table.CountRanks(multi.data(), PLAY_PAIR) == 0);
    CHECK(table.GetTypeExtra(multi.data(), PLAY_MULTI_RUN) == 3);
    const auto pair = RankCounts({{12, 1}, {13, 1}});
    CHECK(table.GetTypeExtra(pair.data(), PLAY_JOKER_PAIR) == 5);
    // Four cards alone have extra 0. One more card of another rank raises it to 5, but only when
    // the type asked for is a bomb; as a run the same counts give 0.
    const auto bomb = RankCounts({{6, 4}});
    CHECK(table.GetTypeExtra(bomb.data(), PLAY_BOMB) == 0);
    const auto bigBomb = RankCounts({{6, 4}, {7, 1}});
    CHECK(table.GetTypeExtra(bigBomb.data(), PLAY_BOMB) == 5);
    CHECK(table.GetTypeExtra(bigBomb.data(), PLAY_RUN) == 0);
}

TEST_CASE("The hint search's counting helpers on a hand")
{
    CRiloTable table;
    // 3d 4c 5h 5s 6d 7c 7h 8s 2d 2c Ah Kd Qs
    const HandList hand = List13({1, 15, 29, 42, 4, 18, 31, 45, 0, 13, 38, 11, 49});
    // Counting goes in two steps: cards into kinds, then kinds into ranks. Each step returns how
    // many cards it counted, so 13 at both shows that none was lost. Rank 3 ends with two cards
    // (5h and 5s) and so does rank 13 (2d and 2c).
    int kinds[CARD_TABLE_SIZE] = {0};
    CHECK(table.CountCardsByKind(hand.data(), 13, kinds) == 13);
    int counts[CARD_TABLE_SIZE] = {0};
    CHECK(table.SumCountsByRank(kinds, counts) == 13);
    CHECK(counts[3] == 2);
    CHECK(counts[13] == 2);
    CHECK(table.SumKinds(kinds) == 13);

    // Five cards in a list of 13. The sum of 5 shows that the eight paddings do not enter the kind
    // counts.
    const HandList last = List13({2, 16, 30, 44, 6}); // 4d 5c 6h 7s 8d
    int lastKinds[CARD_TABLE_SIZE] = {0};
    table.CountCardsByKind(last.data(), 13, lastKinds);
    CHECK(table.SumKinds(lastKinds) == 5);

    // Window flags over candidate ranks, as the run step builds them.
    const auto window = RankCounts({{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}});
    CHECK(table.MatchRun(window.data(), 5, 1));
    CHECK(table.GetRunStart(window.data(), 1) == 2);
    // Five ranks are present, but 5 is missing between 4 and 6. The number of ranks is not enough;
    // they have to follow one another.
    const auto broken = RankCounts({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {6, 1}});
    CHECK_FALSE(table.MatchRun(broken.data(), 5, 1));
    const auto wrapped = RankCounts({{13, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}});
    // The last argument may be left out, as in the calls above. When given, it receives how many
    // ranks lie below rank 1, as a negative number: -1 for the two in front of 3-4-5-6, -2 when
    // the ace stands in front as well. GetRunStart gives the same -1 for the first of these, while
    // an ordinary run gives its lowest rank.
    int wrap = 0;
    CHECK(table.MatchRun(wrapped.data(), 5, 1, &wrap));
    CHECK(wrap == -1);
    CHECK(table.GetRunStart(wrapped.data(), 1) == -1);
    const auto aceTwo = RankCounts({{12, 1}, {13, 1}, {1, 1}, {2, 1}, {3, 1}});
    CHECK(table.MatchRun(aceTwo.data(), 5, 1, &wrap)); // the shape test allows it; Classify refuses the ace
    CHECK(wrap == -2);
}
