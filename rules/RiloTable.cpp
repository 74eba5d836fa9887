/*
 * Applies the rules of a 52-card shedding game to the play table: it recognises a play and decides
 * whether it beats another. Classify counts the ids into kinds, which lie in one row per suit, and
 * fills a PlayInfo; ComparePlays takes that PlayInfo for both plays together with their ids,
 * because the suits settle flushes and some ties. Rank 13 is the highest, yet it never sets the
 * value of a run. ResetRound clears what belongs to one round, while the last round's figures and
 * the totals survive a Reset that is not full.
 */
#include "rules/RiloTable.h"

#include <algorithm>
#include <cstring>

namespace {
const int kRunMin[CARD_RUN_MIN_SIZE] = {0, 4, 2, 2, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0};

const int kAce = 12;
const int kTwo = 13;

BOOL IsFiveCardType(int type)
{
    return type == PLAY_RUN || type == PLAY_FLUSH || type == PLAY_FULL_HOUSE || type == PLAY_FOUR_PLUS_ONE
        || type == PLAY_STRAIGHT_FLUSH;
}

// Order of the five-card types; a higher one always beats a lower one.
int FiveCardOrder(int type)
{
    switch (type) {
    case PLAY_RUN:
        return 1;
    case PLAY_FLUSH:
        return 2;
    case PLAY_FULL_HOUSE:
        return 3;
    case PLAY_FOUR_PLUS_ONE:
        return 4;
    // Any other type lands here too, so ComparePlays checks both plays for a five-card type before
    // it asks.
    default:
        return 5;
    }
}
} // namespace

int CardSuit(int id) { return id >= 0 && id <= 51 ? id / 13 : -1; }

// Ids run suit by suit, and the first id of each suit has the top rank: id 12 gives 12, id 13
// gives 13 and id 14 gives 1. An id outside the pack gives 0.
int CardRank(int id)
{
    if (id < 0 || id > 51)
        return 0;
    return id % 13 == 0 ? 13 : id % 13;
}

CRiloTable::CRiloTable()
    : CRiloTable(-1, -1, 1, RILO_CHAIRS, TABLE_OPTION_RUN_WRAPS_LOW, 0, 3, 52, 1, 13, 0, 56, 14, 14, kRunMin, 20, 4,
          2, 400, 0, 100)
{
}

CRiloTable::CRiloTable(int recordTag, int grade, int levelScale, int chairCount, DWORD options, int kept,
    int actionLimit, int cardCount, int packCount, int handSize, int bottomCount, int kindCount, int kindsPerSuit,
    int rankCount, const int* runMin, int turnSeconds, int statusValue1, int statusValue2, int bidHigh, int bidLow,
    int defaultBid)
    : CPlayTable(recordTag, grade, levelScale, chairCount, options, kept, actionLimit, cardCount, packCount,
          handSize, bottomCount, kindCount, kindsPerSuit, rankCount, runMin, turnSeconds, statusValue1,
          statusValue2, bidHigh, bidLow, defaultBid)
{
    // ResetRound leaves some seat bytes alone, so the seats are zeroed here first; otherwise those
    // bytes would start with garbage.
    memset(m_anLastRound, 0, sizeof(m_anLastRound));
    memset(m_anTotals, 0, sizeof(m_anTotals));
    memset(m_aSeat, 0, sizeof(m_aSeat));
    CRiloTable::Reset(TRUE);
}

CRiloTable::~CRiloTable() { CRiloTable::Reset(TRUE); }

// The seats keep their win and finished bytes.
void CRiloTable::ResetRound()
{
    for (int chair = 0; chair < RILO_CHAIRS; ++chair) {
        SeatRecord& seat = m_aSeat[chair];
        seat.nChair = chair;
        seat.nMinusOne = -1;
        seat.nZero = 0;
        seat.nFinishOrder = 255;
        seat.nTeam = 0;
    }
    memset(m_anSpecialMarks, 0, sizeof(m_anSpecialMarks));
    m_nCard1Holder = m_nSpade2Holder = m_nSpadeKHolder = -1;
    m_bCard1Played = FALSE;
    m_nMultiplier = 1;
}

void CRiloTable::Reset(BOOL bFull)
{
    CPlayTable::Reset(bFull);
    if (bFull) {
        memset(m_anLastRound, 0, sizeof(m_anLastRound));
        memset(m_anTotals, 0, sizeof(m_anTotals));
    }
    ResetRound();
}

void CRiloTable::ResetGame()
{
    CPlayTable::ResetGame();
    ResetRound();
    memset(m_anLastRound, 0, sizeof(m_anLastRound));
    memset(m_anTotals, 0, sizeof(m_anTotals));
}

