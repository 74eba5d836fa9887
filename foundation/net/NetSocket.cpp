/*
 * Runs one TCP connection for senders on their callers' threads and a socket thread of its own.
 * Start connects or adopts a socket, enters its peer in the table and starts the thread, whose
 * message-only window gets the Winsock events. Received bytes pass through the assembler and the
 * sink; decoded messages are posted to the notify window or thread, replies are stored in the
 * peer. A sender encodes a record, splits it into chunks, sends them as frames and may wait for
 * the reply of its serial. Close stops both sides before it frees the socket, events and peers
 * they share.
 */
#include "foundation/net/NetSocket.h"

#include "foundation/Helpers.h"
#include "foundation/net/SystemResolver.h"

#include <mswsock.h>

#include <cstring>
#include <new>

namespace {
// One counter for all connections of the process. The first id given out is 1; Close sets a
// connection's own id back to 0.
volatile LONG g_connectionIds = 0;

const DWORD kReadyWaitMs = 5000;
const DWORD kProbeWaitMs = 100;   // for the answer to a probe that was posted
const DWORD kProbeRetryMs = 5;    // before posting again when the thread had no queue yet
const DWORD kJoinMs = 5000;        // the thread and the senders end at once on the stop event
const DWORD kSendersWaitMs = 5000;
const DWORD kWritableWaitMs = 1000;
const int kMaxHostLength = 127;
// Blocks read per read event; Winsock posts the event again while data remains,
// so a fast sender cannot make the receive buffer grow without end.
const int kBlocksPerReadEvent = 16;

void CloseHandleOf(HANDLE* h)
{
    if (*h) {
        CloseHandle(*h);
        *h = nullptr;
    }
}

// The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives
// 0x20, which is 32 ms.
DWORD Elapsed(DWORD since) { return GetTickCount() - since; }
}

int NewConnectionId() { return InterlockedIncrement(&g_connectionIds); }

LRESULT CALLBACK SocketWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// The class must be registered before a connection starts. Without it CreateSocketWindow fails,
// the socket thread returns at once and Start gives FALSE.
BOOL RegisterSocketWindowClass()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SocketWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = NET_SOCKET_WINDOW_CLASS;
    return RegisterClassA(&wc) != 0;
}

void UnregisterSocketWindowClass() { UnregisterClassA(NET_SOCKET_WINDOW_CLASS, GetModuleHandleA(nullptr)); }

// A null or empty host gives INADDR_ANY. Dotted text is tried first, so the resolver is asked only
// for other names, and a host longer than 127 characters fails without a lookup. A null resolver
// means the system's.
BOOL ResolveAddress(LPCSTR host, int port, sockaddr_in* address, CNetResolver* resolver)
{
    std::memset(address, 0, sizeof *address);
    address->sin_family = AF_INET;
    address->sin_port = htons(static_cast<u_short>(port));
    if (!host || !*host) {
        address->sin_addr.s_addr = htonl(INADDR_ANY);
        return TRUE;
    }
    u32 value = 0;
    if (std::strlen(host) <= static_cast<size_t>(kMaxHostLength) &&
        (ParseDottedAddress(host, &value) ||
            (resolver ? resolver : CSystemResolver::Get())->Lookup(host, &value))) {
        address->sin_addr.s_addr = value;
        return TRUE;
    }
    WSASetLastError(WSAEINVAL);
    return FALSE;
}

// Gives the seconds since the connect, or -1 for a socket that is not connected or cannot be
// asked. 0 is a good answer, for a connection in its first second, so callers compare with -1.
int GetConnectTime(SOCKET s)
{
    if (s == INVALID_SOCKET || s == 0)
        return -1;
    // Asked once: the system does not change while the process runs, and this
    // runs for every frame sent.
    static const DWORD flags = [] {
        DWORD f = 0;
        return GetOSFlags(&f) ? f : 0;
    }();
    if (flags < OS_NT4)
        return 1;
    DWORD seconds = 0;
    int size = sizeof seconds;
    if (getsockopt(s, SOL_SOCKET, SO_CONNECT_TIME, reinterpret_cast<char*>(&seconds), &size) != 0)
        return -1;
    return seconds == 0xFFFFFFFF ? -1 : static_cast<int>(seconds);
}

BOOL IsSocketConnected(SOCKET s) { return GetConnectTime(s) != -1; }

// --- construction and the codec settings ---

CNetSocket::CNetSocket(const BYTE* key, int keyBits, int encryptFlags, int compressFlags, BOOL crcEveryFrame,
    int maxChunk)
    : m_key(key), m_keyBits(keyBits), m_encryptFlags(encryptFlags), m_compressFlags(compressFlags),
      m_crcEveryFrame(crcEveryFrame), m_maxChunk(maxChunk > NET_MAX_CHUNK_LENGTH ? NET_MAX_CHUNK_LENGTH : maxChunk),
      m_maxMessageLength(NET_DEFAULT_MAX_MESSAGE_LENGTH), m_assembler(m_maxChunk, NET_DEFAULT_MAX_MESSAGE_LENGTH)
{
}

