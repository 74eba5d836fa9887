// The engine's own play types, shape helpers and comparison, on the generic
// model of two packs with jokers (RulesFixtures.h).
#include "RulesFixtures.h"

#include <doctest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Gives the card id of a rank, by default in suit 0 of the first pack.
int G(int rank, int suit = 0, int pack = 0) { return CGenericTable::Card(rank, suit, pack); }
// The jokers are ranks 1 and 2 of a fifth suit row, number 4. The table counts them as ranks 15
// and 16, above the 13 ordinary ranks.
const int kLowJoker = 1;
const int kHighJoker = 2;
const int kJokerSuit = 4;

// Cards of the given ranks: the nth card of a rank takes suit n % 4 of pack n / 4.
std::vector<int> Ranks(std::initializer_list<int> ranks)
{
    std::vector<int> ids;
    // Indexed by rank 1 to 13, so jokers have to be built with G instead.
    int seen[14] = {0};
    for (int rank : ranks) {
        // n is the number of cards of this rank so far. Five fives become suits 0 to 3 of pack 0
        // and then suit 0 of pack 1, so no card is repeated. Two packs allow at most eight of a
        // rank.
        const int n = seen[rank]++;
        ids.push_back(G(rank, n % 4, n / 4));
    }
    return ids;
}

std::vector<int> Padded(std::vector<int> ids)
{
    // Takes its own copy and fills it with -1, the mark for an empty place, up to the length
    // passed to the table.
    ids.resize(CARD_TABLE_SIZE, -1);
    return ids;
}

// Answers the whole PlayInfo, since the tests look at value and wild flag as well as the type.
PlayInfo Classified(const CPlayTable& table, const std::vector<int>& ids)
{
    const std::vector<int> list = Padded(ids);
    PlayInfo info;
    table.Classify(CARD_TABLE_SIZE, list.data(), info);
    return info;
}

// Classifies both plays with the same table first, because ComparePlays takes the finished
// classifications along with the cards. The answer is from a's point of view.
int ComparedWith(const CPlayTable& table, const std::vector<int>& a, const std::vector<int>& b)
{
    const std::vector<int> listA = Padded(a);
    const std::vector<int> listB = Padded(b);
    return table.ComparePlays(CARD_TABLE_SIZE, listA.data(), Classified(table, a), listB.data(),
        Classified(table, b));
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Takes both jokers of both packs, four cards; one of each is not enough.
const std::vector<int> kJokerPair = {G(kLowJoker, kJokerSuit), G(kHighJoker, kJokerSuit),
    G(kLowJoker, kJokerSuit, 1), G(kHighJoker, kJokerSuit, 1)};
} // namespace

