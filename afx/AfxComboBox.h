// CComboBox: the system's combo box, with what our input boxes use.
#pragma once

#include "afx/AfxString.h"
#include "afx/AfxWnd.h"

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    // For a drop-down combo box the rectangle's height is the list's.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The index of the new item; CB_ERR or CB_ERRSPACE on failure.
    int AddString(LPCSTR lpszString) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString))); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    // Empty for an index out of range.
    void GetLBText(int nIndex, CString& rString) const;
};
