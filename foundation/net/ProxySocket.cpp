/*
 * Runs a connect, or the wait for one incoming peer, through a proxy by way of the socket's own
 * notifications. Connect and ListenViaProxy store the target in m_handshake and open the TCP
 * connection to the proxy. OnConnect then sends the first message, OnReceive feeds the replies to
 * the handshake, and OnStep turns each result into a send, a callback or a failure. The stored
 * operation is the shared state: while it is set, the public Send and Receive refuse, so the
 * handshake uses the CAsyncSocket versions. SetProxy must come first, as the type picks the path.
 */
#include "foundation/net/ProxySocket.h"

#include "foundation/net/NetSocket.h"

IMPLEMENT_DYNAMIC(CProxySocket, CAsyncSocket)

// --- settings ---

void CProxySocket::SetProxy(int nProxyType)
{
    m_handshake.SetType(nProxyType);
    // Null drops credentials left from an earlier proxy.
    m_handshake.SetCredentials(nullptr, nullptr);
}

void CProxySocket::SetProxy(int nProxyType, LPCSTR lpszProxyHost, UINT nProxyPort)
{
    SetProxy(nProxyType);
    m_strProxyHost = lpszProxyHost;
    m_nProxyPort = nProxyPort;
}

void CProxySocket::SetProxy(int nProxyType, LPCSTR lpszProxyHost, UINT nProxyPort, LPCSTR lpszUser, LPCSTR lpszPassword)
{
    SetProxy(nProxyType, lpszProxyHost, nProxyPort);
    // Must follow SetProxy, which clears the credentials. A null user becomes an empty one, which
    // still counts as credentials.
    m_handshake.SetCredentials(lpszUser ? lpszUser : "", lpszPassword ? lpszPassword : "");
}

// --- starting an operation ---

BOOL CProxySocket::Refuse(int error)
{
    m_nProxyError = error;
    ResetProxyState();
    // Set last, so that callers can tell a refusal from a pending connect (WSAEWOULDBLOCK).
    WSASetLastError(WSAEINVAL);
    return FALSE;
}

BOOL CProxySocket::ConnectToProxy()
{
    sockaddr_in proxy;
    if (ResolveAddress(m_strProxyHost, static_cast<int>(m_nProxyPort), &proxy, m_resolver) &&
        CAsyncSocket::Connect(reinterpret_cast<const SOCKADDR*>(&proxy), sizeof proxy))
        return TRUE;
    // Pending is no failure: the target stays stored for OnConnect to use.
    if (WSAGetLastError() == WSAEWOULDBLOCK)
        return FALSE;
    // Saved before the reset and set again after it, so the caller sees the error of the connect
    // itself.
    const int error = WSAGetLastError();
    m_nProxyError = PROXY_ERR_PROXY_CONNECT;
    ResetProxyState();
    WSASetLastError(error);
    return FALSE;
}

BOOL CProxySocket::Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen)
{
    m_nProxyError = PROXY_ERR_NONE;
    m_bProxyConnected = FALSE;
    if (GetProxyType() == PROXY_NONE)
        return CAsyncSocket::Connect(lpSockAddr, nSockAddrLen);
    if (!lpSockAddr || nSockAddrLen < static_cast<int>(sizeof(sockaddr_in)) || lpSockAddr->sa_family != AF_INET)
        return Refuse(PROXY_ERR_REQUEST);
    const sockaddr_in* target = reinterpret_cast<const sockaddr_in*>(lpSockAddr);
    m_handshake.SetTarget(PROXY_OP_CONNECT, "", target->sin_addr.s_addr, target->sin_port);
    if (m_handshake.CheckTarget() != PROXY_ERR_NONE)
        return Refuse(PROXY_ERR_REQUEST);
    return ConnectToProxy();
}

