/*
 * Tests the wire format layer by layer, without a connection: a message record is encoded into a
 * list of length-prefixed chunks, a chunk is wrapped into a frame, and the way back joins and
 * decodes them. Expected sizes and offsets are written out as numbers, so a change of layout fails
 * here even if encoder and decoder still agree with each other. Damaged lengths and flipped bytes
 * check what the readers refuse. The join test also compares log output, for which it replaces the
 * process-wide log clock and log file for the length of each case.
 */
#include "foundation/Helpers.h"
#include "foundation/Log.h"
#include "foundation/net/NetWire.h"
#include "tests/net/NetTestSupport.h"

#include <doctest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>

using namespace nettest;

namespace {
// The message borrows the vector's bytes, so body must outlive it and the result must not go to
// FreeNetMessage. An empty body gives a null data pointer.
NetMessage MessageOf(u32 id, std::vector<BYTE>& body)
{
    NetMessage m = {};
    m.header[1] = id;
    m.length = static_cast<LONG>(body.size());
    m.data = body.empty() ? nullptr : body.data();
    return m;
}

// A constant clock fixes both the date in the log file's name and the time stamp at the start of
// each expected line.
void FixedDay(LogTime* now) { *now = {2025, 1, 2, 3, 4, 5}; }

// The lines the join writes to the log file while the object lives.
struct LogCapture {
    std::string path;
    // A file left by an earlier run is removed first, or its lines would show up in Text. The
    // clock is set before LogInit so that the log sees the fixed date from its start.
    LogCapture()
    {
        char folder[MAX_PATH];
        REQUIRE(GetModuleFolder(folder, sizeof folder));
        path = std::string(folder) + "NetWireTest20250102.log";
        std::remove(path.c_str());
        LogSetClock(FixedDay);
        LogInit("NetWireTest", LOG_FLAG_FILE | LOG_FLAG_CRLF);
    }
    // The log is closed before the file is removed, because Windows normally refuses to delete a
    // file that is still open.
    ~LogCapture()
    {
        LogClose();
        LogSetClock(nullptr);
        std::remove(path.c_str());
    }
    // Reads in binary mode so that the "\r\n" line ends survive for the comparison. A file that
    // was never created gives "", the same as no logged line.
    std::string Text() const
    {
        std::string out;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char piece[4096];
            for (size_t n; (n = std::fread(piece, 1, sizeof piece, f)) > 0;)
                out.append(piece, n);
            std::fclose(f);
        }
        return out;
    }
};

// Walks the list through an offset of its own and leaves the list unchanged, so callers can still
// join or inspect it afterwards.
std::vector<u32> ChunkSizes(const CByteBuffer& list)
{
    std::vector<u32> sizes;
    u32 offset = 0, n = 0;
    const BYTE* chunk = nullptr;
    BOOL last = FALSE;
    while (ReadChunk(list, &offset, &chunk, &n, &last))
        sizes.push_back(n);
    return sizes;
}
}

