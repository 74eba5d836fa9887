/*
 * Checks and decodes notification bodies and decides what they should lead to, without touching a
 * window. A body is first held against the minimum length of its code, then against the counts and
 * chair it contains; readers pick fields out by offset; DecideNotification joins the result with
 * the caller's facts and returns a decision for the caller to carry out. The integer and text
 * readers give 0 or empty text for a field outside the body, and loop counts are clamped.
 * ReadRandomTable returns pointers into the body, so its notice must not outlive it.
 */
#include "framework/GameNotifyRules.h"

#include "framework/FrameworkHelpers.h"
#include "framework/PlayerLookup.h"

#include <cstring>

namespace {
// Built byte by byte, so the value is little-endian on any host and the address need not be
// aligned: 2C 01 00 00 gives 300. Nothing is tested here; the caller must know that four bytes are
// present.
int Get(const BYTE* at)
{
    return static_cast<int>(static_cast<u32>(at[0]) | static_cast<u32>(at[1]) << 8 |
        static_cast<u32>(at[2]) << 16 | static_cast<u32>(at[3]) << 24);
}

BOOL IsChair(int chair) { return chair >= 0 && chair < NOTIFY_MAX_SEATS; }

const int kOutOfHoursCountAt = 8;
const int kOutOfHoursStartsAt = 28;
const int kOutOfHoursEndsAt = 60;
const int kRandomTableNoAt = 4;
const int kRandomTableCountAt = 8;
const int kRandomTableIdsAt = 12;
const int kEntryChairAt = 16;

struct Minimum {
    int code;
    int length;
};

// What each code's fixed fields reach to (texts may be empty: their offset).
const Minimum kMinimums[] = {
    {NTF_CALL_PLAYER, 20},
    {NTF_CHAT, 48},
    {NTF_TABLE_OVER, 0},
    {NTF_PLAYER_LEFT, 32},
    {NTF_PLAYER_ENTERED, PLAYER_ENTRY_SIZE},
    {NTF_WATCHER_LEFT, 4},
    {NTF_HALL_FORWARD, 4},
    {NTF_RANDOM_TABLE, NOTIFY_RANDOM_TABLE_HEAD},
    {NTF_PLAYERS_UPDATE, NOTIFY_PLAYERS_UPDATE_HEAD},
    {NTF_SILVER_SHORT, 4},
    {NTF_SCORE_SHORT, 4},
    {NTF_SCORE_OVER_LIMIT, 4},
    {NTF_TOTAL_ROUNDS_OVER, 16},
    {NTF_TABLE_ROUNDS_OVER, 12},
    {NTF_OUT_OF_HOURS, kOutOfHoursStartsAt},
    {NTF_SERVER_TEXT, NOTIFY_SERVER_TEXT_AT},
    {NTF_CHAT_MESSAGE, 36},
    {NTF_GAME_RESULT, NOTIFY_GAME_RESULT_AT},
};

// The count at countAt lies in 0..most and the body holds its entries.
NotifyCheck CheckCount(const BYTE* body, int length, int countAt, int most, int entriesAt, int entrySize)
{
    // This read relies on the code's minimum length reaching past the count, so that entry in
    // kMinimums must not fall below countAt + 4.
    const int n = Get(body + countAt);
    if (n < 0 || n > most)
        return NOTIFY_BAD_COUNT;
    return length - entriesAt >= static_cast<long long>(n) * entrySize ? NOTIFY_ACCEPTED : NOTIFY_SHORT;
}

// The players update has no table to bound it, only the body.
NotifyCheck CheckPlayersUpdate(const BYTE* body, int length)
{
    const int n = Get(body);
    if (n < 0)
        return NOTIFY_BAD_COUNT;
    // The count has no upper limit here, so the size is worked out in 64 bits; in 32 bits a huge
    // count could wrap round to a small size and be accepted.
    const long long need = NOTIFY_PLAYERS_UPDATE_HEAD + static_cast<long long>(n) * NOTIFY_PLAYERS_UPDATE_ENTRY;
    return length >= need ? NOTIFY_ACCEPTED : NOTIFY_SHORT;
}

// The out-of-hours end times of n periods start at +60, after eight start times.
NotifyCheck CheckOutOfHours(const BYTE* body, int length)
{
    const int n = Get(body + kOutOfHoursCountAt);
    if (n < 0 || n > NOTIFY_MAX_PERIODS)
        return NOTIFY_BAD_COUNT;
    // Two periods need 60 + 4 * 2 = 68 bytes, which also covers all the start times. With none,
    // neither list is read and the 28 fixed bytes are enough.
    return length >= (n ? kOutOfHoursEndsAt + 4 * n : kOutOfHoursStartsAt) ? NOTIFY_ACCEPTED : NOTIFY_SHORT;
}
} // namespace

