// The hall's enter information as the frame receives it, deciphered:
// HallEnterInfo, HallTableBlock, the seated and the watcher PlayerRecords the
// block counts, then, when the enter information's flag says so, a 360-byte
// block of '|'-separated level titles. It comes from another process, so it
// is checked whole before any of it is taken.
#pragma once

#include "afx/AfxArray.h"
#include "afx/afxtypes.h"
#include "framework/HallRecords.h"
#include "framework/HandOff.h"

#include <cstddef>

enum {
    SEAT_COUNT = 8,
    WATCHER_COUNT = 64,
    ENTER_PAYLOAD_HEAD_SIZE = HALL_ENTER_INFO_SIZE + HALL_TABLE_BLOCK_SIZE,
    LEVEL_TITLE_BLOCK_SIZE = 360,
    LEVEL_TITLE_PIECES = 60,
};

// What the application keeps of the hall's enter information.
struct HallTables {
    HallEnterInfo info;
    HallTableBlock block;
    PlayerRecord seated[SEAT_COUNT];      // by chair
    PlayerRecord watchers[WATCHER_COUNT]; // in arrival order
};

enum EnterPayloadResult {
    ENTER_TAKEN = 0,
    ENTER_SHORT_HEAD,        // shorter than the enter information and the table block
    ENTER_BAD_SEATED_COUNT,  // below 0 or above 8
    ENTER_BAD_WATCHER_COUNT, // below 0 or above 64
    ENTER_SHORT_RECORDS,     // shorter than the records and the title block it announces
    ENTER_BAD_CHAIR,         // a seated record's chair outside 0..7
};

// Takes a payload into tables: the enter information and the block whole,
// each seated record at its own chair (seats the payload leaves out stay as
// they were), the watchers into slots 0 to w-1, and the level titles into
// levelTitles when it is not null (level i = piece i, up to the first empty
// piece; left empty without a title block). Longer payloads (the cipher's
// padding) are taken. Any result but ENTER_TAKEN leaves tables and
// levelTitles untouched.
int ApplyEnterPayload(const BYTE* payload, size_t length, HallTables* tables, CStringArray* levelTitles);

// The pieces of a title block, read through a terminated copy.
void ParseLevelTitles(const BYTE* block, CStringArray* levelTitles);

// The seated record of the user, else his watcher record, else null. User id
// 0 marks empty seats and free slots, so it finds nothing.
const PlayerRecord* FindPlayerRecord(const HallTables& tables, int userId);

// My record exists and sits where the hand-off says: the same chair and the
// same watcher flag.
BOOL EnterInfoNamesMe(const HallTables& tables, const HandOffRecord& me);
