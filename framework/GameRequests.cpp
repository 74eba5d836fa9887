/*
 * Writes the framework's requests into fixed-layout bodies and turns the server's replies into
 * verdicts and texts. The builders clear the whole buffer first, so bytes without a field go out
 * as zero; the caller supplies a buffer of the request's full size. The judging functions check
 * that a reply came and is long enough before they read from it, and set an output only in the
 * cases that concern it, so callers must initialise their outputs. Apart from CLatencyStats, which
 * collects times until it is reset, nothing here keeps state between calls.
 */
#include "framework/GameRequests.h"

#include "framework/FrameworkHelpers.h"

#include <cstring>

const char GAME_TEXT_NOT_CONNECTED[] = "\xD3\xEB\xB7\xFE\xCE\xF1\xC6\xF7\xC1\xAC\xBD\xD3\xB6\xCF\xBF\xAA\xA1\xA3";
const char GAME_TEXT_TIMED_OUT[] = "\xC7\xEB\xC7\xF3\xB4\xA6\xC0\xED\xB3\xAC\xCA\xB1\xA1\xA3";
const char GAME_TEXT_SEND_FAILED[] = "\xC7\xEB\xC7\xF3\xB7\xA2\xCB\xCD\xCA\xA7\xB0\xDC\xA1\xA3";
const char GAME_TEXT_OBJECT_NOT_FOUND[] = "\xB6\xD4\xCF\xF3\xB2\xBB\xB4\xE6\xD4\xDA\xA1\xA3";
const char GAME_TEXT_SERVER_BUSY[] = "\xB7\xFE\xCE\xF1\xC6\xF7\xB7\xB1\xC3\xA6\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF2\xD4\xD9\xCA\xD4\xA1\xA3";
const char GAME_TEXT_CLIENT_TOO_OLD[] =
    "\xC4\xFA\xB5\xC4\xD3\xCE\xCF\xB7\xB3\xCC\xD0\xF2\xCC\xAB\xBE\xC9\xC1\xCB,\xB1\xD8\xD0\xEB\xCF\xC2\xD4\xD8\xD0\xC2\xB5\xC4\xB3\xCC\xD0\xF2\xB2\xC5\xC4\xDC\xCD\xE6\xD3\xCE\xCF\xB7\xA1\xA3";
const char GAME_TEXT_SERVER_UPDATING[] = "\xB7\xFE\xCE\xF1\xD5\xFD\xD4\xDA\xB8\xFC\xD0\xC2\xD6\xD0\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF2\xD4\xD9\xCA\xD4\xA1\xA3";
const char GAME_TEXT_CLIENT_NEEDS_UPDATE[] = "\xC4\xFA\xB5\xC4\xD3\xCE\xCF\xB7\xB3\xCC\xD0\xF2\xD0\xE8\xD2\xAA\xB8\xFC\xD0\xC2\xA1\xA3";
// The literal is split before the digit 2 because a hex escape takes every hex digit that follows;
// joined, the 2 would become part of the escape before it.
const char GAME_TEXT_LEAVE_REFUSED[] =
    "\xC9\xFA\xC3\xFC\xB2\xBB\xCF\xA2\xA3\xAC\xD5\xBD\xB6\xB7\xB2\xBB\xD6\xB9\xA3\xAC\xC7\xEB\xBC\xCC\xD0\xF8\xD3\xCE\xCF\xB7\xA1\xA3\r\n(\xC8\xE7\xB9\xFB\xD3\xD0\xCD\xE6\xBC\xD2\xB3\xA4\xCA\xB1\xBC\xE4\xB2\xBB\xBB\xEE\xB6\xAF\xA3\xAC\xC7\xEB\xC4\xFA\xB5\xC8\xB4\xFD" "2\xB7\xD6\xD6\xD3\xBA\xF3\xD4\xD9\xCD\xCB\xB3\xF6)";
// The %d takes the one int that JudgeAskLeaveReply passes to Format; a changed text must keep
// exactly that placeholder.
const char GAME_TEXT_LEAVE_WAIT[] =
    "\xCF\xB5\xCD\xB3\xD2\xD1\xBE\xAD\xCE\xAA\xC4\xFA\xB7\xD6\xC5\xE4\xC1\xCB\xCB\xE6\xBB\xFA\xD7\xC0\xCE\xBB\xA3\xAC\r\n\r\n\xB1\xD8\xD0\xEB\xD4\xD9\xB5\xC8 %d \xC3\xEB\xD6\xD3\xB2\xC5\xC4\xDC\xC0\xEB\xBF\xAA\xA1\xA3";

