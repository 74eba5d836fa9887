/*
 * Keeps one table of a card game: it shuffles and deals a deck, tracks who holds each card, runs
 * the bidding and supplies plain defaults for turn order, points and play checks. Each card is a
 * record in m_aDeck with its state and owner, while m_anKinds counts every chair's held cards by
 * kind, so a change of holder must touch both. SetupRound fills them in a fixed order, bidding may
 * then replace the banker, and RemovePlayedCards and AdvanceTurn carry the play. ComposeTableInfo
 * copies the state into a record for one chair, masking cards that chair may not see.
 */
#include "rules/CardTable.h"

#include "foundation/Helpers.h"
#include "rules/RecordReader.h"
#include "rules/TestDealStore.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
int Within(int value, int low, int high) { return std::min(std::max(value, low), high); }

// The fixed-deal file's "Total": at most this many characters and fields.
const int kTestTotalChars = 4096;
const int kTestTotalFields = 514;

// A piece of "Total" that is a whole decimal integer, nothing else.
BOOL ParseId(const char* text, int& id)
{
    // end shows where the number stopped: an empty piece leaves it at text and "12x" leaves it on
    // the x, and both are refused. id is written only on success.
    char* end = nullptr;
    const long value = strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < INT_MIN || value > INT_MAX)
        return FALSE;
    id = static_cast<int>(value);
    return TRUE;
}
} // namespace

// Sizes used as array bounds or divisors are clamped here, because later loops index the fixed
// arrays by them without another check. m_nKindsPerSuit is at least 1, since CheckDeck takes a
// remainder by it. The pack count, hand size, seconds and bid limits are kept as given.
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
    // Without a run table all minimum lengths are 0; with one, the caller must supply
    // CARD_RUN_MIN_SIZE entries.
    if (runMin)
        std::copy(runMin, runMin + CARD_RUN_MIN_SIZE, m_anRunMin);
    else
        std::fill(m_anRunMin, m_anRunMin + CARD_RUN_MIN_SIZE, 0);
    // Runs after the initialisers because Reset copies m_nDefaultBid into m_nWinningBid. The
    // qualified name calls this class's own version.
    CCardTable::Reset(TRUE);
}

CCardTable::~CCardTable() { CCardTable::Reset(TRUE); }

