/*
 * Feeds framed bytes to a CNetFrameAssembler and compares the events its sink records with an
 * expected text such as "M5:ab R2:rs": M is a message, R a reply, E a bad frame and L a lost
 * stream. AppendReceived puts bytes into the NetPeer and TakeFrames then takes the whole frames
 * out and calls the sink, so the two go in that order. The peer holds the unread bytes and the
 * partial message and reply, so one stream needs one peer throughout. A reply gets through after
 * ResetReply has named its serial; without that it is dropped.
 */
#include "foundation/net/NetFrameAssembler.h"
#include "foundation/Helpers.h"
#include "foundation/Log.h"
#include "tests/net/NetTestSupport.h"

#include <doctest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>

using namespace nettest;

namespace {
// Socket 77 and connection 5 come from here and not from the wire; the source record test below
// expects both back.
const NetOrigin kOrigin = {77, 5};

struct Fixture {
    CNetFrameAssembler assembler;
    NetPeer peer;
    RecordingSink sink;

    // Plays the part of one socket read. A frame cut off at the end of data stays in peer.receive
    // and is finished by a later Feed on the same fixture.
    void Feed(const std::vector<BYTE>& data)
    {
        assembler.AppendReceived(&peer, data.data(), static_cast<u32>(data.size()));
        assembler.TakeFrames(&peer, kOrigin, &sink);
    }
};

struct Step {
    u32 type, serial, index, last;
    const char* chunk;
};

// Joins all steps into one run of bytes, so that a single Feed has to find several frames in one
// read.
std::vector<BYTE> Wire(const std::vector<Step>& steps)
{
    std::vector<BYTE> out;
    for (const Step& s : steps) {
        const auto f = Frame(s.type, s.serial, s.index, s.last, Bytes(s.chunk));
        out.insert(out.end(), f.begin(), f.end());
    }
    return out;
}

const u32 M = NET_FRAME_MESSAGE;
const u32 R = NET_FRAME_REPLY;
}