namespace {
struct ResultText {
    int code;
    const char* text;
};

const char kEnterFailed[] = "\xBD\xF8\xC8\xEB\xD3\xCE\xCF\xB7\xCA\xA7\xB0\xDC\xA3\xAC\xC7\xEB\xD6\xD8\xD0\xC2\xBF\xAA\xCA\xBC\xA1\xA3";

const ResultText kResultTexts[] = {
    {RES_OBJECT_NOT_FOUND, GAME_TEXT_OBJECT_NOT_FOUND},
    {RES_OBJECT_EXISTS, "\xB6\xD4\xCF\xF3\xD2\xD1\xB4\xE6\xD4\xDA\xA1\xA3"},
    {RES_REQUEST_FAILED, "\xC7\xEB\xC7\xF3\xB4\xA6\xC0\xED\xCA\xA7\xB0\xDC\xA1\xA3"},
    {RES_UNSUPPORTED, "\xB2\xBB\xD6\xA7\xB3\xD6\xB5\xC4\xC7\xEB\xC7\xF3\xA1\xA3"},
    {RES_AUTH_FAILED, "\xD3\xC3\xBB\xA7\xC8\xCF\xD6\xA4\xCA\xA7\xB0\xDC\xA1\xA3"},
    {RES_NOT_READY_TO_WATCH,
        "\xD3\xCE\xCF\xB7\xBB\xB9\xC3\xBB\xD3\xD0\xD7\xBC\xB1\xB8\xBA\xC3,\xC7\xEB\xC9\xD4\xBA\xF2\xD4\xD9\xC5\xD4\xB9\xDB\xA1\xA3"},
    {RES_NO_WATCH_SEAT, "\xC3\xBB\xD3\xD0\xBF\xD5\xD3\xE0\xB5\xC4\xC5\xD4\xB9\xDB\xCE\xBB\xD6\xC3\xA1\xA3"},
    {RES_ENTER_FAILED, kEnterFailed},
    {RES_ENTER_FAILED_2, kEnterFailed},
    {RES_ENTER_FAILED_3, kEnterFailed},
};

// Stores the value lowest byte first, whatever the machine's byte order or the offset's alignment:
// 258 becomes 02 01 00 00. The unsigned copy makes the shifts well defined for negative values, so
// -2 becomes FE FF FF FF.
void PutInt(BYTE* out, size_t offset, i32 value)
{
    const u32 v = static_cast<u32>(value);
    out[offset] = static_cast<BYTE>(v);
    out[offset + 1] = static_cast<BYTE>(v >> 8);
    out[offset + 2] = static_cast<BYTE>(v >> 16);
    out[offset + 3] = static_cast<BYTE>(v >> 24);
}

// The reverse of PutInt. Each byte is widened to unsigned before shifting, so a top byte of 0x80
// or more does not overflow an int. Four readable bytes are required; callers check the length
// first.
i32 GetInt(const BYTE* data)
{
    return static_cast<i32>(static_cast<u32>(data[0]) | static_cast<u32>(data[1]) << 8 |
                            static_cast<u32>(data[2]) << 16 | static_cast<u32>(data[3]) << 24);
}

// The head fills bytes 0 to 15, so a request's own fields start at 16.
void PutHead(BYTE* out, const RequestHead& head)
{
    PutInt(out, 0, head.userId);
    PutInt(out, 4, head.roomId);
    PutInt(out, 8, head.tableNo);
    PutInt(out, 12, head.chairNo);
}

// The field takes 32 bytes, which fixes where the next one starts: 24 + 32 = 56 in the enter head,
// 16 + 32 = 48 in a chat request.
void PutMachineId(BYTE* out, size_t offset, LPCSTR machineId)
{
    CopyTextField(reinterpret_cast<char*>(out + offset), 32, machineId);
}

BOOL HoldsInt(const BYTE* data, int length) { return data && length >= 4; }
}