int CRiloTable::GetCardSuit(int id) const { return CardSuit(id); }

int CRiloTable::GetCardRank(int id) const { return CardRank(id); }

int CRiloTable::Classify(int n, const int* ids, PlayInfo& info) const
{
    memset(&info, 0, sizeof(info));
    int kinds[CARD_TABLE_SIZE] = {0};
    const int cards = CountPlay(n, ids, kinds);
    // Padding is not counted, so cards may be less than n. An empty play (0) and a bad list (-1)
    // both leave with info zeroed.
    if (cards <= 0)
        return PLAY_NONE;
    // Each of these shapes needs its own number of cards, so only the one
    // that can match is tried.
    switch (cards) {
    case 1:
        return DetectSingle(kinds, info);
    case 2:
        return DetectPair(kinds, info);
    case 3:
        return DetectTriple(kinds, info);
    default:
        if (DetectBomb(kinds, info, 4))
            return info.nType;
        break;
    }
    if (cards != 5)
        return PLAY_NONE;
    if (DetectFullHouse(kinds, info) || DetectFourPlusOne(kinds, info))
        return info.nType;
    // A straight flush is both a run and a flush, so both tests are made before a type is chosen.
    // A plain flush keeps the value 0. Ranks 8 to 12 in one suit also end as a plain flush,
    // because DetectRun refuses rank 12.
    PlayInfo run = {};
    const BOOL bRun = DetectRun(kinds, run, 5) != 0;
    const BOOL bFlush = IsFlush(kinds);
    if (bRun) {
        info.nValue = run.nValue;
        info.nType = bFlush ? static_cast<int>(PLAY_STRAIGHT_FLUSH) : static_cast<int>(PLAY_RUN);
    } else if (bFlush) {
        info.nType = PLAY_FLUSH;
    }
    return info.nType;
}

int CRiloTable::DetectFourPlusOne(const int* kinds, PlayInfo& info) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    // Four cards of rank 6 and one of rank 2 pass and get the value 6.
    if (SumRankCounts(counts) != 5 || std::count(counts, counts + m_nRankCount, 4) != 1
        || std::count(counts, counts + m_nRankCount, 1) != 1)
        return PLAY_NONE;
    info.nType = PLAY_FOUR_PLUS_ONE;
    info.nValue = GetPlayValue(counts, PLAY_FOUR_PLUS_ONE);
    info.nExtra = std::max(FindHighestRankWithCount(counts, 1), FindHighestRankWithCount(counts, 2));
    return info.nType;
}

BOOL CRiloTable::IsFlush(const int* kinds) const
{
    // Kinds divided by the row length give the suit: with rows of 14, kinds 15 and 27 are both
    // suit 1. The number of cards is not tested, so a single card passes too; Classify asks only
    // about five.
    const int first = FirstNonZeroKind(kinds);
    if (first < 0)
        return FALSE;
    const int suit = first / m_nKindsPerSuit;
    for (int kind = first; kind < m_nKindCount; ++kind) {
        if (kinds[kind] != 0 && kind / m_nKindsPerSuit != suit)
            return FALSE;
    }
    return TRUE;
}

// Suit outweighs rank here: with rows of 14, rank 1 of suit 3 is kind 43 and tops rank 13 of suit
// 0, kind 13. As a tie-break it therefore suits cards whose ranks are already known to be equal.
int CRiloTable::TopKind(const int* kinds) const
{
    for (int kind = m_nKindCount - 1; kind >= 0; --kind) {
        if (kinds[kind] != 0)
            return kind;
    }
    return -1;
}

int CRiloTable::DetectRun(const int* kinds, PlayInfo& info, int min) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    if (counts[kAce] != 0 || !IsRunShape(counts, min))
        return PLAY_NONE;
    int value = 0;
    for (int kind = 0; kind < m_nKindCount; ++kind) {
        const int rank = kind % m_nKindsPerSuit;
        // The value is ten times the highest rank plus that card's suit, so rank decides first:
        // rank 11 in suit 3 gives 113. Rank 13 is skipped because it can stand below rank 1;
        // counted, it would lift the lowest run, 13-1-2-3-4, above the others.
        if (kinds[kind] != 0 && rank != kAce && rank != kTwo)
            value = std::max(value, rank * 10 + kind / m_nKindsPerSuit);
    }
    info.nType = PLAY_RUN;
    info.nValue = value;
    return PLAY_RUN;
}

