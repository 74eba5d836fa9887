// The receive path of a connection: bytes cut into frames, both reassembly
// state machines, the join and the decode. The first byte chooses the shape:
// raw bytes (any length words, any CRC), or frames built here around the
// input's chunks with valid lengths and CRCs (so that the state machines see
// real serials and indexes), with reply expectations set in between as a
// sender would. Either way the stream is fed in pieces of sizes the input
// chooses. Checked: the receive buffer never holds more than one frame's
// worth, a lost stream stays lost and silent, assembled data stays within
// the size cap.
#include "foundation/Log.h"
#include "foundation/net/NetFrameAssembler.h"
#include "foundation/net/NetWire.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
const BYTE kKey[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const DWORD kSmallMessage = 2000;

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

class Sink : public INetFrameSink {
public:
    explicit Sink(u32 cap) : m_cap(cap) {}
    bool lost = false;

    void OnMessageAssembled(NetPeer*, const CByteBuffer& b) override { Assembled(b); }
    void OnReplyAssembled(NetPeer*, const CByteBuffer& b) override { Assembled(b); }
    void OnBadFrame(NetPeer*, BOOL streamLost) override
    {
        Check(!lost); // nothing is reported once the stream is lost
        lost = streamLost != FALSE;
    }

private:
    void Assembled(const CByteBuffer& b)
    {
        Check(!lost);
        Check(b.GetLength() >= NET_SOURCE_INFO_LENGTH && b.GetLength() <= m_cap);
        NetSourceInfo* info = nullptr;
        NetMessage* message = nullptr;
        if (DecodeNetMessage(b.GetData(), b.GetLength(), &info, &message, kKey, 128, NET_CODEC_AES, 0,
                NET_MAX_CHUNK_LENGTH, kSmallMessage * 4)) {
            Check(message->length >= 0 && (message->length == 0) == (message->data == nullptr));
            FreeNetMessage(message);
            delete message;
            delete info;
        } else {
            Check(!info && !message);
        }
    }
    u32 m_cap;
};

// Frames around the input: [type][serial][index][flags][n][n bytes]... A type
// byte of 0 instead sets the expected reply serial, as a request would.
std::vector<BYTE> BuildFrames(const uint8_t* data, size_t size, std::vector<std::pair<size_t, DWORD>>* resets)
{
    std::vector<BYTE> wire;
    size_t at = 0;
    while (size - at >= 5) {
        const BYTE type = data[at], serial = data[at + 1], index = data[at + 2], flags = data[at + 3];
        size_t n = data[at + 4] * 17u;
        at += 5;
        if (type == 0) {
            resets->push_back({wire.size(), serial});
            continue;
        }
        n = n > size - at ? size - at : n;
        if (flags & 0x10) {
            // The odd 24-byte frame.
            BYTE word[4];
            PutU32(word, NET_SHORT_FRAME_LENGTH);
            wire.insert(wire.end(), word, word + 4);
            wire.insert(wire.end(), 24, 0);
            continue;
        }
        if (n == 0)
            n = 1 < size - at ? 1 : 0;
        if (n == 0)
            break;
        NetFrameHeader h = {};
        h.type = type % 4;
        h.chunkSerial = 1;
        h.messageSerial = serial % 8;
        h.chunkIndex = index % 6;
        h.lastChunk = flags & 1;
        h.replyExpected = (flags >> 1) & 1;
        CByteBuffer frame;
        BuildNetFrame(&frame, data + at, static_cast<u32>(n), h, (flags & 4) == 0);
        if (flags & 8)
            frame.GetData()[4 + 12] ^= 0x01; // a wrong CRC
        wire.insert(wire.end(), frame.GetData(), frame.GetData() + frame.GetLength());
        at += n;
    }
    return wire;
}
}

// Dropped replies and bad chunks each write a log line; millions of runs
// would fill the disk beside the fuzzer.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    LogClose();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const BYTE mode = data[0];
    const BYTE splitSeed = data[1];
    data += 2;
    size -= 2;

    // A small size cap in half the runs, so the cap is reached.
    const DWORD maxMessage = (mode & 2) ? kSmallMessage : NET_DEFAULT_MAX_MESSAGE_LENGTH;
    CNetFrameAssembler assembler(NET_MAX_CHUNK_LENGTH, maxMessage);
    const u32 cap = NET_SOURCE_INFO_LENGTH + assembler.GetMaxChunkCount() * (NET_MAX_CHUNK_LENGTH + 4);
    NetPeer peer;
    Sink sink(cap);
    const NetOrigin origin = {1, 1};

    std::vector<std::pair<size_t, DWORD>> resets;
    std::vector<BYTE> wire;
    if (mode & 1)
        wire = BuildFrames(data, size, &resets);
    else
        wire.assign(data, data + size);
    if (mode & 4)
        assembler.ResetReply(1 + (mode >> 4), &peer);

    size_t at = 0, nextReset = 0;
    u32 piece = splitSeed;
    while (at < wire.size()) {
        while (nextReset < resets.size() && resets[nextReset].first <= at)
            assembler.ResetReply(resets[nextReset++].second, &peer);
        piece = piece * 1103515245u + 12345u;
        size_t n = 1 + (piece >> 16) % ((mode & 8) ? 7 : 9000);
        n = n > wire.size() - at ? wire.size() - at : n;
        Check(assembler.AppendReceived(&peer, wire.data() + at, static_cast<u32>(n)));
        assembler.TakeFrames(&peer, origin, &sink);
        at += n;
        // What waits is less than one frame of at most max + 60 bytes.
        Check(peer.receive.GetLength() < NET_MAX_CHUNK_LENGTH + 60u);
        if (sink.lost)
            Check(peer.receive.GetLength() == 0);
        Check(peer.message.GetLength() <= cap && peer.replyAssembly.GetLength() <= cap);
    }
    return 0;
}
