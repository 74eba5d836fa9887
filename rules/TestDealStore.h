// Where a tester's build keeps a fixed deal: the "Card" section of the
// fixed-deal file, or anything that behaves like it. The product attaches
// no store to its tables, so it neither reads nor writes such a file.
#pragma once

#include "afx/afxtypes.h"

class CTestDealStore {
public:
    virtual ~CTestDealStore() = default;
    virtual int ReadInt(const char* key, int defaultValue) = 0;
    // FALSE when the key is missing; out is always terminated.
    virtual BOOL ReadText(const char* key, char* out, int outSize) = 0;
    virtual BOOL WriteText(const char* key, const char* text) = 0;
};
