/*
 * Holds the player list's decisions and text building, and decodes two kinds of raw bytes that
 * reach it. Integers are read from bodies at fixed offsets, so the length must be checked before
 * any entry is read: CheckPlayersUpdate has to succeed before PlayersUpdateUserId is called, while
 * ReadChairResults does its own check. Its results are then stored one chair at a time in the
 * player records.
 */
#include "framework/PlayerListRules.h"

#include "framework/FrameworkHelpers.h"

#include <cstring>

const char PLAYER_COLUMN_NAME[] = "\xd3\xc3\xbb\xa7\xc3\xfb";
const char PLAYER_COLUMN_LEVEL[] = "\xbc\xb6\xb1\xf0";
const char PLAYER_COLUMN_SCORE[] = "\xbb\xfd\xb7\xd6";
const char PLAYER_COLUMN_SILVER[] = "\xd2\xf8\xd7\xd3";
const char PLAYER_COLUMN_WATCHED[] = "\xc5\xd4\xb9\xdb\xb6\xd4\xcf\xf3";

namespace {
const char kNormalColumns[] = "\xd3\xc3\xbb\xa7\xc3\xfb|140|0|\xbc\xb6\xb1\xf0|60|0|\xbb\xfd\xb7\xd6|80|0|"
                              "\xd2\xf8\xd7\xd3|60|0|\xc5\xd4\xb9\xdb\xb6\xd4\xcf\xf3|100|0|";
const char kSilverFirstColumns[] = "\xd3\xc3\xbb\xa7\xc3\xfb|140|0|\xd2\xf8\xd7\xd3|80|0|\xbc\xb6\xb1\xf0|60|0|"
                                   "\xbb\xfd\xb7\xd6|60|0|\xc5\xd4\xb9\xdb\xb6\xd4\xcf\xf3|100|0|";

// Builds the value from single bytes, so the offset needs no alignment and the host's byte order
// does not matter. The caller must have checked that four bytes are there.
i32 IntAt(const BYTE* bytes, int offset)
{
    const BYTE* b = bytes + offset;
    return static_cast<i32>(static_cast<u32>(b[0]) | static_cast<u32>(b[1]) << 8 | static_cast<u32>(b[2]) << 16 |
                            static_cast<u32>(b[3]) << 24);
}

// A null value is formatted as an empty text, which keeps a null pointer away from %s.
CString Formatted(LPCSTR format, LPCSTR value)
{
    CString text;
    text.Format(format, value ? value : "");
    return text;
}
} // namespace

LPCSTR PlayerColumnSpec(BOOL bSilverFirst) { return bSilverFirst ? kSilverFirstColumns : kNormalColumns; }

BOOL IsListablePlayer(const PlayerRecord& record) { return record.userId != 0 && record.name[0] != '\0'; }

CString AddressText(LPCSTR name) { return Formatted("%s,", name); }

CString MenuLevelText(LPCSTR level) { return Formatted("\xbc\xb6\xb1\xf0\xa3\xba%s", level); }

CString MenuScoreText(LPCSTR score) { return Formatted("\xbb\xfd\xb7\xd6\xa3\xba%s\xb7\xd6", score); }

CString MenuSilverText(LPCSTR silver) { return Formatted("\xd2\xf8\xd7\xd3\xa3\xba%s\xc1\xbd", silver); }

BOOL IsCallAllowed(int myUserId, int selectedUserId, BOOL bIAmWatching, BOOL bSelectedIsWatcher)
{
    return selectedUserId != myUserId && !bIAmWatching && !bSelectedIsWatcher;
}

// On failure count is left untouched.
BOOL CheckPlayersUpdate(const BYTE* body, int length, int* count)
{
    if (!body || length < PLAYERS_UPDATE_HEAD)
        return FALSE;
    const i32 n = IntAt(body, 0);
    // Dividing the length, not multiplying the count, keeps a huge count from overflowing. A body
    // of 124 bytes has room for (124 - 20) / 52 = 2 entries, so a count of 3 is refused; bytes
    // left over behind the entries are accepted.
    if (n < 0 || n > (length - PLAYERS_UPDATE_HEAD) / PLAYERS_UPDATE_ENTRY)
        return FALSE;
    *count = n;
    return TRUE;
}

// Entry 1 starts at 20 + 52 = 72. The index is not checked here and must be below the count found.
int PlayersUpdateUserId(const BYTE* body, int index)
{
    return IntAt(body, PLAYERS_UPDATE_HEAD + PLAYERS_UPDATE_ENTRY * index);
}

// The caller's array needs room for RESULT_MAX_CHAIRS results, since the count comes from the
// record.
int ReadChairResults(const BYTE* record, int length, ChairResult* results)
{
    // The full 544 bytes are required even when the count is small, so no offset below can pass
    // the end.
    if (!record || length < RESULT_RECORD_MIN)
        return 0;
    i32 n = IntAt(record, RESULT_CHAIR_COUNT_OFFSET);
    if (n < 0)
        n = 0;
    if (n > RESULT_MAX_CHAIRS)
        n = RESULT_MAX_CHAIRS;
    for (int i = 0; i < n; ++i) {
        ChairResult& r = results[i];
        // The values lie in one array per kind, not chair by chair: chair 2 has its level at 384 +
        // 8 = 392 and its title at 416 + 32 = 448.
        r.level = IntAt(record, RESULT_LEVEL_OFFSET + 4 * i);
        std::memcpy(r.levelTitle, record + RESULT_TITLE_OFFSET + RESULT_TITLE_SIZE * i, RESULT_TITLE_SIZE);
        // The 16 copied bytes may hold no NUL.
        TerminateTextField(r.levelTitle, sizeof r.levelTitle);
        // Wrapping, not overflowing, on absurd values from outside.
        r.score = static_cast<i32>(static_cast<u32>(IntAt(record, RESULT_SCORE_BEFORE_OFFSET + 4 * i)) +
                                   static_cast<u32>(IntAt(record, RESULT_SCORE_CHANGE_OFFSET + 4 * i)));
        // Like the score, silver arrives as the value before the round and its change: 500 and
        // -120 are stored as 380.
        r.silver = static_cast<i32>(static_cast<u32>(IntAt(record, RESULT_SILVER_BEFORE_OFFSET + 4 * i)) +
                                    static_cast<u32>(IntAt(record, RESULT_SILVER_CHANGE_OFFSET + 4 * i)));
    }
    return n;
}

// Overwrites with final values, so applying the same result twice does no harm.
void ApplyChairResult(PlayerRecord* record, const ChairResult& result)
{
    record->level = result.level;
    CopyTextField(record->levelTitle, sizeof record->levelTitle, result.levelTitle);
    record->score = result.score;
    record->silver = result.silver;
}
