// Writes a record field by field in the wire's byte order: 32-bit integers
// little-endian, whatever the host. Nothing is written past the size given;
// a write that does not fit marks the writer failed.
#pragma once

#include "afx/afxtypes.h"

class CRecordWriter {
public:
    CRecordWriter(BYTE* out, int size);

    void Int(int value);
    void Word(DWORD value);
    void Ints(const int* values, int n);
    void Byte(BYTE value);
    void Bytes(const void* data, int n);
    void Zero(int n);

    int Position() const { return m_nPosition; }
    BOOL Failed() const { return m_bFailed; }

private:
    BYTE* Take(int n);

    BYTE* m_pOut;
    int m_nSize;
    int m_nPosition;
    BOOL m_bFailed;
};
