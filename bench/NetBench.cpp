// The whole message path of a connection without the sockets: encode
// (record -> codec stages -> chunk list -> frames with CRC) and decode
// (stream -> frames -> reassembly -> join -> codec -> record), per message
// size; and a burst of many small frames arriving in one read.
#include "foundation/net/NetFrameAssembler.h"
#include "foundation/net/NetWire.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
// Measures how fast the frame and codec code turns a message into wire bytes and back, with no
// socket involved. EncodeFrames builds the stream with the key and codec settings shared here, and
// the decoding benchmarks push such a stream through a CNetFrameAssembler, which hands finished
// messages to DecodingSink. Building the stream is part of the timing only in Encode. A failure on
// either path aborts the program, so broken work cannot pass for a fast result.
const BYTE kKey[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const NetCodecParams kCodec = {kKey, 128, NET_CODEC_AES, 0, NET_DEFAULT_MAX_MESSAGE_LENGTH};

// The cast keeps the low eight bits, so the bytes run 3, 10, 17 and on, and i = 37 gives 262,
// stored as 6. The content is the same on every run, which keeps the figures comparable.
std::vector<BYTE> Body(size_t n)
{
    std::vector<BYTE> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<BYTE>(i * 7 + 3);
    return v;
}

// What SendChunks puts on the wire for one message.
void EncodeFrames(const NetMessage& m, CByteBuffer* wire)
{
    CByteBuffer list;
    if (!EncodeNetMessage(m, kCodec, NET_MAX_CHUNK_LENGTH, &list))
        std::abort();
    // Both chunk counters start at zero and are raised before each frame is built, so the first
    // frame carries 1 in each. The message serial stays 1 for every message encoded here.
    NetFrameHeader h = {};
    h.type = NET_FRAME_MESSAGE;
    h.messageSerial = 1;
    u32 offset = 0, n = 0;
    const BYTE* chunk = nullptr;
    BOOL last = FALSE;
    // Encode passes the same buffer on every iteration; without the clear, frames would pile up
    // behind those of earlier messages.
    wire->Clear();
    while (ReadChunk(list, &offset, &chunk, &n, &last)) {
        ++h.chunkSerial;
        ++h.chunkIndex;
        h.lastChunk = last;
        BuildNetFrame(wire, chunk, n, h, TRUE);
    }
}

// The message borrows the vector's storage instead of copying it, so the body must outlive the
// message and must not be resized meanwhile.
NetMessage MessageOf(std::vector<BYTE>& body)
{
    NetMessage m = {};
    m.header[1] = 221080;
    m.length = static_cast<LONG>(body.size());
    m.data = body.data();
    return m;
}

class DecodingSink : public INetFrameSink {
public:
    size_t messages = 0;
    void OnMessageAssembled(NetPeer*, const CByteBuffer& b) override
    {
        NetSourceInfo* info = nullptr;
        NetMessage* message = nullptr;
        if (!DecodeNetMessage(b.GetData(), b.GetLength(), &info, &message, kKey, 128, NET_CODEC_AES, 0,
                NET_MAX_CHUNK_LENGTH))
            std::abort();
        ++messages;
        // The payload is released first, then the two objects the decoder allocated; leaving any
        // of this out would leak once per message.
        FreeNetMessage(message);
        delete message;
        delete info;
    }
    void OnReplyAssembled(NetPeer*, const CByteBuffer&) override {}
    void OnBadFrame(NetPeer*, BOOL) override { std::abort(); }
};

void Encode(benchmark::State& state)
{
    auto body = Body(static_cast<size_t>(state.range(0)));
    const NetMessage m = MessageOf(body);
    CByteBuffer wire;
    for (auto _ : state) {
        EncodeFrames(m, &wire);
        benchmark::DoNotOptimize(wire.GetData());
    }
    // Throughput counts body bytes, so framing and codec overhead lowers the figure; wire_bytes
    // reports the encoded size separately.
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetItemsProcessed(state.iterations());
    state.counters["wire_bytes"] = wire.GetLength();
}

void Decode(benchmark::State& state)
{
    auto body = Body(static_cast<size_t>(state.range(0)));
    CByteBuffer wire;
    EncodeFrames(MessageOf(body), &wire);
    CNetFrameAssembler assembler;
    NetPeer peer;
    DecodingSink sink;
    const NetOrigin origin = {1, 1};
    for (auto _ : state) {
        // Fed in receive blocks of 4096 bytes, as the socket thread reads them.
        for (u32 at = 0; at < wire.GetLength(); at += 4096) {
            // The last block is whatever remains: a 10000-byte stream goes in as 4096, 4096 and
            // 1808. Frames may straddle blocks, so the same peer has to be used throughout.
            const u32 n = wire.GetLength() - at < 4096 ? wire.GetLength() - at : 4096;
            assembler.AppendReceived(&peer, wire.GetData(at), n);
            assembler.TakeFrames(&peer, origin, &sink);
        }
    }
    // Each iteration feeds exactly one whole message, so any other total means that messages were
    // lost or duplicated.
    if (sink.messages != static_cast<size_t>(state.iterations()))
        std::abort();
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetItemsProcessed(state.iterations());
}

// 1 MiB of 40-byte messages (176 bytes each on the wire) in a single read.
void SmallFrameBurst(benchmark::State& state)
{
    auto body = Body(40);
    CByteBuffer one, burst;
    EncodeFrames(MessageOf(body), &one);
    // Whole copies are appended until the size is reached, so the burst never ends inside a frame:
    // 5958 copies of 176 bytes make 1048608.
    while (burst.GetLength() < (1u << 20))
        burst.Append(one.GetData(), one.GetLength());
    CNetFrameAssembler assembler;
    NetPeer peer;
    DecodingSink sink;
    const NetOrigin origin = {1, 1};
    for (auto _ : state) {
        assembler.AppendReceived(&peer, burst.GetData(), burst.GetLength());
        assembler.TakeFrames(&peer, origin, &sink);
    }
    // Unlike Encode and Decode, this counts wire bytes, and the items are the messages the sink
    // really received.
    state.SetBytesProcessed(state.iterations() * burst.GetLength());
    state.SetItemsProcessed(static_cast<int64_t>(sink.messages));
}
}

BENCHMARK(Encode)->Arg(40)->Arg(4000)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(Decode)->Arg(40)->Arg(4000)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(SmallFrameBurst);