CNetSocket::~CNetSocket()
{
    // A socket thread or a sender that outlived Close's waits still uses this
    // object: it has been told to stop, and it is waited for without limit.
    if (m_thread) {
        SetEvent(m_stopEvent);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandleOf(&m_thread);
    }
    while (InterlockedCompareExchange(&m_sendersInFlight, 0, 0) > 0)
        Sleep(10);
    // After a Close that ended all its waits these are closed and cleared already, and each step
    // finds nothing to do.
    if (m_socket != INVALID_SOCKET)
        closesocket(m_socket);
    CloseHandleOf(&m_writeReady);
    CloseHandleOf(&m_stopEvent);
    CloseHandleOf(&m_threadReady);
    RemoveAllPeers();
}

// Only the pointer to the key is kept, so its bytes must live as long as the connection uses them.
// Senders and the socket thread read these members without a lock, so set them before Create or
// Attach.
BOOL CNetSocket::SetCodecParams(const BYTE* key, int keyBits, int encryptFlags, int compressFlags)
{
    m_key = key;
    m_keyBits = keyBits;
    m_encryptFlags = encryptFlags;
    m_compressFlags = compressFlags;
    return TRUE;
}

void CNetSocket::SetMaxMessageLength(DWORD length)
{
    m_maxMessageLength = length;
    m_assembler.SetLimits(m_maxChunk, length);
}

SOCKET CNetSocket::GetSocket() { return m_socket; }
// Exchanging 0 for 0 changes nothing and serves as an atomic read; the other counters and flags
// here are read the same way.
int CNetSocket::GetConnectionId() { return InterlockedCompareExchange(&m_connectionId, 0, 0); }
void CNetSocket::SetConnectionId(int id) { InterlockedExchange(&m_connectionId, id); }
BOOL CNetSocket::IsConnected() { return IsSocketConnected(m_socket); }

// --- life cycle ---

BOOL CNetSocket::Create(LPCSTR host, int port, int connectTimeout, HWND notifyWindow, DWORD notifyThread,
    BOOL waitFirst, const BYTE* startBlock, int blockLength, int firstDataWait, int unused)
{
    // A failed CreateSocket needs no check here: Connect refuses INVALID_SOCKET and Start then
    // cleans up.
    const NetStartParams p = {CreateSocket(unused), notifyWindow, notifyThread, waitFirst, startBlock,
        blockLength, firstDataWait, host, port, connectTimeout, FALSE};
    return Start(p);
}

BOOL CNetSocket::Attach(SOCKET socket, HWND notifyWindow, DWORD notifyThread, BOOL waitFirst,
    const BYTE* startBlock, int blockLength, int firstDataWait, LPCSTR host, int port, int connectTimeout)
{
    // The last field makes Connect take the socket as it is, so it must come connected; host and
    // port then only name the peer. The object owns the socket from here on and closes it even
    // when Start fails.
    const NetStartParams p = {socket, notifyWindow, notifyThread, waitFirst, startBlock, blockLength,
        firstDataWait, host, port, connectTimeout, TRUE};
    return Start(p);
}

// Create and Attach meet here. The peer is entered before the thread runs, because received bytes
// need a peer to go to, and the start block is sent before any frame can be. A failure up to the
// thread's readiness goes through Close, which copes with a half-built state. An earlier run must
// be fully closed first, since the handles are overwritten.
BOOL CNetSocket::Start(const NetStartParams& p)
{
    m_notifyWindow = p.notifyWindow;
    m_notifyThread = p.notifyThread;
    m_waitFirst = p.waitFirst;
    InterlockedExchange(&m_closing, 0);
    InterlockedExchange(&m_sendBroken, 0);
    InterlockedExchange(&m_lossReported, 0);
    // The stop and ready events are manual reset and stay set for every waiter. The write event
    // resets itself, so one signal lets one waiting sender try again.
    m_stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_writeReady = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_threadReady = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_socket = p.socket;
    SetConnectionId(NewConnectionId());
    if (!m_stopEvent || !m_writeReady || !m_threadReady || !Connect(p.host, p.port, p.connectTimeout, p.attached) ||
        !AddPeer(p.host, p.port) || (!p.waitFirst && !SendBlock(p.startBlock, p.blockLength, p.host, p.port))) {
        Close();
        return FALSE;
    }
    // A request goes out frame by frame and then waits for its reply; with
    // Nagle's rule its last, short frame would wait for the peer's delayed
    // acknowledgement of the one before.
    const BOOL noDelay = TRUE;
    setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
    m_thread = CreateThread(nullptr, 0, ThreadEntry, this, 0, &m_threadId);
    if (!m_thread || !WaitThreadReady(m_threadId)) {
        Close();
        return FALSE;
    }
    // With wait-first the call succeeds only once OnReceive has signalled the first data; a wait
    // of zero or less just looks at the event.
    return p.waitFirst ? WaitPeerEvent(p.firstDataWait, p.host, p.port) : TRUE;
}

