/*
 * Puts an HTML view in a placeholder's position, removing the placeholder after the view exists.
 */
#include "controls/HtmlCtrl.h"

IMPLEMENT_DYNAMIC(CHtmlCtrl, CFixHtmlView)

BOOL CHtmlCtrl::CreateFromStatic(UINT nID, CWnd* pParent)
{
    HWND placeholder = pParent ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : nullptr;
    if (!placeholder)
        return FALSE;
    CRect rect;
    ::GetWindowRect(placeholder, &rect);
    // Create takes the parent's client coordinates, while GetWindowRect gives screen ones.
    pParent->ScreenToClient(&rect);
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, pParent, nID))
        return FALSE;
    ::SetWindowPos(m_hWnd, placeholder, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::DestroyWindow(placeholder);
    return TRUE;
}
