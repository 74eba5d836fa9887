// The receive side of a connection without the sockets: cuts frames out of a
// peer's byte stream, checks them and reassembles their chunks into messages
// and replies, following two independent state machines per peer. The socket
// thread drives it; tests and the fuzzer drive it directly.
#pragma once

#include "afx/afxtypes.h"
#include "foundation/net/NetPeer.h"
#include "foundation/net/NetWire.h"

// What AppendChunk writes into the NetSourceInfo in front of a message.
struct NetOrigin {
    DWORD socket;
    LONG connectionId;
};

class INetFrameSink {
public:
    virtual ~INetFrameSink() = default;
    // assembled: a NetSourceInfo followed by the chunk list of one message.
    virtual void OnMessageAssembled(NetPeer* peer, const CByteBuffer& assembled) = 0;
    virtual void OnReplyAssembled(NetPeer* peer, const CByteBuffer& assembled) = 0;
    // One bad frame; streamLost when a bad length word put the stream out of
    // step (then nothing more is read from it).
    virtual void OnBadFrame(NetPeer* peer, BOOL streamLost) = 0;
};

class CNetFrameAssembler {
public:
    explicit CNetFrameAssembler(int maxChunk = NET_MAX_CHUNK_LENGTH,
        DWORD maxMessageLength = NET_DEFAULT_MAX_MESSAGE_LENGTH);
    void SetLimits(int maxChunk, DWORD maxMessageLength);
    int GetMaxChunk() const { return m_maxChunk; }
    // Chunks one message or reply may have.
    u32 GetMaxChunkCount() const { return m_maxChunkCount; }

    // Keeps received bytes; drops them when the stream is lost. FALSE when
    // they cannot be kept for want of memory (the stream is then lost).
    BOOL AppendReceived(NetPeer* peer, const BYTE* data, u32 n);
    // Takes every complete frame from the peer's receive buffer. A bad length
    // word loses the stream at once; any other bad frame is removed alone.
    void TakeFrames(NetPeer* peer, const NetOrigin& origin, INetFrameSink* sink);

    BOOL CheckFrame(BYTE* frame, u32 length) const;
    // FALSE exactly for a bad frame; the sink hears of complete messages and replies.
    BOOL AssembleFrame(const BYTE* frame, u32 length, NetPeer* peer, const NetOrigin& origin, INetFrameSink* sink);
    // With chunk index 1 the buffer restarts with a NetSourceInfo.
    BOOL AppendChunk(CByteBuffer* buffer, const BYTE* frame, const NetFrameHeader& header, const NetOrigin& origin);

    // A reply frame is taken only while its serial is the one expected; any
    // other is dropped with a log line. Faults inside the expected reply's
    // chunks are bad frames and end the wait for it.
    void ResetReply(DWORD serial, NetPeer* peer);
    // The request of this serial stopped waiting: unless a newer one is
    // expected meanwhile, none is expected any more.
    void ForgetReply(DWORD serial, NetPeer* peer);
    void GetReplyState(DWORD* serial, DWORD* lastIndex, NetPeer* peer);

private:
    enum TakeResult { TAKE_WAIT, TAKE_DONE, TAKE_BAD, TAKE_LOST };
    TakeResult TakeFrame(NetPeer* peer, u32* offset, const NetOrigin& origin, INetFrameSink* sink);
    BOOL AssembleMessage(const BYTE* frame, const NetFrameHeader& h, NetPeer* peer, const NetOrigin& origin, INetFrameSink* sink);
    BOOL AssembleReply(const BYTE* frame, const NetFrameHeader& h, NetPeer* peer, const NetOrigin& origin, INetFrameSink* sink);
    void ResetReplyLocked(DWORD serial, NetPeer* peer);
    static void DropMessage(NetPeer* peer);

    int m_maxChunk;
    u32 m_maxChunkCount;
};
