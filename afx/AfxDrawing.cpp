/*
 * Draws lines, masked, tiled, stretched and blended bitmaps, and measures text. The two masked
 * transfers prepare a copy of the source that is black wherever the destination must survive, then
 * share CombineThroughMask. Colours, modes and fonts that are changed on a caller's DC for a
 * transfer or a measurement are put back afterwards.
 */
#include "afx/AfxDrawing.h"

#include "afx/AfxTiling.h"

#include <cstring>

namespace {
// The destination keeps its pixels where the mask is 1; the source is added where it is 0.
void CombineThroughMask(HDC hDest, int x, int y, int width, int height, HDC hSource, int xSrc, int ySrc, HDC hMask,
    int xMask, int yMask)
{
    // A monochrome bitmap blitted to a colour DC shows its 0 bits in the text colour and its 1
    // bits in the background colour. With black and white, the AND clears the destination under 0
    // and keeps it under 1, and the OR fills the cleared pixels. The source must be black under 1:
    // 0x40 kept and 0x0F added would give 0x4F.
    const COLORREF oldBk = ::SetBkColor(hDest, RGB(255, 255, 255));
    const COLORREF oldText = ::SetTextColor(hDest, RGB(0, 0, 0));
    ::BitBlt(hDest, x, y, width, height, hMask, xMask, yMask, SRCAND);
    ::SetBkColor(hDest, oldBk);
    ::SetTextColor(hDest, oldText);
    ::BitBlt(hDest, x, y, width, height, hSource, xSrc, ySrc, SRCPAINT);
}
} // namespace

void DrawHLine(HDC hDC, COLORREF colour, int x1, int x2, int y)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    if (!pen)
        return;
    HGDIOBJ old = ::SelectObject(hDC, pen);
    ::MoveToEx(hDC, x1, y, nullptr);
    ::LineTo(hDC, x2, y);
    ::SelectObject(hDC, old);
    ::DeleteObject(pen);
}

BOOL TransparentBlit(HDC hDest, int x, int y, int width, int height, HDC hSrc, int xSrc, int ySrc, COLORREF transparent)
{
    if (width <= 0 || height <= 0)
        return FALSE;
    // A blit to a monochrome bitmap gives 1 where the pixel equals the background colour of the DC
    // it is read from. Working on a copy lets that colour be set to the key without touching hSrc.
    // With key (255, 0, 255), a pixel of that colour gets mask 1, turns black in the copy and
    // leaves the destination alone.
    CBitmapDC copy(hDest, width, height), mask(hDest, width, height, TRUE);
    if (!copy.IsValid() || !mask.IsValid())
        return FALSE;
    ::BitBlt(copy.m_hDC, 0, 0, width, height, hSrc, xSrc, ySrc, SRCCOPY);
    // Mask 1 where the copy shows the transparent colour.
    ::SetBkColor(copy.m_hDC, transparent);
    ::BitBlt(mask.m_hDC, 0, 0, width, height, copy.m_hDC, 0, 0, SRCCOPY);
    // Black out the transparent pixels of the copy.
    ::SetBkColor(copy.m_hDC, RGB(0, 0, 0));
    ::SetTextColor(copy.m_hDC, RGB(255, 255, 255));
    ::BitBlt(copy.m_hDC, 0, 0, width, height, mask.m_hDC, 0, 0, SRCAND);
    CombineThroughMask(hDest, x, y, width, height, copy.m_hDC, 0, 0, mask.m_hDC, 0, 0);
    return TRUE;
}

