// The painters' drawing helpers, one home for the controls, the framework and
// the game: a one-pixel line, bitmap transfers that leave a key colour or a
// mask's pixels alone, stretched and alpha-blended transfers, anchored tiling
// (afx/AfxTiling.h) and a text's size in a font. Off-screen work uses
// CBitmapDC (afx/AfxBitmapDC.h).
#pragma once

#include "afx/AfxBitmapDC.h"
#include "afx/AfxDC.h"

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

// Copies the source rectangle onto the destination rectangle, scaled to fit:
// colours are averaged (HALFTONE) when shrinking, pixels repeated when
// enlarging. FALSE for an empty rectangle or when the system refuses.
BOOL StretchBlit(CDC* pDest, const RECT& dest, CDC* pSrc, const RECT& src);

// Blends the source rectangle over the destination rectangle (scaled to fit):
// result = source * alpha + destination * (1 - alpha * sourceAlpha). With
// perPixelAlpha the source is a 32-bit bitmap with premultiplied colours and
// its own alpha in the top byte, which alpha (255: as it is) weights further;
// without, alpha alone weights every pixel.
BOOL AlphaBlit(CDC* pDest, const RECT& dest, CDC* pSrc, const RECT& src, BYTE alpha, BOOL perPixelAlpha);

// The text's extent in the font on the DC's attribute DC; the DC's font is
// left as it was. A null font measures in the DC's own font.
SIZE GetTextSize(CDC* pDC, CFont* pFont, LPCSTR text);
