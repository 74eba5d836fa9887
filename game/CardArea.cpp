/*
 * Keeps each seat's hand and played cards in fixed arrays of slots, and derives from them the
 * layout, the selection, the sorting and the legality of my play. A slot holds a card only while
 * its used flag is set; its card value alone proves nothing. Slot positions are relative to an
 * origin that is computed from the view on each call. InitHandSlots and InitPlayedSlots set the
 * positions, and later fills change only cards and flags. Card lists are arrays of CARD_SLOTS ints
 * with -1 for no card, so callers must pass them at full length.
 */
#include "game/CardArea.h"

#include <algorithm>
#include <cstring>

namespace {
const int kPlayedWidth = 239;
const int kSideCardLength = 68; // a side seat's card across the table edge
const int kBannerWidth = 262;
const int kMaxGroupCount = 8;

BOOL IsCardId(int id) { return id >= 0 && id <= 51; }

// Entries of -1 are skipped, so asking for card -1 gives FALSE even on an empty list.
BOOL ListHolds(const int* list, int card)
{
    for (int i = 0; i < CARD_SLOTS; ++i) {
        if (list[i] != -1 && list[i] == card)
            return TRUE;
    }
    return FALSE;
}

bool KeyLess(int a, int b) { return CompareCardKeys(a, b) < 0; }

// A hand has at most 13 cards: insertion keeps equal keys in place.
template <class Less>
void SortShort(int* keys, int n, Less less)
{
    for (int i = 1; i < n; ++i) {
        const int key = keys[i];
        int j = i;
        for (; j > 0 && less(key, keys[j - 1]); --j)
            keys[j] = keys[j - 1];
        keys[j] = key;
    }
}
} // namespace

// The higher rank comes first, and within a rank the higher suit. A negative result thus means
// that a stands above b, and sorting with KeyLess runs from high to low.
int CompareCardKeys(int a, int b)
{
    const int rankA = CardRank(a);
    const int rankB = CardRank(b);
    if (rankA != rankB)
        return rankA > rankB ? -1 : 1;
    const int suitA = CardSuit(a);
    const int suitB = CardSuit(b);
    if (suitA != suitB)
        return suitA > suitB ? -1 : 1;
    return 0;
}

int CountCards(const int* list) { return static_cast<int>(CARD_SLOTS - std::count(list, list + CARD_SLOTS, -1)); }

void SortCards(int* list, int n)
{
    // Only the first n entries are sorted; the clamp keeps any n inside the list.
    SortShort(list, std::max(0, std::min(n, static_cast<int>(CARD_SLOTS))), KeyLess);
}

CCardArea::CCardArea() : m_nLastPlayFlag(0), m_nBannerState(-1)
{
    // Zeroed slots are unused and have no layout yet; the two Init methods give them theirs. The
    // banner state of -1 keeps SetSelected from touching the view.
    memset(m_aHand, 0, sizeof(m_aHand));
    memset(m_aPlayed, 0, sizeof(m_aPlayed));
    ClearCards(m_anLastPlay);
    memset(m_anSpacing, 0, sizeof(m_anSpacing));
}

// ---- layout

void CCardArea::InitHandSlots()
{
    memset(m_aHand, 0, sizeof(m_aHand));
    // Needed after the memset: y = 0 is the raised place in my hand, and deselecting moves my
    // slots down to CARD_RAISE.
    SelectAll(SEAT_ME, FALSE);
    const ITableView* view = GetTableView();
    // When the view is only watching, my seat's cards lie face down; without a view they lie face
    // up.
    const BOOL bFaceUp = !(view && view->IsWatching());
    const int step = IsSmallScreen() ? 13 : 15;
    for (int i = 0; i < CARD_SLOTS; ++i) {
        CardSlot& mine = m_aHand[SEAT_ME][i];
        mine.x = step * i;
        mine.faceUp = bFaceUp;
        mine.clickable = 1;
    }
    for (int seat = 0; seat < TABLE_SEATS; ++seat)
        SetSeatHandSpacing(seat, TRUE);
}