BOOL CNetSocket::Connect(LPCSTR host, int port, int timeoutSeconds, BOOL attached)
{
    if (attached)
        return TRUE;
    sockaddr_in address;
    if (m_socket == INVALID_SOCKET || !ResolveAddress(host, port, &address, m_resolver))
        return FALSE;
    // A blocking connect could not be limited in time. In non-blocking mode it returns
    // WSAEWOULDBLOCK and select does the waiting, for timeoutSeconds at most; zero or less looks
    // once.
    u_long nonBlocking = 1;
    if (ioctlsocket(m_socket, FIONBIO, &nonBlocking) != 0)
        return FALSE;
    BOOL connected = connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (!connected && WSAGetLastError() == WSAEWOULDBLOCK) {
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(m_socket, &writable);
        FD_SET(m_socket, &failed);
        timeval limit = {timeoutSeconds > 0 ? timeoutSeconds : 0, 0};
        int error = 0, size = sizeof error;
        // Winsock reports a refused connect in the failed set, which also ends the select. The
        // socket counts as connected only if it is writable and SO_ERROR gives 0.
        connected = select(0, nullptr, &writable, &failed, &limit) > 0 && FD_ISSET(m_socket, &writable) &&
            getsockopt(m_socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) == 0 && error == 0;
    }
    // The start block goes out with a plain blocking send before the socket
    // thread selects its events.
    u_long blocking = 0;
    return ioctlsocket(m_socket, FIONBIO, &blocking) == 0 && connected;
}

SOCKET CNetSocket::CreateSocket(int) { return socket(AF_INET, SOCK_STREAM, IPPROTO_TCP); }

HWND CNetSocket::CreateSocketWindow()
{
    // Message-only: under Wine the first top-level window of a thread opens
    // the thread's own display connection, which costs the connect about
    // 150 ms; the socket events need no more than a message window.
    return CreateWindowExA(0, NET_SOCKET_WINDOW_CLASS, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
        GetModuleHandleA(nullptr), nullptr);
}

DWORD WINAPI CNetSocket::ThreadEntry(LPVOID self) { return static_cast<CNetSocket*>(self)->ThreadProc(); }

