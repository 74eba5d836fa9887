// The fixed records that travel between the hall, the server and the client:
// the hall's enter information and table block, the player record the hall
// and the application keep, the server's shorter player entry, and the head
// of most request bodies. On the wire every integer is 32-bit little-endian
// and every text a NUL-terminated code page 936 string in a fixed field. The
// structs below are those layouts; they are read and written field by field.
// Bytes the client does not read are carried unchanged.
#pragma once

#include "afx/afxtypes.h"

#include <cstddef>

enum {
    HALL_ENTER_INFO_SIZE = 444,
    HALL_TABLE_BLOCK_SIZE = 176,
    PLAYER_RECORD_SIZE = 320,
    PLAYER_ENTRY_SIZE = 136,
    REQUEST_HEAD_SIZE = 16,
};

struct HallEnterInfo {
    BYTE unread0[12];
    i32 noticeFileTag;       // names the local notice file
    i32 optionWord1;         // hall option word 1
    char serverTitle[64];
    char webBase[64];        // base of the advert page address
    char noticeHost[64];
    char roomTitle[64];
    BYTE unread276[4];
    i32 noticePollSeconds;
    BYTE unread284[8];
    i32 optionWord2;         // hall option word 2
    BYTE unread296[8];
    i32 enterValue;          // goes into the enter request
    i32 handOffField14;      // written back as field 14 of a relaunch record
    BYTE unread312[8];
    i32 levelTitleFlag;      // not 0: the level-title block follows the records
    BYTE unread324[120];
};

struct HallTableBlock {
    i32 tableNo;
    BYTE unread4[4];
    i32 seatedCount;         // seated records that follow
    i32 watcherCount;        // watcher records that follow
    BYTE unread16[160];
};

struct PlayerRecord {
    i32 userId;              // 0: an empty seat or a free watcher slot
    i32 carried4;            // also goes into the enter request
    i32 carried8;
    BYTE unread12[8];
    char name[32];
    char secondName[16];     // shown as "%s[%s]" after the name when not empty
    i32 carried68;
    i32 portraitId;
    i32 carried76;
    i32 silver;
    i32 level;
    char levelTitle[16];
    i32 score;
    i32 minutes;             // seconds / 60
    i32 carried112;
    i32 carried116;
    i32 carried120[4];
    i32 seconds;
    i32 tableNo;
    i32 chairNo;
    i32 watcher;
    BYTE unread152[8];
    i32 friendMark;          // marks from the hall: not 0 = set
    i32 unwelcomeMark;
    i32 knownMark;
    BYTE unread172[148];
};

struct PlayerEntry {
    i32 userId;
    i32 carried4;
    i32 carried8;
    i32 tableNo;
    i32 chairNo;
    i32 carried20;
    i32 portraitId;
    i32 carried28;
    i32 carried32;
    char name[32];
    char secondName[16];
    i32 silver;
    i32 level;
    i32 score;
    i32 carried96;
    i32 carried100[4];
    i32 seconds;
    BYTE unset120[16];       // zero in what the client sends
};

struct RequestHead {
    i32 userId;
    i32 roomId;
    i32 tableNo;
    i32 chairNo;
};

// Each reader takes a record from the front of bytes and is FALSE, reading
// nothing, when length is shorter than the record. Each writer is FALSE,
// writing nothing, when capacity is.
BOOL ReadHallEnterInfo(const BYTE* bytes, size_t length, HallEnterInfo* info);
BOOL WriteHallEnterInfo(const HallEnterInfo& info, BYTE* out, size_t capacity);
BOOL ReadHallTableBlock(const BYTE* bytes, size_t length, HallTableBlock* block);
BOOL WriteHallTableBlock(const HallTableBlock& block, BYTE* out, size_t capacity);
BOOL ReadPlayerRecord(const BYTE* bytes, size_t length, PlayerRecord* record);
BOOL WritePlayerRecord(const PlayerRecord& record, BYTE* out, size_t capacity);
BOOL ReadPlayerEntry(const BYTE* bytes, size_t length, PlayerEntry* entry);
BOOL WritePlayerEntry(const PlayerEntry& entry, BYTE* out, size_t capacity);
BOOL ReadRequestHead(const BYTE* bytes, size_t length, RequestHead* head);
BOOL WriteRequestHead(const RequestHead& head, BYTE* out, size_t capacity);

// Sets every field of the entry from the record; the unset bytes become zero.
void PlayerRecordToEntry(PlayerEntry* entry, const PlayerRecord& record);
// Sets the record's fields that the entry carries, the level title (cut to
// its field) and the minutes; the record's other fields stay as they were.
void PlayerEntryToRecord(PlayerRecord* record, const PlayerEntry& entry, LPCSTR levelTitle);
