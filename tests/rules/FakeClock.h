// Drives the engine's tick count from a test for the lifetime of the object.
#pragma once

#include "rules/TableHelpers.h"

class CFakeClock {
public:
    explicit CFakeClock(DWORD start) { s_now = start; SetTableTickSource(&Now); }
    ~CFakeClock() { SetTableTickSource(nullptr); }
    CFakeClock(const CFakeClock&) = delete;
    CFakeClock& operator=(const CFakeClock&) = delete;

    void Advance(DWORD ms) { s_now += ms; }
    void Set(DWORD now) { s_now = now; }

private:
    static DWORD Now() { return s_now; }
    static inline DWORD s_now = 0;
};
