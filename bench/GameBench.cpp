// The hint search and the legality check as automatic play and every click
// run them: FindBeatingPlay on 13-card hands built to make the search try as
// many candidates as it can for each type of last play, and IsLegalPlay on a
// selection of one and of five cards. "checks" is the number of legality
// checks one search makes.
#include "game/CardArea.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {
int Id(int rank, int suit) { return suit * 13 + rank % 13; }

// A pane whose legality check is the card area's, as the real one's is.
class CBenchView : public ITableView {
public:
    explicit CBenchView(CCardArea& area) : m_area(area) { CTablePart::SetTableView(this); }
    ~CBenchView() { CTablePart::SetTableView(nullptr); }
    int GetWidth() const override { return 800; }
    int GetHeight() const override { return 600; }
    BOOL IsSmallScreen() const override { return FALSE; }
    BOOL IsWatching() const override { return FALSE; }
    int GetChairNo() const override { return 0; }
    BOOL CanPlaySelection() override
    {
        ++m_nChecks;
        return m_area.IsLegalPlay(SEAT_ME, m_bLeading);
    }
    void KillTimer(UINT) override {}
    void RepaintNow(const RECT&) override {}
    void PostCommand(UINT) override {}

    CCardArea& m_area;
    BOOL m_bLeading = FALSE;
    long m_nChecks = 0;
};

void Load(CCardArea& area, const std::vector<int>& hand, const std::vector<int>& last)
{
    int list[CARD_SLOTS];
    CCardArea::ClearCards(list);
    std::copy(hand.begin(), hand.end(), list);
    area.InitHandSlots();
    area.SetHandFromList(SEAT_ME, static_cast<int>(hand.size()), list);
    area.SortHighToLow(SEAT_ME);
    CCardArea::ClearCards(list);
    std::copy(last.begin(), last.end(), list);
    area.SetLastPlay(list);
}

// groupSize cards of each rank, from the suit on.
std::vector<int> Ranks(std::initializer_list<int> ranks, int groupSize, int firstSuit = 0)
{
    std::vector<int> cards;
    for (int rank : ranks) {
        for (int suit = firstSuit; suit < firstSuit + groupSize; ++suit)
            cards.push_back(Id(rank, suit));
    }
    return cards;
}

struct Worst {
    std::vector<int> hand;
    std::vector<int> last;
};

// Hands that nothing of the searched types lets beat the last play, so that
// every step runs to its end. None but the last holds card 1, whose rule
// would refuse candidates before they are classified.
Worst Case(int which)
{
    switch (which) {
    case 0: { // single: the two of spades; thirteen ranks held once each
        std::vector<int> hand;
        for (int rank = 1; rank <= 12; ++rank)
            hand.push_back(Id(rank, rank % 3));
        hand.push_back(Id(13, 2));
        return {hand, {Id(13, 3)}};
    }
    case 1: { // pair: the two highest twos; six pairs below
        std::vector<int> hand = Ranks({1, 2, 3, 4, 5, 6}, 2, 1);
        hand.push_back(Id(13, 0));
        return {hand, {Id(13, 2), Id(13, 3)}};
    }
    case 2: { // triple of twos; four triples below
        std::vector<int> hand = Ranks({1, 2, 3, 4}, 3, 1);
        hand.push_back(Id(13, 0));
        return {hand, {Id(13, 1), Id(13, 2), Id(13, 3)}};
    }
    case 3: { // four twos; three fours below
        std::vector<int> hand = Ranks({2, 3, 4}, 4);
        hand.push_back(Id(12, 0));
        return {hand, Ranks({13}, 4)};
    }
    case 4: { // run 9..K with the king of spades on top; every window loses
        std::vector<int> hand;
        for (int rank = 1; rank <= 11; ++rank)
            hand.push_back(Id(rank, rank % 3));
        hand.push_back(Id(12, 0));
        hand.push_back(Id(13, 0));
        return {hand, {Id(7, 0), Id(8, 1), Id(9, 2), Id(10, 0), Id(11, 3)}};
    }
    case 5: { // full house of twos; triples and pairs below
        std::vector<int> hand = Ranks({1, 2, 3}, 3, 1);
        const std::vector<int> pairs = Ranks({4, 5}, 2);
        hand.insert(hand.end(), pairs.begin(), pairs.end());
        return {hand, {Id(13, 1), Id(13, 2), Id(13, 3), Id(12, 0), Id(12, 1)}};
    }
    case 6: // flush: only the four step looks, at three fours
    case 7: // straight flush
    case 8: { // four plus one
        std::vector<int> hand = Ranks({8, 9, 10}, 4);
        hand.push_back(Id(12, 0));
        if (which == 6)
            return {hand, {Id(1, 3), Id(3, 3), Id(5, 3), Id(6, 3), Id(11, 3)}};
        if (which == 7)
            return {hand, {Id(2, 3), Id(3, 3), Id(4, 3), Id(5, 3), Id(6, 3)}};
        return {hand, {Id(4, 0), Id(4, 1), Id(4, 2), Id(4, 3), Id(5, 1)}};
    }
    default: { // single, first play: I hold card 1 in 13 cards, so every candidate without it is refused
        std::vector<int> hand;
        for (int rank = 1; rank <= 13; ++rank)
            hand.push_back(Id(rank, rank == 1 ? 0 : rank % 4));
        return {hand, {Id(5, 3)}};
    }
    }
}

