// CGdiObject and its kinds: each owns the GDI object it creates or is given
// by Attach and deletes it in its destructor. A Create* call on an object that
// already holds a handle fails (FALSE) rather than leak the first one.
// FromHandle gives a temporary wrapper that does not own the handle.
#pragma once

#include "afx/AfxHandleMap.h"
#include "afx/AfxObject.h"

#include <windows.h>

class CDC;

class CGdiObject : public CObject {
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    // Two objects with the same handle would both delete it, so ownership moves through Detach and
    // Attach instead.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Null means empty. Writing it directly bypasses Attach's check, and a handle overwritten that
    // way is never deleted by this object.
    HGDIOBJ m_hObject = nullptr;

    // Lends the handle to a Windows call; ownership stays here, so the handle must not outlive the
    // object.
    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    static CGdiObject* FromHandle(HGDIOBJ hObject);
    // Takes ownership; FALSE when this object already holds one or h is null.
    BOOL Attach(HGDIOBJ hObject);
    // Null when the object was empty; otherwise the caller now has to delete the handle.
    HGDIOBJ Detach();
    BOOL DeleteObject();

    // Returns the number of bytes Windows stored, or 0 when there is no handle or the call fails.
    int GetObject(int nCount, LPVOID lpObject) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int nIndex);

protected:
    // There is one map per wrapper type, so CPen::FromHandle and CGdiObject::FromHandle give
    // different objects for the same handle. Temporary ones die when the thread's temporaries are
    // deleted, so the pointers must not be kept.
    template <class T>
    static T* TypedFromHandle(HGDIOBJ h) { return afx::ThreadHandleMap<T, HGDIOBJ>().FromHandle(h); }
    template <class, class>
    friend class afx::CHandleMap;
    // Runs after the map entry exists; if making that entry fails, the wrapper is deleted while
    // still empty and the handle is untouched.
    static void AttachTemporary(CGdiObject& object, HGDIOBJ h) noexcept { object.m_hObject = h; }
    // The map calls this just before deleting a temporary. Without it the destructor would delete
    // a GDI object that the wrapper does not own.
    static void DetachTemporary(CGdiObject& object) noexcept { object.m_hObject = nullptr; }
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    static CPen* FromHandle(HPEN hPen) { return TypedFromHandle<CPen>(hPen); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePenIndirect(const LOGPEN* lpLogPen);
};

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    static CBrush* FromHandle(HBRUSH hBrush) { return TypedFromHandle<CBrush>(hBrush); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateSysColorBrush(int nIndex);
    BOOL CreatePatternBrush(const class CBitmap* pBitmap);
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    static CFont* FromHandle(HFONT hFont) { return TypedFromHandle<CFont>(hFont); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    BOOL CreateFontIndirect(const LOGFONTA* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic, BYTE bUnderline,
        BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
        LPCSTR lpszFacename);
    int GetLogFont(LOGFONTA* pLogFont) const;
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    static CBitmap* FromHandle(HBITMAP hBitmap) { return TypedFromHandle<CBitmap>(hBitmap); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    int GetBitmap(BITMAP* pBitMap) const;
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    static CRgn* FromHandle(HRGN hRgn) { return TypedFromHandle<CRgn>(hRgn); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode);
    // Returns the region type, such as NULLREGION or SIMPLEREGION, not a BOOL; ERROR means
    // failure. A null pRgn2 suits RGN_COPY, which reads just the first region.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
};
