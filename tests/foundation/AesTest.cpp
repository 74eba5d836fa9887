#include "foundation/Aes.h"
#include "foundation/AesCodec.h"

#include "TestBytes.h"

#include <doctest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace {
struct BlockCase {
    int bits;
    const char* key;
    const char* plain;
    const char* cipher;
};

// FIPS-197 appendix B and appendix C.1 to C.3.
const BlockCase kFipsCases[] = {
    {128, "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
    {128, "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {192, "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
        "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {256, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
        "8ea2b7ca516745bfeafc49904b496089"},
};

const Bytes kKey = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");

CAes KeyedAes(int bits = 128)
{
    CAes aes;
    REQUIRE(aes.SetKey(kKey.data(), bits));
    return aes;
}

Bytes EncryptedZeroBlock(const CAes& aes)
{
    const BYTE zero[16] = {};
    Bytes out(16);
    REQUIRE(aes.EncryptBlock(zero, out.data()));
    return out;
}
}

TEST_CASE("FIPS-197 example vectors, both directions")
{
    for (const BlockCase& c : kFipsCases) {
        CAPTURE(c.bits);
        CAPTURE(c.key);
        const Bytes key = FromHex(c.key), plain = FromHex(c.plain), cipher = FromHex(c.cipher);
        CAes aes;
        REQUIRE(aes.SetKey(key.data(), c.bits));
        BYTE out[16];
        REQUIRE(aes.EncryptBlock(plain.data(), out));
        CHECK(Bytes(out, out + 16) == cipher);
        REQUIRE(aes.DecryptBlock(cipher.data(), out));
        CHECK(Bytes(out, out + 16) == plain);

        BYTE inPlace[16];
        std::memcpy(inPlace, plain.data(), 16);
        aes.EncryptBlock(inPlace, inPlace);
        CHECK(Bytes(inPlace, inPlace + 16) == cipher);
    }
}

TEST_CASE("Key bits select the schedule and how many key bytes are read")
{
    struct Case {
        int bits;
        int sameAs;
    } cases[] = {{97, 128}, {100, 128}, {161, 192}, {180, 192}, {225, 256}, {255, 256}};
    // Bytes past the schedule's key length must not matter.
    Bytes longKey = kKey;
    for (const Case& c : cases) {
        CAPTURE(c.bits);
        CAes odd, even;
        REQUIRE(odd.SetKey(longKey.data(), c.bits));
        REQUIRE(even.SetKey(kKey.data(), c.sameAs));
        CHECK(EncryptedZeroBlock(odd) == EncryptedZeroBlock(even));
        const size_t used = static_cast<size_t>(c.sameAs / 8);
        if (used < longKey.size()) {
            longKey[used] ^= 0xFF;
            CAes changed;
            REQUIRE(changed.SetKey(longKey.data(), c.bits));
            CHECK(EncryptedZeroBlock(changed) == EncryptedZeroBlock(even));
            longKey[used] ^= 0xFF;
        }
    }
}

TEST_CASE("A null key or unsupported key bits leave no key")
{
    const int badBits[] = {0, 1, 64, 96, 129, 160, 193, 224, 257, 512, -128};
    BYTE block[16] = {};
    BYTE out[32] = {};
    for (int bits : badBits) {
        CAPTURE(bits);
        CAes aes = KeyedAes();
        CHECK_FALSE(aes.SetKey(kKey.data(), bits));
        CHECK_FALSE(aes.EncryptBlock(block, out));
        CHECK_FALSE(aes.DecryptBlock(block, out));
        DWORD n = sizeof out;
        CHECK_FALSE(aes.EncryptEcb(block, 16, out, &n));
        CHECK(n == sizeof out);

        CAesCodec codec;
        for (int direction : {NET_CODEC_ENCODE, NET_CODEC_DECODE}) {
            n = 77;
            CHECK_FALSE(codec.Run(kKey.data(), bits, block, 16, nullptr, &n, NET_CODEC_AES | direction));
            CHECK(n == 77);
        }
    }
    CAes aes = KeyedAes();
    CHECK_FALSE(aes.SetKey(nullptr, 128));
    CHECK_FALSE(aes.EncryptBlock(block, out));
    CAesCodec codec;
    DWORD n = sizeof out;
    CHECK_FALSE(codec.Run(nullptr, 128, block, 16, out, &n, NET_CODEC_AES | NET_CODEC_DECODE));
    CHECK_FALSE(codec.Run(nullptr, 128, block, 16, nullptr, &n, NET_CODEC_AES | NET_CODEC_ENCODE));
    CHECK(n == sizeof out);
}

