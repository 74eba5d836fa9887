// The chat mark-up over any bytes another client might send: the runs tile
// the line, every tag ends at its first '>', and every value cut from a tag is
// whole characters within its bound. The input is read from a block of exactly
// its size, so an over-read is caught.
#include "controls/ChatMarkup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
void Require(bool holds)
{
    if (!holds)
        std::abort();
}

// A cut value is a prefix of whole characters: cutting it again keeps it all.
void CheckValue(const char* value, int maxBytes)
{
    const int length = static_cast<int>(std::strlen(value));
    Require(length <= maxBytes);
    Require(ChatMarkup::CutLength(value, length, length) == length);
}

void CheckTag(const char* tag, int length)
{
    Require(tag[0] == '<' && tag[length - 1] == '>');
    for (BOOL links : {FALSE, TRUE}) {
        ChatTagFormat format;
        ChatMarkup::ParseTag(tag, length, 300, links, format);
        Require(format.height <= 300);
        CheckValue(format.face, CHAT_FACE_MAX);
        CheckValue(format.target, CHAT_TARGET_MAX);
        Require(links || !(format.effects & CHAT_EFFECT_LINK));
        Require(!format.hasEmoticon || (format.emoticon >= -99 && format.emoticon <= 999));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 16)
        return 0;
    std::unique_ptr<char[]> line(new char[size ? size : 1]);
    std::memcpy(line.get(), data, size);
    const int length = static_cast<int>(size);
    int position = 0;
    int expected = 0;
    ChatRun run;
    while (ChatMarkup::NextRun(line.get(), length, position, run)) {
        Require(run.start == expected && run.length > 0 && run.start + run.length == position);
        Require(run.tagLength <= run.length);
        if (run.tagLength > 0)
            CheckTag(line.get() + run.start, run.tagLength);
        expected = position;
    }
    Require(position == length);
    return 0;
}