// A return before the loop ends the thread, which WaitThreadReady sees on the thread handle and
// turns into a failed Start. The window is made and destroyed here because a window belongs to the
// thread that created it.
DWORD CNetSocket::ThreadProc()
{
    const HWND window = CreateSocketWindow();
    if (!window)
        return 0;
    m_socketWindow = window;
    // This also makes the socket non-blocking: from now on a send can give WSAEWOULDBLOCK, and
    // SendAll waits for the write event. Data that came earlier is still announced with FD_READ.
    if (WSAAsyncSelect(m_socket, window, NET_SOCKET_EVENT, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
        DestroyWindow(window);
        m_socketWindow = nullptr;
        return 0;
    }
    // The loop also ends on the stop event, so Close never depends on a post.
    for (bool running = true; running;) {
        // WAIT_OBJECT_0 is the stop event, the next value the message queue. MWMO_INPUTAVAILABLE
        // also wakes for messages that were already seen but not removed; without it they would
        // lie there until a new one came.
        const DWORD woke = MsgWaitForMultipleObjectsEx(1, &m_stopEvent, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke != WAIT_OBJECT_0 + 1)
            break;
        MSG msg;
        // The stop is looked at before each queued message: a flood of data
        // leaves many read events queued ahead of Close's WM_QUIT.
        while (running && WaitForSingleObject(m_stopEvent, 0) == WAIT_TIMEOUT &&
            PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                running = false;
            else if (msg.message == NET_THREAD_PROBE && !msg.hwnd)
                SetEvent(m_threadReady);
            else if (msg.message == NET_SOCKET_EVENT && msg.hwnd == window)
                HandleSocketEvent(msg.lParam);
            else
                DispatchMessageA(&msg);
        }
    }
    DestroyWindow(window);
    m_socketWindow = nullptr;
    return 0;
}

// The low word of the parameter is the event, the high word its error. An error in one of them
// counts as the loss of the connection.
void CNetSocket::HandleSocketEvent(LPARAM event)
{
    if (WSAGETSELECTERROR(event)) {
        ReportLoss(NET_EVENT_ERROR);
        return;
    }
    switch (WSAGETSELECTEVENT(event)) {
    case FD_READ:
        if (!OnReceive())
            ReportLoss(NET_EVENT_ERROR);
        break;
    case FD_WRITE:
        OnWritable();
        break;
    case FD_CLOSE:
        // What came with the FIN is still read and posted before the close.
        ReportLoss(OnReceive() && !ResetByPeer() ? NET_EVENT_CLOSED : NET_EVENT_ERROR);
        break;
    default:
        break;
    }
}

BOOL CNetSocket::ResetByPeer()
{
    // Windows gives a reset as the close event's error; Wine gives it as a
    // plain close. A send of no bytes still succeeds after an orderly close
    // (the connection is half open) and fails after a reset.
    return send(m_socket, "", 0, 0) == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK;
}

// One loss can show more than once, such as a failed read followed by FD_CLOSE; the exchange lets
// only the first through until Start clears the flag. Bad frames and broken sends call
// OnSocketError themselves and do not pass here.
void CNetSocket::ReportLoss(DWORD event)
{
    if (InterlockedExchange(&m_lossReported, 1) != 0)
        return;
    if (event == NET_EVENT_CLOSED)
        OnSocketClose();
    else
        OnSocketError();
}

// Posts probes until the thread's loop answers one, for about 5 seconds at most. Success proves
// that the queue exists, so Close can post WM_QUIT to it, and that the socket events are selected.
// A second probe only sets an event that is already set.
BOOL CNetSocket::WaitThreadReady(DWORD threadId)
{
    const DWORD since = GetTickCount();
    while (Elapsed(since) < kReadyWaitMs) {
        // The post fails until the thread has made its message queue.
        const BOOL posted = PostThreadMessageA(threadId, NET_THREAD_PROBE, 0, 0);
        const HANDLE waits[] = {m_threadReady, m_thread, m_stopEvent};
        const DWORD r = WaitForMultipleObjects(3, waits, FALSE, posted ? kProbeWaitMs : kProbeRetryMs);
        if (r == WAIT_OBJECT_0)
            return TRUE;
        if (r != WAIT_TIMEOUT)
            return FALSE; // the thread ended, or Close began
    }
    return FALSE;
}

// The order matters: first refuse new senders, then wake and join the thread, then wait for the
// senders inside, and only then free. If either wait runs out, the socket, events and peers stay
// for the destructor to release. A second call finds null handles and does no harm. On the socket
// thread itself the join would wait in vain until its limit.
int CNetSocket::Close()
{
    // Senders that come now leave at once; those inside are waited for.
    InterlockedExchange(&m_closing, 1);
    if (m_stopEvent)
        SetEvent(m_stopEvent);
    BOOL threadEnded = TRUE;
    if (m_thread) {
        PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
        threadEnded = WaitForSingleObject(m_thread, kJoinMs) == WAIT_OBJECT_0;
        if (threadEnded) {
            CloseHandleOf(&m_thread);
            m_threadId = 0;
        }
    }
    MarkPeersClosing();
    const DWORD since = GetTickCount();
    while (InterlockedCompareExchange(&m_sendersInFlight, 0, 0) > 0 && Elapsed(since) < kSendersWaitMs)
        Sleep(10);
    // Read again, because the loop above also ends when its time is up.
    const BOOL sendersLeft = InterlockedCompareExchange(&m_sendersInFlight, 0, 0) == 0;
    SetConnectionId(0);
    // The zero count makes the first data of a later run count as first again in OnReceive.
    m_bytesReceived = 0;
    m_receiveCount = 0;
    if (!threadEnded || !sendersLeft)
        return 0; // what they still use is left to them, never freed under them
    // Closed only now that nobody uses it: Winsock may give the same handle value to a new socket,
    // and a late sender would write into that one.
    if (m_socket != INVALID_SOCKET) {
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
    }
    CloseHandleOf(&m_writeReady);
    CloseHandleOf(&m_stopEvent);
    CloseHandleOf(&m_threadReady);
    RemoveAllPeers();
    return 0;
}

// --- the peer table ---

void CNetSocket::FreePeer(NetPeer* peer)
{
    // The peer's destructor frees the reply's data but not the event, so the handle is closed
    // here.
    if (peer->event)
        CloseHandle(peer->event);
    delete peer;
}

void CNetSocket::MarkPeersClosing()
{
    CSectionHolder hold(&m_peerLock);
    for (auto& entry : m_peers)
        InterlockedIncrement(&entry.second->closing);
}

// The lock guards the table, not the peers: FindPeer hands out plain pointers that are used after
// it is released. So this may run only when the socket thread and all senders are gone.
void CNetSocket::RemoveAllPeers()
{
    CSectionHolder hold(&m_peerLock);
    for (auto& entry : m_peers)
        FreePeer(entry.second);
    m_peers.clear();
}

// The peer gets its event before it enters the table, so whoever finds a peer can wait on it. An
// older peer under the same key is freed at once; nobody may be using it, as in Start before the
// thread runs.
BOOL CNetSocket::AddPeer(LPCSTR host, int port)
{
    NetPeer* peer = new (std::nothrow) NetPeer;
    if (!peer)
        return FALSE;
    peer->event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!peer->event) {
        delete peer;
        return FALSE;
    }
    if (NetPeer* older = FindPeer(host, port, nullptr)) {
        CSectionHolder hold(&m_peerLock);
        m_peers.erase(MakePeerKey(host, port).str());
        FreePeer(older);
    }
    SetPeer(host, port, peer);
    return TRUE;
}

