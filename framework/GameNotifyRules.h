// The framework's server notifications, window-free: their codes, the check
// every body passes before anything reads it, the readers of their fields,
// the texts of the table-ending boxes and the random-table assignment. A body
// comes with its length; a body that fails its check is dropped whole.
#pragma once

#include "afx/AfxArray.h"
#include "afx/AfxString.h"
#include "afx/afxtypes.h"
#include "framework/EnterPayload.h"
#include "framework/HallRecords.h"

enum {
    NTF_CALL_PLAYER = 201200,
    NTF_CHAT = 201210,
    NTF_TABLE_OVER = 211000,
    NTF_PLAYER_LEFT = 211010,
    NTF_PLAYER_ENTERED = 211011,
    NTF_WATCHER_LEFT = 211020,
    NTF_HALL_FORWARD = 211025,
    NTF_RANDOM_TABLE = 211028,
    NTF_PLAYERS_UPDATE = 211030,
    NTF_SILVER_SHORT = 211110,
    NTF_SCORE_SHORT = 211130,
    NTF_SCORE_OVER_LIMIT = 211132,
    NTF_TOTAL_ROUNDS_OVER = 211134,
    NTF_TABLE_ROUNDS_OVER = 211136,
    NTF_OUT_OF_HOURS = 211137,
    NTF_SERVER_TEXT = 211138,
    NTF_CHAT_MESSAGE = 211200,
    NTF_GAME_RESULT = 211410,
};

enum {
    NOTIFY_PLAYERS_UPDATE_HEAD = 20,
    NOTIFY_PLAYERS_UPDATE_ENTRY = 52,
    NOTIFY_RANDOM_TABLE_HEAD = 64,
    NOTIFY_MAX_SEATS = 8,
    NOTIFY_MAX_PERIODS = 8,
    NOTIFY_SERVER_TEXT_AT = 8,
    NOTIFY_GAME_RESULT_AT = 32,
};

enum NotifyCheck {
    NOTIFY_ACCEPTED = 0,
    NOTIFY_NOT_FRAMEWORK, // a code the framework does not know: not its to judge
    NOTIFY_SHORT,         // shorter than the code's fields or its counted entries
    NOTIFY_BAD_COUNT,     // a count below 0 or above its table
    NOTIFY_BAD_CHAIR,     // a chair outside 0..7
};

// The fixed part every body of the code needs; -1 for a code that is not the
// framework's.
int NotifyMinimumLength(int code);

// Whether the framework's code may be read as it came: the minimum, the
// counts against their tables and what the body holds, the chairs.
NotifyCheck CheckNotification(int code, const BYTE* body, int length);

// The int at offset; 0 past the body's end.
int NotifyInt(const BYTE* body, int length, int offset);
// The text from offset to its NUL, cut at the body's end.
CString NotifyText(const BYTE* body, int length, int offset);

struct PlayerLeftNotice {
    int userId;
    int chair;
    int tableNo;
};
PlayerLeftNotice ReadPlayerLeft(const BYTE* body, int length);

// One entry of NTF_PLAYERS_UPDATE.
struct PlayerScoreUpdate {
    int userId;
    int score;
    int silver;
    int level;
    char levelTitle[32]; // always ends in NUL
};
// The count, never more than the body holds, and entry i (0 <= i < count).
int PlayersUpdateCount(const BYTE* body, int length);
PlayerScoreUpdate ReadPlayersUpdateEntry(const BYTE* body, int length, int index);
// Stores the entry's score, silver, level and title (cut to the record's field).
void ApplyScoreUpdate(PlayerRecord* record, const PlayerScoreUpdate& update);

struct OpeningHours {
    int count; // 0..8
    int start[NOTIFY_MAX_PERIODS]; // hhmm
    int end[NOTIFY_MAX_PERIODS];
};
OpeningHours ReadOpeningHours(const BYTE* body, int length);
// The out-of-hours text with one line per period.
CString OutOfHoursText(const OpeningHours& hours);

// The boxes of the codes that end the table with a player's name: the name
// (and the limit where the text has one) filled in; empty for another code.
CString TableEndingText(int code, LPCSTR name, int limit);
// The countdown of the box a code shows, in seconds (a watcher's end: that
// of NTF_PLAYER_LEFT).
int TableEndingSeconds(int code);
// "%s ..." shown to a watcher whose player left.
CString WatchEndedText(LPCSTR name);

// The result text split at its first "|" (a byte inside a double-byte
// character is none): the message before, the URL after; without one, no
// message and the whole text is the URL.
void SplitGameResult(const CString& text, CString* message, CString* url);

// The assignment of a checked NTF_RANDOM_TABLE body.
struct RandomTableNotice {
    int tableNo;
    int count; // 0..8
    int userIds[NOTIFY_MAX_SEATS];
    const BYTE* entries; // count PlayerEntry records in chair order
    const BYTE* gameData; // what follows the entries
    int gameDataLength;
};
RandomTableNotice ReadRandomTable(const BYTE* body, int length);
// My chair is my id's place in the list (kept when it is not there); my
// table and the block's become the new one; the block seats count players,
// and seat i is cleared and filled from entry i. The level titles name each
// entry's level.
void ApplyRandomTableNotice(const RandomTableNotice& notice, int myUserId, int* myTable, int* myChair,
    HallTables* tables, const CStringArray& levelTitles);

// What the application knows that a notification's action depends on.
struct NotifyFacts {
    const HallTables* tables;
    int myUserId;
    int myChair;
    BOOL watching;
    BOOL gameRunning; // the table pane's clock runs: a round is being played
};

// What the handler does with a notification.
struct NotifyDecision {
    NotifyCheck check;
    // FALSE: nothing happens at all (dropped; a player who enters or leaves
    // while a round runs; a leave or a watcher's leave of nobody we seat).
    BOOL apply;
    BOOL callSound; // the call is for me
    BOOL box;       // a modeless box with the text, its countdown and extra lines
    CString boxText;
    int boxSeconds;
    int boxPeriods;
    CString url;    // the game result's, which the box's OK opens signed
};
NotifyDecision DecideNotification(int code, const BYTE* body, int length, const NotifyFacts& facts);

// The level's title, empty past the list.
CString LevelTitleOf(const CStringArray& levelTitles, int level);
