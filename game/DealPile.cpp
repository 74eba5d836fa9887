/*
 * Holds the two stacks and the position of the running deal. The constructor lays out the slots; a
 * round then needs ResetDeal to fill the pile and StartDeal to name the first seat, after which
 * DealOne takes slots 0, 1, 2 and so on until all 52 are gone. GetTakenRect uses the same offsets
 * to find what to repaint.
 */
#include "game/DealPile.h"

#include <cstring>

namespace {
const int kStack = DEAL_CARDS / 2;
const int kRightStackX = 58;
const int kLevelStep = 2;
const int kTakenWidth = PILE_CARD_WIDTH + 2;

// One stack: a new level at every slot index divisible by 3 from
// firstNewLevel on, then centred in the pile's height.
void LayOutStack(PileSlot* slots, int first, int firstNewLevel, int x)
{
    int y = 0;
    for (int i = first; i < first + kStack; ++i) {
        if (i >= firstNewLevel && i % 3 == 0)
            y += kLevelStep;
        slots[i].x = x;
        slots[i].y = y;
    }
    // 25 is the pile's height less a card's (93 - 68). Both stacks climb 8 levels to y 16, so the
    // shift is (25 - 16) / 2 = 4 and the slots run from y 4 to 20.
    const int shift = (25 - slots[first + kStack - 1].y) / 2;
    for (int i = first; i < first + kStack; ++i)
        slots[i].y += shift;
}
} // namespace

CDealPile::CDealPile() : m_nDealt(0), m_nStartSeat(-1), m_nSeat(-1), m_nHandIndex(0)
{
    InitSlots();
}

void CDealPile::InitSlots()
{
    memset(m_aSlots, 0, sizeof(m_aSlots));
    LayOutStack(m_aSlots, 0, 3, 0);
    // Slots 26..29 share the right stack's first level.
    LayOutStack(m_aSlots, kStack, 30, kRightStackX);
}

void CDealPile::ResetDeal()
{
    for (PileSlot& slot : m_aSlots)
        slot.onPile = 1;
    m_nDealt = 0;
    // Without a seat no deal runs, so DealOne refuses until StartDeal.
    m_nSeat = -1;
}

void CDealPile::Clear()
{
    for (PileSlot& slot : m_aSlots)
        slot.onPile = 0;
    m_nDealt = 0;
    m_nSeat = -1;
}

void CDealPile::GetPileRect(CRect& out) const
{
    const int left = GetViewWidth() / 2 - PILE_WIDTH / 2;
    // 46 is half of PILE_HEIGHT, rounded down.
    const int top = GetViewHeight() / 2 - GetMarginB() - 46;
    out.SetRect(left, top, left + PILE_WIDTH, top + PILE_HEIGHT);
}

int CDealPile::CountOnPile() const
{
    int n = 0;
    for (const PileSlot& slot : m_aSlots)
        n += slot.onPile ? 1 : 0;
    return n;
}

BOOL CDealPile::StartDeal(int seat)
{
    if (seat < 0 || seat >= TABLE_SEATS)
        return FALSE;
    m_nDealt = 0;
    m_nStartSeat = seat;
    m_nSeat = seat;
    m_nHandIndex = 0;
    return TRUE;
}

BOOL CDealPile::DealOne(DealStep& out)
{
    if (!IsDealing())
        return FALSE;
    out.nPileSlot = m_nDealt;
    out.nSeat = m_nSeat;
    out.nHandIndex = m_nHandIndex;
    m_aSlots[m_nDealt].onPile = 0;
    ++m_nDealt;
    out.bLast = m_nDealt == DEAL_CARDS;
    m_nSeat = NextSeat(m_nSeat);
    // Back at the starting seat, the next cards go one place further in each hand.
    if (m_nSeat == m_nStartSeat)
        ++m_nHandIndex;
    return TRUE;
}

void CDealPile::GetTakenRect(int slot, CRect& out) const
{
    CRect pile;
    GetPileRect(pile);
    if (slot < 0 || slot >= DEAL_CARDS) {
        out.SetRectEmpty();
        return;
    }
    const PileSlot& card = m_aSlots[slot];
    const int left = pile.left + card.x;
    if (IsStackEnd(slot)) {
        out.SetRect(left, pile.top + card.y, left + kTakenWidth, pile.top + card.y + PILE_CARD_HEIGHT);
        return;
    }
    const PileSlot& next = m_aSlots[slot + 1];
    // For slot 2 the next card lies at y 6, so the area ends 6 + 68 = 74 below the pile's top.
    out.SetRect(left, pile.top, left + kTakenWidth, pile.top + next.y + PILE_CARD_HEIGHT);
}
