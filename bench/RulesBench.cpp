// The rules object as the client uses it on every click: classifying a
// selection, comparing it with the last play, and building a throw-away
// CRiloTable; and the classification of every five-card set of the deck.
#include "game/RiloTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace {
// Times CRiloTable on card lists of 13 entries in which -1 marks an unused place. Selections draws
// the random hands before timing starts, and Classify and ComparePlays then cycle through them, so
// drawing cards is not measured. The other two benchmarks need no random input: one constructs
// tables, the other walks every five-card set in order.
typedef std::array<int, 13> List;

// The info belongs to exactly these ids, as filled in by CRiloTable::Classify; ComparePlays needs
// both, so they travel together.
struct Play {
    List ids;
    PlayInfo info;
};

// Random selections of one to five cards, as 13-entry lists padded with -1;
// with onlyPlays, only those that are a play.
std::vector<Play> Selections(size_t count, bool onlyPlays, unsigned seed)
{
    CRiloTable table;
    std::mt19937 rng(seed);
    std::vector<Play> plays;
    int deck[52];
    for (int i = 0; i < 52; ++i)
        deck[i] = i;
    // Rejected draws are simply repeated, so with onlyPlays the loop runs more than count times.
    // Shuffling in place keeps the deck a permutation, so no selection holds a card twice.
    while (plays.size() < count) {
        std::shuffle(deck, deck + 52, rng);
        Play play;
        play.ids.fill(-1);
        const int size = 1 + static_cast<int>(rng() % 5);
        std::copy(deck, deck + size, play.ids.begin());
        // Classify must stay on the left of the ||: it fills play.info, and testing onlyPlays
        // first would skip the call when every selection is accepted.
        if (table.Classify(13, play.ids.data(), play.info) != 0 || !onlyPlays)
            plays.push_back(play);
    }
    return plays;
}

void Classify(benchmark::State& state)
{
    const std::vector<Play> plays = Selections(4096, state.range(0) != 0, 1);
    CRiloTable table;
    size_t i = 0;
    for (auto _ : state) {
        PlayInfo info;
        benchmark::DoNotOptimize(table.Classify(13, plays[i].ids.data(), info));
        i = (i + 1) % plays.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// Pairs of plays of one size, as when following.
void ComparePlays(benchmark::State& state)
{
    const std::vector<Play> plays = Selections(8192, true, 2);
    // The pairs point into plays, which must therefore not grow or be moved while they are in use.
    std::vector<std::pair<const Play*, const Play*>> pairs;
    for (size_t a = 0; a < plays.size() && pairs.size() < 4096; ++a) {
        for (size_t b = a + 1; b < plays.size(); ++b) {
            // Equal counts of -1 mean equal sizes: two cards leave 11 of them. Each play is paired
            // with the next later one of its size, so a play can occur in two pairs. Only the last
            // play of each size finds no partner, at most five in all, so 8192 plays are enough
            // for 4096 pairs.
            if (std::count(plays[a].ids.begin(), plays[a].ids.end(), -1)
                == std::count(plays[b].ids.begin(), plays[b].ids.end(), -1)) {
                pairs.push_back({&plays[a], &plays[b]});
                break;
            }
        }
    }
    CRiloTable table;
    size_t i = 0;
    for (auto _ : state) {
        const Play& a = *pairs[i].first;
        const Play& b = *pairs[i].second;
        benchmark::DoNotOptimize(table.ComparePlays(13, a.ids.data(), a.info, b.ids.data(), b.info));
        i = (i + 1) % pairs.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void ConstructTable(benchmark::State& state)
{
    for (auto _ : state) {
        CRiloTable table;
        // Passing the address out keeps the compiler from dropping a table that nothing else uses.
        // Its destruction is timed as well.
        benchmark::DoNotOptimize(&table);
    }
    state.SetItemsProcessed(state.iterations());
}

void ClassifyEveryFiveCardSet(benchmark::State& state)
{
    CRiloTable table;
    for (auto _ : state) {
        long plays = 0;
        List list;
        list.fill(-1);
        for (int a = 0; a < 52; ++a) {
            list[0] = a;
            // Each index starts one above the previous, so every set comes up once, in ascending
            // order. Entries 5 to 12 keep their -1 throughout.
            for (int b = a + 1; b < 52; ++b) {
                list[1] = b;
                for (int c = b + 1; c < 52; ++c) {
                    list[2] = c;
                    for (int d = c + 1; d < 52; ++d) {
                        list[3] = d;
                        for (int e = d + 1; e < 52; ++e) {
                            list[4] = e;
                            PlayInfo info;
                            plays += table.Classify(13, list.data(), info) != 0;
                        }
                    }
                }
            }
        }
        benchmark::DoNotOptimize(plays);
    }
    // 2598960 is 52 x 51 x 50 x 49 x 48 / 120, the number of Classify calls in one iteration.
    state.SetItemsProcessed(state.iterations() * 2598960);
}
} // namespace

BENCHMARK(Classify)->ArgName("only_plays")->Arg(0)->Arg(1);
BENCHMARK(ComparePlays);
BENCHMARK(ConstructTable);
BENCHMARK(ClassifyEveryFiveCardSet)->Unit(benchmark::kMillisecond);