// The table keeps ownership of the peer returned. The key is written only when a peer is found.
NetPeer* CNetSocket::FindPeer(LPCSTR host, int port, CString* key)
{
    const CString name = MakePeerKey(host, port);
    CSectionHolder hold(&m_peerLock);
    const auto found = m_peers.find(name.str());
    if (found == m_peers.end())
        return nullptr;
    if (key)
        *key = name;
    return found->second;
}

NetPeer* CNetSocket::GetFirstPeer(CString* key)
{
    CSectionHolder hold(&m_peerLock);
    if (m_peers.empty())
        return nullptr;
    if (key)
        *key = m_peers.begin()->first.c_str();
    return m_peers.begin()->second;
}

void CNetSocket::SetPeer(LPCSTR host, int port, NetPeer* peer)
{
    CSectionHolder hold(&m_peerLock);
    m_peers[MakePeerKey(host, port).str()] = peer;
}

// --- sending ---

NetPeer* CNetSocket::PeerForSend(LPCSTR host, int port)
{
    // An unknown address falls back on the first peer; SendRaw ignores the address anyway. A peer
    // marked by MarkPeersClosing gives null.
    NetPeer* peer = FindPeer(host, port, nullptr);
    if (!peer)
        peer = GetFirstPeer(nullptr);
    return peer && InterlockedCompareExchange(&peer->closing, 0, 0) <= 0 ? peer : nullptr;
}

BOOL CNetSocket::CanSend()
{
    return m_socket != INVALID_SOCKET && m_socket != 0 && !InterlockedCompareExchange(&m_sendBroken, 0, 0) &&
        IsConnected();
}

// Once set, the flag makes CanSend refuse every frame until the next Start. Only the first caller
// reports the error.
void CNetSocket::MarkSendBroken()
{
    if (InterlockedExchange(&m_sendBroken, 1) == 0)
        OnSocketError();
}

// Flags of 0 stand for the connection's own settings. When no reply is expected, TRUE means only
// that the frames were handed to Winsock. The socket thread must not call this for a reply, since
// it would wait for an event that it sets itself.
BOOL CNetSocket::SendRequest(const NetSourceInfo* source, const NetMessage* message, NetMessage* reply,
    int* timedOut, int waitMs, int encryptFlags, int compressFlags, int crcFlag, LPCSTR host, int port)
{
    // Counted before the closing flag is read, while Close sets the flag before it reads the
    // count. So either this sender sees the flag or Close sees the sender; in the other order
    // Close could free the peer under it.
    InterlockedIncrement(&m_sendersInFlight);
    CCounterHolder inFlight(&m_sendersInFlight);
    if (InterlockedCompareExchange(&m_closing, 0, 0) || !source || !message)
        return FALSE;
    NetPeer* peer = PeerForSend(host, port);
    if (!peer)
        return FALSE;
    if (timedOut)
        *timedOut = 0;
    const NetCodecParams codec = {m_key, m_keyBits, encryptFlags ? encryptFlags : m_encryptFlags,
        compressFlags ? compressFlags : m_compressFlags, m_maxMessageLength};
    CByteBuffer payload, chunks;
    if (!EncodeNetRecord(*message, codec, &payload) || SplitPacket(&payload, &chunks, m_maxChunk) <= 0)
        return FALSE;
    DWORD serial = 0;
    if (!SendChunks(chunks, source->replyExpected, crcFlag, host, port, &serial))
        return FALSE;
    if (!source->replyExpected)
        return TRUE;
    return WaitForReply(peer, serial, waitMs, reply, timedOut);
}

