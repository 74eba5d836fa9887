// Hints and automatic selection: the search for a play that beats the last
// one (its steps, the run step's value filter and the full-house steps),
// the automatic and the forced lead, and the search against a brute force
// over every play of up to five cards of random hands.
#include "tests/game/CardTestSupport.h"

#include <doctest.h>

#include <map>
#include <random>
#include <string>

namespace {
// My hand and the last play on a card area whose pane judges my selection
// as following.
class CHintTable {
public:
    CHintTable() { m_view.m_pArea = &m_area; }

    // My hand in this slot order, sorted by the given sort if any.
    void Hand(const std::vector<int>& ids, void (CCardArea::*sort)(int) = &CCardArea::SortHighToLow)
    {
        SetMine(m_area, ids);
        if (sort)
            (m_area.*sort)(SEAT_ME);
    }
    void Last(const std::vector<int>& ids)
    {
        HandList list;
        list.fill(-1);
        std::copy(ids.begin(), ids.end(), list.begin());
        m_area.SetLastPlay(list.data());
    }
    // The hint, empty for none; the selection on my hand must be the same.
    std::vector<int> Find()
    {
        HandList out;
        const int found = m_area.FindBeatingPlay(out.data());
        const std::vector<int> cards = ListOf(out.data());
        CHECK(found == (cards.empty() ? 0 : 1));
        CHECK(Selected(m_area) == cards);
        return cards;
    }

    CFakeTableView m_view;
    CCardArea m_area;
};
} // namespace

TEST_CASE("The strict single step keeps my pair whole")
{
    CHintTable table;
    table.Hand({Id(8, 1), Id(9, 0), Id(8, 2)});
    table.Last({Id(7, 3)});
    CHECK(table.Find() == std::vector<int>({Id(9, 0)}));
}

TEST_CASE("With only pairs above a single, the relaxed step breaks the lowest of them")
{
    CHintTable table;
    table.Hand({Id(9, 3), Id(9, 1), Id(11, 2), Id(11, 0), Id(2, 0), Id(2, 1)});
    table.Last({Id(5, 3)});
    CHECK(table.Find() == std::vector<int>({Id(9, 1)}));
    // The same rank beats with a higher suit only: the lower one is passed over.
    table.Hand({Id(9, 3), Id(9, 0), Id(11, 2), Id(11, 0)});
    table.Last({Id(9, 2)});
    CHECK(table.Find() == std::vector<int>({Id(9, 3)}));
}

TEST_CASE("Three tens against a pair: the relaxed step takes the first two in slot order")
{
    CHintTable table;
    table.Hand({Id(8, 0), Id(8, 1), Id(1, 2), Id(1, 3), Id(8, 3), Id(3, 0)});
    table.Last({Id(6, 1), Id(6, 2)});
    // high to low: 10S 10C 10D 5D 3S 3H
    CHECK(table.Find() == std::vector<int>({Id(8, 3), Id(8, 1)}));
    // with a pair of the same rank as the last play, the higher top suit wins
    table.Hand({Id(6, 0), Id(6, 3), Id(1, 0)});
    CHECK(table.Find() == std::vector<int>({Id(6, 3), Id(6, 0)}));
}

TEST_CASE("A triple answers a triple, strict before relaxed")
{
    CHintTable table;
    table.Hand({Id(10, 0), Id(10, 1), Id(10, 2), Id(10, 3), Id(7, 0), Id(7, 1), Id(7, 2)});
    table.Last({Id(5, 1), Id(5, 2), Id(5, 3)});
    CHECK(table.Find() == std::vector<int>({Id(7, 2), Id(7, 1), Id(7, 0)}));
    table.Hand({Id(10, 0), Id(10, 1), Id(10, 2), Id(10, 3), Id(3, 0), Id(3, 1), Id(3, 2)});
    CHECK(table.Find() == std::vector<int>({Id(10, 3), Id(10, 2), Id(10, 1)}));
}

TEST_CASE("Only a higher four of a kind answers four of a kind")
{
    CHintTable table;
    table.Last({Id(6, 0), Id(6, 1), Id(6, 2), Id(6, 3)});
    table.Hand({Id(4, 0), Id(4, 1), Id(4, 2), Id(4, 3), Id(12, 0), Id(12, 1), Id(12, 2), Id(13, 3)});
    CHECK(table.Find().empty());
    table.Hand({Id(9, 0), Id(9, 1), Id(9, 2), Id(9, 3), Id(4, 0), Id(4, 1), Id(4, 2), Id(4, 3)});
    CHECK(table.Find() == std::vector<int>({Id(9, 3), Id(9, 2), Id(9, 1), Id(9, 0)}));
}

