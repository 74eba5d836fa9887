// CListCtrl: the common controls' list view, with the operations our report
// lists use. Texts are ANSI (code page 936).
#pragma once

#include "afx/AfxHeaderCtrl.h"
#include "afx/AfxWnd.h"

#include <commctrl.h>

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
    UINT GetItemState(int nItem, UINT nMask) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);

    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    // Returns the previous extended style.
    DWORD SetExtendedStyle(DWORD dwNewStyle);
};
