// The table rebuilt from a status record after entering a running game or a
// resynchronisation, as a plan: which seats hold which cards, the marks, the
// clock, and which buttons show. Applying the model part (cards, marks,
// clock, pile) is done here; the buttons, the game clock, the end-of-deal
// set-up's pane part and the requests are the pane's.
#pragma once

#include "game/RiloRecords.h"
#include "game/TableDeal.h"

enum RebuildStage {
    REBUILD_IDLE,          // status 0: the full pile, nothing else
    REBUILD_DEAL_FINISHED, // dealt, play not started: the end-of-deal set-up
    REBUILD_IN_PLAY,       // play runs: clock, buttons of my turn
    REBUILD_OTHER,         // neither: cards and marks only
};

struct TableRebuildPlan {
    int nStage;
    BOOL abMarkA[TABLE_SEATS];
    BOOL abMarkB[TABLE_SEATS];
    // Cards on the table (status FOLLOW): the last play at its chair's seat.
    int nPlayedSeat; // -1 for none
    int anPlayed[RILO_HAND];
    int nLastPlayFlag;
    int anHandCount[TABLE_SEATS];
    int anMyCards[RILO_HAND]; // -1 padded; placeholders (0) when I watch
    BOOL bMyCardsFaceUp;
    // REBUILD_IN_PLAY.
    int nClockSeat;
    int nClockSeconds;
    BOOL bLeading;
    BOOL bSendSoloResync; // my hand is empty and both special cards are marked
    BOOL bMyTurnButtons;  // pass and play shown and updated
    // Every stage but REBUILD_IDLE.
    BOOL abSpread[TABLE_SEATS]; // 10 cards or fewer: the wide spacing
    BOOL bSortButtons;
};

void PlanTableRebuild(const TableStatusRecord& record, int myChair, BOOL bWatching, TableRebuildPlan& out);

// The plan's cards, marks, clock and pile on the models: marks, the last
// play, the hands (mine sorted), the pile for REBUILD_IDLE, the clock for
// REBUILD_IN_PLAY, every name highlighted and the spacing of small hands.
// The pane adds the end-of-deal set-up, the buttons and the game clock.
void ApplyTableRebuild(const TableRebuildPlan& plan, CCardArea& area, CSeatState& seats, CDealPile& pile);
