// The records every table writes: the table information (a full picture of
// the table for its owner) and the game result, each in three nested sizes
// for the table base, the card table and the play table; and the per-user
// records, the game summary and the ready-player records of the settlement.
// The structs mirror the byte layouts; the writers and readers convert them
// field by field, little-endian.
#pragma once

#include "afx/afxtypes.h"

#include <cstddef>

enum {
    TABLE_RECORD_CHAIRS = 8,
    TABLE_RECORD_LIST = 64, // ids of a card list
    TABLE_RECORD_BIDS = 32,
    TABLE_TITLE_SIZE = 16,  // a level title, terminated
};

struct BidRecord {
    int nChair;
    int nPass; // non-zero: the chair passed
    int nAmount;
    int anZero[4];
};

struct TableInfoRecord {
    // The table base's part.
    int nGrade;
    int nLevelScale;
    int nChairCount;
    DWORD dwOptions;
    int nActionLimit;
    int anChairValue[TABLE_RECORD_CHAIRS];
    DWORD adwChairOptions[TABLE_RECORD_CHAIRS];
    BOOL bAllOption2;
    BOOL bDepositGame;
    BOOL bAllOption4000;
    int anParams[5]; // deposit parameter, minimum deposit, fee rate, loss cap, loss fee percentage
    int nZero1;
    int nStage;
    int nRound;
    int nBanker;
    int anGroup[TABLE_RECORD_CHAIRS];
    int anDice[4];
    DWORD dwStatus;
    int nCurrentChair;
    int anTurnTime[TABLE_RECORD_CHAIRS];
    int anChairV3[TABLE_RECORD_CHAIRS];
    int anChairV4[TABLE_RECORD_CHAIRS];
    int anChairMarks[TABLE_RECORD_CHAIRS];
    int nBaseScore;
    int nBaseDeposit;
    int nResultKind;
    int anResultA[TABLE_RECORD_CHAIRS];
    int anResultB[TABLE_RECORD_CHAIRS];
    int anActionCount[TABLE_RECORD_CHAIRS];
    int nTurnElapsed; // milliseconds since the current chair's turn began
    DWORD dwPrevResultFlags;
    BOOL bAnyChairFlag1;
    int anZero2[2];
    // The card table's part.
    int nCardCount;
    int nPackCount;
    int nHandSize;
    int nBottomCount;
    int nKindCount;
    int nKindsPerSuit;
    int nRankCount;
    int anRunMin[16];
    int nTurnSeconds;
    int nStatusValue1;
    int nStatusValue2;
    int nBidHigh;
    int nBidLow;
    int nDefaultBid;
    int nDealChair;
    int nFirstPlayer;
    int anBottom[32]; // the banker's only, else -1
    int aanCards[TABLE_RECORD_CHAIRS][TABLE_RECORD_LIST]; // the named chair's only, else -1
    int nBidCount;
    BidRecord aBids[TABLE_RECORD_BIDS];
    int nWinningBid;
    int nDealStart;
    int nMarkerIndex;
    int nMarkerCard;
    int nPointsTaken;
    int aanChairCards[TABLE_RECORD_CHAIRS][TABLE_RECORD_LIST];
    int anChairCounts[TABLE_RECORD_CHAIRS];
    int nPlaysSinceLead;
    int anZero3[4];
    // The play table's part.
    int nLastPlayChair;
    int nLastPlayType;
    int anLastPlay[TABLE_RECORD_LIST];
    int anFinishOrder[TABLE_RECORD_CHAIRS];
    int nFinishedCount;
    int anZero4[4];
};

