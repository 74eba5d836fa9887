// The deal of a new round on the table's models, step by step as the pane's
// animation runs it, and the end-of-deal set-up: the hands sorted, the
// clock on the first player's seat, and what the pane shows next.
#pragma once

#include "game/RiloRecords.h"
#include "game/TablePart.h"

class CCardArea;
class CDealPile;
class CSeatState;
class CTableState;
struct DealStep;

enum {
    FIRST_TURN_SECONDS = 30,
};

// The buttons of the first turn after the deal.
enum FirstTurnButtons {
    FIRST_TURN_NONE,          // I watch, or another chair is on turn
    FIRST_TURN_SOLO,          // I hold both special cards, another chair leads
    FIRST_TURN_SOLO_AND_PLAY, // I hold both and lead: two solo choices and play
    FIRST_TURN_PASS_PLAY,     // I lead: pass (disabled) and play
};

FirstTurnButtons ChooseFirstTurnButtons(int soloChair, int currentChair, int myChair, BOOL bWatching);

// The banner's slide value after the deal: 12 L + 80 for a base score of L
// digits, but at most topPlateLeft - (12 L + 64).
int BannerSlideStart(int baseScore, int topPlateLeft);
// One tick of the slide: the value loses a tenth. FALSE (value unchanged)
// once it is below 10, where a tenth is 0 and it would never end: the timer
// is then killed.
BOOL BannerSlideStep(int& value);

// Lays out the played slots, the hand slots and the pile with all 52 cards
// on it; my cards from the record go into my hand slots (placeholders while
// I watch, and for the other seats), none of them dealt yet; the cursor
// starts at the deal chair's seat. FALSE when that chair has no seat.
BOOL BeginDeal(const TableStatusRecord& record, CCardArea& area, CDealPile& pile);
// The step's card arrives in its hand slot; answers the sound it makes.
UINT ApplyDealStep(const DealStep& step, CCardArea& area);

struct DealFinish {
    UINT nSound;              // the end-of-deal sound
    int nSlide;               // the banner's slide value
    BOOL bSortAndAutoButtons; // unless I watch
    FirstTurnButtons buttons;
};

// The end of the deal on the models: the pile emptied, the hands of seats
// 0..2 sorted and mine by the sort flag, the clock started on the first
// player's seat and then set on the current chair's with 30 seconds,
// leading; play status in the table state. Answers what the pane does next
// (badge, slide timer, buttons, game clock).
DealFinish FinishDeal(CTableState& state, int sortFlag, CCardArea& area, CSeatState& seats, CDealPile& pile);
