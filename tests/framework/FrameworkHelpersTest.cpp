/*
 * Drives the text, colour, scaling and title helpers through tables of inputs and expected
 * results, one test case for a helper or a pair of them. A case walks its table, calls the helper
 * on a local buffer or value and compares the whole result, including the bytes after the text
 * where the helper fills a field. Nothing is shared between the cases, so they can run in any
 * order. Texts with bytes above 0x7F are double-byte characters, there to show that a cut doesn't
 * split one.
 */
#include "framework/FrameworkHelpers.h"

#include <doctest.h>

#include <climits>
#include <cstring>
#include <string>

TEST_CASE("TrimSpaces removes spaces only, in place")
{
    const struct { const char* text; const char* expected; } cases[] = {
        {"  ab ", "ab"},
        {"   ", ""},
        {"", ""},
        {" a b ", "a b"},
        {"\tab\t", "\tab\t"},
        {" \xD6\xD0 ", "\xD6\xD0"},
        {"ab", "ab"},
    };
    for (const auto& c : cases) {
        char text[16];
        std::strcpy(text, c.text);
        // Compares pointers, not text: the result is the caller's own buffer, so leading spaces go
        // by moving the text to the front.
        CHECK(TrimSpaces(text) == text);
        CHECK_MESSAGE(std::string(text) == c.expected, '"' << c.text << '"');
    }
    CHECK(TrimSpaces(nullptr) == nullptr);
}

TEST_CASE("IntToString and TextToInt")
{
    // INT_MIN and INT_MAX show that the round trip through text loses nothing at either end of the
    // range.
    const int values[] = {0, -5, 31368, INT_MIN, INT_MAX};
    for (int v : values)
        CHECK(TextToInt(IntToString(v)) == v);
    CHECK(IntToString(-5) == "-5");

    const struct { const char* text; int value; } cases[] = {
        {" 42x", 42}, {"-7", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"\t\n 9", 9}, {"1 2", 1}, {"--1", 0},
        // Handles written without sign keep their 32 bits.
        {"4294967295", -1}, {"3000000000", static_cast<int>(3000000000u)},
    };
    for (const auto& c : cases)
        CHECK_MESSAGE(TextToInt(c.text) == c.value, '"' << c.text << '"');
    CHECK(TextToInt(nullptr) == 0);
}

TEST_CASE("CopyTextField cuts on a character boundary and zero-fills")
{
    // A length of -1 takes the text up to its NUL. The expected strings carry an explicit count
    // because they hold NULs that a plain literal would end at.
    const struct { const char* text; int length; size_t size; std::string expected; } cases[] = {
        {"abcdef", -1, 4, std::string("abc\0", 4)},
        {"ab", -1, 5, std::string("ab\0\0\0", 5)},
        {"abcdef", 2, 5, std::string("ab\0\0\0", 5)},
        {"a\0bc", 4, 5, std::string("a\0\0\0\0", 5)},
        // A double-byte character that would not fit whole is left out.
        {"a\xD6\xD0\xCE\xC4", -1, 5, std::string("a\xD6\xD0\0\0", 5)},
        {"\xD6\xD0\xCE\xC4", -1, 4, std::string("\xD6\xD0\0\0", 4)},
        {"\xD6\xD0\xCE\xC4", -1, 5, std::string("\xD6\xD0\xCE\xC4\0", 5)},
        {nullptr, -1, 3, std::string("\0\0\0", 3)},
    };
    for (const auto& c : cases) {
        char field[8];
        // The marker shows both zero-filling and overruns: sizes are at most 5, so field[c.size]
        // lies inside the 8 bytes and must still be '#'.
        std::memset(field, '#', sizeof field);
        CopyTextField(field, c.size, c.text, c.length);
        CHECK(std::string(field, c.size) == c.expected);
        CHECK(field[c.size] == '#');
    }
}

TEST_CASE("TerminateTextField cuts only a field without its NUL")
{
    // In the first row a NUL is already there, so even the bytes behind it stay as they are.
    const struct { std::string field; std::string expected; } cases[] = {
        {std::string("ab\0\x01\x02", 5), std::string("ab\0\x01\x02", 5)},
        {"abcde", std::string("abcd\0", 5)},
        {"\xD6\xD0\xCE\xC4\xB2\xE2", std::string("\xD6\xD0\xCE\xC4\0\0", 6)},
        {"a\xD6\xD0\xCE\xC4", std::string("a\xD6\xD0\0\0", 5)},
    };
    for (const auto& c : cases) {
        std::string field = c.field;
        TerminateTextField(&field[0], field.size());
        CHECK(field == c.expected);
    }
}

