/*
 * Runs the play phase of a card table and works out what a set of cards is worth as a play. A list
 * of card ids becomes counts per kind, suits are folded away into counts per rank, and shape tests
 * on those counts give a type and a value by which two plays are compared. Separate detectors take
 * the wild cards out and try them as other ranks. CheckPlay ties this to the turn state: while the
 * follow bit is set, a play must beat the recorded last play. Pending points go to the chair of
 * that last play, so they must be taken before it is cleared.
 */
#include "rules/PlayTable.h"

#include "rules/RecordReader.h"
#include "rules/RecordWriter.h"

#include <algorithm>
#include <cstring>

namespace {
// Id lists, kinds tables and rank-count tables share this size. Each memcpy that uses it reads 64
// integers, so a caller must pass a full table, not a shorter list.
const size_t kTableBytes = sizeof(int) * CARD_TABLE_SIZE;

// The two rank indexes that may stand below the lowest rank of a run (option 4).
const int kTopRank = 13;
const int kSecondRank = 12;

// Classify and CountCardsByKind are called with all 64 entries, so a single card has to be padded
// with -1, which counts as no card.
void PadOne(int* list, int id)
{
    FillMinusOne(list, CARD_TABLE_SIZE);
    list[0] = id;
}

// These types can meet a play of another type in ComparePlays; the others compare only with their
// own type or with one of these.
BOOL IsBombLike(int type) { return type == PLAY_BOMB || type == PLAY_MULTI_RUN || type == PLAY_JOKER_PAIR; }
} // namespace

CPlayTable::CPlayTable(int recordTag, int grade, int levelScale, int chairCount, DWORD options, int kept,
    int actionLimit, int cardCount, int packCount, int handSize, int bottomCount, int kindCount, int kindsPerSuit,
    int rankCount, const int* runMin, int turnSeconds, int statusValue1, int statusValue2, int bidHigh, int bidLow,
    int defaultBid)
    : CCardTable(recordTag, grade, levelScale, chairCount, options, kept, actionLimit, cardCount, packCount,
          handSize, bottomCount, kindCount, kindsPerSuit, rankCount, runMin, turnSeconds, statusValue1,
          statusValue2, bidHigh, bidLow, defaultBid)
{
    // A base constructor cannot reach this class's override, so the fields declared here get their
    // first values from this call.
    CPlayTable::Reset(TRUE);
}

CPlayTable::~CPlayTable() { CPlayTable::Reset(TRUE); }

// Both kinds of reset drop the wild list along with the last play and the finish order, so
// SetWildList has to be called again afterwards. bFull matters only to the base class.
void CPlayTable::Reset(BOOL bFull)
{
    CCardTable::Reset(bFull);
    memset(m_anWild, 0, sizeof(m_anWild));
    m_nWildCount = 0;
    m_nLastPlayChair = -1;
    m_nLastPlayType = PLAY_NONE;
    FillMinusOne(m_anLastPlay, CARD_TABLE_SIZE);
    memset(m_anFinishOrder, 0, sizeof(m_anFinishOrder));
    m_nFinishedCount = 0;
}

// Works on kinds but ignores suits: the counts are folded by rank first, and n is the number of
// groups, not of cards.
BOOL CPlayTable::IsRunOf(const int* kinds, int n, int width) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    return MatchRun(counts, n, width);
}

// ---- turns, plays and finishing

int CPlayTable::GetTableInfoSize() const { return TABLE_INFO_PLAY_SIZE; }

int CPlayTable::GetResultSize() const { return RESULT_PLAY_SIZE; }

void CPlayTable::ComposeTableInfo(TableInfoRecord& out, int chair, BOOL bNoCards) const
{
    CCardTable::ComposeTableInfo(out, chair, bNoCards);
    out.nLastPlayChair = m_nLastPlayChair;
    out.nLastPlayType = m_nLastPlayType;
    std::copy(m_anLastPlay, m_anLastPlay + CARD_TABLE_SIZE, out.anLastPlay);
    std::copy(m_anFinishOrder, m_anFinishOrder + TABLE_MAX_CHAIRS, out.anFinishOrder);
    out.nFinishedCount = m_nFinishedCount;
}

void CPlayTable::ComposeResult(GameResultRecord& out, int param, int chair)
{
    out.nFirstFinisher = m_anFinishOrder[0];
    out.nLastHolder = -1;
    // The last holder is named only once at most one chair is still unfinished. It is then the
    // first chair with cards, and stays -1 if nobody holds any.
    if (m_nFinishedCount >= m_nChairCount - 1) {
        for (int c = 0; c < m_nChairCount && out.nLastHolder < 0; ++c) {
            if (HasCards(c))
                out.nLastHolder = c;
        }
    }
    CCardTable::ComposeResult(out, param, chair);
}

// The follow bit is not among those set here, so this call does not itself make CheckPlay compare
// against a last play.
DWORD CPlayTable::BeginPlaying() { return SetStatus(TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY); }

DWORD CPlayTable::EndPlaying()
{
    ClearStatus(TABLE_STATUS_IN_PLAY);
    ClearStatus(TABLE_STATUS_FOLLOW);
    ClearLastPlay();
    return m_dwStatus;
}

int CPlayTable::OnTurnChange()
{
    TakePendingPoints(0);
    return 1;
}

