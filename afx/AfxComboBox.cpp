/*
 * Creates the system combo box and reads an item's text by asking for its length first and then
 * filling a buffer of that size.
 */
#include "afx/AfxComboBox.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    const int length = static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
    if (length == CB_ERR) {
        rString.Empty();
        return;
    }
    LPSTR buffer = rString.GetBuffer(length);
    // Leaves an empty string if CB_GETLBTEXT writes nothing.
    buffer[0] = '\0';
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(buffer));
    rString.ReleaseBuffer();
}