TEST_CASE("ECB always ends in a zero-padded block")
{
    const CAes aes = KeyedAes();
    const Bytes zeroBlock = EncryptedZeroBlock(aes);
    const Bytes data = RandomBytes(88, 1);

    DWORD n = 0;
    REQUIRE(aes.EncryptEcb(nullptr, 0, nullptr, &n));
    CHECK(n == 16);
    Bytes out(16);
    REQUIRE(aes.EncryptEcb(nullptr, 0, out.data(), &n));
    CHECK(out == zeroBlock);

    out.assign(32, 0);
    n = 32;
    REQUIRE(aes.EncryptEcb(data.data(), 16, out.data(), &n));
    CHECK(n == 32);
    BYTE first[16];
    aes.EncryptBlock(data.data(), first);
    CHECK(Bytes(out.begin(), out.begin() + 16) == Bytes(first, first + 16));
    CHECK(Bytes(out.begin() + 16, out.end()) == zeroBlock);

    n = 0;
    aes.EncryptEcb(data.data(), 88, nullptr, &n);
    CHECK(n == 96);
    Bytes cipher(96);
    REQUIRE(aes.EncryptEcb(data.data(), 88, cipher.data(), &n));

    // 96 bytes of cipher text decipher into 96 bytes: the 88 and 8 zeros; the
    // reported length is one block more.
    Bytes plain(96 + 16, 0xEE);
    n = static_cast<DWORD>(plain.size());
    REQUIRE(aes.DecryptEcb(cipher.data(), 96, plain.data(), &n));
    CHECK(n == 112);
    CHECK(Bytes(plain.begin(), plain.begin() + 88) == data);
    CHECK(Bytes(plain.begin() + 88, plain.begin() + 96) == Bytes(8, 0));
    CHECK(Bytes(plain.begin() + 96, plain.end()) == Bytes(16, 0xEE));
}

TEST_CASE("ECB works in place")
{
    const CAes aes = KeyedAes(256);
    const Bytes data = RandomBytes(40, 2);
    Bytes expected(48);
    DWORD n = 48;
    REQUIRE(aes.EncryptEcb(data.data(), 40, expected.data(), &n));
    Bytes buffer = data;
    buffer.resize(48);
    REQUIRE(aes.EncryptEcb(buffer.data(), 40, buffer.data(), &n));
    CHECK(buffer == expected);
    REQUIRE(aes.DecryptEcb(buffer.data(), 48, buffer.data(), &n));
    CHECK(Bytes(buffer.begin(), buffer.begin() + 40) == data);
}

// Every out block is exactly its capacity on the heap, so a write past it is
// caught by the address sanitizer even where the result would look right.
TEST_CASE("The out length given with an out block is its capacity")
{
    const CAesCodec codec;
    const Bytes data = RandomBytes(200, 3);
    const DWORD lengths[] = {0, 1, 15, 16, 17, 64, 95, 96, 100, 111, 112, 200};
    for (DWORD length : lengths) {
        for (int direction : {NET_CODEC_ENCODE, NET_CODEC_DECODE}) {
            CAPTURE(length);
            CAPTURE(direction);
            const DWORD reported = length - length % 16 + 16;
            const DWORD written = direction == NET_CODEC_ENCODE ? reported : (length + 15) / 16 * 16;
            const int flags = NET_CODEC_AES | direction;
            for (DWORD capacity : {written, written + 1, reported + 16}) {
                std::unique_ptr<BYTE[]> out(new BYTE[capacity]);
                DWORD n = capacity;
                CHECK(CAesCodec().Run(kKey.data(), 128, data.data(), length, out.get(), &n, flags));
                CHECK(n == reported);
            }
            if (written == 0)
                continue;
            const DWORD capacity = written - 1;
            std::unique_ptr<BYTE[]> out(new BYTE[capacity]);
            std::memset(out.get(), 0xA5, capacity);
            DWORD n = capacity;
            CHECK_FALSE(CAesCodec().Run(kKey.data(), 128, data.data(), length, out.get(), &n, flags));
            CHECK(n == capacity);
            CHECK(std::all_of(out.get(), out.get() + capacity, [](BYTE b) { return b == 0xA5; }));
        }
    }
}