// A request code without a case here gets 10.
int GetFrameworkRequestTimeout(int requestCode)
{
    switch (requestCode) {
    case REQ_ENTER_GAME:
        return 30;
    case REQ_CHECK_VERSION:
        return 15;
    case REQ_ASK_LEAVE:
    case REQ_QUERY_STATUS:
        return 5;
    default:
        return 10;
    }
}

// On FALSE the text is left as it was, so the caller can supply its own for an unlisted code.
BOOL GetFrameworkResultText(int replyCode, CString* text)
{
    for (const ResultText& r : kResultTexts) {
        if (r.code == replyCode) {
            *text = r.text;
            return TRUE;
        }
    }
    return FALSE;
}

// Only a timeout replaces the reply code; after a failed send the caller's code stays.
void SetRequestFailure(BOOL timedOut, int* replyCode, CString* text)
{
    if (timedOut) {
        *replyCode = RES_TIMEOUT;
        *text = GAME_TEXT_TIMED_OUT;
    } else {
        *text = GAME_TEXT_SEND_FAILED;
    }
}

// The offsets leave gaps at 60 to 71 and 76 to 87, which stay zero from the clearing.
void BuildEnterHead(const EnterHeadValues& v, BYTE* out)
{
    std::memset(out, 0, ENTER_HEAD_SIZE);
    PutInt(out, 0, v.userId);
    PutInt(out, 4, v.record4);
    PutInt(out, 8, v.gameId);
    PutInt(out, 12, v.roomId);
    PutInt(out, 16, v.tableNo);
    PutInt(out, 20, v.chairNo);
    PutMachineId(out, 24, v.machineId);
    PutInt(out, 56, v.watcher);
    PutInt(out, 72, v.enterExtra);
    PutInt(out, 88, v.enterValue);
}

// Names two players, the one who leaves and the one who asks. The flag at 16 is 0 when they are
// the same and 1 when the request concerns someone else. The table number is written twice, once
// beside each chair, so both are taken to sit at the same table.
void BuildLeaveRequest(const LeaveRequestValues& v, BYTE* out)
{
    std::memset(out, 0, LEAVE_REQUEST_SIZE);
    PutInt(out, 0, v.targetUserId);
    PutInt(out, 4, v.roomId);
    PutInt(out, 8, v.tableNo);
    PutInt(out, 12, v.targetChair);
    PutInt(out, 16, v.targetUserId != v.myUserId ? 1 : 0);
    PutInt(out, 20, v.tableNo);
    PutInt(out, 24, v.myChair);
    PutInt(out, 28, v.myUserId);
    PutMachineId(out, 32, v.machineId);
}

void BuildStatusQuery(const RequestHead& head, BYTE* out)
{
    std::memset(out, 0, STATUS_QUERY_SIZE);
    PutHead(out, head);
}

// The player list also uses this to show the user's own call in the chat pane, so a layout change
// affects that display too.
void BuildCallPlayer(const RequestHead& head, i32 calleeUserId, i32 calleeChair, BYTE* out)
{
    std::memset(out, 0, CALL_PLAYER_SIZE);
    PutHead(out, head);
    PutInt(out, 16, calleeUserId);
    PutInt(out, 20, calleeChair);
}

void BuildChatRequest(const RequestHead& head, LPCSTR machineId, LPCSTR text, BYTE* out)
{
    std::memset(out, 0, CHAT_REQUEST_SIZE);
    PutHead(out, head);
    PutMachineId(out, 16, machineId);
    // The extra byte is room for the closing NUL after CHAT_TEXT_MAX characters.
    CopyTextField(reinterpret_cast<char*>(out + 48), CHAT_TEXT_MAX + 1, text);
}

// The times are written as given; the limit on them is applied by the CLatencyStats getters.
void BuildNetStats(i32 userId, DWORD averageMs, DWORD maximumMs, BYTE* out)
{
    std::memset(out, 0, NET_STATS_SIZE);
    PutInt(out, 0, userId);
    PutInt(out, 4, static_cast<i32>(averageMs));
    PutInt(out, 8, static_cast<i32>(maximumMs));
}

void CLatencyStats::Add(DWORD ms)
{
    m_total += ms;
    ++m_count;
    if (ms > m_maximum)
        m_maximum = ms;
}