int NotifyMinimumLength(int code)
{
    for (const Minimum& m : kMinimums) {
        if (m.code == code)
            return m.length;
    }
    // Has to differ from 0, which is the real minimum of a code that needs no body.
    return -1;
}

NotifyCheck CheckNotification(int code, const BYTE* body, int length)
{
    const int minimum = NotifyMinimumLength(code);
    if (minimum < 0)
        return NOTIFY_NOT_FRAMEWORK;
    // A null body passes only for a code whose minimum is 0, so the reads below never meet one. A
    // negative length fails for every code.
    if (length < minimum || (minimum > 0 && !body))
        return NOTIFY_SHORT;
    // The cases are the codes whose chair or count later serves as an index or a loop limit; for
    // the others the length is enough. A new code with such a field needs its own case.
    switch (code) {
    case NTF_PLAYER_ENTERED:
        return IsChair(Get(body + kEntryChairAt)) ? NOTIFY_ACCEPTED : NOTIFY_BAD_CHAIR;
    case NTF_PLAYER_LEFT:
        return IsChair(Get(body + 4)) ? NOTIFY_ACCEPTED : NOTIFY_BAD_CHAIR;
    case NTF_RANDOM_TABLE:
        return CheckCount(body, length, kRandomTableCountAt, NOTIFY_MAX_SEATS, NOTIFY_RANDOM_TABLE_HEAD,
            PLAYER_ENTRY_SIZE);
    case NTF_PLAYERS_UPDATE:
        return CheckPlayersUpdate(body, length);
    case NTF_OUT_OF_HOURS:
        return CheckOutOfHours(body, length);
    default:
        return NOTIFY_ACCEPTED;
    }
}

int NotifyInt(const BYTE* body, int length, int offset)
{
    // The subtraction keeps a large offset from overflowing, as offset + 4 could. A result of 0
    // may be a real 0 or a field that is not there.
    return body && offset >= 0 && length - offset >= 4 ? Get(body + offset) : 0;
}

CString NotifyText(const BYTE* body, int length, int offset)
{
    if (!body || offset < 0 || offset >= length)
        return CString();
    const char* text = reinterpret_cast<const char*>(body + offset);
    // The search stops at the end of the body, so text without a terminator simply ends there:
    // from offset 4 of a 10 byte body at most 6 bytes are taken.
    const void* end = std::memchr(text, 0, static_cast<size_t>(length - offset));
    const int size = end ? static_cast<int>(static_cast<const char*>(end) - text) : length - offset;
    return CString(text, size);
}

PlayerLeftNotice ReadPlayerLeft(const BYTE* body, int length)
{
    return PlayerLeftNotice{NotifyInt(body, length, 0), NotifyInt(body, length, 4), NotifyInt(body, length, 28)};
}

int PlayersUpdateCount(const BYTE* body, int length)
{
    const int n = NotifyInt(body, length, 0);
    const int room =
        length > NOTIFY_PLAYERS_UPDATE_HEAD ? (length - NOTIFY_PLAYERS_UPDATE_HEAD) / NOTIFY_PLAYERS_UPDATE_ENTRY : 0;
    // Takes the smaller of the stated count and the whole entries that fit: a count of 5 with room
    // for 3 gives 3, and a negative count gives 0.
    return n < 0 ? 0 : n < room ? n : room;
}

PlayerScoreUpdate ReadPlayersUpdateEntry(const BYTE* body, int length, int index)
{
    const int at = NOTIFY_PLAYERS_UPDATE_HEAD + NOTIFY_PLAYERS_UPDATE_ENTRY * index;
    PlayerScoreUpdate u = {};
    u.userId = NotifyInt(body, length, at);
    u.score = NotifyInt(body, length, at + 8);
    u.silver = NotifyInt(body, length, at + 12);
    u.level = NotifyInt(body, length, at + 16);
    // The title is copied only when its whole field lies inside the body; otherwise it stays empty
    // from the zeroed struct. The copy may fill the field to its last byte, hence the termination
    // afterwards.
    if (length - (at + 20) >= static_cast<int>(sizeof u.levelTitle)) {
        std::memcpy(u.levelTitle, body + at + 20, sizeof u.levelTitle);
        TerminateTextField(u.levelTitle, sizeof u.levelTitle);
    }
    return u;
}