// The chair is read at its byte offset in the body; a body too short to hold it gives -1.
int CPlayTable::RequestChair(const BYTE* request, int size)
{
    CRecordReader reader(request, size);
    reader.Skip(PLAY_REQUEST_CHAIR);
    const int chair = reader.Int();
    return reader.Failed() ? -1 : chair;
}

int CPlayTable::WriteAutoPlay(BYTE* request, int size, int card) const
{
    // The smallest body accepted has 108 bytes: the card list starts at 104 and needs room for one
    // id.
    if (!request || size < PLAY_REQUEST_CARDS + 4)
        return 0;
    // Whole ids only, and no more than a full table: a body of 110 bytes holds one entry, one of
    // 360 bytes or more gets 64.
    const int entries = std::min((size - PLAY_REQUEST_CARDS) / 4, static_cast<int>(CARD_TABLE_SIZE));
    CRecordWriter type(request + PLAY_REQUEST_TYPE, 4);
    type.Int(PLAY_SINGLE);
    CRecordWriter count(request + PLAY_REQUEST_COUNT, 4);
    count.Int(1);
    CRecordWriter cards(request + PLAY_REQUEST_CARDS, size - PLAY_REQUEST_CARDS);
    cards.Int(card);
    // Unused entries must be -1, or old bytes in the buffer would be read as further cards of the
    // play.
    for (int i = 1; i < entries; ++i)
        cards.Int(-1);
    return 1;
}

// The acting chair comes from the request itself, so the chair field must be filled in before this
// call; the type, count and cards are then written around it.
int CPlayTable::FillAutoPlay(BYTE* request, int size)
{
    return WriteAutoPlay(request, size, GetFirstCardOf(RequestChair(request, size)));
}

// Sets the follow bit, and from then on CheckPlay demands a play that beats the recorded one.
DWORD CPlayTable::BeginPlayPhase() { return SetStatus(TABLE_STATUS_IN_PLAY | TABLE_STATUS_FOLLOW); }

// Stores the play as it is, without testing it; CheckPlay is the place where ownership, type and
// strength are tested. ids must have 64 entries.
int CPlayTable::RecordPlay(int chair, const int* ids, int type)
{
    m_nLastPlayChair = chair;
    m_nLastPlayType = type;
    memcpy(m_anLastPlay, ids, kTableBytes);
    ++m_nPlaysSinceLead;
    return 1;
}

int CPlayTable::ClearLastPlay()
{
    m_nLastPlayChair = -1;
    m_nLastPlayType = PLAY_NONE;
    FillMinusOne(m_anLastPlay, CARD_TABLE_SIZE);
    return 1;
}

BOOL CPlayTable::HasFinished(int chair) const
{
    // Only the counted part is searched. The entries behind it are zero after a reset and would
    // read as chair 0 having finished.
    return std::find(m_anFinishOrder, m_anFinishOrder + m_nFinishedCount, chair) != m_anFinishOrder + m_nFinishedCount;
}

int CPlayTable::RecordFinish(int chair)
{
    // Refusing a chair already listed keeps each chair in the order once, so the count cannot
    // outgrow the number of chairs.
    if (!IsValidChair(chair) || HasFinished(chair))
        return 0;
    m_nResultKind = 0;
    if (HasCards(chair) == 0)
        m_anFinishOrder[m_nFinishedCount++] = chair;
    // The result kind was just set to 0, so the answer is 0 whether or not the chair was added.
    // Look at m_nFinishedCount to see if it was.
    return m_nResultKind;
}

int CPlayTable::CheckPlay(int chair, const int* ids, int n, int type, int* out)
{
    // The output is cleared before any test, so a refused play leaves a list of -1 rather than old
    // ids.
    FillMinusOne(out, CARD_TABLE_SIZE);
    if (!HoldsCards(chair, ids))
        return 0;
    PlayInfo info;
    // The type the player names must be the one Classify finds. Classify settles on a single type
    // for a set of cards, so a second possible reading is refused.
    if (Classify(CARD_TABLE_SIZE, ids, info) == PLAY_NONE || info.nType != type)
        return 0;
    // The last play is classified again from its stored ids. If it has been cleared it has no
    // type, and an ordinary play cannot be compared with it, so the follow bit must be off for a
    // free lead. A play of equal value does not pass either.
    if (m_dwStatus & TABLE_STATUS_FOLLOW) {
        PlayInfo last;
        Classify(CARD_TABLE_SIZE, m_anLastPlay, last);
        if (ComparePlays(CARD_TABLE_SIZE, ids, info, m_anLastPlay, last) <= 0)
            return 0;
    }
    memcpy(out, ids, kTableBytes);
    return 1;
}

// Moves the turn to the next chair with cards and answers that chair, or -1 when there is none.
// bNewLead is written only when the trick ends, so the caller must set it to FALSE beforehand.
int CPlayTable::FinishTurn(BOOL& bNewLead)
{
    int chair = m_nCurrentChair;
    for (int step = 0; step < m_nChairCount; ++step) {
        chair = GetNextChair(chair);
        SetCurrentChair(chair);
        // Tested before the cards are looked at, because the chair that made the last play may
        // have emptied its hand with it. The trick ends there all the same, and the lead goes to
        // the next chair that still holds cards.
        if (chair == m_nLastPlayChair) {
            // Everybody else passed or is out: the trick is over.
            bNewLead = TRUE;
            if (HasCards(chair))
                return chair;
            const int next = NextChairWithCards(chair);
            if (next != -1)
                SetCurrentChair(next);
            return next;
        }
        if (HasCards(chair))
            return chair;
    }
    return -1;
}

