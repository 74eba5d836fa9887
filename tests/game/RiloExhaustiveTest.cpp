// Classifies every set of one to five cards of the deck, as 13-entry lists
// padded with -1, and counts the play types.
#include "tests/rules/RulesFixtures.h"

#include <doctest.h>

#include <map>

namespace {
typedef std::map<int, long> TypeCounts;

// Every set of `size` cards, ids ascending, in the first entries of the list.
void CountSets(const CRiloTable& table, HandList& list, int size, int depth, int from, TypeCounts& counts)
{
    if (depth == size) {
        PlayInfo info;
        ++counts[table.Classify(13, list.data(), info)];
        return;
    }
    for (int id = from; id <= 52 - (size - depth); ++id) {
        list[static_cast<size_t>(depth)] = id;
        CountSets(table, list, size, depth + 1, id + 1, counts);
    }
    list[static_cast<size_t>(depth)] = -1;
}

TypeCounts CountAll(int size)
{
    CRiloTable table;
    HandList list;
    list.fill(-1);
    TypeCounts counts;
    CountSets(table, list, size, 0, 0, counts);
    return counts;
}
} // namespace

TEST_CASE("Every set of one to four cards")
{
    CHECK(CountAll(1) == TypeCounts {{PLAY_SINGLE, 52}});
    CHECK(CountAll(2) == TypeCounts {{PLAY_NONE, 1326 - 78}, {PLAY_PAIR, 78}});
    CHECK(CountAll(3) == TypeCounts {{PLAY_NONE, 22100 - 52}, {PLAY_TRIPLE, 52}});
    CHECK(CountAll(4) == TypeCounts {{PLAY_NONE, 270725 - 13}, {PLAY_BOMB, 13}});
}

TEST_CASE("Every set of five cards")
{
    const TypeCounts expected = {
        {PLAY_NONE, 2581284},
        {PLAY_STRAIGHT_FLUSH, 32},
        {PLAY_FLUSH, 5116},
        {PLAY_RUN, 8160},
        {PLAY_FULL_HOUSE, 3744},
        {PLAY_FOUR_PLUS_ONE, 624},
    };
    CHECK(CountAll(5) == expected);
}