BOOL CProxySocket::Connect(LPCSTR lpszHostAddress, UINT nHostPort)
{
    m_nProxyError = PROXY_ERR_NONE;
    m_bProxyConnected = FALSE;
    sockaddr_in target;
    // With a proxy the name is checked before the lookup, so an unfit one never reaches the
    // resolver.
    const BOOL resolved = (GetProxyType() == PROXY_NONE || CProxyHandshake::IsSafeName(lpszHostAddress)) &&
        ResolveAddress(lpszHostAddress, static_cast<int>(nHostPort), &target, m_resolver);
    if (GetProxyType() == PROXY_NONE)
        return resolved && CAsyncSocket::Connect(reinterpret_cast<const SOCKADDR*>(&target), sizeof target);
    if (!CProxyHandshake::IsSafeName(lpszHostAddress))
        return Refuse(PROXY_ERR_REQUEST);
    if (resolved) {
        // This call stores an empty name with the address, so the name can only be added
        // afterwards. It is in place before OnConnect builds the request.
        const BOOL result = Connect(reinterpret_cast<const SOCKADDR*>(&target), sizeof target);
        if (result || WSAGetLastError() == WSAEWOULDBLOCK)
            m_handshake.SetTargetName(lpszHostAddress);
        return result;
    }
    if (GetProxyType() == PROXY_SOCKS4)
        return Refuse(PROXY_ERR_UNRESOLVED);
    // Address 0 leaves the lookup to the proxy. The port goes in network order: 80 (0x0050) is
    // stored as the bytes 00 50.
    m_handshake.SetTarget(PROXY_OP_CONNECT, lpszHostAddress, 0, htons(static_cast<u_short>(nHostPort)));
    if (m_handshake.CheckTarget() != PROXY_ERR_NONE)
        return Refuse(PROXY_ERR_REQUEST);
    // ConnectToProxy returns FALSE for pending and failed alike; only a failure sets the proxy
    // error, so pending gives TRUE here.
    return ConnectToProxy() || m_nProxyError == PROXY_ERR_NONE;
}

BOOL CProxySocket::ListenViaProxy(u32 nPeerAddress)
{
    m_nProxyError = PROXY_ERR_NONE;
    m_bProxyConnected = FALSE;
    m_handshake.SetTarget(PROXY_OP_BIND, "", nPeerAddress, 0);
    if (m_handshake.CheckTarget() != PROXY_ERR_NONE)
        return Refuse(PROXY_ERR_REQUEST);
    return ConnectToProxy() || m_nProxyError == PROXY_ERR_NONE;
}

BOOL CProxySocket::Listen()
{
    m_nProxyError = PROXY_ERR_NONE;
    return CAsyncSocket::Listen(5);
}

// The proxy relays the peer over the connection that carried the bind request, so no new socket
// arises: this object's handle moves to rConnectedSocket, which must not hold one yet. If Attach
// fails, the handle returns here.
BOOL CProxySocket::Accept(CAsyncSocket& rConnectedSocket)
{
    if (GetProxyType() == PROXY_NONE)
        return CAsyncSocket::Accept(rConnectedSocket);
    if (m_hSocket == INVALID_SOCKET || rConnectedSocket.m_hSocket != INVALID_SOCKET) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    const SOCKET h = Detach();
    if (rConnectedSocket.Attach(h))
        return TRUE;
    Attach(h);
    return FALSE;
}

// --- data ---

void CProxySocket::Close()
{
    ClearBuffer();
    ResetProxyState();
    m_bProxyConnected = FALSE;
    CAsyncSocket::Close();
}

int CProxySocket::Receive(void* lpBuf, int nBufLen, int nFlags)
{
    m_nProxyError = PROXY_ERR_NONE;
    if (m_handshake.GetOperation() != PROXY_OP_NONE) {
        WSASetLastError(WSAEWOULDBLOCK);
        return SOCKET_ERROR;
    }
    return CAsyncSocket::Receive(lpBuf, nBufLen, nFlags);
}

int CProxySocket::Send(const void* lpBuf, int nBufLen, int nFlags)
{
    m_nProxyError = PROXY_ERR_NONE;
    if (m_handshake.GetOperation() != PROXY_OP_NONE) {
        WSASetLastError(WSAEWOULDBLOCK);
        return SOCKET_ERROR;
    }
    return CAsyncSocket::Send(lpBuf, nBufLen, nFlags);
}

// --- the handshake ---

void CProxySocket::Fail(int error, int operation)
{
    m_nProxyError = error;
    Close();
    OnProxyFailed(operation);
}

BOOL CProxySocket::SendOutgoing()
{
    const CByteBuffer& out = m_handshake.GetOutgoing();
    const int length = static_cast<int>(out.GetLength());
    // A partial send counts as a failure; the remainder is not kept for a later OnSend.
    return CAsyncSocket::Send(out.GetData(), length) == length;
}