BOOL CNetSocket::WaitForReply(NetPeer* peer, DWORD serial, int waitMs, NetMessage* reply, int* timedOut)
{
    const DWORD since = GetTickCount();
    const DWORD limit = waitMs > 0 ? static_cast<DWORD>(waitMs) : 0;
    // When both are set the wait gives the lower index, so the stop event wins over a reply.
    const HANDLE waits[] = {m_stopEvent, peer->event};
    for (;;) {
        // The limit covers the whole wait, not each pass: with waitMs 1000, a late reply that
        // wakes it after 300 ms leaves 700 ms.
        const DWORD spent = Elapsed(since);
        const DWORD r = WaitForMultipleObjects(2, waits, FALSE, spent < limit ? limit - spent : 0);
        // A timeout, the stop event and a failed wait all end here, and all set timedOut to 1.
        if (r != WAIT_OBJECT_0 + 1) {
            // From now on a reply to this request is one nobody waits for.
            m_assembler.ForgetReply(serial, peer);
            if (timedOut)
                *timedOut = 1;
            return FALSE;
        }
        CSectionHolder hold(&peer->replyRecordLock);
        if (peer->replySerial == serial) {
            if (reply)
                *reply = peer->reply; // the data block passes to the caller
            else
                FreeNetMessage(&peer->reply);
            // Blanked so that neither the next OnReply nor the peer's destructor frees the block
            // the caller now owns. The event stays set; the next request that expects a reply
            // resets it in SendChunks.
            peer->reply = NetMessage();
            peer->replySerial = 0;
            return TRUE;
        }
        // The late reply of an earlier request: not this one's.
        ResetEvent(peer->event);
    }
}

// A peer expects one reply at a time. A second request with a reply replaces the expected serial,
// and the reply to the first is then dropped, so such requests must not overlap on one peer.
BOOL CNetSocket::SendChunks(const CByteBuffer& chunkList, DWORD replyExpected, int crcFlag, LPCSTR host, int port,
    DWORD* serial)
{
    NetPeer* peer = PeerForSend(host, port);
    if (!peer || !CanSend())
        return FALSE;
    NetFrameHeader header = {};
    header.type = NET_FRAME_MESSAGE;
    header.replyExpected = replyExpected;
    // The first serial is 1, because 0 means idle or none in the peer's state.
    header.messageSerial = static_cast<u32>(InterlockedIncrement(&peer->messageCounter));
    if (serial)
        *serial = header.messageSerial;
    if (replyExpected) {
        // The new serial is expected before the event is reset, so a late
        // reply to an earlier request can no longer be taken for this one.
        ResetReply(header.messageSerial, peer);
        ResetEvent(peer->event);
    }
    u32 offset = 0, n = 0;
    const BYTE* chunk = nullptr;
    BOOL last = FALSE;
    while (ReadChunk(chunkList, &offset, &chunk, &n, &last)) {
        // The chunk serial runs on over all messages of the peer, while the index starts at 1 in
        // each, where the receiver restarts its buffer. Two messages of two chunks have serials 1,
        // 2, 3, 4 and indexes 1, 2, 1, 2.
        header.chunkSerial = static_cast<u32>(InterlockedIncrement(&peer->chunkCounter));
        ++header.chunkIndex;
        header.lastChunk = last ? 1 : 0;
        if (!SendFrame(chunk, n, header, crcFlag, host, port))
            return FALSE;
    }
    return offset == chunkList.GetLength() || chunkList.GetLength() - offset <= 4;
}

BOOL CNetSocket::SendFrame(const BYTE* chunk, u32 n, const NetFrameHeader& header, int crcFlag, LPCSTR host, int port)
{
    if (!CanSend())
        return FALSE;
    CByteBuffer frame;
    if (!BuildNetFrame(&frame, chunk, n, header, crcFlag == 1 || m_crcEveryFrame))
        return FALSE;
    // Taken before the send, because SendAll removes from the buffer what went out.
    const int total = static_cast<int>(frame.GetLength());
    const int sent = SendAll(&frame, host, port);
    if (sent == total)
        return TRUE;
    // Part of a frame is on the stream: nothing after it would be framed right.
    if (sent > 0)
        MarkSendBroken();
    // If nothing went out, the stream is still in step and later frames may be sent.
    return FALSE;
}

// The start block has no frame header, just a length word that counts the data alone: 10 bytes of
// data send 14. A length of 0 sends the word by itself and needs no data.
BOOL CNetSocket::SendBlock(const BYTE* data, int length, LPCSTR host, int port)
{
    if (m_socket == INVALID_SOCKET || m_socket == 0 || !IsConnected() || length < 0 || (length > 0 && !data))
        return FALSE;
    CByteBuffer block;
    BYTE word[4];
    PutU32(word, static_cast<u32>(length));
    const u32 n = static_cast<u32>(length);
    if (block.Append(word, 4) != 4 || (n && block.Append(data, n) != n))
        return FALSE;
    return SendAll(&block, host, port) == length + 4;
}

// Returns the bytes sent, which are fewer than asked for after an error, a stop or a full second
// without room. That second applies to each wait, not to the whole buffer. A write signal left
// over from earlier costs only one more try.
int CNetSocket::SendAll(CByteBuffer* buffer, LPCSTR host, int port)
{
    int sent = 0;
    while (buffer->GetLength() > 0) {
        const int n = SendRaw(m_socket, buffer->GetData(), static_cast<int>(buffer->GetLength()), host, port);
        if (n > 0) {
            buffer->Discard(static_cast<u32>(n));
            sent += n;
            continue;
        }
        if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK)
            break;
        const HANDLE waits[] = {m_stopEvent, m_writeReady};
        if (WaitForMultipleObjects(2, waits, FALSE, kWritableWaitMs) != WAIT_OBJECT_0 + 1)
            break;
    }
    return sent;
}