struct GameResultRecord {
    // The table base's part.
    int nKind;
    DWORD dwFlags;
    int nChairCount;
    int nRound;
    int nBanker;
    int anGroup[TABLE_RECORD_CHAIRS];
    int nSide; // CompareSideWithBanker
    int anExtra[8];
    int anResultA[TABLE_RECORD_CHAIRS];
    int anResultB[TABLE_RECORD_CHAIRS]; // units won
    int nBaseScore;
    int nBaseDeposit;
    int anScoreBefore[TABLE_RECORD_CHAIRS];
    int anDepositBefore[TABLE_RECORD_CHAIRS];
    int anScoreUnits[TABLE_RECORD_CHAIRS];   // base score x B
    int anDepositUnits[TABLE_RECORD_CHAIRS]; // B x base deposit
    int anScoreChange[TABLE_RECORD_CHAIRS];
    int anDepositChange[TABLE_RECORD_CHAIRS];
    int anFee[TABLE_RECORD_CHAIRS]; // fee or staked amount
    int anLevel[TABLE_RECORD_CHAIRS];
    char aszTitle[TABLE_RECORD_CHAIRS][TABLE_TITLE_SIZE];
    int nDepositUnit;
    int anZero1[3];
    // The card table's part: a following game reads its stage advance here.
    int nStageAdvance;
    int anZero2[4];
    // The play table's part.
    int nFirstFinisher;
    int nLastHolder; // -1 unless all but one chair finished
    int anZero3[4];
};

// Per user and game, one per chair.
struct UserResultRecord {
    int nUserId;
    int nRecordTag;
    int nGrade;
    int nChair;
    int nValue;
    int nBaseScore;
    int nBaseDeposit;
    int nScoreBefore;
    int nDepositBefore;
    int nMinutes;
    int nSeconds;
    int nOne;
    int nZero;
    BOOL bWon;
    BOOL bLost;
    BOOL bDrawn;
    int nScoreChange;
    int nDepositChange;
    int nLevel;
    char szTitle[TABLE_TITLE_SIZE];
    int nFee;
    int anZero[5];
};

enum {
    SUMMARY_NOT_ALL_OPTION4 = 0x1,
    SUMMARY_REACHED_MAX_WIN = 0x2,
};

struct GameSummary {
    int nChairCount;
    int nRecordTag;
    int nValue;
    int anInts[2];
    DWORD dwFlags;
    DWORD dwResetTick;
};

struct ReadyPlayerRecord {
    int anZero[4];
    int nUserId;
    int nChair;
    int nScore;
    int nDeposit;
    int nLevel;
    char szTitle[TABLE_TITLE_SIZE];
};

enum {
    TABLE_INFO_BASE_SIZE = 444,
    TABLE_INFO_CARD_SIZE = 5764,
    TABLE_INFO_PLAY_SIZE = 6080,
    RESULT_BASE_SIZE = 560,
    RESULT_CARD_SIZE = 580,
    RESULT_PLAY_SIZE = 604,
    READY_PLAYER_SIZE = 52,
};

static_assert(sizeof(BidRecord) == 28, "BidRecord");
static_assert(offsetof(TableInfoRecord, anChairValue) == 20, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, bAllOption2) == 84, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, anParams) == 96, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, nStage) == 120, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, anGroup) == 132, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, anDice) == 164, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, dwStatus) == 180, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, anTurnTime) == 188, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, anChairMarks) == 284, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, nBaseScore) == 316, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, anResultA) == 328, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, anActionCount) == 392, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, nTurnElapsed) == 424, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, anZero2) == 436, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, nCardCount) == TABLE_INFO_BASE_SIZE, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, anRunMin) == 472, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, nTurnSeconds) == 536, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, nDealChair) == 560, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, anBottom) == 568, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, aanCards) == 696, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, nBidCount) == 2744, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, aBids) == 2748, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, nWinningBid) == 3644, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, nPointsTaken) == 3660, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, aanChairCards) == 3664, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, anChairCounts) == 5712, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, nPlaysSinceLead) == 5744, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, nLastPlayChair) == TABLE_INFO_CARD_SIZE, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, anLastPlay) == 5772, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, anFinishOrder) == 6028, "TableInfoRecord");
static_assert(offsetof(TableInfoRecord, nFinishedCount) == 6060, "TableInfoRecord");
static_assert(sizeof(TableInfoRecord) == TABLE_INFO_PLAY_SIZE, "TableInfoRecord");