void CCardArea::SetSeatHandSpacing(int seat, BOOL bTight)
{
    if (seat < SEAT_LEFT || seat > SEAT_RIGHT)
        return;
    const int step = bTight ? 2 : IsSmallScreen() ? 9 : 12;
    m_anSpacing[seat] = step;
    // For the top and right seats the last slot gets offset 0 and slot 0 the largest, so these
    // hands run against the slot order, while the left one runs with it.
    for (int i = 0; i < CARD_SLOTS; ++i) {
        if (seat == SEAT_LEFT)
            m_aHand[seat][i].y = step * i;
        else if (seat == SEAT_TOP)
            m_aHand[seat][CARD_SLOTS - 1 - i].x = step * i;
        else
            m_aHand[seat][CARD_SLOTS - 1 - i].y = step * i;
    }
}

int CCardArea::GetSeatHandOffset(int seat) const
{
    if (!IsSeat(seat))
        return 0;
    // The gaps between all slots plus the full extent of the last card. With 13 slots at a step of
    // 12, a side hand spans 144 + 50 = 194.
    const int cards = (CARD_SLOTS - 1) * m_anSpacing[seat];
    return seat == SEAT_TOP || seat == SEAT_ME ? cards + CARD_WIDTH : cards + 50;
}

void CCardArea::InitPlayedSlots()
{
    memset(m_aPlayed, 0, sizeof(m_aPlayed));
    for (int seat = 0; seat < TABLE_SEATS; ++seat) {
        for (int i = 0; i < CARD_SLOTS; ++i) {
            CardSlot& slot = m_aPlayed[seat][i];
            slot.card = -1;
            slot.faceUp = 1;
            // The right seat's row is mirrored: slot 0 is at 168 and slot 12 at 0. Filled from
            // slot 0, a short play therefore gathers at that player's edge.
            slot.x = seat == SEAT_RIGHT ? 168 - 14 * i : 14 * i;
        }
    }
}

void CCardArea::GetSeatHandRect(int seat, CRect& out) const
{
    const int w = GetViewWidth();
    const int h = GetViewHeight();
    const int p = GetPlateHeight();
    const int b = GetMarginB();
    const int e = GetSeatHandOffset(seat);
    switch (seat) {
    case SEAT_LEFT:
        // The side hands are centred on h / 2 - b: h = 600, b = 10 and e = 194 give 193 to 387.
        out.SetRect(p, h / 2 - e / 2 - b, p + kSideCardLength, h / 2 - e / 2 - b + e);
        break;
    case SEAT_TOP:
        // Drawn in by 10 pixels at either end: e = 200 gives a rectangle 180 wide, centred on w /
        // 2.
        out.SetRect(w / 2 - e / 2 + 10, p, w / 2 - e / 2 + 10 + e - 20, p + kSideCardLength);
        break;
    case SEAT_RIGHT:
        out.SetRect(w - p - kSideCardLength, h / 2 - e / 2 - b, w - p, h / 2 - e / 2 - b + e);
        break;
    case SEAT_ME: {
        // The widths follow the steps of InitHandSlots: twelve steps of 13 are 156 and of 15 are
        // 180, and each leaves 71 for the last card. A change of step there needs a change here.
        const BOOL bSmall = IsSmallScreen();
        const int left = w / 2 - (bSmall ? 113 : 125);
        out.SetRect(left, h - p - 110, left + (bSmall ? 227 : 251), h - p);
        break;
    }
    default:
        out.SetRectEmpty();
        break;
    }
}

// Gives the room for a whole row of played cards, not the cards that lie there. Its width of 239
// is the offset 168 of the farthest slot plus 71. GetPlayedRect uses only the top left corner, as
// the point that slot positions count from.
void CCardArea::GetPlayedOrigin(int seat, CRect& out) const
{
    const int w = GetViewWidth();
    const int h = GetViewHeight();
    const int p = GetPlateHeight();
    const int b = GetMarginB();
    const int c = GetMarginC();
    switch (seat) {
    case SEAT_LEFT:
        out.SetRect(c + p + 68, h / 2 - b - 48, c + p + 68 + kPlayedWidth, h / 2 - b - 48 + CARD_HEIGHT);
        break;
    case SEAT_TOP:
        out.SetRect(w / 2 - 119, c + p + 68, w / 2 - 119 + kPlayedWidth, c + p + 68 + CARD_HEIGHT);
        break;
    case SEAT_RIGHT:
        out.SetRect(w - 68 - p - c - kPlayedWidth, h / 2 - b - 48, w - 68 - p - c, h / 2 - b - 48 + CARD_HEIGHT);
        break;
    case SEAT_ME:
        out.SetRect(w / 2 - 119, h - 132 - p - 96, w / 2 - 119 + kPlayedWidth, h - 132 - p);
        break;
    default:
        out.SetRectEmpty();
        break;
    }
}