DWORD CPlayTable::EndFollow() { return ClearStatus(TABLE_STATUS_FOLLOW); }

// Credits the points gathered so far to the chair of the last play and empties the pot, answering
// the amount. Without a valid last chair the points are still zeroed but credited to nobody, so
// call this before ClearLastPlay.
int CPlayTable::TakePendingPoints(int a)
{
    const int points = m_nPointsTaken;
    if (IsValidChair(m_nLastPlayChair))
        m_anResultA[m_nLastPlayChair] += points;
    m_nPointsTaken = 0;
    return points;
}

int CPlayTable::ReservedPlayQuery(int a) const { return 0; }

// Unlike ClearLastPlay, this also restarts the count of plays since the lead.
int CPlayTable::ResetLastPlay(int a)
{
    ClearLastPlay();
    m_nPlaysSinceLead = 0;
    return 1;
}

BOOL CPlayTable::IsPlayTimedOut(int a) const { return IsTurnTimedOut(a); }

// ---- counting and lookup

int CPlayTable::RankIndexOfKind(int kind) const
{
    // With 14 kinds per suit, kind 20 is suit 1, rank 6 and gives index 6, while kind 57 lies in
    // row 4 at rank 1 and gives 14 + 1 = 15. Rank 0 and negative kinds give -1.
    const int rank = kind % m_nKindsPerSuit;
    if (kind < 0 || rank == 0)
        return -1;
    return kind < 4 * m_nKindsPerSuit ? rank : m_nKindsPerSuit + rank;
}

int CPlayTable::SumCountsByRank(const int* kinds, int* counts) const
{
    const int stride = m_nKindsPerSuit;
    int added = 0;
    for (int row = 0; row * stride < m_nKindCount; ++row) {
        const int* rowKinds = kinds + row * stride;
        // The first four rows add up into the same rank indexes; later rows go one stride higher,
        // so their ranks stand above those of the suits. Index m_nKindsPerSuit itself is never
        // filled, and this gap stops a run from crossing between the two groups.
        int* rowCounts = counts + (row < 4 ? 0 : stride);
        // The last row may be cut short by the kind count, and reading a whole stride would go
        // past the kinds in use.
        const int ranks = std::min(stride, m_nKindCount - row * stride);
        for (int rank = 1; rank < ranks; ++rank) {
            rowCounts[rank] += rowKinds[rank];
            added += rowKinds[rank];
        }
    }
    return added;
}

void CPlayTable::FoldRanks(const int* kinds, int* counts) const
{
    // SumCountsByRank only adds, so the table has to be cleared here.
    memset(counts, 0, kTableBytes);
    SumCountsByRank(kinds, counts);
}

int CPlayTable::LowestRankPresent(const int* counts) const
{
    // Answers 0 for an empty table as well. Folded counts never use index 0, so 0 can serve as
    // "none" in these lookups.
    for (int rank = 0; rank < m_nRankCount; ++rank) {
        if (counts[rank] != 0)
            return rank;
    }
    return 0;
}

int CPlayTable::HighestRankPresent(const int* counts) const
{
    for (int rank = m_nRankCount - 1; rank > 0; --rank) {
        if (counts[rank] != 0)
            return rank;
    }
    return 0;
}

int CPlayTable::LowestRankOf(const int* kinds) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    return LowestRankPresent(counts);
}

int CPlayTable::FindHighestRankWithCount(const int* counts, int c) const
{
    for (int rank = m_nRankCount - 1; rank > 0; --rank) {
        if (counts[rank] == c)
            return rank;
    }
    return 0;
}

int CPlayTable::FindRankWithCount(const int* counts, int c) const
{
    for (int rank = 1; rank < m_nRankCount; ++rank) {
        if (counts[rank] == c)
            return rank;
    }
    return 0;
}

BOOL CPlayTable::HasRankCount(const int* counts, int c) const
{
    return std::find(counts, counts + m_nRankCount, c) != counts + m_nRankCount;
}

BOOL CPlayTable::IsWild(int rank) const
{
    for (int i = 0; i < m_nWildCount; ++i) {
        // The list holds kinds, but the comparison is by rank: one listed kind makes its rank wild
        // here in every suit. RemoveWildCards, by contrast, takes out only the exact kinds listed.
        if (m_anWild[i] < m_nKindCount && RankIndexOfKind(m_anWild[i]) == rank)
            return TRUE;
    }
    return FALSE;
}

int CPlayTable::CountWildCards(const int* kinds) const
{
    int copy[CARD_TABLE_SIZE];
    memcpy(copy, kinds, kTableBytes);
    return RemoveWildCards(copy);
}

int CPlayTable::RemoveWildCards(int* kinds) const
{
    int removed = 0;
    for (int i = 0; i < m_nWildCount; ++i) {
        const int kind = m_anWild[i];
        if (kind >= 0 && kind < m_nKindCount) {
            removed += kinds[kind];
            // Clearing the kind does the removal and also keeps a kind listed twice from being
            // counted twice.
            kinds[kind] = 0;
        }
    }
    return removed;
}

int CPlayTable::ListMissingRanks(const int* counts, int width, int* out, int outSize) const
{
    int listed = 0;
    // A rank is listed once for each card it lacks: with width 2, a rank holding one card appears
    // once and an empty rank twice. Only suit ranks are listed, so a wild card never fills an
    // index above them.
    for (int rank = 1; rank < m_nKindsPerSuit; ++rank) {
        for (int k = counts[rank]; k < width && listed < outSize; ++k)
            out[listed++] = rank;
    }
    return listed;
}

