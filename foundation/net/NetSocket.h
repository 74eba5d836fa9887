// CNetSocket: the TCP connection to the game server. One client socket, a
// socket thread of its own whose hidden window receives the socket events,
// the peer table with each peer's reassembly state, synchronous requests with
// their reply wait, and WM_NET_MESSAGE posts of server messages and
// connection events. The frame checks and both reassembly state machines are
// CNetFrameAssembler's (portable); this class adds the threads and Winsock.
//
// Calling order: RegisterSocketWindowClass once per process (after
// WSAStartup); construct; SetCodecParams; Create or Attach; SendRequest from
// one thread at a time; Close; destroy.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"
#include "foundation/SectionLock.h"
#include "foundation/net/NetFrameAssembler.h"
#include "foundation/net/NetPeer.h"
#include "foundation/net/NetResolver.h"
#include "foundation/net/NetWire.h"

#include <winsock2.h>

#include <map>
#include <string>
#include <vector>

const UINT NET_SOCKET_EVENT = 0x2B11; // WSAAsyncSelect message of the socket window
const UINT NET_THREAD_PROBE = 0x2B12; // answered by the socket thread once it runs
const char NET_SOCKET_WINDOW_CLASS[] = "Nerel Socket Window";

struct NetStartParams {
    SOCKET socket;
    HWND notifyWindow;
    DWORD notifyThread;
    BOOL waitFirst;
    const BYTE* startBlock;
    int blockLength;
    int firstDataWait; // ms
    LPCSTR host;       // may be null
    int port;
    int connectTimeout; // s
    BOOL attached;      // the socket is already connected
};

// Stands in for the framework's string-to-pointer map: peer key -> peer.
typedef std::map<std::string, NetPeer*> NetPeerMap;

class CNetSocket {
public:
    CNetSocket(const BYTE* key, int keyBits, int encryptFlags, int compressFlags, BOOL crcEveryFrame, int maxChunk);
    // The owner closes first. What Close had to leave to a socket thread or a
    // sender that did not end in time is waited for here, then freed: the
    // object never goes while they may still run. A class that overrides the
    // socket thread's handlers keeps its own members alive until then.
    virtual ~CNetSocket();
    CNetSocket(const CNetSocket&) = delete;
    CNetSocket& operator=(const CNetSocket&) = delete;

    virtual BOOL Create(LPCSTR host, int port, int connectTimeout, HWND notifyWindow, DWORD notifyThread,
        BOOL waitFirst, const BYTE* startBlock, int blockLength, int firstDataWait, int unused = 0);
    virtual int Close();
    virtual BOOL Attach(SOCKET socket, HWND notifyWindow, DWORD notifyThread, BOOL waitFirst,
        const BYTE* startBlock, int blockLength, int firstDataWait, LPCSTR host, int port, int connectTimeout);
    // Sends a message; with the source's reply-expected word, waits up to
    // waitMs for the reply to this very request and moves it into *reply
    // (free its data with FreeNetMessage). *timedOut is 0 once the send
    // starts, 1 when the wait ended without the reply. Flags 0 mean the
    // connection's defaults; host null and port 0 mean its only peer.
    virtual BOOL SendRequest(const NetSourceInfo* source, const NetMessage* message, NetMessage* reply,
        int* timedOut, int waitMs, int encryptFlags, int compressFlags, int crcFlag, LPCSTR host, int port);
    virtual SOCKET GetSocket();
    virtual int GetConnectionId();
    virtual void SetConnectionId(int id);
    virtual BOOL IsConnected();
    virtual BOOL SetCodecParams(const BYTE* key, int keyBits, int encryptFlags, int compressFlags);
    virtual BOOL Start(const NetStartParams& params);
    virtual void MarkPeersClosing();
    virtual void RemoveAllPeers();
    virtual BOOL AddPeer(LPCSTR host, int port);
    virtual NetPeer* FindPeer(LPCSTR host, int port, CString* key);
    virtual NetPeer* GetFirstPeer(CString* key);
    virtual void SetPeer(LPCSTR host, int port, NetPeer* peer);
    virtual SOCKET CreateSocket(int unused = 0);
    virtual BOOL Connect(LPCSTR host, int port, int timeoutSeconds, BOOL attached);
    virtual HWND CreateSocketWindow();
    // TRUE only when the socket thread answered its probe; FALSE when it
    // ended, Close began, or about 5 s passed.
    virtual BOOL WaitThreadReady(DWORD threadId);
    virtual DWORD ThreadProc();
    virtual BOOL OnMessage(const BYTE* data, u32 length, NetPeer* peer);
    virtual BOOL OnReply(const BYTE* data, u32 length, NetPeer* peer);
    virtual BOOL OnSocketError();
    virtual BOOL OnSocketClose();
    virtual BOOL OnReceive();
    virtual BOOL OnWritable();
    // *serial (may be null) receives the message serial the frames carried.
    virtual BOOL SendChunks(const CByteBuffer& chunkList, DWORD replyExpected, int crcFlag, LPCSTR host, int port,
        DWORD* serial = nullptr);
    virtual BOOL SendFrame(const BYTE* chunk, u32 n, const NetFrameHeader& header, int crcFlag, LPCSTR host, int port);
    virtual BOOL SendBlock(const BYTE* data, int length, LPCSTR host, int port);
    virtual int RecvRaw(SOCKET s, BYTE* buffer, int size, CString* host, int* port);
    virtual int SendRaw(SOCKET s, const BYTE* data, int length, LPCSTR host, int port);
    virtual int ReceiveAll(NetPeerMap* received);
    virtual int SendAll(CByteBuffer* buffer, LPCSTR host, int port);
    virtual int GetReadSize();
    // TRUE when the hook consumed the data (it is then not buffered).
    virtual BOOL OnRawData(NetPeer* peer, const BYTE* data, int length);
    virtual void ResetReply(DWORD serial, NetPeer* peer);
    virtual void GetReplyState(DWORD* serial, DWORD* lastIndex, NetPeer* peer);
    virtual BOOL WaitPeerEvent(int ms, LPCSTR host, int port);
    virtual BOOL SignalPeerEvent(NetPeer* peer);
    virtual int SplitPacket(CByteBuffer* source, CByteBuffer* target, int maximum);

