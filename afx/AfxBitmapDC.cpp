/*
 * Pairs a memory DC with one bitmap. Create and CreateDIB make the bitmap and go through
 * SelectMade to Select, which makes the DC and keeps the displaced bitmap in m_hOld. An object
 * that already has a DC refuses all three.
 */
#include "afx/AfxBitmapDC.h"

CBitmapDC::~CBitmapDC()
{
    // A selected bitmap cannot be freed, so it is swapped out here, before the member m_made is
    // destroyed.
    if (m_hOld)
        ::SelectObject(m_hDC, m_hOld);
    DeleteDC();
}

BOOL CBitmapDC::Create(HDC hCompatible, int width, int height, BOOL monochrome)
{
    if (m_hDC || width <= 0 || height <= 0)
        return FALSE;
    const HBITMAP made = monochrome ? ::CreateBitmap(width, height, 1, 1, nullptr) : ::CreateCompatibleBitmap(hCompatible, width, height);
    return m_made.Attach(made) && SelectMade(hCompatible);
}

BOOL CBitmapDC::CreateDIB(HDC hCompatible, int width, int height, void** bits)
{
    if (m_hDC || width <= 0 || height <= 0)
        return FALSE;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // Negative for top-down rows; at 32 bits a row has no padding, so width 10 means 40 bytes.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    if (!m_made.Attach(::CreateDIBSection(hCompatible, &info, DIB_RGB_COLORS, &pixels, nullptr, 0)) || !SelectMade(hCompatible))
        return FALSE;
    if (bits)
        *bits = pixels;
    return TRUE;
}

BOOL CBitmapDC::SelectMade(HDC hCompatible)
{
    if (Select(hCompatible, static_cast<HBITMAP>(m_made.m_hObject)))
        return TRUE;
    m_made.DeleteObject();
    return FALSE;
}

BOOL CBitmapDC::Select(HDC hCompatible, HBITMAP hBitmap)
{
    if (m_hDC || !hBitmap || !Attach(::CreateCompatibleDC(hCompatible)))
        return FALSE;
    m_hOld = ::SelectObject(m_hDC, hBitmap);
    if (!m_hOld) {
        DeleteDC();
        return FALSE;
    }
    return TRUE;
}
