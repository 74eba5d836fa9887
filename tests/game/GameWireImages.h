// Byte images of the game's bodies, built by hand: a zeroed block with
// 32-bit little-endian words and texts put at their offsets.
#pragma once

#include "afx/afxtypes.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace gamewire {

typedef std::vector<BYTE> Bytes;

inline void PutWord(Bytes& b, size_t at, int value)
{
    const u32 v = static_cast<u32>(value);
    for (int i = 0; i < 4; ++i)
        b.at(at + i) = static_cast<BYTE>(v >> (8 * i));
}

inline Bytes Image(size_t size, std::initializer_list<std::pair<size_t, int>> words)
{
    Bytes b(size, 0);
    for (const auto& w : words)
        PutWord(b, w.first, w.second);
    return b;
}

inline void PutText(Bytes& b, size_t at, const std::string& text)
{
    std::memcpy(b.data() + at, text.data(), text.size());
}

inline void PutIds(Bytes& b, size_t at, std::initializer_list<int> ids)
{
    for (int id : ids) {
        PutWord(b, at, id);
        at += 4;
    }
}

} // namespace gamewire
