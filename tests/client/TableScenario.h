// The card table's scenarios: the client copied into a folder of the test's
// own (its Rilo.ini is the test's alone), the pictures the table is made of
// (the program's own bitmaps, the card library's, the skin's cloth), and
// pixel comparisons of a shot of the pane against them at their places.
#pragma once

#include "framework/ResourceLibrary.h"
#include "resources/ArtIds.h"
#include "tests/client/ClientScenario.h"
#include "tests/client/TablePictures.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace client {

// The table pane's colours of the skin ("TableColor") and of the painter.
const COLORREF kTableColour = RGB(0, 90, 40);
const COLORREF kHighlight = RGB(255, 255, 0);

// The "key=value" lines of an ini section, in the file's order.
inline std::vector<std::string> IniSection(const std::string& text, const std::string& section)
{
    std::vector<std::string> lines;
    bool inside = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        at = end + 1;
        if (!line.empty() && line[0] == '[')
            inside = line == "[" + section + "]";
        else if (inside && !line.empty())
            lines.push_back(line);
    }
    return lines;
}

// A card picture of the card-face library.
inline CPixels CardPicture(UINT id)
{
    HBITMAP bitmap = nullptr;
    REQUIRE(LoadLibraryBitmaps(RILO_CARD_LIBRARY, &id, 1, &bitmap));
    CPixels pixels = PixelsOrEmpty(bitmap);
    REQUIRE(pixels.width > 0);
    return pixels;
}

inline CPixels FilePicture(const std::string& path)
{
    CPixels pixels = PixelsOrEmpty(static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
        LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    REQUIRE(pixels.width > 0);
    return pixels;
}

// The same through a mask of the picture's size: compared where it is black.
// Only the columns from 0 to w are compared (a card under the next one shows
// its left strip).
inline int MaskedMismatches(const CPixels& shot, int x, int y, const CPixels& picture, const CPixels& mask, int w)
{
    int wrong = 0;
    for (int j = 0; j < picture.height; ++j)
        for (int i = 0; i < w && i < picture.width; ++i)
            if (mask.At(i, j) == RGB(0, 0, 0))
                wrong += !Inside(shot, x + i, y + j) || shot.At(x + i, y + j) != picture.At(i, j);
    return wrong;
}

// Pixels of the rectangle that are not the cloth tiled from the pane's origin.
inline int ClothMismatches(const CPixels& shot, const RECT& r, const CPixels& cloth)
{
    int wrong = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            wrong += shot.At(x, y) != cloth.At(x % cloth.width, y % cloth.height);
    return wrong;
}

// A name plate as the painter is to draw it: the plate's fill, a black
// frame, the text in the seat's font (the GUI font at 16 pixels, normal
// weight, turned for the side seats) centred. Seats: 0 left, 1 top, 2 right,
// 3 me; the picture has the plate's size.
inline CPixels ExpectedPlate(int seat, const std::string& text, COLORREF fill, COLORREF ink)
{
    const bool side = seat == 0 || seat == 2;
    const int w = side ? 24 : 220;
    const int h = side ? 220 : 24;
    CPixels out;
    REQUIRE(RenderToPixels(w, h, fill, [&](HDC dc) {
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        RECT r = {0, 0, w, h};
        FrameRect(dc, &r, black);
        DeleteObject(black);
        LOGFONTA lf = {};
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
        lf.lfWeight = FW_NORMAL;
        lf.lfHeight = -16;
        if (side) {
            lf.lfEscapement = lf.lfOrientation = seat == 0 ? 2700 : 900;
            lf.lfClipPrecision = CLIP_LH_ANGLES;
        }
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE extent = {};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ink);
        int x = (w - extent.cx) / 2, y = (h - extent.cy) / 2;
        if (seat == 3)
            y = 24 - (24 + extent.cy) / 2; // centred from the pane's bottom edge
        if (seat == 0) {
            x = (24 + extent.cy) / 2;
            y = 110 - extent.cx / 2;
        } else if (seat == 2) {
            x = 24 - (24 + extent.cy) / 2;
            y = 110 + extent.cx / 2;
        }
        TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
        SelectObject(dc, old);
        DeleteObject(font);
    }, out));
    return out;
}

// Pixels of the shot at (x, y) that differ from a whole picture.
inline int Mismatches(const CPixels& shot, int x, int y, const CPixels& picture)
{
    int wrong = 0;
    for (int j = 0; j < picture.height; ++j)
        for (int i = 0; i < picture.width; ++i)
            wrong += !Inside(shot, x + i, y + j) || shot.At(x + i, y + j) != picture.At(i, j);
    return wrong;
}

// The digits a two-digit clock at (x, y) shows, -1 when no pair of digits of
// the strip matches there.
inline int ClockValue(const CPixels& shot, int x, int y, const CPixels& digits)
{
    int value = 0;
    for (int place = 0; place < 2; ++place) {
        int found = -1;
        for (int d = 0; d < 10 && found < 0; ++d)
            if (KeyedMismatches(shot, x + 14 * place, y, digits, 13 * d, 13, 23, kGreenKey) == 0)
                found = d;
        if (found < 0)
            return -1;
        value = value * 10 + found;
    }
    return value;
}
} // namespace client
