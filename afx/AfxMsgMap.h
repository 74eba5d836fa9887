// Message maps: a static table per class, searched from the object's own class
// along its bases. Each ON_ macro names one entry kind; the kind checks the
// handler's signature at compile time (a handler that does not fit does not
// compile) and is the one place where that kind's wParam and lParam are
// unpacked and its result packed.
//
//   class CMyWnd : public CWnd {
//   protected:
//       afx_msg void OnPaint();
//       afx_msg void OnTimer(UINT_PTR nIDEvent);
//       DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//       ON_WM_PAINT()
//       ON_WM_TIMER()
//   END_MESSAGE_MAP()
#pragma once

#include "afx/AfxGeometry.h"
#include "afx/AfxObject.h"

#include <windows.h>

#include <type_traits>

class CCmdTarget;
class CWnd;
class CDC;

#define afx_msg

// Reflected messages: a parent sends WM_REFLECT_BASE + message to the child
// that caused it (OnChildNotify).
#define WM_REFLECT_BASE 0xBC00
// The seven WM_CTLCOLOR* messages are looked up as this one; the handler gets
// the CTLCOLOR_ index.
#define AFX_WM_CTLCOLOR 0x0019
#define CN_COMMAND 0

namespace afx {
// An entry kind's cracker. FALSE: the handler declined the message (the _EX
// reflection entries, or a reflected WM_CTLCOLOR answering NULL).
typedef BOOL (*MsgCracker)(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

template <class M>
struct MemberTraits;
template <class C, class F>
struct MemberTraits<F C::*> {
    typedef C Class;
    typedef F Function;
};

// True when Handler is a member function of T (or of a base of T) with
// exactly the signature Expected.
template <class T, auto Handler, class Expected>
struct HandlerFits {
    typedef MemberTraits<decltype(Handler)> M;
    static constexpr bool value =
        std::is_same<typename M::Function, Expected>::value && std::is_base_of<typename M::Class, T>::value;
};

// CWnd::FromHandle, for the crackers.
CWnd* WndFromHandle(HWND h) noexcept;
} // namespace afx

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;   // the message; WM_COMMAND or WM_NOTIFY for control notifications
    UINT nCode;      // notification code of WM_COMMAND/WM_NOTIFY entries
    UINT nID;        // first control id of parent-side WM_COMMAND/WM_NOTIFY entries
    UINT nLastID;    // last control id
    afx::MsgCracker pfn; // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// What OnCmdMsg passes in pExtra for a WM_NOTIFY.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Asked for by OnCmdMsg callers that only want to know whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
};

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        typedef theClass ThisClass; \
        typedef baseClass TheBaseClass; \
        static_assert(std::is_base_of<TheBaseClass, ThisClass>::value, "BEGIN_MESSAGE_MAP: not a base class"); \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
        {0, 0, 0, 0, nullptr}}; \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap; \
    }

// ---- entry kinds ---------------------------------------------------------

#define AFX_ENTRY_KIND(Kind, Signature, Text) \
    template <class T, auto H> \
    struct Kind { \
        static_assert(afx::HandlerFits<T, H, Signature>::value, "message-map handler signature must be: " Text); \
        static BOOL Call(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result); \
    }; \
    template <class T, auto H> \
    BOOL Kind<T, H>::Call(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)

#define AFX_HANDLER (static_cast<T*>(target)->*H)

