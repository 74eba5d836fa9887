// The card model of the table pane: for each screen seat the cards of its
// hand and the cards it just played, and the last play on the table. It lays
// the cards out in pixels, finds the card under the mouse, selects and sorts
// my hand (seat 3), decides with the game's rules whether my selection may
// be played, and chooses plays for automatic play and clock expiry (hints).
//
// A card list is int[13] filled from the front, -1 after the last card; the
// face-down cards of other seats carry id 0.
#pragma once

#include "afx/AfxGeometry.h"
#include "game/RiloTable.h"
#include "game/TablePart.h"

enum {
    CARD_SLOTS = 13,
    CARD_WIDTH = 71,
    CARD_HEIGHT = 96,
    CARD_RAISE = 14, // a selected card of my hand stands this much higher
};

struct CardSlot {
    int card; // -1 empty
    int x, y; // offset from the origin of the slot's group
    int used;
    int faceUp;
    int clickable; // only my hand's slots
    int selected;
};

// The card order of hands: the higher rank first, at equal rank the higher
// suit; 0 for the same card (so that face-down placeholders, all id 0, sort
// as equals). Negative when a comes first.
int CompareCardKeys(int a, int b);
// Entries that are not -1 among the 13 of a list.
int CountCards(const int* list);
// Sorts the first n entries (0..13) in CompareCardKeys order.
void SortCards(int* list, int n);

class CCardArea : public CTablePart {
public:
    CCardArea();

    // Layout of the slots (normal and compact screen layout).
    void InitHandSlots();
    void InitPlayedSlots();
    // Seats 0..2: the step between neighbouring hand cards, 2 when tight,
    // else 12 (9 in the compact screen layout); the slots' offsets follow.
    // Seat 3 keeps its layout.
    void SetSeatHandSpacing(int seat, BOOL bTight);
    // The extent of a seat's hand along its cards.
    int GetSeatHandOffset(int seat) const;
    void GetSeatHandRect(int seat, CRect& out) const;
    void GetPlayedOrigin(int seat, CRect& out) const;
    // Union of the seat's used played cards in view coordinates; empty at
    // the origin when none.
    void GetPlayedRect(int seat, CRect& out) const;
    // The same for the used hand cards; FALSE when none.
    BOOL GetHandCardsRect(int seat, CRect& out) const;
    // My hand slot under a point relative to my hand rectangle, -1 if none.
    // The later slot lies on top, so slots are tried from 12 down.
    int HitTest(int x, int y) const;

    // Selection. Selecting dismisses the no-flush banner.
    void SetSelected(int seat, int slot, BOOL bOn);
    void SelectAll(int seat, BOOL bOn);
    BOOL IsSelected(int seat, int slot) const;
    void SelectCards(int seat, const int* list);
    int SelectSuit(int seat, int suit);
    int SelectGroup(int seat, int n);
    int SelectFours(int seat);
    int SelectSameRank(int seat, int slot);
    // Every used slot of the rank when the seat holds exactly n of it.
    int SelectRankIfCount(int seat, int n, int rank);
    // The first n used slots of the rank in slot order when the seat holds
    // at least n of it.
    int SelectRankUpTo(int seat, int n, int rank);

    // Lists are written whole: cards in slot order, then -1.
    int GetSelected(int seat, int* out) const;
    int GetUnselected(int seat, int* out) const;
    int GetHand(int seat, int* out) const;
    int CountHand(int seat) const;
    int CountPlayed(int seat) const;
    int CountRank(int seat, int rank) const;
    int CountSuit(int seat, int suit) const;
    int CountSameRank(int seat, int card) const;
    int FirstUsedSlot(int seat) const;
    int LastUsedSlot(int seat) const;
    int FindSlotOfCard(int seat, int card) const;
    int FindLastSlotOfCard(int seat, int card) const;

    // Lists from outside place only card ids: -1 and values outside 0..51
    // are skipped.
    // Nothing for an empty hand; else the list's cards replace the ids from
    // the first used slot on (used flags unchanged).
    void SetHandCards(int seat, const int* list);
    // Unselects and empties the hand, then puts up to n of the list's cards
    // (n clamped to 0..13) into consecutive slots from (13 - n) / 2 on;
    // answers the slot after the last card.
    int SetHandFromList(int seat, int n, const int* list);
    void SetHandUsed(int seat, BOOL bOn);
    // One slot of a hand, as the deal hands the cards out.
    void SetHandSlotUsed(int seat, int slot, BOOL bOn);
    void SetHandHidden(int seat, BOOL bHidden);
    BOOL IsHandFaceUp(int seat) const;
    // As SetHandFromList for played cards: centred for seats 1 and 3, from
    // slot 0 for seats 0 and 2.
    int SetPlayedCards(int seat, int n, const int* list);
    void ClearPlayedSlots(int seat);
    // out = the hand in slot order (-1 for unused slots) without the list's
    // cards; answers the cards left.
    int RemoveCards(int seat, const int* list, int* out) const;
    // out = k face-down placeholders, k = the hand's size less the played
    // list's (0 at least); answers k.
    int MakeHiddenList(int seat, const int* played, int* out) const;
    static void ClearCards(int* list);

    // Sorts over the range from the first to the last used slot. On my hand
    // the selection follows the cards.
    void SortHand(int seat);
    void SortHighToLow(int seat);
    void SortLowToHigh(int seat);
    // Ranks held 4 times first, then 3, 2 and single cards, each group in
    // CompareCardKeys order; a count above 8 leaves the hand as it is.
    void SortByGroupSize(int seat);