TEST_CASE("reassembly of messages and replies, frame by frame")
{
    struct Case {
        const char* name;
        DWORD expected; // reply serial expected before the frames arrive (0: none)
        std::vector<Step> steps;
        const char* events;
    };
    // Messages and replies differ in what breaks them. In the interleaved row all four chunks of
    // messages 5 and 6 arrive and neither message is delivered, while foreign serials between the
    // chunks of awaited reply 4 do it no harm. A gap also differs: a message is dropped silently,
    // an awaited reply gives E.
    const Case cases[] = {
        {"one chunk", 0, {{M, 4, 1, 1, "ok"}}, "M4:ok"},
        {"three chunks in order", 0, {{M, 7, 1, 0, "ab"}, {M, 7, 2, 0, "cd"}, {M, 7, 3, 1, "e"}}, "M7:abcde"},
        {"idle index 2 is ignored, then index 1 starts", 0, {{M, 5, 2, 1, "x"}, {M, 6, 1, 1, "ok"}}, "M6:ok"},
        {"interleaved 5 and 6 lose both", 0,
            {{M, 5, 1, 0, "a"}, {M, 6, 1, 0, "b"}, {M, 5, 2, 1, "c"}, {M, 6, 2, 1, "d"}}, ""},
        {"index out of order drops the partial message", 0,
            {{M, 7, 1, 0, "a"}, {M, 7, 3, 1, "c"}, {M, 8, 1, 1, "z"}}, "M8:z"},
        {"the same index again drops it too", 0, {{M, 7, 1, 0, "a"}, {M, 7, 1, 1, "a"}}, ""},
        {"a reply while none is expected is dropped", 0, {{R, 3, 1, 1, "r"}}, ""},
        {"the expected reply", 3, {{R, 3, 1, 1, "ok"}}, "R3:ok"},
        {"a second reply to the same serial is dropped", 3, {{R, 3, 1, 1, "ok"}, {R, 3, 1, 1, "ok"}}, "R3:ok"},
        {"a repeated reply chunk is ignored", 3, {{R, 3, 1, 0, "a"}, {R, 3, 1, 0, "a"}, {R, 3, 2, 1, "b"}}, "R3:ab"},
        {"a lower serial is a stale reply, dropped", 4, {{R, 3, 1, 1, "old"}, {R, 4, 1, 1, "new"}}, "R4:new"},
        {"a higher serial is dropped, the awaited reply still comes", 4, {{R, 5, 1, 1, "x"}, {R, 4, 1, 1, "y"}},
            "R4:y"},
        {"other serials between the awaited reply's chunks leave it whole", 4,
            {{R, 4, 1, 0, "a"}, {R, 5, 1, 1, "x"}, {R, 3, 2, 1, "y"}, {R, 4, 2, 1, "b"}}, "R4:ab"},
        {"a gap in the awaited reply is bad and ends the wait for it", 4,
            {{R, 4, 1, 0, "a"}, {R, 4, 3, 1, "c"}, {R, 4, 2, 1, "b"}}, "E"},
        {"a reply must start at index 1", 4, {{R, 4, 2, 1, "b"}}, "E"},
        {"messages and replies assemble independently", 2,
            {{M, 5, 1, 0, "a"}, {R, 2, 1, 0, "r"}, {M, 5, 2, 1, "b"}, {R, 2, 2, 1, "s"}}, "M5:ab R2:rs"},
        {"type 3 is bad", 0, {{3, 1, 1, 1, "x"}}, "E"},
        {"serial 0 is bad", 0, {{M, 0, 1, 1, "x"}}, "E"},
        {"negative serial is bad", 0, {{M, 0x80000000u, 1, 1, "x"}}, "E"},
        {"index 0 is bad", 0, {{M, 1, 0, 1, "x"}}, "E"},
        {"a bad frame does not stop the next", 0, {{M, 0, 1, 1, "x"}, {M, 2, 1, 1, "y"}}, "E M2:y"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        Fixture f;
        // With 0 the assembler stays as constructed, awaiting nothing, which is what the row with
        // the unexpected reply relies on.
        if (c.expected)
            f.assembler.ResetReply(c.expected, &f.peer);
        f.Feed(Wire(c.steps));
        CHECK(f.sink.events == c.events);
        // Dropped and bad frames must leave the receive buffer just as delivered ones do; bytes
        // left behind would be taken for the start of the next frame.
        CHECK(f.peer.receive.GetLength() == 0);
    }
}

TEST_CASE("a completed reply clears the expected serial and keeps its chunks apart")
{
    Fixture f;
    f.assembler.ResetReply(9, &f.peer);
    f.Feed(Wire({{R, 9, 1, 0, "first"}}));
    DWORD serial = 0, last = 0;
    // GetReplyState gives the awaited serial and the index of the last chunk accepted: 9 and 1
    // after the first chunk, then 0 and 0 once the reply is complete.
    f.assembler.GetReplyState(&serial, &last, &f.peer);
    CHECK(serial == 9);
    CHECK(last == 1);
    f.Feed(Wire({{R, 9, 2, 1, "second"}}));
    f.assembler.GetReplyState(&serial, &last, &f.peer);
    CHECK(serial == 0);
    CHECK(last == 0);
    CHECK(f.sink.events == "R9:firstsecond");
    CHECK(f.peer.replyAssembly.GetLength() == 0);
}

TEST_CASE("a request that stops waiting is forgotten unless a newer one is expected")
{
    Fixture f;
    f.assembler.ResetReply(6, &f.peer);
    f.Feed(Wire({{R, 6, 1, 0, "part"}}));
    f.assembler.ForgetReply(5, &f.peer); // an older request: the awaited one stays
    DWORD serial = 0, last = 0;
    f.assembler.GetReplyState(&serial, &last, &f.peer);
    CHECK(serial == 6);
    CHECK(last == 1);
    f.assembler.ForgetReply(6, &f.peer);
    // Forgetting serial 6 clears the serial, the chunk index and the bytes of "part" together. A
    // leftover of any of them could mix into the next reply.
    f.assembler.GetReplyState(&serial, &last, &f.peer);
    CHECK(serial == 0);
    CHECK(last == 0);
    CHECK(f.peer.replyAssembly.GetLength() == 0);
    // Its late rest is dropped, and so is the whole reply coming again.
    f.Feed(Wire({{R, 6, 2, 1, "rest"}, {R, 6, 1, 1, "again"}}));
    // An empty text means no E either: with nothing awaited, a chunk starting at index 2 is merely
    // late, whereas for an awaited reply it would be a bad frame.
    CHECK(f.sink.events == "");
}

TEST_CASE("a dropped reply leaves one log line, however many chunks it has")
{
    // Static because the clock callback is a lambda without captures, as a plain function pointer
    // requires, and such a lambda can't reach an ordinary local.
    static LogTime now;
    now = {2026, 12, 19, 6, 30, 0};
    LogSetClock([](LogTime* t) { *t = now; });
    LogInit("replydrop", LOG_FLAG_FILE | LOG_FLAG_CRLF);
    char folder[MAX_PATH];
    REQUIRE(GetModuleFolder(folder, sizeof folder));
    // The log's file name is the LogInit name followed by the date of the clock set above, so the
    // fixed clock makes both the path and the line's time stamp predictable.
    const std::string path = std::string(folder) + "replydrop20261219.log";
    // A file left by an earlier run would add its lines to the text compared below.
    std::remove(path.c_str());
    Fixture f;
    f.assembler.ResetReply(4, &f.peer);
    // Serial 9 comes in three chunks while 4 is awaited. They must leave one line between them,
    // and reply 4 must still arrive.
    f.Feed(Wire({{R, 9, 1, 0, "a"}, {R, 9, 2, 0, "b"}, {R, 9, 3, 1, "c"}, {R, 4, 1, 1, "mine"}}));
    // The log is closed before its file is read, so that the line has been written out.
    LogClose();
    LogSetClock(nullptr);
    CHECK(f.sink.events == "R4:mine");
    std::string text;
    // Binary mode keeps the CR LF pair as it is on disk; text mode on Windows would turn it into a
    // bare LF and the comparison would fail.
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        char piece[4096];
        for (size_t n; (n = std::fread(piece, 1, sizeof piece, in)) > 0;)
            text.append(piece, n);
        std::fclose(in);
    }
    std::remove(path.c_str());
    CHECK(text == "2026/12/19  06:30:00  reply dropped: serial 9, awaited 4\r\n");
}

