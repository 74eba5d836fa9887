// CSocketWnd: the hidden message-only window that receives the socket
// notifications of its thread's CAsyncSocket objects (WSAAsyncSelect posts
// them there) and hands each to its socket. It is a window of the layer:
// AfxWndProc dispatches to it through its message map. One per thread, made
// with the thread's first socket; it destroys itself once the thread holds
// no socket and the notifications of those given up are drained.
#pragma once

#include "afx/AfxWnd.h"

// wParam: the socket; lParam: the WSAAsyncSelect event and error.
const UINT WM_SOCKET_NOTIFY = WM_USER + 0x0373;
// wParam: a socket given up (closed or detached). Everything posted for it
// before this message is stale.
const UINT WM_SOCKET_DEAD = WM_USER + 0x0374;

class CSocketWnd : public CWnd {
    DECLARE_DYNAMIC(CSocketWnd)
public:
    // The hidden window; FALSE when it cannot be made.
    BOOL CreateSink();

protected:
    afx_msg LRESULT OnSocketNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSocketDead(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