// The sizes add up from the inside: 20 bytes of prefix, 24 of header, 4 of length and 40 of body
// make 88, padded to 96 for the 16-byte AES blocks. Another 20-byte prefix gives 116, and the
// frame adds a 4-byte length word and a 56-byte header, 176 in all.
TEST_CASE("a 40-byte body travels as the 116-byte payload of one 176-byte frame")
{
    std::vector<BYTE> body = Pattern(40);
    const NetMessage m = MessageOf(221080, body);
    const NetCodecParams codec = {Key(), 128, NET_CODEC_AES, 0, NET_DEFAULT_MAX_MESSAGE_LENGTH};
    CByteBuffer list;
    REQUIRE(EncodeNetMessage(m, codec, NET_MAX_CHUNK_LENGTH, &list));
    REQUIRE(ChunkSizes(list) == std::vector<u32>{116});
    // [{0x100, 88, 0, 0}][96] in front of the cipher text.
    CHECK(Hex(list.GetData(4), 20) == "00010000580000000000000000000000" "60000000");

    const std::vector<BYTE> payload(list.GetData(4), list.GetData(4) + 116);
    const auto wire = Frame(NET_FRAME_MESSAGE, 1, 1, 1, payload);
    REQUIRE(wire.size() == 176);
    // The length word does not count itself, hence 176 - 4 = 172. Header offsets below are written
    // as 4 + n for the same reason.
    CHECK(GetU32(wire.data()) == 172);
    CHECK(GetU32(wire.data() + 4 + 8) == 1);
    // zlib's own CRC-32 over the frame with flag and field zeroed.
    std::vector<BYTE> zeroed = wire;
    std::memset(zeroed.data() + 4 + 8, 0, 8);
    CHECK(GetU32(wire.data() + 4 + 12) == crc32(0, zeroed.data(), 176));

    NetFrameHeader h;
    ReadFrameHeader(wire.data() + 4, &h);
    CHECK(h.type == NET_FRAME_MESSAGE);
    CHECK(h.chunkIndex == 1);
    CHECK(h.lastChunk == 1);
    CHECK(GetU32(wire.data() + 4 + 52) == 116);
}

TEST_CASE("payloads are cut into full chunks first")
{
    // The lengths sit on both sides of the 4000-byte limit. An exact multiple must not leave an
    // empty chunk behind, and empty input gives no chunk at all.
    const struct { u32 length; std::vector<u32> chunks; } cases[] = {
        {0, {}}, {1, {1}}, {4000, {4000}}, {4001, {4000, 1}}, {8000, {4000, 4000}}, {8001, {4000, 4000, 1}}};
    for (const auto& c : cases) {
        CAPTURE(c.length);
        const auto data = Pattern(c.length);
        CByteBuffer source, list;
        source.Append(data.data(), c.length);
        CHECK(SplitIntoChunks(&source, &list, NET_MAX_CHUNK_LENGTH) == static_cast<int>(c.chunks.size()));
        // Splitting consumes the source buffer, so the data is compared with the original pattern
        // and not with source.
        CHECK(source.GetLength() == 0);
        CHECK(ChunkSizes(list) == c.chunks);
        CByteBuffer joined;
        CHECK(JoinChunks(&list, &joined, NET_MAX_CHUNK_LENGTH) == static_cast<int>(c.chunks.size()));
        CHECK(ToVector(joined) == data);
    }
}

TEST_CASE("frame lengths: exactly 24, or 57 up to the chunk maximum plus 56")
{
    // A frame with a chunk is 56 header bytes plus 1 to 4000 chunk bytes, which gives 57 and 4056
    // as its limits; 56 would mean an empty chunk. The two huge values catch a check that
    // overflows or compares as signed.
    const struct { u32 length; BOOL valid; } cases[] = {{24, TRUE}, {57, TRUE}, {4056, TRUE}, {0, FALSE},
        {23, FALSE}, {25, FALSE}, {56, FALSE}, {4057, FALSE}, {0x7FFFFFFF, FALSE}, {0xFFFFFFFF, FALSE}};
    for (const auto& c : cases) {
        CAPTURE(c.length);
        CHECK(IsValidFrameLength(c.length, NET_MAX_CHUNK_LENGTH) == c.valid);
    }
    // The upper limit follows the second argument: 100 + 56 = 156.
    CHECK(IsValidFrameLength(156, 100));
    CHECK_FALSE(IsValidFrameLength(157, 100));
}