namespace {
// The union of the used slots' cards, offset by the group's origin.
BOOL UnionOfSlots(const CardSlot* slots, const CRect& origin, CRect& out)
{
    // With no used slot the answer is this empty rectangle at the origin, and FALSE.
    out.SetRect(origin.left, origin.top, origin.left, origin.top);
    BOOL bAny = FALSE;
    for (int i = 0; i < CARD_SLOTS; ++i) {
        if (!slots[i].used)
            continue;
        CRect card(origin.left + slots[i].x, origin.top + slots[i].y, origin.left + slots[i].x + CARD_WIDTH,
            origin.top + slots[i].y + CARD_HEIGHT);
        if (bAny) {
            CRect both;
            both.UnionRect(&out, &card);
            out = both;
        } else {
            out = card;
        }
        bAny = TRUE;
    }
    return bAny;
}
} // namespace

void CCardArea::GetPlayedRect(int seat, CRect& out) const
{
    CRect origin;
    GetPlayedOrigin(seat, origin);
    if (IsSeat(seat))
        UnionOfSlots(m_aPlayed[seat], origin, out);
    else
        out.SetRect(origin.left, origin.top, origin.left, origin.top);
}

BOOL CCardArea::GetHandCardsRect(int seat, CRect& out) const
{
    CRect origin;
    GetSeatHandRect(seat, origin);
    if (!IsSeat(seat)) {
        out.SetRect(origin.left, origin.top, origin.left, origin.top);
        return FALSE;
    }
    return UnionOfSlots(m_aHand[seat], origin, out);
}

// The point must be relative to the top left of my hand's rectangle, as the slot positions are.
// The search runs from the last slot down, so where cards overlap the higher slot wins: at a step
// of 15, x = 20 lies in slots 0 and 1, and 1 is answered.
int CCardArea::HitTest(int x, int y) const
{
    for (int i = CARD_SLOTS - 1; i >= 0; --i) {
        const CardSlot& slot = m_aHand[SEAT_ME][i];
        if (slot.used && slot.clickable && x >= slot.x && x < slot.x + CARD_WIDTH && y >= slot.y
            && y < slot.y + CARD_HEIGHT)
            return i;
    }
    return -1;
}

void CCardArea::GetBannerRect(CRect& out) const
{
    CRect hand;
    GetSeatHandRect(SEAT_ME, hand);
    const int left = (GetViewWidth() - kBannerWidth) / 2;
    // The banner straddles the top edge of my hand, 20 pixels above it and 9 below.
    out.SetRect(left, hand.top - 20, left + kBannerWidth, hand.top + 9);
}

// ---- selection

void CCardArea::MarkSelected(int seat, int slot, BOOL bOn)
{
    // Sets the flag and the offset that shows it, without checking the indexes. My selected cards
    // rise to y = 0, the top seat's move down by CARD_RAISE, and side cards stay in line.
    CardSlot& s = m_aHand[seat][slot];
    s.selected = bOn ? 1 : 0;
    if (seat == SEAT_ME)
        s.y = bOn ? 0 : CARD_RAISE;
    else if (seat == SEAT_TOP)
        s.y = bOn ? CARD_RAISE : 0;
    else
        s.x = 0;
}

void CCardArea::SetSelected(int seat, int slot, BOOL bOn)
{
    if (!IsSeat(seat) || !IsSlot(slot))
        return;
    MarkSelected(seat, slot, bOn);
    // Selecting a card ends a banner that is showing; deselecting does not. The state is reset
    // before the view is looked for, so it is right even without one, and the timer is stopped so
    // that it cannot go on fading a banner that is gone.
    if (!bOn || m_nBannerState <= 0)
        return;
    m_nBannerState = -1;
    ITableView* view = GetTableView();
    if (!view)
        return;
    view->KillTimer(TABLE_TIMER_BANNER_FADE);
    CRect banner;
    GetBannerRect(banner);
    view->RepaintNow(banner);
}

