/*
 * Packs the facts about how a stay ended into the hall's status notice. The whole buffer is zeroed
 * first and nine slots are then filled by index, so ints 9 to 46 go out as zero.
 */
#include "framework/HallStatusNotice.h"

#include <cstring>

namespace {
void PutInt(BYTE* out, int index, u32 value)
{
    BYTE* p = out + 4 * index;
    // Low byte first whatever the host's order: 0x0102 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(value >> (8 * i));
}
} // namespace

void FormatHallStatusNotice(const HandOffRecord& record, const HallStatusFacts& facts, BYTE* out)
{
    std::memset(out, 0, HALL_STATUS_NOTICE_SIZE);
    PutInt(out, 0, facts.window);
    PutInt(out, 1, static_cast<u32>(record.userId));
    PutInt(out, 2, static_cast<u32>(record.tableNo));
    PutInt(out, 3, static_cast<u32>(record.chairNo));
    PutInt(out, 4, static_cast<u32>(facts.neededMajor));
    PutInt(out, 5, static_cast<u32>(record.watcher));
    PutInt(out, 6, facts.gameDropped ? 1u : 0u);
    PutInt(out, 7, static_cast<u32>(record.gameId));
    PutInt(out, 8, static_cast<u32>(facts.neededMinor));
}
