/*
 * Rebuilds the table in two passes. The first turns the status record into a plain plan, with
 * chairs already mapped to seats and card counts clamped, and touches no model; the second writes
 * that plan to the card area, seats and pile without seeing the record. The stage chosen first
 * decides which plan fields are filled and which models are changed.
 */
#include "game/TableRebuild.h"

#include "game/CardArea.h"
#include "game/DealPile.h"
#include "game/SeatState.h"

#include <algorithm>
#include <cstring>

namespace {
const int kSpreadLimit = 10;

BOOL HasBit(const TableStatusRecord& record, DWORD bit) { return (record.dwStatus & bit) != 0; }

int StageOf(const TableStatusRecord& record)
{
    if (record.dwStatus == 0)
        return REBUILD_IDLE;
    const BOOL bDealt = HasBit(record, TABLE_STATUS_DEALT);
    const BOOL bInPlay = HasBit(record, TABLE_STATUS_IN_PLAY);
    if (bDealt && !bInPlay)
        return REBUILD_DEAL_FINISHED;
    if (bInPlay && !bDealt)
        return REBUILD_IN_PLAY;
    // Reached with both bits set as well as with a nonzero status that has neither.
    return REBUILD_OTHER;
}

// Card counts from outside index nothing: anything outside 0..13 is clamped.
int ClampCount(int n) { return std::max(0, std::min(n, static_cast<int>(CARD_SLOTS))); }
} // namespace

void PlanTableRebuild(const TableStatusRecord& record, int myChair, BOOL bWatching, TableRebuildPlan& out)
{
    // Fields that a stage does not reach stay 0 or FALSE. The played seat needs -1 instead,
    // because 0 is the left seat.
    memset(&out, 0, sizeof(out));
    out.nStage = StageOf(record);
    out.nPlayedSeat = -1;
    CCardArea::ClearCards(out.anPlayed);
    CCardArea::ClearCards(out.anMyCards);

    BOOL bAnyA = FALSE;
    BOOL bAnyB = FALSE;
    for (int chair = 0; chair < RILO_SEATS; ++chair) {
        // If my chair is out of range, every chair maps to -1, so all marks stay off and all
        // counts 0.
        const int seat = CTablePart::ChairToSeatFor(myChair, chair);
        if (seat < 0)
            continue;
        // Bits 1 and 2 are independent: code 3 sets both marks on one seat.
        const int code = record.anSpecialMarks[chair];
        out.abMarkA[seat] = (code & 1) != 0;
        out.abMarkB[seat] = (code & 2) != 0;
        bAnyA = bAnyA || out.abMarkA[seat];
        bAnyB = bAnyB || out.abMarkB[seat];
        out.anHandCount[seat] = ClampCount(record.anCardsLeft[chair]);
    }

    if (HasBit(record, TABLE_STATUS_FOLLOW)) {
        out.nPlayedSeat = CTablePart::ChairToSeatFor(myChair, record.nLastPlayChair);
        std::copy(record.anLastPlay, record.anLastPlay + RILO_HAND, out.anPlayed);
        out.nLastPlayFlag = record.nLastPlayType;
    }

    out.bMyCardsFaceUp = !bWatching;
    if (bWatching) {
        std::fill(out.anMyCards, out.anMyCards + out.anHandCount[SEAT_ME], 0);
    } else {
        int n = 0;
        // Entries outside 0..51 are dropped and the rest closed up: 5, -1, 60, 12 becomes 5, 12
        // with count 2. That count replaces the record's own figure for my seat, and the
        // empty-hand test below relies on it.
        for (int i = 0; i < RILO_HAND; ++i) {
            if (record.anOwnCards[i] >= 0 && record.anOwnCards[i] <= 51)
                out.anMyCards[n++] = record.anOwnCards[i];
        }
        out.anHandCount[SEAT_ME] = n;
    }

    if (out.nStage == REBUILD_IDLE)
        return;
    if (out.nStage == REBUILD_IN_PLAY) {
        out.nClockSeat = CTablePart::ChairToSeatFor(myChair, record.nCurrentChair);
        out.nClockSeconds = record.nTurnSeconds;
        out.bLeading = !HasBit(record, TABLE_STATUS_FOLLOW);
        out.bSendSoloResync = out.anHandCount[SEAT_ME] == 0 && !bWatching && bAnyA && bAnyB;
        out.bMyTurnButtons = record.nCurrentChair == myChair && !bWatching;
    }
    for (int seat = 0; seat < TABLE_SEATS; ++seat)
        out.abSpread[seat] = out.anHandCount[seat] <= kSpreadLimit;
    out.bSortButtons = !bWatching;
}

void ApplyTableRebuild(const TableRebuildPlan& plan, CCardArea& area, CSeatState& seats, CDealPile& pile)
{
    for (int seat = 0; seat < TABLE_SEATS; ++seat)
        seats.SetSeatMarksOfSeat(seat, plan.abMarkA[seat], plan.abMarkB[seat]);
    // Also skipped when the last play's chair maps to no seat, although the plan then still
    // carries the cards.
    if (plan.nPlayedSeat >= 0) {
        area.SetPlayedCards(plan.nPlayedSeat, CountCards(plan.anPlayed), plan.anPlayed);
        area.SetLastPlay(plan.anPlayed);
        area.SetLastPlayFlag(plan.nLastPlayFlag);
    }
    // Only the counts of the other hands are used, so zeros fill them. Since 0 is also a valid
    // card number, these hands are set hidden.
    const int placeholders[CARD_SLOTS] = {};
    for (int seat = SEAT_LEFT; seat <= SEAT_RIGHT; ++seat) {
        area.SetHandFromList(seat, plan.anHandCount[seat], placeholders);
        area.SetHandHidden(seat, TRUE);
    }
    area.SetHandFromList(SEAT_ME, plan.anHandCount[SEAT_ME], plan.anMyCards);
    area.SetHandHidden(SEAT_ME, !plan.bMyCardsFaceUp);
    area.SortHand(SEAT_ME);

    if (plan.nStage == REBUILD_IDLE) {
        pile.InitSlots();
        pile.ResetDeal();
        return;
    }
    if (plan.nStage == REBUILD_IN_PLAY)
        seats.SetClock(plan.nClockSeat, plan.nClockSeconds, plan.bLeading);
    seats.SetAllHighlight(TRUE);
    // Hands above the limit keep the spacing they have, and mine is left alone.
    for (int seat = SEAT_LEFT; seat <= SEAT_RIGHT; ++seat) {
        if (plan.abSpread[seat])
            area.SetSeatHandSpacing(seat, FALSE);
    }
}
