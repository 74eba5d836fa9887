/*
 * Encodes fields front to back into the caller's buffer; Take hands out each slice, and once one
 * does not fit it refuses the later ones too, so Failed can be checked once at the end.
 */
#include "rules/RecordWriter.h"

#include <cstring>

CRecordWriter::CRecordWriter(BYTE* out, int size)
    : m_pOut(out), m_nSize(out && size > 0 ? size : 0), m_nPosition(0), m_bFailed(FALSE)
{
}

BYTE* CRecordWriter::Take(int n)
{
    // A null buffer has size 0, so its first write fails here before the pointer is used.
    if (m_bFailed || n < 0 || n > m_nSize - m_nPosition) {
        m_bFailed = TRUE;
        return nullptr;
    }
    BYTE* at = m_pOut + m_nPosition;
    m_nPosition += n;
    return at;
}

void CRecordWriter::Int(int value) { Word(static_cast<DWORD>(value)); }

void CRecordWriter::Word(DWORD value)
{
    BYTE* at = Take(4);
    if (!at)
        return;
    // 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<BYTE>(value >> (8 * i));
}

void CRecordWriter::Ints(const int* values, int n)
{
    for (int i = 0; i < n; ++i)
        Int(values[i]);
}

void CRecordWriter::Byte(BYTE value)
{
    if (BYTE* at = Take(1))
        *at = value;
}

void CRecordWriter::Bytes(const void* data, int n)
{
    if (BYTE* at = Take(n))
        memcpy(at, data, static_cast<size_t>(n));
}

void CRecordWriter::Zero(int n)
{
    if (BYTE* at = Take(n))
        memset(at, 0, static_cast<size_t>(n));
}
