/*
 * Checks CByteBuffer as a byte queue that can also be filled at the front: Append adds at the end,
 * Read and Discard take from the start, Prepend puts bytes back there. Small cases pin how
 * capacity is rounded, kept and refused. The last case runs the same random operations on the
 * buffer and on a std::deque and demands that both agree.
 */
#include "foundation/ByteBuffer.h"

#include <doctest.h>

#include <cstring>
#include <deque>
#include <random>
#include <vector>

TEST_CASE("CByteBuffer grows in whole kilobytes")
{
    // Capacity is the length rounded up to a multiple of 1024: 1025 becomes 2048 and 5000 becomes
    // 5120. Appending nothing allocates nothing.
    const struct { u32 append, capacity; } cases[] = {{0, 0}, {1, 1024}, {1024, 1024}, {1025, 2048}, {5000, 5120}};
    std::vector<BYTE> data(5000, 7);
    for (const auto& c : cases) {
        CByteBuffer b;
        CHECK(b.Append(data.data(), c.append) == c.append);
        CHECK(b.GetCapacity() == c.capacity);
        CHECK(b.GetLength() == c.append);
    }
    CByteBuffer b;
    CHECK(b.Reserve(3000) == 3072);
    // Reserve returns the new capacity when it grows the block and 0 when the present one
    // suffices, so 0 here does not mean failure.
    CHECK(b.Reserve(100) == 0);
    CHECK(b.GetCapacity() == 3072);
}

TEST_CASE("CByteBuffer Clear keeps the block")
{
    CByteBuffer fresh;
    fresh.Clear();
    // Clear on a buffer that never held data still leaves it with one kilobyte.
    CHECK(fresh.GetCapacity() == 1024);
    CHECK(fresh.GetLength() == 0);

    CByteBuffer big;
    std::vector<BYTE> data(4000, 1);
    big.Append(data.data(), 4000);
    CHECK(big.GetCapacity() == 4096);
    big.Clear();
    CHECK(big.GetCapacity() == 4096);
    CHECK(big.GetLength() == 0);
}

TEST_CASE("CByteBuffer reads, discards and prepends at the front")
{
    CByteBuffer b;
    b.Append("abcd", 4);
    char out[16] = {};
    CHECK(b.Read(out, 10) == 4);
    CHECK(std::memcmp(out, "abcd", 4) == 0);
    CHECK(b.GetLength() == 0);

    // The marks show that a read returning 0 leaves the target untouched.
    std::memset(out, '#', sizeof out);
    CHECK(b.Read(out, 2000) == 0);
    CHECK(out[0] == '#');

    std::vector<BYTE> twenty(20);
    for (int i = 0; i < 20; ++i)
        twenty[static_cast<size_t>(i)] = static_cast<BYTE>('a' + i);
    b.Append(twenty.data(), 20);
    CHECK(b.Prepend("1234", 4) == 4);
    CHECK(b.GetLength() == 24);
    CHECK(std::memcmp(b.GetData(), "1234abcdefghijklmnopqrst", 24) == 0);
    CHECK(b.Discard(6) == 6);
    CHECK(std::memcmp(b.GetData(), "cdefghij", 8) == 0);
    // Asking for more than the length is cut to the length, but asking for more than the capacity
    // is refused outright. With 18 bytes left in 1024, Discard(5000) removes nothing while
    // Discard(1000) removes all 18.
    CHECK(b.Discard(5000) == 0);
    CHECK(b.Discard(1000) == 18);
}

TEST_CASE("CByteBuffer refuses a length that would wrap 32 bits")
{
    CByteBuffer b;
    b.Append("xy", 2);
    // With 2 bytes held, adding 0xFFFFFFFF would wrap the length to 1, and prepending 0xFFFFFFFE
    // would wrap it to 0. Both calls must refuse before touching the one-byte source.
    CHECK(b.Append("z", 0xFFFFFFFFu) == 0);
    CHECK(b.Prepend("z", 0xFFFFFFFEu) == 0);
    CHECK(b.GetLength() == 2);
    CHECK(std::memcmp(b.GetData(), "xy", 2) == 0);
    // Rounding this up to a whole kilobyte would wrap to 0, so the request is refused and the
    // block stays.
    CHECK(b.Reserve(0xFFFFFFFFu) == 0);
    CHECK(b.GetCapacity() == 1024);
}

TEST_CASE("CByteBuffer behaves as a queue over random operations")
{
    std::mt19937 rng(1234);
    CByteBuffer b;
    std::deque<BYTE> model;
    u32 lastCapacity = 0;
    std::vector<BYTE> scratch(9000);
    for (int step = 0; step < 200000; ++step) {
        // About one step in sixteen draws a size up to 8999, which forces growth; the others stay
        // below 64.
        const u32 n = rng() % (rng() % 16 == 0 ? 9000 : 64);
        switch (rng() % 5) {
        case 0:
        case 1:
            for (u32 i = 0; i < n; ++i)
                scratch[i] = static_cast<BYTE>(rng());
            REQUIRE(b.Append(scratch.data(), n) == n);
            model.insert(model.end(), scratch.begin(), scratch.begin() + n);
            break;
        case 2:
            for (u32 i = 0; i < n; ++i)
                scratch[i] = static_cast<BYTE>(rng());
            REQUIRE(b.Prepend(scratch.data(), n) == n);
            model.insert(model.begin(), scratch.begin(), scratch.begin() + n);
            break;
        case 3: {
            // The model follows the same rule as the buffer: nothing above the capacity, otherwise
            // at most what is held.
            const u32 expect = n > b.GetCapacity() ? 0 : std::min<u32>(n, static_cast<u32>(model.size()));
            REQUIRE(b.Read(scratch.data(), n) == expect);
            REQUIRE(std::equal(scratch.begin(), scratch.begin() + expect, model.begin()));
            model.erase(model.begin(), model.begin() + expect);
            break;
        }
        default:
            if (rng() % 64 == 0) {
                b.Clear();
                model.clear();
            } else {
                const u32 expect = n > b.GetCapacity() ? 0 : std::min<u32>(n, static_cast<u32>(model.size()));
                REQUIRE(b.Discard(n) == expect);
                model.erase(model.begin(), model.begin() + expect);
            }
        }
        // Capacity stays a multiple of 1024 and never shrinks, not even through Clear.
        const bool consistent = b.GetLength() == model.size() && b.GetCapacity() % 1024 == 0 && b.GetCapacity() >= lastCapacity;
        REQUIRE_MESSAGE(consistent, "step " << step);
        lastCapacity = b.GetCapacity();
    }
    REQUIRE(b.GetLength() == model.size());
    CHECK(std::equal(model.begin(), model.end(), b.GetData()));
}
