// CMemoryDC: an off-screen DC over a rectangle of a target DC. Drawing uses
// the target's coordinates; the destructor copies the rectangle to the target.
// On a printing target it draws on the target directly.
#pragma once

#include "afx/AfxBitmapDC.h"

class CMemoryDC : public CBitmapDC {
public:
    CMemoryDC(CDC* pDC, const RECT& rect);
    ~CMemoryDC() override;

private:
    CDC* m_pDC;
    CRect m_rect;
    BOOL m_bMemDC; // FALSE on a printing target
};
