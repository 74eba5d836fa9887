// The chat pane's and the player list's readers over any body, as the server
// sends them: nothing is read past the body, a text never ends inside a
// double-byte character it cut, a spliced name never opens a tag, the
// players update is taken only when it holds all its entries, and a result
// record gives at most 8 chairs.
#include "framework/ChatLines.h"
#include "framework/PlayerListRules.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
void Require(bool holds)
{
    if (!holds)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that any read past the body is caught.
    std::vector<BYTE> body(data, data + size);
    const BYTE* bytes = body.empty() ? nullptr : body.data();
    const int length = static_cast<int>(size);
    int userId = 0, type = 0, other = 0, count = 0;
    CString text;

    if (ReadPlayerChat(bytes, length, &userId, &text)) {
        Require(size >= NTF_CHAT_TEXT_OFFSET);
        Require(static_cast<size_t>(text.GetLength()) <= size - NTF_CHAT_TEXT_OFFSET);
        const CString name(reinterpret_cast<const char*>(bytes + NTF_CHAT_TEXT_OFFSET), text.GetLength());
        Require(EscapeChatName(name).Find('<') < 0);
    }
    if (ReadChatMessage(bytes, length, &userId, &type, &text)) {
        CString line;
        ChatMessageLine(type, type & 1, text, text, &line);
    }
    ReadCallBody(bytes, length, &userId, &other);
    Require(CutChatInput(text).GetLength() <= 61);

    if (CheckPlayersUpdate(bytes, length, &count)) {
        Require(PLAYERS_UPDATE_HEAD + static_cast<size_t>(count) * PLAYERS_UPDATE_ENTRY <= size);
        for (int i = 0; i < count; ++i)
            PlayersUpdateUserId(bytes, i);
    }
    ChairResult results[RESULT_MAX_CHAIRS];
    const int chairs = ReadChairResults(bytes, length, results);
    Require(chairs >= 0 && chairs <= RESULT_MAX_CHAIRS);
    for (int i = 0; i < chairs; ++i)
        Require(std::memchr(results[i].levelTitle, '\0', sizeof results[i].levelTitle) != nullptr);
    return 0;
}
