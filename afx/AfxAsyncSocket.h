// CAsyncSocket: a Windows socket whose events arrive as notifications on
// the thread that made or attached it. WSAAsyncSelect posts them to the
// thread's CSocketWnd, which runs OnReceive, OnSend, OnOutOfBandData,
// OnAccept, OnConnect or OnClose of the object that holds the handle; so the
// thread must dispatch its messages. The socket is non-blocking: an operation
// that would wait fails with WSAEWOULDBLOCK and its notification follows.
//
// Each thread keeps its own map from handle to object. A notification still
// queued for a handle that was closed or detached is dropped, also when a new
// socket got the same handle value meanwhile.
#pragma once

#include "afx/AfxObject.h"

#include <winsock2.h>

class CAsyncSocket : public CObject {
    DECLARE_DYNAMIC(CAsyncSocket)
public:
    // Every notification kind.
    static const long kAllEvents = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;

    CAsyncSocket() = default;
    ~CAsyncSocket() override; // closes a socket it still holds
    CAsyncSocket(const CAsyncSocket&) = delete;
    CAsyncSocket& operator=(const CAsyncSocket&) = delete;

    SOCKET m_hSocket = INVALID_SOCKET;
    operator SOCKET() const { return m_hSocket; }

    // A new IPv4 socket bound to the port (0: any) on the dotted address
    // (null: any), selected for the events. FALSE when this object holds a
    // socket already, or a step fails (nothing is kept then).
    BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM, long lEvent = kAllEvents,
        LPCSTR lpszSocketAddress = nullptr);
    // Takes over a socket handle and selects the events for it.
    BOOL Attach(SOCKET hSocket, long lEvent = kAllEvents);
    // Gives the handle up without closing it: its events are no longer selected.
    SOCKET Detach();
    BOOL AsyncSelect(long lEvent = kAllEvents);

    // Usually FALSE with WSAEWOULDBLOCK: OnConnect tells the outcome.
    BOOL Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen) { return ConnectHelper(lpSockAddr, nSockAddrLen); }
    BOOL Listen(int nConnectionBacklog = 5);
    BOOL GetPeerName(SOCKADDR* lpSockAddr, int* lpSockAddrLen);
    BOOL GetSockName(SOCKADDR* lpSockAddr, int* lpSockAddrLen);
    static int GetLastError() { return WSAGetLastError(); }

    // The accepted connection goes to rConnectedSocket, which must hold no socket.
    virtual BOOL Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr = nullptr, int* lpSockAddrLen = nullptr);
    virtual void Close();
    // SOCKET_ERROR (-1) on failure, as recv and send.
    virtual int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
    virtual int Send(const void* lpBuf, int nBufLen, int nFlags = 0);

    // For the thread's CSocketWnd: runs the notification of the socket in wParam.
    static void DoCallBack(WPARAM wParam, LPARAM lParam);
    // For the thread's CSocketWnd: the stale notifications of the socket are
    // drained. TRUE when the thread now holds no socket and drains none.
    static BOOL ForgetDeadSocket(SOCKET hSocket);

protected:
    virtual void OnReceive(int nErrorCode);
    virtual void OnSend(int nErrorCode);
    virtual void OnOutOfBandData(int nErrorCode);
    virtual void OnAccept(int nErrorCode);
    virtual void OnConnect(int nErrorCode);
    virtual void OnClose(int nErrorCode);
    virtual BOOL ConnectHelper(const SOCKADDR* lpSockAddr, int nSockAddrLen);

private:
    // Files the handle under this object in the thread's map, making the
    // thread's socket window when it has none.
    BOOL AttachHandle(SOCKET hSocket);
    // Removes the handle from the map; its queued notifications become stale.
    void KillSocket();
};

namespace afx {
// This thread's socket notification window, or null while it has none.
HWND SocketWindow() noexcept;
} // namespace afx