TEST_CASE("A run that needs a rank I hold four times gets no answer")
{
    CHintTable table;
    table.Last({Id(3, 0), Id(4, 1), Id(5, 2), Id(6, 3), Id(7, 3)});
    table.Hand({Id(4, 0), Id(5, 0), Id(6, 0), Id(6, 1), Id(6, 2), Id(7, 0), Id(8, 0), Id(6, 3)});
    CHECK(table.Find().empty());
    table.Hand({Id(4, 0), Id(5, 0), Id(6, 0), Id(6, 1), Id(6, 2), Id(7, 0), Id(8, 1)});
    CHECK(SetOf(table.Find()) == SetOf({Id(4, 0), Id(5, 0), Id(6, 2), Id(7, 0), Id(8, 1)}));
}

TEST_CASE("Flushes, straight flushes and four plus one get no answer, and my hand stays unselected")
{
    CHintTable table;
    // a full house and a straight flush of my own, which the rules would let beat most of them
    table.Hand({Id(9, 0), Id(9, 1), Id(9, 2), Id(2, 0), Id(2, 1), Id(3, 3), Id(4, 3), Id(5, 3), Id(6, 3),
        Id(7, 3)});
    const std::vector<int> lasts[] = {
        {Id(1, 2), Id(3, 2), Id(6, 2), Id(8, 2), Id(10, 2)},
        {Id(1, 1), Id(2, 1), Id(3, 1), Id(4, 1), Id(5, 1)},
        {Id(5, 0), Id(5, 1), Id(5, 2), Id(5, 3), Id(1, 0)},
    };
    for (const std::vector<int>& last : lasts) {
        table.Last(last);
        CHECK(table.Find().empty());
        CHECK(Selected(table.m_area).empty());
    }
}

TEST_CASE("The run step skips a window that loses at the top and offers the next")
{
    CHintTable table;
    // last: 5-6-7-8-9 with the nine of clubs on top, value 71
    table.Last({Id(3, 0), Id(4, 1), Id(5, 2), Id(6, 3), Id(7, 1)});
    // 5..9 with the nine of diamonds would lose (70): 6..10 beats
    table.Hand({Id(3, 2), Id(4, 2), Id(5, 0), Id(6, 1), Id(7, 0), Id(8, 2)});
    CHECK(SetOf(table.Find()) == SetOf({Id(4, 2), Id(5, 0), Id(6, 1), Id(7, 0), Id(8, 2)}));
    // the nine of spades on top beats at the same rank
    table.Hand({Id(3, 2), Id(4, 2), Id(5, 0), Id(6, 1), Id(7, 3), Id(8, 2)});
    CHECK(SetOf(table.Find()) == SetOf({Id(3, 2), Id(4, 2), Id(5, 0), Id(6, 1), Id(7, 3)}));
    // no window above the losing one: nothing
    table.Hand({Id(3, 2), Id(4, 2), Id(5, 0), Id(6, 1), Id(7, 0), Id(1, 1)});
    CHECK(table.Find().empty());
}

TEST_CASE("The run step's windows: gaps, the ace and the two")
{
    CHintTable table;
    table.Last({Id(1, 0), Id(2, 1), Id(3, 2), Id(4, 3), Id(5, 3)});
    // candidates 3 4 5 7 8 9 10 11: the first window of consecutive ranks is 7..11
    table.Hand({Id(1, 1), Id(2, 1), Id(3, 1), Id(5, 0), Id(6, 0), Id(7, 0), Id(8, 0), Id(9, 1)});
    CHECK(SetOf(table.Find()) == SetOf({Id(5, 0), Id(6, 0), Id(7, 0), Id(8, 0), Id(9, 1)}));
    // 10-J-Q-K-A is no run
    table.Hand({Id(8, 1), Id(9, 2), Id(10, 3), Id(11, 0), Id(12, 1)});
    CHECK(table.Find().empty());
    // 2-3-4-5-6 is a run, but the two never takes part
    table.Last({Id(13, 1), Id(1, 0), Id(2, 0), Id(3, 2), Id(4, 1)});
    table.Hand({Id(13, 0), Id(1, 1), Id(2, 1), Id(3, 1), Id(4, 3)});
    CHECK(table.Find().empty());
    table.Hand({Id(5, 0), Id(1, 1), Id(2, 1), Id(3, 1), Id(4, 3)});
    CHECK(SetOf(table.Find()) == SetOf({Id(5, 0), Id(1, 1), Id(2, 1), Id(3, 1), Id(4, 3)}));
}

