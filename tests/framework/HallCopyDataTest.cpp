/*
 * Runs enciphered payloads through CHallPayload and checks what is accepted, how long it is and
 * how large its buffer becomes. Encipher makes what the hall would send, and DecipherExact hands
 * it over in a block without spare bytes. The length rules differ by code: three codes have a
 * minimum, three take any length and the others are refused. The last test reads an exit notice
 * from plain bytes, without the cipher.
 */
#include "framework/HallCopyData.h"

#include "foundation/AesCodec.h"
#include "framework/SharedValues.h"

#include <doctest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {
std::vector<BYTE> Pattern(size_t n, int seed)
{
    std::vector<BYTE> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<BYTE>(seed + 7 * i);
    return v;
}

// What the hall sends: the plain bytes enciphered, padding block included.
std::vector<BYTE> Encipher(const std::vector<BYTE>& plain)
{
    // Two passes: with a null output the codec only reports the size in n, and the second call
    // fills a buffer of that size.
    CAesCodec codec;
    DWORD n = 0;
    REQUIRE(codec.Run(GetSharedValues().hallKey, SHARED_KEY_BITS, plain.data(), static_cast<DWORD>(plain.size()),
        nullptr, &n, NET_CODEC_AES | NET_CODEC_ENCODE));
    std::vector<BYTE> out(n);
    REQUIRE(codec.Run(GetSharedValues().hallKey, SHARED_KEY_BITS, plain.data(), static_cast<DWORD>(plain.size()),
        out.data(), &n, NET_CODEC_AES | NET_CODEC_ENCODE));
    return out;
}

// The payload on a heap block of exactly its length, so that a read past it is seen.
BOOL DecipherExact(CHallPayload& payload, DWORD code, const std::vector<BYTE>& bytes)
{
    std::unique_ptr<BYTE[]> exact(new BYTE[bytes.size() ? bytes.size() : 1]);
    if (!bytes.empty())
        std::memcpy(exact.get(), bytes.data(), bytes.size());
    // Empty input goes in as a null pointer with length 0, which is a valid call; the one-byte
    // block is then unused.
    return payload.Decipher(code, bytes.empty() ? nullptr : exact.get(), static_cast<DWORD>(bytes.size()));
}
} // namespace

TEST_CASE("Each hall code's payload deciphers whole at its minimum and is refused one byte below it")
{
    struct Case {
        DWORD code;
        size_t minimum;
    };
    const Case cases[] = {{COPYDATA_WATCHER_ENTER, 320}, {COPYDATA_PLAYER_EXITED, 16}, {COPYDATA_QUERY_ANSWER, 272}};
    for (const Case& c : cases) {
        CAPTURE(c.code);
        CHECK(HallPayloadMinimum(c.code) == static_cast<int>(c.minimum));
        const std::vector<BYTE> plain = Pattern(c.minimum, static_cast<int>(c.code));
        const std::vector<BYTE> sent = Encipher(plain);
        CHallPayload payload;
        REQUIRE(DecipherExact(payload, c.code, sent));
        CHECK(payload.Length() == sent.size());
        // The length is a multiple of 16 here, so the buffer is one whole block larger.
        CHECK(payload.Capacity() == sent.size() + 16);
        CHECK(std::memcmp(payload.Data(), plain.data(), plain.size()) == 0);

        // A block cut short: refused before anything is read.
        std::vector<BYTE> cut(sent.begin(), sent.begin() + static_cast<long>(c.minimum - 1));
        // The same object held a good payload a moment ago. A refusal has to drop it, or a caller
        // could go on reading the old data.
        CHECK_FALSE(DecipherExact(payload, c.code, cut));
        CHECK(payload.Data() == nullptr);
        CHECK(payload.Length() == 0);
    }
}

TEST_CASE("A payload whose length is no multiple of 16 gets a buffer the cipher sized; its partial block is zero")
{
    const std::vector<BYTE> plain = Pattern(16, 3);
    std::vector<BYTE> sent = Encipher(plain);
    // 21 bytes are one whole block and 5 more, so the buffer is 21 - 5 + 16 = 32 bytes.
    sent.resize(16 + 5); // a partial second block
    CHallPayload payload;
    REQUIRE(DecipherExact(payload, COPYDATA_PLAYER_EXITED, sent));
    CHECK(payload.Length() == 21);
    CHECK(payload.Capacity() == 32);
    CHECK(std::memcmp(payload.Data(), plain.data(), 16) == 0);

    // Codes without a minimum take any length, none included.
    for (DWORD code : {COPYDATA_ENTER_INFO, COPYDATA_PLAYER_DETAILS, COPYDATA_GAME_DEFINED}) {
        CAPTURE(code);
        // The buffer sizes are 16, 16, 16 and 48, so even an empty payload gets a block.
        for (size_t n : {0u, 1u, 15u, 33u}) {
            CAPTURE(n);
            CHECK(DecipherExact(payload, code, Pattern(n, 1)));
            CHECK(payload.Length() == n);
            CHECK(payload.Capacity() == n - n % 16 + 16);
        }
    }
}

TEST_CASE("Codes the hall does not send, and a null payload with a length, are refused")
{
    CHallPayload payload;
    // 400 bytes exceed the largest minimum, 320, so the code alone causes the refusal.
    for (DWORD code : {0u, 2u, 3u, 5u, 8u, 12u, 15u, 0xFFFFFFFFu}) {
        CAPTURE(code);
        CHECK(HallPayloadMinimum(code) == -1);
        CHECK_FALSE(DecipherExact(payload, code, Pattern(400, 0)));
    }
    // This code takes any length, so only the null pointer can be the reason. DecipherExact passes
    // null just for empty input, hence the direct call.
    CHECK_FALSE(payload.Decipher(COPYDATA_GAME_DEFINED, nullptr, 32));
}

TEST_CASE("The exit notice reads its four ints and refuses a short one")
{
    // Little-endian ints: 34 12 is 0x1234, E9 03 is 0x3E9 or 1001, and four FF bytes are -1, so
    // the fields have to be signed where a chair can be missing.
    const BYTE bytes[16] = {0x34, 0x12, 0, 0, 0xE9, 0x03, 0, 0, 12, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    PlayerExitNotice notice = {};
    REQUIRE(ReadPlayerExitNotice(bytes, sizeof bytes, &notice));
    CHECK(notice.hallWindow == 0x1234);
    CHECK(notice.userId == 1001);
    CHECK(notice.tableNo == 12);
    CHECK(notice.chairNo == -1);
    // One byte short must leave the caller's notice as it was.
    PlayerExitNotice untouched = {7, 7, 7, 7};
    CHECK_FALSE(ReadPlayerExitNotice(bytes, 15, &untouched));
    CHECK(untouched.userId == 7);
}