TEST_CASE("A payload deciphered into a block of its own length fits only in whole blocks")
{
    // The hall's window messages and the whitelist file hand over outside
    // data and allocate just the payload's length.
    for (DWORD length : {DWORD(64), DWORD(100), DWORD(1), DWORD(63)}) {
        CAPTURE(length);
        const Bytes payload = RandomBytes(length, 4);
        std::unique_ptr<BYTE[]> out(new BYTE[length]);
        DWORD n = length;
        const BOOL ok = CAesCodec().Run(kKey.data(), 128, payload.data(), length, out.get(), &n, NET_CODEC_AES | NET_CODEC_DECODE);
        CHECK((ok != FALSE) == (length % 16 == 0));
    }
}

TEST_CASE("The codec call needs the cipher flag and a direction")
{
    const Bytes data = RandomBytes(32, 5);
    Bytes out(48);
    struct Case {
        int flags;
        bool ok;
    } cases[] = {{0, false}, {NET_CODEC_ENCODE, false}, {NET_CODEC_ZLIB | NET_CODEC_DECODE, false}, {NET_CODEC_AES, false},
        {NET_CODEC_AES | NET_CODEC_ENCODE, true}, {NET_CODEC_AES | NET_CODEC_DECODE, true}};
    for (const Case& c : cases) {
        CAPTURE(c.flags);
        DWORD n = 60; // capacity
        out.assign(60, 0);
        CHECK(CAesCodec().Run(kKey.data(), 128, data.data(), 32, out.data(), &n, c.flags) == c.ok);
        CHECK(n == (c.ok ? 48u : 60u));
        n = 5;
        CHECK(CAesCodec().Run(kKey.data(), 128, data.data(), 32, nullptr, &n, c.flags) == c.ok);
        CHECK(n == (c.ok ? 48u : 5u));
    }
    DWORD n = 48;
    CHECK_FALSE(CAesCodec().Run(kKey.data(), 128, nullptr, 32, out.data(), &n, NET_CODEC_AES | NET_CODEC_ENCODE));
    CHECK_FALSE(CAesCodec().Run(kKey.data(), 128, data.data(), 0xFFFFFFF0u, nullptr, &n, NET_CODEC_AES | NET_CODEC_ENCODE));
    CHECK_FALSE(CAesCodec().Run(kKey.data(), 128, data.data(), 32, out.data(), nullptr, NET_CODEC_AES | NET_CODEC_ENCODE));
}

TEST_CASE("Random cases agree with an independent AES on the zero-padded input")
{
    // Written by tools/aes-reference-vectors.py (python3-cryptography) just
    // before this test runs.
    std::ifstream file(HostPath(RILO_TEST_OUTPUT "/aes-reference-vectors.txt"));
    REQUIRE(file.is_open());
    std::string line, seed;
    std::getline(file, seed);
    INFO(seed);
    int cases = 0;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        int bits;
        std::string keyHex, plainHex, cipherHex;
        REQUIRE(static_cast<bool>(fields >> bits >> keyHex >> plainHex >> cipherHex));
        CAPTURE(line);
        const Bytes key = FromHex(keyHex), plain = FromHex(plainHex == "-" ? "" : plainHex), cipher = FromHex(cipherHex);
        CAes aes;
        REQUIRE(aes.SetKey(key.data(), bits));
        Bytes out(cipher.size());
        DWORD n = static_cast<DWORD>(out.size());
        REQUIRE(aes.EncryptEcb(plain.data(), static_cast<DWORD>(plain.size()), out.data(), &n));
        CHECK(out == cipher);
        Bytes back(cipher.size());
        n = static_cast<DWORD>(back.size());
        REQUIRE(aes.DecryptEcb(cipher.data(), static_cast<DWORD>(cipher.size()), back.data(), &n));
        Bytes padded = plain;
        padded.resize(cipher.size());
        CHECK(back == padded);
        ++cases;
    }
    CHECK(cases == 1000);
}
