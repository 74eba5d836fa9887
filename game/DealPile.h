// The pile of a new round's deal at the table centre, and the deal's cursor:
// 52 pile slots in two stacks (slot 0 lies on top), dealt one by one to the
// seats in deal order, starting at the deal chair's seat.
#pragma once

#include "afx/AfxGeometry.h"
#include "game/TablePart.h"

enum {
    DEAL_CARDS = 52,
    PILE_WIDTH = 108,
    PILE_HEIGHT = 93,
    PILE_CARD_WIDTH = 50,
    PILE_CARD_HEIGHT = 68,
};

struct PileSlot {
    int x, y;   // offset from the pile rectangle's top left
    int onPile; // not dealt yet
};

// One dealt card: the pile slot it left, where it goes, and whether the deal
// ended with it.
struct DealStep {
    int nPileSlot;
    int nSeat;
    int nHandIndex;
    BOOL bLast;
};

class CDealPile : public CTablePart {
public:
    CDealPile();

    // Lays the slots out; none is on the pile.
    void InitSlots();
    // All 52 on the pile, nothing dealt.
    void ResetDeal();
    // The pile emptied, the count of cards dealt reset.
    void Clear();

    void GetPileRect(CRect& out) const;
    const PileSlot& GetSlot(int slot) const { return m_aSlots[slot]; }
    int CountOnPile() const;

    // The deal starts at the seat (0..3): hand index 0. FALSE for another seat.
    BOOL StartDeal(int seat);
    // Takes the next card off the pile; FALSE once 52 are dealt or when no
    // deal runs.
    BOOL DealOne(DealStep& out);
    int GetDealtCount() const { return m_nDealt; }
    BOOL IsDealing() const { return m_nSeat >= 0 && m_nDealt < DEAL_CARDS; }

    // The screen area to repaint when the slot's card left the pile: from the
    // pile's top edge down to the bottom of the next card of the same stack
    // (2 pixels wider than a card), or only the card's own area when it was
    // the last of its stack.
    void GetTakenRect(int slot, CRect& out) const;
    // Whether the slot is the last of its stack.
    static BOOL IsStackEnd(int slot) { return slot == DEAL_CARDS / 2 - 1 || slot == DEAL_CARDS - 1; }

private:
    PileSlot m_aSlots[DEAL_CARDS];
    int m_nDealt;
    int m_nStartSeat;
    int m_nSeat;
    int m_nHandIndex;
};
