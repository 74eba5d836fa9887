/*
 * Turns the hall's command line into a record and writes such a record back for a relaunch.
 * Parsing strips the outer quotes, splits at the bars and converts each piece by its index, so the
 * reader and the writer must keep the same field order. In between, the record's last three fields
 * seed the enter information, and the relaunch line takes them from there, not from the record.
 */
#include "framework/HandOff.h"

#include "foundation/Helpers.h"
#include "framework/FrameworkHelpers.h"

#include <cstring>
#include <string>

namespace {
enum { HANDOFF_SPLIT_PIECES = 30 };

// Looks no further than the first NUL, so a bar in leftover bytes behind the text does not count.
bool HoldsBar(const char* text, size_t size)
{
    const size_t length = strnlen(text, size);
    return std::memchr(text, '|', length) != nullptr;
}
}

BOOL ParseHandOffRecord(LPCSTR commandLine, int defaultPort, HandOffRecord* record)
{
    if (!record)
        return FALSE;
    // A line rejected below leaves a zeroed record, not old values.
    std::memset(record, 0, sizeof *record);
    std::string line = commandLine ? commandLine : "";
    if (!line.empty() && line[0] == '"') {
        line.erase(0, 1);
        // The last character is taken to be the closing quote.
        if (!line.empty())
            line.pop_back();
    }
    char* pieces[HANDOFF_SPLIT_PIECES];
    const int count = SplitByBar(&line[0], pieces, HANDOFF_SPLIT_PIECES, nullptr);
    if (count < HANDOFF_MIN_FIELDS)
        return FALSE;
    // Pieces from count on were never set; this keeps a short record from reading them.
    auto field = [&](int i) -> LPCSTR { return i < count ? pieces[i] : ""; };
    HandOffRecord& r = *record;
    r.gameId = TextToInt(field(0));
    CopyTextField(r.serverAddress, sizeof r.serverAddress, field(1));
    r.roomId = TextToInt(field(2));
    r.hallWindow = static_cast<DWORD>(TextToInt(field(3)));
    r.field4 = TextToInt(field(4));
    r.userId = TextToInt(field(5));
    r.tableNo = TextToInt(field(6));
    r.chairNo = TextToInt(field(7));
    r.watcher = TextToInt(field(8));
    r.relaunchMarker = TextToInt(field(9));
    CopyTextField(r.caption, sizeof r.caption, field(10));
    r.serverPort = TextToInt(field(11));
    if (r.serverPort == 0)
        r.serverPort = defaultPort;
    r.optionWord1 = TextToInt(field(12));
    r.optionWord2 = TextToInt(field(13));
    r.field14 = TextToInt(field(14));
    return TRUE;
}

void SeedEnterInfo(const HandOffRecord& record, HallEnterInfo* info)
{
    info->optionWord1 = record.optionWord1;
    info->optionWord2 = record.optionWord2;
    info->handOffField14 = record.field14;
}

BOOL FormatRelaunchRecord(const HandOffRecord& r, const HallEnterInfo& info, CString* line)
{
    line->Empty();
    // The other fields are printed as numbers and cannot hold a bar.
    if (HoldsBar(r.serverAddress, sizeof r.serverAddress) || HoldsBar(r.caption, sizeof r.caption))
        return FALSE;
    // The length is measured within the field, so a text that fills all 32 bytes without a NUL is
    // not read past its end.
    const CString server(r.serverAddress, static_cast<int>(strnlen(r.serverAddress, sizeof r.serverAddress)));
    const CString caption(r.caption, static_cast<int>(strnlen(r.caption, sizeof r.caption)));
    line->Format("\"%d|%s|%d|%d|%d|%d|%d|%d|%d|%d|%s|%d|%d|%d|%d\"", r.gameId, server.GetString(), r.roomId,
                 static_cast<int>(r.hallWindow), r.field4, r.userId, r.tableNo, r.chairNo, 0, 1, caption.GetString(),
                 r.serverPort, info.optionWord1, info.optionWord2, info.handOffField14);
    return TRUE;
}