TEST_CASE("The engine's classification, in its order")
{
    struct Case {
        const char* name;
        // Bits as the rows show them: 2 lets a bomb carry a loose card, 4 lets the highest ranks
        // run below the lowest, and 8 bars the top rank from runs.
        DWORD options;
        std::vector<int> ids;
        int type;
        // A run counts by its lowest rank, a full house by its triple, and a run of full houses by
        // its highest triple. Ranks placed below the lowest make the value negative: 13, 1, 2, 3,
        // 4 gives -1 and 12, 13, 1, 2, 3 gives -2, so both rank under a run from 1.
        int value;
    } cases[] = {
        {"joker pair before anything else", 0, kJokerPair, PLAY_JOKER_PAIR, 17},
        {"one of each joker is no joker pair", 0, {G(kLowJoker, kJokerSuit), G(kHighJoker, kJokerSuit)}, 0, 0},
        {"four of a rank", 0, Ranks({5, 5, 5, 5}), PLAY_BOMB, 5},
        {"five of a rank", 0, Ranks({5, 5, 5, 5, 5}), PLAY_BOMB, 5},
        {"bomb with a loose card", 0, Ranks({5, 5, 5, 5, 9}), 0, 0},
        {"bomb with a loose card, option 2", 2, Ranks({5, 5, 5, 5, 9}), PLAY_BOMB, 5},
        {"bomb with a lower loose card, option 2", 2, Ranks({3, 5, 5, 5, 5}), PLAY_BOMB, 5},
        {"single", 0, Ranks({7}), PLAY_SINGLE, 7},
        {"pair", 0, Ranks({7, 7}), PLAY_PAIR, 7},
        {"two ranks", 0, Ranks({7, 8}), 0, 0},
        {"triple", 0, Ranks({7, 7, 7}), PLAY_TRIPLE, 7},
        {"run of five", 0, Ranks({3, 4, 5, 6, 7}), PLAY_RUN, 3},
        {"four in a row", 0, Ranks({3, 4, 5, 6}), 0, 0},
        {"run of six", 0, Ranks({3, 4, 5, 6, 7, 8}), PLAY_RUN, 3},
        {"run with a gap", 0, Ranks({3, 4, 5, 6, 8}), 0, 0},
        {"top of the ranks", 0, Ranks({9, 10, 11, 12, 13}), PLAY_RUN, 9},
        {"top rank barred, option 8", 8, Ranks({9, 10, 11, 12, 13}), 0, 0},
        {"below the top, option 8", 8, Ranks({8, 9, 10, 11, 12}), PLAY_RUN, 8},
        {"no wrap without option 4", 0, Ranks({13, 1, 2, 3, 4}), 0, 0},
        {"highest rank below the lowest", 4, Ranks({13, 1, 2, 3, 4}), PLAY_RUN, -1},
        {"two highest below the lowest", 4, Ranks({12, 13, 1, 2, 3}), PLAY_RUN, -2},
        {"wrap without the lowest rank", 4, Ranks({13, 2, 3, 4, 5}), 0, 0},
        {"ordinary run, option 4", 4, Ranks({5, 6, 7, 8, 9}), PLAY_RUN, 5},
        {"pair run", 0, Ranks({3, 3, 4, 4, 5, 5}), PLAY_PAIR_RUN, 3},
        {"two pairs in a row", 0, Ranks({3, 3, 4, 4}), 0, 0},
        {"triple run", 0, Ranks({3, 3, 3, 4, 4, 4}), PLAY_TRIPLE_RUN, 3},
        {"full house", 0, Ranks({7, 7, 7, 3, 3}), PLAY_FULL_HOUSE, 7},
        {"full house run", 0, Ranks({3, 3, 3, 4, 4, 4, 8, 8, 9, 9}), PLAY_FULL_HOUSE_RUN, 4},
        // A pair run and a triple run of different lengths are not one play.
        {"unequal halves", 0, Ranks({1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9}), 0, 0},
        {"nothing", 0, Ranks({3, 5, 7, 9, 11}), 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // A new table for each row, as the options are given to the constructor.
        CGenericTable table(c.options);
        const PlayInfo info = Classified(table, c.ids);
        CHECK(info.nType == c.type);
        CHECK(info.nValue == c.value);
        // No kind was made wild here, so even plays with jokers must not report one.
        CHECK(info.nWild == 0);
    }
}

TEST_CASE("Wild cards stand in for the missing cards")
{
    const int joker = G(kLowJoker, kJokerSuit);
    const int joker2 = G(kLowJoker, kJokerSuit, 1);
    struct Case {
        const char* name;
        std::vector<int> ids;
        int type;
        // The value is that of the completed play. With 4, 5, 6, 7 the wild card could be 3 or 8;
        // taking it as 8 gives a run from 4 rather than from 3.
        int value;
    } cases[] = {
        {"a wild card alone counts above every rank", {joker}, PLAY_SINGLE, 14},
        {"pair", Join({joker}, Ranks({5})), PLAY_PAIR, 5},
        {"triple", Join({joker}, Ranks({5, 5})), PLAY_TRIPLE, 5},
        {"bomb", Join({joker}, Ranks({5, 5, 5})), PLAY_BOMB, 5},
        {"run with a gap", Join({joker}, Ranks({3, 4, 6, 7})), PLAY_RUN, 3},
        {"run extended upwards is the better one", Join({joker}, Ranks({4, 5, 6, 7})), PLAY_RUN, 4},
        // The last placement tried (the top rank) makes no run; an earlier one did.
        {"a success before the last placement counts", Join({joker}, Ranks({3, 4, 5, 6})), PLAY_RUN, 3},
        {"pair run", Join({joker}, Ranks({3, 3, 4, 4, 5})), PLAY_PAIR_RUN, 3},
        {"triple run", Join({joker}, Ranks({3, 3, 3, 4, 4})), PLAY_TRIPLE_RUN, 3},
        {"full house on a three", Join({joker}, Ranks({7, 7, 7, 3})), PLAY_FULL_HOUSE, 7},
        {"full house on two pairs", Join({joker}, Ranks({7, 7, 3, 3})), PLAY_FULL_HOUSE, 3},
        {"full house with two wild cards", Join({joker, joker2}, Ranks({7, 7, 3})), PLAY_FULL_HOUSE, 7},
        {"wild cards do not mend two far ranks", Join({joker}, Ranks({3, 9})), 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CGenericTable table;
        // Makes only the low joker wild; the high joker stays an ordinary card.
        table.SetWildKinds({GENERIC_LOW_JOKER_KIND});
        const PlayInfo info = Classified(table, c.ids);
        CHECK(info.nType == c.type);
        CHECK(info.nValue == c.value);
        // nWild is a flag and not a count: the full house with two wild cards still expects 1, and
        // a failed classification expects 0. Singles are left out of this check.
        if (c.type != PLAY_SINGLE)
            CHECK(info.nWild == (c.type != 0));
    }

    CGenericTable plain;
    CHECK(plain.ValueOfCard(joker) == 15); // not wild: the joker's own rank
    // Without the wild setting the same joker and five form no pair.
    CHECK(Classified(plain, Join({joker}, Ranks({5}))).nType == 0);
}

TEST_CASE("Wild-card search limits")
{
    CGenericTable table;
    table.SetWildKinds({GENERIC_LOW_JOKER_KIND});
    int counts[CARD_TABLE_SIZE] = {0};
    int missing[CARD_TABLE_SIZE];
    // With nothing held and a target of one card per rank, ranks 1 to 13 are listed once each.
    const int nMissing = table.ListMissingRanks(counts, 1, missing, CARD_TABLE_SIZE);
    CHECK(nMissing == 13);
    // A marker value that shows whether a refused search writes to its output.
    int value = 99;
    CHECK_FALSE(table.FillWithWild(5, 1, counts, missing, nMissing, value)); // more than four
    CHECK_FALSE(table.FillWithWild(0, 1, counts, missing, nMissing, value));
    // Two wild cards cannot be placed when the list offers only one missing rank.
    CHECK_FALSE(table.FillWithWild(2, 1, counts, missing, 1, value));
    CHECK(value == 99);
    // The counts are the caller's array, so they must come back unchanged when no placement is
    // found.
    CHECK(std::all_of(counts, counts + CARD_TABLE_SIZE, [](int c) { return c == 0; }));
    CHECK_FALSE(table.TestFilledShape(0, counts, value));
    CHECK_FALSE(table.TestFilledShape(CARD_RUN_MIN_SIZE, counts, value));

    // The missing list is bounded by its target.
    int small[5];
    // Three cards for each of 13 ranks would be 39 entries; the list stops at the room given, here
    // 5.
    CHECK(table.ListMissingRanks(counts, 3, small, 5) == 5);
    int wide[CARD_TABLE_SIZE];
    CHECK(table.ListMissingRanks(counts, 5, wide, CARD_TABLE_SIZE) == CARD_TABLE_SIZE);
    counts[4] = 1;
    // Two of each rank make 26 places, and the one card of rank 4 already fills one of them.
    CHECK(table.ListMissingRanks(counts, 2, wide, CARD_TABLE_SIZE) == 25);

    int kinds[CARD_TABLE_SIZE] = {0};
    kinds[GENERIC_LOW_JOKER_KIND] = 2;
    kinds[5] = 1;
    // Counting leaves the kinds as they are, while removing answers the same number and sets the
    // entry to 0.
    CHECK(table.CountWildCards(kinds) == 2);
    CHECK(kinds[GENERIC_LOW_JOKER_KIND] == 2);
    CHECK(table.RemoveWildCards(kinds) == 2);
    CHECK(kinds[GENERIC_LOW_JOKER_KIND] == 0);
    // IsWild takes a rank and not a card id: 15 is the low joker, 16 the high one.
    CHECK(table.IsWild(15));
    CHECK_FALSE(table.IsWild(16));

    int many[CARD_TABLE_SIZE];
    std::fill(many, many + CARD_TABLE_SIZE, GENERIC_HIGH_JOKER_KIND);
    // The count is far larger than the array, so the call has to stop at the table's own size.
    table.SetWildList(many, 1000);
    CHECK(table.IsWild(16));
}

TEST_CASE("Rank counting folds the jokers into their own row")
{
    CGenericTable table;
    int kinds[CARD_TABLE_SIZE] = {0};
    kinds[GENERIC_LOW_JOKER_KIND] = 2;
    kinds[GENERIC_HIGH_JOKER_KIND] = 1;
    kinds[5] = 1;
    // Kinds lie in rows of 14 per suit, so this is rank 5 of suit 1 and adds to the rank 5 of suit
    // 0.
    kinds[14 + 5] = 1;
    kinds[14] = 7; // rank 0 of a row: never a card
    int counts[CARD_TABLE_SIZE] = {0};
    // 2 + 1 low and high jokers and two fives make 5; the 7 at rank 0 is left out.
    CHECK(table.SumCountsByRank(kinds, counts) == 5);
    CHECK(counts[5] == 2);
    CHECK(counts[15] == 2);
    CHECK(counts[16] == 1);
    CHECK(counts[0] == 0);
    // The answer covers this call alone, but the counts are added to what the array holds, so rank
    // 5 goes from 2 to 4. A caller who wants fresh counts must clear the array first.
    CHECK(table.SumCountsByRank(kinds, counts) == 5);
    CHECK(counts[5] == 4);

    const auto c = RankCounts({{3, 2}, {7, 2}, {9, 1}});
    CHECK(table.LowestRankPresent(c.data()) == 3);
    CHECK(table.HighestRankPresent(c.data()) == 9);
    // Rank 9 is higher but has only one card, so 7 is found; the search from below finds 3.
    CHECK(table.FindHighestRankWithCount(c.data(), 2) == 7);
    CHECK(table.FindRankWithCount(c.data(), 2) == 3);
    // 0 means that no rank fits, which is unambiguous because ranks start at 1.
    CHECK(table.FindRankWithCount(c.data(), 3) == 0);
    CHECK(table.CountAtLowestRank(c.data()) == 2);
    CHECK(table.BombSize(c.data()) == 2);
    const auto none = RankCounts({});
    CHECK(table.LowestRankPresent(none.data()) == 0);
    CHECK(table.HighestRankPresent(none.data()) == 0);
    // Without any card the size falls back to 4.
    CHECK(table.BombSize(none.data()) == 4);
    // Works on kinds directly and passes over the entry at rank 0.
    CHECK(table.LowestRankOf(kinds) == 5);
}

TEST_CASE("Run tests over rank counts")
{
    CGenericTable table;
    const auto run = RankCounts({{4, 2}, {5, 2}, {6, 2}});
    CHECK(table.IsGroupsOf(run.data(), 3, 2));
    // Both the number of groups and their width must match exactly; fewer groups or narrower ones
    // do not count as contained.
    CHECK_FALSE(table.IsGroupsOf(run.data(), 2, 2));
    CHECK_FALSE(table.IsGroupsOf(run.data(), 3, 1));
    CHECK(table.IsConsecutive(run.data(), 3, 2, 0));
    // The last argument fixes the start: from rank 5 there are 5 and 6, so a length of 2 fits
    // while 3 would need rank 7. The 0 used above leaves the start open.
    CHECK(table.IsConsecutive(run.data(), 2, 2, 5));
    CHECK_FALSE(table.IsConsecutive(run.data(), 3, 2, 5));
    CHECK_FALSE(table.IsConsecutive(run.data(), 1, 2, 7));
    CHECK(table.MatchRun(run.data(), 3, 2));
    CHECK_FALSE(table.MatchRun(run.data(), 3, 0)); // no width
    CHECK(table.GetRunStart(run.data(), 2) == 4);

    const auto top = RankCounts({{15, 1}, {16, 1}, {13, 1}, {12, 1}, {11, 1}});
    CHECK_FALSE(table.MatchRun(top.data(), 5, 1)); // rank 14 is empty between 13 and the jokers

    int kinds[CARD_TABLE_SIZE] = {0};
    // The three ranks lie in three different suit rows, so the run appears only after the suits
    // are added together.
    kinds[4] = kinds[14 + 5] = kinds[28 + 6] = 2;
    CHECK(table.IsRunOf(kinds, 3, 2));
    CHECK_FALSE(table.IsRunOf(kinds, 3, 1));

    CGenericTable wraps(TABLE_OPTION_RUN_WRAPS_LOW);
    const auto low = RankCounts({{13, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}});
    // 7 is a marker: the match must overwrite it with the start of the wrapped run, -1 for one
    // rank placed below the lowest.
    int wrap = 7;
    CHECK(wraps.MatchRun(low.data(), 5, 1, &wrap));
    CHECK(wrap == -1);
    CHECK(wraps.GetRunStart(low.data(), 1) == -1);
    CHECK(wraps.MatchRunWrapped(low.data(), 4, 1, TRUE)); // started low at rank 1
    // Rank 1 is absent, so rank 13 has nothing to join at the low end.
    const auto gap = RankCounts({{13, 1}, {2, 1}, {3, 1}, {4, 1}});
    CHECK_FALSE(wraps.MatchRunWrapped(gap.data(), 3, 1, TRUE));

    // Degenerate tables answer 0 rather than dividing by nothing.
    const auto none = RankCounts({});
    CHECK(table.GetRunStart(none.data(), 0) == 0);
    CHECK(table.GetPlayValue(none.data(), PLAY_MULTI_RUN) == 0);
    CHECK(table.IsMultiRunShape(none.data(), 0, 0) == 0);
    // A refused test must leave the caller's rank alone.
    int rank = -7;
    CHECK(table.IsBombShape(none.data(), rank, 0) == 0);
    CHECK(rank == -7);
}

TEST_CASE("Multi-runs: equal groups of at least the width on consecutive ranks")
{
    CGenericTable table;
    int kinds[CARD_TABLE_SIZE] = {0};
    kinds[3] = kinds[14 + 3] = 2; // four cards of rank 3 over two packs
    kinds[4] = kinds[14 + 4] = 2;
    PlayInfo info = {};
    // The last two arguments are the least number of ranks and the least width: ranks 3 and 4 with
    // four cards each just meet 2 and 4.
    CHECK(table.DetectMultiRun(kinds, info, 2, 4) == PLAY_MULTI_RUN);
    CHECK(info.nValue == 3);
    CHECK(table.DetectMultiRun(kinds, info, 3, 4) == 0); // too short
    // Rank 4 now has 1 + 2 = 3 cards against four of rank 3. Both reach the width of 3 asked for,
    // so the refusal is due to the difference alone.
    kinds[4] = 1;
    CHECK(table.DetectMultiRun(kinds, info, 2, 3) == 0); // unequal groups
}

TEST_CASE("The engine's comparison")
{
    struct Case {
        const char* name;
        std::vector<int> a, b;
        // What a does to b. Not comparable is kept apart from losing: it covers different types,
        // runs of different lengths and cards that form no play. Bombs are compared by size first
        // and by rank only when the sizes agree.
        int expected;
    } cases[] = {
        {"joker pair beats a bomb", kJokerPair, Ranks({5, 5, 5, 5}), PLAY_BEATS},
        {"a bomb loses to the joker pair", Ranks({5, 5, 5, 5}), kJokerPair, PLAY_LOSES},
        {"five cards beat four whatever the ranks", Ranks({3, 3, 3, 3, 3}), Ranks({13, 13, 13, 13}), PLAY_BEATS},
        {"four cards lose to five", Ranks({13, 13, 13, 13}), Ranks({3, 3, 3, 3, 3}), PLAY_LOSES},
        {"bombs of one size by rank", Ranks({9, 9, 9, 9}), Ranks({5, 5, 5, 5}), PLAY_BEATS},
        {"bombs of one size by rank, lower", Ranks({5, 5, 5, 5}), Ranks({9, 9, 9, 9}), PLAY_LOSES},
        {"a bomb beats an ordinary play", Ranks({5, 5, 5, 5}), Ranks({9, 9}), PLAY_BEATS},
        {"an ordinary play loses to a bomb", Ranks({9, 9}), Ranks({5, 5, 5, 5}), PLAY_LOSES},
        {"single against pair", Ranks({9}), Ranks({5, 5}), PLAY_NOT_COMPARABLE},
        {"run of five against run of six", Ranks({4, 5, 6, 7, 8}), Ranks({3, 4, 5, 6, 7, 8}),
            PLAY_NOT_COMPARABLE},
        {"pairs by rank", Ranks({9, 9}), Ranks({7, 7}), PLAY_BEATS},
        {"runs by their start", Ranks({3, 4, 5, 6, 7}), Ranks({4, 5, 6, 7, 8}), PLAY_LOSES},
        {"no play against a bomb", Ranks({3, 5}), Ranks({5, 5, 5, 5}), PLAY_NOT_COMPARABLE},
        {"no play against no play", Ranks({3, 5}), Ranks({4, 8}), PLAY_NOT_COMPARABLE},
    };
    CGenericTable table;
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CHECK(ComparedWith(table, c.a, c.b) == c.expected);
    }
    // Two packs hold two equal bombs.
    const std::vector<int> fives = {G(5, 0), G(5, 1), G(5, 2), G(5, 3)};
    const std::vector<int> otherFives = {G(5, 0, 1), G(5, 1, 1), G(5, 2, 1), G(5, 3, 1)};
    // Equal is an answer of its own and not a win, so the later of two such bombs does not beat
    // the earlier.
    CHECK(ComparedWith(table, fives, otherFives) == PLAY_EQUAL);
}

TEST_CASE("Cards compare as one-card plays")
{
    CGenericTable table;
    CHECK(table.CompareCards(G(9), G(5, 3)) == PLAY_BEATS);
    CHECK(table.CompareCards(G(5, 3), G(9)) == PLAY_LOSES);
    CHECK(table.CompareCards(G(5, 0), G(5, 3)) == PLAY_EQUAL); // the engine knows no suit order
    // -1 is no card and so forms no play to compare with.
    CHECK(table.CompareCards(G(5), -1) == PLAY_NOT_COMPARABLE);
    CHECK(table.ValueOfCard(G(11, 2)) == 11);
    // An id outside the packs has the value 0, below any real card.
    CHECK(table.ValueOfCard(500) == 0);

    // Mixes real cards with an id out of range and an empty place, both of which the search has to
    // skip.
    const int ids[] = {G(4), 777, -1, G(12, 1), G(7)};
    CHECK(table.HighestCard(ids, 5) == G(12, 1));
    // Only the first two entries are looked at, so the queen-high card further on does not count.
    CHECK(table.HighestCard(ids, 2) == G(4));
    const int none[] = {-1, 900};
    CHECK(table.HighestCard(none, 2) == -1);
    CHECK(table.CardBeatsHighest(G(13), ids, 5));
    CHECK(table.CardBeatsHighest(G(12, 3), ids, 5)); // equal counts
    CHECK_FALSE(table.CardBeatsHighest(G(11), ids, 5));
    // With no valid card in the list the answer is false, not true for want of an opponent.
    CHECK_FALSE(table.CardBeatsHighest(G(11), none, 2));
    CHECK(table.CompareCounts(ids, 5, none, 2) == 0);
}
