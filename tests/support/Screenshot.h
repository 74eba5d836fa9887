// Test helpers for pixels: capture what a window shows, or what a paint
// routine draws into a memory DC of known size, and save it as PNG for a
// person to look at.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct CPixels {
    int width = 0;
    int height = 0;
    std::vector<DWORD> bgra; // top-down rows, 0x00RRGGBB

    COLORREF At(int x, int y) const;
    // How many pixels of the rectangle are not the given colour.
    int CountOtherThan(const RECT& r, COLORREF colour) const;
    // How many pixels of the rectangle (cut to the picture) are at most three
    // quarters as bright as the pixel just left of it on their row: dark
    // text over a background that may change from row to row.
    int CountDarkerThanLeft(const RECT& r) const;
};

// The client area of a visible window as the screen shows it.
bool CaptureClient(HWND window, CPixels& out);

// Runs paint(dc) on a 32-bit DIB section of width x height, prefilled with fill.
template <class Paint>
bool RenderToPixels(int width, int height, COLORREF fill, Paint paint, CPixels& out);

// The pixels of a bitmap (not selected into any DC); false when it is none.
bool PixelsOfBitmap(HBITMAP bitmap, CPixels& out);

bool SavePng(const CPixels& pixels, const std::string& path);

// Where tests write pictures for review: <build>/test-output/<name>.png.
std::string TestOutputPath(const char* name);

// Internal: a DIB section and its memory DC for RenderToPixels.
struct CDibCanvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    DWORD* bits = nullptr;
    int width = 0, height = 0;
    bool Create(int w, int h, COLORREF fill);
    void CopyTo(CPixels& out) const;
    ~CDibCanvas();
};

template <class Paint>
bool RenderToPixels(int width, int height, COLORREF fill, Paint paint, CPixels& out)
{
    CDibCanvas canvas;
    if (!canvas.Create(width, height, fill))
        return false;
    paint(canvas.dc);
    GdiFlush();
    canvas.CopyTo(out);
    return true;
}
