// CMemoryDC: an off-screen DC over a rectangle of a target DC. Drawing uses
// the target's coordinates; the destructor copies the rectangle to the target.
// On a printing target it draws on the target directly.
#pragma once

#include "afx/AfxWin.h"

class CMemoryDC : public CDC {
public:
    CMemoryDC(CDC* pDC, const RECT& rect);
    ~CMemoryDC() override;

private:
    CBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap = nullptr; // what the memory DC held before the bitmap
    CDC* m_pDC;
    CRect m_rect;
    BOOL m_bMemDC;                  // FALSE on a printing target
};