    // Name lookups go through this resolver (not owned; null: the system's).
    void SetResolver(CNetResolver* resolver) { m_resolver = resolver; }
    // Largest message a peer may send (the codec's inflate cap and the chunk cap).
    void SetMaxMessageLength(DWORD length);

private:
    class CFrameSink : public INetFrameSink {
    public:
        explicit CFrameSink(CNetSocket* owner) : m_owner(owner) {}
        void OnMessageAssembled(NetPeer* peer, const CByteBuffer& assembled) override;
        void OnReplyAssembled(NetPeer* peer, const CByteBuffer& assembled) override;
        void OnBadFrame(NetPeer* peer, BOOL streamLost) override;

    private:
        CNetSocket* m_owner;
    };

    static DWORD WINAPI ThreadEntry(LPVOID self);
    void HandleSocketEvent(LPARAM event);
    // The connection's loss (a socket error or the peer's close) is reported once.
    void ReportLoss(DWORD event);
    BOOL ResetByPeer();
    BOOL CanSend();
    void MarkSendBroken();
    BOOL WaitForReply(NetPeer* peer, DWORD serial, int waitMs, NetMessage* reply, int* timedOut);
    void Notify(NetSourceInfo* info, NetMessage* message);
    BOOL PostEvent(DWORD id);
    BOOL DecodeFor(const BYTE* data, u32 length, NetSourceInfo** info, NetMessage** message);
    NetPeer* PeerForSend(LPCSTR host, int port);
    static void FreePeer(NetPeer* peer);

    SOCKET m_socket = INVALID_SOCKET;
    volatile LONG m_connectionId = 0;
    const BYTE* m_key;
    int m_keyBits;
    int m_encryptFlags;
    int m_compressFlags;
    BOOL m_crcEveryFrame;
    int m_maxChunk;
    BOOL m_waitFirst = FALSE;
    HWND m_notifyWindow = nullptr;
    DWORD m_notifyThread = 0;
    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
    HANDLE m_stopEvent = nullptr;
    HANDLE m_writeReady = nullptr;
    HWND m_socketWindow = nullptr;
    HANDLE m_threadReady = nullptr;
    LONG m_bytesReceived = 0;
    LONG m_receiveCount = 0;
    CSectionLock m_peerLock;
    NetPeerMap m_peers;
    volatile LONG m_sendersInFlight = 0;

    volatile LONG m_closing = 0;     // Close has begun: new senders leave at once
    volatile LONG m_sendBroken = 0;  // a frame went out only in part: the stream is unusable
    volatile LONG m_lossReported = 0;
    BOOL m_receiveFailed = FALSE;    // the last read ended on a socket error
    DWORD m_maxMessageLength;
    CNetResolver* m_resolver = nullptr;
    CNetFrameAssembler m_assembler;
    CFrameSink m_sink{this};
    std::vector<BYTE> m_readBlock;
};

int NewConnectionId();
BOOL RegisterSocketWindowClass();
void UnregisterSocketWindowClass();
LRESULT CALLBACK SocketWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// An empty host gives the any-address, a dotted text is taken as it is, any
// other name goes to the resolver (null: the system's). FALSE, with the
// socket error WSAEINVAL, when the host is longer than 127 characters or
// cannot be resolved.
BOOL ResolveAddress(LPCSTR host, int port, sockaddr_in* address, CNetResolver* resolver = nullptr);
// Seconds connected; -1 for no socket or when not connected; 1 on a system
// that cannot tell (not of the NT family).
int GetConnectTime(SOCKET s);
BOOL IsSocketConnected(SOCKET s);