// An id that forms no single gives 0, since Classify clears the info before it tests anything.
int CPlayTable::ValueOfCard(int id) const
{
    int list[CARD_TABLE_SIZE];
    PadOne(list, id);
    PlayInfo info;
    Classify(CARD_TABLE_SIZE, list, info);
    return info.nValue;
}

// The results have to agree with the PLAY_BEATS and PLAY_LOSES constants, because ComparePlays
// returns both kinds and HighestCard tests for PLAY_BEATS.
int CPlayTable::CompareValues(int a, int b) const { return a > b ? 1 : a < b ? -1 : 0; }

int CPlayTable::HighestCard(const int* ids, int n) const
{
    int best = -1;
    for (int i = 0; i < n; ++i) {
        if (KindOf(ids[i]) < 0)
            continue;
        // Only a card that beats the best so far replaces it, so among equal cards the first in
        // the list is kept. A list without usable cards gives -1.
        if (best == -1 || CompareCards(ids[i], best) == PLAY_BEATS)
            best = ids[i];
    }
    return best;
}

BOOL CPlayTable::CardBeatsHighest(int id, const int* ids, int n) const
{
    return CompareCards(id, HighestCard(ids, n)) >= 0;
}

int CPlayTable::CompareCards(int a, int b) const
{
    int listA[CARD_TABLE_SIZE];
    int listB[CARD_TABLE_SIZE];
    PadOne(listA, a);
    PadOne(listB, b);
    PlayInfo infoA;
    PlayInfo infoB;
    Classify(CARD_TABLE_SIZE, listA, infoA);
    Classify(CARD_TABLE_SIZE, listB, infoB);
    return ComparePlays(CARD_TABLE_SIZE, listA, infoA, listB, infoB);
}

int CPlayTable::ComparePlays(int n, const int* idsA, const PlayInfo& infoA, const int* idsB,
    const PlayInfo& infoB) const
{
    const int typeA = infoA.nType;
    const int typeB = infoB.nType;
    if (typeA == PLAY_NONE)
        return PLAY_NOT_COMPARABLE;
    if (!IsBombLike(typeA) && !IsBombLike(typeB) && typeA != typeB)
        return PLAY_NOT_COMPARABLE;
    int kindsA[CARD_TABLE_SIZE] = {0};
    int kindsB[CARD_TABLE_SIZE] = {0};
    const int cardsA = CountCardsByKind(idsA, n, kindsA);
    const int cardsB = CountCardsByKind(idsB, n, kindsB);
    // A bomb loses to a joker pair and beats every other type, including no play at all. Between
    // bombs the card count decides before the value: five cards of rank 3 beat four of rank 12.
    if (typeA == PLAY_BOMB) {
        if (typeB != PLAY_BOMB)
            return typeB == PLAY_JOKER_PAIR ? PLAY_LOSES : PLAY_BEATS;
        if (cardsA != cardsB)
            return cardsA > cardsB ? PLAY_BEATS : PLAY_LOSES;
        return CompareValues(infoA.nValue, infoB.nValue);
    }
    if (typeA == PLAY_JOKER_PAIR)
        return PLAY_BEATS;
    if (typeB == PLAY_BOMB || typeB == PLAY_JOKER_PAIR)
        return PLAY_LOSES;
    // What is left needs equal card counts, so a run of six neither beats nor loses to a run of
    // five.
    if (cardsA != cardsB)
        return PLAY_NOT_COMPARABLE;
    return CompareValues(infoA.nValue, infoB.nValue);
}

int CPlayTable::CompareCounts(const int* ids, int a, const int* otherIds, int b) const { return 0; }

// The whole array is copied whatever count says, so ids must be as large as m_anWild. The entries
// are used as kind indexes, and count is clamped to 0..64.
void CPlayTable::SetWildList(const int* ids, int count)
{
    memcpy(m_anWild, ids, sizeof(m_anWild));
    m_nWildCount = std::min(std::max(count, 0), static_cast<int>(CARD_TABLE_SIZE));
}

// ---- run tests

BOOL CPlayTable::IsGroupsOf(const int* counts, int n, int width) const
{
    int groups = 0;
    for (int rank = 1; rank < m_nRankCount; ++rank) {
        if (counts[rank] == 0)
            continue;
        // One rank with another count spoils the whole play, so after this test no stray card can
        // be left outside the groups.
        if (counts[rank] != width)
            return FALSE;
        ++groups;
    }
    return groups == n;
}

BOOL CPlayTable::IsConsecutive(const int* counts, int n, int width, int start) const
{
    // Checks only n neighbouring ranks from the first match onward, not what lies beyond them.
    // MatchRun therefore calls IsGroupsOf first.
    int first = std::max(start, 0);
    while (first < m_nRankCount && counts[first] != width)
        ++first;
    if (first >= m_nRankCount)
        return FALSE;
    for (int k = 0; k < n; ++k) {
        if (first + k >= m_nRankCount || counts[first + k] != width)
            return FALSE;
    }
    return TRUE;
}

