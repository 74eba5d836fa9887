// The framework's requests to the game server and what their replies mean,
// without the connection: the codes, the time-out and result-text tables,
// the fixed bodies (32-bit little-endian integers, NUL-terminated code page
// 936 texts in fixed fields, every other byte 0), the latency figures and
// the judgement of each reply. CGameConnection sends them.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"
#include "framework/HallRecords.h"

#include <cstddef>

enum {
    REQ_ENTER_GAME = 200110,
    REQ_CHECK_VERSION = 201001,
    REQ_NET_STATS = 201020,
    REQ_LEAVE_GAME = 201120,
    REQ_ASK_LEAVE = 201125,
    REQ_QUERY_STATUS = 201130,
    REQ_CALL_PLAYER = 201200,
    REQ_CHAT = 201210,
    REQ_CHAT_NO_ECHO = 201211,
};

enum {
    RES_OK = 10,
    RES_OBJECT_NOT_FOUND = 1000,
    RES_OBJECT_EXISTS = 1001,
    RES_REQUEST_FAILED = 1010,
    RES_TIMEOUT = 1030,
    RES_NOT_CONNECTED = 1031,
    RES_UNSUPPORTED = 10000,
    RES_ENTER_OK = 200500,
    RES_AUTH_FAILED = 210008,
    RES_NOT_READY_TO_WATCH = 210010,
    RES_NO_WATCH_SEAT = 210020,
    RES_GAME_RUNNING = 210030,
    RES_ENTER_FAILED = 210060,
    RES_ENTER_FAILED_2 = 210070,
    RES_ENTER_FAILED_3 = 210078,
    RES_LEAVE_WAIT = 210085,
    RES_LEAVE_REFUSED = 210086,
};

enum {
    ENTER_HEAD_SIZE = 108,
    ENTER_REQUEST_SIZE = ENTER_HEAD_SIZE + PLAYER_ENTRY_SIZE, // 244
    LEAVE_REQUEST_SIZE = 96,
    STATUS_QUERY_SIZE = 32,
    CALL_PLAYER_SIZE = 40,
    CHAT_REQUEST_SIZE = 128,
    CHAT_TEXT_MAX = 61,        // bytes of text; its NUL follows
    NET_STATS_SIZE = 16,
    VERSION_REPLY_MIN = 8,     // major and minor
    TABLE_STATUS_SIZE = 300,   // the most of an enter reply that is kept
    LATENCY_REPORT_MAX_MS = 60000,
};

// The texts that requests and their replies give (code page 936).
extern const char GAME_TEXT_NOT_CONNECTED[];
extern const char GAME_TEXT_TIMED_OUT[];
extern const char GAME_TEXT_SEND_FAILED[];
extern const char GAME_TEXT_OBJECT_NOT_FOUND[];
extern const char GAME_TEXT_SERVER_BUSY[];
extern const char GAME_TEXT_CLIENT_TOO_OLD[];
extern const char GAME_TEXT_SERVER_UPDATING[];
extern const char GAME_TEXT_CLIENT_NEEDS_UPDATE[];
extern const char GAME_TEXT_LEAVE_REFUSED[];
extern const char GAME_TEXT_LEAVE_WAIT[]; // one %d: the seconds

// Seconds a waiting request waits for its reply: 30 to enter, 15 for the
// version check, 5 for the status query and the ask to leave, else 10.
int GetFrameworkRequestTimeout(int requestCode);
// Assigns the code's text when the table has one; FALSE, text untouched, otherwise.
BOOL GetFrameworkResultText(int replyCode, CString* text);
// What a request reports when it was not sent whole or got no reply in
// time: a time-out sets RES_TIMEOUT, a failed send leaves the code alone.
void SetRequestFailure(BOOL timedOut, int* replyCode, CString* text);

struct EnterHeadValues {
    i32 userId;     // my record's +0
    i32 record4;    // my record's +4
    i32 gameId;
    i32 roomId;
    i32 tableNo;
    i32 chairNo;
    LPCSTR machineId;
    i32 watcher;
    i32 enterExtra;
    i32 enterValue; // the enter information's +304
};

struct LeaveRequestValues {
    i32 targetUserId;
    i32 roomId;
    i32 tableNo;
    i32 targetChair;
    i32 myChair;
    i32 myUserId;
    LPCSTR machineId;
};

// Each builder writes the whole body, zeros included, into out.
void BuildEnterHead(const EnterHeadValues& v, BYTE* out);           // ENTER_HEAD_SIZE
void BuildLeaveRequest(const LeaveRequestValues& v, BYTE* out);     // LEAVE_REQUEST_SIZE; +16: not me
void BuildStatusQuery(const RequestHead& head, BYTE* out);          // STATUS_QUERY_SIZE
void BuildCallPlayer(const RequestHead& head, i32 calleeUserId, i32 calleeChair, BYTE* out); // CALL_PLAYER_SIZE
// The text is cut to CHAT_TEXT_MAX bytes on a character boundary.
void BuildChatRequest(const RequestHead& head, LPCSTR machineId, LPCSTR text, BYTE* out); // CHAT_REQUEST_SIZE
void BuildNetStats(i32 userId, DWORD averageMs, DWORD maximumMs, BYTE* out); // NET_STATS_SIZE

// The times of the requests that waited for their replies, in ms.
class CLatencyStats {
public:
    void Add(DWORD ms);
    // Both 0 when nothing was measured; at most LATENCY_REPORT_MAX_MS.
    DWORD GetReportAverage() const;
    DWORD GetReportMaximum() const;
    void Reset();
    DWORD GetTotal() const { return m_total; }
    DWORD GetCount() const { return m_count; }
    DWORD GetMaximum() const { return m_maximum; }

private:
    DWORD m_total = 0;
    DWORD m_count = 0;
    DWORD m_maximum = 0;
};

enum VersionVerdict {
    VERSION_MATCH = 0,
    VERSION_SERVER_BUSY,      // no reply, or one shorter than major and minor
    VERSION_CLIENT_TOO_OLD,   // the server's major is higher: *neededMajor
    VERSION_SERVER_UPDATING,  // the server's version is lower
    VERSION_CLIENT_NEEDS_UPDATE, // same major, higher minor: *neededMinor
};

// The version check's reply against the client's version; every verdict
// but VERSION_MATCH sets the text.
int JudgeVersionReply(BOOL answered, const BYTE* data, int length, int clientMajor, int clientMinor,
    int* neededMajor, int* neededMinor, CString* text);

// The status query's reply: TRUE when a game runs at my table. Its first
// int, when the reply holds one, is the new hall option word 1.
BOOL JudgeStatusReply(BOOL answered, int replyCode, const BYTE* data, int length, i32* optionWord1);

// The ask to leave's reply: TRUE means stay, with the text why (else the
// text is left as the request set it). The seconds
// of RES_LEAVE_WAIT are read only from a reply that holds them (else 0).
BOOL JudgeAskLeaveReply(BOOL answered, int replyCode, const BYTE* data, int length, CString* text);

// The enter reply: TRUE for RES_ENTER_OK, which resumes the game when it
// carries data (its length) and I do not watch.
BOOL JudgeEnterReply(int replyCode, int length, BOOL watcher, BOOL* resumed);
// The table status of an enter reply: at most TABLE_STATUS_SIZE bytes of
// data; nothing without data.
void CopyTableStatus(const BYTE* data, int length, BYTE* tableStatus);
