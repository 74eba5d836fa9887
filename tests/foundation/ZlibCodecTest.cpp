/*
 * Compares the project's compression calls with zlib itself in both directions: what one side
 * writes the other must read. Compress and Decompress wrap the raw calls so that a Block owns the
 * returned array, while ZlibStream and ZlibInflate drive zlib directly as the reference. Streams
 * here usually end at a sync flush and not with a final block, so success cannot be judged by
 * reaching the stream's end. The remaining tests cover damage, limits and flags.
 */
#include "foundation/ByteArrayWriteStream.h"
#include "foundation/MemoryReadStream.h"
#include "foundation/ZlibCodec.h"

#include "TestBytes.h"

#include <doctest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {
// Two pieces from Python's zlib: compressobj().compress(piece) followed by
// flush(Z_SYNC_FLUSH) for each; the stream is never finished.
const char kPythonSyncFlushText[] = "The hall sends its notices in pieces; The hall sends its notices in pieces; "
                                    "The hall sends its notices in pieces; each piece is flushed to a byte boundary.";
const char kPythonSyncFlushStream[] =
    "789c0ac94855c848ccc951284ecd4b2956c82c2956c8cb2fc94c4e05b2f3140a3253812c6b85102aaa02000000ffff4a4d4cce8070"
    "14328b15d2724a8b335253144af2151215922a4b521592f24bf352128b2af500000000ffff";

// Owns an array that the calls under test allocate; the array form of unique_ptr frees it with
// delete[].
struct Block {
    std::unique_ptr<BYTE[]> data;
    DWORD length = 0;
    Bytes Get() const { return Bytes(data.get(), data.get() + length); }
};

bool Compress(const Bytes& in, Block& out, DWORD limit = NET_DEFAULT_MAX_MESSAGE_LENGTH)
{
    BYTE* p = nullptr;
    const BOOL ok = ZlibCompress(in.data(), static_cast<DWORD>(in.size()), &p, &out.length, limit);
    // Taken over whatever the result was. After a failure that leaves p null this also drops the
    // block of an earlier call, which the tests rely on when they check for a null pointer.
    out.data.reset(p);
    return ok;
}

bool Decompress(const Bytes& in, Block& out, DWORD limit = NET_DEFAULT_MAX_MESSAGE_LENGTH)
{
    BYTE* p = nullptr;
    const BOOL ok = ZlibDecompress(in.data(), static_cast<DWORD>(in.size()), &p, &out.length, limit);
    out.data.reset(p);
    return ok;
}

