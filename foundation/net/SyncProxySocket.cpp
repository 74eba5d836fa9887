#include "foundation/net/SyncProxySocket.h"

#include "afx/AfxWnd.h"

IMPLEMENT_DYNAMIC(CSyncProxySocket, CProxySocket)

// The hidden window the wait's modal loop runs on. Its timer ends an idle
// wait; messages that keep coming cannot hold the time-out off either, since
// the loop asks ContinueModal after each of them.
class CSyncProxySocket::CConnectWait : public CWnd {
public:
    explicit CConnectWait(DWORD timeoutMs) : m_timeoutMs(timeoutMs) {}

    BOOL Make()
    {
        return CreateEx(0, nullptr, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr) && SetTimer(1, m_timeoutMs ? m_timeoutMs : 1);
    }
    // TRUE once connected; FALSE after the time-out or a WM_QUIT (posted again).
    BOOL Wait()
    {
        RunModalLoop();
        return m_bConnected;
    }
    void Connected()
    {
        m_bConnected = TRUE;
        EndModalLoop(TRUE);
    }

protected:
    BOOL ContinueModal() override
    {
        return !m_bConnected && GetTickCount() - m_since < m_timeoutMs && CWnd::ContinueModal();
    }
    afx_msg void OnTimer(UINT_PTR) { EndModalLoop(FALSE); }
    DECLARE_MESSAGE_MAP()

private:
    const DWORD m_timeoutMs;
    const DWORD m_since = GetTickCount();
    BOOL m_bConnected = FALSE;
};

BEGIN_MESSAGE_MAP(CSyncProxySocket::CConnectWait, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CSyncProxySocket::OnSend(int nErrorCode)
{
    CProxySocket::OnSend(nErrorCode);
    // Only a finished handshake counts: the socket is also writable while
    // the proxy's reply is still unread.
    if (nErrorCode == 0 && (GetProxyType() == PROXY_NONE || IsProxyConnected()))
        if (m_pWait)
            m_pWait->Connected();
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
    if (!Create())
        return FALSE;
    CConnectWait wait(nTimeoutSeconds > 0 ? static_cast<DWORD>(nTimeoutSeconds) * 1000 : 0);
    if (!wait.Make()) {
        Close();
        return FALSE;
    }
    m_pWait = &wait;
    // The outcome arrives as notifications.
    Connect(lpszHost, nPort);
    const BOOL connected = wait.Wait();
    m_pWait = nullptr;
    if (!connected)
        Close();
    return connected;
}