TEST_CASE("CheckNetFrame checks a set CRC flag and the chunk length word")
{
    const auto good = Frame(NET_FRAME_MESSAGE, 3, 1, 1, Bytes("chunk"));
    const u32 length = static_cast<u32>(good.size()) - 4;
    // Each row flips the lowest bit of one byte; a flip of 0 leaves the frame intact. Offsets
    // count from the start of the frame with its length word, while CheckNetFrame receives the
    // bytes after that word.
    const struct { const char* name; size_t offset; BYTE flip; BOOL valid; } cases[] = {
        {"intact", 0, 0, TRUE},
        {"body byte", 4 + 56, 1, FALSE},
        {"serial", 4 + 24, 1, FALSE},
        {"CRC field", 4 + 12, 1, FALSE},
        {"chunk length word", 4 + 52, 1, FALSE},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        auto f = good;
        f[c.offset] ^= c.flip;
        CHECK(CheckNetFrame(f.data() + 4, length) == c.valid);
    }
    // Without a CRC only the length word counts.
    auto plain = Frame(NET_FRAME_MESSAGE, 3, 1, 1, Bytes("chunk"), FALSE);
    CHECK(GetU32(plain.data() + 4 + 8) == 0);
    // The same body flip was refused above, where the frame carried a CRC.
    plain[4 + 56] ^= 1;
    CHECK(CheckNetFrame(plain.data() + 4, length));
}

