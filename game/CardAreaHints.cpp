// The hint search and the automatic leads of the card area (see CardArea.h).
#include "game/CardArea.h"

#include <cstring>

namespace {
// Both values are on the CardRank scale, where ranks start at 1 and the two is highest. Tables
// indexed by rank therefore need kTwo + 1 entries, with entry 0 left spare.
const int kAce = 12;
const int kTwo = 13;

// Last plays that the type-bound steps answer.
BOOL IsAnswerable(int type)
{
    return type == PLAY_SINGLE || type == PLAY_PAIR || type == PLAY_TRIPLE || type == PLAY_RUN
        || type == PLAY_FULL_HOUSE || type == PLAY_BOMB;
}
} // namespace

// Every step leaves my hand unselected when it fails, so the || chains can go straight on to the
// next step. They stop at the first success, which keeps that play selected and its cards in out.
// The order of the operands is thus the order of preference.
int CCardArea::FindBeatingPlay(int* out)
{
    ClearCards(out);
    PlayInfo last;
    const int type = Rules().Classify(CARD_SLOTS, m_anLastPlay, last);
    if (IsAnswerable(type)) {
        if ((type == PLAY_SINGLE && TrySingles(TRUE, out)) || (type == PLAY_PAIR && TryGroups(2, GROUP_EXACT, out))
            || (type == PLAY_TRIPLE && TryGroups(3, GROUP_EXACT, out)) || (type == PLAY_RUN && TryRun(last, out))
            || (type == PLAY_FULL_HOUSE && TryFullHouse(last, TRUE, out)))
            return 1;
    }
    // The relaxed steps come last because they may split a larger group: against a pair, two cards
    // of a triple are offered only after the exact pairs and the fours have failed.
    if (TryGroups(4, GROUP_EXACT, out) || (type == PLAY_SINGLE && TrySingles(FALSE, out))
        || (type == PLAY_PAIR && TryGroups(2, GROUP_AT_LEAST, out))
        || (type == PLAY_TRIPLE && TryGroups(3, GROUP_AT_LEAST, out))
        || (type == PLAY_FULL_HOUSE && TryFullHouse(last, FALSE, out)))
        return 1;
    return 0;
}

// The view judges the current selection, so a candidate must be selected before this call. Without
// a view it counts as refused. The refusal clears the whole hand, otherwise the next candidate
// would be added to the old cards.
BOOL CCardArea::Accept(int* out)
{
    ITableView* view = GetTableView();
    if (view && view->CanPlaySelection()) {
        GetSelected(SEAT_ME, out);
        return TRUE;
    }
    SelectAll(SEAT_ME, FALSE);
    return FALSE;
}

// Strict: only cards whose rank I hold once.
BOOL CCardArea::TrySingles(BOOL bStrict, int* out)
{
    SelectAll(SEAT_ME, FALSE);
    for (int slot = CARD_SLOTS - 1; slot >= 0; --slot) {
        const CardSlot& s = m_aHand[SEAT_ME][slot];
        if (!s.used || (bStrict && CountSameRank(SEAT_ME, s.card) != 1))
            continue;
        SetSelected(SEAT_ME, slot, TRUE);
        if (Accept(out))
            return TRUE;
    }
    return FALSE;
}

// n cards of one rank; each rank is offered once, at its highest slot.
BOOL CCardArea::TryGroups(int n, int mode, int* out)
{
    SelectAll(SEAT_ME, FALSE);
    BOOL abTried[kTwo + 1] = {FALSE};
    for (int slot = CARD_SLOTS - 1; slot >= 0; --slot) {
        const CardSlot& s = m_aHand[SEAT_ME][slot];
        const int rank = CardRank(s.card);
        // The used test must come first: an empty slot can hold -1, and its rank must not index
        // abTried.
        if (!s.used || abTried[rank])
            continue;
        abTried[rank] = TRUE;
        // Holding three of a rank with n = 2, the exact mode selects nothing and answers 0, while
        // the other mode selects the first two.
        const int picked =
            mode == GROUP_EXACT ? SelectRankIfCount(SEAT_ME, n, rank) : SelectRankUpTo(SEAT_ME, n, rank);
        if (picked != 0 && Accept(out))
            return TRUE;
    }
    return FALSE;
}

// The run's value as the rules class values runs: top rank x 10 + the suit
// of the card taken for it; 0 (no run) when the window holds the ace.
int CCardArea::RunValueOf(const int* flags, const int* hand) const
{
    if (flags[kAce] != 0)
        return 0;
    int top = 0;
    for (int rank = 1; rank < kAce; ++rank) {
        if (flags[rank] != 0)
            top = rank;
    }
    // This takes the first card of the top rank in slot order, as TryRun does when it picks. Both
    // scans must agree, or the value would belong to another card than the one offered. With top
    // rank 9 and suit 2 the value is 92.
    for (int i = 0; i < CARD_SLOTS; ++i) {
        if (hand[i] != -1 && CardRank(hand[i]) == top)
            return top * 10 + CardSuit(hand[i]);
    }
    return 0;
}