void CCardArea::SelectAll(int seat, BOOL bOn)
{
    for (int i = 0; i < CARD_SLOTS; ++i)
        SetSelected(seat, i, bOn);
}

BOOL CCardArea::IsSelected(int seat, int slot) const
{
    return IsSeat(seat) && IsSlot(slot) && m_aHand[seat][slot].selected != 0;
}

void CCardArea::SelectCards(int seat, const int* list)
{
    if (!IsSeat(seat))
        return;
    // The list replaces the old selection, unlike the Select methods below, which add to it.
    SelectAll(seat, FALSE);
    for (int i = 0; i < CARD_SLOTS; ++i) {
        if (m_aHand[seat][i].used && ListHolds(list, m_aHand[seat][i].card))
            SetSelected(seat, i, TRUE);
    }
}

// The count includes matching cards that were selected already.
int CCardArea::SelectSuit(int seat, int suit)
{
    if (!IsSeat(seat))
        return 0;
    int selected = 0;
    for (int i = 0; i < CARD_SLOTS; ++i) {
        if (m_aHand[seat][i].used && CardSuit(m_aHand[seat][i].card) == suit) {
            SetSelected(seat, i, TRUE);
            ++selected;
        }
    }
    return selected;
}

// The group size must match exactly: with three sevens in the hand, n = 2 leaves them alone.
// SelectFours takes four or more.
int CCardArea::SelectGroup(int seat, int n)
{
    if (!IsSeat(seat))
        return 0;
    int selected = 0;
    for (int i = 0; i < CARD_SLOTS; ++i) {
        if (m_aHand[seat][i].used && CountSameRank(seat, m_aHand[seat][i].card) == n) {
            SetSelected(seat, i, TRUE);
            ++selected;
        }
    }
    return selected;
}

int CCardArea::SelectFours(int seat)
{
    if (!IsSeat(seat))
        return 0;
    int selected = 0;
    for (int i = 0; i < CARD_SLOTS; ++i) {
        if (m_aHand[seat][i].used && CountSameRank(seat, m_aHand[seat][i].card) >= 4) {
            SetSelected(seat, i, TRUE);
            ++selected;
        }
    }
    return selected;
}

int CCardArea::SelectSameRank(int seat, int slot)
{
    if (!IsSeat(seat) || !IsSlot(slot) || !m_aHand[seat][slot].used)
        return 0;
    const int rank = CardRank(m_aHand[seat][slot].card);
    // The rank's full count is passed as the limit, so every card of that rank is selected, not
    // just the one in the slot.
    return SelectRankUpTo(seat, CountRank(seat, rank), rank);
}

int CCardArea::SelectRankIfCount(int seat, int n, int rank)
{
    // Unlike SelectRankUpTo, this refuses a larger group: asked for 2 of a rank held three times,
    // it selects none, where the other selects two.
    if (!IsSeat(seat) || n < 1 || CountRank(seat, rank) != n)
        return 0;
    return SelectRankUpTo(seat, n, rank);
}

int CCardArea::SelectRankUpTo(int seat, int n, int rank)
{
    // All or nothing: with fewer than n cards of the rank, none is selected. With more, those in
    // the lowest slots are taken.
    if (!IsSeat(seat) || n < 1 || CountRank(seat, rank) < n)
        return 0;
    int selected = 0;
    for (int i = 0; i < CARD_SLOTS && selected < n; ++i) {
        if (m_aHand[seat][i].used && CardRank(m_aHand[seat][i].card) == rank) {
            SetSelected(seat, i, TRUE);
            ++selected;
        }
    }
    return selected;
}

// ---- queries

int CCardArea::ListSlots(int seat, int wanted, int* out) const
{
    // Clearing comes before the seat check, so out is a valid empty list even for a bad seat.
    // wanted is 1 for selected, 0 for unselected and negative for both; the cards are packed to
    // the front, so out's indexes are not slot numbers.
    ClearCards(out);
    if (!IsSeat(seat))
        return 0;
    int count = 0;
    for (int i = 0; i < CARD_SLOTS; ++i) {
        const CardSlot& slot = m_aHand[seat][i];
        if (slot.used && (wanted < 0 || (slot.selected != 0) == (wanted != 0)))
            out[count++] = slot.card;
    }
    return count;
}

int CCardArea::GetSelected(int seat, int* out) const { return ListSlots(seat, 1, out); }