BOOL MaskedBlit(HDC hDest, int x, int y, int width, int height, HDC hSrc, HDC hMask, int xSrc, int ySrc, COLORREF)
{
    if (width <= 0 || height <= 0)
        return FALSE;
    // The source's pixels under mask 1 must not reach the destination: a copy with them blacked out.
    CBitmapDC copy(hDest, width, height);
    if (!copy.IsValid())
        return FALSE;
    ::BitBlt(copy.m_hDC, 0, 0, width, height, hSrc, xSrc, ySrc, SRCCOPY);
    ::SetBkColor(copy.m_hDC, RGB(0, 0, 0));
    ::SetTextColor(copy.m_hDC, RGB(255, 255, 255));
    ::BitBlt(copy.m_hDC, 0, 0, width, height, hMask, xSrc, ySrc, SRCAND);
    // The copy starts at (0, 0), but the mask is still the caller's and is read at the source
    // position.
    CombineThroughMask(hDest, x, y, width, height, copy.m_hDC, 0, 0, hMask, xSrc, ySrc);
    return TRUE;
}

void TileBitmap(CDC* pDC, const RECT* rect, HBITMAP hBitmap, COLORREF fill)
{
    if (!pDC || !rect)
        return;
    BITMAP info;
    CBitmapDC memory;
    // The order matters: info holds nothing until GetObjectA has filled it, and a bitmap without
    // width or height cannot be repeated.
    if (!hBitmap || ::GetObjectA(hBitmap, sizeof info, &info) != sizeof info || info.bmWidth <= 0 || info.bmHeight <= 0
        || !memory.Select(pDC->m_hDC, hBitmap)) {
        pDC->FillSolidRect(rect, fill);
        return;
    }
    afx::ForEachTile(CRect(*rect), info.bmWidth, info.bmHeight, [&](const afx::Tile& tile) {
        pDC->BitBlt(tile.target.left, tile.target.top, tile.target.Width(), tile.target.Height(), &memory, tile.source.x,
            tile.source.y, SRCCOPY);
    });
}

BOOL StretchBlit(CDC* pDest, const RECT& dest, CDC* pSrc, const RECT& src)
{
    const CRect to(dest), from(src);
    if (!pDest || !pSrc || to.IsRectEmpty() || from.IsRectEmpty())
        return FALSE;
    // Shrinking on one axis is enough: 100 x 100 to 200 x 50 is averaged too. HALFTONE needs the
    // brush origin set after the mode.
    const bool shrinking = to.Width() < from.Width() || to.Height() < from.Height();
    const int oldMode = pDest->SetStretchBltMode(shrinking ? HALFTONE : COLORONCOLOR);
    ::SetBrushOrgEx(pDest->m_hDC, 0, 0, nullptr);
    const BOOL done = pDest->StretchBlt(to.left, to.top, to.Width(), to.Height(), pSrc, from.left, from.top, from.Width(),
        from.Height(), SRCCOPY);
    pDest->SetStretchBltMode(oldMode);
    return done;
}

BOOL AlphaBlit(CDC* pDest, const RECT& dest, CDC* pSrc, const RECT& src, BYTE alpha, BOOL perPixelAlpha)
{
    const CRect to(dest), from(src);
    if (!pDest || !pSrc || to.IsRectEmpty() || from.IsRectEmpty())
        return FALSE;
    // With alpha 128 and no per-pixel alpha, 200 over 100 gives about 150.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, static_cast<BYTE>(perPixelAlpha ? AC_SRC_ALPHA : 0)};
    return pDest->AlphaBlend(to.left, to.top, to.Width(), to.Height(), pSrc, from.left, from.top, from.Width(), from.Height(), blend);
}

SIZE GetTextSize(CDC* pDC, CFont* pFont, LPCSTR text)
{
    SIZE size = {0, 0};
    if (!pDC || !text)
        return size;
    HDC attrib = pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC;
    // Stays null when no font was given, and then there is nothing to put back.
    HGDIOBJ old = pFont && pFont->m_hObject ? ::SelectObject(attrib, pFont->m_hObject) : nullptr;
    ::GetTextExtentPoint32A(attrib, text, static_cast<int>(strlen(text)), &size);
    if (old)
        ::SelectObject(attrib, old);
    return size;
}