int CRiloTable::ComparePlays(int n, const int* idsA, const PlayInfo& infoA, const int* idsB,
    const PlayInfo& infoB) const
{
    int kindsA[CARD_TABLE_SIZE] = {0};
    int kindsB[CARD_TABLE_SIZE] = {0};
    // Plays of different sizes never meet, so a bomb of four cards cannot answer five.
    if (CountCardsByKind(idsA, n, kindsA) != CountCardsByKind(idsB, n, kindsB))
        return PLAY_NOT_COMPARABLE;
    const int typeA = infoA.nType;
    const int typeB = infoB.nType;
    if (typeA == PLAY_NONE)
        return PLAY_NOT_COMPARABLE;
    const int byValue = CompareValues(infoA.nValue, infoB.nValue);
    switch (typeB) {
    case PLAY_SINGLE:
    case PLAY_PAIR:
        if (typeA != typeB)
            return PLAY_NOT_COMPARABLE;
        // Equal ranks are settled by the highest suit: a pair in suits 0 and 3 beats the same rank
        // in suits 1 and 2.
        return byValue != 0 ? byValue : CompareValues(TopKind(kindsA), TopKind(kindsB));
    case PLAY_TRIPLE:
    case PLAY_BOMB:
        // One pack cannot hold two triples or two bombs of the same rank, so the value alone
        // decides.
        return typeA == typeB ? byValue : PLAY_NOT_COMPARABLE;
    case PLAY_RUN:
    case PLAY_FLUSH:
    case PLAY_FULL_HOUSE:
    case PLAY_FOUR_PLUS_ONE:
    case PLAY_STRAIGHT_FLUSH:
        break;
    default:
        return PLAY_NOT_COMPARABLE;
    }
    if (!IsFiveCardType(typeA))
        return PLAY_NOT_COMPARABLE;
    if (typeA != typeB)
        return FiveCardOrder(typeA) > FiveCardOrder(typeB) ? PLAY_BEATS : PLAY_LOSES;
    // Classify gives flushes no value, so the suit decides and the ranks do not matter.
    if (typeA == PLAY_FLUSH) {
        const int suitA = FirstNonZeroKind(kindsA) / m_nKindsPerSuit;
        const int suitB = FirstNonZeroKind(kindsB) / m_nKindsPerSuit;
        return suitA > suitB ? PLAY_BEATS : PLAY_LOSES;
    }
    if (typeA == PLAY_STRAIGHT_FLUSH && byValue == 0)
        return CompareValues(TopKind(kindsA), TopKind(kindsB));
    return byValue;
}

// Gives -1 only when the first list has at most two cards and fewer than the other: 2 against 5
// gives -1, but 3 against 5 gives 0.
int CRiloTable::CompareCounts(const int* ids, int a, const int* otherIds, int b) const
{
    int kinds[CARD_TABLE_SIZE] = {0};
    int otherKinds[CARD_TABLE_SIZE] = {0};
    const int cards = CountCardsByKind(ids, a, kinds);
    const int otherCards = CountCardsByKind(otherIds, b, otherKinds);
    return cards <= 2 && cards < otherCards ? -1 : 0;
}

int CRiloTable::FindRankWithCount(const int* counts, int c) const { return FindHighestRankWithCount(counts, c); }

// A full house counts by its triple: three of rank 5 with two of rank 9 gives 5. Runs give their
// start here, a different scale from the value DetectRun sets, so the two must not be compared.
int CRiloTable::GetPlayValue(const int* counts, int type) const
{
    switch (type) {
    case PLAY_SINGLE:
    case PLAY_PAIR:
    case PLAY_TRIPLE:
    case PLAY_BOMB:
        return LowestRankPresent(counts);
    case PLAY_RUN:
    case PLAY_STRAIGHT_FLUSH:
        return GetRunStart(counts, 1);
    case PLAY_FULL_HOUSE:
        return FindHighestRankWithCount(counts, 3);
    case PLAY_FOUR_PLUS_ONE:
        return FindHighestRankWithCount(counts, 4);
    default:
        return 0;
    }
}

int CRiloTable::CountRanks(const int* counts, int type) const
{
    if (type != PLAY_MULTI_RUN)
        return 0;
    // Counts distinct ranks, not cards, and leaves out rank 13: two cards each of ranks 3, 4 and 5
    // give 3.
    return static_cast<int>(std::count_if(counts, counts + kAce + 1, [](int c) { return c != 0; }));
}

int CRiloTable::GetTypeExtra(const int* counts, int type) const
{
    // A bomb reports its size only above four cards, so four give 0 and five give 5. For a
    // multi-run it is the largest group up to rank 12.
    const int total = SumRankCounts(counts);
    switch (type) {
    case PLAY_JOKER_PAIR:
        return total + 3;
    case PLAY_BOMB:
        return total > 4 ? total : 0;
    case PLAY_MULTI_RUN:
        return *std::max_element(counts, counts + kAce + 1);
    default:
        return 0;
    }
}
