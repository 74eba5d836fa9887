// The table's pictures as the program holds them (its own bitmaps, read
// from the executable as data) and comparisons of a shot against them at
// their places, the key colour seen through.
#pragma once

#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <windows.h>

#include <string>

namespace client {

// The painter's transparent colours.
const COLORREF kGreenKey = RGB(0, 255, 0);
const COLORREF kWhiteKey = RGB(255, 255, 255);

inline CPixels PixelsOrEmpty(HBITMAP bitmap)
{
    CPixels pixels;
    if (bitmap) {
        PixelsOfBitmap(bitmap, pixels);
        DeleteObject(bitmap);
    }
    return pixels;
}

// A bitmap of the client's own resources, read from its executable as data.
inline CPixels ProgramPicture(const std::string& exe, UINT id)
{
    HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    REQUIRE(module);
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    FreeLibrary(module);
    CPixels pixels = PixelsOrEmpty(bitmap);
    REQUIRE(pixels.width > 0);
    return pixels;
}

inline bool Inside(const CPixels& p, int x, int y) { return x >= 0 && y >= 0 && x < p.width && y < p.height; }

// How many pixels of the picture's cell (sx, 0, w, h), drawn at (x, y) of the
// shot, differ from it; pixels of the key colour are transparent and not
// compared. A cell off the shot counts as all wrong.
inline int KeyedMismatches(const CPixels& shot, int x, int y, const CPixels& picture, int sx, int w, int h,
    COLORREF key)
{
    int wrong = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            if (!Inside(picture, sx + i, j))
                return w * h;
            const COLORREF want = picture.At(sx + i, j);
            if (want != key)
                wrong += !Inside(shot, x + i, y + j) || shot.At(x + i, y + j) != want;
        }
    return wrong;
}
} // namespace client
