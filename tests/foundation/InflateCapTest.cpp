// Its own process, because it replaces operator new to see the largest block
// the decoder asks for: a refused zlib bomb must never have been inflated
// past the length its header claims.
#include "foundation/NetCodec.h"

#include "TestBytes.h"

#include <doctest.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> g_largest{0};
}

void* operator new(size_t n)
{
    for (size_t seen = g_largest; n > seen && !g_largest.compare_exchange_weak(seen, n);) {
    }
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {
void PutWord(Bytes& b, u32 v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// Both stages marked as not enciphered and compressed, claiming `claimed` bytes.
Bytes CompressedPayload(const Bytes& stream, u32 claimed)
{
    Bytes out;
    for (u32 w : {0u, claimed + 20 + static_cast<u32>(stream.size()), 0u, 0u, 20 + static_cast<u32>(stream.size())})
        PutWord(out, w);
    for (u32 w : {u32(NET_CODEC_ZLIB), claimed, 0u, 0u, static_cast<u32>(stream.size())})
        PutWord(out, w);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

Bytes ZerosStream(size_t n)
{
    const Bytes zeros(n, 0);
    z_stream z = {};
    REQUIRE(deflateInit(&z, 9) == Z_OK);
    Bytes out(deflateBound(&z, static_cast<uLong>(n)) + 16);
    z.next_in = const_cast<BYTE*>(zeros.data());
    z.avail_in = static_cast<uInt>(n);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    REQUIRE(deflate(&z, Z_SYNC_FLUSH) == Z_OK);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}
}

TEST_CASE("A zlib bomb is refused without inflating past the claimed length or the message limit")
{
    const Bytes bomb = ZerosStream(32u << 20);
    REQUIRE(bomb.size() < 64 * 1024);
    struct Case {
        u32 claimed;
        size_t largestAllowed;
    } cases[] = {
        {1000, 256 * 1024},
        {1u << 20, 3u << 20},
        {NET_DEFAULT_MAX_MESSAGE_LENGTH + 1, 256 * 1024}, // refused from the header alone
    };
    for (const Case& c : cases) {
        CAPTURE(c.claimed);
        CNetCodec codec(nullptr, 0, 0, 0);
        CByteBuffer buffer;
        const Bytes payload = CompressedPayload(bomb, c.claimed);
        buffer.Append(payload.data(), static_cast<u32>(payload.size()));
        g_largest = 0;
        CHECK_FALSE(codec.Process(buffer, NET_CODEC_DECODE));
        const size_t largest = g_largest;
        CHECK(largest <= c.largestAllowed);
    }
}
