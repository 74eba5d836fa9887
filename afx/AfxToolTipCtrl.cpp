/*
 * Wraps the system tooltip control: each tool call fills a TOOLINFOA that names the tool and sends
 * it with the matching message. The same window and id must be given later as were given to
 * AddTool, since the control finds a tool by that pair.
 */
#include "afx/AfxToolTipCtrl.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {
// The size every common-controls version accepts.
TOOLINFOA MakeToolInfo(const CWnd* pWnd, UINT_PTR nIDTool, BOOL byWindow)
{
    // Zeroed first, so fields a caller does not set reach the control as 0 or null.
    TOOLINFOA ti = {};
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.hwnd = AfxSafeHwnd(pWnd);
    if (byWindow) {
        // With this flag the control reads uId as a window handle and the tool covers that
        // window's whole client area. No flag asks the control to subclass the window, so it
        // learns of mouse movement through RelayEvent.
        ti.uFlags = TTF_IDISHWND;
        ti.uId = reinterpret_cast<UINT_PTR>(ti.hwnd);
    } else {
        ti.uId = nIDTool;
    }
    return ti;
}
} // namespace

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    // Registers the tooltip window class, which must exist before CreateEx can use it.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    return CreateEx(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, AfxSafeHwnd(pParentWnd), nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    if (!pWnd)
        return FALSE;
    TOOLINFOA ti = MakeToolInfo(pWnd, nIDTool, nIDTool == 0);
    // The rectangle, in client coordinates of pWnd, counts only for a tool with a nonzero id.
    if (lpRectTool)
        ti.rect = *lpRectTool;
    // The field is not const, hence the cast; a null text is sent as an empty one.
    ti.lpszText = const_cast<LPSTR>(lpszText ? lpszText : "");
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOA ti = MakeToolInfo(pWnd, nIDTool, nIDTool == 0);
    SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TOOLINFOA ti = MakeToolInfo(pWnd, nIDTool, FALSE);
    // lpRect is read without a test, so it must not be null.
    ti.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOA ti = MakeToolInfo(pWnd, nIDTool, nIDTool == 0);
    ti.lpszText = const_cast<LPSTR>(lpszText ? lpszText : "");
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // Starts empty, so str becomes empty when the control writes nothing, for instance for an
    // unknown tool.
    char buffer[256] = "";
    TOOLINFOA ti = MakeToolInfo(pWnd, nIDTool, nIDTool == 0);
    ti.lpszText = buffer;
    SendMessage(TTM_GETTEXTA, sizeof buffer, reinterpret_cast<LPARAM>(&ti));
    buffer[sizeof buffer - 1] = '\0';
    str = buffer;
}

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }

void CToolTipCtrl::RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }

void CToolTipCtrl::Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate); }

int CToolTipCtrl::SetMaxTipWidth(int iWidth) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)); }
