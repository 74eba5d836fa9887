/*
 * Keeps, for each thread, a map from socket handle to CAsyncSocket and a window that
 * WSAAsyncSelect posts events to; DoCallBack looks the handle up and runs the object's virtual
 * handler. Create and Accept obtain a handle and go through Attach, which files it before
 * selecting events. Close and Detach end in KillSocket, which unfiles the handle and marks it
 * dead; DoCallBack drops what arrives for that value until ForgetDeadSocket lifts the mark. As the
 * state is thread_local, a socket must be closed or detached on the thread that attached it.
 */
#include "afx/AfxAsyncSocket.h"

#include "afx/AfxSocketWnd.h"

#include <new>
#include <unordered_map>
#include <unordered_set>

IMPLEMENT_DYNAMIC(CAsyncSocket, CObject)

namespace {
struct SocketThreadState {
    // Plain pointers that own nothing: an object has to leave the map before it dies, which its
    // destructor sees to by closing.
    std::unordered_map<SOCKET, CAsyncSocket*> sockets;
    // Handles given up whose WM_SOCKET_DEAD has not come yet, once per giving up.
    std::unordered_multiset<SOCKET> dead;
    CSocketWnd window;
};

// Never freed: a socket may be closed by a destructor that runs after the
// thread's thread_local objects are gone (a global object at process exit).
thread_local SocketThreadState* t_state = nullptr;

// Only AttachHandle makes the state through here; the other functions read t_state, so closing or
// a late message never creates it. Null when memory runs out.
SocketThreadState* State()
{
    if (!t_state)
        t_state = new (std::nothrow) SocketThreadState;
    return t_state;
}
} // namespace

namespace afx {
HWND SocketWindow() noexcept { return t_state ? t_state->window.m_hWnd : nullptr; }
} // namespace afx

CAsyncSocket::~CAsyncSocket()
{
    if (m_hSocket != INVALID_SOCKET)
        CAsyncSocket::Close();
}

// --- the handle map ---

BOOL CAsyncSocket::AttachHandle(SOCKET hSocket)
{
    SocketThreadState* state = State();
    if (!state || (!state->window.m_hWnd && !state->window.CreateSink()))
        return FALSE;
    try {
        // emplace refuses a handle that is already filed, so one handle never leads to two
        // objects. m_hSocket is set only once the entry exists.
        if (!state->sockets.emplace(hSocket, this).second)
            return FALSE;
    } catch (...) {
        return FALSE;
    }
    m_hSocket = hSocket;
    return TRUE;
}

void CAsyncSocket::KillSocket()
{
    SocketThreadState* state = t_state;
    const SOCKET h = m_hSocket;
    // Cleared before the early returns, so the object ends up empty whatever the map holds.
    m_hSocket = INVALID_SOCKET;
    if (!state)
        return;
    const auto it = state->sockets.find(h);
    if (it == state->sockets.end() || it->second != this)
        return;
    state->sockets.erase(it);
    try {
        // One mark per giving up: if a handle value is closed, reused and closed again before the
        // first WM_SOCKET_DEAD arrives, it is marked twice and the first message lifts only one.
        state->dead.insert(h);
    } catch (...) {
        return; // its stale notifications may reach a later socket with this handle value
    }
    // Posted messages come in order, so this one follows the notifications already queued. If
    // posting fails, the mark goes at once, as no message would come to lift it and a later socket
    // with this value would stay mute.
    if (!::PostMessageA(state->window.m_hWnd, WM_SOCKET_DEAD, static_cast<WPARAM>(h), 0))
        state->dead.erase(state->dead.find(h));
}

BOOL CAsyncSocket::ForgetDeadSocket(SOCKET hSocket)
{
    SocketThreadState* state = t_state;
    if (!state)
        return FALSE;
    const auto it = state->dead.find(hSocket);
    // Erasing by iterator takes away a single mark; erasing by value would take all marks of this
    // handle.
    if (it != state->dead.end())
        state->dead.erase(it);
    return state->sockets.empty() && state->dead.empty();
}

void CAsyncSocket::DoCallBack(WPARAM wParam, LPARAM lParam)
{
    SocketThreadState* state = t_state;
    const SOCKET h = static_cast<SOCKET>(wParam);
    // Tested before the map, because a new socket may already be filed under the same handle
    // value.
    if (!state || state->dead.count(h))
        return;
    const auto it = state->sockets.find(h);
    if (it == state->sockets.end())
        return;
    // Nothing below touches the object or the state once the handler has returned, so a handler
    // may close or delete its own socket.
    CAsyncSocket* socket = it->second;
    int error = WSAGETSELECTERROR(lParam);
    switch (WSAGETSELECTEVENT(lParam)) {
    case FD_READ: {
        // A read notification can outlive the data it announced.
        u_long pending = 0;
        // If an earlier OnReceive already took all the bytes, pending is 0 and the call is
        // skipped. A failed query still reaches the handler, with its own error code.
        if (ioctlsocket(h, FIONREAD, &pending) != 0)
            error = WSAGetLastError();
        if (pending != 0 || error != 0)
            socket->OnReceive(error);
        break;
    }
    case FD_WRITE:
        socket->OnSend(error);
        break;
    case FD_OOB:
        socket->OnOutOfBandData(error);
        break;
    case FD_ACCEPT:
        socket->OnAccept(error);
        break;
    case FD_CONNECT:
        socket->OnConnect(error);
        break;
    case FD_CLOSE:
        socket->OnClose(error);
        break;
    default:
        break;
    }
}