TEST_CASE("the source record in front of a message names socket, serial, reply flag and connection")
{
    Fixture f;
    const auto wire = MessageFrames(M, 12, 5, Bytes("x"), NET_CODEC_AES, 0, 1);
    f.Feed(wire);
    REQUIRE(f.sink.infos.size() == 1);
    const NetSourceInfo& info = f.sink.infos[0];
    CHECK(info.socket == 77);
    CHECK(info.serial == 12);
    CHECK(info.replyExpected == 1);
    CHECK(info.connectionId == 5);
    CHECK(info.reserved[0] == 0);
    CHECK(info.reserved[1] == 0);
}

TEST_CASE("CRC: flag 0 is accepted unchecked, a wrong CRC is a bad frame and the stream goes on")
{
    Fixture f;
    auto noCrc = Frame(M, 1, 1, 1, Bytes("plain"), FALSE);
    auto badCrc = Frame(M, 2, 1, 1, Bytes("bad"));
    // The 4 skips the length word, and 12 is the offset behind it. XOR with 0xFF flips every bit
    // of that byte, so it is sure to differ from what Frame wrote, while the length word stays
    // good and the next frame can be found.
    badCrc[4 + 12] ^= 0xFF;
    const auto good = Frame(M, 3, 1, 1, Bytes("good"));
    std::vector<BYTE> all = noCrc;
    all.insert(all.end(), badCrc.begin(), badCrc.end());
    all.insert(all.end(), good.begin(), good.end());
    f.Feed(all);
    CHECK(f.sink.events == "M1:plain E M3:good");
}

