// CProxySocket: a CAsyncSocket that reaches its peer directly or through a
// SOCKS4, SOCKS4A, SOCKS5 or HTTP/1.1 CONNECT proxy. The handshake
// (CProxyHandshake) runs inside the socket notifications; once it is
// complete the object reports it the way a plain connect reports being
// writable: OnSend(0). It can also ask a SOCKS proxy to bind a port for one
// incoming connection: ListenViaProxy, OnProxyBound with the address to give
// the peer, then OnAccept(0) when the peer came, and Accept hands the
// connection on. Every handshake failure closes the socket and calls
// OnProxyFailed; GetProxyError tells why. While an operation runs, Send and
// Receive fail with WSAEWOULDBLOCK.
//
// Host names are looked up locally through the resolver (null: the
// system's), also before SOCKS4A, SOCKS5 and HTTP, which fall back to
// passing the name to the proxy.
#pragma once

#include "afx/AfxAsyncSocket.h"
#include "afx/AfxString.h"
#include "foundation/net/NetResolver.h"
#include "foundation/net/ProxyHandshake.h"

class CProxySocket : public CAsyncSocket {
    DECLARE_DYNAMIC(CProxySocket)
public:
    CProxySocket() = default;
    ~CProxySocket() override = default;

    void SetProxy(int nProxyType);
    void SetProxy(int nProxyType, LPCSTR lpszProxyHost, UINT nProxyPort);
    // With credentials, also when the user text is empty.
    void SetProxy(int nProxyType, LPCSTR lpszProxyHost, UINT nProxyPort, LPCSTR lpszUser, LPCSTR lpszPassword);
    void SetResolver(CNetResolver* resolver) { m_resolver = resolver; }
    int GetProxyType() const { return m_handshake.GetType(); }
    // The last proxy error (PROXY_ERR_): reset by Connect, Send, Receive,
    // Listen, ListenViaProxy and OnConnect, kept by Close.
    int GetProxyError() const { return m_nProxyError; }
    // TRUE once a connect handshake completed, until the next Connect or Close.
    BOOL IsProxyConnected() const { return m_bProxyConnected; }

    void Close() override;
    int Receive(void* lpBuf, int nBufLen, int nFlags = 0) override;
    int Send(const void* lpBuf, int nBufLen, int nFlags = 0) override;

    // An IPv4 address. With a proxy: FALSE with WSAEWOULDBLOCK while the
    // connect to the proxy is pending (the normal case).
    virtual BOOL Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen);
    // A dotted address or a name. A name that has no local address goes to
    // the proxy (TRUE when its connect is pending); with SOCKS4 it fails at
    // once (PROXY_ERR_UNRESOLVED). A host that must not be sent to a proxy
    // (empty, control characters, too long for SOCKS5) fails at once
    // (PROXY_ERR_REQUEST). Both set WSAEINVAL.
    virtual BOOL Connect(LPCSTR lpszHostAddress, UINT nHostPort);
    // After OnAccept(0) of a bind: rConnectedSocket takes over this object's
    // handle. Without a proxy type: the plain accept.
    virtual BOOL Accept(CAsyncSocket& rConnectedSocket);
    // Asks the SOCKS proxy to listen for the peer of that IPv4 address
    // (network order; 0: any). FALSE at once for no or an HTTP proxy
    // (PROXY_ERR_REQUEST) or a failed proxy connect (PROXY_ERR_PROXY_CONNECT).
    virtual BOOL ListenViaProxy(u32 nPeerAddress);
    virtual BOOL Listen();

    void ClearBuffer() { m_handshake.ClearBuffer(); }
    void ResetProxyState() { m_handshake.ResetState(); }

protected:
    void OnReceive(int nErrorCode) override;
    void OnConnect(int nErrorCode) override;
    virtual void OnProxyFailed(int nOperation) = 0;
    // The address (network order; a SOCKS4 0.0.0.0 is the proxy's own) and port
    // (host order) where the proxy waits for the peer.
    virtual void OnProxyBound(u32 nAddress, UINT nPort) = 0;

private:
    // Starts the TCP connect to the proxy; FALSE also while it is pending,
    // and then the proxy error stays PROXY_ERR_NONE.
    BOOL ConnectToProxy();
    BOOL Refuse(int error);
    void Fail(int error, int operation);
    BOOL SendOutgoing();
    // TRUE while the handshake reads on.
    BOOL OnStep(ProxyStep step, int operation);
    BOOL OnBound(int operation);

    CProxyHandshake m_handshake;
    int m_nProxyError = PROXY_ERR_NONE;
    CString m_strProxyHost;
    UINT m_nProxyPort = 0;
    BOOL m_bProxyConnected = FALSE;
    CNetResolver* m_resolver = nullptr;
};
