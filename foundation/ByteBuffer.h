// The network library's growable byte queue: append at the back, put in
// front, read and drop from the front. The block grows in whole kilobytes,
// never shrinks, and is kept for reuse.
#pragma once

#include "afx/afxtypes.h"

class CByteBuffer {
public:
    CByteBuffer() = default;
    virtual ~CByteBuffer();
    CByteBuffer(const CByteBuffer&) = delete;
    CByteBuffer& operator=(const CByteBuffer&) = delete;

    u32 GetLength() const { return static_cast<u32>(m_end - m_begin); }
    u32 GetCapacity() const { return m_capacity; }
    BYTE* GetData(u32 offset = 0) const { return m_begin + offset; }

    // n, or 0 (with nothing written) when the length would pass 4 GiB or memory runs out.
    u32 Append(const void* source, u32 n);
    u32 Prepend(const void* source, u32 n);
    // 0 when n exceeds the capacity; otherwise n cut to the length.
    u32 Read(void* target, u32 n);
    u32 Discard(u32 n);
    void Clear();
    // The new capacity when the block grew, otherwise 0.
    u32 Reserve(u32 n);
    u32 EnsureBlock(u32 n);

private:
    // Room for the length plus n more bytes; false when it cannot be had.
    bool MakeRoom(u32 n);
    u32 Grow(u32 n);

    BYTE* m_begin = nullptr;
    BYTE* m_end = nullptr;
    u32 m_capacity = 0;
};
