// What reaches the framework from outside (server notifications and the
// hall's WM_COPYDATA payloads), on arbitrary bytes and lengths:
// the first byte picks the case, the rest is the body, copied into a block of
// exactly its length so a read past it is a sanitizer report. A body the
// check accepts must read and apply within its length and tables.
#include "framework/GameNotifyRules.h"
#include "framework/HallCopyData.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void CheckTexts(const BYTE* b, int n)
{
    for (int at : {NOTIFY_SERVER_TEXT_AT, NOTIFY_GAME_RESULT_AT}) {
        const CString text = NotifyText(b, n, at);
        Check(text.GetLength() <= (n > at ? n - at : 0));
        CString message;
        CString url;
        SplitGameResult(text, &message, &url);
        Check(message.GetLength() + url.GetLength() <= text.GetLength());
    }
}

void ApplyAccepted(int code, const BYTE* b, int n)
{
    switch (code) {
    case NTF_RANDOM_TABLE: {
        const RandomTableNotice notice = ReadRandomTable(b, n);
        Check(notice.count >= 0 && notice.count <= NOTIFY_MAX_SEATS);
        Check(notice.gameData + notice.gameDataLength == b + n);
        std::unique_ptr<HallTables> tables(new HallTables());
        CStringArray titles;
        titles.Add("t");
        int table = 0;
        int chair = -1;
        ApplyRandomTableNotice(notice, notice.count ? notice.userIds[0] : 0, &table, &chair, tables.get(), titles);
        Check(notice.count == 0 || chair == 0);
        Check(tables->block.seatedCount == notice.count);
        break;
    }
    case NTF_PLAYERS_UPDATE: {
        const int count = PlayersUpdateCount(b, n);
        Check(count >= 0 && NOTIFY_PLAYERS_UPDATE_HEAD + static_cast<long long>(count) * NOTIFY_PLAYERS_UPDATE_ENTRY <= n);
        PlayerRecord record = {};
        for (int i = 0; i < count; ++i) {
            const PlayerScoreUpdate update = ReadPlayersUpdateEntry(b, n, i);
            Check(std::memchr(update.levelTitle, 0, sizeof update.levelTitle) != nullptr);
            ApplyScoreUpdate(&record, update);
            Check(std::memchr(record.levelTitle, 0, sizeof record.levelTitle) != nullptr);
        }
        break;
    }
    case NTF_OUT_OF_HOURS: {
        const OpeningHours hours = ReadOpeningHours(b, n);
        Check(hours.count >= 0 && hours.count <= NOTIFY_MAX_PERIODS);
        Check(OutOfHoursText(hours).GetLength() > 0);
        break;
    }
    case NTF_PLAYER_LEFT: {
        const PlayerLeftNotice notice = ReadPlayerLeft(b, n);
        Check(notice.chair >= 0 && notice.chair < NOTIFY_MAX_SEATS);
        break;
    }
    case NTF_PLAYER_ENTERED: {
        PlayerEntry entry;
        Check(ReadPlayerEntry(b, static_cast<size_t>(n), &entry) && entry.chairNo >= 0 && entry.chairNo < 8);
        break;
    }
    default:
        TableEndingText(code, NotifyText(b, n, 0), NotifyInt(b, n, 12));
        break;
    }
}

// One framework notification: checked, and read only when accepted.
void Notification(int code, const BYTE* b, int n)
{
    const NotifyCheck check = CheckNotification(code, b, n);
    Check(check != NOTIFY_NOT_FRAMEWORK);
    Check(check != NOTIFY_ACCEPTED || n >= NotifyMinimumLength(code));
    CheckTexts(b, n);
    if (check == NOTIFY_ACCEPTED)
        ApplyAccepted(code, b, n);
    static HallTables tables = [] {
        HallTables t = {};
        for (int i = 0; i < 4; ++i) {
            t.seated[i].userId = i + 1;
            t.seated[i].chairNo = i;
        }
        return t;
    }();
    for (BOOL watching : {FALSE, TRUE}) {
        const NotifyFacts facts = {&tables, 1, 1, watching, FALSE};
        const NotifyDecision d = DecideNotification(code, b, n, facts);
        Check(d.check == check);
        Check(!d.apply || check == NOTIFY_ACCEPTED);
        Check(!d.box || d.apply);
    }
}

// One hall WM_COPYDATA payload: whatever is taken holds at least the code's
// minimum in a buffer the cipher sized; an exit notice is read only from it.
void HallCopyData(int code, const BYTE* b, int n)
{
    CHallPayload taken;
    if (!taken.Decipher(static_cast<DWORD>(code), b, static_cast<DWORD>(n)))
        return;
    const int minimum = HallPayloadMinimum(static_cast<DWORD>(code));
    Check(minimum >= 0 && taken.Length() >= static_cast<DWORD>(minimum));
    Check(taken.Capacity() == static_cast<DWORD>(n - n % 16 + 16));
    // The zero tail past the hall's bytes.
    for (DWORD i = (static_cast<DWORD>(n) + 15) / 16 * 16; i < taken.Capacity(); ++i)
        Check(taken.Data()[i] == 0);
    PlayerExitNotice notice;
    if (code == COPYDATA_PLAYER_EXITED)
        Check(ReadPlayerExitNotice(taken.Data(), taken.Length(), &notice));
}

struct Case {
    void (*run)(int code, const BYTE* body, int length);
    int code;
};

// One line per input that comes from outside.
const Case kCases[] = {
    {Notification, NTF_CALL_PLAYER},
    {Notification, NTF_CHAT},
    {Notification, NTF_TABLE_OVER},
    {Notification, NTF_PLAYER_LEFT},
    {Notification, NTF_PLAYER_ENTERED},
    {Notification, NTF_WATCHER_LEFT},
    {Notification, NTF_HALL_FORWARD},
    {Notification, NTF_RANDOM_TABLE},
    {Notification, NTF_PLAYERS_UPDATE},
    {Notification, NTF_SILVER_SHORT},
    {Notification, NTF_SCORE_SHORT},
    {Notification, NTF_SCORE_OVER_LIMIT},
    {Notification, NTF_TOTAL_ROUNDS_OVER},
    {Notification, NTF_TABLE_ROUNDS_OVER},
    {Notification, NTF_OUT_OF_HOURS},
    {Notification, NTF_SERVER_TEXT},
    {Notification, NTF_CHAT_MESSAGE},
    {Notification, NTF_GAME_RESULT},
    {HallCopyData, COPYDATA_ENTER_INFO},
    {HallCopyData, COPYDATA_WATCHER_ENTER},
    {HallCopyData, COPYDATA_PLAYER_EXITED},
    {HallCopyData, COPYDATA_PLAYER_DETAILS},
    {HallCopyData, COPYDATA_GAME_DEFINED},
    {HallCopyData, COPYDATA_QUERY_ANSWER},
    {HallCopyData, 2}, // a code the hall does not send the client
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const Case& c = kCases[data[0] % (sizeof kCases / sizeof kCases[0])];
    const size_t length = size - 1;
    std::unique_ptr<BYTE[]> body(new BYTE[length ? length : 1]);
    if (length)
        std::memcpy(body.get(), data + 1, length);
    c.run(c.code, length ? body.get() : nullptr, static_cast<int>(length));
    return 0;
}
