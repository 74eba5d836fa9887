// The game's texts from outside bytes: two names spliced into the chat's
// look line (the chat finds the line's one tag and no other, and reads the
// line to its end in step), and a player record for the details dialog
// (every text ends inside its field). The input is read from a block of
// exactly its size, so an over-read is caught.
#include "controls/ChatMarkup.h"
#include "game/GameChatLines.h"
#include "game/PlayerDetails.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {
void Require(bool holds)
{
    if (!holds)
        std::abort();
}

void CheckLine(const CString& line, const char* tag, const char* end)
{
    int position = 0, tags = 0, last = 0;
    ChatRun run;
    while (ChatMarkup::NextRun(line, line.GetLength(), position, run)) {
        if (line.GetAt(run.start) == '<') {
            ++tags;
            Require(run.tagLength == static_cast<int>(std::strlen(tag)));
            Require(std::memcmp(line.GetString() + run.start, tag, run.tagLength) == 0);
        }
        last = run.start + run.length;
    }
    Require(tags == 1 && last == line.GetLength());
    // The fixed end is read as whole characters, from a character boundary.
    const int endLength = static_cast<int>(std::strlen(end));
    const int from = line.GetLength() - endLength;
    Require(from >= 0 && std::memcmp(line.GetString() + from, end, endLength) == 0);
    Require(ChatMarkup::CutLength(line, line.GetLength(), from) == from);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    std::memcpy(copy.get(), data, size);

    // Names: the input split at its first NUL, each part a name.
    const char* bytes = reinterpret_cast<const char*>(copy.get());
    const size_t cut = strnlen(bytes, size);
    const std::string first(bytes, cut);
    const std::string second = cut < size ? std::string(bytes + cut + 1, strnlen(bytes + cut + 1, size - cut - 1)) : "";
    for (BOOL allowed : {FALSE, TRUE})
        CheckLine(FormatLookPermissionLine(first.c_str(), allowed, second.c_str()), "<c=2906200>", "\xbf\xb4\xc5\xc6 \r\n");
    CheckLine(FormatPlayerStartedLine(first.c_str()), "<c=8421504>", " \xd2\xd1\xbe\xad\xbf\xaa\xca\xbc\r\n");

    PlayerDetails details;
    if (ReadPlayerDetails(copy.get(), size, &details)) {
        Require(size >= PLAYER_RECORD_SIZE);
        for (const DetailsField& field : details.fields)
            Require(field.strText.GetLength() < 64 && static_cast<int>(std::strlen(field.strText)) == field.strText.GetLength());
        Require(GetWatchedName(details.record).GetLength() < WATCHED_NAME_SIZE);
    } else {
        Require(size < PLAYER_RECORD_SIZE);
    }
    return 0;
}
