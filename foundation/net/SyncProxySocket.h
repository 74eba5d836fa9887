// CSyncProxySocket: a blocking connect through a proxy, with a time-out, that
// keeps the calling thread's messages flowing while it waits (the socket's
// own notifications are among them). A failed handshake shows as the
// time-out. The connected socket stays open with this object; its owner may
// hand the handle on (CNetSocket::Attach) and must see that it is closed once.
#pragma once

#include "foundation/net/ProxySocket.h"

class CSyncProxySocket : public CProxySocket {
    DECLARE_DYNAMIC(CSyncProxySocket)
public:
    CSyncProxySocket() = default;

    // Types 0-4 (PROXY_); user null: no credentials (SOCKS5 and HTTP; SOCKS4
    // and SOCKS4A never take any). TRUE once connected to host:port through
    // the proxy; FALSE for a bad type, when no socket can be made, after the
    // time-out (the socket is closed), and when a WM_QUIT came meanwhile (it
    // is posted again). Type 0 connects directly.
    virtual BOOL ConnectWithProxy(LPCSTR lpszHost, UINT nPort, int nProxyType, LPCSTR lpszProxyHost, UINT nProxyPort,
        LPCSTR lpszUser, LPCSTR lpszPassword, int nTimeoutSeconds, int nUnused = 0);

protected:
    void OnSend(int nErrorCode) override;
    void OnProxyFailed(int) override {}
    void OnProxyBound(u32, UINT) override {}

private:
    class CConnectWait;

    CConnectWait* m_pWait = nullptr; // while ConnectWithProxy waits
};
