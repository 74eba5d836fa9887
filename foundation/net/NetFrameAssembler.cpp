#include "foundation/net/NetFrameAssembler.h"

#include "foundation/Log.h"

namespace {
// A message's encoded payload is its record plus two stage prefixes, an AES
// pad block and, when compressed, deflate's small expansion; this leaves room.
u32 PayloadLimit(DWORD maxMessageLength)
{
    const unsigned long long limit = static_cast<unsigned long long>(maxMessageLength) +
        maxMessageLength / 256 + 4096;
    return limit > 0x7FFFFFFFull ? 0x7FFFFFFFu : static_cast<u32>(limit);
}

bool Positive(u32 word) { return static_cast<i32>(word) > 0; }
}

CNetFrameAssembler::CNetFrameAssembler(int maxChunk, DWORD maxMessageLength)
{
    SetLimits(maxChunk, maxMessageLength);
}

void CNetFrameAssembler::SetLimits(int maxChunk, DWORD maxMessageLength)
{
    // The chunk buffers of the library hold NET_MAX_CHUNK_LENGTH bytes.
    m_maxChunk = maxChunk < 1 ? 1 : maxChunk > NET_MAX_CHUNK_LENGTH ? NET_MAX_CHUNK_LENGTH : maxChunk;
    const u32 chunk = static_cast<u32>(m_maxChunk);
    m_maxChunkCount = (PayloadLimit(maxMessageLength) + chunk - 1) / chunk;
}

BOOL CNetFrameAssembler::AppendReceived(NetPeer* peer, const BYTE* data, u32 n)
{
    if (peer->receiveLost || n == 0)
        return TRUE; // a lost stream drops what comes
    if (AppendGrowing(&peer->receive, data, n))
        return TRUE;
    peer->receiveLost = TRUE;
    peer->receive.Clear();
    return FALSE;
}

void CNetFrameAssembler::TakeFrames(NetPeer* peer, const NetOrigin& origin, INetFrameSink* sink)
{
    // Frames are read at an offset and the buffer moved down once, so that a
    // burst of small frames costs one move, not one per frame.
    u32 offset = 0;
    for (;;) {
        const TakeResult r = TakeFrame(peer, &offset, origin, sink);
        if (r == TAKE_WAIT)
            break;
        if (r == TAKE_LOST) {
            sink->OnBadFrame(peer, TRUE);
            return;
        }
        if (r == TAKE_BAD)
            sink->OnBadFrame(peer, FALSE);
    }
    peer->receive.Discard(offset);
}

CNetFrameAssembler::TakeResult CNetFrameAssembler::TakeFrame(NetPeer* peer, u32* offset,
    const NetOrigin& origin, INetFrameSink* sink)
{
    if (peer->receiveLost)
        return TAKE_WAIT;
    const u32 available = peer->receive.GetLength() - *offset;
    if (available < 4)
        return TAKE_WAIT; // a length word is judged as soon as it is complete
    BYTE* at = peer->receive.GetData(*offset);
    const u32 length = GetU32(at);
    if (!IsValidFrameLength(length, m_maxChunk)) {
        // Nothing after a bad length word can be found again: the stream is lost.
        peer->receiveLost = TRUE;
        peer->receive.Clear();
        return TAKE_LOST;
    }
    if (available < length + 4)
        return TAKE_WAIT;
    *offset += length + 4;
    if (length == NET_SHORT_FRAME_LENGTH)
        return TAKE_DONE; // holds no header: consumed unread
    BYTE* frame = at + 4;
    if (!CheckFrame(frame, length) || !AssembleFrame(frame, length, peer, origin, sink))
        return TAKE_BAD;
    return TAKE_DONE;
}

BOOL CNetFrameAssembler::CheckFrame(BYTE* frame, u32 length) const
{
    return IsValidFrameLength(length, m_maxChunk) && length != NET_SHORT_FRAME_LENGTH &&
        CheckNetFrame(frame, length);
}

BOOL CNetFrameAssembler::AssembleFrame(const BYTE* frame, u32 length, NetPeer* peer,
    const NetOrigin& origin, INetFrameSink* sink)
{
    NetFrameHeader h;
    ReadFrameHeader(frame, &h);
    if (!Positive(h.messageSerial) || !Positive(h.chunkIndex))
        return FALSE;
    if (h.type == NET_FRAME_MESSAGE)
        return AssembleMessage(frame, h, peer, origin, sink);
    if (h.type == NET_FRAME_REPLY)
        return AssembleReply(frame, h, peer, origin, sink);
    return FALSE;
}

void CNetFrameAssembler::DropMessage(NetPeer* peer)
{
    peer->messageSerial = 0;
    peer->lastMessageIndex = 0;
    peer->message.Clear();
}

