// Our frames against the stand-in's independent Python implementation of the
// same bytes: for the same inputs both make identical frames, and each
// decodes what the other made.
#include "foundation/net/NetFrameAssembler.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/StandInScript.h"

#include <doctest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace nettest;

namespace {
std::string Run(const std::string& args, const std::vector<BYTE>* input = nullptr)
{
    std::string command = "/usr/bin/python3 " RILO_ROOT "/tools/standin " + args;
    std::string inputPath;
    if (input) {
        inputPath = std::string(RILO_TEST_OUTPUT) + "/standin-input-" + std::to_string(getpid()) + ".hex";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the command reads it.
        std::ofstream(inputPath) << Hex(*input);
        command += " <" + inputPath;
    }
    const std::string out = standin::Output(command);
    if (!inputPath.empty())
        std::remove(inputPath.c_str());
    return out;
}

struct Case {
    const char* name;
    u32 type, serial, chunkSerial, id, replyExpected;
    size_t bodyLength;
    int encrypt, compress;
    BOOL crc;
};

// Body lengths choose the framing. The record and its prefix add 48 bytes and encryption at least
// 20 more, so a 4000-byte body needs two chunks of at most 4000. The 100 KB body grows to at least
// 102468 bytes, which makes 26 chunks with chunk serials 100 to 125.
const Case kCases[] = {
    {"40-byte request", NET_FRAME_MESSAGE, 1, 1, 221080, 1, 40, NET_CODEC_AES, 0, TRUE},
    {"empty body", NET_FRAME_MESSAGE, 2, 5, 10, 0, 0, NET_CODEC_AES, 0, TRUE},
    {"two chunks", NET_FRAME_MESSAGE, 3, 9, 11, 0, 4000, NET_CODEC_AES, 0, TRUE},
    {"100 KB", NET_FRAME_MESSAGE, 4, 100, 12, 0, 100 * 1024, NET_CODEC_AES, 0, TRUE},
    {"reply", NET_FRAME_REPLY, 9, 3, 13, 0, 300, NET_CODEC_AES, 0, TRUE},
    {"no CRC", NET_FRAME_MESSAGE, 5, 1, 14, 0, 64, NET_CODEC_AES, 0, FALSE},
    {"plain text", NET_FRAME_MESSAGE, 6, 1, 15, 0, 64, 0, 0, TRUE},
    {"compressed", NET_FRAME_MESSAGE, 7, 1, 16, 0, 20000, NET_CODEC_AES, NET_CODEC_ZLIB, TRUE},
};

// Only the length follows --pattern, so the script must generate the same i % 251 bytes as
// Pattern. Encryption and CRC are on unless an option turns them off; compression is off unless
// asked for.
std::string Args(const Case& c)
{
    std::ostringstream s;
    s << "frames --key " << KeyHex() << " --id " << c.id << " --type " << c.type << " --serial " << c.serial
      << " --chunk-serial " << c.chunkSerial << " --reply-expected " << c.replyExpected << " --pattern "
      << c.bodyLength;
    if (!c.crc)
        s << " --no-crc";
    if (!c.encrypt)
        s << " --plain";
    if (c.compress)
        s << " --zlib";
    return s.str();
}
}

TEST_CASE("our frames and the stand-in's are byte-identical for the same inputs")
{
    for (const Case& c : kCases) {
        CAPTURE(c.name);
        const auto ours = MessageFrames(c.type, c.serial, c.id, Pattern(c.bodyLength), c.encrypt, c.compress,
            c.replyExpected, c.chunkSerial, c.crc);
        // MessageFrames returns nothing when encoding fails, and an empty script output would then
        // pass as a match.
        REQUIRE_FALSE(ours.empty());
        std::string theirs = Run(Args(c));
        while (!theirs.empty() && (theirs.back() == '\n' || theirs.back() == '\r'))
            theirs.pop_back();
        CHECK(theirs.size() == 2 * ours.size());
        CHECK(theirs == Hex(ours));
    }
}

TEST_CASE("the stand-in decodes our frames, and we decode its frames")
{
    for (const Case& c : kCases) {
        // The expected line and the sink's "M" event below fit messages only, so the reply case is
        // left to the comparison above.
        if (c.type != NET_FRAME_MESSAGE)
            continue;
        CAPTURE(c.name);
        const auto body = Pattern(c.bodyLength);
        const auto ours = MessageFrames(c.type, c.serial, c.id, body, c.encrypt, c.compress, c.replyExpected,
            c.chunkSerial, c.crc);
        const std::string decoded = Run(std::string("decode --key ") + KeyHex(), &ours);
        std::ostringstream expected;
        expected << "message " << c.serial << " " << c.id << " " << c.replyExpected << " "
                 << (body.empty() ? "-" : Hex(body)) << "\n";
        CHECK(decoded.find(expected.str()) != std::string::npos);
        CHECK(decoded.find("error") == std::string::npos);

        std::string hex = Run(Args(c));
        // The line end has to go first: Unhex would hand a "\r\n" pair to std::stoi, which throws
        // on it.
        const auto theirs = Unhex(hex.substr(0, hex.find_first_of("\r\n")));
        CNetFrameAssembler assembler;
        NetPeer peer;
        RecordingSink sink;
        sink.decode = true;
        assembler.AppendReceived(&peer, theirs.data(), static_cast<u32>(theirs.size()));
        // All frames were appended at once, yet exactly one event is expected, so the chunks of a
        // long message must come out joined.
        assembler.TakeFrames(&peer, NetOrigin{1, 1}, &sink);
        CHECK(sink.events == "M" + std::to_string(c.serial) + ":" + std::to_string(c.id));
        REQUIRE(sink.bodies.size() == 1);
        CHECK(sink.bodies[0] == body);
    }
}