void ApplyScoreUpdate(PlayerRecord* record, const PlayerScoreUpdate& update)
{
    // The new values replace the old ones and are not added to them, so applying the same update
    // twice does no harm.
    record->score = update.score;
    record->silver = update.silver;
    record->level = update.level;
    CopyTextField(record->levelTitle, sizeof record->levelTitle, update.levelTitle);
}

OpeningHours ReadOpeningHours(const BYTE* body, int length)
{
    OpeningHours hours = {};
    const int n = NotifyInt(body, length, kOutOfHoursCountAt);
    // Clamped here as well as in the check, so the loop below keeps its index under
    // NOTIFY_MAX_PERIODS for any body.
    hours.count = n < 0 ? 0 : n > NOTIFY_MAX_PERIODS ? NOTIFY_MAX_PERIODS : n;
    for (int i = 0; i < hours.count; ++i) {
        hours.start[i] = NotifyInt(body, length, kOutOfHoursStartsAt + 4 * i);
        hours.end[i] = NotifyInt(body, length, kOutOfHoursEndsAt + 4 * i);
    }
    return hours;
}

CString OutOfHoursText(const OpeningHours& hours)
{
    CString text = "\xd2\xd1\xb3\xac\xb3\xf6\xcf\xde\xb6\xa8\xca\xb1\xbc\xe4\xa3\xac\xb2\xbb\xc4\xdc\xbc\xcc\xd0\xf8"
                   "\xd3\xce\xcf\xb7\xa1\xa3";
    if (hours.count <= 0)
        return text;
    text += "\xcf\xc2\xc1\xd0\xca\xb1\xbc\xe4\xb6\xce\xbf\xaa\xb7\xc5\xa3\xba\r\n\r\n";
    for (int i = 0; i < hours.count && i < NOTIFY_MAX_PERIODS; ++i) {
        CString line;
        // Each time is split at the hundreds: 930 gives 9 and 30, and 1805 gives 18 and 05, the
        // second part padded to two digits.
        line.Format("%d\xb5\xe3%02d\xb7\xd6 ~ %d\xb5\xe3%02d\xb7\xd6\r\n", hours.start[i] / 100, hours.start[i] % 100,
            hours.end[i] / 100, hours.end[i] % 100);
        text += line;
    }
    return text;
}

CString TableEndingText(int code, LPCSTR name, int limit)
{
    const char* format = nullptr;
    switch (code) {
    case NTF_SILVER_SHORT:
        format = "%s\xb5\xc4\xd2\xf8\xd7\xd3\xb2\xbb\xb9\xbb\xc1\xcb\xa3\xac\xd5\xe2\xd2\xbb\xd7\xc0\xd3\xce\xcf\xb7"
                 "\xbd\xe1\xca\xf8\xa1\xa3";
        break;
    case NTF_SCORE_SHORT:
        format = "%s\xb5\xc4\xbb\xfd\xb7\xd6\xb2\xbb\xb9\xbb\xc1\xcb\xa3\xac\xd5\xe2\xd2\xbb\xd7\xc0\xd3\xce\xcf\xb7"
                 "\xbd\xe1\xca\xf8\xa1\xa3";
        break;
    case NTF_SCORE_OVER_LIMIT:
        format = "%s\xb5\xc4\xbb\xfd\xb7\xd6\xb3\xac\xb3\xf6\xcf\xde\xd6\xc6\xa3\xac\xd5\xe2\xd2\xbb\xd7\xc0\xd3\xce"
                 "\xcf\xb7\xbd\xe1\xca\xf8\xa1\xa3";
        break;
    case NTF_TOTAL_ROUNDS_OVER:
        format = "%s\xb5\xc4\xd7\xdc\xbe\xd6\xca\xfd\xb3\xac\xb3\xf6\xcf\xde\xd6\xc6(%d\xbe\xd6)\xa3\xac\xd5\xe2\xd2\xbb"
                 "\xd7\xc0\xd3\xce\xcf\xb7\xbd\xe1\xca\xf8\xa1\xa3";
        break;
    // This text takes no name, so it is formatted here and does not go through the shared call
    // below, whose first argument is a string.
    case NTF_TABLE_ROUNDS_OVER: {
        CString text;
        text.Format("\xd5\xe2\xd2\xbb\xd7\xc0\xb5\xc4\xbe\xd6\xca\xfd\xb3\xac\xb3\xf6\xcf\xde\xd6\xc6(%d\xbe\xd6)\xa3\xac"
                    "\xd3\xce\xcf\xb7\xbd\xe1\xca\xf8\xa1\xa3",
            limit);
        return text;
    }
    default:
        return CString();
    }
    CString text;
    // The formats that reach this call begin with %s, and only the total rounds one also has %d;
    // for the rest the extra argument is ignored. A new format must keep that order.
    text.Format(format, name ? name : "", limit);
    return text;
}