TEST_CASE("JoinChunks fails on chunk lengths that do not add up, and logs them")
{
    // With extra at 0, each word is followed by as many bytes as it says. Otherwise only the first
    // word is written, followed by extra bytes, so that the two can disagree. The 5000-byte chunk
    // is complete and breaks nothing but the maximum; 0xFFFFFFF0 is logged as the signed value
    // -16.
    struct Case { const char* name; std::vector<u32> words; size_t extra; int result; const char* line; };
    const Case cases[] = {
        {"two chunks", {3, 2}, 0, 2, ""},
        {"chunk over the maximum", {5000}, 5000, 0, "2025/01/02  03:04:05  packet length error! len = 5000\r\n"},
        {"negative chunk length", {0xFFFFFFF0u}, 8, 0, "2025/01/02  03:04:05  packet decompose error! len = -16\r\n"},
        {"chunk longer than the rest", {100}, 50, 0, "2025/01/02  03:04:05  packet decompose error! len = 100\r\n"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        // Made anew for each case, so Text holds only the lines of this one join.
        LogCapture log;
        CByteBuffer list;
        if (c.extra == 0) {
            BYTE w[4];
            for (u32 n : c.words) {
                PutU32(w, n);
                list.Append(w, 4);
                const auto data = Pattern(n);
                list.Append(data.data(), n);
            }
        } else {
            BYTE w[4];
            PutU32(w, c.words[0]);
            list.Append(w, 4);
            const auto data = Pattern(c.extra);
            list.Append(data.data(), static_cast<u32>(c.extra));
        }
        CByteBuffer joined;
        CHECK(JoinChunks(&list, &joined, NET_MAX_CHUNK_LENGTH) == c.result);
        CHECK(log.Text() == c.line);
    }
}

TEST_CASE("DecodeNetMessage reads the record back and refuses bad data lengths")
{
    std::vector<BYTE> body = Bytes("hello, server");
    NetMessage m = MessageOf(7, body);
    m.header[0] = 11; // a receiver keeps all six words as they came
    m.header[5] = 66;
    const NetCodecParams codec = {Key(), 128, NET_CODEC_AES, 0, NET_DEFAULT_MAX_MESSAGE_LENGTH};

    // Builds what DecodeNetMessage takes: the source info followed by the chunk list. A dataLength
    // other than the true 13 overwrites the length word at 4 + 40 + 24 = 68, where the first 4
    // bytes are the chunk's own length word; such calls must pass encrypt as 0.
    const auto assembled = [&](LONG dataLength, int encrypt) {
        NetMessage copy = m;
        copy.length = static_cast<LONG>(body.size());
        CByteBuffer list;
        NetCodecParams p = codec;
        p.encryptFlags = encrypt;
        EncodeNetMessage(copy, p, NET_MAX_CHUNK_LENGTH, &list);
        // Patch the record's length word: it sits after both stage prefixes
        // and the 24-byte header, readable only without encryption.
        if (dataLength != copy.length)
            PutU32(list.GetData(4 + 40 + 24), static_cast<u32>(dataLength));
        std::vector<BYTE> out(NET_SOURCE_INFO_LENGTH);
        const NetSourceInfo info = {5, 9, 1, 42, {0, 0}};
        WriteSourceInfo(out.data(), info);
        out.insert(out.end(), list.GetData(), list.GetData() + list.GetLength());
        return out;
    };

    NetSourceInfo* info = nullptr;
    NetMessage* got = nullptr;
    const auto good = assembled(m.length, NET_CODEC_AES);
    REQUIRE(DecodeNetMessage(good.data(), static_cast<u32>(good.size()), &info, &got, Key(), 128, NET_CODEC_AES, 0,
        NET_MAX_CHUNK_LENGTH));
    CHECK(info->socket == 5);
    CHECK(info->serial == 9);
    CHECK(info->replyExpected == 1);
    CHECK(info->connectionId == 42);
    CHECK(got->header[0] == 11);
    CHECK(got->header[1] == 7);
    CHECK(got->header[5] == 66);
    CHECK(std::vector<BYTE>(got->data, got->data + got->length) == body);
    // Decoding allocates both records and the caller owns them: FreeNetMessage releases the data,
    // then each record is deleted.
    FreeNetMessage(got);
    delete got;
    delete info;

    // A plain-text message is accepted on an encrypted connection.
    const auto plain = assembled(m.length, 0);
    REQUIRE(DecodeNetMessage(plain.data(), static_cast<u32>(plain.size()), &info, &got, Key(), 128, NET_CODEC_AES, 0,
        NET_MAX_CHUNK_LENGTH));
    CHECK(got->length == static_cast<LONG>(body.size()));
    FreeNetMessage(got);
    delete got;
    delete info;

    // The body has 13 bytes, so 14 is the smallest length that reaches past the end.
    const struct { const char* name; LONG length; } bad[] = {{"negative", -1}, {"one too many", 14}, {"huge", 0x7FFFFFFF}};
    for (const auto& c : bad) {
        CAPTURE(c.name);
        const auto data = assembled(c.length, 0);
        // Non-null markers prove that a failed decode itself sets both pointers to null.
        info = reinterpret_cast<NetSourceInfo*>(1);
        got = reinterpret_cast<NetMessage*>(1);
        CHECK_FALSE(DecodeNetMessage(data.data(), static_cast<u32>(data.size()), &info, &got, Key(), 128,
            NET_CODEC_AES, 0, NET_MAX_CHUNK_LENGTH));
        CHECK(info == nullptr);
        CHECK(got == nullptr);
    }
    // Shorter than the source header, or nothing but it.
    for (u32 n : {0u, 10u, 24u}) {
        CAPTURE(n);
        CHECK_FALSE(DecodeNetMessage(good.data(), n, &info, &got, Key(), 128, NET_CODEC_AES, 0, NET_MAX_CHUNK_LENGTH));
        CHECK(info == nullptr);
    }
}

TEST_CASE("CopyNetMessage gives the copy its own data; FreeNetMessage empties it")
{
    std::vector<BYTE> body = Bytes("data");
    NetMessage source = MessageOf(3, body);
    // Left uninitialized on purpose of the call: CopyNetMessage has to fill the target without
    // relying on its old contents. It returns the number of data bytes, 4 here and 0 for the
    // message without data below.
    NetMessage copy;
    CHECK(CopyNetMessage(&copy, &source) == 4);
    REQUIRE(copy.data != nullptr);
    CHECK(copy.data != source.data);
    CHECK(std::memcmp(copy.data, "data", 4) == 0);
    CHECK(copy.header[1] == 3);
    FreeNetMessage(&copy);
    CHECK(copy.data == nullptr);
    FreeNetMessage(nullptr);

    NetMessage empty = {};
    empty.header[1] = NET_EVENT_CLOSED;
    CHECK(CopyNetMessage(&copy, &empty) == 0);
    CHECK(copy.data == nullptr);
}
