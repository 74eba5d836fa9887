/*
 * Holds the rules of the four-chair game on top of CPlayTable, from classifying a play to scoring
 * the round. Deal notes who got the spade 2, the spade K and card 1; AssignGroups forms the teams
 * from the first two, and CheckPlay demands the third in the opening play. As chairs run out,
 * RecordFinish leads to DecideWinners, which sets the result kind, the multiplier and the win
 * bytes. ComputeScores and FillResult turn these into points or deposits and share
 * m_bTotalsBooked, so a round enters the totals once. The Fill methods copy the table's state into
 * the wire records.
 */
#include "game/RiloTable.h"

#include "rules/TableHelpers.h"

#include <algorithm>
#include <cstring>

namespace {
const int kRunMin[CARD_RUN_MIN_SIZE] = {0, 4, 2, 2, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0};

// Ranks start at 1 for a three and reach 11 for a king, which places the ace and the two above it.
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
    default:
        return 5;
    }
}
} // namespace

// Each suit takes 13 consecutive ids. Id 39 gives suit 3 and rank 13, the spade 2, and id 50 gives
// suit 3 and rank 11, the spade K. An id outside 0 to 51, such as the -1 padding, gives suit -1
// and rank 0.
int CardSuit(int id) { return id >= 0 && id <= 51 ? id / 13 : -1; }

int CardRank(int id)
{
    if (id < 0 || id > 51)
        return 0;
    return id % 13 == 0 ? 13 : id % 13;
}

// The card kinds are numbered suit * 14 + rank, hence 56 kinds for 4 suits although the pack has
// 52 cards: rank 0 of each suit stays empty. The kind arithmetic below depends on these two
// numbers.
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
    memset(m_anLastRound, 0, sizeof(m_anLastRound));
    memset(m_anTotals, 0, sizeof(m_anTotals));
    // ResetRound leaves the win and finished bytes alone, so this is where they get their first
    // value.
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
        // 255 marks a chair that is not out yet. Zero would not do, because DecideWinners takes
        // order 0 as the first chair out.
        seat.nFinishOrder = 255;
        seat.nTeam = 0;
    }
    memset(m_anSpecialMarks, 0, sizeof(m_anSpecialMarks));
    m_nCard1Holder = m_nSpade2Holder = m_nSpadeKHolder = -1;
    m_bCard1Played = FALSE;
    m_nMultiplier = 1;
    m_bDecided = FALSE;
    m_bTotalsBooked = FALSE;
}

// A reset that is not full keeps the last round's scores and the totals; ResetGame clears them as
// well.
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
    // The run goes into its own PlayInfo because the cards may turn out to be a run, a flush or
    // both. A plain flush leaves nValue untouched, and ComparePlays ranks flushes by suit instead.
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

// Needs five cards with one rank four times and another once. The value is the rank of the four,
// so four threes with an ace have value 1, and the fifth card does not count in a comparison.
int CRiloTable::DetectFourPlusOne(const int* kinds, PlayInfo& info) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    if (SumRankCounts(counts) != 5 || std::count(counts, counts + m_nRankCount, 4) != 1
        || std::count(counts, counts + m_nRankCount, 1) != 1)
        return PLAY_NONE;
    info.nType = PLAY_FOUR_PLUS_ONE;
    info.nValue = GetPlayValue(counts, PLAY_FOUR_PLUS_ONE);
    info.nExtra = std::max(FindHighestRankWithCount(counts, 1), FindHighestRankWithCount(counts, 2));
    return info.nType;
}

