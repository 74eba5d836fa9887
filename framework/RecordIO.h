// Field-by-field transfer between a wire record and its struct: 32-bit
// little-endian integers, fixed texts, and bytes that are only carried. One
// field list per record serves both directions, in the order of the layout:
//
//     template <class IO, class R> void Transfer(IO& io, R& r) { io(r.a); io(r.text); }
//
// The caller checks the record's length before transferring.
#pragma once

#include "afx/afxtypes.h"
#include "framework/FrameworkHelpers.h"

#include <cstddef>
#include <cstring>

class CRecordReader {
public:
    explicit CRecordReader(const BYTE* bytes) : m_bytes(bytes) {}

    void operator()(i32& value)
    {
        const BYTE* b = m_bytes + m_offset;
        value = static_cast<i32>(static_cast<u32>(b[0]) | static_cast<u32>(b[1]) << 8 |
                                 static_cast<u32>(b[2]) << 16 | static_cast<u32>(b[3]) << 24);
        m_offset += 4;
    }
    template <size_t N>
    void operator()(i32 (&values)[N])
    {
        for (i32& v : values)
            (*this)(v);
    }
    // Texts come from other programs: one without its NUL is cut inside the field.
    template <size_t N>
    void operator()(char (&text)[N])
    {
        std::memcpy(text, m_bytes + m_offset, N);
        TerminateTextField(text, N);
        m_offset += N;
    }
    template <size_t N>
    void operator()(BYTE (&bytes)[N])
    {
        std::memcpy(bytes, m_bytes + m_offset, N);
        m_offset += N;
    }
    size_t Offset() const { return m_offset; }

private:
    const BYTE* m_bytes;
    size_t m_offset = 0;
};

class CRecordWriter {
public:
    explicit CRecordWriter(BYTE* bytes) : m_bytes(bytes) {}

    void operator()(const i32& value)
    {
        BYTE* b = m_bytes + m_offset;
        const u32 v = static_cast<u32>(value);
        b[0] = static_cast<BYTE>(v);
        b[1] = static_cast<BYTE>(v >> 8);
        b[2] = static_cast<BYTE>(v >> 16);
        b[3] = static_cast<BYTE>(v >> 24);
        m_offset += 4;
    }
    template <size_t N>
    void operator()(const i32 (&values)[N])
    {
        for (const i32& v : values)
            (*this)(v);
    }
    template <size_t N>
    void operator()(const char (&text)[N])
    {
        std::memcpy(m_bytes + m_offset, text, N);
        m_offset += N;
    }
    template <size_t N>
    void operator()(const BYTE (&bytes)[N])
    {
        std::memcpy(m_bytes + m_offset, bytes, N);
        m_offset += N;
    }
    size_t Offset() const { return m_offset; }

private:
    BYTE* m_bytes;
    size_t m_offset = 0;
};