BOOL CCardArea::TryRun(const PlayInfo& last, int* out)
{
    const CRiloTable& rules = Rules();
    SelectAll(SEAT_ME, FALSE);
    int hand[CARD_SLOTS];
    GetHand(SEAT_ME, hand);
    int myKinds[CARD_TABLE_SIZE] = {0};
    int lastKinds[CARD_TABLE_SIZE] = {0};
    int counts[CARD_TABLE_SIZE] = {0};
    rules.CountCardsByKind(hand, CARD_SLOTS, myKinds);
    rules.CountCardsByKind(m_anLastPlay, CARD_SLOTS, lastKinds);
    rules.SumCountsByRank(myKinds, counts);
    const int length = rules.SumKinds(lastKinds);

    int candidates[kTwo];
    int n = 0;
    for (int rank = 1; rank < kTwo; ++rank) {
        if (counts[rank] >= 1 && counts[rank] <= 3)
            candidates[n++] = rank;
    }
    if (length < 1 || n < length)
        return FALSE;

    // With candidates 3 4 5 7 8 9 and length 3, the windows are 3 4 5, 4 5 7, 5 7 8 and 7 8 9.
    // Against a last value of 82 the first is too low, the next two have gaps, and the fourth
    // passes with at least 90.
    for (int k = 0; k + length <= n; ++k) {
        int flags[CARD_TABLE_SIZE] = {0};
        for (int j = 0; j < length; ++j)
            flags[candidates[k + j]] = 1;
        if (!rules.MatchRun(flags, length, 1)
            || rules.CompareValues(RunValueOf(flags, hand), last.nValue) <= 0)
            continue;
        // One card per rank, the first of it in slot order.
        int picked[CARD_SLOTS];
        ClearCards(picked);
        int taken = 0;
        for (int i = 0; i < CARD_SLOTS && hand[i] != -1; ++i) {
            const int rank = CardRank(hand[i]);
            if (flags[rank] == 1) {
                picked[taken++] = hand[i];
                // Marking the rank 2 keeps its further cards out of the run.
                flags[rank] = 2;
            }
        }
        SelectCards(SEAT_ME, picked);
        return Accept(out);
    }
    return FALSE;
}

BOOL CCardArea::TryFullHouse(const PlayInfo& last, BOOL bStrict, int* out)
{
    const CRiloTable& rules = Rules();
    SelectAll(SEAT_ME, FALSE);
    BOOL abTriple[kTwo + 1] = {FALSE};
    for (int t = CARD_SLOTS - 1; t >= 0; --t) {
        const CardSlot& triple = m_aHand[SEAT_ME][t];
        const int rank = CardRank(triple.card);
        if (!triple.used || abTriple[rank])
            continue;
        abTriple[rank] = TRUE;
        const int held = CountRank(SEAT_ME, rank);
        if ((bStrict ? held != 3 : held < 3) || rules.CompareValues(rank, last.nValue) <= 0)
            continue;
        // Fresh for each triple, since a pair refused with one triple may still go with the next.
        BOOL abPair[kTwo + 1] = {FALSE};
        for (int p = CARD_SLOTS - 1; p >= 0; --p) {
            const CardSlot& pair = m_aHand[SEAT_ME][p];
            const int pairRank = CardRank(pair.card);
            if (!pair.used || pairRank == rank || abPair[pairRank])
                continue;
            abPair[pairRank] = TRUE;
            const int pairHeld = CountRank(SEAT_ME, pairRank);
            if (bStrict ? pairHeld != 2 : pairHeld < 2)
                continue;
            // Both groups are selected anew for each pair, because a refusal in Accept also drops
            // the triple.
            SelectRankUpTo(SEAT_ME, 3, rank);
            SelectRankUpTo(SEAT_ME, 2, pairRank);
            if (Accept(out))
                return TRUE;
        }
    }
    return FALSE;
}

void CCardArea::SelectLeadCard()
{
    // Rank 0 stands for "card 1 not found".
    int rank = 0;
    for (int slot = CARD_SLOTS - 1; slot >= 0 && rank == 0; --slot) {
        if (m_aHand[SEAT_ME][slot].used && m_aHand[SEAT_ME][slot].card == RILO_CARD_1)
            rank = CardRank(RILO_CARD_1);
    }
    if (rank == 0) {
        const int last = LastUsedSlot(SEAT_ME);
        if (last < 0)
            return;
        rank = CardRank(m_aHand[SEAT_ME][last].card);
    }
    // Passing the rank's own count makes the exact match hold, so all its cards are selected.
    SelectRankIfCount(SEAT_ME, CountRank(SEAT_ME, rank), rank);
}

void CCardArea::SelectForcedLead(int seat)
{
    if (!IsSeat(seat))
        return;
    // Clearing first makes the lead a single card, whatever was selected before.
    SelectAll(seat, FALSE);
    int slot = FindLastSlotOfCard(seat, RILO_CARD_1);
    if (slot < 0)
        slot = LastUsedSlot(seat);
    if (slot >= 0)
        SetSelected(seat, slot, TRUE);
}
