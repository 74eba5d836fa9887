/*
 * Checks CBase64 in its two output forms: CString text, which gets line breaks, and a CByteArray,
 * which gets none. Bytes and Text convert between std::string and CByteArray so that expected
 * values can be written as literals. Fixed vectors pin the encoding, tables pin line breaking and
 * the decoder's verdict on odd input, and random data closes the loop from Encode back to Decode.
 */
#include "foundation/Base64.h"

#include <doctest.h>

#include <cstring>
#include <random>
#include <string>

namespace {
CByteArray Bytes(const std::string& s)
{
    CByteArray a;
    a.SetSize(static_cast<INT_PTR>(s.size()));
    // Empty input skips the copy, because GetData of an array without elements may be null and
    // memcpy must not be given a null pointer.
    if (!s.empty())
        std::memcpy(a.GetData(), s.data(), s.size());
    return a;
}

std::string Text(const CByteArray& a) { return std::string(reinterpret_cast<const char*>(a.GetData()), static_cast<size_t>(a.GetSize())); }
}

TEST_CASE("Base64 vectors of RFC 4648 in both forms")
{
    const struct { const char* plain; const char* encoded; } vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    CBase64 b64;
    for (const auto& v : vectors) {
        CString text;
        CHECK(b64.Encode(Bytes(v.plain), text));
        CHECK(text == v.encoded);
        CByteArray bytes;
        CHECK(b64.Encode(Bytes(v.plain), bytes));
        CHECK(Text(bytes) == v.encoded);
        CByteArray back;
        CHECK(b64.Decode(CString(v.encoded), back));
        CHECK(Text(back) == v.plain);
        CHECK(b64.Decode(Bytes(v.encoded), back));
        CHECK(Text(back) == v.plain);
    }
}

TEST_CASE("Base64 text form breaks lines after 72 characters")
{
    // A break is written as soon as a line is full, even when nothing follows: 54 bytes give 72
    // characters plus CR LF, 74 in all. 57 bytes give 76 + 2 = 78, while 51 bytes give 68
    // characters and no break.
    const struct { int bytes; int length; int breaks; } cases[] = {{54, 74, 1}, {57, 78, 1}, {108, 148, 2}, {53, 74, 1}, {51, 68, 0}, {0, 0, 0}};
    CBase64 b64;
    for (const auto& c : cases) {
        CString text;
        b64.Encode(Bytes(std::string(static_cast<size_t>(c.bytes), 'x')), text);
        CHECK_MESSAGE(text.GetLength() == c.length, c.bytes << " bytes");
        int breaks = 0;
        for (int i = text.Find("\r\n"); i >= 0; i = text.Find("\r\n", i + 2)) {
            // A full line with its CR LF takes 74 characters, so each break must end on a multiple
            // of 74.
            CHECK((i + 2) % 74 == 0);
            ++breaks;
        }
        CHECK(breaks == c.breaks);
        CByteArray raw;
        b64.Encode(Bytes(std::string(static_cast<size_t>(c.bytes), 'x')), raw);
        CHECK(Text(raw).find_first_of("\r\n") == std::string::npos);
    }
}

TEST_CASE("Base64 decoding ends at padding, skips white space and fails soundly")
{
    // Padding ends decoding, so "Zg==trailing*" succeeds with "f". A group cut short without
    // padding fails, and failure also drops what was already decoded: "Zm9v*" yields nothing, not
    // "foo".
    const struct { const char* text; bool ok; const char* plain; } cases[] = {
        {"Zm9v\r\nYmFy\r\n", true, "foobar"},
        {" Zm 9v\tYg= =", true, "foob"},
        {"Zm9v*", false, ""},
        {"Zm", false, ""},
        {"Zm9", false, ""},
        {"Z", false, ""},
        {"=abc", true, ""},
        {"Zg==trailing*", true, "f"},
        {"Z===", true, ""},
        {"Zm9vZ", false, ""},
        {"Zm\xD6\xD0", false, ""},
    };
    CBase64 b64;
    for (const auto& c : cases) {
        CByteArray out;
        // The stale byte shows that Decode replaces the array's content, on failure too.
        out.Add(0x55);
        CHECK_MESSAGE(b64.Decode(CString(c.text), out) == (c.ok ? TRUE : FALSE), c.text);
        CHECK(Text(out) == c.plain);
    }
}

TEST_CASE("Base64 round trips random bytes in both forms")
{
    std::mt19937 rng(99);
    CBase64 b64;
    // Lengths 0 to 300 cover all three remainders modulo 3 and, in text form, up to 400 characters
    // with five breaks for Decode to skip.
    for (int n = 0; n <= 300; ++n) {
        std::string plain;
        for (int i = 0; i < n; ++i)
            plain += static_cast<char>(rng());
        CString text;
        CByteArray bytes, back;
        b64.Encode(Bytes(plain), text);
        REQUIRE(b64.Decode(text, back));
        REQUIRE(Text(back) == plain);
        b64.Encode(Bytes(plain), bytes);
        REQUIRE(b64.Decode(bytes, back));
        REQUIRE(Text(back) == plain);
    }
}
