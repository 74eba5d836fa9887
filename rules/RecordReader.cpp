/*
 * Decodes a bounded buffer front to back; each read goes through Take, whose failure is sticky, so
 * one look at Failed after a series of reads is enough.
 */
#include "rules/RecordReader.h"

#include <cstring>

CRecordReader::CRecordReader(const BYTE* in, int size)
    : m_pIn(in), m_nSize(in && size > 0 ? size : 0), m_nPosition(0), m_bFailed(FALSE)
{
}

const BYTE* CRecordReader::Take(int n)
{
    // Comparing with the remaining size avoids adding n to the position, which could overflow.
    if (m_bFailed || n < 0 || n > m_nSize - m_nPosition) {
        m_bFailed = TRUE;
        return nullptr;
    }
    const BYTE* at = m_pIn + m_nPosition;
    m_nPosition += n;
    return at;
}

int CRecordReader::Int() { return static_cast<int>(Word()); }

DWORD CRecordReader::Word()
{
    const BYTE* at = Take(4);
    if (!at)
        return 0;
    DWORD value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<DWORD>(at[i]) << (8 * i);
    return value;
}

void CRecordReader::Ints(int* values, int n)
{
    for (int i = 0; i < n; ++i)
        values[i] = Int();
}

BYTE CRecordReader::Byte()
{
    const BYTE* at = Take(1);
    return at ? *at : 0;
}

void CRecordReader::Bytes(void* data, int n)
{
    // All or nothing: with 3 bytes left, a read of 4 copies none and zeroes all 4.
    if (const BYTE* at = Take(n))
        memcpy(data, at, static_cast<size_t>(n));
    else if (n > 0)
        memset(data, 0, static_cast<size_t>(n));
}

void CRecordReader::Skip(int n) { Take(n); }
