// Proves the GUI test path: a real window under Xvfb, painted with known
// colours and a Chinese text, captured and checked pixel by pixel.
#include "tests/support/Screenshot.h"

#include <doctest.h>

namespace {
const COLORREF kBackground = RGB(0, 128, 255);
const COLORREF kPatch = RGB(255, 0, 0);
// FillRect leaves out a rectangle's right and bottom edges, so the patch covers x 10 to 59 and y
// 10 to 39. The probe at (30, 25) falls inside it and the one at (5, 5) outside.
const RECT kPatchRect = {10, 10, 60, 40};
const RECT kTextRect = {10, 60, 300, 100};
const char kText[] = "\xD6\xD0\xCE\xC4\xB2\xE2\xCA\xD4"; // "Chinese test" in GB2312

// The window procedure and the off-screen check both draw through here, so the final comparison of
// pixels sets the same drawing against itself.
void Paint(HDC dc, const RECT& client)
{
    HBRUSH background = CreateSolidBrush(kBackground);
    FillRect(dc, &client, background);
    DeleteObject(background);
    HBRUSH patch = CreateSolidBrush(kPatch);
    FillRect(dc, &kPatchRect, patch);
    DeleteObject(patch);
    // Without antialiasing the glyph edges get no blended colours. The negative height asks for
    // 24-pixel characters rather than 24-pixel cells.
    HFONT font = CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "SimSun");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT text = kTextRect;
    DrawTextA(dc, kText, -1, &text, DT_LEFT | DT_TOP | DT_SINGLELINE);
    // The old font goes back first, because GDI must not delete a font that is still selected into
    // a device context.
    SelectObject(dc, old);
    DeleteObject(font);
}

LRESULT CALLBACK SmokeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        Paint(dc, client);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Handles messages while waiting, so the window can paint. The signed difference survives a tick
// counter wrap: with end at 0x10 and now at 0xFFFFFFF0 it is 32, still positive.
void PumpFor(DWORD milliseconds)
{
    const DWORD end = GetTickCount() + milliseconds;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}
}

TEST_CASE("a window paints colours and GB2312 text that a capture can see")
{
    CHECK(GetACP() == 936);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = SmokeProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "RiloSmokeWindow";
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    REQUIRE(RegisterClassA(&wc));
    // A popup without border or caption has a client area as large as the window, hence the width
    // of 320 checked below.
    HWND window = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, kText, WS_POPUP | WS_VISIBLE, 40, 40, 320, 120, nullptr, nullptr, wc.hInstance, nullptr);
    REQUIRE(window);
    UpdateWindow(window);
    PumpFor(500);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(100);

    CPixels shot;
    REQUIRE(CaptureClient(window, shot));
    CHECK(SavePng(shot, TestOutputPath("gui_smoke")));
    CHECK(shot.width == 320);
    CHECK(shot.At(5, 5) == kBackground);
    CHECK(shot.At(30, 25) == kPatch);
    CHECK(shot.At(310, 110) == kBackground);
    CHECK(shot.CountOtherThan(kPatchRect, kPatch) == 0);
    // The glyphs leave white pixels in the text area.
    const int inked = shot.CountOtherThan(kTextRect, kBackground);
    CHECK(inked > 100);
    // The text area is 290 by 40, so the glyphs must mark more than 100 and fewer than 5800
    // pixels. A missing text or a filled block would fail.
    CHECK(inked < (kTextRect.right - kTextRect.left) * (kTextRect.bottom - kTextRect.top) / 2);

    // The same paint path rendered off-screen gives the same pixels.
    CPixels offscreen;
    REQUIRE(RenderToPixels(320, 120, RGB(0, 0, 0), [](HDC dc) { RECT r = {0, 0, 320, 120}; Paint(dc, r); }, offscreen));
    CHECK(offscreen.bgra == shot.bgra);

    DestroyWindow(window);
}
