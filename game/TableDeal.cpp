/*
 * Takes the table's models from an empty layout to the first turn of a round. BeginDeal fills the
 * hand slots and starts the pile, ApplyDealStep then marks one dealt slot as used per step, and
 * FinishDeal empties the pile, sorts the hands, sets the clock and tells the pane which buttons to
 * show. The banner arithmetic is kept free of the models, so a timer can run it on a plain value.
 */
#include "game/TableDeal.h"

#include "game/CardArea.h"
#include "game/DealPile.h"
#include "game/GameSettings.h"
#include "game/SeatState.h"
#include "game/TableSounds.h"
#include "game/TableState.h"

namespace {
int DecimalDigits(int value)
{
    // Widened before the sign is dropped, as negating the smallest int would overflow. The minus
    // sign is not counted, and 0 counts as one digit.
    long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    int digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

BOOL IsWatching()
{
    const ITableView* view = CTablePart::GetTableView();
    return view && view->IsWatching();
}
} // namespace

FirstTurnButtons ChooseFirstTurnButtons(int soloChair, int currentChair, int myChair, BOOL bWatching)
{
    if (bWatching)
        return FIRST_TURN_NONE;
    // Tested before the turn, so the solo holder gets the choices even while another chair leads:
    // solo chair 2, current chair 0 and my chair 2 give FIRST_TURN_SOLO.
    if (soloChair == myChair)
        return currentChair == myChair ? FIRST_TURN_SOLO_AND_PLAY : FIRST_TURN_SOLO;
    return currentChair == myChair ? FIRST_TURN_PASS_PLAY : FIRST_TURN_NONE;
}

int BannerSlideStart(int baseScore, int topPlateLeft)
{
    // A base score of 100 gives digits = 36 and value = 116; with the top plate at 200 the limit
    // is 100, so the slide starts at 100.
    const int digits = 12 * DecimalDigits(baseScore);
    const int value = digits + 80;
    const int limit = topPlateLeft - (digits + 64);
    return value < limit ? value : limit;
}

BOOL BannerSlideStep(int& value)
{
    if (value < 10)
        return FALSE;
    value -= value / 10;
    return TRUE;
}

BOOL BeginDeal(const TableStatusRecord& record, CCardArea& area, CDealPile& pile)
{
    area.InitPlayedSlots();
    area.InitHandSlots();
    pile.InitSlots();
    pile.ResetDeal();
    // Zero is itself a valid card id, so a placeholder hand must not be taken for real cards.
    const int placeholders[CARD_SLOTS] = {};
    for (int seat = 0; seat < TABLE_SEATS; ++seat) {
        const BOOL bMine = seat == SEAT_ME && !IsWatching();
        area.SetHandFromList(seat, CARD_SLOTS, bMine ? record.anOwnCards : placeholders);
        area.SetHandUsed(seat, FALSE);
    }
    return pile.StartDeal(area.ChairToSeat(record.nDealChair));
}

UINT ApplyDealStep(const DealStep& step, CCardArea& area)
{
    area.SetHandSlotUsed(step.nSeat, step.nHandIndex, TRUE);
    return ChooseDealSound(step.nSeat);
}

DealFinish FinishDeal(CTableState& state, int sortFlag, CCardArea& area, CSeatState& seats, CDealPile& pile)
{
    const TableStatusRecord& record = state.GetRecord();
    pile.Clear();
    for (int seat = SEAT_LEFT; seat <= SEAT_RIGHT; ++seat)
        area.SortHand(seat);
    if (sortFlag == SORT_FLAG_LOW_TO_HIGH)
        area.SortLowToHigh(SEAT_ME);
    else if (sortFlag == SORT_FLAG_BY_GROUP_SIZE)
        area.SortByGroupSize(SEAT_ME);
    else
        area.SortHighToLow(SEAT_ME);

    seats.StartClockForCurrent(seats.ChairToSeat(record.nFirstPlayer), record.nTurnSeconds);
    CRect top;
    seats.GetSeatRect(SEAT_TOP, top);
    DealFinish finish;
    finish.nSound = SOUND_DEAL_END;
    finish.nSlide = BannerSlideStart(record.nBaseScore, top.left);
    state.StartPlayStatus();
    const BOOL bWatching = IsWatching();
    finish.bSortAndAutoButtons = !bWatching;
    seats.SetClock(seats.ChairToSeat(record.nCurrentChair), FIRST_TURN_SECONDS, TRUE);
    const ITableView* view = CTablePart::GetTableView();
    const int myChair = view ? view->GetChairNo() : -1;
    finish.buttons = ChooseFirstTurnButtons(record.nSoloChair, record.nCurrentChair, myChair, bWatching);
    return finish;
}
