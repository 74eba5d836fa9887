// CListCtrl: the common controls' list view, with the operations our report
// lists use. Texts are ANSI (code page 936).
#pragma once

#include "afx/AfxHeaderCtrl.h"
#include "afx/AfxString.h"
#include "afx/AfxWnd.h"

#include <commctrl.h>

class CImageList;

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The list's header as a permanent object when one is bound, else a temporary one.
    CHeaderCtrl* GetHeaderCtrl() const;

    int InsertColumn(int nCol, const LVCOLUMNA* pColumn);
    BOOL DeleteColumn(int nCol) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol))); }
    BOOL GetColumn(int nCol, LVCOLUMNA* pColumn) const;

    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    // -1 when the item cannot be inserted.
    int InsertItem(int nItem, LPCSTR lpszItem);
    int InsertItem(int nItem, LPCSTR lpszItem, int nImage);
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
    // Empty for a row or column that does not exist.
    CString GetItemText(int nItem, int nSubItem) const;
    // The next row after nItem (-1: from the start) with the LVNI_ flags; -1 when none.
    int GetNextItem(int nItem, int nFlags) const
    {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
    }
    // The row under the point (client coordinates), -1 for none; pFlags gets the LVHT_ flags.
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // The first row after nStart (-1: from the start) that matches; -1 for none.
    int FindItem(LVFINDINFOA* pFindInfo, int nStart = -1) const
    {
        return static_cast<int>(SendMessage(LVM_FINDITEMA, static_cast<WPARAM>(nStart), reinterpret_cast<LPARAM>(pFindInfo)));
    }
    // nCode: LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL or LVIR_SELECTBOUNDS.
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    // nImageList: LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE. The list keeps
    // the caller's image list (LVS_SHAREIMAGELISTS is the caller's to set);
    // returns the previous one as a temporary, or null.
    CImageList* SetImageList(CImageList* pImageList, int nImageList);
    UINT GetItemState(int nItem, UINT nMask) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);

    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    // Returns the previous extended style.
    DWORD SetExtendedStyle(DWORD dwNewStyle);
};
