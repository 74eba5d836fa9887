// Reads a record field by field in the wire's byte order (little-endian
// 32-bit integers). A read past the size gives zeros and marks the reader
// failed; callers check the whole size first.
#pragma once

#include "afx/afxtypes.h"

class CRecordReader {
public:
    CRecordReader(const BYTE* in, int size);

    int Int();
    DWORD Word();
    void Ints(int* values, int n);
    BYTE Byte();
    void Bytes(void* data, int n);
    void Skip(int n);

    int Position() const { return m_nPosition; }
    BOOL Failed() const { return m_bFailed; }

private:
    const BYTE* Take(int n);

    const BYTE* m_pIn;
    int m_nSize;
    int m_nPosition;
    BOOL m_bFailed;
};