// With 14 kinds to a suit, kind 45 belongs to suit 3. The number of cards is not checked here;
// Classify asks only for five.
BOOL CRiloTable::IsFlush(const int* kinds) const
{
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

// Kinds are ordered by suit first and rank second, so the result is useful as a tie-break between
// plays of equal rank, not as a measure of strength. -1 means no cards.
int CRiloTable::TopKind(const int* kinds) const
{
    for (int kind = m_nKindCount - 1; kind >= 0; --kind) {
        if (kinds[kind] != 0)
            return kind;
    }
    return -1;
}

// A run may not contain an ace. Its value is rank * 10 + suit of its highest card, leaving out a
// two, which stands at the low end where IsRunShape accepts it. 3-4-5-6-7 with the seven in suit 2
// gives 5 * 10 + 2 = 52, while 2-3-4-5-6 with the six in suit 2 gives 42. The factor 10 lets the
// suit, at most 3, decide only between equal ranks.
int CRiloTable::DetectRun(const int* kinds, PlayInfo& info, int min) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    if (counts[kAce] != 0 || !IsRunShape(counts, min))
        return PLAY_NONE;
    int value = 0;
    for (int kind = 0; kind < m_nKindCount; ++kind) {
        const int rank = kind % m_nKindsPerSuit;
        if (kinds[kind] != 0 && rank != kAce && rank != kTwo)
            value = std::max(value, rank * 10 + kind / m_nKindsPerSuit);
    }
    info.nType = PLAY_RUN;
    info.nValue = value;
    return PLAY_RUN;
}

// Judges play A against play B; both id lists are counted over the same n, and different card
// counts cannot be compared. Up to four cards the types must match, while among the five-card
// types a higher type wins whatever the values.
int CRiloTable::ComparePlays(int n, const int* idsA, const PlayInfo& infoA, const int* idsB,
    const PlayInfo& infoB) const
{
    int kindsA[CARD_TABLE_SIZE] = {0};
    int kindsB[CARD_TABLE_SIZE] = {0};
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
        // Equal ranks are settled by the highest suit. A pair of fives in suits 0 and 3 has top
        // kind 45 and one in suits 1 and 2 has 31, so these two numbers are compared.
        return byValue != 0 ? byValue : CompareValues(TopKind(kindsA), TopKind(kindsB));
    case PLAY_TRIPLE:
    case PLAY_BOMB:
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
    // Flushes compare by suit alone, and a flush in the same suit as B does not beat it.
    if (typeA == PLAY_FLUSH) {
        const int suitA = FirstNonZeroKind(kindsA) / m_nKindsPerSuit;
        const int suitB = FirstNonZeroKind(kindsB) / m_nKindsPerSuit;
        return suitA > suitB ? PLAY_BEATS : PLAY_LOSES;
    }
    if (typeA == PLAY_STRAIGHT_FLUSH && byValue == 0)
        return CompareValues(TopKind(kindsA), TopKind(kindsB));
    return byValue;
}

// Answers -1 just for a single or a pair facing more cards: 1 against 2 gives -1, but 3 against 5
// gives 0.
int CRiloTable::CompareCounts(const int* ids, int a, const int* otherIds, int b) const
{
    int kinds[CARD_TABLE_SIZE] = {0};
    int otherKinds[CARD_TABLE_SIZE] = {0};
    const int cards = CountCardsByKind(ids, a, kinds);
    const int otherCards = CountCardsByKind(otherIds, b, otherKinds);
    return cards <= 2 && cards < otherCards ? -1 : 0;
}

int CRiloTable::FindRankWithCount(const int* counts, int c) const { return FindHighestRankWithCount(counts, c); }

// DetectRun works out its own value with the suit in it, so a change to the run case here does not
// alter how Classify rates a run.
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
    return static_cast<int>(std::count_if(counts, counts + kAce + 1, [](int c) { return c != 0; }));
}

