/*
 * Runs CCrc32::Compute with a progress bar, which moves the work to a thread, and checks what that
 * thread tells the windows. ProgressSpy records the bar's range and positions, ParentProc records
 * the final message, and both fill g_seen. The window procedures run on the test's own thread
 * while it pumps messages, so g_seen needs no lock.
 */
#include "foundation/Crc32.h"

#include <commctrl.h>
#include <doctest.h>

#include <vector>

namespace {
struct Observed {
    std::vector<WPARAM> positions;
    bool rangeSet = false;
    bool done = false;
    WPARAM thread = 0;
    LPARAM crc = 0;
} g_seen;

WNDPROC g_progressProc;

// Stands in front of the bar's own procedure and passes each message on, so the control still
// behaves normally.
LRESULT CALLBACK ProgressSpy(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == PBM_SETPOS)
        g_seen.positions.push_back(wp);
    if (m == PBM_SETRANGE32 && wp == 0 && lp == 100)
        g_seen.rangeSet = true;
    return CallWindowProcA(g_progressProc, w, m, wp, lp);
}

LRESULT CALLBACK ParentProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_CRC32_DONE) {
        g_seen.done = true;
        g_seen.thread = wp;
        g_seen.crc = lp;
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}
}

TEST_CASE("the CRC worker reports progress and posts its result to the parent")
{
    InitCommonControls();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CrcParent";
    REQUIRE(RegisterClassA(&wc));
    HWND parent = CreateWindowA("CrcParent", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, wc.hInstance, nullptr);
    HWND bar = CreateWindowA(PROGRESS_CLASSA, "", WS_CHILD, 0, 0, 100, 20, parent, nullptr, wc.hInstance, nullptr);
    REQUIRE(bar);
    // The spy must be in place before Compute starts, or the range and the first position could go
    // unseen.
    g_progressProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ProgressSpy)));

    // 48 MiB: a piece's offset times 100 passes 32 bits.
    const DWORD length = 48u << 20;
    std::vector<BYTE> data(length);
    for (DWORD i = 0; i < length; ++i)
        data[i] = static_cast<BYTE>(i * 2654435761u >> 24);
    CCrc32 direct;
    const DWORD expected = static_cast<DWORD>(direct.Compute(data.data(), length));

    CCrc32 crc;
    // Given a window, Compute returns the worker's thread handle instead of a CRC. The same value
    // arrives as wParam of WM_CRC32_DONE.
    const DWORD_PTR handle = crc.Compute(data.data(), length, bar);
    REQUIRE(handle != 0);
    data.assign(1, 0); // the worker has its own copy

    const DWORD deadline = GetTickCount() + 20000;
    MSG msg;
    // The signed difference keeps the timeout right even if the tick count wraps past 32 bits in
    // between.
    while (!g_seen.done && static_cast<LONG>(deadline - GetTickCount()) > 0) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(5);
    }
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);

    REQUIRE(g_seen.done);
    CHECK(static_cast<DWORD>(g_seen.crc) == expected);
    CHECK(g_seen.thread == handle);
    CHECK(g_seen.rangeSet);
    // 50331648 bytes make 491.52 pieces, rounded up to 492. The bar gets 0 once at the start and
    // then each piece's starting percentage, 493 positions in all.
    const size_t pieces = (length + 102399) / 102400;
    REQUIRE(g_seen.positions.size() == pieces + 1);
    CHECK(g_seen.positions.front() == 0);
    for (size_t i = 1; i <= pieces; ++i) {
        const WPARAM start = static_cast<WPARAM>((i - 1) * 102400ull * 100 / length);
        CHECK(g_seen.positions[i] == start);
    }
    // Positions mark where a piece starts, so the last is 491 * 102400 * 100 / 50331648 = 99 and
    // 100 is never set.
    CHECK(g_seen.positions.back() == 99);

    // The handle belongs to the caller, who waits for the thread to end and then closes it.
    HANDLE thread = reinterpret_cast<HANDLE>(handle);
    CHECK(WaitForSingleObject(thread, 5000) == WAIT_OBJECT_0);
    CloseHandle(thread);
    DestroyWindow(parent);
}
