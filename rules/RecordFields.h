// One field list serves both directions: a record's fields are visited in
// layout order with either of these, so writer and reader cannot drift apart.
#pragma once

#include "rules/RecordReader.h"
#include "rules/RecordWriter.h"

struct CFieldsOut {
    CRecordWriter& io;
    void Int(const int& v) { io.Int(v); }
    void Word(const DWORD& v) { io.Word(v); }
    void Ints(const int* v, int n) { io.Ints(v, n); }
    void Words(const DWORD* v, int n)
    {
        for (int i = 0; i < n; ++i)
            io.Word(v[i]);
    }
    void Byte(const BYTE& v) { io.Byte(v); }
    void Text(const char* v, int n) { io.Bytes(v, n); }
    void Zero(const int* v, int n) { io.Zero(4 * n); }
};

struct CFieldsIn {
    CRecordReader& io;
    void Int(int& v) { v = io.Int(); }
    void Word(DWORD& v) { v = io.Word(); }
    void Ints(int* v, int n) { io.Ints(v, n); }
    void Words(DWORD* v, int n)
    {
        for (int i = 0; i < n; ++i)
            v[i] = io.Word();
    }
    void Byte(BYTE& v) { v = io.Byte(); }
    void Text(char* v, int n) { io.Bytes(v, n); }
    // Reserved fields read as zero, whatever a peer sent.
    void Zero(int* v, int n)
    {
        io.Skip(4 * n);
        for (int i = 0; i < n; ++i)
            v[i] = 0;
    }
};