BOOL CPlayTable::MatchRun(const int* counts, int n, int width, int* pWrap) const
{
    if (width < 1)
        return FALSE;
    int copy[CARD_TABLE_SIZE];
    memcpy(copy, counts, kTableBytes);
    if (!IsGroupsOf(copy, n, width))
        return FALSE;
    int wrap = 0;
    BOOL bStartedLow = FALSE;
    // With this option the top rank counts only below rank 1. Ranks 13, 12, 1, 2, 3 lose both high
    // cards and leave n = 3 with wrap -2; 13, 1, 2, 3, 4 leave n = 4 with wrap -1. Ranks 9 to 13
    // fail, as rank 1 is absent, while 8 to 12 stay an ordinary run.
    if (HasOption(TABLE_OPTION_RUN_WRAPS_LOW) && copy[kTopRank] != 0) {
        copy[kTopRank] = 0;
        --n;
        wrap = -1;
        bStartedLow = TRUE;
        if (copy[kSecondRank] != 0) {
            copy[kSecondRank] = 0;
            --n;
            wrap = -2;
        }
    }
    // Set before the final test, so a wrap value alone does not prove that the run is valid.
    if (pWrap)
        *pWrap = wrap;
    return MatchRunWrapped(copy, n, width, bStartedLow);
}

BOOL CPlayTable::MatchRunWrapped(const int* counts, int n, int width, BOOL bStartedLow) const
{
    // MatchRun has already taken a wrapped top rank out of its copy, so with both options on, that
    // rank may still stand below rank 1.
    if (HasOption(TABLE_OPTION_NO_TOP_RANK_IN_RUN) && counts[kTopRank] != 0)
        return FALSE;
    if (bStartedLow && counts[1] != width)
        return FALSE;
    return IsConsecutive(counts, n, width, bStartedLow ? 1 : 0);
}

// For counts already known to be a run. A wrapped run answers -2 or -1, below any real rank, so
// 13, 12, 1, 2, 3 ranks lowest, then 13, 1, 2, 3, 4, then 1 to 5.
int CPlayTable::GetRunStart(const int* counts, int width) const
{
    int wrap = 0;
    if (width >= 1)
        MatchRun(counts, SumRankCounts(counts) / width, width, &wrap);
    return wrap < 0 ? wrap : LowestRankPresent(counts);
}

// ---- shape tests

int CPlayTable::IsSingleShape(const int* counts) const { return SumRankCounts(counts) == 1 ? PLAY_SINGLE : 0; }

int CPlayTable::IsPairShape(const int* counts) const
{
    return SumRankCounts(counts) == 2 && HasRankCount(counts, 2) ? PLAY_PAIR : 0;
}

int CPlayTable::IsTripleShape(const int* counts) const
{
    return SumRankCounts(counts) == 3 && HasRankCount(counts, 3) ? PLAY_TRIPLE : 0;
}

// min counts cards here; in the pair and triple runs below it counts groups, hence the factors 2
// and 3.
int CPlayTable::IsRunShape(const int* counts, int min) const
{
    const int total = SumRankCounts(counts);
    return total >= min && MatchRun(counts, total, 1) ? PLAY_RUN : 0;
}

int CPlayTable::IsPairRunShape(const int* counts, int min) const
{
    const int total = SumRankCounts(counts);
    return total >= 2 * min && total % 2 == 0 && MatchRun(counts, total / 2, 2) ? PLAY_PAIR_RUN : 0;
}

int CPlayTable::IsTripleRunShape(const int* counts, int min) const
{
    const int total = SumRankCounts(counts);
    return total >= 3 * min && total % 3 == 0 && MatchRun(counts, total / 3, 3) ? PLAY_TRIPLE_RUN : 0;
}

int CPlayTable::IsBombShape(const int* counts, int& rank, int min) const
{
    // A minimum of 0 would match the empty index 0, so it is raised to 1.
    min = std::max(min, 1);
    const int total = SumRankCounts(counts);
    if (total < min)
        return 0;
    int found = 0;
    while (found < m_nRankCount && counts[found] < min)
        ++found;
    if (found >= m_nRankCount)
        return 0;
    // All other cards together may number at most one, and that only with the option: four of rank
    // 5 and one of rank 9 leave a rest of 1. rank is written only on success.
    const int rest = total - counts[found];
    if (rest != 0 && !(rest == 1 && HasOption(TABLE_OPTION_BOMB_WITH_LOOSE_CARD)))
        return 0;
    rank = found;
    return PLAY_BOMB;
}

int CPlayTable::BombSize(const int* counts) const
{
    // Single cards are skipped so that a loose card below the bomb is not taken for it: a 3 with
    // four 5s gives 4. The fallback also is 4.
    for (int rank = 0; rank < m_nRankCount; ++rank) {
        if (counts[rank] > 1)
            return counts[rank];
    }
    return 4;
}

int CPlayTable::IsMultiRunShape(const int* counts, int min, int width) const
{
    const int total = SumRankCounts(counts);
    if (total < min * width)
        return 0;
    int depth = 0;
    for (int rank = 0; rank < m_nRankCount; ++rank) {
        if (counts[rank] == 0)
            continue;
        // All ranks must be equally deep, and the depth may exceed width. Four of rank 5 and four
        // of rank 6 with width 4 and min 2 give depth 4 and two groups.
        if (counts[rank] < width || (depth != 0 && counts[rank] != depth))
            return 0;
        depth = counts[rank];
    }
    return depth > 0 && MatchRun(counts, total / depth, depth) ? PLAY_MULTI_RUN : 0;
}

int CPlayTable::CountAtLowestRank(const int* counts) const { return counts[LowestRankPresent(counts)]; }

