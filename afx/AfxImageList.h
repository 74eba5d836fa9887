// CImageList: an image list of the common controls. It owns the list it
// creates or is given by Attach and destroys it in its destructor; FromHandle
// gives a temporary wrapper that does not own the list.
#pragma once

#include "afx/AfxHandleMap.h"
#include "afx/AfxObject.h"

#include <windows.h>
#include <commctrl.h>

class CBitmap;
class CDC;

class CImageList : public CObject {
    DECLARE_DYNCREATE(CImageList)
public:
    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;

    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    static CImageList* FromHandle(HIMAGELIST hImageList);
    static CImageList* FromHandlePermanent(HIMAGELIST hImageList);
    // Takes ownership; FALSE when this object has a list already or the list has an object.
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();

    // Images of cx x cy; FALSE when this object has a list already.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    BOOL DeleteImageList();

    int GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }
    // The bitmap is cut into images; pixels of crMask become transparent.
    // The index of the first new image, -1 on failure.
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(HICON hIcon);
    // A new icon of the image, for the caller to destroy; null on failure.
    HICON ExtractIcon(int nImage);
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);

private:
    template <class, class>
    friend class afx::CHandleMap;
    static void AttachTemporary(CImageList& list, HIMAGELIST h) noexcept { list.m_hImageList = h; }
    static void DetachTemporary(CImageList& list) noexcept { list.m_hImageList = nullptr; }
};