TEST_CASE("ParseColor reads red, green and blue")
{
    const COLORREF fallback = 0x123456;
    // A missing colour repeats the last one read ("10 20" gives blue 20), and values keep their
    // low 8 bits: 300 becomes 300 - 256 = 44, and -1 becomes 255.
    const struct { const char* text; COLORREF color; } cases[] = {
        {"", fallback},
        {nullptr, fallback},
        {"255", 0xFFFFFF},
        {"10 20 30", 10 | 20 << 8 | 30 << 16},
        {"10 20", 10 | 20 << 8 | 20 << 16},
        {"10   20  30", 10 | 20 << 8 | 30 << 16},
        {"256 -1 300", 0 | 255 << 8 | 44 << 16},
        {"46 70 26 99", 46 | 70 << 8 | 26 << 16},
        {"abc", 0},
    };
    for (const auto& c : cases)
        CHECK_MESSAGE(ParseColor(c.text, fallback) == c.color, '"' << (c.text ? c.text : "(null)") << '"');
}

TEST_CASE("EnsureHttpPrefix")
{
    const struct { const char* url; const char* expected; } cases[] = {
        {"HTTP://a.example/x", "HTTP://a.example/x"},
        {"http://a", "http://a"},
        {"a.example/notify", "http://a.example/notify"},
        {"http:/a", "http://http:/a"},
        {"", "http://"},
    };
    for (const auto& c : cases) {
        CString url(c.url);
        EnsureHttpPrefix(url);
        CHECK(url == c.expected);
    }
}

TEST_CASE("ScalePoints truncates toward zero")
{
    // Pixels are value * dpi / 96: 7 * 144 / 96 = 10.5 gives 10, and -3 * 120 / 96 = -3.75 gives
    // -3. The last row's product exceeds an int before the division, though its result fits.
    const struct { int value, dpi, pixels; } cases[] = {
        {100, 96, 100}, {100, 120, 125}, {3, 120, 3}, {-3, 120, -3}, {7, 144, 10},
        {12, 120, 15}, {0, 120, 0}, {INT_MAX / 2, 192, INT_MAX - 1},
    };
    for (const auto& c : cases)
        CHECK_MESSAGE(ScalePoints(c.value, c.dpi) == c.pixels, c.value << " at " << c.dpi);
}

TEST_CASE("GetWealthTitle follows the silver bounds")
{
    const char* titles[] = {
        "\xC1\xD9\xCA\xB1\xB9\xA4", "\xBA\xCF\xCD\xAC\xB9\xA4", "\xD5\xFD\xCA\xBD\xB9\xA4", "\xB8\xB1\xD6\xF7\xB9\xDC",
        "\xD6\xF7\xB9\xDC", "\xB8\xB1\xBE\xAD\xC0\xED", "\xBE\xAD\xC0\xED", "\xB8\xB1\xD7\xDC\xBE\xAD\xC0\xED",
        "\xD7\xDC\xBE\xAD\xC0\xED", "\xB8\xB1\xD7\xDC\xB2\xC3", "\xD7\xDC\xB2\xC3", "\xB6\xAD\xCA\xC2",
        "\xB8\xB1\xB6\xAD\xCA\xC2\xB3\xA4", "\xB6\xAD\xCA\xC2\xB3\xA4", "\xB8\xBB\xBA\xC0", "\xB4\xF3\xB8\xBB\xBA\xC0",
        "\xB3\xAC\xBC\xB6\xB8\xBB\xBA\xC0", "\xB3\xAC\xBC\xB6\xB4\xF3\xB8\xBB\xBA\xC0", "\xCA\xC0\xBD\xE7\xCA\xD7\xB8\xBB",
    };
    const char* none = "\xB4\xFD\xD2\xB5";
    const char* debt = "\xB8\xBA\xD5\xAE";
    char out[16];
    // Bounds double from 100, so the 19th title starts at 100 * 2^18 = 26214400. Testing bound - 1
    // as well pins the exact step between neighbouring titles.
    int bound = 100;
    const char* below = none;
    for (const char* title : titles) {
        CHECK_MESSAGE(std::string(GetWealthTitle(bound - 1, out, sizeof out)) == below, (bound - 1));
        CHECK_MESSAGE(std::string(GetWealthTitle(bound, out, sizeof out)) == title, bound);
        below = title;
        bound *= 2;
    }
    CHECK(bound / 2 == 26214400);
    const struct { int silver; const char* title; } ends[] = {
        {0, none}, {99, none}, {100, titles[0]}, {26214399, titles[17]}, {INT_MAX, titles[18]}, {-1, debt}, {INT_MIN, debt},
    };
    for (const auto& c : ends)
        CHECK_MESSAGE(std::string(GetWealthTitle(c.silver, out, sizeof out)) == c.title, c.silver);

    // Five bytes hold two double-byte characters and the NUL, so the longer title is cut after its
    // second character.
    char small[5];
    CHECK(std::string(GetWealthTitle(26214399, small, sizeof small)) == "\xB3\xAC\xBC\xB6");
}
