/*
 * Turns the bytes of a player record into the texts of a details dialog. ReadPlayerDetails parses
 * them into a local record, closes the watched name with a NUL and builds one text per control.
 * That name lives in a part of the record without members of its own, so it is reached by offset,
 * for writing by SetWatchedName and for reading by GetWatchedName.
 */
#include "game/PlayerDetails.h"

#include "framework/FrameworkHelpers.h"
#include "resources/resource.h"

#include <cstring>

static_assert(WATCHED_NAME_OFFSET >= offsetof(PlayerRecord, unread172) &&
                  WATCHED_NAME_OFFSET + WATCHED_NAME_SIZE <= PLAYER_RECORD_SIZE,
    "the watched name lies in the record's unread bytes");

namespace {
char* WatchedField(PlayerRecord& record)
{
    // The constant counts from the start of the record, the array from its own start, hence the
    // subtraction.
    return reinterpret_cast<char*>(record.unread172 + (WATCHED_NAME_OFFSET - offsetof(PlayerRecord, unread172)));
}

CString Number(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

// Needs games above 0, which both callers check. The casts keep the fraction: 1 of 8 gives
// "12.50%".
CString Rate(long long part, long long games)
{
    CString text;
    text.Format("%.2f%%", static_cast<double>(part) / static_cast<double>(games) * 100.0);
    return text;
}

CString Mark(i32 value) { return value ? CString("\xca\xc7") : CString(); }
} // namespace

long long GamesPlayed(const PlayerRecord& r)
{
    // Widening the first count makes both additions run in long long, so three large int counts
    // cannot overflow.
    return static_cast<long long>(r.carried120[0]) + r.carried120[1] + r.carried120[2];
}

// A sum of counts from outside that is not above 0 counts as no game played.
CString FormatDisconnectRate(const PlayerRecord& r)
{
    const long long games = GamesPlayed(r);
    return games > 0 ? Rate(r.carried112, games) : CString("0.00%");
}

CString FormatWinRate(const PlayerRecord& r)
{
    const long long games = GamesPlayed(r);
    // Draws count as games: 3 wins, 4 losses and 1 draw give "37.50%".
    return games > 0 ? Rate(r.carried120[0], games) : CString("100%");
}

BOOL ReadPlayerDetails(const BYTE* bytes, size_t length, PlayerDetails* details)
{
    PlayerRecord r;
    if (!bytes || !ReadPlayerRecord(bytes, length, &r))
        return FALSE;
    TerminateTextField(WatchedField(r), WATCHED_NAME_SIZE);
    char wealth[64];
    CString silver;
    silver.Format("%d\xc1\xbd", r.silver);
    // The list must have DETAILS_FIELDS entries. One too few still compiles and leaves a last
    // entry with control id 0 and no text.
    const DetailsField fields[DETAILS_FIELDS] = {
        {IDC_DETAILS_NAME, r.name},
        {IDC_DETAILS_SECOND_NAME, r.secondName},
        {IDC_DETAILS_WEALTH, GetWealthTitle(r.silver, wealth, sizeof wealth)},
        {IDC_DETAILS_SILVER, silver},
        {IDC_DETAILS_LEVEL, r.levelTitle},
        {IDC_DETAILS_SCORE, Number(r.score)},
        {IDC_DETAILS_EXPERIENCE, Number(r.minutes)},
        {IDC_DETAILS_DISCONNECTS, FormatDisconnectRate(r)},
        {IDC_DETAILS_SPEED, Number(r.carried116)},
        {IDC_DETAILS_WINS, Number(r.carried120[0])},
        {IDC_DETAILS_LOSSES, Number(r.carried120[1])},
        {IDC_DETAILS_DRAWS, Number(r.carried120[2])},
        {IDC_DETAILS_WIN_RATE, FormatWinRate(r)},
        {IDC_DETAILS_FRIEND, Mark(r.friendMark)},
        {IDC_DETAILS_UNWELCOME, Mark(r.unwelcomeMark)},
        {IDC_DETAILS_WATCHING, GetWatchedName(r)},
    };
    // The output is first written here, so a failed read leaves the caller's details as they were.
    details->record = r;
    for (int i = 0; i < DETAILS_FIELDS; ++i)
        details->fields[i] = fields[i];
    return TRUE;
}

void SetWatchedName(PlayerRecord& record, const CString (&seatNames)[4])
{
    if (!record.watcher)
        return;
    const int chair = record.chairNo;
    const BOOL valid = chair >= 0 && chair < 4;
    CopyTextField(WatchedField(record), WATCHED_NAME_SIZE, valid ? static_cast<LPCSTR>(seatNames[chair]) : "");
}

CString GetWatchedName(const PlayerRecord& record)
{
    const char* field = reinterpret_cast<const char*>(
        record.unread172 + (WATCHED_NAME_OFFSET - offsetof(PlayerRecord, unread172)));
    // The length is bounded because a record that did not come through ReadPlayerDetails may fill
    // the field without a NUL.
    return CString(field, static_cast<int>(strnlen(field, WATCHED_NAME_SIZE)));
}
