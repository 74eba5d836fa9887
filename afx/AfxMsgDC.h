// The entry kinds whose handlers take a CDC*: the message's DC is lent for the
// call in a CDC that never frees it. Included by AfxMsgMap.h.
#pragma once

#include "afx/AfxDC.h"

namespace afx {

AFX_ENTRY_KIND(Sig_b_erasebkgnd, BOOL(CDC*), "BOOL OnEraseBkgnd(CDC* pDC)")
{
    CBorrowedDC dc(reinterpret_cast<HDC>(wParam));
    *result = AFX_HANDLER(&dc);
    return TRUE;
}

// The CTLCOLOR_ index of a WM_CTLCOLOR* message, reflected or not.
inline UINT CtlColorType(UINT message) noexcept
{
    return (message >= WM_REFLECT_BASE ? message - WM_REFLECT_BASE : message) - WM_CTLCOLORMSGBOX;
}

AFX_ENTRY_KIND(Sig_h_ctlcolor, HBRUSH(CDC*, CWnd*, UINT), "HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)")
{
    CBorrowedDC dc(reinterpret_cast<HDC>(wParam));
    *result = reinterpret_cast<LRESULT>(AFX_HANDLER(&dc, WndFromHandle(reinterpret_cast<HWND>(lParam)), CtlColorType(message)));
    return TRUE;
}

AFX_ENTRY_KIND(Sig_h_ctlcolor_reflect, HBRUSH(CDC*, UINT), "HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)")
{
    CBorrowedDC dc(reinterpret_cast<HDC>(wParam));
    HBRUSH brush = AFX_HANDLER(&dc, CtlColorType(message));
    *result = reinterpret_cast<LRESULT>(brush);
    return brush != nullptr;
}

} // namespace afx
