// The game's three records on the wire: the table status (reply of the
// table-status request and table data of the enter-game reply), the start
// information of a round (one per chair) and the round result. The server
// fills them from its table; the client reads them with the readers below,
// which refuse a record shorter than its size.
#pragma once

#include "rules/TableRecords.h"

enum {
    RILO_SEATS = 4,
    RILO_HAND = 13, // ids of a hand or play on the wire, -1 padded
    RILO_TABLE_STATUS_SIZE = 300,
    RILO_START_INFO_SIZE = 96,
    RILO_RESULT_SIZE = 928,
};

// One per chair.
struct SeatRecord {
    int nChair;
    int nMinusOne;
    int nZero;
    BYTE bWin;         // 1 = this chair's team won the round
    BYTE nFinishOrder; // 0 for the first chair out, 255 while it holds cards
    BYTE nTeam;        // 0 = the side of the special cards
    BYTE bFinished;    // 1 once the chair ran out in some round; kept between rounds
};

struct TableStatusRecord {
    int nRound;
    int nBaseDeposit;
    int nBaseScore;
    int nCurrentChair;
    DWORD dwStatus;
    int nDealChair;
    int nFirstPlayer;
    int nTurnSeconds;
    int nStatusValue1;
    int nStatusValue2;
    BOOL bOption4000;
    int nPlaysSinceLead;
    int nLastPlayChair;
    int nLastPlayType;
    int anLastPlay[RILO_HAND];
    int anCardsLeft[RILO_SEATS];
    int anOwnCards[RILO_HAND]; // all -1 for a watcher
    int anSpecialMarks[RILO_SEATS];
    int anZero[2];
    int nSoloChair; // holds both special cards and its first turn has not ended, else -1
    int anLastRound[RILO_SEATS];
    int anTotals[RILO_SEATS];
    SeatRecord aSeat[RILO_SEATS];
};

struct StartInfoRecord {
    int nRound;
    int nBaseDeposit;
    int nBaseScore;
    int nCurrentChair;
    int nDealChair;
    int nFirstPlayer;
    int nTurnSeconds;
    int nStatusValue1;
    int nStatusValue2;
    BOOL bOption4000;
    int nSoloChair; // holds both special cards, else -1
    int anOwnCards[RILO_HAND];
};

struct RoundResultRecord {
    GameResultRecord result;
    int aanRemaining[RILO_SEATS][RILO_HAND];
    int nMultiplier; // 0 draw, 1 half win, 2 full win, 4 solo round
    int anLastRound[RILO_SEATS];
    int anTotals[RILO_SEATS];
    SeatRecord aSeat[RILO_SEATS];
    int anZero[4];
};

static_assert(offsetof(SeatRecord, bWin) == 12, "SeatRecord");
static_assert(offsetof(SeatRecord, nFinishOrder) == 13, "SeatRecord");
static_assert(offsetof(SeatRecord, nTeam) == 14, "SeatRecord");
static_assert(offsetof(SeatRecord, bFinished) == 15, "SeatRecord");
static_assert(sizeof(SeatRecord) == 16, "SeatRecord");

static_assert(offsetof(TableStatusRecord, dwStatus) == 16, "TableStatusRecord");
static_assert(offsetof(TableStatusRecord, nTurnSeconds) == 28, "TableStatusRecord");
static_assert(offsetof(TableStatusRecord, bOption4000) == 40, "TableStatusRecord");
static_assert(offsetof(TableStatusRecord, nLastPlayChair) == 48, "TableStatusRecord");
static_assert(offsetof(TableStatusRecord, anLastPlay) == 56, "TableStatusRecord");
static_assert(offsetof(TableStatusRecord, anCardsLeft) == 108, "TableStatusRecord");
static_assert(offsetof(TableStatusRecord, anOwnCards) == 124, "TableStatusRecord");
static_assert(offsetof(TableStatusRecord, anSpecialMarks) == 176, "TableStatusRecord");
static_assert(offsetof(TableStatusRecord, anZero) == 192, "TableStatusRecord");
static_assert(offsetof(TableStatusRecord, nSoloChair) == 200, "TableStatusRecord");
static_assert(offsetof(TableStatusRecord, anLastRound) == 204, "TableStatusRecord");
static_assert(offsetof(TableStatusRecord, anTotals) == 220, "TableStatusRecord");
static_assert(offsetof(TableStatusRecord, aSeat) == 236, "TableStatusRecord");
static_assert(sizeof(TableStatusRecord) == RILO_TABLE_STATUS_SIZE, "TableStatusRecord");

static_assert(offsetof(StartInfoRecord, nDealChair) == 16, "StartInfoRecord");
static_assert(offsetof(StartInfoRecord, bOption4000) == 36, "StartInfoRecord");
static_assert(offsetof(StartInfoRecord, nSoloChair) == 40, "StartInfoRecord");
static_assert(offsetof(StartInfoRecord, anOwnCards) == 44, "StartInfoRecord");
static_assert(sizeof(StartInfoRecord) == RILO_START_INFO_SIZE, "StartInfoRecord");

static_assert(offsetof(RoundResultRecord, aanRemaining) == RESULT_PLAY_SIZE, "RoundResultRecord");
static_assert(offsetof(RoundResultRecord, nMultiplier) == 812, "RoundResultRecord");
static_assert(offsetof(RoundResultRecord, anLastRound) == 816, "RoundResultRecord");
static_assert(offsetof(RoundResultRecord, anTotals) == 832, "RoundResultRecord");
static_assert(offsetof(RoundResultRecord, aSeat) == 848, "RoundResultRecord");
static_assert(offsetof(RoundResultRecord, anZero) == 912, "RoundResultRecord");
static_assert(sizeof(RoundResultRecord) == RILO_RESULT_SIZE, "RoundResultRecord");

// The writers answer the bytes written, 0 (writing nothing) when size is
// below the record's size; the readers answer FALSE for a short record.
int WriteTableStatus(const TableStatusRecord& record, BYTE* out, int size);
BOOL ReadTableStatus(const BYTE* in, int size, TableStatusRecord& record);
int WriteStartInfo(const StartInfoRecord& record, BYTE* out, int size);
BOOL ReadStartInfo(const BYTE* in, int size, StartInfoRecord& record);
int WriteRoundResult(const RoundResultRecord& record, BYTE* out, int size);
BOOL ReadRoundResult(const BYTE* in, int size, RoundResultRecord& record);