TEST_CASE("The run step takes the first card of each rank in slot order, so the sort decides the top suit")
{
    CHintTable table;
    table.Last({Id(3, 0), Id(4, 1), Id(5, 2), Id(6, 3), Id(7, 1)}); // value 71
    const std::vector<int> hand = {Id(3, 2), Id(4, 2), Id(5, 0), Id(6, 1), Id(7, 0), Id(7, 3)};
    table.Hand(hand, &CCardArea::SortHighToLow); // the nine of spades first
    CHECK(SetOf(table.Find()) == SetOf({Id(3, 2), Id(4, 2), Id(5, 0), Id(6, 1), Id(7, 3)}));
    table.Hand(hand, &CCardArea::SortLowToHigh); // the nine of diamonds first
    CHECK(table.Find().empty());
}

TEST_CASE("The strict full house keeps groups whole; the lowest triple above and the lowest pair come first")
{
    CHintTable table;
    table.Last({Id(5, 0), Id(5, 1), Id(5, 2), Id(1, 0), Id(1, 1)});
    table.Hand({Id(9, 0), Id(9, 1), Id(9, 2), Id(7, 0), Id(7, 1), Id(7, 3), Id(4, 2), Id(4, 3), Id(12, 0),
        Id(12, 1), Id(2, 0), Id(2, 1), Id(2, 2)});
    CHECK(SetOf(table.Find()) == SetOf({Id(7, 0), Id(7, 1), Id(7, 3), Id(4, 2), Id(4, 3)}));
    CHECK(ListOf(table.m_area.GetLastPlay()) == std::vector<int>({Id(5, 0), Id(5, 1), Id(5, 2), Id(1, 0), Id(1, 1)}));
}

TEST_CASE("The relaxed full house breaks a four and a triple when nothing else answers")
{
    CHintTable table;
    table.Last({Id(5, 0), Id(5, 1), Id(5, 2), Id(1, 0), Id(1, 1)});
    table.Hand({Id(9, 0), Id(9, 1), Id(9, 2), Id(9, 3), Id(3, 0), Id(3, 1), Id(3, 3)});
    // high to low: 9S 9H 9C 9D 5S 5C 5D
    CHECK(table.Find() == std::vector<int>({Id(9, 3), Id(9, 2), Id(9, 1), Id(3, 3), Id(3, 1)}));
    CHECK(ListOf(table.m_area.GetLastPlay()) == std::vector<int>({Id(5, 0), Id(5, 1), Id(5, 2), Id(1, 0), Id(1, 1)}));
    // a triple above without a pair, or a pair without a triple above: nothing
    table.Hand({Id(9, 0), Id(9, 1), Id(9, 2), Id(3, 0), Id(4, 1)});
    CHECK(table.Find().empty());
    table.Hand({Id(4, 0), Id(4, 1), Id(4, 2), Id(3, 0), Id(3, 1)});
    CHECK(table.Find().empty());
}

TEST_CASE("A refused candidate is unselected and the search goes on; without my clock nothing is offered")
{
    CHintTable table;
    table.Hand({Id(8, 1), Id(9, 0), Id(8, 2)});
    table.Last({Id(7, 3)});
    table.m_view.m_bMyClock = FALSE;
    CHECK(table.Find().empty());
    CHECK(table.m_view.m_nChecks == 4); // the nine strict, then all three relaxed
    CHECK(Selected(table.m_area).empty());
}

TEST_CASE("The automatic lead takes the rank of card 1, else the rank in my last slot")
{
    CHintTable table;
    table.Hand({Id(1, 0), Id(1, 2), Id(5, 0), Id(5, 1), Id(9, 3)});
    table.m_area.SelectLeadCard();
    CHECK(SetOf(Selected(table.m_area)) == SetOf({Id(1, 0), Id(1, 2)}));
    table.Hand({Id(1, 3), Id(1, 2), Id(5, 0), Id(5, 1), Id(9, 3)}, &CCardArea::SortLowToHigh);
    table.m_area.SelectLeadCard();
    CHECK(Selected(table.m_area) == std::vector<int>({Id(9, 3)}));
    table.Hand({Id(7, 0), Id(7, 1), Id(12, 0)});
    table.m_area.SelectLeadCard();
    CHECK(SetOf(Selected(table.m_area)) == SetOf({Id(7, 0), Id(7, 1)}));
    table.Hand({});
    table.m_area.SelectLeadCard();
    CHECK(Selected(table.m_area).empty());
}