int TableEndingSeconds(int code)
{
    return code == NTF_OUT_OF_HOURS || code == NTF_SERVER_TEXT || code == NTF_GAME_RESULT ? 60 : 30;
}

CString WatchEndedText(LPCSTR name)
{
    CString text;
    text.Format("%s \xd2\xd1\xbe\xad\xc0\xeb\xbf\xaa\xa3\xac\xc5\xd4\xb9\xdb\xbd\xe1\xca\xf8\xa1\xa3", name ? name : "");
    return text;
}

void SplitGameResult(const CString& text, CString* message, CString* url)
{
    // A "|" byte inside a double-byte character is no separator.
    const char* bytes = text;
    const size_t length = static_cast<size_t>(text.GetLength());
    int bar = -1;
    for (size_t p = 0; p < length; p += afx::CharSize936(bytes, p, length)) {
        if (bytes[p] == '|') {
            bar = static_cast<int>(p);
            break;
        }
    }
    // Without a bar the whole text becomes the url and the message is empty. Otherwise the first
    // bar splits it: "abc|def" gives the message "abc" and the url "def", and any later bar stays
    // in the url.
    if (bar < 0) {
        *message = CString();
        *url = text;
        return;
    }
    *message = text.Left(bar);
    *url = text.Mid(bar + 1);
}

RandomTableNotice ReadRandomTable(const BYTE* body, int length)
{
    RandomTableNotice notice = {};
    notice.tableNo = NotifyInt(body, length, kRandomTableNoAt);
    const int n = NotifyInt(body, length, kRandomTableCountAt);
    notice.count = n < 0 ? 0 : n > NOTIFY_MAX_SEATS ? NOTIFY_MAX_SEATS : n;
    for (int i = 0; i < notice.count; ++i)
        notice.userIds[i] = NotifyInt(body, length, kRandomTableIdsAt + 4 * i);
    // The game's data starts straight after the last entry, so its place depends on the count. The
    // pointers are formed without regard to the length, which is why the body must have passed
    // CheckNotification before it comes here.
    const int dataAt = NOTIFY_RANDOM_TABLE_HEAD + PLAYER_ENTRY_SIZE * notice.count;
    notice.entries = body + NOTIFY_RANDOM_TABLE_HEAD;
    notice.gameData = body + dataAt;
    notice.gameDataLength = length > dataAt ? length - dataAt : 0;
    return notice;
}

CString LevelTitleOf(const CStringArray& levelTitles, int level)
{
    // A level outside the list gives an empty title, so a level from the server can be passed in
    // unchecked.
    return level >= 0 && level < levelTitles.GetSize() ? levelTitles.GetAt(level) : CString();
}

void ApplyRandomTableNotice(const RandomTableNotice& notice, int myUserId, int* myTable, int* myChair,
    HallTables* tables, const CStringArray& levelTitles)
{
    // The position in the id list is the chair number, matching the seat index used below. When
    // this user is not listed, the chair keeps its old value although the table number still
    // changes.
    for (int i = 0; i < notice.count; ++i) {
        if (notice.userIds[i] == myUserId) {
            *myChair = i;
            break;
        }
    }
    *myTable = notice.tableNo;
    tables->block.tableNo = notice.tableNo;
    tables->block.seatedCount = notice.count;
    // Goes through every seat and not just the listed ones, so that players of the former table
    // disappear: with a count of 3, seats 0 to 2 are filled and the rest are left blank.
    for (int i = 0; i < SEAT_COUNT; ++i) {
        tables->seated[i] = PlayerRecord();
        if (i >= notice.count)
            continue;
        PlayerEntry entry;
        ReadPlayerEntry(notice.entries + PLAYER_ENTRY_SIZE * i, PLAYER_ENTRY_SIZE, &entry);
        PlayerEntryToRecord(&tables->seated[i], entry, LevelTitleOf(levelTitles, entry.level));
    }
}