static_assert(offsetof(GameResultRecord, anGroup) == 20, "GameResultRecord");
static_assert(offsetof(GameResultRecord, nSide) == 52, "GameResultRecord");
static_assert(offsetof(GameResultRecord, anExtra) == 56, "GameResultRecord");
static_assert(offsetof(GameResultRecord, anResultA) == 88, "GameResultRecord");
static_assert(offsetof(GameResultRecord, anResultB) == 120, "GameResultRecord");
static_assert(offsetof(GameResultRecord, nBaseScore) == 152, "GameResultRecord");
static_assert(offsetof(GameResultRecord, anScoreBefore) == 160, "GameResultRecord");
static_assert(offsetof(GameResultRecord, anDepositBefore) == 192, "GameResultRecord");
static_assert(offsetof(GameResultRecord, anScoreUnits) == 224, "GameResultRecord");
static_assert(offsetof(GameResultRecord, anDepositUnits) == 256, "GameResultRecord");
static_assert(offsetof(GameResultRecord, anScoreChange) == 288, "GameResultRecord");
static_assert(offsetof(GameResultRecord, anDepositChange) == 320, "GameResultRecord");
static_assert(offsetof(GameResultRecord, anFee) == 352, "GameResultRecord");
static_assert(offsetof(GameResultRecord, anLevel) == 384, "GameResultRecord");
static_assert(offsetof(GameResultRecord, aszTitle) == 416, "GameResultRecord");
static_assert(offsetof(GameResultRecord, nDepositUnit) == 544, "GameResultRecord");
static_assert(offsetof(GameResultRecord, nStageAdvance) == RESULT_BASE_SIZE, "GameResultRecord");
static_assert(offsetof(GameResultRecord, nFirstFinisher) == RESULT_CARD_SIZE, "GameResultRecord");
static_assert(offsetof(GameResultRecord, nLastHolder) == 584, "GameResultRecord");
static_assert(sizeof(GameResultRecord) == RESULT_PLAY_SIZE, "GameResultRecord");

static_assert(offsetof(UserResultRecord, nMinutes) == 36, "UserResultRecord");
static_assert(offsetof(UserResultRecord, bWon) == 52, "UserResultRecord");
static_assert(offsetof(UserResultRecord, nScoreChange) == 64, "UserResultRecord");
static_assert(offsetof(UserResultRecord, szTitle) == 76, "UserResultRecord");
static_assert(offsetof(UserResultRecord, nFee) == 92, "UserResultRecord");
static_assert(sizeof(UserResultRecord) == 116, "UserResultRecord");

static_assert(offsetof(ReadyPlayerRecord, nUserId) == 16, "ReadyPlayerRecord");
static_assert(offsetof(ReadyPlayerRecord, szTitle) == 36, "ReadyPlayerRecord");
static_assert(sizeof(ReadyPlayerRecord) == READY_PLAYER_SIZE, "ReadyPlayerRecord");

// The writers write the parts that fit wholly in size bytes (base, then card,
// then play part) and answer the bytes written; the readers read the parts
// that the size holds and answer the bytes read, 0 when not even the base part.
int WriteTableInfo(const TableInfoRecord& record, BYTE* out, int size);
int ReadTableInfo(const BYTE* in, int size, TableInfoRecord& record);
int WriteGameResult(const GameResultRecord& record, BYTE* out, int size);
int ReadGameResult(const BYTE* in, int size, GameResultRecord& record);

// A bid as it arrives in a request body: chair at 12, pass flag at 16,
// amount at 20. FALSE for a body shorter than that.
BOOL ReadBidRequest(const BYTE* in, int size, BidRecord& bid);
// The chair count, then one record per chair; 0 when size is too small.
int WriteReadyPlayers(const ReadyPlayerRecord* records, int count, BYTE* out, int size);
