// Drawing helpers that the framework and the game share: a one-pixel line,
// bitmap transfers that leave a key colour or a mask's pixels alone, tiling,
// and a text's size in a font.
#pragma once

#include "afx/AfxWin.h"

// A solid one-pixel line from (x1, y) to (x2, y), the end point not drawn.
void DrawHLine(HDC hDC, COLORREF colour, int x1, int x2, int y);

// Copies width x height of the source at (xSrc, ySrc) to (x, y), leaving the
// destination's pixels wherever the source pixel is the transparent colour.
// FALSE when the temporary bitmaps cannot be made (nothing is drawn then).
BOOL TransparentBlit(HDC hDest, int x, int y, int width, int height, HDC hSrc, int xSrc, int ySrc, COLORREF transparent);

// The same with a ready monochrome mask at the same source position in
// hMask: mask 1 keeps the destination, mask 0 shows the source. The colour
// is not used; callers pass the key colour the mask was made from.
BOOL MaskedBlit(HDC hDest, int x, int y, int width, int height, HDC hSrc, HDC hMask, int xSrc, int ySrc, COLORREF colour);

// Covers the rectangle with copies of the bitmap anchored at the DC's origin:
// the pixel at (x, y) shows the bitmap's pixel (x mod width, y mod height),
// also left of or above the origin. Without a usable bitmap the rectangle is
// filled with the colour.
void TileBitmap(CDC* pDC, const RECT* rect, HBITMAP hBitmap, COLORREF fill);

// The text's extent in the font on the DC's attribute DC; the DC's font is
// left as it was. A null font measures in the DC's own font.
SIZE GetTextSize(CDC* pDC, CFont* pFont, LPCSTR text);
