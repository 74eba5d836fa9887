#include "rules/CardTable.h"

#include "rules/TableHelpers.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
int Within(int value, int low, int high) { return std::min(std::max(value, low), high); }
} // namespace

CCardTable::CCardTable(int recordTag, int grade, int levelScale, int chairCount, DWORD options, int kept,
    int actionLimit, int cardCount, int packCount, int handSize, int bottomCount, int kindCount, int kindsPerSuit,
    int rankCount, const int* runMin, int turnSeconds, int statusValue1, int statusValue2, int bidHigh, int bidLow,
    int defaultBid)
    : CTableBase(recordTag, grade, levelScale, chairCount, options, kept, actionLimit),
      m_nCardCount(std::max(cardCount, 0)), m_nPackCount(packCount), m_nHandSize(handSize),
      m_nBottomCount(Within(bottomCount, 0, CARD_MAX_BOTTOM)), m_nKindCount(Within(kindCount, 0, CARD_TABLE_SIZE)),
      m_nKindsPerSuit(Within(kindsPerSuit, 1, CARD_TABLE_SIZE / 2)),
      m_nRankCount(Within(rankCount, 0, CARD_TABLE_SIZE)), m_nTurnSeconds(turnSeconds),
      m_nStatusValue2(statusValue2), m_nStatusValue1(statusValue1), m_nBidHigh(bidHigh), m_nBidLow(bidLow),
      m_nDefaultBid(defaultBid)
{
    if (runMin)
        std::copy(runMin, runMin + CARD_RUN_MIN_SIZE, m_anRunMin);
    else
        std::fill(m_anRunMin, m_anRunMin + CARD_RUN_MIN_SIZE, 0);
    CCardTable::Reset(TRUE);
}

CCardTable::~CCardTable() { CCardTable::Reset(TRUE); }

void CCardTable::Reset(BOOL bFull)
{
    CTableBase::Reset(bFull);
    if (bFull)
        m_nDealChair = m_nFirstPlayer = -1;
    m_aDeck.clear();
    memset(m_anKinds, 0, sizeof(m_anKinds));
    memset(m_anBottom, 0, sizeof(m_anBottom));
    m_nBidCount = 0;
    memset(m_aBids, 0, sizeof(m_aBids));
    m_nWinningBid = m_nDefaultBid;
    m_nDealStart = 0;
    m_nMarkerIndex = m_nMarkerCard = -1;
    m_nPointsTaken = 0;
    memset(m_anChairCards, 0, sizeof(m_anChairCards));
    memset(m_anChairCounts, 0, sizeof(m_anChairCounts));
    m_dwLastPlayTick = 0;
    m_nPlaysSinceLead = 0;
}

int CCardTable::GetCardsPerChair() const { return (m_nCardCount - m_nBottomCount) / m_nChairCount; }

BOOL CCardTable::CheckDeck() const
{
    int found[CARD_TABLE_SIZE] = {0};
    for (const CardRecord& card : m_aDeck) {
        const int kind = KindOf(card.nId);
        if (kind < 0)
            return FALSE;
        ++found[kind];
    }
    for (int kind = 0; kind < m_nKindCount; ++kind) {
        if (kind % m_nKindsPerSuit != 0 && found[kind] != m_nPackCount)
            return FALSE;
    }
    return TRUE;
}

int CCardTable::IndexOfCard(int id) const
{
    for (size_t i = 0; i < m_aDeck.size(); ++i) {
        if (m_aDeck[i].nId == id)
            return static_cast<int>(i);
    }
    return -1;
}

int CCardTable::CardAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_aDeck.size()))
        return -1;
    return m_aDeck[static_cast<size_t>(index)].nId;
}

int CCardTable::HasCards(int chair) const
{
    if (!IsValidChair(chair))
        return 0;
    return SumKinds(m_anKinds[chair]);
}

BOOL CCardTable::HoldsCard(int chair, int id) const
{
    if (id == -1)
        return FALSE;
    const int index = IndexOfCard(id);
    return index >= 0 && IsHeldBy(m_aDeck[static_cast<size_t>(index)], chair);
}

BOOL CCardTable::HoldsCards(int chair, const int* ids) const { return HoldsCardList(chair, ids, CARD_TABLE_SIZE); }

BOOL CCardTable::HoldsCardList(int chair, const int* ids, int n) const
{
    if (CountNonNegative(ids, n) == 0 || !NoDuplicates(ids, n))
        return FALSE;
    for (int i = 0; i < n; ++i) {
        if (ids[i] != -1 && !HoldsCard(chair, ids[i]))
            return FALSE;
    }
    return TRUE;
}

