/*
 * Checks a whole enter payload against its own counts and then copies it into the hall tables,
 * where the lookups find players by user id. ApplyEnterPayload does its tests on local copies, so
 * an early return changes nothing for the caller.
 */
#include "framework/EnterPayload.h"

#include "foundation/Helpers.h"

#include <cstring>

namespace {
const BYTE* RecordAt(const BYTE* payload, int index)
{
    // Seated and watcher records form one run, so watcher i has the index seated + i.
    return payload + ENTER_PAYLOAD_HEAD_SIZE + static_cast<size_t>(index) * PLAYER_RECORD_SIZE;
}
}

int ApplyEnterPayload(const BYTE* payload, size_t length, HallTables* tables, CStringArray* levelTitles)
{
    if (!payload || length < ENTER_PAYLOAD_HEAD_SIZE)
        return ENTER_SHORT_HEAD;
    HallEnterInfo info;
    HallTableBlock block;
    ReadHallEnterInfo(payload, length, &info);
    ReadHallTableBlock(payload + HALL_ENTER_INFO_SIZE, length - HALL_ENTER_INFO_SIZE, &block);
    const int seated = block.seatedCount;
    const int watchers = block.watcherCount;
    if (seated < 0 || seated > SEAT_COUNT)
        return ENTER_BAD_SEATED_COUNT;
    if (watchers < 0 || watchers > WATCHER_COUNT)
        return ENTER_BAD_WATCHER_COUNT;
    // The counts are already limited to 8 and 64, so this adds up at most 72 records and cannot
    // overflow.
    const size_t recordsEnd = ENTER_PAYLOAD_HEAD_SIZE + static_cast<size_t>(seated + watchers) * PLAYER_RECORD_SIZE;
    const size_t end = recordsEnd + (info.levelTitleFlag ? LEVEL_TITLE_BLOCK_SIZE : 0);
    if (length < end)
        return ENTER_SHORT_RECORDS;
    // Chairs are checked here before any seat is stored. If two records name the same chair, the
    // later one wins.
    PlayerRecord seats[SEAT_COUNT];
    for (int i = 0; i < seated; ++i) {
        ReadPlayerRecord(RecordAt(payload, i), PLAYER_RECORD_SIZE, &seats[i]);
        if (seats[i].chairNo < 0 || seats[i].chairNo >= SEAT_COUNT)
            return ENTER_BAD_CHAIR;
    }

    tables->info = info;
    tables->block = block;
    for (int i = 0; i < seated; ++i)
        tables->seated[seats[i].chairNo] = seats[i];
    // Slots past the watcher count keep their earlier contents.
    for (int i = 0; i < watchers; ++i)
        ReadPlayerRecord(RecordAt(payload, seated + i), PLAYER_RECORD_SIZE, &tables->watchers[i]);
    if (levelTitles) {
        levelTitles->RemoveAll();
        if (info.levelTitleFlag)
            ParseLevelTitles(payload + recordsEnd, levelTitles);
    }
    return ENTER_TAKEN;
}

void ParseLevelTitles(const BYTE* block, CStringArray* levelTitles)
{
    char text[LEVEL_TITLE_BLOCK_SIZE + 1];
    std::memcpy(text, block, LEVEL_TITLE_BLOCK_SIZE);
    // The block need not end in a NUL, so the copy has one byte more for it.
    text[LEVEL_TITLE_BLOCK_SIZE] = '\0';
    char* pieces[LEVEL_TITLE_PIECES];
    const int count = SplitByBar(text, pieces, LEVEL_TITLE_PIECES, nullptr);
    levelTitles->RemoveAll();
    // Stopping at the first empty piece keeps the index equal to the level: "A|B||C" gives A and
    // B.
    for (int i = 0; i < count && pieces[i][0] != '\0'; ++i)
        levelTitles->Add(pieces[i]);
}

const PlayerRecord* FindPlayerRecord(const HallTables& tables, int userId)
{
    if (userId == 0)
        return nullptr;
    for (const PlayerRecord& r : tables.seated)
        if (r.userId == userId)
            return &r;
    for (const PlayerRecord& r : tables.watchers)
        if (r.userId == userId)
            return &r;
    return nullptr;
}

BOOL EnterInfoNamesMe(const HallTables& tables, const HandOffRecord& me)
{
    const PlayerRecord* mine = FindPlayerRecord(tables, me.userId);
    // Being found is not enough: a matching chair with a different watcher flag still gives FALSE.
    return mine && mine->watcher == me.watcher && mine->chairNo == me.chairNo;
}