namespace {
CString RecordName(const PlayerRecord* record)
{
    // The length is bounded by the field, so a name that fills it without a terminator is still
    // read correctly. An unknown player gives an empty name, and the ending text is built all the
    // same.
    return record ? CString(record->name, static_cast<int>(strnlen(record->name, sizeof record->name))) : CString();
}

void SetBox(NotifyDecision* d, const CString& text, int seconds)
{
    d->box = TRUE;
    d->boxText = text;
    d->boxSeconds = seconds;
}

void DecidePlayerLeft(const BYTE* body, int length, const NotifyFacts& facts, NotifyDecision* d)
{
    const PlayerLeftNotice notice = ReadPlayerLeft(body, length);
    const PlayerRecord* record = FindPlayerRecord(*facts.tables, notice.userId);
    // The record must still sit at the table and chair that the notice names, so a late notice
    // about a player who has since moved changes nothing. While a game is running the notice is
    // not applied at all.
    d->apply = !facts.gameRunning && record && record->tableNo == notice.tableNo && record->chairNo == notice.chair;
    // Only a watcher of this very chair gets the box. The name goes into the text now, because the
    // caller clears the record after showing it.
    if (d->apply && facts.watching && notice.chair == facts.myChair)
        SetBox(d, WatchEndedText(FormatDisplayName(facts.tables->seated[notice.chair])),
            TableEndingSeconds(NTF_PLAYER_LEFT));
}
} // namespace

NotifyDecision DecideNotification(int code, const BYTE* body, int length, const NotifyFacts& facts)
{
    NotifyDecision d = {};
    d.check = CheckNotification(code, body, length);
    // Starts as the result of the check, and the cases below can only narrow it. A code without a
    // case, such as NTF_CHAT, is therefore applied whenever its body passes, with no box and no
    // sound.
    d.apply = d.check == NOTIFY_ACCEPTED;
    if (!d.apply)
        return d;
    const int firstInt = NotifyInt(body, length, 0);
    switch (code) {
    case NTF_PLAYER_ENTERED:
        d.apply = !facts.gameRunning;
        break;
    case NTF_PLAYER_LEFT:
        DecidePlayerLeft(body, length, facts, &d);
        break;
    case NTF_WATCHER_LEFT:
        d.apply = FindPlayerRecord(*facts.tables, firstInt) != nullptr;
        break;
    case NTF_CALL_PLAYER:
        d.callSound = NotifyInt(body, length, 16) == facts.myUserId;
        break;
    case NTF_SILVER_SHORT:
    case NTF_SCORE_SHORT:
    case NTF_SCORE_OVER_LIMIT:
    case NTF_TOTAL_ROUNDS_OVER:
        // The first integer is the id of the player named in the text. Offset 12 may lie beyond
        // the body for the three codes with a minimum of 4, and NotifyInt then gives 0, which
        // their texts do not print; NTF_TOTAL_ROUNDS_OVER prints it and has a minimum of 16.
        SetBox(&d, TableEndingText(code, RecordName(FindPlayerRecord(*facts.tables, firstInt)), NotifyInt(body, length, 12)),
            TableEndingSeconds(code));
        break;
    case NTF_TABLE_ROUNDS_OVER:
        SetBox(&d, TableEndingText(code, "", NotifyInt(body, length, 8)), TableEndingSeconds(code));
        break;
    case NTF_OUT_OF_HOURS: {
        const OpeningHours hours = ReadOpeningHours(body, length);
        SetBox(&d, OutOfHoursText(hours), TableEndingSeconds(code));
        // The clamped count, not the raw one from the body, so the height the caller derives from
        // it matches the lines in the text.
        d.boxPeriods = hours.count;
        break;
    }
    case NTF_SERVER_TEXT:
        SetBox(&d, NotifyText(body, length, NOTIFY_SERVER_TEXT_AT), TableEndingSeconds(code));
        break;
    case NTF_GAME_RESULT: {
        CString message;
        SplitGameResult(NotifyText(body, length, NOTIFY_GAME_RESULT_AT), &message, &d.url);
        SetBox(&d, message, TableEndingSeconds(code));
        break;
    }
    default:
        break;
    }
    return d;
}
