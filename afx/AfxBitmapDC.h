// CBitmapDC: the off-screen DC every painter uses, a memory DC with a bitmap
// selected into it. The bitmap is one it made (Create, CreateDIB) or one it
// borrows (Select); on destruction the bitmap is selected out again, a made
// bitmap is freed, and the DC is deleted.
#pragma once

#include "afx/AfxDC.h"
#include "afx/AfxGdiObject.h"

class CBitmapDC : public CDC {
public:
    CBitmapDC() = default;
    // A width x height bitmap compatible with the DC (one bit per pixel when monochrome).
    CBitmapDC(HDC hCompatible, int width, int height, BOOL monochrome = FALSE) { Create(hCompatible, width, height, monochrome); }
    ~CBitmapDC() override;

    BOOL Create(HDC hCompatible, int width, int height, BOOL monochrome = FALSE);
    // A 32-bit top-down DIB section; *bits (when given) points at its pixels, row by row.
    BOOL CreateDIB(HDC hCompatible, int width, int height, void** bits = nullptr);
    // Selects a bitmap that stays its owner's.
    BOOL Select(HDC hCompatible, HBITMAP hBitmap);

    // FALSE while there is no DC with a bitmap (nothing made, or making failed).
    BOOL IsValid() const { return m_hOld != nullptr; }

private:
    BOOL SelectMade(HDC hCompatible);

    CBitmap m_made;           // the bitmap this DC made, if any
    HGDIOBJ m_hOld = nullptr; // what the new DC held before it
};
