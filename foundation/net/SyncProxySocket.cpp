#include "foundation/net/SyncProxySocket.h"

IMPLEMENT_DYNAMIC(CSyncProxySocket, CProxySocket)

CSyncProxySocket::CSyncProxySocket() : m_hEvent(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

CSyncProxySocket::~CSyncProxySocket()
{
    if (m_hEvent)
        CloseHandle(m_hEvent);
}

void CSyncProxySocket::OnSend(int nErrorCode)
{
    CProxySocket::OnSend(nErrorCode);
    // Only a finished handshake counts: the socket is also writable while
    // the proxy's reply is still unread.
    if (nErrorCode == 0 && (GetProxyType() == PROXY_NONE || IsProxyConnected()))
        SetEvent(m_hEvent);
}

BOOL CSyncProxySocket::ConnectWithProxy(LPCSTR lpszHost, UINT nPort, int nProxyType, LPCSTR lpszProxyHost,
    UINT nProxyPort, LPCSTR lpszUser, LPCSTR lpszPassword, int nTimeoutSeconds, int)
{
    switch (nProxyType) {
    case PROXY_NONE:
        SetProxy(PROXY_NONE);
        break;
    case PROXY_SOCKS4:
    case PROXY_SOCKS4A:
        SetProxy(nProxyType, lpszProxyHost, nProxyPort);
        break;
    case PROXY_SOCKS5:
    case PROXY_HTTP11:
        if (lpszUser)
            SetProxy(nProxyType, lpszProxyHost, nProxyPort, lpszUser, lpszPassword);
        else
            SetProxy(nProxyType, lpszProxyHost, nProxyPort);
        break;
    default:
        return FALSE;
    }
    if (!m_hEvent || !Create())
        return FALSE;
    ResetEvent(m_hEvent);
    // The outcome arrives as notifications.
    Connect(lpszHost, nPort);
    return WaitForConnect(nTimeoutSeconds > 0 ? static_cast<DWORD>(nTimeoutSeconds) * 1000 : 0);
}

BOOL CSyncProxySocket::WaitForConnect(DWORD timeoutMs)
{
    const DWORD since = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                Close();
                PostQuitMessage(static_cast<int>(msg.wParam));
                return FALSE;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        const DWORD spent = GetTickCount() - since;
        const DWORD left = spent < timeoutMs ? timeoutMs - spent : 0;
        const DWORD woke = MsgWaitForMultipleObjectsEx(1, &m_hEvent, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0)
            return TRUE;
        if (woke != WAIT_OBJECT_0 + 1 || left == 0)
            break; // the time-out (messages that keep coming do not hold it off), or the wait failed
    }
    Close();
    return FALSE;
}