void CProxySocket::OnConnect(int nErrorCode)
{
    m_nProxyError = PROXY_ERR_NONE;
    CAsyncSocket::OnConnect(nErrorCode);
    if (nErrorCode != 0) {
        ResetProxyState();
        return;
    }
    const int operation = m_handshake.GetOperation();
    // Nothing to start for a direct connect, or when the handshake is already under way.
    if (operation == PROXY_OP_NONE || m_handshake.GetStep() != 0)
        return;
    ClearBuffer();
    if (!m_handshake.Start() || !SendOutgoing())
        Fail(PROXY_ERR_REQUEST, operation);
}

void CProxySocket::OnReceive(int nErrorCode)
{
    CAsyncSocket::OnReceive(nErrorCode);
    const int operation = m_handshake.GetOperation();
    if (operation == PROXY_OP_NONE)
        return;
    if (m_handshake.GetStep() == 0) {
        Fail(PROXY_ERR_REQUEST, operation); // the proxy spoke before it was asked
        return;
    }
    if (nErrorCode != 0) {
        Fail(m_handshake.GetReadError(), operation);
        return;
    }
    // Never more than the reply still needs: what follows belongs to the peer.
    BYTE piece[PROXY_MAX_SOCKS_REPLY];
    // Each round asks only for what is missing: if a reply needs 8 bytes and 3 arrive, the next
    // round asks for 5. The operation is tested again because callbacks may have ended it.
    while (m_handshake.GetOperation() != PROXY_OP_NONE) {
        u32 wanted = m_handshake.GetBytesWanted();
        if (wanted > sizeof piece)
            wanted = sizeof piece;
        const int n = CAsyncSocket::Receive(piece, static_cast<int>(wanted));
        if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK)
            return; // the rest comes with a later notification
        // Zero means the proxy closed the connection before its reply was complete.
        if (n <= 0) {
            Fail(m_handshake.GetReadError(), operation);
            return;
        }
        u32 used = 0;
        if (!OnStep(m_handshake.OnBytes(piece, static_cast<u32>(n), &used), operation))
            return;
    }
}

BOOL CProxySocket::OnStep(ProxyStep step, int operation)
{
    switch (step) {
    case PROXY_STEP_WAIT:
        return TRUE;
    case PROXY_STEP_SEND:
        if (SendOutgoing())
            return TRUE;
        Fail(PROXY_ERR_REQUEST, operation);
        return FALSE;
    case PROXY_STEP_CONNECTED:
        ClearBuffer();
        // The reset comes before OnSend, or a Send made from there would still be refused. The
        // flag is set first too, since an override may ask IsProxyConnected.
        ResetProxyState();
        m_bProxyConnected = TRUE;
        OnSend(0);
        return FALSE;
    case PROXY_STEP_BOUND:
        // The operation goes on: a second reply follows when the peer connects.
        return OnBound(operation);
    case PROXY_STEP_ACCEPTED:
        ClearBuffer();
        ResetProxyState();
        OnAccept(0);
        return FALSE;
    case PROXY_STEP_FAILED:
        Fail(m_handshake.GetError(), operation);
        return FALSE;
    }
    return FALSE;
}

BOOL CProxySocket::OnBound(int operation)
{
    u32 address = m_handshake.GetBoundAddress();
    if (address == 0 && GetProxyType() != PROXY_SOCKS5) {
        // SOCKS4: 0.0.0.0 stands for the proxy's own address.
        sockaddr_in proxy = {};
        int size = sizeof proxy;
        // The peer of this socket is the proxy, so its address replaces the zero.
        if (!GetPeerName(reinterpret_cast<SOCKADDR*>(&proxy), &size)) {
            Fail(PROXY_ERR_REQUEST, operation);
            return FALSE;
        }
        address = proxy.sin_addr.s_addr;
    }
    OnProxyBound(address, m_handshake.GetBoundPort());
    // Emptied for the second reply. If OnProxyBound closed the socket, the operation is gone and
    // the read loop stops.
    ClearBuffer();
    return m_handshake.GetOperation() != PROXY_OP_NONE;
}