namespace afx {

AFX_ENTRY_KIND(Sig_v_v, void(), "void f()")
{
    AFX_HANDLER();
    *result = 0;
    return TRUE;
}

AFX_ENTRY_KIND(Sig_b_v, BOOL(), "BOOL f()")
{
    *result = 0;
    return AFX_HANDLER();
}

AFX_ENTRY_KIND(Sig_u_v, UINT(), "UINT f()")
{
    *result = static_cast<LRESULT>(AFX_HANDLER());
    return TRUE;
}

AFX_ENTRY_KIND(Sig_l_w_l, LRESULT(WPARAM, LPARAM), "LRESULT f(WPARAM, LPARAM)")
{
    *result = AFX_HANDLER(wParam, lParam);
    return TRUE;
}

AFX_ENTRY_KIND(Sig_v_w_l, void(WPARAM, LPARAM), "void f(WPARAM, LPARAM)")
{
    AFX_HANDLER(wParam, lParam);
    *result = 0;
    return TRUE;
}

AFX_ENTRY_KIND(Sig_i_create, int(LPCREATESTRUCT), "int OnCreate(LPCREATESTRUCT)")
{
    *result = AFX_HANDLER(reinterpret_cast<LPCREATESTRUCT>(lParam));
    return TRUE;
}

AFX_ENTRY_KIND(Sig_v_u_i_i, void(UINT, int, int), "void OnSize(UINT nType, int cx, int cy)")
{
    AFX_HANDLER(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    *result = 0;
    return TRUE;
}

AFX_ENTRY_KIND(Sig_v_timer, void(UINT_PTR), "void OnTimer(UINT_PTR nIDEvent)")
{
    AFX_HANDLER(static_cast<UINT_PTR>(wParam));
    *result = 0;
    return TRUE;
}

AFX_ENTRY_KIND(Sig_v_b, void(BOOL), "void f(BOOL)")
{
    AFX_HANDLER(static_cast<BOOL>(wParam));
    *result = 0;
    return TRUE;
}

AFX_ENTRY_KIND(Sig_v_u_p, void(UINT, CPoint), "void f(UINT nFlags, CPoint point)")
{
    AFX_HANDLER(static_cast<UINT>(wParam), CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    *result = 0;
    return TRUE;
}

// WM_KILLFOCUS, WM_SETFOCUS: the other window is in wParam.
AFX_ENTRY_KIND(Sig_v_focus, void(CWnd*), "void f(CWnd* pOther)")
{
    AFX_HANDLER(WndFromHandle(reinterpret_cast<HWND>(wParam)));
    *result = 0;
    return TRUE;
}

// WM_CAPTURECHANGED: the window gaining the capture is in lParam.
AFX_ENTRY_KIND(Sig_v_capture, void(CWnd*), "void OnCaptureChanged(CWnd* pWnd)")
{
    AFX_HANDLER(WndFromHandle(reinterpret_cast<HWND>(lParam)));
    *result = 0;
    return TRUE;
}

AFX_ENTRY_KIND(Sig_b_setcursor, BOOL(CWnd*, UINT, UINT), "BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)")
{
    *result = AFX_HANDLER(WndFromHandle(reinterpret_cast<HWND>(wParam)), static_cast<short>(LOWORD(lParam)), HIWORD(lParam));
    return TRUE;
}

AFX_ENTRY_KIND(Sig_i_mouseactivate, int(CWnd*, UINT, UINT), "int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)")
{
    *result = AFX_HANDLER(WndFromHandle(reinterpret_cast<HWND>(wParam)), static_cast<short>(LOWORD(lParam)), HIWORD(lParam));
    return TRUE;
}

AFX_ENTRY_KIND(Sig_v_activate, void(UINT, CWnd*, BOOL), "void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)")
{
    AFX_HANDLER(LOWORD(wParam), WndFromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam) != 0);
    *result = 0;
    return TRUE;
}

AFX_ENTRY_KIND(Sig_v_drawitem, void(int, LPDRAWITEMSTRUCT), "void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT)")
{
    AFX_HANDLER(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
}

AFX_ENTRY_KIND(Sig_v_measureitem, void(int, LPMEASUREITEMSTRUCT), "void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT)")
{
    AFX_HANDLER(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
}

AFX_ENTRY_KIND(Sig_v_drawitem_reflect, void(LPDRAWITEMSTRUCT), "void DrawItem(LPDRAWITEMSTRUCT)")
{
    AFX_HANDLER(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
}

AFX_ENTRY_KIND(Sig_v_measureitem_reflect, void(LPMEASUREITEMSTRUCT), "void MeasureItem(LPMEASUREITEMSTRUCT)")
{
    AFX_HANDLER(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
}

AFX_ENTRY_KIND(Sig_v_notify, void(NMHDR*, LRESULT*), "void f(NMHDR* pNMHDR, LRESULT* pResult)")
{
    AFX_HANDLER(reinterpret_cast<NMHDR*>(lParam), result);
    return TRUE;
}

AFX_ENTRY_KIND(Sig_b_notify, BOOL(NMHDR*, LRESULT*), "BOOL f(NMHDR* pNMHDR, LRESULT* pResult)")
{
    return AFX_HANDLER(reinterpret_cast<NMHDR*>(lParam), result);
}

} // namespace afx

// Entry kinds that hand the handler a CDC* wrap the message's HDC in a CDC
// that lives for the call (AfxMsgDC.h).
#include "afx/AfxMsgDC.h"

// ---- the ON_ macros --------------------------------------------------------

#define AFX_ON(message, kind, handler) {message, 0, 0, 0, &afx::kind<ThisClass, &ThisClass::handler>::Call},

#define ON_MESSAGE(message, memberFxn) AFX_ON(message, Sig_l_w_l, memberFxn)
// A message posted to a CWinThread's thread (PostThreadMessage), in its map.
#define ON_THREAD_MESSAGE(message, memberFxn) AFX_ON(message, Sig_v_w_l, memberFxn)

#define ON_WM_CREATE() AFX_ON(WM_CREATE, Sig_i_create, OnCreate)
#define ON_WM_DESTROY() AFX_ON(WM_DESTROY, Sig_v_v, OnDestroy)
#define ON_WM_PAINT() AFX_ON(WM_PAINT, Sig_v_v, OnPaint)
#define ON_WM_ERASEBKGND() AFX_ON(WM_ERASEBKGND, Sig_b_erasebkgnd, OnEraseBkgnd)
#define ON_WM_SIZE() AFX_ON(WM_SIZE, Sig_v_u_i_i, OnSize)
#define ON_WM_TIMER() AFX_ON(WM_TIMER, Sig_v_timer, OnTimer)
#define ON_WM_SETCURSOR() AFX_ON(WM_SETCURSOR, Sig_b_setcursor, OnSetCursor)
#define ON_WM_MOUSEACTIVATE() AFX_ON(WM_MOUSEACTIVATE, Sig_i_mouseactivate, OnMouseActivate)
#define ON_WM_KILLFOCUS() AFX_ON(WM_KILLFOCUS, Sig_v_focus, OnKillFocus)
#define ON_WM_SETFOCUS() AFX_ON(WM_SETFOCUS, Sig_v_focus, OnSetFocus)
#define ON_WM_CAPTURECHANGED() AFX_ON(WM_CAPTURECHANGED, Sig_v_capture, OnCaptureChanged)
#define ON_WM_ACTIVATE() AFX_ON(WM_ACTIVATE, Sig_v_activate, OnActivate)
#define ON_WM_ENABLE() AFX_ON(WM_ENABLE, Sig_v_b, OnEnable)
#define ON_WM_CANCELMODE() AFX_ON(WM_CANCELMODE, Sig_v_v, OnCancelMode)
#define ON_WM_GETDLGCODE() AFX_ON(WM_GETDLGCODE, Sig_u_v, OnGetDlgCode)
#define ON_WM_SYSCOLORCHANGE() AFX_ON(WM_SYSCOLORCHANGE, Sig_v_v, OnSysColorChange)
#define ON_WM_CTLCOLOR() AFX_ON(AFX_WM_CTLCOLOR, Sig_h_ctlcolor, OnCtlColor)
#define ON_WM_DRAWITEM() AFX_ON(WM_DRAWITEM, Sig_v_drawitem, OnDrawItem)
#define ON_WM_MEASUREITEM() AFX_ON(WM_MEASUREITEM, Sig_v_measureitem, OnMeasureItem)

#define ON_WM_MOUSEMOVE() AFX_ON(WM_MOUSEMOVE, Sig_v_u_p, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_ON(WM_LBUTTONDOWN, Sig_v_u_p, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON(WM_LBUTTONUP, Sig_v_u_p, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_ON(WM_LBUTTONDBLCLK, Sig_v_u_p, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ON(WM_RBUTTONDOWN, Sig_v_u_p, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ON(WM_RBUTTONUP, Sig_v_u_p, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_ON(WM_RBUTTONDBLCLK, Sig_v_u_p, OnRButtonDblClk)

// Commands and control notifications sent to the parent (by control id).
#define ON_COMMAND(id, memberFxn) {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), &afx::Sig_v_v<ThisClass, &ThisClass::memberFxn>::Call},
#define ON_CONTROL(code, id, memberFxn) {WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), &afx::Sig_v_v<ThisClass, &ThisClass::memberFxn>::Call},
#define ON_NOTIFY(code, id, memberFxn) {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), &afx::Sig_v_notify<ThisClass, &ThisClass::memberFxn>::Call},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)

// Reflected to the control that caused them. The _EX forms return BOOL:
// FALSE lets the parent handle the notification as well.
#define ON_CONTROL_REFLECT(code, memberFxn) {WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0, &afx::Sig_v_v<ThisClass, &ThisClass::memberFxn>::Call},
#define ON_CONTROL_REFLECT_EX(code, memberFxn) {WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0, &afx::Sig_b_v<ThisClass, &ThisClass::memberFxn>::Call},
#define ON_NOTIFY_REFLECT(code, memberFxn) {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0, &afx::Sig_v_notify<ThisClass, &ThisClass::memberFxn>::Call},
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0, &afx::Sig_b_notify<ThisClass, &ThisClass::memberFxn>::Call},
// HBRUSH CtlColor(CDC*, UINT): a NULL answer leaves the message to the parent.
#define ON_WM_CTLCOLOR_REFLECT() AFX_ON(WM_REFLECT_BASE + AFX_WM_CTLCOLOR, Sig_h_ctlcolor_reflect, CtlColor)
#define ON_WM_DRAWITEM_REFLECT() AFX_ON(WM_REFLECT_BASE + WM_DRAWITEM, Sig_v_drawitem_reflect, DrawItem)
#define ON_WM_MEASUREITEM_REFLECT() AFX_ON(WM_REFLECT_BASE + WM_MEASUREITEM, Sig_v_measureitem_reflect, MeasureItem)
