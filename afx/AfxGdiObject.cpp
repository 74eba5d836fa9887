/*
 * Moves GDI handles into and out of the wrapper objects. The creators test that the object is
 * empty, call the Windows function of the same purpose and pass the result to Attach, which turns
 * a null handle into FALSE. Detach gives the handle up, and DeleteObject builds on it, as does the
 * destructor through DeleteObject. Queries on an empty object answer 0 or FALSE without calling
 * Windows.
 */
#include "afx/AfxGdiObject.h"

#include "afx/AfxDC.h"
#include "afx/AfxWinApp.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) { return TypedFromHandle<CGdiObject>(hObject); }

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // A refused handle is not taken over: whoever passed it still has to delete it.
    if (!hObject || m_hObject)
        return FALSE;
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach empties the object before Windows is asked, so m_hObject is null even when the
    // deletion fails, and a second call or the destructor finds nothing to do.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const { return m_hObject ? ::GetObjectA(m_hObject, nCount, lpObject) : 0; }

UINT CGdiObject::GetObjectType() const { return m_hObject ? static_cast<UINT>(::GetObjectType(m_hObject)) : 0; }

// No test for an empty object is needed first: a stock object belongs to the system, so nothing
// leaks when Attach refuses it, and deleting one later does no harm.
BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // The && order matters: with a handle already held no pen is made. Attach alone would refuse
    // the new pen and leave it without an owner.
    return !m_hObject && Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen) { return !m_hObject && lpLogPen && Attach(::CreatePenIndirect(lpLogPen)); }

BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return !m_hObject && Attach(::CreateSolidBrush(crColor)); }

// The system's colour brushes are shared and never deleted; this copy is our own.
BOOL CBrush::CreateSysColorBrush(int nIndex) { return !m_hObject && Attach(::CreateSolidBrush(::GetSysColor(nIndex))); }

BOOL CBrush::CreatePatternBrush(const CBitmap* pBitmap)
{
    return !m_hObject && pBitmap && Attach(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->m_hObject)));
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* lpLogFont) { return !m_hObject && lpLogFont && Attach(::CreateFontIndirectA(lpLogFont)); }

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic, BYTE bUnderline,
    BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename)
{
    return !m_hObject
        && Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut, nCharSet,
            nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

int CFont::GetLogFont(LOGFONTA* pLogFont) const { return GetObject(sizeof(LOGFONTA), pLogFont); }

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    return !m_hObject && Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    // The bitmap takes its colour format from the device context; a fresh memory context, which
    // holds a 1x1 monochrome bitmap, gives a monochrome one.
    return !m_hObject && pDC && Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEA(nIDResource)); }

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName)
{
    return !m_hObject && Attach(::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return !m_hObject && Attach(::CreateRectRgn(x1, y1, x2, y2)); }

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return !m_hObject && lpRect && Attach(::CreateRectRgnIndirect(lpRect)); }

BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode)
{
    return !m_hObject && lpPoints && Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    // The result overwrites the region this object already holds, so one must have been created
    // before. ERROR is 0, the region type Windows itself returns on failure.
    if (!m_hObject || !pRgn1)
        return ERROR;
    return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgn1->m_hObject),
        pRgn2 ? static_cast<HRGN>(pRgn2->m_hObject) : nullptr, nCombineMode);
}

BOOL CRgn::PtInRegion(int x, int y) const { return m_hObject && ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
