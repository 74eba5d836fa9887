/*
 * Routes two window messages from a message-only window to CAsyncSocket's static functions.
 */
#include "afx/AfxSocketWnd.h"

#include "afx/AfxAsyncSocket.h"

IMPLEMENT_DYNAMIC(CSocketWnd, CWnd)

BEGIN_MESSAGE_MAP(CSocketWnd, CWnd)
    ON_MESSAGE(WM_SOCKET_NOTIFY, OnSocketNotify)
    ON_MESSAGE(WM_SOCKET_DEAD, OnSocketDead)
END_MESSAGE_MAP()

BOOL CSocketWnd::CreateSink()
{
    return CreateEx(0, nullptr, "Socket Notification Sink", WS_OVERLAPPED, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
}

LRESULT CSocketWnd::OnSocketNotify(WPARAM wParam, LPARAM lParam)
{
    CAsyncSocket::DoCallBack(wParam, lParam);
    return 0;
}

LRESULT CSocketWnd::OnSocketDead(WPARAM wParam, LPARAM)
{
    // The answer decides this window's life: on true it is destroyed, and the handler then returns
    // without touching a member.
    if (CAsyncSocket::ForgetDeadSocket(static_cast<SOCKET>(wParam)))
        DestroyWindow();
    return 0;
}