int CCardTable::GetChairCards(int chair, int* out, int len) const
{
    FillMinusOne(out, len);
    int count = 0;
    for (const CardRecord& card : m_aDeck) {
        if (count >= len)
            break;
        if (IsHeldBy(card, chair))
            out[count++] = card.nId;
    }
    return count;
}

int CCardTable::GetFirstCardOf(int chair) const
{
    for (const CardRecord& card : m_aDeck) {
        if (IsHeldBy(card, chair))
            return card.nId;
    }
    return -1;
}

int CCardTable::GetCardOwner(int id) const
{
    const int index = IndexOfCard(id);
    return index < 0 ? -1 : m_aDeck[static_cast<size_t>(index)].nOwner;
}

int CCardTable::GetCardState(int id) const
{
    const int index = IndexOfCard(id);
    return index < 0 ? CARD_STATE_UNKNOWN : m_aDeck[static_cast<size_t>(index)].nState;
}

int CCardTable::CountCardsByKind(const int* ids, int n, int* kinds) const
{
    int counted = 0;
    for (int i = 0; i < n; ++i) {
        const int kind = KindOf(ids[i]);
        if (kind >= 0) {
            ++kinds[kind];
            ++counted;
        }
    }
    return counted;
}

int CCardTable::SelectByKinds(const int* wanted, const int* ids, int n, int* out) const
{
    FillMinusOne(out, n);
    int count = 0;
    for (int kind = 0; kind < m_nKindCount; ++kind) {
        if (wanted[kind] == 0)
            continue;
        for (int i = 0; i < n; ++i) {
            if (KindOf(ids[i]) == kind)
                out[count++] = ids[i];
        }
    }
    return count;
}

int CCardTable::PickCardsByKindCounts(const int* counts, int* out, int outSize, int chair) const
{
    std::vector<CardRecord> deck = m_aDeck;
    int taken = 0;
    for (int kind = 0; kind < m_nKindCount; ++kind) {
        for (int k = 0; k < counts[kind] && taken < outSize; ++k) {
            const int id = TakeCardOfKind(deck, chair, kind);
            if (id < 0)
                break;
            out[taken++] = id;
        }
    }
    return taken;
}

int CCardTable::TakeCardOfKind(std::vector<CardRecord>& deck, int chair, int kind) const
{
    for (CardRecord& card : deck) {
        if (card.nId >= 0 && IsHeldBy(card, chair) && KindOf(card.nId) == kind) {
            card.nState = CARD_TAKEN;
            return card.nId;
        }
    }
    return -1;
}

int CCardTable::FindCardOfKind(int kind) const
{
    for (const CardRecord& card : m_aDeck) {
        if (KindOf(card.nId) == kind)
            return card.nId;
    }
    return -1;
}

int CCardTable::KindOf(int id) const
{
    const int suit = GetCardSuit(id);
    const int rank = GetCardRank(id);
    if (suit < 0 || suit >= CARD_TABLE_SIZE || rank < 1 || rank >= m_nKindsPerSuit)
        return -1;
    const int kind = suit * m_nKindsPerSuit + rank;
    return kind < m_nKindCount ? kind : -1;
}

int CCardTable::CountNonZeroKinds(const int* kinds) const
{
    return static_cast<int>(std::count_if(kinds, kinds + m_nKindCount, [](int v) { return v != 0; }));
}

int CCardTable::CountNonZeroRanks(const int* counts) const
{
    return static_cast<int>(std::count_if(counts, counts + m_nRankCount, [](int v) { return v != 0; }));
}

int CCardTable::SumKinds(const int* kinds) const { return SumValues(kinds, m_nKindCount); }

int CCardTable::SumRankCounts(const int* counts) const { return SumValues(counts, m_nRankCount); }

int CCardTable::FirstNonZeroKind(const int* kinds) const
{
    for (int kind = 0; kind < m_nKindCount; ++kind) {
        if (kinds[kind] != 0)
            return kind;
    }
    return -1;
}

int CCardTable::FirstNonZeroRank(const int* counts) const
{
    for (int rank = 0; rank < m_nRankCount; ++rank) {
        if (counts[rank] != 0)
            return rank;
    }
    return -1;
}

int CCardTable::GetCardSuit(int id) const { return 0; }

int CCardTable::GetCardRank(int id) const { return id < 0 || id == INT_MAX ? 0 : id + 1; }

BOOL CCardTable::IsRunOf(const int* kinds, int n, int width) const { return TRUE; }