void CCardTable::Reset(BOOL bFull)
{
    // The deal chair and first player survive a reset that is not full, so values chosen by
    // ApplyPreviousResult can carry into the next round. All the rest of the round's card and
    // bidding state is cleared either way.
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

// The division drops a remainder: 54 cards with 3 at the bottom give three chairs 17 each, while
// 52 cards and no bottom also give 17 and leave one card undealt.
int CCardTable::GetCardsPerChair() const { return (m_nCardCount - m_nBottomCount) / m_nChairCount; }

// Every card must map to a kind, and every usable kind must occur exactly once per pack. A card
// without a kind ends the check before it could index found with -1.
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
        // Ranks start at 1, so the first slot of each suit never receives a card and is left out
        // of the comparison.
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

// Returns the number of cards, not just yes or no. It is summed from m_anKinds, not from the deck,
// so it is right only while the take and give methods keep those counts in step.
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

// Entries of -1 are gaps and are skipped, but a list with no card at all is refused. Duplicates
// are refused too, otherwise one held card named twice would pass as two.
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

// Cards come out in deck order, at most len of them; the unused tail of out stays -1.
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

// An id that is not in the deck gives CARD_STATE_UNKNOWN, unlike SetCardState, which returns 0 for
// it.
int CCardTable::GetCardState(int id) const
{
    const int index = IndexOfCard(id);
    return index < 0 ? CARD_STATE_UNKNOWN : m_aDeck[static_cast<size_t>(index)].nState;
}

// Adds to kinds without clearing it, so the caller zeroes the array first or uses several calls to
// build a sum. Ids without a kind, such as -1, are left out of the returned count.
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

// A non-zero entry in wanted is only a flag: all ids of that kind are taken, whatever the number.
// The result is ordered by kind, then by place in ids. out needs n entries and must not be the
// same array as ids, because it is filled with -1 before ids is read.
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

// Here the counts are quantities: a count of 3 for a kind the chair holds twice yields two cards,
// then the next kind is tried. Only the returned number of entries in out is written, so the
// caller must not read beyond it.
int CCardTable::PickCardsByKindCounts(const int* counts, int* out, int outSize, int chair) const
{
    // The search marks cards as taken, so it works on a copy; m_aDeck keeps its states and the
    // same card is not picked twice.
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

// Looks at the whole deck regardless of state or owner, so the card found may be in another hand
// or already played.
int CCardTable::FindCardOfKind(int kind) const
{
    for (const CardRecord& card : m_aDeck) {
        if (KindOf(card.nId) == kind)
            return card.nId;
    }
    return -1;
}

// Suit and rank become one index, suit * m_nKindsPerSuit + rank: with 14 kinds per suit, suit 2
// and rank 5 give 33. Rank 0 is refused, which turns -1 and other ids without a rank into -1 here.
// Any result of 0 or more is a valid index into the kind arrays.
int CCardTable::KindOf(int id) const
{
    const int suit = GetCardSuit(id);
    const int rank = GetCardRank(id);
    if (suit < 0 || suit >= CARD_TABLE_SIZE || rank < 1 || rank >= m_nKindsPerSuit)
        return -1;
    const int kind = suit * m_nKindsPerSuit + rank;
    return kind < m_nKindCount ? kind : -1;
}

// Counts different kinds, not cards: counts of 2, 0 and 3 give 2 here and 5 from SumKinds.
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

// The default ranking puts id 0 at rank 1, with all cards in suit 0. INT_MAX is refused along with
// negative ids because adding 1 to it would overflow.
int CCardTable::GetCardRank(int id) const { return id < 0 || id == INT_MAX ? 0 : id + 1; }

BOOL CCardTable::IsRunOf(const int* kinds, int n, int width) const { return TRUE; }

// The order matters: Shuffle builds the deck and clears the kind counts that Deal adds to, Deal
// needs the start and the deal chair, GetMarkerCard reads m_nMarkerIndex, and the default first
// player is the banker chosen earlier.
int CCardTable::SetupRound()
{
    Shuffle();
    m_nBanker = DecideBanker();
    m_nDealStart = GetDealStart();
    m_nDealChair = DecideDealChair();
    Deal();
    m_nMarkerIndex = GetMarkerIndex();
    m_nMarkerCard = GetMarkerCard();
    m_nFirstPlayer = DecideFirstPlayer();
    return m_nFirstPlayer;
}

// Both chairs are decided before the base class handles the result, so the default first player is
// the banker as it stands at entry.
int CCardTable::ApplyPreviousResult(const BYTE* result, int size)
{
    m_nDealChair = DecideDealChairFromResult(result, size);
    m_nFirstPlayer = DecideFirstPlayerFromResult(result, size);
    return CTableBase::ApplyPreviousResult(result, size);
}

int CCardTable::GetTableInfoSize() const { return TABLE_INFO_CARD_SIZE; }

int CCardTable::GetResultSize() const { return RESULT_CARD_SIZE; }

int CCardTable::AdvanceStage(const BYTE* result, int size)
{
    // The stage step is the integer directly after the base part of the result. A record too short
    // to hold it leaves m_nStage alone, and the base class is still called.
    CRecordReader reader(result, size);
    reader.Skip(RESULT_BASE_SIZE);
    const int advance = reader.Int();
    if (!reader.Failed())
        m_nStage += advance;
    return CTableBase::AdvanceStage(result, size);
}

void CCardTable::ComposeTableInfo(TableInfoRecord& out, int chair, BOOL bNoCards) const
{
    CTableBase::ComposeTableInfo(out, chair, bNoCards);
    out.nCardCount = m_nCardCount;
    out.nPackCount = m_nPackCount;
    out.nHandSize = m_nHandSize;
    out.nBottomCount = m_nBottomCount;
    out.nKindCount = m_nKindCount;
    out.nKindsPerSuit = m_nKindsPerSuit;
    out.nRankCount = m_nRankCount;
    std::copy(m_anRunMin, m_anRunMin + CARD_RUN_MIN_SIZE, out.anRunMin);
    out.nTurnSeconds = m_nTurnSeconds;
    out.nStatusValue1 = m_nStatusValue1;
    out.nStatusValue2 = m_nStatusValue2;
    out.nBidHigh = m_nBidHigh;
    out.nBidLow = m_nBidLow;
    out.nDefaultBid = m_nDefaultBid;
    out.nDealChair = m_nDealChair;
    out.nFirstPlayer = m_nFirstPlayer;
    // Only the banker's own chair gets the bottom cards; for any other chair they are written as
    // -1.
    if (IsValidChair(chair) && chair == m_nBanker)
        std::copy(m_anBottom, m_anBottom + CARD_MAX_BOTTOM, out.anBottom);
    else
        FillMinusOne(out.anBottom, CARD_MAX_BOTTOM);
    // All hands are blanked first, then only the asking chair's is filled, so no other chair's
    // cards enter the record. bNoCards leaves that hand blank as well.
    for (int c = 0; c < TABLE_MAX_CHAIRS; ++c)
        FillMinusOne(out.aanCards[c], CARD_TABLE_SIZE);
    if (IsValidChair(chair) && !bNoCards)
        GetChairCards(chair, out.aanCards[chair], CARD_TABLE_SIZE);
    out.nBidCount = m_nBidCount;
    std::copy(m_aBids, m_aBids + CARD_MAX_BIDS, out.aBids);
    out.nWinningBid = m_nWinningBid;
    out.nDealStart = m_nDealStart;
    out.nMarkerIndex = m_nMarkerIndex;
    out.nMarkerCard = m_nMarkerCard;
    out.nPointsTaken = m_nPointsTaken;
    memcpy(out.aanChairCards, m_anChairCards, sizeof(m_anChairCards));
    std::copy(m_anChairCounts, m_anChairCounts + TABLE_MAX_CHAIRS, out.anChairCounts);
    out.nPlaysSinceLead = m_nPlaysSinceLead;
}

int CCardTable::FillAutoPlay(BYTE* request, int size) { return 1; }

// The banker forms group 0 and all others group 1; the return value is the number of groups. It
// must run again whenever m_nBanker changes, as EndBidding does.
int CCardTable::GroupBankerAgainstRest()
{
    for (int c = 0; c < m_nChairCount; ++c)
        m_anGroup[c] = c == m_nBanker ? 0 : 1;
    return 2;
}

int CCardTable::GetDealStart() const { return 0; }

int CCardTable::GetMarkerIndex() const { return m_nCardCount / 2; }

int CCardTable::GetMarkerCard() const { return CardAt(m_nMarkerIndex); }

int CCardTable::DecideDealChair() { return RandomBelow(m_nChairCount); }

int CCardTable::DecideFirstPlayer() { return m_nBanker; }

int CCardTable::DecideDealChairFromResult(const BYTE* result, int size) { return RandomBelow(m_nChairCount); }

int CCardTable::DecideFirstPlayerFromResult(const BYTE* result, int size) { return m_nBanker; }

BOOL CCardTable::IsLeading() const { return (m_dwStatus & TABLE_STATUS_FOLLOW) == 0; }

// Looks past the given chair without changing the turn and returns -1 if no other chair has cards.
// The given chair itself is never the answer, unlike in AdvanceTurn.
int CCardTable::NextChairWithCards(int chair) const
{
    int c = chair;
    for (int step = 0; step < m_nChairCount; ++step) {
        c = GetNextChair(c);
        if (c == chair)
            break;
        if (HasCards(c))
            return c;
    }
    return -1;
}

int CCardTable::Shuffle()
{
    const TableUser* first = m_apPlayer[0];
    // The player in chair 0 shifts the permutation: values 3 and 4 give an offset of 43. An empty
    // chair gives 0.
    const int offset = first ? first->nValue1 + 10 * first->nValue2 : 0;
    std::vector<int> order;
    RandomPermutation(order, m_nCardCount, offset);
    if (m_pTestDeal)
        ApplyTestDeal(order);
    m_aDeck.clear();
    memset(m_anKinds, 0, sizeof(m_anKinds));
    return BuildDeck(order);
}

int CCardTable::BuildDeck(const std::vector<int>& ids)
{
    // A card starts in the deck without an owner. Its position in m_aDeck is the order in which
    // Deal hands it out.
    for (int id : ids)
        m_aDeck.push_back({id, GetCardSuit(id), GetCardRank(id), CARD_IN_DECK, -1, -1, 0});
    return static_cast<int>(m_aDeck.size());
}

// With "Made" at 0 the current order is written out for later use, as in "12|0|5|"; otherwise the
// stored order replaces ids. It returns 1 when the order was stored or applied, and 0 leaves ids
// as shuffled.
int CCardTable::ApplyTestDeal(std::vector<int>& ids)
{
    if (!m_pTestDeal)
        return 0;
    const int n = m_nCardCount;
    if (m_pTestDeal->ReadInt("Made", 0) == 0) {
        std::string total;
        for (size_t i = 0; i < ids.size() && static_cast<int>(i) < n; ++i)
            total += std::to_string(ids[i]) + "|";
        return m_pTestDeal->WriteText("Total", total.c_str()) ? 1 : 0;
    }
    char text[kTestTotalChars + 1] = "";
    if (!m_pTestDeal->ReadText("Total", text, sizeof(text)))
        return 0;
    char* pieces[kTestTotalFields];
    const int count = SplitByBar(text, pieces, kTestTotalFields, nullptr);
    // The stored ids come first; ids outside the deck or placed already are
    // refused, and the rest of the permutation follows in its own order.
    std::vector<char> placed(static_cast<size_t>(n), 0);
    std::vector<int> deck;
    auto place = [&](int id) {
        if (id >= 0 && id < n && !placed[static_cast<size_t>(id)] && static_cast<int>(deck.size()) < n) {
            placed[static_cast<size_t>(id)] = 1;
            deck.push_back(id);
        }
    };
    // With 5 cards, a stored "3|1|3|9" and the shuffle 0 1 2 3 4, the second 3 and the 9 are
    // refused and the deck becomes 3 1 0 2 4. The fill from ids keeps the deck complete even when
    // the stored text is short.
    for (int i = 0; i < count; ++i) {
        int id = -1;
        if (ParseId(pieces[i], id))
            place(id);
    }
    for (int id : ids)
        place(id);
    ids = deck;
    return 1;
}

// Follows the same "Made" switch for a single number: it is either recorded under key or replaced
// by the stored one, which reads as 0 when the key is absent. Without a store the value passes
// through unchanged.
int CCardTable::ApplyTestValue(const char* key, int& value)
{
    if (!m_pTestDeal || !key)
        return value;
    if (m_pTestDeal->ReadInt("Made", 0) != 0) {
        value = m_pTestDeal->ReadInt(key, 0);
        return value;
    }
    m_pTestDeal->WriteText(key, std::to_string(value).c_str());
    return value;
}

// Gives one card at a time to each chair, beginning at m_nDealChair, then takes the bottom from
// the cards that follow. With 54 cards, 3 chairs and a bottom of 3, 51 cards go to hands and the
// next 3 to m_anBottom. The return value is the bottom's size, so 0 means either a refused deal or
// a game with no bottom.
int CCardTable::Deal()
{
    const int deckSize = static_cast<int>(m_aDeck.size());
    if (m_nCardCount <= 0 || deckSize < m_nCardCount || !IsValidChair(m_nDealChair))
        return 0;
    int a = std::max(m_nDealStart, 0);
    const int perChair = GetCardsPerChair();
    for (int round = 0; round < perChair; ++round) {
        int chair = m_nDealChair;
        for (int k = 0; k < m_nChairCount; ++k, ++a) {
            // The position wraps at the end of the deck: with 52 cards, 4 chairs and a start at
            // 50, the first round takes positions 50, 51, 0 and 1.
            CardRecord& card = m_aDeck[static_cast<size_t>(a % m_nCardCount)];
            card.nState = CARD_HELD;
            card.nOwner = chair;
            const int kind = KindOf(card.nId);
            if (kind >= 0)
                ++m_anKinds[chair][kind];
            chair = GetNextChair(chair);
        }
    }
    // Bottom cards are only listed here: they keep CARD_IN_DECK and no owner, and enter no chair's
    // kind counts.
    for (int i = 0; i < m_nBottomCount; ++i, ++a)
        m_anBottom[i] = m_aDeck[static_cast<size_t>(a % m_nCardCount)].nId;
    return m_nBottomCount;
}

// Changes the deck record only. When a card enters or leaves a hand this way, the caller must also
// adjust m_anKinds through GiveKindOfCard or TakeKindOfCard; the same holds for SetCardOwner.
int CCardTable::SetCardState(int id, int state)
{
    int previous = 0;
    for (CardRecord& card : m_aDeck) {
        if (card.nId == id) {
            previous = card.nState;
            card.nState = state;
        }
    }
    return previous;
}

int CCardTable::SetCardOwner(int id, int owner)
{
    int previous = 0;
    for (CardRecord& card : m_aDeck) {
        if (card.nId == id) {
            previous = card.nOwner;
            card.nOwner = owner;
        }
    }
    return previous;
}

// Moves a held card to another chair and updates the owner and both chairs' counts together. A
// card that is not held, or already belongs to that chair, changes nothing.
BOOL CCardTable::MoveCard(int id, int chair)
{
    const int index = IndexOfCard(id);
    if (index < 0 || !IsValidChair(chair))
        return FALSE;
    CardRecord& card = m_aDeck[static_cast<size_t>(index)];
    if (card.nState != CARD_HELD || card.nOwner == chair)
        return FALSE;
    const int from = card.nOwner;
    card.nOwner = chair;
    TakeKindAt(from, index);
    GiveKindAt(chair, index);
    return TRUE;
}

// ids must have CARD_TABLE_SIZE entries, with -1 for gaps. Cards the chair does not hold are
// skipped, so the caller compares the result with the number it asked for. The owner stays on a
// played card, and the play tick is renewed even if nothing was removed.
int CCardTable::RemovePlayedCards(int chair, const int* ids)
{
    int removed = 0;
    for (int i = 0; i < CARD_TABLE_SIZE; ++i) {
        const int index = ids[i] == -1 ? -1 : IndexOfCard(ids[i]);
        if (index < 0 || !IsHeldBy(m_aDeck[static_cast<size_t>(index)], chair))
            continue;
        m_aDeck[static_cast<size_t>(index)].nState = CARD_PLAYED;
        TakeKindAt(chair, index);
        ++removed;
    }
    m_dwLastPlayTick = TableTickCount();
    return removed;
}

BOOL CCardTable::TakeKindOfCard(int chair, int id) { return TakeKindAt(chair, IndexOfCard(id)); }

BOOL CCardTable::GiveKindOfCard(int chair, int id) { return GiveKindAt(chair, IndexOfCard(id)); }

BOOL CCardTable::TakeKindAt(int chair, int index)
{
    if (!IsValidChair(chair) || index < 0 || index >= static_cast<int>(m_aDeck.size()))
        return FALSE;
    const int kind = KindOf(m_aDeck[static_cast<size_t>(index)].nId);
    // A count never drops below zero; FALSE tells the caller that the chair had none of this kind.
    if (kind < 0 || m_anKinds[chair][kind] <= 0)
        return FALSE;
    --m_anKinds[chair][kind];
    return TRUE;
}

BOOL CCardTable::GiveKindAt(int chair, int index)
{
    if (!IsValidChair(chair) || index < 0 || index >= static_cast<int>(m_aDeck.size()))
        return FALSE;
    const int kind = KindOf(m_aDeck[static_cast<size_t>(index)].nId);
    if (kind < 0)
        return FALSE;
    ++m_anKinds[chair][kind];
    return TRUE;
}

// Compares suit and rank instead of ids, so with several packs every copy of the marker card
// matches.
BOOL CCardTable::IsMarkerCard(int id) const
{
    if (m_nMarkerCard == -1 || KindOf(id) < 0)
        return FALSE;
    return GetCardSuit(id) == GetCardSuit(m_nMarkerCard) && GetCardRank(id) == GetCardRank(m_nMarkerCard);
}

int CCardTable::ReservedQuery(int a, int b) const { return -1; }

// Bits set in mask are ignored, not compared: 5 and 7 are equal under mask 2, because both become
// 5 without that bit.
BOOL CCardTable::EqualUnderMask(DWORD a, DWORD b, DWORD mask) const { return (a & ~mask) == (b & ~mask); }

DWORD CCardTable::BeginPlayPhase() { return SetStatus(TABLE_STATUS_IN_PLAY); }

// Moves the current chair at each step, not only on success. It makes m_nChairCount steps, so the
// turn can come back to the chair that had it when nobody else holds cards; -1 means no chair with
// cards was found.
int CCardTable::AdvanceTurn()
{
    for (int step = 0; step < m_nChairCount; ++step) {
        SetCurrentChair(GetNextChair(m_nCurrentChair));
        if (HasCards(m_nCurrentChair))
            return m_nCurrentChair;
    }
    return -1;
}

int CCardTable::RecordPlay(int chair, const int* ids, int type) { return 1; }

int CCardTable::ClearLastPlay() { return 1; }

// ids must have CARD_TABLE_SIZE entries and negative ones count nothing. With the default ranks,
// ids 3, 8 and 11 have ranks 4, 9 and 12 and give 5 + 10 + 10 = 25. This version uses neither
// chair nor extra.
int CCardTable::SumCardPoints(int chair, const int* ids, int extra) const
{
    int points = 0;
    for (int i = 0; i < CARD_TABLE_SIZE; ++i) {
        if (ids[i] >= 0)
            points += GetCardPoints(ids[i]);
    }
    return points;
}

int CCardTable::PointsHook1(int a, int b, int c) { return 0; }

// The sum goes into m_nPointsTaken for the table as a whole; the return value is 0 and not the
// points.
int CCardTable::AddPoints(int chair, const int* ids, int extra)
{
    m_nPointsTaken += SumCardPoints(chair, ids, extra);
    return 0;
}

int CCardTable::PointsHook2(int a, int b, int c) { return 0; }

int CCardTable::GetCardPoints(int id) const
{
    switch (GetCardRank(id)) {
    case 4:
        return 5;
    case 9:
    case 12:
        return 10;
    default:
        return 0;
    }
}

int CCardTable::RecordFinish(int chair)
{
    m_nResultKind = 0;
    return 0;
}

// Records one bid and decides whether bidding is over. A malformed request, an invalid chair or a
// full bid list returns 0 and records nothing. done is only ever set to TRUE here, so the caller
// must pass it in as FALSE, or the turn will not move on.
int CCardTable::Bid(const BYTE* request, int size, BOOL& done)
{
    BidRecord bid;
    if (!ReadBidRequest(request, size, bid) || !IsValidChair(bid.nChair) || m_nBidCount >= CARD_MAX_BIDS)
        return 0;
    m_aBids[m_nBidCount++] = bid;
    const BOOL bLow = HasOption(TABLE_OPTION_LOW_BIDDING);
    // Low bidding: the lowest bid wins; else the highest. On equal bids the later one.
    auto atLeastAsGood = [bLow](int amount, int than) { return bLow ? amount <= than : amount >= than; };
    // A bid that reaches the limit wins at once, without waiting for the remaining chairs.
    if (!bid.nPass && atLeastAsGood(bid.nAmount, bLow ? m_nBidLow : m_nBidHigh)) {
        m_nWinningBid = bid.nAmount;
        m_nBanker = bid.nChair;
        done = TRUE;
    } else if (HasOption(TABLE_OPTION_BIDDING_ONE_ROUND) && m_nBidCount >= m_nChairCount) {
        done = TRUE;
        // After one full round the best bid is sought from the default upwards, or downwards in
        // low bidding. With a default of 50, a limit of 100 and bids of 60, pass, 80 and 80, the
        // fourth bidder wins at 80. If nobody matches the default, it stays the winning bid and
        // m_nBanker is unchanged.
        m_nWinningBid = m_nDefaultBid;
        for (int i = 0; i < m_nChairCount; ++i) {
            const BidRecord& b = m_aBids[i];
            if (!b.nPass && atLeastAsGood(b.nAmount, m_nWinningBid)) {
                m_nWinningBid = b.nAmount;
                m_nBanker = b.nChair;
            }
        }
    }
    if (!done)
        SetCurrentChair(GetNextChair(m_nCurrentChair));
    return 1;
}

// To be called once Bid has reported done, since the turn and the groups are taken from the
// m_nBanker it settled.
int CCardTable::EndBidding()
{
    ClearStatus(TABLE_STATUS_BIDDING);
    SetCurrentChair(m_nBanker);
    GroupBankerAgainstRest();
    return 1;
}

int CCardTable::OnBidHook(int a) { return 1; }

BOOL CCardTable::IsTurnTimedOut(int a) const
{
    // Two seconds of grace are added to the turn: 30 seconds time out only after more than 32000
    // ms.
    const DWORD limit = static_cast<DWORD>(m_nTurnSeconds) * 1000u + 2000u;
    return TableTickCount() - m_dwTurnTick > limit;
}

int CCardTable::CheckPlay(int chair, const int* ids, int n, int type, int* out)
{
    // Copies CARD_TABLE_SIZE entries whatever n says, so both arrays must be that long. This
    // default accepts the play unchanged and applies no rule.
    memcpy(out, ids, sizeof(int) * CARD_TABLE_SIZE);
    return 1;
}