TEST_CASE("length words: the valid ones are read, any other loses the stream at once")
{
    struct Case {
        const char* name;
        u32 length;
        const char* events;
    };
    // A length counts 56 bytes besides the chunk, so 57 carries one byte and 4056 a full 4000. The
    // two largest values would be negative as signed numbers, and 0xFFFFFFFF plus the 4 bytes of
    // the word itself wraps to 3 in 32 bits; neither may slip through as small.
    const Case cases[] = {
        {"4056: a full chunk", 4056, "M1:full"},
        {"57: one byte", 57, "M1:full"},
        {"4057", 4057, "L"},
        {"56: an empty chunk", 56, "L"},
        {"0", 0, "L"},
        {"0xFFFFFFFF", 0xFFFFFFFF, "L"},
        {"0x80000000", 0x80000000u, "L"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        Fixture f;
        std::vector<BYTE> wire;
        if (IsValidFrameLength(c.length, NET_MAX_CHUNK_LENGTH)) {
            std::string chunk(c.length - 56, 'q');
            wire = Frame(M, 1, 1, 1, Bytes(chunk));
        } else {
            // Only the length word has come: it is judged at once.
            wire.resize(4);
            PutU32(wire.data(), c.length);
        }
        f.Feed(wire);
        std::string expected = c.events;
        // "M1:full" in the table stands for a chunk of length - 56 letters, since the 4000-letter
        // text would not fit in a row.
        if (expected == "M1:full")
            expected = "M1:" + std::string(c.length - 56, 'q');
        CHECK(f.sink.events == expected);
        CHECK(f.peer.receive.GetLength() == 0);
    }
}

TEST_CASE("after a bad length word nothing more is read or kept until the peer is replaced")
{
    Fixture f;
    std::vector<BYTE> garbage(8);
    // As a length, 0x12345678 is far above the largest valid 4056, so the first four bytes already
    // lose the stream.
    PutU32(garbage.data(), 0x12345678);
    f.Feed(garbage);
    CHECK(f.sink.events == "L");
    const auto good = Frame(M, 1, 1, 1, Bytes("late"));
    std::mt19937 rng(3);
    for (int i = 0; i < 200; ++i) {
        std::vector<BYTE> more(4096);
        for (BYTE& b : more)
            b = static_cast<BYTE>(rng());
        more.insert(more.end(), good.begin(), good.end());
        f.Feed(more);
        // Each round brings 4096 random bytes and a valid 64-byte frame, 832,000 bytes over 200
        // rounds. Keeping them would let a broken peer grow without limit.
        CHECK(f.peer.receive.GetLength() == 0);
    }
    // The good frames inside the noise bring no message, and the loss is reported once rather than
    // per read.
    CHECK(f.sink.events == "L");
}

TEST_CASE("a frame of length 24 is consumed whole and never read past")
{
    // Alone, in an allocation of exactly its size (ASan sees any read past it).
    CNetFrameAssembler assembler;
    std::unique_ptr<BYTE[]> exact(new BYTE[24]());
    CHECK_FALSE(assembler.CheckFrame(exact.get(), 24));

    // In the stream: the 28 bytes go, the next frame is read normally.
    Fixture f;
    // The 28 bytes are the length word and the 24 bytes it announces. Length 24 is treated apart
    // from the short lengths 0 and 56: it neither loses the stream nor gives an E, and the frame
    // just disappears.
    std::vector<BYTE> wire(28, 0xEE);
    PutU32(wire.data(), 24);
    const auto good = Frame(M, 1, 1, 1, Bytes("after"));
    wire.insert(wire.end(), good.begin(), good.end());
    f.Feed(wire);
    CHECK(f.sink.events == "M1:after");
}

TEST_CASE("frames split across reads come out whole, in order, whatever the split")
{
    std::vector<BYTE> wire;
    const char* bodies[] = {"one", "two", "three"};
    u32 serial = 0;
    for (const char* body : bodies) {
        ++serial;
        const auto f = MessageFrames(M, serial, 100 + serial, Bytes(body));
        wire.insert(wire.end(), f.begin(), f.end());
    }
    const auto big = MessageFrames(M, ++serial, 200, Pattern(9000));
    wire.insert(wire.end(), big.begin(), big.end());
    const std::string all = "M1:101 M2:102 M3:103 M4:200";

    SUBCASE("one and a half frames: one now, one after the rest")
    {
        Fixture f;
        // With decode set, the sink records the decoded message id instead of the raw chunk text,
        // so "M2:102" is serial 2 with id 102.
        f.sink.decode = true;
        const auto two = MessageFrames(M, 1, 1, Bytes("a"));
        const auto second = MessageFrames(M, 2, 2, Bytes("b"));
        std::vector<BYTE> both = two;
        both.insert(both.end(), second.begin(), second.end());
        // The cut falls in the middle of the second frame, so the first Feed must deliver message
        // 1 and hold back half a frame.
        const size_t cut = two.size() + second.size() / 2;
        f.Feed(std::vector<BYTE>(both.begin(), both.begin() + static_cast<long>(cut)));
        CHECK(f.sink.events == "M1:1");
        f.Feed(std::vector<BYTE>(both.begin() + static_cast<long>(cut), both.end()));
        CHECK(f.sink.events == "M1:1 M2:2");
    }
    SUBCASE("whole, byte by byte, and at random cuts")
    {
        std::mt19937 rng(11);
        for (int round = 0; round < 60; ++round) {
            Fixture f;
            f.sink.decode = true;
            size_t at = 0;
            while (at < wire.size()) {
                // Round 0 feeds everything in one read, round 1 single bytes, and the rest cuts of
                // 1 to 5000 bytes. As the largest frame takes 4060 bytes, one read can end a frame
                // and hold the whole next one.
                size_t n = round == 0 ? wire.size() : round == 1 ? 1 : 1 + rng() % 5000;
                n = std::min(n, wire.size() - at);
                f.Feed(std::vector<BYTE>(wire.begin() + static_cast<long>(at), wire.begin() + static_cast<long>(at + n)));
                // A full frame is 4 + 56 + 4000 = 4060 bytes, so more than that left over would
                // mean that a whole frame had not been taken.
                CHECK(f.peer.receive.GetLength() <= NET_MAX_CHUNK_LENGTH + 60);
                at += n;
            }
            CHECK(f.sink.events == all);
            REQUIRE(f.sink.bodies.size() == 4);
            CHECK(f.sink.bodies[3] == Pattern(9000));
        }
    }
}

TEST_CASE("a message or reply of more chunks than the size cap allows is refused")
{
    CNetFrameAssembler small(100, 1000);
    const u32 count = small.GetMaxChunkCount();
    // The cap is what the message size needs, within a generous overhead.
    CHECK(count * 100 >= 1000 + 40 + 16);
    CHECK(count * 100 < 1000 + 100 + 8192);
    CNetFrameAssembler standard;
    // The ull suffix makes the product 64 bits wide, so a large count can't overflow.
    CHECK(standard.GetMaxChunkCount() * 4000ull >= NET_DEFAULT_MAX_MESSAGE_LENGTH + 56ull);

    for (u32 type : {M, R}) {
        CAPTURE(type);
        NetPeer peer;
        RecordingSink sink;
        // Without this the reply chunks would be dropped as not awaited, with no E, and the cap
        // would go untested.
        if (type == R)
            small.ResetReply(1, &peer);
        std::vector<BYTE> wire;
        // One chunk too many, with only the last one marked as the end. Each holds a single byte,
        // at most 93 in all, so it is the number of chunks that gets refused and not the number of
        // bytes.
        for (u32 i = 1; i <= count + 1; ++i) {
            const auto f = Frame(type, 1, i, i == count + 1, Bytes("x"));
            wire.insert(wire.end(), f.begin(), f.end());
        }
        small.AppendReceived(&peer, wire.data(), static_cast<u32>(wire.size()));
        small.TakeFrames(&peer, kOrigin, &sink);
        CHECK(sink.events == "E");
        CHECK(peer.message.GetLength() == 0);
        CHECK(peer.replyAssembly.GetLength() == 0);
    }

    // Exactly at the cap it is whole.
    NetPeer peer;
    RecordingSink sink;
    std::vector<BYTE> wire;
    for (u32 i = 1; i <= count; ++i) {
        const auto f = Frame(M, 1, i, i == count, Bytes("y"));
        wire.insert(wire.end(), f.begin(), f.end());
    }
    small.AppendReceived(&peer, wire.data(), static_cast<u32>(wire.size()));
    small.TakeFrames(&peer, kOrigin, &sink);
    CHECK(sink.events == "M1:" + std::string(count, 'y'));
}

TEST_CASE("a reply completed while the sender resets the reply state arrives whole or not at all")
{
    // Replies are handed on from a buffer the sender's resets never touch.
    struct WholeSink : INetFrameSink {
        std::string expected;
        int whole = 0, broken = 0;
        void OnMessageAssembled(NetPeer*, const CByteBuffer&) override { ++broken; }
        void OnReplyAssembled(NetPeer*, const CByteBuffer& b) override
        {
            CByteBuffer joined;
            // The assembled buffer starts with the source record, followed by the chunks in list
            // form; the text can be compared after the record is skipped and the chunks are
            // joined.
            JoinChunkList(b.GetData(NET_SOURCE_INFO_LENGTH), b.GetLength() - NET_SOURCE_INFO_LENGTH, &joined,
                NET_MAX_CHUNK_LENGTH);
            const std::string got(reinterpret_cast<const char*>(joined.GetData()), joined.GetLength());
            ++(got == expected ? whole : broken);
        }
        // Bad frames are expected here and don't count: a reset between two chunks takes the index
        // back, so the next chunk looks like a gap.
        void OnBadFrame(NetPeer*, BOOL) override {}
    } sink;
    const std::string a(4000, 'a'), b(4000, 'b'), c(10, 'c');
    sink.expected = a + b + c;
    std::vector<BYTE> wire;
    for (const auto& f : {Frame(R, 1, 1, 0, Bytes(a)), Frame(R, 1, 2, 0, Bytes(b)), Frame(R, 1, 3, 1, Bytes(c))})
        wire.insert(wire.end(), f.begin(), f.end());

    CNetFrameAssembler assembler;
    NetPeer peer;
    std::atomic<bool> done{false};
    // Resets the same serial without pause, so that resets fall before, between and after the
    // chunks being taken on the main thread.
    std::thread sender([&] {
        while (!done)
            assembler.ResetReply(1, &peer);
    });
    for (int i = 0; i < 3000; ++i) {
        assembler.ResetReply(1, &peer);
        assembler.AppendReceived(&peer, wire.data(), static_cast<u32>(wire.size()));
        assembler.TakeFrames(&peer, kOrigin, &sink);
    }
    done = true;
    sender.join();
    CHECK(sink.broken == 0);
    // Without this the test would also pass if every reply had been lost.
    CHECK(sink.whole > 0);
}
