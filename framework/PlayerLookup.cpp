/*
 * Answers questions about players from the hall's tables and records: whether a user is a watcher,
 * and how his name is shown. Lookups are linear searches by user id over the seats and the watcher
 * slots.
 */
#include "framework/PlayerLookup.h"

#include "framework/FrameworkHelpers.h"

#include <cstring>

namespace {
const PlayerRecord* FindIn(const PlayerRecord* records, int count, int userId)
{
    // Zero marks empty slots, so searching for it would return the first free one as a player.
    if (userId == 0)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        if (records[i].userId == userId)
            return &records[i];
    }
    return nullptr;
}

// A copy cut inside its field, as the hall's texts need not end in a NUL.
CString FieldText(const char* field, size_t size)
{
    char copy[64] = {};
    CopyTextField(copy, size < sizeof copy ? size : sizeof copy, field, static_cast<int>(strnlen(field, size)));
    return CString(copy);
}
} // namespace

BOOL IsWatcherRecord(const HallTables& tables, int userId)
{
    // A seat wins: a user found in both lists does not count as a watcher.
    return !FindIn(tables.seated, SEAT_COUNT, userId) && FindIn(tables.watchers, WATCHER_COUNT, userId);
}

CString FormatDisplayName(const PlayerRecord& record)
{
    CString name = FieldText(record.name, sizeof record.name);
    CString second = FieldText(record.secondName, sizeof record.secondName);
    if (second.IsEmpty())
        return name;
    CString shown;
    shown.Format("%s[%s]", static_cast<LPCSTR>(name), static_cast<LPCSTR>(second));
    return shown;
}