TEST_CASE("The lead on clock expiry is card 1 alone, else the card in the last used slot")
{
    CHintTable table;
    table.Hand({Id(1, 0), Id(1, 2), Id(5, 0), Id(9, 3)});
    table.m_area.SetSelected(SEAT_ME, 0, TRUE);
    table.m_area.SelectForcedLead(SEAT_ME);
    CHECK(Selected(table.m_area) == std::vector<int>({RILO_CARD_1}));
    table.Hand({Id(1, 3), Id(5, 0), Id(9, 3)});
    table.m_area.SelectForcedLead(SEAT_ME);
    CHECK(Selected(table.m_area) == std::vector<int>({Id(1, 3)}));
    table.Hand({});
    table.m_area.SelectForcedLead(SEAT_ME);
    CHECK(Selected(table.m_area).empty());
    table.m_area.SelectForcedLead(7);
}

namespace {
const int kTypes[] = {PLAY_SINGLE, PLAY_PAIR, PLAY_TRIPLE, PLAY_BOMB, PLAY_RUN, PLAY_FULL_HOUSE, PLAY_FLUSH,
    PLAY_STRAIGHT_FLUSH, PLAY_FOUR_PLUS_ONE};

int ComparePlayLists(const CRiloTable& rules, const std::vector<int>& a, const std::vector<int>& b)
{
    HandList listA = List13({});
    HandList listB = List13({});
    std::copy(a.begin(), a.end(), listA.begin());
    std::copy(b.begin(), b.end(), listB.begin());
    return rules.ComparePlays(13, listA.data(), ClassifyList(rules, listA), listB.data(), ClassifyList(rules, listB));
}

class CDealer {
public:
    explicit CDealer(unsigned seed) : m_rng(seed) { m_free.assign(52, true); }

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    void Reset() { m_free.assign(52, true); }

    // A play of the type from the free cards; empty when none was found.
    std::vector<int> Play(int type)
    {
        CRiloTable rules;
        for (int attempt = 0; attempt < 500; ++attempt) {
            std::vector<int> cards = Shape(type);
            if (cards.empty())
                continue;
            HandList list = List13({});
            std::copy(cards.begin(), cards.end(), list.begin());
            if (ClassifyList(rules, list).nType != type)
                continue;
            for (int id : cards)
                m_free[static_cast<size_t>(id)] = false;
            return cards;
        }
        return {};
    }

    // A play of the type that beats the last one when the free cards allow.
    std::vector<int> Beater(int type, const std::vector<int>& last)
    {
        CRiloTable rules;
        std::vector<int> cards;
        for (int attempt = 0; attempt < 50; ++attempt) {
            Release(cards);
            cards = Play(type);
            if (!cards.empty() && ComparePlayLists(rules, cards, last) == PLAY_BEATS)
                break;
        }
        return cards;
    }

    void Release(const std::vector<int>& cards)
    {
        for (int id : cards)
            m_free[static_cast<size_t>(id)] = true;
    }

    // Free cards up to the size.
    void Fill(std::vector<int>& cards, size_t size)
    {
        std::vector<int> free;
        for (int id = 0; id < 52; ++id) {
            if (m_free[static_cast<size_t>(id)])
                free.push_back(id);
        }
        std::shuffle(free.begin(), free.end(), m_rng);
        for (size_t i = 0; cards.size() < size && i < free.size(); ++i) {
            cards.push_back(free[i]);
            m_free[static_cast<size_t>(free[i])] = false;
        }
    }

    std::mt19937& Rng() { return m_rng; }

private:
    // Free cards of the rank, n of them in random suits; empty if too few.
    std::vector<int> OfRank(int rank, int n)
    {
        std::vector<int> suits = {0, 1, 2, 3};
        std::shuffle(suits.begin(), suits.end(), m_rng);
        std::vector<int> cards;
        for (int suit : suits) {
            if (static_cast<int>(cards.size()) < n && m_free[static_cast<size_t>(Id(rank, suit))])
                cards.push_back(Id(rank, suit));
        }
        return static_cast<int>(cards.size()) == n ? cards : std::vector<int>();
    }