int CPlayTable::IsJokerPairShape(const int* counts) const
{
    if (m_nRankCount < 2)
        return 0;
    // The last two rank indexes must each hold one card per pack, so with two packs this play
    // takes four cards.
    const int packs = m_nPackCount;
    return SumRankCounts(counts) == 2 * packs && counts[m_nRankCount - 2] == packs
            && counts[m_nRankCount - 1] == packs
        ? PLAY_JOKER_PAIR
        : 0;
}

int CPlayTable::IsFullHouseShape(const int* counts) const
{
    if (SumRankCounts(counts) != 5)
        return 0;
    int pairs = 0;
    int triples = 0;
    for (int rank = 0; rank < m_nRankCount; ++rank) {
        pairs += counts[rank] == 2;
        triples += counts[rank] == 3;
    }
    return pairs == 1 && triples == 1 ? PLAY_FULL_HOUSE : 0;
}

// The pair run and the triple run have the same length.
int CPlayTable::IsFullHouseRunShape(const int* counts, int min) const
{
    const int total = SumRankCounts(counts);
    if (total < 5 * min || total % 5 != 0 || total == 0)
        return 0;
    // Pairs and triples are split into two tables and tested as separate runs; they need not be
    // next to each other. 3, 3, 3, 4, 4, 4, 8, 8, 9, 9 has ten cards, so length 2, with 4 cards in
    // twos and 6 in threes.
    int twos[CARD_TABLE_SIZE] = {0};
    int threes[CARD_TABLE_SIZE] = {0};
    for (int rank = 0; rank < m_nRankCount; ++rank) {
        if (counts[rank] == 2)
            twos[rank] = 2;
        else if (counts[rank] == 3)
            threes[rank] = 3;
        else if (counts[rank] != 0)
            return 0;
    }
    const int length = total / 5;
    if (SumRankCounts(twos) != 2 * length || SumRankCounts(threes) != 3 * length)
        return 0;
    return IsPairRunShape(twos, min) && IsTripleRunShape(threes, min) ? PLAY_FULL_HOUSE_RUN : 0;
}

// ---- detectors

int CPlayTable::Detected(const int* counts, int type, PlayInfo& info) const
{
    // A failed shape leaves info untouched, which lets Classify pass the same info through one
    // detector after another.
    if (type == PLAY_NONE)
        return PLAY_NONE;
    info.nValue = GetPlayValue(counts, type);
    info.nType = type;
    return type;
}

// This and the other natural detectors below share one pattern: fold the kinds into ranks, run the
// shape test and let Detected add the value.
int CPlayTable::DetectSingle(const int* kinds, PlayInfo& info) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    return Detected(counts, IsSingleShape(counts), info);
}

int CPlayTable::DetectPair(const int* kinds, PlayInfo& info) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    return Detected(counts, IsPairShape(counts), info);
}

int CPlayTable::DetectTriple(const int* kinds, PlayInfo& info) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    return Detected(counts, IsTripleShape(counts), info);
}

int CPlayTable::DetectRun(const int* kinds, PlayInfo& info, int min) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    return Detected(counts, IsRunShape(counts, min), info);
}

int CPlayTable::DetectPairRun(const int* kinds, PlayInfo& info, int min) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    return Detected(counts, IsPairRunShape(counts, min), info);
}

int CPlayTable::DetectTripleRun(const int* kinds, PlayInfo& info, int min) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    return Detected(counts, IsTripleRunShape(counts, min), info);
}

int CPlayTable::DetectBomb(const int* kinds, PlayInfo& info, int min) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    // The rank found here is not kept; GetPlayValue finds it again by way of BombSize.
    int rank = 0;
    return Detected(counts, IsBombShape(counts, rank, min), info);
}

int CPlayTable::DetectMultiRun(const int* kinds, PlayInfo& info, int min, int width) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    return Detected(counts, IsMultiRunShape(counts, min, width), info);
}

int CPlayTable::DetectJokerPair(const int* kinds, PlayInfo& info) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    return Detected(counts, IsJokerPairShape(counts), info);
}

int CPlayTable::DetectFullHouse(const int* kinds, PlayInfo& info) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    return Detected(counts, IsFullHouseShape(counts), info);
}

int CPlayTable::DetectFullHouseRun(const int* kinds, PlayInfo& info, int min) const
{
    int counts[CARD_TABLE_SIZE];
    FoldRanks(kinds, counts);
    return Detected(counts, IsFullHouseRunShape(counts, min), info);
}

// ---- wild cards

// The number of wild cards of a play, the rest folded into rank counts.
int CPlayTable::SplitWild(const int* kinds, int* restCounts, int& total) const
{
    int rest[CARD_TABLE_SIZE];
    memcpy(rest, kinds, kTableBytes);
    // The total must be taken before the wild cards are removed, because the callers check the
    // size of the whole play.
    total = SumKinds(rest);
    const int wilds = RemoveWildCards(rest);
    FoldRanks(rest, restCounts);
    return wilds;
}

namespace {
int Wild(PlayInfo& info, int type, int value)
{
    info.nType = type;
    // A flag that wild cards were used, not their number.
    info.nWild = 1;
    info.nValue = value;
    return type;
}
} // namespace

