// The player list's rules without its windows: its columns, which records
// become rows, the menu's texts and its call item, the players-update
// notification and a round's result record as the list reads them. Texts
// are code page 936. Portable.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"
#include "framework/HallRecords.h"

extern const char PLAYER_COLUMN_NAME[];
extern const char PLAYER_COLUMN_LEVEL[];
extern const char PLAYER_COLUMN_SCORE[];
extern const char PLAYER_COLUMN_SILVER[];
extern const char PLAYER_COLUMN_WATCHED[];

// The list's ColumnSpec text, silver second in silver-first mode.
LPCSTR PlayerColumnSpec(BOOL bSilverFirst);

// A record with a user id and a name becomes a row; any other never does.
BOOL IsListablePlayer(const PlayerRecord& record);

// What addresses a player in the chat input: "name,".
CString AddressText(LPCSTR name);

// The menu's value lines from the row's column texts.
CString MenuLevelText(LPCSTR level);
CString MenuScoreText(LPCSTR score);
CString MenuSilverText(LPCSTR silver);

// The call item is offered only for another player who is seated, and only
// while the user plays himself.
BOOL IsCallAllowed(int myUserId, int selectedUserId, BOOL bIAmWatching, BOOL bSelectedIsWatcher);

enum {
    PLAYERS_UPDATE_HEAD = 20,
    PLAYERS_UPDATE_ENTRY = 52,
};

// The number of entries of an NTF_PLAYERS_UPDATE body; FALSE when the body
// is shorter than its count says (the body is then dropped whole).
BOOL CheckPlayersUpdate(const BYTE* body, int length, int* count);
// The user id of entry i of a checked body.
int PlayersUpdateUserId(const BYTE* body, int index);

enum {
    RESULT_CHAIR_COUNT_OFFSET = 8,
    RESULT_SCORE_BEFORE_OFFSET = 160,
    RESULT_SILVER_BEFORE_OFFSET = 192,
    RESULT_SCORE_CHANGE_OFFSET = 288,
    RESULT_SILVER_CHANGE_OFFSET = 320,
    RESULT_LEVEL_OFFSET = 384,
    RESULT_TITLE_OFFSET = 416,
    RESULT_TITLE_SIZE = 16,
    RESULT_MAX_CHAIRS = 8,
    RESULT_RECORD_MIN = RESULT_TITLE_OFFSET + RESULT_TITLE_SIZE * RESULT_MAX_CHAIRS, // 544
};

// One chair's values after a round.
struct ChairResult {
    int level;
    char levelTitle[RESULT_TITLE_SIZE];
    int score;
    int silver;
};

// The chairs of a round's result record, at most RESULT_MAX_CHAIRS whatever
// its count says; the count read (0 for a record too short to hold them).
int ReadChairResults(const BYTE* record, int length, ChairResult* results);
// Stores one chair's values in the seated player's record.
void ApplyChairResult(PlayerRecord* record, const ChairResult& result);
