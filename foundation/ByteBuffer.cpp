/*
 * Keeps the queued bytes at the front of one heap block, from m_begin up to m_end. Adding bytes
 * first gets space through MakeRoom; removing them moves the rest down, so the data starts at
 * m_begin again. Growth replaces the block, which makes pointers from GetData stale.
 */
#include "foundation/ByteBuffer.h"

#include <cstdlib>
#include <cstring>

namespace {
const u32 kBlockUnit = 1024;
}

CByteBuffer::~CByteBuffer() { std::free(m_begin); }

u32 CByteBuffer::Grow(u32 n)
{
    // The rounding below adds 1023 first, and that sum must not wrap; 1025 becomes 2048.
    if (n > 0xFFFFFFFFu - (kBlockUnit - 1))
        return 0;
    const u32 capacity = (n + kBlockUnit - 1) / kBlockUnit * kBlockUnit;
    // The old block is freed only after the copy, so a failed allocation leaves the contents
    // intact.
    BYTE* block = static_cast<BYTE*>(std::malloc(capacity));
    if (!block)
        return 0;
    const u32 length = GetLength();
    if (length)
        std::memcpy(block, m_begin, length);
    std::free(m_begin);
    m_begin = block;
    m_end = block + length;
    m_capacity = capacity;
    return capacity;
}

u32 CByteBuffer::Reserve(u32 n) { return m_capacity < n ? Grow(n) : 0; }

u32 CByteBuffer::EnsureBlock(u32 n) { return GetLength() < n && m_capacity < n ? Grow(n) : 0; }

bool CByteBuffer::MakeRoom(u32 n)
{
    const u32 length = GetLength();
    if (n > 0xFFFFFFFFu - length)
        return false;
    return m_capacity >= length + n || Reserve(length + n) != 0;
}

u32 CByteBuffer::Append(const void* source, u32 n)
{
    if (n == 0)
        return 0;
    if (!source || !MakeRoom(n))
        return 0;
    std::memcpy(m_end, source, n);
    m_end += n;
    return n;
}

u32 CByteBuffer::Prepend(const void* source, u32 n)
{
    if (n == 0)
        return 0;
    if (!source || !MakeRoom(n))
        return 0;
    // The ranges may overlap, hence memmove. source must lie outside this buffer, since growth
    // frees the old block and this shift moves its bytes.
    std::memmove(m_begin + n, m_begin, GetLength());
    std::memcpy(m_begin, source, n);
    m_end += n;
    return n;
}

u32 CByteBuffer::Read(void* target, u32 n)
{
    if (n > m_capacity)
        return 0;
    if (n > GetLength())
        n = GetLength();
    if (n && target)
        std::memcpy(target, m_begin, n);
    // A null target still drops the bytes, just without copying them.
    return Discard(n);
}

u32 CByteBuffer::Discard(u32 n)
{
    if (n > m_capacity)
        return 0;
    const u32 length = GetLength();
    if (n > length)
        n = length;
    if (n == 0)
        return 0;
    std::memmove(m_begin, m_begin + n, length - n);
    m_end -= n;
    return n;
}

void CByteBuffer::Clear()
{
    m_end = m_begin;
    EnsureBlock(kBlockUnit);
}