int CPlayTable::DetectWildPair(const int* kinds, PlayInfo& info) const
{
    if (m_nWildCount == 0)
        return 0;
    int rest[CARD_TABLE_SIZE];
    int total = 0;
    const int wilds = SplitWild(kinds, rest, total);
    // Exactly one ordinary card must remain and it gives the rank. Two wild cards leave nothing
    // over and can pass only as a natural pair.
    if (total != 2 || wilds < 1 || !IsSingleShape(rest))
        return 0;
    return Wild(info, PLAY_PAIR, LowestRankPresent(rest));
}

int CPlayTable::DetectWildTriple(const int* kinds, PlayInfo& info) const
{
    if (m_nWildCount == 0)
        return 0;
    int rest[CARD_TABLE_SIZE];
    int total = 0;
    const int wilds = SplitWild(kinds, rest, total);
    if (total != 3 || wilds < 1 || !(IsPairShape(rest) || IsSingleShape(rest)))
        return 0;
    return Wild(info, PLAY_TRIPLE, LowestRankPresent(rest));
}

int CPlayTable::DetectWildBomb(const int* kinds, PlayInfo& info, int min) const
{
    if (m_nWildCount == 0)
        return 0;
    int rest[CARD_TABLE_SIZE];
    int total = 0;
    const int wilds = SplitWild(kinds, rest, total);
    if (total < min || wilds < 1)
        return 0;
    int rank = 0;
    // The wild cards fill up a single rank: two 7s and two wild cards make four cards and a bomb
    // of value 7. A play of wild cards alone is left to DetectBomb.
    if (!(IsBombShape(rest, rank, min) || IsTripleShape(rest) || IsPairShape(rest) || IsSingleShape(rest)))
        return 0;
    return Wild(info, PLAY_BOMB, LowestRankPresent(rest));
}

int CPlayTable::DetectWildFullHouse(const int* kinds, PlayInfo& info) const
{
    if (m_nWildCount == 0)
        return 0;
    int rest[CARD_TABLE_SIZE];
    int total = 0;
    const int wilds = SplitWild(kinds, rest, total);
    if (total != 5 || wilds < 1 || wilds > 2)
        return 0;
    // With at most two ranks and none above three cards, one wild card leaves 3 + 1 or 2 + 2, and
    // two leave 3 or 2 + 1.
    if (CountNonZeroRanks(rest) > 2 || std::any_of(rest, rest + m_nRankCount, [](int c) { return c >= 4; }))
        return 0;
    if (wilds == 1) {
        const int three = FindHighestRankWithCount(rest, 3);
        if (three != 0)
            return Wild(info, PLAY_FULL_HOUSE, three);
        return HasRankCount(rest, 2) ? Wild(info, PLAY_FULL_HOUSE, FindRankWithCount(rest, 2)) : 0;
    }
    // A triple with two wild cards already counts as a bomb in Classify. For 2 + 1 the higher rank
    // becomes the triple: 6, 6, 9 takes both wild cards as 9s and has value 9.
    if (HasRankCount(rest, 3) || !HasRankCount(rest, 2))
        return 0;
    return Wild(info, PLAY_FULL_HOUSE, HighestRankPresent(rest));
}

// Wild runs of width-card groups: no rank may already hold more than width.
int CPlayTable::DetectWildRunOf(const int* kinds, PlayInfo& info, int min, int width, int type) const
{
    if (m_nWildCount == 0)
        return 0;
    int rest[CARD_TABLE_SIZE];
    int total = 0;
    const int wilds = SplitWild(kinds, rest, total);
    if (total < width * min || total % width != 0 || wilds < 1)
        return 0;
    if (std::any_of(rest, rest + m_nRankCount, [width](int c) { return c > width; }))
        return 0;
    // The gaps are gathered once, and FillWithWild then tries the wild cards in them. The min
    // passed in and the table's own run minimum for this width both have to be met.
    int missing[CARD_TABLE_SIZE];
    const int nMissing = ListMissingRanks(rest, width, missing, CARD_TABLE_SIZE);
    int value = 0;
    if (nMissing < wilds || !FillWithWild(wilds, width, rest, missing, nMissing, value))
        return 0;
    return Wild(info, type, value);
}

int CPlayTable::DetectWildRun(const int* kinds, PlayInfo& info, int min) const
{
    return DetectWildRunOf(kinds, info, min, 1, PLAY_RUN);
}

int CPlayTable::DetectWildPairRun(const int* kinds, PlayInfo& info, int min) const
{
    return DetectWildRunOf(kinds, info, min, 2, PLAY_PAIR_RUN);
}

int CPlayTable::DetectWildTripleRun(const int* kinds, PlayInfo& info, int min) const
{
    return DetectWildRunOf(kinds, info, min, 3, PLAY_TRIPLE_RUN);
}

