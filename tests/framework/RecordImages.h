// Hand-built byte images of wire records, for checking the readers and
// writers byte by byte without using them.
#pragma once

#include "afx/afxtypes.h"

#include <cstring>
#include <string>
#include <vector>

namespace test {
// Bytes that differ from their neighbours, so a field read from the wrong
// place or carried wrongly shows.
inline std::vector<BYTE> Pattern(size_t size, BYTE seed)
{
    std::vector<BYTE> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(seed + i * 31);
    return bytes;
}

inline void PutInt(std::vector<BYTE>& bytes, size_t offset, i32 value)
{
    const u32 v = static_cast<u32>(value);
    for (size_t i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<BYTE>(v >> (8 * i));
}

inline i32 GetInt(const std::vector<BYTE>& bytes, size_t offset)
{
    u32 v = 0;
    for (size_t i = 0; i < 4; ++i)
        v |= static_cast<u32>(bytes.at(offset + i)) << (8 * i);
    return static_cast<i32>(v);
}

// The text and its NUL; the rest of the field keeps what it held.
inline void PutText(std::vector<BYTE>& bytes, size_t offset, const std::string& text)
{
    std::memcpy(&bytes.at(offset), text.c_str(), text.size() + 1);
}

inline std::string Slice(const std::vector<BYTE>& bytes, size_t offset, size_t length)
{
    return std::string(reinterpret_cast<const char*>(&bytes.at(offset)), length);
}
}