int CCardArea::GetUnselected(int seat, int* out) const { return ListSlots(seat, 0, out); }

int CCardArea::GetHand(int seat, int* out) const { return ListSlots(seat, -1, out); }

int CCardArea::CountHand(int seat) const
{
    if (!IsSeat(seat))
        return 0;
    int count = 0;
    for (int i = 0; i < CARD_SLOTS; ++i)
        count += m_aHand[seat][i].used != 0;
    return count;
}

int CCardArea::CountPlayed(int seat) const
{
    if (!IsSeat(seat))
        return 0;
    int count = 0;
    for (int i = 0; i < CARD_SLOTS; ++i)
        count += m_aPlayed[seat][i].used != 0;
    return count;
}

int CCardArea::CountRank(int seat, int rank) const
{
    if (!IsSeat(seat))
        return 0;
    int count = 0;
    // The used test comes first, so CardRank is not asked about an empty slot, whose card may be
    // -1.
    for (int i = 0; i < CARD_SLOTS; ++i)
        count += m_aHand[seat][i].used && CardRank(m_aHand[seat][i].card) == rank;
    return count;
}

int CCardArea::CountSuit(int seat, int suit) const
{
    if (!IsSeat(seat))
        return 0;
    int count = 0;
    for (int i = 0; i < CARD_SLOTS; ++i)
        count += m_aHand[seat][i].used && CardSuit(m_aHand[seat][i].card) == suit;
    return count;
}

int CCardArea::CountSameRank(int seat, int card) const { return CountRank(seat, CardRank(card)); }

// Gives -1 for an empty hand and for a bad seat alike. SetHandCards, IsHandFaceUp and SortSeat
// rely on this as their only seat check.
int CCardArea::FirstUsedSlot(int seat) const
{
    if (!IsSeat(seat))
        return -1;
    for (int i = 0; i < CARD_SLOTS; ++i) {
        if (m_aHand[seat][i].used)
            return i;
    }
    return -1;
}

int CCardArea::LastUsedSlot(int seat) const
{
    if (!IsSeat(seat))
        return -1;
    for (int i = CARD_SLOTS - 1; i >= 0; --i) {
        if (m_aHand[seat][i].used)
            return i;
    }
    return -1;
}

int CCardArea::FindSlotOfCard(int seat, int card) const
{
    if (!IsSeat(seat))
        return -1;
    for (int i = 0; i < CARD_SLOTS; ++i) {
        if (m_aHand[seat][i].used && m_aHand[seat][i].card == card)
            return i;
    }
    return -1;
}

// Differs from FindSlotOfCard only when a value is held more than once, as after filling a hand
// from MakeHiddenList.
int CCardArea::FindLastSlotOfCard(int seat, int card) const
{
    if (!IsSeat(seat))
        return -1;
    for (int i = CARD_SLOTS - 1; i >= 0; --i) {
        if (m_aHand[seat][i].used && m_aHand[seat][i].card == card)
            return i;
    }
    return -1;
}

// ---- filling hands and played cards

// Entries that are no card (-1, or outside the deck) are skipped, so that a
// list from outside can place nothing that indexes past the card images.
int CCardArea::FillSlots(CardSlot* slots, int start, int n, const int* list)
{
    // The result is the slot after the last one filled, not a count: five cards from slot 4 on
    // give 9. Position, face and selection stay as they were.
    int slot = start;
    int placed = 0;
    for (int i = 0; i < CARD_SLOTS && placed < n && slot < CARD_SLOTS; ++i) {
        if (!IsCardId(list[i]))
            continue;
        slots[slot].card = list[i];
        slots[slot].used = 1;
        ++slot;
        ++placed;
    }
    return slot;
}

void CCardArea::SetHandCards(int seat, const int* list)
{
    // Changes card values but no used flags, so the number of cards in the hand stays the same.
    // The cards go in from the first used slot on, and a hand without one is left alone.
    const int first = FirstUsedSlot(seat);
    if (first < 0)
        return;
    CardSlot* slots = m_aHand[seat];
    for (int i = 0; i < CARD_SLOTS; ++i)
        slots[i].card = -1;
    int slot = first;
    for (int i = 0; i < CARD_SLOTS && slot < CARD_SLOTS; ++i) {
        if (IsCardId(list[i]))
            slots[slot++].card = list[i];
    }
}