    int FreeOfRank(int rank)
    {
        const std::vector<int> one = OfRank(rank, 1);
        return one.empty() ? -1 : one[0];
    }

    std::vector<int> Shape(int type)
    {
        std::vector<int> cards;
        const int rank = 1 + Below(13);
        switch (type) {
        case PLAY_SINGLE:
            return OfRank(rank, 1);
        case PLAY_PAIR:
            return OfRank(rank, 2);
        case PLAY_TRIPLE:
            return OfRank(rank, 3);
        case PLAY_BOMB:
            return OfRank(rank, 4);
        case PLAY_FULL_HOUSE: {
            cards = OfRank(rank, 3);
            const std::vector<int> pair = OfRank(1 + (rank + Below(12)) % 13, 2);
            if (cards.empty() || pair.empty())
                return {};
            cards.insert(cards.end(), pair.begin(), pair.end());
            return cards;
        }
        case PLAY_FOUR_PLUS_ONE: {
            cards = OfRank(rank, 4);
            const int loose = FreeOfRank(1 + (rank + Below(12)) % 13);
            if (cards.empty() || loose < 0)
                return {};
            cards.push_back(loose);
            return cards;
        }
        case PLAY_RUN:
        case PLAY_STRAIGHT_FLUSH: {
            // starts 0..7: 2-3-4-5-6 and 3-7 up to 9-K
            const int start = Below(8);
            const int suit = Below(4);
            for (int k = 0; k < 5; ++k) {
                const int r = start == 0 ? (k == 0 ? 13 : k) : start + k;
                const int id = type == PLAY_STRAIGHT_FLUSH ? Id(r, suit) : FreeOfRank(r);
                if (id < 0 || !m_free[static_cast<size_t>(id)])
                    return {};
                cards.push_back(id);
            }
            return cards;
        }
        default: { // flush
            const int suit = Below(4);
            std::vector<int> ranks;
            for (int r = 1; r <= 13; ++r) {
                if (m_free[static_cast<size_t>(Id(r, suit))])
                    ranks.push_back(r);
            }
            std::shuffle(ranks.begin(), ranks.end(), m_rng);
            if (ranks.size() < 5)
                return {};
            for (int k = 0; k < 5; ++k)
                cards.push_back(Id(ranks[static_cast<size_t>(k)], suit));
            return cards;
        }
        }
    }

    std::mt19937 m_rng;
    std::vector<bool> m_free;
};

// Every set of up to five of my cards that beats the last play, by its
// type, as the rules class and the first-play rule judge it.
struct Beating {
    std::vector<std::vector<int>> plays;
    std::vector<int> types;
};

Beating BruteForce(const std::vector<int>& hand, const std::vector<int>& last)
{
    CRiloTable rules;
    HandList lastList = List13({});
    std::copy(last.begin(), last.end(), lastList.begin());
    const PlayInfo lastInfo = ClassifyList(rules, lastList);
    const bool bFirstPlay = hand.size() == 13 && std::count(hand.begin(), hand.end(), RILO_CARD_1) == 1;
    Beating beating;
    const unsigned n = static_cast<unsigned>(hand.size());
    for (unsigned mask = 1; mask < (1u << n); ++mask) {
        if (__builtin_popcount(mask) > 5)
            continue;
        std::vector<int> play;
        for (unsigned i = 0; i < n; ++i) {
            if (mask & (1u << i))
                play.push_back(hand[i]);
        }
        if (bFirstPlay && std::count(play.begin(), play.end(), RILO_CARD_1) == 0)
            continue;
        HandList list = List13({});
        std::copy(play.begin(), play.end(), list.begin());
        const PlayInfo info = ClassifyList(rules, list);
        if (info.nType != PLAY_NONE
            && rules.ComparePlays(13, list.data(), info, lastList.data(), lastInfo) == PLAY_BEATS) {
            beating.plays.push_back(play);
            beating.types.push_back(info.nType);
        }
    }
    return beating;
}

// A run the run step promises to find: every rank of it held 1 to 3 times,
// and its top card the first of its rank in my slot order.
bool IsPromisedRun(const std::vector<int>& run, const std::vector<int>& slotOrder)
{
    int top = -1;
    for (int id : run) {
        const int held = static_cast<int>(
            std::count_if(slotOrder.begin(), slotOrder.end(), [&](int c) { return CardRank(c) == CardRank(id); }));
        if (held > 3)
            return false;
        if (top < 0 || CardRank(id) > CardRank(top))
            top = id;
    }
    for (int id : slotOrder) {
        if (CardRank(id) == CardRank(top))
            return id == top;
    }
    return false;
}
} // namespace

