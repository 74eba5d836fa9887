/*
 * Checks CCrc32 against published check values and against zlib's crc32 as an independent
 * reference. It also covers the two ways callers use it: feeding a block in pieces through Update,
 * and verifying a frame that carries its own CRC.
 */
#include "foundation/Crc32.h"

#include <doctest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

TEST_CASE("CRC-32 check values")
{
    CCrc32 crc;
    const BYTE digits[] = "123456789";
    CHECK(crc.Compute(digits, 9) == 0xCBF43926u);
    CHECK(crc.Compute(digits, 0) == 0);
    // A null block gives 0 whatever length is passed.
    CHECK(crc.Compute(nullptr, 9) == 0);
    const BYTE a[] = "a";
    CHECK(crc.Compute(a, 1) == 0xE8B7BE43u);
}

TEST_CASE("CRC-32 equals zlib's on random blocks")
{
    std::mt19937 rng(7);
    std::vector<BYTE> data(1 << 20);
    for (BYTE& b : data)
        b = static_cast<BYTE>(rng());
    CCrc32 crc;
    for (size_t length : {size_t(1), size_t(3), size_t(4000), size_t(4001), data.size()}) {
        const uLong expected = crc32(crc32(0, nullptr, 0), data.data(), static_cast<uInt>(length));
        CHECK(crc.Compute(data.data(), static_cast<DWORD>(length)) == expected);
    }
}

TEST_CASE("CRC-32 computed in pieces equals the whole")
{
    const BYTE text[] = "The quick brown fox jumps over the lazy dog";
    CCrc32 crc;
    // Update works on the raw register, so the caller supplies the start value of all ones and
    // complements the result at the end; Compute does both itself.
    DWORD r = 0xFFFFFFFF;
    crc.Update(text, 10, &r);
    // sizeof counts the terminator: 44 - 11 = 33, the characters left after the first 10.
    crc.Update(text + 10, sizeof text - 11, &r);
    CHECK(~r == 0x414FA339u);
}

TEST_CASE("A block whose CRC field was zero while computed verifies with its stored CRC")
{
    // A frame computes its CRC with the CRC field and flag zero, then stores
    // both; the receiver zeroes them again to check.
    BYTE frame[64];
    for (int i = 0; i < 64; ++i)
        frame[i] = static_cast<BYTE>(i * 7);
    // Bytes 8 to 11 hold the CRC and byte 12 the flag; the whole range 8 to 15 must be zero on
    // both sides or the values differ.
    std::memset(frame + 8, 0, 8);
    CCrc32 sender;
    const DWORD value = static_cast<DWORD>(sender.Compute(frame, sizeof frame));
    std::memcpy(frame + 8, &value, 4);
    frame[12] = 1;

    BYTE check[64];
    std::memcpy(check, frame, sizeof check);
    DWORD stored;
    std::memcpy(&stored, check + 8, 4);
    std::memset(check + 8, 0, 8);
    CCrc32 receiver;
    CHECK(receiver.Compute(check, sizeof check) == stored);
}