DWORD CLatencyStats::GetReportAverage() const
{
    // Without a sample there is nothing to divide by, and the average is reported as 0.
    if (m_count == 0)
        return 0;
    // Whole-number division drops the fraction: samples of 10 and 11 give 21 / 2 = 10.
    const DWORD average = m_total / m_count;
    const DWORD cap = LATENCY_REPORT_MAX_MS;
    return average > cap ? cap : average;
}

// The true maximum stays stored; the cap applies only to the reported value.
DWORD CLatencyStats::GetReportMaximum() const
{
    const DWORD cap = LATENCY_REPORT_MAX_MS;
    return m_maximum > cap ? cap : m_maximum;
}

void CLatencyStats::Reset()
{
    m_total = 0;
    m_count = 0;
    m_maximum = 0;
}

// The major number decides before the minor one. For a client 3.5, a reply of 4.0 means too old
// and sets neededMajor to 4, 3.4 means the server is updating, 3.7 means an update is needed and
// sets neededMinor to 7, and 3.5 matches and leaves the text alone.
int JudgeVersionReply(BOOL answered, const BYTE* data, int length, int clientMajor, int clientMinor,
    int* neededMajor, int* neededMinor, CString* text)
{
    if (!answered || !data || length < VERSION_REPLY_MIN) {
        *text = GAME_TEXT_SERVER_BUSY;
        return VERSION_SERVER_BUSY;
    }
    const int major = GetInt(data), minor = GetInt(data + 4);
    if (major > clientMajor) {
        *text = GAME_TEXT_CLIENT_TOO_OLD;
        *neededMajor = major;
        return VERSION_CLIENT_TOO_OLD;
    }
    // A larger major has already returned, so the minor numbers only count here when the majors
    // are equal. A reply of 2.9 to a client 3.5 ends here through the first test.
    if (major < clientMajor || minor < clientMinor) {
        *text = GAME_TEXT_SERVER_UPDATING;
        return VERSION_SERVER_UPDATING;
    }
    if (minor > clientMinor) {
        *text = GAME_TEXT_CLIENT_NEEDS_UPDATE;
        *neededMinor = minor;
        return VERSION_CLIENT_NEEDS_UPDATE;
    }
    return VERSION_MATCH;
}

BOOL JudgeStatusReply(BOOL answered, int replyCode, const BYTE* data, int length, i32* optionWord1)
{
    if (!answered)
        return FALSE;
    // The word is taken from any answer that holds it, not only when the game is running.
    if (HoldsInt(data, length))
        *optionWord1 = GetInt(data);
    return replyCode == RES_GAME_RUNNING;
}

// TRUE means the server objects to leaving and text holds the message to show. No answer, or any
// other code, gives FALSE and leaves the text alone.
BOOL JudgeAskLeaveReply(BOOL answered, int replyCode, const BYTE* data, int length, CString* text)
{
    if (!answered)
        return FALSE;
    if (replyCode == RES_LEAVE_REFUSED) {
        *text = GAME_TEXT_LEAVE_REFUSED;
        return TRUE;
    }
    if (replyCode == RES_LEAVE_WAIT) {
        // A reply too short for the number shows 0 instead.
        text->Format(GAME_TEXT_LEAVE_WAIT, HoldsInt(data, length) ? GetInt(data) : 0);
        return TRUE;
    }
    return FALSE;
}

// Any data after a successful entry means a player is resuming a game; a watcher's data never
// does. When entry fails, resumed is left unset.
BOOL JudgeEnterReply(int replyCode, int length, BOOL watcher, BOOL* resumed)
{
    if (replyCode != RES_ENTER_OK)
        return FALSE;
    *resumed = length > 0 && !watcher;
    return TRUE;
}

void CopyTableStatus(const BYTE* data, int length, BYTE* tableStatus)
{
    // The sign is checked before the cast below, where a negative length would turn into a huge
    // size.
    if (!data || length <= 0 || !tableStatus)
        return;
    const size_t n = static_cast<size_t>(length);
    // Longer data is cut to the buffer; shorter data leaves the rest of the buffer as it was.
    std::memcpy(tableStatus, data, n < TABLE_STATUS_SIZE ? n : static_cast<size_t>(TABLE_STATUS_SIZE));
}
