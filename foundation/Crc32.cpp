/*
 * Computes a CRC-32 one byte at a time from a 256-entry table. Update carries the raw register
 * between calls, so data can come in pieces; Compute adds the start value and final complement, or
 * starts a worker when given a live window.
 */
#include "foundation/Crc32.h"

namespace {
DWORD Reflect(DWORD value, int bits)
{
    DWORD result = 0;
    for (int i = 0; i < bits; ++i) {
        if (value & (1u << i))
            result |= 1u << (bits - 1 - i);
    }
    return result;
}
}

void CCrc32::BuildTable()
{
    const DWORD polynomial = 0x04C11DB7;
    for (DWORD i = 0; i < 256; ++i) {
        DWORD r = Reflect(i, 8) << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r << 1) ^ ((r & 0x80000000u) ? polynomial : 0);
        // Reflecting both the index and the result fits this left-shifting division to Update's
        // right-shifting loop.
        m_table[i] = Reflect(r, 32);
    }
}

void CCrc32::Update(const BYTE* data, DWORD length, DWORD* crc) const
{
    DWORD r = *crc;
    for (DWORD i = 0; i < length; ++i)
        r = (r >> 8) ^ m_table[(r ^ data[i]) & 0xFF];
    *crc = r;
}

DWORD_PTR CCrc32::Compute(const BYTE* data, DWORD length, HWND progress)
{
    if (!data || length == 0)
        return 0;
#ifdef _WIN32
    if (progress && IsWindow(progress))
        return StartWorker(data, length, progress);
#else
    (void)progress; // no windows natively: never a valid progress window
#endif
    DWORD crc = 0xFFFFFFFF;
    Update(data, length, &crc);
    return ~crc;
}