// Tries each choice of wilds entries from the missing list and keeps the best value. Ranks 3, 4,
// 5, 6 with one wild card can become 2 to 6 or 3 to 7, and the second wins with value 3. counts is
// changed during the search but restored after each try.
BOOL CPlayTable::FillWithWild(int wilds, int width, int* counts, const int* missing, int nMissing,
    int& value) const
{
    // pick has four places, so more than four wild cards are not tried.
    if (wilds < 1 || wilds > 4 || wilds > nMissing)
        return FALSE;
    int pick[4];
    for (int i = 0; i < wilds; ++i)
        pick[i] = i;
    BOOL bFound = FALSE;
    int best = 0;
    for (;;) {
        for (int i = 0; i < wilds; ++i)
            ++counts[missing[pick[i]]];
        int v = 0;
        // bFound is needed next to best because a wrapped run has a negative value, which would
        // lose against the initial 0.
        if (TestFilledShape(width, counts, v) && (!bFound || v > best)) {
            best = v;
            bFound = TRUE;
        }
        for (int i = 0; i < wilds; ++i)
            --counts[missing[pick[i]]];
        // The next combination of wilds entries out of nMissing, in order.
        int i = wilds - 1;
        // An entry at its last possible place cannot move, so the search goes left to one that
        // can. With 4 missing and 2 wild cards the picks run 01, 02, 03, 12, 13, 23; after 03 the
        // first entry advances and the second restarts behind it.
        while (i >= 0 && pick[i] == nMissing - wilds + i)
            --i;
        if (i < 0)
            break;
        ++pick[i];
        for (int j = i + 1; j < wilds; ++j)
            pick[j] = pick[j - 1] + 1;
    }
    if (bFound)
        value = best;
    return bFound;
}

BOOL CPlayTable::TestFilledShape(int width, const int* counts, int& value) const
{
    // The width indexes the run minimum table, which has 16 entries.
    if (width < 1 || width >= CARD_RUN_MIN_SIZE)
        return FALSE;
    const int min = m_anRunMin[width];
    int type = 0;
    switch (width) {
    case 1:
        type = IsRunShape(counts, min);
        break;
    case 2:
        type = IsPairRunShape(counts, min);
        break;
    case 3:
        type = IsTripleRunShape(counts, min);
        break;
    default:
        type = IsMultiRunShape(counts, min, width);
        break;
    }
    if (type == 0)
        return FALSE;
    value = GetPlayValue(counts, type);
    return TRUE;
}

// ---- classification

int CPlayTable::CountPlay(int n, const int* ids, int* kinds) const
{
    int cards[CARD_TABLE_SIZE];
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const int id = ids[i];
        if (id == -1)
            continue;
        const int kind = KindOf(id);
        // An unknown card, a full table or the same id twice voids the whole play. Two cards of
        // one kind are fine as long as their ids differ.
        if (kind < 0 || count == CARD_TABLE_SIZE || std::find(cards, cards + count, id) != cards + count)
            return -1;
        cards[count++] = id;
        // Only adds, so the caller passes a cleared table. After a failure it may already hold
        // part of the counts.
        ++kinds[kind];
    }
    return count;
}

int CPlayTable::Classify(int n, const int* ids, PlayInfo& info) const
{
    memset(&info, 0, sizeof(info));
    int kinds[CARD_TABLE_SIZE] = {0};
    if (CountPlay(n, ids, kinds) <= 0)
        return PLAY_NONE;
    // The first match decides the type, so the order is part of the rules. Bombs stand before the
    // smaller and the mixed shapes, and each natural shape is tried before its wild form, so wild
    // cards played at their own rank keep that reading. The numbers are minimum lengths: 4 cards
    // for a bomb, 5 for a run, 3 pairs, 2 triples, and 2 of each for a full house run.
    if (DetectJokerPair(kinds, info) || DetectBomb(kinds, info, 4) || DetectWildBomb(kinds, info, 4)
        || DetectSingle(kinds, info) || DetectPair(kinds, info) || DetectWildPair(kinds, info)
        || DetectTriple(kinds, info) || DetectWildTriple(kinds, info) || DetectRun(kinds, info, 5)
        || DetectWildRun(kinds, info, 5) || DetectPairRun(kinds, info, 3) || DetectWildPairRun(kinds, info, 3)
        || DetectTripleRun(kinds, info, 2) || DetectWildTripleRun(kinds, info, 2) || DetectFullHouse(kinds, info)
        || DetectWildFullHouse(kinds, info) || DetectFullHouseRun(kinds, info, 2))
        return info.nType;
    return PLAY_NONE;
}

// A wild rank counts as m_nKindsPerSuit, above each suit rank and below the rows past the fourth
// suit: with 14 kinds per suit a wild 5 is worth 14, and index 15 still beats it.
int CPlayTable::WildValue(int rank) const { return IsWild(rank) ? m_nKindsPerSuit : rank; }

int CPlayTable::GetPlayValue(const int* counts, int type) const
{
    switch (type) {
    case PLAY_SINGLE:
    case PLAY_PAIR:
    case PLAY_TRIPLE:
        return WildValue(LowestRankPresent(counts));
    case PLAY_RUN:
        return GetRunStart(counts, 1);
    case PLAY_PAIR_RUN:
        return GetRunStart(counts, 2);
    case PLAY_TRIPLE_RUN:
        return GetRunStart(counts, 3);
    case PLAY_BOMB: {
        int rank = 0;
        // Passing the bomb's own size makes the search skip a loose card of a lower rank.
        IsBombShape(counts, rank, BombSize(counts));
        return WildValue(rank);
    }
    case PLAY_MULTI_RUN:
        // All groups of a multi run are equally deep, so the count at the lowest rank is the
        // width.
        return GetRunStart(counts, CountAtLowestRank(counts));
    case PLAY_JOKER_PAIR:
        return m_nRankCount;
    case PLAY_FULL_HOUSE:
        return WildValue(FindHighestRankWithCount(counts, 3));
    case PLAY_FULL_HOUSE_RUN:
        // Equal length is already assured when two such plays are compared, so the top triple is
        // enough to rank them.
        return FindHighestRankWithCount(counts, 3);
    default:
        return 0;
    }
}
