/*
 * Plain GDI helpers. Both keyed transfers work alike: they make an off-screen copy of the source
 * with black wherever the mask is 1, then CombineThroughMask ANDs the mask into the destination
 * and ORs the copy over it. TransparentBlit makes its own mask from the key colour, MaskedBlit is
 * handed one. Tiling and text measuring select an object into a DC and put the old one back before
 * they return.
 */
#include "framework/BitmapDrawing.h"

#include <algorithm>
#include <cstring>

namespace {
// A memory DC with a bitmap selected, both freed on destruction.
class CBlitBuffer {
public:
    CBlitBuffer(HDC compatible, int width, int height, bool monochrome)
    {
        // The bitmap is made compatible with the caller's DC, not with m_dc: a new memory DC holds
        // a 1x1 monochrome bitmap, so a bitmap matched to it would lose its colours.
        m_bitmap = monochrome ? ::CreateBitmap(width, height, 1, 1, nullptr) : ::CreateCompatibleBitmap(compatible, width, height);
        m_dc = ::CreateCompatibleDC(compatible);
        if (m_bitmap && m_dc)
            m_old = ::SelectObject(m_dc, m_bitmap);
    }
    ~CBlitBuffer()
    {
        // The bitmap leaves the DC first, because GDI cannot delete one that is still selected.
        if (m_old)
            ::SelectObject(m_dc, m_old);
        if (m_dc)
            ::DeleteDC(m_dc);
        if (m_bitmap)
            ::DeleteObject(m_bitmap);
    }
    // A copy would delete the same handles a second time.
    CBlitBuffer(const CBlitBuffer&) = delete;
    CBlitBuffer& operator=(const CBlitBuffer&) = delete;

    // m_old is set only after both creations and the selection succeeded, so this one test covers
    // three failures.
    bool IsValid() const { return m_old != nullptr; }
    HDC DC() const { return m_dc; }

private:
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

// The destination keeps its pixels where the mask is 1; the source is added where it is 0.
void CombineThroughMask(HDC hDest, int x, int y, int width, int height, HDC hSource, int xSrc, int ySrc, HDC hMask,
    int xMask, int yMask)
{
    // A monochrome source is blitted with its 1 bits in the background colour and its 0 bits in
    // the text colour. White and black therefore make the AND keep pixels under 1 and clear those
    // under 0. The source must already be black under 1, or the OR below would tint the kept
    // pixels.
    const COLORREF oldBk = ::SetBkColor(hDest, RGB(255, 255, 255));
    const COLORREF oldText = ::SetTextColor(hDest, RGB(0, 0, 0));
    ::BitBlt(hDest, x, y, width, height, hMask, xMask, yMask, SRCAND);
    ::SetBkColor(hDest, oldBk);
    ::SetTextColor(hDest, oldText);
    ::BitBlt(hDest, x, y, width, height, hSource, xSrc, ySrc, SRCPAINT);
}

// The remainder of value by a positive divisor, never negative.
int FloorMod(int value, int divisor)
{
    // The C++ remainder takes the dividend's sign: -3 % 8 is -3, which becomes 5 here.
    const int r = value % divisor;
    return r < 0 ? r + divisor : r;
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
    // A blit from colour to the one-bit mask turns pixels equal to the source DC's background
    // colour into 1 and others into 0, which is how the key colour becomes a mask.
    CBlitBuffer copy(hDest, width, height, false), mask(hDest, width, height, true);
    if (!copy.IsValid() || !mask.IsValid())
        return FALSE;
    ::BitBlt(copy.DC(), 0, 0, width, height, hSrc, xSrc, ySrc, SRCCOPY);
    // Mask 1 where the copy shows the transparent colour.
    ::SetBkColor(copy.DC(), transparent);
    ::BitBlt(mask.DC(), 0, 0, width, height, copy.DC(), 0, 0, SRCCOPY);
    // Black out the transparent pixels of the copy.
    ::SetBkColor(copy.DC(), RGB(0, 0, 0));
    ::SetTextColor(copy.DC(), RGB(255, 255, 255));
    ::BitBlt(copy.DC(), 0, 0, width, height, mask.DC(), 0, 0, SRCAND);
    CombineThroughMask(hDest, x, y, width, height, copy.DC(), 0, 0, mask.DC(), 0, 0);
    return TRUE;
}

BOOL MaskedBlit(HDC hDest, int x, int y, int width, int height, HDC hSrc, HDC hMask, int xSrc, int ySrc, COLORREF)
{
    if (width <= 0 || height <= 0)
        return FALSE;
    // The source's pixels under mask 1 must not reach the destination: a copy with them blacked out.
    CBlitBuffer copy(hDest, width, height, false);
    if (!copy.IsValid())
        return FALSE;
    ::BitBlt(copy.DC(), 0, 0, width, height, hSrc, xSrc, ySrc, SRCCOPY);
    ::SetBkColor(copy.DC(), RGB(0, 0, 0));
    ::SetTextColor(copy.DC(), RGB(255, 255, 255));
    ::BitBlt(copy.DC(), 0, 0, width, height, hMask, xSrc, ySrc, SRCAND);
    // The mask is read at the source position both times, so hMask must be laid out like hSrc.
    CombineThroughMask(hDest, x, y, width, height, copy.DC(), 0, 0, hMask, xSrc, ySrc);
    return TRUE;
}

void TileBitmap(CDC* pDC, const RECT* rect, HBITMAP hBitmap, COLORREF fill)
{
    if (!pDC || !rect)
        return;
    BITMAP info;
    const bool usable = hBitmap && ::GetObjectA(hBitmap, sizeof info, &info) == sizeof info && info.bmWidth > 0
        && info.bmHeight > 0;
    HDC memory = usable ? ::CreateCompatibleDC(pDC->m_hDC) : nullptr;
    HGDIOBJ old = memory ? ::SelectObject(memory, hBitmap) : nullptr;
    // One test for an unusable bitmap, a missing DC and a failed selection; info is read only past
    // this point, where it has been filled.
    if (!old) {
        if (memory)
            ::DeleteDC(memory);
        pDC->FillSolidRect(rect, fill);
        return;
    }
    const int w = info.bmWidth, h = info.bmHeight;
    // Steps run to the next bitmap edge. With a height of 16 and a rectangle from 10 to 40, the
    // strips are 6 rows from bitmap row 10, then 16 and 8 rows from row 0. A strip has at least
    // one row, so the loop ends.
    for (int top = rect->top; top < rect->bottom;) {
        const int sy = FloorMod(top, h);
        const int rows = std::min<int>(h - sy, rect->bottom - top);
        for (int left = rect->left; left < rect->right;) {
            const int sx = FloorMod(left, w);
            const int columns = std::min<int>(w - sx, rect->right - left);
            ::BitBlt(pDC->m_hDC, left, top, columns, rows, memory, sx, sy, SRCCOPY);
            left += columns;
        }
        top += rows;
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

SIZE GetTextSize(CDC* pDC, CFont* pFont, LPCSTR text)
{
    SIZE size = {0, 0};
    if (!pDC || !text)
        return size;
    HDC attrib = pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC;
    HGDIOBJ old = pFont && pFont->m_hObject ? ::SelectObject(attrib, pFont->m_hObject) : nullptr;
    ::GetTextExtentPoint32A(attrib, text, static_cast<int>(strlen(text)), &size);
    if (old)
        ::SelectObject(attrib, old);
    return size;
}
