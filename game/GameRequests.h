// The game's requests to the server and the replies it reads. Builders write
// a body into a fixed buffer (every byte not named is zero); parsers take the
// data of one reply and answer FALSE, writing nothing, when it is short or
// names something out of range. The connection sends the bodies and hands
// the replies to the parsers.
#pragma once

#include "afx/afxtypes.h"
#include "framework/GameRequests.h"
#include "framework/HallFiles.h"
#include "framework/HallRecords.h"
#include "game/RiloRecords.h"

enum {
    REQ_READY = 201160,
    REQ_GET_TABLE_STATUS = 201140,
    REQ_LOOK_CARDS = 221050,
    REQ_ALLOW_LOOK = 221052,
    REQ_PLAY_CARDS = 221080,
    REQ_PASS = 223000,
    REQ_SOLO = 401003,
    REQ_SOLO_RESYNC = 401005,
};

// RES_OK is the framework's (framework/GameRequests.h).
enum {
    RES_CARDS_RETURNED = 221100,
};

enum {
    HEAD_REQUEST_SIZE = 32,  // ready, look, table status: the head and 16 zero bytes
    CHOICE_REQUEST_SIZE = 20, // solo and solo resync: the head and one int
    ALLOW_LOOK_REQUEST_SIZE = 40,
    PASS_REQUEST_SIZE = 96,
    PLAY_REQUEST_SIZE = 104, // and 4 bytes per card
    GAME_REQUEST_MAX = PLAY_REQUEST_SIZE + 4 * RILO_HAND,
};

// Who sends: my head and my machine id.
struct GameRequester {
    RequestHead head;
    char szMachineId[MACHINE_ID_SIZE]; // the framework's size; cut to 31 characters on the wire
};

struct GameRequestBody {
    int nLength;
    BYTE abData[GAME_REQUEST_MAX];
};

void BuildReadyRequest(const GameRequester& me, GameRequestBody* body);
void BuildLookRequest(const GameRequester& me, GameRequestBody* body);
void BuildTableStatusRequest(const GameRequester& me, GameRequestBody* body);
// choice 1, 2 or 0, passed through.
void BuildSoloRequest(const GameRequester& me, int choice, GameRequestBody* body);
void BuildSoloResyncRequest(const GameRequester& me, GameRequestBody* body);
void BuildAllowLookRequest(const GameRequester& me, int watcherId, BOOL allow, GameRequestBody* body);

// My own play: the card ids (0..51) among the 13 entries, wherever they
// stand, in their order; every other entry is empty and never sent. The play
// type is the rules class's classification of those ids. Answers n.
int BuildPlayRequest(const GameRequester& me, const int* list13, GameRequestBody* body);
void BuildPassRequest(const GameRequester& me, GameRequestBody* body);
// On behalf of the player at a chair whose time ran out: no cards, type 0.
void BuildForcedPlayRequest(const GameRequester& me, int userId, int chair, GameRequestBody* body);
void BuildForcedPassRequest(const GameRequester& me, int userId, int chair, GameRequestBody* body);

// RES_OK to a play or a pass.
struct TurnReply {
    int nNextChair; // 0..3
    BOOL bLead;     // the next chair leads freely
};
BOOL ParseTurnReply(const BYTE* data, int length, TurnReply* reply);

// RES_CARDS_RETURNED: count at 16 (0..13), the ids (0..51) from 24.
struct ReturnedCards {
    int nCount;
    int anCards[RILO_HAND]; // -1 padded
};
BOOL ParseReturnedCards(const BYTE* data, int length, ReturnedCards* cards);

// RES_OK to the table-status request: the 300-byte record, its chairs -1..3,
// its card counts 0..13 and its card entries -1 or 0..51.
BOOL ParseTableStatusReply(const BYTE* data, int length, TableStatusRecord* status);

// Shared by the reply and notification parsers.
BOOL IsCardEntry(int id); // -1 or 0..51
BOOL IsCardList(const int* ids, int n); // every entry 0..51