TEST_CASE("The search against every play of up to five cards of 200 random hands")
{
    CDealer dealer(20261219);
    void (CCardArea::*const sorts[])(int) = {
        &CCardArea::SortHighToLow, &CCardArea::SortLowToHigh, &CCardArea::SortByGroupSize, nullptr};
    std::map<int, int> answerable; // cases where a promised beating play existed, by last type
    int missedByDesign = 0;        // beating plays the search does not look for
    for (int i = 0; i < 200; ++i) {
        CAPTURE(i);
        const int type = kTypes[i % 9];
        dealer.Reset();
        const std::vector<int> last = dealer.Play(type);
        REQUIRE(!last.empty());
        // Two of three hands hold a play of the last play's kind that beats it
        // when the deck allows (a full house against a flush or four plus
        // one), half of them a group more, so that strict steps can fail.
        std::vector<int> hand;
        if (dealer.Below(3) != 0) {
            hand = dealer.Beater(type == PLAY_FLUSH || type == PLAY_FOUR_PLUS_ONE ? PLAY_FULL_HOUSE : type, last);
            if (dealer.Below(2) == 0) {
                const int groups[] = {PLAY_PAIR, PLAY_TRIPLE, PLAY_BOMB};
                const std::vector<int> more = dealer.Play(groups[dealer.Below(3)]);
                hand.insert(hand.end(), more.begin(), more.end());
            }
        }
        const size_t size = std::max(hand.size(), static_cast<size_t>(1 + dealer.Below(13)));
        dealer.Fill(hand, size);
        std::shuffle(hand.begin(), hand.end(), dealer.Rng());
        const std::string handText = Describe(hand);
        const std::string lastText = Describe(last);
        CAPTURE(handText);
        CAPTURE(lastText);

        CHintTable table;
        table.Hand(hand, sorts[i % 4]);
        table.Last(last);
        const std::vector<int> slotOrder = Mine(table.m_area);
        const Beating beating = BruteForce(slotOrder, last);
        const std::vector<int> hint = table.Find();

        // The last play is left as it was.
        CHECK(ListOf(table.m_area.GetLastPlay()) == last);
        if (!hint.empty()) {
            const bool bAmongBeating = std::find_if(beating.plays.begin(), beating.plays.end(),
                                           [&](const std::vector<int>& p) { return SetOf(p) == SetOf(hint); })
                != beating.plays.end();
            CHECK(bAmongBeating);
            CHECK(table.m_area.IsLegalPlay(SEAT_ME, FALSE));
        }
        if (beating.plays.empty()) {
            CHECK(hint.empty());
            continue;
        }
        const bool bFirstPlay = slotOrder.size() == 13
            && std::count(slotOrder.begin(), slotOrder.end(), RILO_CARD_1) == 1;
        bool bPromised = false;
        for (size_t k = 0; k < beating.plays.size(); ++k) {
            if (beating.types[k] != type || bFirstPlay)
                continue;
            if (type == PLAY_SINGLE || type == PLAY_PAIR || type == PLAY_TRIPLE || type == PLAY_BOMB
                || type == PLAY_FULL_HOUSE || (type == PLAY_RUN && IsPromisedRun(beating.plays[k], slotOrder)))
                bPromised = true;
        }
        if (bPromised) {
            ++answerable[type];
            CHECK(!hint.empty());
        } else if (hint.empty()) {
            ++missedByDesign;
        }
        if (type == PLAY_FLUSH || type == PLAY_STRAIGHT_FLUSH || type == PLAY_FOUR_PLUS_ONE)
            CHECK(hint.empty());
    }
    // The deals reach every promise, and some beating plays the search leaves alone.
    for (int type : {PLAY_SINGLE, PLAY_PAIR, PLAY_TRIPLE, PLAY_BOMB, PLAY_RUN, PLAY_FULL_HOUSE}) {
        CAPTURE(type);
        CHECK(answerable[type] >= 8);
    }
    CHECK(missedByDesign > 0);
}
