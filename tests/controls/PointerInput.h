// Real pointer input for the tests that hover and click. All test processes
// share one Wine desktop: another test's new window may move the shared
// pointer to where its own display's pointer is, or take the foreground and
// with it a capture in progress. So every event carries its position, and a
// move or click whose effect did not come is made again, a few times at most.
#pragma once

#include "tests/afx/AfxTestSupport.h"

#include <functional>

// One pointer event at a screen point (with MOUSEEVENTF_LEFTDOWN/LEFTUP, or 0 for a move).
inline void SendPointer(POINT at, DWORD flags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
    SendInput(1, &in, sizeof in);
}

const int kPointerAttempts = 5;

// Moves the pointer to the point until done() holds; false when it never did.
inline bool MoveUntil(POINT at, const std::function<bool()>& done)
{
    for (int attempt = 0; attempt < kPointerAttempts; ++attempt) {
        SetCursorPos(at.x, at.y);
        SendPointer(at, 0);
        if (PumpUntil(done, 300))
            return true;
    }
    return false;
}

// A move whose effect is checked later: the pointer goes there once.
inline void MoveOnce(POINT at)
{
    SetCursorPos(at.x, at.y);
    SendPointer(at, 0);
    PumpFor(150);
}

// Clicks at the point, its window's top level brought to the front first,
// until done() holds; false when it never did.
inline bool ClickUntil(POINT at, const std::function<bool()>& done)
{
    for (int attempt = 0; attempt < kPointerAttempts; ++attempt) {
        SetForegroundWindow(GetAncestor(WindowFromPoint(at), GA_ROOT));
        SetCursorPos(at.x, at.y);
        SendPointer(at, 0);
        PumpFor(50);
        SendPointer(at, MOUSEEVENTF_LEFTDOWN);
        PumpFor(50);
        SendPointer(at, MOUSEEVENTF_LEFTUP);
        if (PumpUntil(done, 300))
            return true;
    }
    return false;
}