// A bomb counts its cards only beyond four: four give 0 and six would give 6. For a multi-run it
// is the largest count of one rank, with the two left out.
int CRiloTable::GetTypeExtra(const int* counts, int type) const
{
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

// ---- the round

int CRiloTable::SetupRound()
{
    m_bCard1Played = FALSE;
    return CPlayTable::SetupRound();
}

// The chair that was dealt both the spade 2 and the spade K plays alone against the others. The
// holders are noted by Deal and stay the same after the cards are played, so the answer holds for
// the whole round. -1 means two chairs share them or nothing is dealt.
int CRiloTable::SoloHolder() const
{
    return m_nSpade2Holder != -1 && m_nSpade2Holder == m_nSpadeKHolder ? m_nSpade2Holder : -1;
}

// Needs the holders from Deal. With the cards at chairs 1 and 3 the teams are 1, 0, 1, 0; a solo
// chair is team 0 by itself. The team is kept both in the seat and in m_anGroup, and the two must
// stay equal.
int CRiloTable::AssignGroups()
{
    const int solo = SoloHolder();
    for (int c = 0; c < RILO_CHAIRS; ++c) {
        const BOOL bSpecial = solo != -1 ? c == solo : c == m_nSpade2Holder || c == m_nSpadeKHolder;
        m_aSeat[c].nTeam = bSpecial ? 0 : 1;
        m_anGroup[c] = m_aSeat[c].nTeam;
    }
    return 2;
}

int CRiloTable::SetFirstTurn()
{
    SetCurrentChair(m_nCard1Holder);
    return m_nCurrentChair;
}

// The banker is drawn at random in round 1; afterwards the stored one is used, and
// DecideNextBanker passes the role to the next chair whatever the result was.
int CRiloTable::DecideBanker() { return m_nRound == 1 ? RandomBelow(RILO_CHAIRS) : m_nBanker; }

int CRiloTable::DecideNextBanker(const BYTE* result, int size) { return GetNextChair(m_nBanker); }

int CRiloTable::DecideDealChair() { return m_nBanker; }

// The holder of card 1 leads, since CheckPlay refuses an opening play without it.
int CRiloTable::DecideFirstPlayer() { return m_nCard1Holder != -1 ? m_nCard1Holder : m_nBanker; }

// Answers 1 when the first chair out is in the banker's group, and 0 also while nobody is out.
int CRiloTable::CompareSideWithBanker(const GameResultRecord& out, int param, int chair) const
{
    if (m_nFinishedCount == 0 || !IsValidChair(m_nBanker))
        return 0;
    return m_anGroup[m_nBanker] == m_anGroup[m_anFinishOrder[0]] ? 1 : 0;
}

int CRiloTable::AdjustScores()
{
    const int sum = SumValues(m_anResultB, RILO_CHAIRS);
    // Makes the four values add up to zero: 3, 1, 0, 0 have the sum 4 and become 8, 0, -4, -4.
    for (int c = 0; c < RILO_CHAIRS; ++c)
        m_anResultB[c] = 4 * m_anResultB[c] - sum;
    return 1;
}

// The chair alone against three: 3b either way, b for each of the others.
void CRiloTable::SoloScores(int solo, int b, int* values) const
{
    if (!IsSeat(solo))
        return;
    // With b = 2 a solo chair that loses gets -6 and the others 2 each. An invalid chair has left
    // the values unchanged.
    const int sign = m_aSeat[solo].bWin ? 1 : -1;
    for (int c = 0; c < RILO_CHAIRS; ++c)
        values[c] = c == solo ? 3 * b * sign : -b * sign;
}

// In a two-against-two round the kind is already RILO_RESULT_TEAMS after the first chair is out,
// so m_bDecided has to tell whether the round is really over.
BOOL CRiloTable::IsRoundOpen() const
{
    return m_nResultKind == RILO_RESULT_NONE || (m_nResultKind == RILO_RESULT_TEAMS && !m_bDecided);
}

// Works out a share for each chair and multiplies it by the base score, and in a deposit game also
// by the base deposit. Multiplier 2 and base score 5 give two winners 10 each and two losers -10
// each. While the round is open the shares are 0.
int CRiloTable::ComputeScores(GameResultRecord& out, int param, int* scores, int* deposits)
{
    const int b = m_nMultiplier;
    int values[RILO_CHAIRS] = {0};
    switch (IsRoundOpen() ? RILO_RESULT_NONE : m_nResultKind) {
    case RILO_RESULT_SPADE2_LOSES:
        if (IsSeat(m_nSpade2Holder)) {
            for (int c = 0; c < RILO_CHAIRS; ++c)
                values[c] = c == m_nSpade2Holder ? -3 * b : b;
        }
        break;
    case RILO_RESULT_SOLO:
        SoloScores(m_nSpade2Holder, b, values);
        break;
    case RILO_RESULT_TEAMS:
        if (SoloHolder() != -1)
            SoloScores(SoloHolder(), b, values);
        else
            for (int c = 0; c < RILO_CHAIRS; ++c)
                values[c] = m_aSeat[c].bWin ? b : -b;
        break;
    default:
        break;
    }
    // Fixed before the loop so that all chairs are booked alike. Further calls for the same round
    // still refresh m_anLastRound but leave the totals alone. A deposit game books in FillResult
    // instead.
    const BOOL bBook = !IsRoundOpen() && !m_bDepositGame && !m_bTotalsBooked;
    for (int c = 0; c < RILO_CHAIRS; ++c) {
        scores[c] = values[c] * m_nBaseScore;
        if (!m_bDepositGame) {
            m_anLastRound[c] = scores[c];
            if (bBook)
                m_anTotals[c] += scores[c];
        } else if (m_nBaseDeposit != 0) {
            deposits[c] = values[c] * m_nBaseDeposit;
        }
    }
    if (bBook)
        m_bTotalsBooked = TRUE;
    return 0;
}

int CRiloTable::ScoreBetweenChairs(int chairA, int chairB, int value) const
{
    return chairA == chairB ? -value : 0;
}

int CRiloTable::FillAutoPlay(BYTE* request, int size)
{
    // Until card 1 is out, no other card would pass CheckPlay, so the automatic play has to offer
    // it.
    const int card = m_bCard1Played ? GetFirstCardOf(RequestChair(request, size)) : RILO_CARD_1;
    return WriteAutoPlay(request, size, card);
}

int CRiloTable::Deal()
{
    // The base deals first, because the owners read below exist only after that. Cards that no
    // chair holds are passed over.
    const int bottom = CPlayTable::Deal();
    for (const CardRecord& card : m_aDeck) {
        if (card.nState != CARD_HELD)
            continue;
        if (card.nSuit == 3 && card.nRank == 13)
            m_nSpade2Holder = card.nOwner;
        else if (card.nSuit == 3 && card.nRank == 11)
            m_nSpadeKHolder = card.nOwner;
        else if (card.nSuit == 0 && card.nRank == 1)
            m_nCard1Holder = card.nOwner;
    }
    return bottom;
}

int CRiloTable::RecordPlay(int chair, const int* ids, int type)
{
    CPlayTable::RecordPlay(chair, ids, type);
    // Bit 1 stands for the first special card and bit 2 for the second, so 3 means the chair has
    // played both and needs no further search. The loop reads 13 entries, which ids must provide.
    if (!IsSeat(chair) || m_anSpecialMarks[chair] == 3)
        return 1;
    for (int i = 0; i < RILO_HAND; ++i) {
        if (ids[i] == RILO_SPECIAL_1)
            m_anSpecialMarks[chair] |= 1;
        else if (ids[i] == RILO_SPECIAL_2)
            m_anSpecialMarks[chair] |= 2;
    }
    return 1;
}

int CRiloTable::SumCardPoints(int chair, const int* ids, int extra) const { return 0; }

// Call it after the played cards have left the hand, since HasCards decides whether the chair is
// out. A chair already entered is ignored, so it cannot take two places.
int CRiloTable::RecordFinish(int chair)
{
    if (!IsSeat(chair) || HasFinished(chair))
        return 0;
    m_nResultKind = RILO_RESULT_NONE;
    if (HasCards(chair))
        return 0;
    // The count before the increment is the place, which gives the first chair out 0. It must be
    // set before DecideRoundResult, which looks for that 0.
    m_aSeat[chair].nFinishOrder = static_cast<BYTE>(m_nFinishedCount);
    m_anFinishOrder[m_nFinishedCount++] = chair;
    m_aSeat[chair].bFinished = 1;
    return DecideRoundResult();
}

void CRiloTable::SetWinners(int team)
{
    for (int c = 0; c < RILO_CHAIRS; ++c)
        m_aSeat[c].bWin = TeamOf(c) == team ? 1 : 0;
}

int CRiloTable::DecideRoundResult()
{
    const int kind = DecideWinners();
    // Taken from the returned kind and not from m_nResultKind, which can be set while the round
    // goes on.
    m_bDecided = kind != RILO_RESULT_NONE;
    return kind;
}

// The result kind when the round is over (the win bytes set), else 0; two
// against two leaves m_nResultKind at 1024 while the round goes on.
int CRiloTable::DecideWinners()
{
    m_nResultKind = RILO_RESULT_NONE;
    int first = -1;
    for (int c = 0; c < RILO_CHAIRS; ++c) {
        m_aSeat[c].bWin = 0;
        if (m_aSeat[c].nFinishOrder == 0)
            first = c;
    }
    if (first < 0)
        return 0;
    const int solo = SoloHolder();
    // With this multiplier the first chair out ends the round, and its team wins.
    if (solo != -1 && m_nMultiplier == RILO_SOLO_MULTIPLIER) {
        m_nResultKind = RILO_RESULT_SOLO;
        SetWinners(TeamOf(first));
        return m_nResultKind;
    }
    // Counts the chairs still holding cards on each team, with team 0 at index 0.
    int holding[2] = {0, 0};
    for (int c = 0; c < RILO_CHAIRS; ++c) {
        if (HasCards(c))
            ++holding[TeamOf(c) == 0 ? 0 : 1];
    }
    if (solo != -1) {
        // One against three.
        BOOL bSoloWins = FALSE;
        // The solo chair is out. With 3 opponents still holding cards it wins at multiplier 2,
        // with 2 it wins at 1, with 1 it loses at 1 and with none it loses at 2. If it still holds
        // cards, it loses at 2 once the others are out; until then the round goes on.
        if (!HasCards(solo)) {
            bSoloWins = holding[1] >= 2;
            m_nMultiplier = holding[1] >= 3 || holding[1] == 0 ? 2 : 1;
        } else if (holding[1] == 0) {
            m_nMultiplier = 2;
        } else {
            return 0;
        }
        m_nResultKind = RILO_RESULT_TEAMS;
        SetWinners(bSoloWins ? TeamOf(solo) : 1 - TeamOf(solo));
        return m_nResultKind;
    }
    // Two against two: the kind reads decided from the first evaluation on.
    m_nResultKind = RILO_RESULT_TEAMS;
    if (holding[0] > 0 && holding[1] > 0)
        return 0;
    // The team without cards wins. Multiplier 2 needs both opponents still holding cards. With one
    // left it is 1 if the winners also had the first chair out, else 0: if chairs go out in team
    // order 1, 0, 0, team 0 gets the win bytes but the scores come to 0.
    const int winner = holding[0] == 0 ? 0 : 1;
    if (holding[1 - winner] == 2)
        m_nMultiplier = 2;
    else
        m_nMultiplier = TeamOf(first) == winner ? 1 : 0;
    SetWinners(winner);
    return m_nResultKind;
}

int CRiloTable::CheckPlay(int chair, const int* ids, int n, int type, int* out)
{
    // Clamped so that the search stays inside a list of CARD_TABLE_SIZE ids and a negative n finds
    // nothing.
    const int count = std::min(std::max(n, 0), static_cast<int>(CARD_TABLE_SIZE));
    const BOOL bHoldsCard1 = std::find(ids, ids + count, RILO_CARD_1) != ids + count;
    if (!m_bCard1Played && !bHoldsCard1) {
        FillMinusOne(out, CARD_TABLE_SIZE);
        return 0;
    }
    if (!CPlayTable::CheckPlay(chair, ids, n, type, out))
        return 0;
    // Set only after the base has accepted the play; a refused one must leave the demand for card
    // 1 in force. A successful check therefore changes the table's state.
    if (bHoldsCard1)
        m_bCard1Played = TRUE;
    return 1;
}

int CRiloTable::FinishTurn(BOOL& bNewLead)
{
    // Ends the solo status after the solo chair's first turn. This comes before the base call,
    // while m_nCurrentChair still names the chair whose turn is ending.
    if ((m_dwStatus & TABLE_STATUS_SOLO) && m_nCurrentChair == m_nSpade2Holder)
        ClearStatus(TABLE_STATUS_SOLO);
    return CPlayTable::FinishTurn(bNewLead);
}

int CRiloTable::BuildHandRecords(const int* hands)
{
    for (int i = 0; i < RILO_HAND; ++i) {
        for (int j = 0; j < RILO_CHAIRS; ++j) {
            // hands holds 13 ids per chair in a row, but the deck is filled one card per chair in
            // turn. The fifth card of chair 2 is read at 2 * 13 + 4 = 30 and becomes entry 18 of
            // an empty deck.
            const int id = hands[j * RILO_HAND + i];
            m_aDeck.push_back({id, GetCardSuit(id), GetCardRank(id), CARD_IN_DECK, -1, 0, 0});
        }
    }
    return static_cast<int>(m_aDeck.size());
}

// ---- records

namespace {
// The valid ids of a 64-entry list into a 13-entry one, -1 padded.
void CompactHand(const int* ids, int* hand)
{
    FillMinusOne(hand, RILO_HAND);
    int count = 0;
    for (int i = 0; i < CARD_TABLE_SIZE && count < RILO_HAND; ++i) {
        if (ids[i] != -1)
            hand[count++] = ids[i];
    }
}
} // namespace

int CRiloTable::GetTableStatusSize() const { return RILO_TABLE_STATUS_SIZE; }

int CRiloTable::FillTableStatus(BYTE* out, int size, int chair, BOOL bNoCards) const
{
    if (!out || size < RILO_TABLE_STATUS_SIZE)
        return 0;
    TableStatusRecord r;
    memset(&r, 0, sizeof(r));
    r.nRound = m_nRound;
    r.nBaseDeposit = m_nBaseDeposit;
    r.nBaseScore = m_nBaseScore;
    r.nCurrentChair = m_nCurrentChair;
    r.dwStatus = m_dwStatus;
    r.nDealChair = m_nDealChair;
    r.nFirstPlayer = m_nFirstPlayer;
    r.nTurnSeconds = m_nTurnSeconds;
    r.nStatusValue1 = m_nStatusValue1;
    r.nStatusValue2 = m_nStatusValue2;
    r.bOption4000 = AnyHasFlags(m_adwChairOptions, m_nChairCount, CHAIR_OPTION_4000);
    r.nPlaysSinceLead = m_nPlaysSinceLead;
    r.nLastPlayChair = m_nLastPlayChair;
    r.nLastPlayType = m_nLastPlayType;
    CompactHand(m_anLastPlay, r.anLastPlay);
    for (int c = 0; c < RILO_CHAIRS; ++c)
        r.anCardsLeft[c] = HasCards(c);
    // Stays at -1 for a watcher or when cards are withheld, so no hand is given away.
    FillMinusOne(r.anOwnCards, RILO_HAND);
    if (!bNoCards && IsSeat(chair))
        GetChairCards(chair, r.anOwnCards, RILO_HAND);
    std::copy(m_anSpecialMarks, m_anSpecialMarks + RILO_CHAIRS, r.anSpecialMarks);
    // Sent only while the status flag is set, unlike in the start information, which names the
    // solo chair from the cards alone.
    r.nSoloChair = (m_dwStatus & TABLE_STATUS_SOLO) ? SoloHolder() : -1;
    std::copy(m_anLastRound, m_anLastRound + RILO_CHAIRS, r.anLastRound);
    std::copy(m_anTotals, m_anTotals + RILO_CHAIRS, r.anTotals);
    std::copy(m_aSeat, m_aSeat + RILO_CHAIRS, r.aSeat);
    // The whole buffer is cleared, so a caller with more than 300 bytes gets zeros behind the
    // record.
    memset(out, 0, static_cast<size_t>(size));
    return WriteTableStatus(r, out, size) == RILO_TABLE_STATUS_SIZE ? 1 : 0;
}

int CRiloTable::GetStartInfoSize() const { return RILO_START_INFO_SIZE; }

int CRiloTable::FillStartInfo(BYTE* out, int size, int chair, BOOL bNoCards)
{
    if (!out || size < RILO_START_INFO_SIZE)
        return 0;
    const int solo = SoloHolder();
    // Filling this record also changes the table: it raises the flag that FillTableStatus reads
    // and FinishTurn clears.
    if (solo != -1)
        SetStatus(TABLE_STATUS_SOLO);
    StartInfoRecord r;
    memset(&r, 0, sizeof(r));
    r.nRound = m_nRound;
    r.nBaseDeposit = m_nBaseDeposit;
    r.nBaseScore = m_nBaseScore;
    r.nCurrentChair = m_nCurrentChair;
    r.nDealChair = m_nDealChair;
    r.nFirstPlayer = m_nFirstPlayer;
    r.nTurnSeconds = m_nTurnSeconds;
    r.nStatusValue1 = m_nStatusValue1;
    r.nStatusValue2 = m_nStatusValue2;
    r.bOption4000 = AnyHasFlags(m_adwChairOptions, m_nChairCount, CHAIR_OPTION_4000);
    r.nSoloChair = solo;
    FillMinusOne(r.anOwnCards, RILO_HAND);
    if (!bNoCards && IsSeat(chair))
        GetChairCards(chair, r.anOwnCards, RILO_HAND);
    memset(out, 0, static_cast<size_t>(size));
    return WriteStartInfo(r, out, size) == RILO_START_INFO_SIZE ? 1 : 0;
}

int CRiloTable::GetResultSize() const { return RILO_RESULT_SIZE; }

int CRiloTable::FillResult(BYTE* out, int size, int param, int chair)
{
    if (!out || size < RILO_RESULT_SIZE)
        return 0;
    RoundResultRecord r;
    memset(&r, 0, sizeof(r));
    // Has to come before the block below, which takes the deposit changes from the composed
    // result.
    ComposeResult(r.result, param, chair);
    for (int c = 0; c < RILO_CHAIRS; ++c) {
        FillMinusOne(r.aanRemaining[c], RILO_HAND);
        GetChairCards(c, r.aanRemaining[c], RILO_HAND);
    }
    if (IsDepositSettled()) {
        // Settled deposits replace the last round's scores on each call but are added to the
        // totals once. The flag is the one ComputeScores uses, so the round cannot be booked in
        // both places.
        const BOOL bBook = !IsRoundOpen() && !m_bTotalsBooked;
        for (int c = 0; c < RILO_CHAIRS; ++c) {
            m_anLastRound[c] = r.result.anDepositChange[c];
            if (bBook)
                m_anTotals[c] += r.result.anDepositChange[c];
        }
        if (bBook)
            m_bTotalsBooked = TRUE;
    }
    r.nMultiplier = m_nMultiplier;
    // Copied after the booking so that the totals sent already include this round.
    std::copy(m_anLastRound, m_anLastRound + RILO_CHAIRS, r.anLastRound);
    std::copy(m_anTotals, m_anTotals + RILO_CHAIRS, r.anTotals);
    std::copy(m_aSeat, m_aSeat + RILO_CHAIRS, r.aSeat);
    return WriteRoundResult(r, out, size) == RILO_RESULT_SIZE ? 1 : 0;
}