BOOL CNetFrameAssembler::AssembleMessage(const BYTE* frame, const NetFrameHeader& h, NetPeer* peer,
    const NetOrigin& origin, INetFrameSink* sink)
{
    if (peer->messageSerial == 0) {
        if (h.chunkIndex != 1)
            return TRUE; // the middle of a message we never started
    } else if (h.messageSerial != peer->messageSerial || h.chunkIndex != peer->lastMessageIndex + 1) {
        DropMessage(peer); // out of order: the partial message and this chunk are lost
        return TRUE;
    }
    if (h.chunkIndex > m_maxChunkCount) {
        DropMessage(peer);
        return FALSE;
    }
    if (!AppendChunk(&peer->message, frame, h, origin)) {
        DropMessage(peer);
        return FALSE;
    }
    peer->messageSerial = h.messageSerial;
    peer->lastMessageIndex = h.chunkIndex;
    if (h.lastChunk) {
        sink->OnMessageAssembled(peer, peer->message);
        DropMessage(peer);
    }
    return TRUE;
}

BOOL CNetFrameAssembler::AssembleReply(const BYTE* frame, const NetFrameHeader& h, NetPeer* peer,
    const NetOrigin& origin, INetFrameSink* sink)
{
    {
        CSectionHolder hold(&peer->replyLock);
        if (h.messageSerial != peer->expectedReply) {
            // Nobody waits for it: a reply to a send-only request, a second
            // reply, or one that came after its request gave up. One line per
            // reply, at its first chunk.
            if (h.chunkIndex == 1)
                LogPrintf("reply dropped: serial %lu, awaited %lu", static_cast<unsigned long>(h.messageSerial),
                    static_cast<unsigned long>(peer->expectedReply));
            return TRUE;
        }
        if (h.chunkIndex <= peer->lastReplyIndex)
            return TRUE; // a repeated chunk
        if (h.chunkIndex > peer->lastReplyIndex + 1 || h.chunkIndex > m_maxChunkCount ||
            !AppendChunk(&peer->replyAssembly, frame, h, origin)) {
            ResetReplyLocked(0, peer);
            return FALSE;
        }
        peer->lastReplyIndex = h.chunkIndex;
        if (!h.lastChunk)
            return TRUE;
        // Taken out under the lock, so that a request that resets the reply
        // state meanwhile cannot empty it under the decoder; the state goes
        // back to none expected here, where no newer serial can be lost.
        peer->replyTaken.Clear();
        const u32 n = peer->replyAssembly.GetLength();
        const BOOL moved = AppendGrowing(&peer->replyTaken, peer->replyAssembly.GetData(), n);
        ResetReplyLocked(0, peer);
        if (!moved)
            return TRUE; // lost for want of memory; the request times out
    }
    sink->OnReplyAssembled(peer, peer->replyTaken);
    return TRUE;
}

BOOL CNetFrameAssembler::AppendChunk(CByteBuffer* buffer, const BYTE* frame, const NetFrameHeader& h,
    const NetOrigin& origin)
{
    if (h.chunkIndex == 1) {
        buffer->Clear();
        NetSourceInfo info = {origin.socket, h.messageSerial, h.replyExpected, origin.connectionId, {0, 0}};
        BYTE bytes[NET_SOURCE_INFO_LENGTH];
        WriteSourceInfo(bytes, info);
        if (!AppendGrowing(buffer, bytes, sizeof bytes))
            return FALSE;
    }
    // The chunk length word and the chunk, as they stand in the frame.
    const u32 n = GetU32(frame + NET_FRAME_HEADER_LENGTH);
    return AppendGrowing(buffer, frame + NET_FRAME_HEADER_LENGTH, n + 4);
}

void CNetFrameAssembler::ResetReply(DWORD serial, NetPeer* peer)
{
    CSectionHolder hold(&peer->replyLock);
    ResetReplyLocked(serial, peer);
}

void CNetFrameAssembler::ForgetReply(DWORD serial, NetPeer* peer)
{
    CSectionHolder hold(&peer->replyLock);
    if (peer->expectedReply == serial)
        ResetReplyLocked(0, peer);
}

void CNetFrameAssembler::ResetReplyLocked(DWORD serial, NetPeer* peer)
{
    peer->replyAssembly.Clear();
    peer->expectedReply = serial;
    peer->lastReplyIndex = 0;
}

void CNetFrameAssembler::GetReplyState(DWORD* serial, DWORD* lastIndex, NetPeer* peer)
{
    CSectionHolder hold(&peer->replyLock);
    *serial = peer->expectedReply;
    *lastIndex = peer->lastReplyIndex;
}
