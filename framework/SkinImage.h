// A PNG or JPEG picture of the skin, decoded by the system's imaging codecs
// into a 32-bit DIB with premultiplied alpha and drawn with AlphaBlend. A
// file that is missing or does not decode leaves the image empty: it draws
// nothing, and the first failure for each path is logged.
#pragma once

#include "afx/AfxWin.h"

class CSkinImage {
public:
    CSkinImage() = default;
    ~CSkinImage();
    CSkinImage(const CSkinImage&) = delete;
    CSkinImage& operator=(const CSkinImage&) = delete;

    // Replaces the picture with the file's; FALSE (and empty) when it fails.
    BOOL Load(LPCSTR path);
    void Free();
    BOOL IsEmpty() const { return m_hBitmap == nullptr; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    // Blends the picture at (x, y) in its own size, or stretched to width x height.
    BOOL Draw(HDC hDC, int x, int y) const;
    BOOL Draw(HDC hDC, int x, int y, int width, int height) const;
    BOOL Draw(CDC* pDC, int x, int y) const { return pDC ? Draw(pDC->m_hDC, x, y) : FALSE; }
    BOOL Draw(CDC* pDC, int x, int y, int width, int height) const
    {
        return pDC ? Draw(pDC->m_hDC, x, y, width, height) : FALSE;
    }

private:
    HBITMAP m_hBitmap = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