    // Whether my selection may be played: only for seat 3; a selection of 1
    // to 5 cards, holding card 1 while my 13-card hand holds it, of a play
    // type, and when following as many cards as the last play and beating
    // it.
    BOOL IsLegalPlay(int seat, BOOL bLeading) const;

    // Hints on my hand (seat 3). Each candidate is selected and offered to
    // ITableView::CanPlaySelection; a refused one is unselected again.
    //
    // FindBeatingPlay: the first play that beats the last play, by the steps
    // (strict steps keep my pairs, triples and fours whole):
    //   last play a single, pair, triple, run, full house or bomb: single
    //   (strict), pair (strict), triple (strict), run, full house (strict);
    //   then for any last play: four of a kind, single, pair, triple, full
    //   house (the relaxed steps).
    // Every step but the four step answers only its own type of last play,
    // so flushes, straight flushes and four plus one get no hint. Candidates
    // are visited from slot 12 down, so the sort order of my hand decides
    // which come first; a step for several cards of a rank offers each rank
    // once (offering it again would select the same cards). On success the
    // play stays selected, its cards are in out and the answer is 1; else my
    // hand is unselected and the answer 0. The last play is not changed.
    //
    // Run step: the candidate ranks are those I hold 1 to 3 times below the
    // two (rank 13), ascending; windows of as many consecutive candidates as
    // the last play has cards are tried from the lowest. From a window one
    // card per rank is taken, the first of that rank in slot order. The
    // value filter compares on the rules class's own scale of run values
    // (top rank x 10 + suit of the top card; a run's lowest rank alone cannot
    // tell two runs of the same ranks apart): a window passes when its ranks
    // are consecutive without the ace and its top rank x 10 + the suit of the
    // card taken for that rank is above the last play's value. Only the first
    // window that passes is offered. So a hint is found whenever some run of
    // ranks I hold 1 to 3 times, topped by the first card of its top rank in
    // slot order, beats the last play; no hint uses a rank held 4 times or
    // the two.
    //
    // Full-house steps: a triple of a rank above the last play's triple and
    // a pair of another rank. Strict: ranks I hold exactly 3 and exactly 2
    // times; relaxed: ranks I hold at least 3 and at least 2 times, the first
    // cards of the rank in slot order. Triples and pairs are visited from
    // slot 12 down, each rank once, the pairs for each triple in turn; a
    // triple not above the last play's is not offered. When my hand holds a
    // full house that beats the last play, the relaxed step finds one at the
    // latest.
    int FindBeatingPlay(int* out);
    // Automatic lead: all my cards of the rank of card 1 when I hold it,
    // else of the rank in my highest used slot. Selects on top of what is
    // selected.
    void SelectLeadCard();
    // Lead on clock expiry: card 1 if held, else the card in the last used
    // slot, alone; nothing for an empty hand.
    void SelectForcedLead(int seat);

    const CardSlot& GetHandSlot(int seat, int slot) const { return m_aHand[seat][slot]; }
    const CardSlot& GetPlayedSlot(int seat, int slot) const { return m_aPlayed[seat][slot]; }

    // The play the next player has to beat, and its flag from the server.
    const int* GetLastPlay() const { return m_anLastPlay; }
    void SetLastPlay(const int* list);
    int GetLastPlayFlag() const { return m_nLastPlayFlag; }
    void SetLastPlayFlag(int flag) { m_nLastPlayFlag = flag; }

    // The no-flush banner's state, owned by the pane: -1 when hidden,
    // positive while it shows.
    int GetBannerState() const { return m_nBannerState; }
    void SetBannerState(int state) { m_nBannerState = state; }
    // Where the banner goes, above my hand.
    void GetBannerRect(CRect& out) const;

private:
    enum { SORT_HIGH_TO_LOW, SORT_LOW_TO_HIGH, SORT_BY_GROUP_SIZE };
    enum { GROUP_EXACT, GROUP_AT_LEAST };

    // One rules object with the game's fixed arguments judges every
    // selection: classification and comparison keep no state, and building
    // an object per check would be most of a hint search's time.
    static const CRiloTable& Rules();
    static BOOL IsSeat(int seat) { return seat >= 0 && seat < TABLE_SEATS; }
    static BOOL IsSlot(int slot) { return slot >= 0 && slot < CARD_SLOTS; }
    // Sets the flag and the offset that goes with it, nothing else.
    void MarkSelected(int seat, int slot, BOOL bOn);
    // wanted: 1 selected, 0 unselected, -1 every used slot.
    int ListSlots(int seat, int wanted, int* out) const;
    static int FillSlots(CardSlot* slots, int start, int n, const int* list);
    void SortSeat(int seat, int order);

    // The hint steps; each starts and fails with my hand unselected.
    BOOL Accept(int* out);
    BOOL TrySingles(BOOL bStrict, int* out);
    BOOL TryGroups(int n, int mode, int* out);
    int RunValueOf(const int* flags, const int* hand) const;
    BOOL TryRun(const PlayInfo& last, int* out);
    BOOL TryFullHouse(const PlayInfo& last, BOOL bStrict, int* out);

    CardSlot m_aHand[TABLE_SEATS][CARD_SLOTS];
    CardSlot m_aPlayed[TABLE_SEATS][CARD_SLOTS];
    int m_anLastPlay[CARD_SLOTS];
    int m_nLastPlayFlag;
    int m_anSpacing[TABLE_SEATS];
    int m_nBannerState;
};
