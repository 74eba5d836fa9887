/*
 * Ties a common-controls image list to the object that owns it through a per-thread handle map.
 * Create makes a list and passes it to Attach, which records the pair; Detach undoes that and
 * hands the handle back, and the destructor frees a list still held. Adding and drawing fail at
 * once without a list.
 */
#include "afx/AfxImageList.h"

#include "afx/AfxDC.h"
#include "afx/AfxGdiObject.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {
afx::CHandleMap<CImageList, HIMAGELIST>& ImageListMap() { return afx::ThreadHandleMap<CImageList, HIMAGELIST>(); }
}

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) { return ImageListMap().FromHandle(hImageList); }

CImageList* CImageList::FromHandlePermanent(HIMAGELIST hImageList)
{
    return hImageList ? ImageListMap().LookupPermanent(hImageList) : nullptr;
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    // The map is asked last, so an earlier refusal leaves no entry behind.
    if (!hImageList || m_hImageList || !ImageListMap().SetPermanent(hImageList, this))
        return FALSE;
    m_hImageList = hImageList;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST h = m_hImageList;
    if (h)
        ImageListMap().RemovePermanent(h, this);
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    if (m_hImageList)
        return FALSE;
    HIMAGELIST h = ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
    if (h && Attach(h))
        return TRUE;
    // A list that Attach refused has no owner and would leak.
    if (h)
        ImageList_Destroy(h);
    return FALSE;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    // Detach goes first, so the map no longer names the handle once its value can be reused.
    return ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    if (!m_hImageList || !pbmImage || !pbmImage->m_hObject)
        return -1;
    return ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(pbmImage->m_hObject), crMask);
}

int CImageList::Add(HICON hIcon) { return m_hImageList && hIcon ? ImageList_AddIcon(m_hImageList, hIcon) : -1; }

HICON CImageList::ExtractIcon(int nImage)
{
    if (!m_hImageList || nImage < 0 || nImage >= GetImageCount())
        return nullptr;
    return ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    if (!m_hImageList || !pDC)
        return FALSE;
    return ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle);
}