// --- life ---

BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, long lEvent, LPCSTR lpszSocketAddress)
{
    if (m_hSocket != INVALID_SOCKET) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<u_short>(nSocketPort));
    local.sin_addr.s_addr = lpszSocketAddress ? inet_addr(lpszSocketAddress) : htonl(INADDR_ANY);
    // inet_addr returns INADDR_NONE for text it cannot parse; INADDR_ANY is 0, so a null address
    // passes.
    if (local.sin_addr.s_addr == INADDR_NONE) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    const SOCKET h = socket(AF_INET, nSocketType, 0);
    if (h == INVALID_SOCKET)
        return FALSE;
    if (!Attach(h, lEvent)) {
        closesocket(h);
        return FALSE;
    }
    if (bind(m_hSocket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == SOCKET_ERROR) {
        // Closing may overwrite the last error, so bind's is saved and put back for the caller.
        const int error = WSAGetLastError();
        Close();
        WSASetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL CAsyncSocket::Attach(SOCKET hSocket, long lEvent)
{
    if (hSocket == INVALID_SOCKET || m_hSocket != INVALID_SOCKET || !AttachHandle(hSocket))
        return FALSE;
    // Selecting needs the window that AttachHandle provides, hence this order. On failure the
    // handle is unfiled but not closed: it stays the caller's, as Create and Accept rely on.
    if (!AsyncSelect(lEvent)) {
        KillSocket();
        return FALSE;
    }
    return TRUE;
}

SOCKET CAsyncSocket::Detach()
{
    const SOCKET h = m_hSocket;
    if (h == INVALID_SOCKET)
        return INVALID_SOCKET;
    // Must precede KillSocket, which clears m_hSocket. An event mask of 0 stops new notifications;
    // those already queued are left to the dead mark.
    AsyncSelect(0);
    KillSocket();
    return h;
}

void CAsyncSocket::Close()
{
    if (m_hSocket == INVALID_SOCKET)
        return;
    // Closed first, so that the last notification is queued before KillSocket posts WM_SOCKET_DEAD
    // behind it.
    closesocket(m_hSocket);
    KillSocket();
}

BOOL CAsyncSocket::AsyncSelect(long lEvent)
{
    const HWND window = afx::SocketWindow();
    return window && WSAAsyncSelect(m_hSocket, window, WM_SOCKET_NOTIFY, lEvent) != SOCKET_ERROR;
}

// --- operations ---

BOOL CAsyncSocket::ConnectHelper(const SOCKADDR* lpSockAddr, int nSockAddrLen)
{
    return connect(m_hSocket, lpSockAddr, nSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Listen(int nConnectionBacklog) { return listen(m_hSocket, nConnectionBacklog) != SOCKET_ERROR; }

BOOL CAsyncSocket::GetPeerName(SOCKADDR* lpSockAddr, int* lpSockAddrLen)
{
    return getpeername(m_hSocket, lpSockAddr, lpSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::GetSockName(SOCKADDR* lpSockAddr, int* lpSockAddrLen)
{
    return getsockname(m_hSocket, lpSockAddr, lpSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr, int* lpSockAddrLen)
{
    // Checked before accept, so that an unusable target does not cost a pending connection.
    if (rConnectedSocket.m_hSocket != INVALID_SOCKET) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    const SOCKET h = accept(m_hSocket, lpSockAddr, lpSockAddrLen);
    if (h == INVALID_SOCKET)
        return FALSE;
    if (!rConnectedSocket.Attach(h)) {
        closesocket(h);
        return FALSE;
    }
    return TRUE;
}

int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags)
{
    return recv(m_hSocket, static_cast<char*>(lpBuf), nBufLen, nFlags);
}

int CAsyncSocket::Send(const void* lpBuf, int nBufLen, int nFlags)
{
    return send(m_hSocket, static_cast<const char*>(lpBuf), nBufLen, nFlags);
}

void CAsyncSocket::OnReceive(int) {}
void CAsyncSocket::OnSend(int) {}
void CAsyncSocket::OnOutOfBandData(int) {}
void CAsyncSocket::OnAccept(int) {}
void CAsyncSocket::OnConnect(int) {}
void CAsyncSocket::OnClose(int) {}