int CCardArea::SetHandFromList(int seat, int n, const int* list)
{
    if (!IsSeat(seat))
        return 0;
    n = std::max(0, std::min(n, static_cast<int>(CARD_SLOTS)));
    // Deselecting first keeps a new card from taking over the selected state and raised place of
    // the one before it.
    SelectAll(seat, FALSE);
    for (int i = 0; i < CARD_SLOTS; ++i)
        m_aHand[seat][i].used = 0;
    // Centres the hand: with 13 slots, five cards start at (13 - 5) / 2 = 4 and fill slots 4 to 8.
    // The centring goes by n, even if the list yields fewer cards.
    return FillSlots(m_aHand[seat], (CARD_SLOTS - n) / 2, n, list);
}

void CCardArea::SetHandUsed(int seat, BOOL bOn)
{
    if (!IsSeat(seat))
        return;
    for (int i = 0; i < CARD_SLOTS; ++i)
        m_aHand[seat][i].used = bOn ? 1 : 0;
}

void CCardArea::SetHandSlotUsed(int seat, int slot, BOOL bOn)
{
    if (IsSeat(seat) && IsSlot(slot))
        m_aHand[seat][slot].used = bOn ? 1 : 0;
}

void CCardArea::SetHandHidden(int seat, BOOL bHidden)
{
    if (!IsSeat(seat))
        return;
    for (int i = 0; i < CARD_SLOTS; ++i)
        m_aHand[seat][i].faceUp = bHidden ? 0 : 1;
}

BOOL CCardArea::IsHandFaceUp(int seat) const
{
    const int first = FirstUsedSlot(seat);
    // The first used slot speaks for the whole hand, since SetHandHidden turns all slots alike; an
    // empty hand gives FALSE.
    return first >= 0 && m_aHand[seat][first].faceUp != 0;
}

int CCardArea::SetPlayedCards(int seat, int n, const int* list)
{
    if (!IsSeat(seat))
        return 0;
    n = std::max(0, std::min(n, static_cast<int>(CARD_SLOTS)));
    ClearPlayedSlots(seat);
    // Rows at the top and in front of me are centred; those of the side seats begin at slot 0,
    // next to their players.
    const int start = seat == SEAT_TOP || seat == SEAT_ME ? (CARD_SLOTS - n) / 2 : 0;
    return FillSlots(m_aPlayed[seat], start, n, list);
}

void CCardArea::ClearPlayedSlots(int seat)
{
    if (!IsSeat(seat))
        return;
    for (int i = 0; i < CARD_SLOTS; ++i) {
        m_aPlayed[seat][i].card = -1;
        m_aPlayed[seat][i].used = 0;
    }
}

// The hand itself is not changed; out gets what would remain. Each card keeps its slot's index
// there, with -1 in the gaps, unlike the packed lists of ListSlots.
int CCardArea::RemoveCards(int seat, const int* list, int* out) const
{
    ClearCards(out);
    if (!IsSeat(seat))
        return 0;
    int left = 0;
    for (int i = 0; i < CARD_SLOTS; ++i) {
        const CardSlot& slot = m_aHand[seat][i];
        if (!slot.used || ListHolds(list, slot.card))
            continue;
        out[i] = slot.card;
        ++left;
    }
    return left;
}

int CCardArea::MakeHiddenList(int seat, const int* played, int* out) const
{
    ClearCards(out);
    // With 13 cards in the hand and 5 played, out gets 8 zeros and then -1. Zero serves as the
    // filler because it is a valid card id, which FillSlots accepts where it would skip -1. The
    // max covers a play larger than the known hand.
    const int k = std::max(0, CountHand(seat) - CountCards(played));
    std::fill(out, out + k, 0);
    return k;
}

void CCardArea::ClearCards(int* list) { std::fill(list, list + CARD_SLOTS, -1); }

void CCardArea::SetLastPlay(const int* list) { std::copy(list, list + CARD_SLOTS, m_anLastPlay); }

// ---- sorting

void CCardArea::SortHand(int seat) { SortSeat(seat, SORT_HIGH_TO_LOW); }

void CCardArea::SortHighToLow(int seat) { SortSeat(seat, SORT_HIGH_TO_LOW); }

