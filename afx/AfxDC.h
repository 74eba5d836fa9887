// CDC and the device contexts of a window. A CDC owns the DC it creates or is
// given by Attach and deletes it in its destructor; CPaintDC, CClientDC and
// CWindowDC release the window's DC instead. FromHandle gives a temporary
// wrapper that does not own the DC. Selecting returns the previously selected
// object as a temporary wrapper, for selecting it back.
#pragma once

#include "afx/AfxGdiObject.h"
#include "afx/AfxGeometry.h"
#include "afx/AfxString.h"

#include <windows.h>

// Puts GDI calls on a device context handle behind methods, many of them inline calls on m_hDC.
// The classes differ in how the handle ends: CDC's destructor deletes whatever it still holds, so
// the derived classes here empty it in their own destructors, which run first. m_hDC and
// m_hAttribDC are set and cleared together. A new derived class that does not own its DC must
// follow the same pattern.
class CWnd;

class CDC : public CObject {
    DECLARE_DYNCREATE(CDC)
public:
    CDC() = default;
    ~CDC() override;
    // Two objects with the same handle would both delete it, hence no copying.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Null while nothing is attached. Assigning it directly goes round Attach's check and leaves
    // m_hAttribDC behind.
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr; // the same DC: this layer has no separate output DC
    BOOL m_bPrinting = FALSE;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL IsPrinting() const { return m_bPrinting; }

    static CDC* FromHandle(HDC hDC);
    BOOL Attach(HDC hDC);
    // The caller takes over the handle and has to delete or release it.
    HDC Detach();
    BOOL DeleteDC();
    BOOL CreateCompatibleDC(CDC* pDC);

    int SaveDC() { return ::SaveDC(m_hDC); }
    // Takes the number SaveDC returned, or a negative one counted back from the latest: -1 undoes
    // the last SaveDC. States saved after the restored one are dropped.
    BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

    // The previous object should be selected back before the new one is destroyed, because GDI
    // does not delete a pen, brush or font while a DC holds it.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    int SelectObject(CRgn* pRgn);
    CGdiObject* SelectStockObject(int nIndex);

    COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    // Can only shrink the clip region; bracket it with SaveDC and RestoreDC to get the wider one
    // back.
    int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
    int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }

    void FillRect(LPCRECT lpRect, const CBrush* pBrush);
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void FrameRect(LPCRECT lpRect, const CBrush* pBrush);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    BOOL FillRgn(const CRgn* pRgn, const CBrush* pBrush);

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }

    // With DT_CALCRECT in nFormat nothing is drawn and lpRect is changed to fit the text.
    int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) { return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat); }
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) { return DrawText(str, str.GetLength(), lpRect, nFormat); }
    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount) { return ::TextOutA(m_hDC, x, y, lpszString, nCount); }
    // Measures with the font now selected, so select the font first.
    CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }

    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
        DWORD dwRop);
    int SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
    BOOL AlphaBlend(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
        BLENDFUNCTION blend);
    // CLR_INVALID for a point outside the clip region.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

protected:
    // Lets the handle map reach the two functions below, which set and clear a wrapper's handle
    // without owning the DC.
    template <class, class>
    friend class afx::CHandleMap;
    // Sets the fields directly, without Attach's refusal of a null or second handle.
    static void AttachTemporary(CDC& dc, HDC h) noexcept { dc.m_hDC = dc.m_hAttribDC = h; }
    // Has to run before ~CDC on a wrapper that does not own its DC, or the destructor would delete
    // that DC.
    static void DetachTemporary(CDC& dc) noexcept { dc.m_hDC = dc.m_hAttribDC = nullptr; }
};

// For use while handling WM_PAINT: BeginPaint also validates the update region, without which
// WM_PAINT would keep coming.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    // Filled by BeginPaint and needed again by EndPaint, so leave it unchanged; rcPaint is the
    // area to repaint.
    PAINTSTRUCT m_ps = {};

protected:
    // Kept because EndPaint needs the same window as BeginPaint.
    HWND m_hWnd;
};

class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    // A null window gives the screen's DC.
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    // ReleaseDC needs the window that GetDC was given, null included.
    HWND m_hWnd;
};

// Covers the whole window with its frame and caption, with the origin at the window's top left
// corner, not the client area's.
class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};

namespace afx {
// Lends a message's DC to a handler for one call; never frees it.
class CBorrowedDC : public CDC {
public:
    explicit CBorrowedDC(HDC h) { AttachTemporary(*this, h); }
    // Runs before ~CDC, which then finds no handle and leaves the lender's DC alone.
    ~CBorrowedDC() override { DetachTemporary(*this); }
};
} // namespace afx