int CNetSocket::SendRaw(SOCKET s, const BYTE* data, int length, LPCSTR, int)
{
    const int n = send(s, reinterpret_cast<const char*>(data), length, 0);
    return n == SOCKET_ERROR ? -1 : n;
}

int CNetSocket::SplitPacket(CByteBuffer* source, CByteBuffer* target, int maximum)
{
    return SplitIntoChunks(source, target, maximum);
}

BOOL CNetSocket::OnWritable()
{
    // Winsock posts FD_WRITE once after the events are selected and then only after a send gave
    // WSAEWOULDBLOCK, so a lost signal would leave a sender waiting until its limit.
    SetEvent(m_writeReady);
    return TRUE;
}

// --- receiving (socket thread) ---

int CNetSocket::GetReadSize() { return 4096; }

int CNetSocket::RecvRaw(SOCKET s, BYTE* buffer, int size, CString*, int*)
{
    const int n = recv(s, reinterpret_cast<char*>(buffer), size, 0);
    return n == SOCKET_ERROR ? -1 : n;
}

// FALSE leaves the bytes to the assembler; an override that returns TRUE has consumed them.
BOOL CNetSocket::OnRawData(NetPeer*, const BYTE*, int) { return FALSE; }

int CNetSocket::ReceiveAll(NetPeerMap* received)
{
    const int size = GetReadSize();
    if (m_readBlock.size() != static_cast<size_t>(size))
        m_readBlock.resize(static_cast<size_t>(size));
    int total = 0;
    // With the default read size one event takes at most 16 * 4096 = 65536 bytes.
    for (int block = 0; block < kBlocksPerReadEvent; ++block) {
        CString host;
        int port = 0;
        const int n = RecvRaw(m_socket, m_readBlock.data(), size, &host, &port);
        if (n < 0 && WSAGetLastError() != WSAEWOULDBLOCK)
            m_receiveFailed = TRUE; // a reset shows here: Wine posts no close event for it
        // 0 is the peer's orderly end of sending, which FD_CLOSE reports; it does not count as a
        // failure.
        if (n <= 0)
            break;
        total += n;
        CString key;
        // RecvRaw leaves host empty and port 0 here, so a peer entered under its real address is
        // not found and the first peer gets the bytes.
        NetPeer* peer = FindPeer(host, port, &key);
        if (!peer)
            peer = GetFirstPeer(&key);
        if (!peer)
            continue;
        if (!OnRawData(peer, m_readBlock.data(), n) && !m_assembler.AppendReceived(peer, m_readBlock.data(), static_cast<u32>(n)))
            OnSocketError(); // out of memory: the stream is lost
        (*received)[key.str()] = peer;
    }
    return total;
}

BOOL CNetSocket::OnReceive()
{
    ++m_receiveCount;
    m_receiveFailed = FALSE;
    NetPeerMap received;
    // Must be read before ReceiveAll raises the count.
    const bool firstData = m_bytesReceived == 0;
    m_bytesReceived += ReceiveAll(&received);
    const NetOrigin origin = {static_cast<DWORD>(m_socket), GetConnectionId()};
    // The map holds each peer once however many blocks came for it, so its frames are taken in one
    // pass after the reading.
    for (auto& entry : received) {
        NetPeer* peer = entry.second;
        // SignalPeerEvent gives FALSE without wait-first, and the first data is then cut into
        // frames like any other. With wait-first it serves only as the signal that WaitPeerEvent
        // waits for.
        if (firstData && SignalPeerEvent(peer)) {
            peer->receive.Clear(); // the first data of a wait-first connection
            continue;
        }
        m_assembler.TakeFrames(peer, origin, &m_sink);
    }
    // Told only after the frames were taken, so messages that came before a reset are posted ahead
    // of its error.
    return !m_receiveFailed;
}

void CNetSocket::CFrameSink::OnMessageAssembled(NetPeer* peer, const CByteBuffer& assembled)
{
    m_owner->OnMessage(assembled.GetData(), assembled.GetLength(), peer);
}

void CNetSocket::CFrameSink::OnReplyAssembled(NetPeer* peer, const CByteBuffer& assembled)
{
    m_owner->OnReply(assembled.GetData(), assembled.GetLength(), peer);
}

void CNetSocket::CFrameSink::OnBadFrame(NetPeer*, BOOL) { m_owner->OnSocketError(); }

BOOL CNetSocket::DecodeFor(const BYTE* data, u32 length, NetSourceInfo** info, NetMessage** message)
{
    return DecodeNetMessage(data, length, info, message, m_key, m_keyBits, m_encryptFlags, m_compressFlags,
        m_maxChunk, m_maxMessageLength);
}