void CCardArea::SortLowToHigh(int seat) { SortSeat(seat, SORT_LOW_TO_HIGH); }

void CCardArea::SortByGroupSize(int seat) { SortSeat(seat, SORT_BY_GROUP_SIZE); }

// Sorts card values inside the run from the first to the last used slot; the slots keep their
// places and used flags. The run is taken to have no gaps, because the card value of an unused
// slot would be sorted in with the rest.
void CCardArea::SortSeat(int seat, int order)
{
    const int first = FirstUsedSlot(seat);
    const int last = LastUsedSlot(seat);
    // In an empty hand both ends are -1 and n comes out as 1, so the test of first is what catches
    // it.
    const int n = last - first + 1;
    if (first < 0 || n < 1 || n > CARD_SLOTS)
        return;
    CardSlot* slots = m_aHand[seat];
    int keys[CARD_SLOTS];
    int selected[CARD_SLOTS];
    for (int i = 0; i < n; ++i)
        keys[i] = slots[first + i].card;
    // The selection is noted as cards, not slots, before the values move; the last loop finds them
    // again by value.
    GetSelected(seat, selected);

    if (order == SORT_BY_GROUP_SIZE) {
        int counts[CARD_SLOTS];
        for (int i = 0; i < n; ++i) {
            // More than eight of one rank gives up before any slot is written. A hidden hand
            // filled with zeros can reach this.
            counts[i] = CountSameRank(seat, keys[i]);
            if (counts[i] > kMaxGroupCount)
                return;
        }
        // Sort indexes, so that each card keeps its count.
        int index[CARD_SLOTS];
        for (int i = 0; i < n; ++i)
            index[i] = i;
        // Larger groups come first, then the usual order: ranks 9, 5, 5 become 5, 5, 9.
        SortShort(index, n, [&](int a, int b) {
            if (counts[a] != counts[b])
                return counts[a] > counts[b];
            return KeyLess(keys[a], keys[b]);
        });
        int sorted[CARD_SLOTS];
        for (int i = 0; i < n; ++i)
            sorted[i] = keys[index[i]];
        std::copy(sorted, sorted + n, keys);
    } else {
        SortShort(keys, n, KeyLess);
        // Reversing turns the suits round as well as the ranks.
        if (order == SORT_LOW_TO_HIGH)
            std::reverse(keys, keys + n);
    }

    for (int i = 0; i < n; ++i)
        slots[first + i].card = keys[i];
    // At the other seats the selection marks stay with the slots and do not follow the cards.
    if (seat != SEAT_ME)
        return;
    // MarkSelected leaves the banner alone, where SetSelected would take each mark for a new
    // choice and end it.
    for (int i = first; i <= last; ++i)
        MarkSelected(seat, i, slots[i].used && ListHolds(selected, slots[i].card));
}

// ---- the legality of my selection

const CRiloTable& CCardArea::Rules()
{
    // Built on the first call and shared by all card areas, which is possible because it is const.
    static const CRiloTable rules;
    return rules;
}

BOOL CCardArea::IsLegalPlay(int seat, BOOL bLeading) const
{
    if (seat != SEAT_ME)
        return FALSE;
    const CRiloTable& rules = Rules();
    int selection[CARD_SLOTS];
    const int count = GetSelected(SEAT_ME, selection);
    const int lastCount = CountCards(m_anLastPlay);
    if (count == 0)
        return FALSE;
    if (CountHand(SEAT_ME) == CARD_SLOTS && FindSlotOfCard(SEAT_ME, RILO_CARD_1) >= 0
        && !ListHolds(selection, RILO_CARD_1))
        return FALSE;
    if (count > 5)
        return FALSE;
    PlayInfo info;
    if (rules.Classify(CARD_SLOTS, selection, info) == PLAY_NONE)
        return FALSE;
    // The leader has nothing to beat, so any play that Classify knows will do and m_anLastPlay is
    // not consulted.
    if (bLeading)
        return TRUE;
    // An answer must have as many cards as the last play: two cards cannot answer one.
    if (count != lastCount)
        return FALSE;
    PlayInfo last;
    rules.Classify(CARD_SLOTS, m_anLastPlay, last);
    // The selection must be strictly higher; a play that compares as equal is refused.
    return rules.ComparePlays(CARD_SLOTS, selection, info, m_anLastPlay, last) > 0;
}