void FindBeatingPlay(benchmark::State& state)
{
    CCardArea area;
    CBenchView view(area);
    const Worst worst = Case(static_cast<int>(state.range(0)));
    Load(area, worst.hand, worst.last);
    int out[CARD_SLOTS];
    for (auto _ : state)
        benchmark::DoNotOptimize(area.FindBeatingPlay(out));
    state.counters["checks"] = static_cast<double>(view.m_nChecks) / static_cast<double>(state.iterations());
}

// Following a five-card play with five cards (both classified and compared),
// following a single, and leading with a single.
void IsLegalPlay(benchmark::State& state)
{
    CCardArea area;
    CBenchView view(area);
    const int which = static_cast<int>(state.range(0));
    if (which == 0) {
        Load(area, {Id(3, 0), Id(3, 1), Id(3, 2), Id(6, 0), Id(6, 1), Id(9, 2), Id(10, 3)},
            {Id(1, 2), Id(4, 2), Id(6, 2), Id(8, 2), Id(10, 2)});
        for (int slot = 0; slot < 13; ++slot) {
            const int rank = CardRank(area.GetHandSlot(SEAT_ME, slot).card);
            if (area.GetHandSlot(SEAT_ME, slot).used && (rank == 3 || rank == 6))
                area.SetSelected(SEAT_ME, slot, TRUE);
        }
    } else {
        Load(area, {Id(9, 2), Id(10, 3), Id(2, 1)}, {Id(7, 1)});
        area.SetSelected(SEAT_ME, area.FindSlotOfCard(SEAT_ME, Id(10, 3)), TRUE);
    }
    const BOOL bLeading = which == 2;
    BOOL legal = FALSE;
    for (auto _ : state) {
        legal = area.IsLegalPlay(SEAT_ME, bLeading);
        benchmark::DoNotOptimize(legal);
    }
    if (!legal)
        state.SkipWithError("the selection should be legal");
}
} // namespace

BENCHMARK(FindBeatingPlay)
    ->ArgName("last")
    ->Arg(0)  // single
    ->Arg(1)  // pair
    ->Arg(2)  // triple
    ->Arg(3)  // four of a kind
    ->Arg(4)  // run
    ->Arg(5)  // full house
    ->Arg(6)  // flush
    ->Arg(7)  // straight flush
    ->Arg(8)  // four plus one
    ->Arg(9); // single, first play
BENCHMARK(IsLegalPlay)->ArgName("case")->Arg(0)->Arg(1)->Arg(2);