// Notify takes over both objects, so they must not be touched after it. A message that cannot be
// decoded is dropped without an event.
BOOL CNetSocket::OnMessage(const BYTE* data, u32 length, NetPeer*)
{
    NetSourceInfo* info = nullptr;
    NetMessage* message = nullptr;
    if (!DecodeFor(data, length, &info, &message))
        return FALSE;
    Notify(info, message);
    return TRUE;
}

BOOL CNetSocket::OnReply(const BYTE* data, u32 length, NetPeer* peer)
{
    NetSourceInfo* info = nullptr;
    NetMessage* message = nullptr;
    if (!DecodeFor(data, length, &info, &message))
        return FALSE;
    {
        // Stored and signalled under the record lock, so that a request that
        // finds another request's reply cannot reset the event after its own came.
        CSectionHolder hold(&peer->replyRecordLock);
        // Frees a reply that nobody fetched before the new one takes its place.
        FreeNetMessage(&peer->reply);
        peer->reply = *message;
        peer->replySerial = info->serial;
        SetEvent(peer->event);
    }
    // The data block now belongs to the peer's record, so only the two structs are deleted,
    // without FreeNetMessage.
    delete message;
    delete info;
    return TRUE;
}

void CNetSocket::Notify(NetSourceInfo* info, NetMessage* message)
{
    // Each receiver frees what it gets: a second receiver gets its own copy.
    NetSourceInfo* threadInfo = info;
    NetMessage* threadMessage = message;
    // The copy is made before the first post, because the window's thread may free the original as
    // soon as it is posted. If copying fails, the window still gets its message and the thread
    // gets none.
    if (m_notifyWindow && m_notifyThread) {
        threadInfo = new (std::nothrow) NetSourceInfo(*info);
        threadMessage = new (std::nothrow) NetMessage;
        if (!threadInfo || !threadMessage || CopyNetMessage(threadMessage, message) < 0) {
            delete threadInfo;
            delete threadMessage;
            threadInfo = nullptr;
            threadMessage = nullptr;
        }
    }
    const auto release = [](NetSourceInfo* i, NetMessage* m) {
        FreeNetMessage(m);
        delete m;
        delete i;
    };
    // A failed post leaves the objects with the sender, so they are freed here.
    if (m_notifyWindow && !PostMessageA(m_notifyWindow, WM_NET_MESSAGE, reinterpret_cast<WPARAM>(info),
                              reinterpret_cast<LPARAM>(message)))
        release(info, message);
    if (m_notifyThread && threadInfo &&
        !PostThreadMessageA(m_notifyThread, WM_NET_MESSAGE, reinterpret_cast<WPARAM>(threadInfo),
            reinterpret_cast<LPARAM>(threadMessage)))
        release(threadInfo, threadMessage);
    if (!m_notifyWindow && !m_notifyThread)
        release(info, message);
}

// A loss travels the same way as a message: an otherwise empty one with the event id in header[1],
// allocated because its receiver frees it. Without memory the event is dropped.
BOOL CNetSocket::PostEvent(DWORD id)
{
    if (!m_notifyWindow && !m_notifyThread)
        return TRUE;
    NetSourceInfo* info = new (std::nothrow) NetSourceInfo{static_cast<DWORD>(m_socket), 0, 0, GetConnectionId(), {0, 0}};
    NetMessage* message = new (std::nothrow) NetMessage();
    if (!info || !message) {
        delete info;
        delete message;
        return TRUE;
    }
    message->header[1] = id;
    Notify(info, message);
    return TRUE;
}

BOOL CNetSocket::OnSocketError() { return PostEvent(NET_EVENT_ERROR); }
BOOL CNetSocket::OnSocketClose() { return PostEvent(NET_EVENT_CLOSED); }

void CNetSocket::ResetReply(DWORD serial, NetPeer* peer) { m_assembler.ResetReply(serial, peer); }

void CNetSocket::GetReplyState(DWORD* serial, DWORD* lastIndex, NetPeer* peer)
{
    m_assembler.GetReplyState(serial, lastIndex, peer);
}

BOOL CNetSocket::WaitPeerEvent(int ms, LPCSTR host, int port)
{
    NetPeer* peer = FindPeer(host, port, nullptr);
    if (!peer || WaitForSingleObject(peer->event, ms > 0 ? static_cast<DWORD>(ms) : 0) != WAIT_OBJECT_0)
        return FALSE;
    // Reset because the same event later announces replies.
    ResetEvent(peer->event);
    return TRUE;
}

BOOL CNetSocket::SignalPeerEvent(NetPeer* peer)
{
    if (!m_waitFirst)
        return FALSE;
    SetEvent(peer->event);
    return TRUE;
}