// zlib itself, piece by piece with the given flush.
Bytes ZlibStream(const Bytes& in, size_t piece, int flush)
{
    z_stream z = {};
    REQUIRE(deflateInit(&z, Z_BEST_COMPRESSION) == Z_OK);
    // Each flush adds a few bytes beyond the bound for the data, so 64 are reserved per piece;
    // 100000 bytes in pieces of 5000 reserve 22 * 64 extra.
    Bytes out(deflateBound(&z, static_cast<uLong>(in.size())) + 64 * (in.size() / piece + 2));
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // The second condition lets an empty input through once, so the closing flush still happens.
    for (size_t at = 0; at < in.size() || at == 0; at += piece) {
        const size_t n = std::min(piece, in.size() - at);
        z.next_in = const_cast<BYTE*>(in.data() + at);
        z.avail_in = static_cast<uInt>(n);
        const bool last = at + n >= in.size();
        // Finishing returns Z_STREAM_END, which is positive, so anything from Z_OK up is success
        // and errors are negative.
        REQUIRE(deflate(&z, last ? flush : Z_SYNC_FLUSH) >= Z_OK);
        if (last)
            break;
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// What zlib's own inflate makes of a stream, and whether the stream ended.
Bytes ZlibInflate(const Bytes& in, bool* ended)
{
    z_stream z = {};
    REQUIRE(inflateInit(&z) == Z_OK);
    // 1 MiB of room is plenty for the largest input tested, 200000 bytes; a larger one would be
    // cut here and fail the comparison.
    Bytes out(1 << 20);
    z.next_in = const_cast<BYTE*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_SYNC_FLUSH);
    REQUIRE((rc == Z_OK || rc == Z_STREAM_END));
    *ended = rc == Z_STREAM_END;
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

Bytes Text(const char* text) { return Bytes(text, text + std::strlen(text)); }

Bytes Compressible(size_t n)
{
    Bytes out(n);
    // The phrase is shifted by 0, 1 or 2 every 997 bytes, so the data is repetitive without being
    // one endless cycle. At 1000 the blank at index 10 becomes an exclamation mark.
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<BYTE>("card table "[i % 11] + (i / 997) % 3);
    return out;
}
}

TEST_CASE("Compressed output is an unfinished stream that zlib inflates, for every size of input")
{
    // 32768 is the read piece: sizes around it take one, two and several pieces.
    for (size_t n : {size_t(1), size_t(68), size_t(4096), size_t(32767), size_t(32768), size_t(32769), size_t(200000)}) {
        CAPTURE(n);
        // Repetitive and random data take different paths: one shrinks, while the other comes out
        // slightly longer than it went in.
        for (const Bytes& in : {Compressible(n), RandomBytes(n, 11)}) {
            Block packed;
            REQUIRE(Compress(in, packed));
            const Bytes stream = packed.Get();
            REQUIRE(stream.size() >= 4);
            CHECK(Bytes(stream.end() - 4, stream.end()) == Bytes{0x00, 0x00, 0xFF, 0xFF}); // a sync-flush mark
            // Starts true so that the check below depends on the value ZlibInflate stores.
            bool ended = true;
            CHECK(ZlibInflate(stream, &ended) == in);
            CHECK_FALSE(ended);
            Block back;
            REQUIRE(Decompress(stream, back));
            CHECK(back.Get() == in);
        }
    }
}

TEST_CASE("Streams made by other zlib users inflate")
{
    Block out;
    REQUIRE(Decompress(FromHex(kPythonSyncFlushStream), out));
    CHECK(out.Get() == Text(kPythonSyncFlushText));

    const Bytes in = Compressible(100000);
    // Twenty pieces give twenty flush points, and decoding has to go on past each of them.
    REQUIRE(Decompress(ZlibStream(in, 5000, Z_SYNC_FLUSH), out));
    CHECK(out.Get() == in);
    // A finished stream, with its final block and checksum, is accepted as well as an open one.
    REQUIRE(Decompress(ZlibStream(in, 100000, Z_FINISH), out));
    CHECK(out.Get() == in);
}

TEST_CASE("Damaged streams fail instead of yielding what was left")
{
    const Bytes in = Compressible(50000);
    const Bytes good = ZlibStream(in, 10000, Z_SYNC_FLUSH);
    Block out;

    Bytes badHeader = good;
    // The low four bits name the method and must be 8 for deflate; 0x77 has 7 there.
    badHeader[0] = 0x77;
    CHECK_FALSE(Decompress(badHeader, out));
    CHECK(out.data == nullptr);

    // After a flush point the next byte starts a block: 0xFF is the reserved
    // block type. The data before it is complete, and must not count.
    Bytes badBlock = good;
    badBlock.push_back(0xFF);
    CHECK_FALSE(Decompress(badBlock, out));

    Bytes badMiddle = ZlibStream(in, 10000, Z_SYNC_FLUSH);
    // Deflating the first 10000 bytes alone with the same settings gives the same bytes as the
    // start of the full stream, so its size is the position of the first flush point. The bad byte
    // goes in there, with valid data on both sides.
    Bytes firstPiece = ZlibStream(Bytes(in.begin(), in.begin() + 10000), 10000, Z_SYNC_FLUSH);
    badMiddle.insert(badMiddle.begin() + static_cast<long>(firstPiece.size()), 0xFF);
    CHECK_FALSE(Decompress(badMiddle, out));

    CHECK_FALSE(Decompress(FromHex("789c"), out)); // header only: nothing comes out
    CHECK_FALSE(Decompress(Bytes(), out));
}

TEST_CASE("Inflating stops at its limit")
{
    // A small bomb: 16 MiB of zeros in some 16 KB.
    const Bytes zeros(16u << 20, 0);
    const Bytes bomb = ZlibStream(zeros, zeros.size(), Z_SYNC_FLUSH);
    REQUIRE(bomb.size() < 64 * 1024);
    Block out;
    CHECK_FALSE(Decompress(bomb, out, 1000));
    CHECK_FALSE(Decompress(bomb, out)); // the default limit
    CHECK(out.data == nullptr);

    const Bytes in = Compressible(5000);
    const Bytes stream = ZlibStream(in, 5000, Z_SYNC_FLUSH);
    // The limit is inclusive: 5000 bytes fit a limit of 5000 and fail one of 4999.
    CHECK(Decompress(stream, out, 5000));
    CHECK_FALSE(Decompress(stream, out, 4999));
}

TEST_CASE("Empty input does not compress")
{
    Block out;
    CHECK_FALSE(Compress(Bytes(), out));
    // The limit applies to the compressed size here; 1000 random bytes cannot be squeezed into
    // 100.
    CHECK_FALSE(Compress(RandomBytes(1000, 12), out, 100)); // longer than allowed
}

TEST_CASE("The zlib codec call needs the zlib flag and a direction")
{
    const Bytes in = Compressible(3000);
    struct Case {
        int flags;
        // Also tells whether an array is expected, since a refused call must leave the pointer
        // null.
        bool ok;
    } cases[] = {{NET_CODEC_ZLIB | NET_CODEC_ENCODE, true}, {NET_CODEC_ZLIB, false}, {NET_CODEC_AES | NET_CODEC_ENCODE, false},
        {NET_CODEC_ENCODE, false}};
    for (const Case& c : cases) {
        CAPTURE(c.flags);
        BYTE* out = nullptr;
        DWORD n = 0;
        CHECK(CZlibCodec().Run(in.data(), static_cast<DWORD>(in.size()), &out, &n, c.flags) == c.ok);
        CHECK((out != nullptr) == c.ok);
        if (!out)
            continue;
        BYTE* back = nullptr;
        DWORD m = 0;
        CHECK(CZlibCodec().Run(out, n, &back, &m, NET_CODEC_ZLIB | NET_CODEC_DECODE));
        CHECK(Bytes(back, back + m) == in);
        // Both arrays belong to the caller and were made with new[].
        delete[] out;
        delete[] back;
    }
}
