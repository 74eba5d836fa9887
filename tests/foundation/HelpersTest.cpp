/*
 * Checks the helpers that work on their arguments alone: integer powers, bounded copying, path
 * parts, hex text, ids, splitting at bars, and the mapping of system facts to flags and addresses.
 * Most cases are tables of input and expected output. Where a helper writes into a caller's
 * buffer, marker bytes around the expected result show that it stays within its capacity.
 */
#include "foundation/Helpers.h"

#include <doctest.h>

#include <cstring>
#include <string>
#include <vector>

TEST_CASE("IntLog2 and PowerOfTwo")
{
    // The logarithm is rounded down, so 1025 gives 10 as 1024 does. Zero and negative numbers give
    // 0 instead of failing.
    const struct { int n, log2; } logs[] = {{1, 0}, {2, 1}, {3, 1}, {1024, 10}, {1025, 10}, {0, 0}, {-7, 0}, {0x7FFFFFFF, 30}};
    for (const auto& c : logs)
        CHECK_MESSAGE(IntLog2(c.n) == c.log2, "n=" << c.n);
    // 31 reaches the sign bit and gives INT32_MIN; from 32 on the result is 0, and a negative
    // exponent gives 1.
    const struct { int n, power; } powers[] = {{0, 1}, {10, 1024}, {-3, 1}, {30, 1 << 30}, {31, INT32_MIN}, {32, 0}, {100, 0}};
    for (const auto& c : powers)
        CHECK_MESSAGE(PowerOfTwo(c.n) == c.power, "n=" << c.n);
}

TEST_CASE("CopyBounded copies like strncpy")
{
    char t[8];
    std::memset(t, 'x', sizeof t);
    // A limit shorter than the text copies exactly that many characters and adds no terminator, so
    // t[3] keeps its 'x'.
    CopyBounded(t, "abcdef", 3);
    CHECK(std::string(t, 4) == "abcx");

    std::memset(t, 'x', sizeof t);
    // A limit longer than the text fills the remainder with zeros: two characters, four zeros,
    // then untouched bytes.
    CopyBounded(t, "ab", 6);
    CHECK(std::memcmp(t, "ab\0\0\0\0xx", 8) == 0);

    std::memset(t, 'x', sizeof t);
    // A negative limit copies the whole text with one terminator and no padding.
    CopyBounded(t, "abc", -1);
    CHECK(std::memcmp(t, "abc\0xxxx", 8) == 0);

    std::memset(t, 'x', sizeof t);
    // A null pointer on either side or a limit of 0 makes the call do nothing.
    CopyBounded(t, nullptr, -1);
    CopyBounded(nullptr, "abc", -1);
    CopyBounded(t, "abc", 0);
    CHECK(t[0] == 'x');
}

TEST_CASE("ComposePath selects the parts of a path")
{
    const char* full = "C:\\dir\\sub\\file.ext";
    // The bits are 1 for the drive, 2 for the directory with its closing separator, 4 for the name
    // and 8 for the extension with its dot, so 12 selects the file name and 15 the whole path. A
    // dot in a folder name starts no extension, and of several dots the last one counts. A UNC
    // server and share belong to the directory part.
    const struct { const char* path; int parts; const char* expected; } cases[] = {
        {full, 3, "C:\\dir\\sub\\"},
        {full, 12, "file.ext"},
        {full, 0, ""},
        {full, 1, "C:"},
        {full, 2, "\\dir\\sub\\"},
        {full, 4, "file"},
        {full, 8, ".ext"},
        {full, 15, full},
        {"file", 12, "file"},
        {"dir.d\\name", 8, ""},
        {"dir\\", 4, ""},
        {"\\\\server\\share\\a.b.c", 2 | 8, "\\\\server\\share\\.c"},
        {"C:/unix/style.txt", 2, "/unix/"},
        // GBK: the trail byte 0x5C of the second character is no separator.
        {"D:\\\xD6\xD0\x95\x5C.txt", 4, "\xD6\xD0\x95\x5C"},
        {"D:\\\xD6\xD0\x95\x5C.txt", 2, "\\"},
    };
    for (const auto& c : cases) {
        char out[MAX_PATH];
        CHECK(ComposePath(c.path, c.parts, out, sizeof out));
        CHECK_MESSAGE(std::string(out) == c.expected, c.path << " bits " << c.parts);
    }
}

TEST_CASE("ComposePath never writes past its target")
{
    std::string longPath = "C:\\" + std::string(300, 'd') + "\\f.e";
    char out[MAX_PATH + 8];
    std::memset(out, '#', sizeof out);
    // Drive and directory take 304 characters, more than MAX_PATH. The call then fails with an
    // empty string rather than a shortened path.
    CHECK_FALSE(ComposePath(longPath.c_str(), 3, out, MAX_PATH));
    CHECK(out[0] == '\0');
    CHECK(out[MAX_PATH] == '#');

    char small[6];
    // "C:\ab\" needs 6 characters and a terminator, one byte too many; "C:\a\" needs exactly 6
    // bytes and fits.
    CHECK_FALSE(ComposePath("C:\\ab\\c", 3, small, sizeof small));
    CHECK(ComposePath("C:\\a\\c", 3, small, sizeof small));
    CHECK(std::string(small) == "C:\\a\\");
}

TEST_CASE("BytesToHex appends whole pairs within the capacity")
{
    const BYTE bytes[] = {0x00, 0xAB, 0x7F};
    char text[16] = "x";
    // The digits go after the text already there, so the target must hold a terminated string
    // beforehand.
    CHECK(BytesToHex(bytes, 2, text, sizeof text));
    CHECK(std::string(text) == "x00ab");
    CHECK(BytesToHex(bytes, 0, text, sizeof text));
    CHECK(BytesToHex(bytes, -1, text, sizeof text));
    CHECK(std::string(text) == "x00ab");

    char small[6] = "x";
    std::memset(small + 2, '#', 4);
    // "x00ab" and its terminator fill the 6 bytes. The third pair is dropped, the call reports
    // failure, and the pairs already written stay.
    CHECK_FALSE(BytesToHex(bytes, 3, small, sizeof small));
    CHECK(std::string(small) == "x00ab");

    char tight[5] = "x";
    // After "x00" one byte is free besides the terminator. Half a pair would fit, but it is not
    // written.
    CHECK_FALSE(BytesToHex(bytes, 2, tight, sizeof tight));
    CHECK(std::string(tight) == "x00");
}

TEST_CASE("MakeRandomId fills only an empty id")
{
    char id[40] = "abc";
    CHECK_FALSE(MakeRandomId(id));
    CHECK(std::string(id) == "abc");

    // 31 bytes are exactly the 30 hex digits and the terminator.
    char a[31] = "";
    char b[31] = "";
    CHECK(MakeRandomId(a));
    CHECK(MakeRandomId(b));
    CHECK(std::strlen(a) == 30);
    CHECK(std::strspn(a, "0123456789abcdef") == 30);
    CHECK(std::string(a) != std::string(b));
}

TEST_CASE("SplitByBar splits in place")
{
    struct Case {
        const char* text;
        int maximum;
        std::vector<std::string> pieces;
        const char* rest; // null: no rest
    };
    // A maximum below 1 counts as 1. Empty pieces are kept, also after a closing bar. The rest
    // starts behind the bar that ended the last allowed piece and keeps its own bars; it is null
    // when the text is used up.
    const Case cases[] = {
        {"", 3, {""}, nullptr},
        {"a||b", 5, {"a", "", "b"}, nullptr},
        {"a|b|c", 2, {"a", "b"}, "c"},
        {"p1|p2|p3|p4|p5", 3, {"p1", "p2", "p3"}, "p4|p5"},
        {"a|b", 0, {"a"}, "b"},
        {"a|b", -4, {"a"}, "b"},
        {"a|", 5, {"a", ""}, nullptr},
        {"a|b|c", 3, {"a", "b", "c"}, nullptr},
    };
    for (const Case& c : cases) {
        // Splitting writes terminators over the bars, so each case works on its own copy.
        std::string text = c.text;
        char* pieces[8] = {};
        // A start value other than null proves that the call itself sets the rest to null.
        char* rest = reinterpret_cast<char*>(1);
        const int n = SplitByBar(&text[0], pieces, c.maximum, &rest);
        REQUIRE_MESSAGE(n == static_cast<int>(c.pieces.size()), c.text);
        for (int i = 0; i < n; ++i)
            CHECK(std::string(pieces[i]) == c.pieces[i]);
        if (c.rest)
            CHECK(std::string(rest) == c.rest);
        else
            CHECK(rest == nullptr);
    }
    char* pieces[1];
    CHECK(SplitByBar(nullptr, pieces, 3, nullptr) == 0);
}

TEST_CASE("MapOSVersion sets exactly the bits that apply")
{
    // With the fourth field TRUE the number after it picks the role bit: 1 gives 0x20000, 2 gives
    // 0x80000, 3 gives 0x40000. With FALSE the product string decides, ignoring case, and
    // "LanmanNT" sets no role. Versions without a bit of their own, such as 5.2 and 6.3, yield
    // just the role, and platform 1 ignores the product string.
    const struct { OSVersionFacts facts; DWORD flags; } cases[] = {
        {{0, 3, 1, FALSE, 0, nullptr}, 0x1},
        {{1, 4, 0, FALSE, 0, nullptr}, 0x2},
        {{1, 4, 10, FALSE, 0, nullptr}, 0x4},
        {{1, 4, 90, FALSE, 0, nullptr}, 0x8},
        {{1, 4, 20, FALSE, 0, "WINNT"}, 0},
        {{2, 4, 0, TRUE, 1, nullptr}, 0x10 | 0x20000},
        {{2, 5, 0, TRUE, 3, nullptr}, 0x20 | 0x40000},
        {{2, 5, 1, TRUE, 1, nullptr}, 0x40 | 0x20000},
        {{2, 5, 2, TRUE, 2, nullptr}, 0x80000},
        {{2, 6, 0, TRUE, 1, nullptr}, 0x80 | 0x20000},
        {{2, 6, 1, TRUE, 1, nullptr}, 0x100 | 0x20000},
        {{2, 6, 2, TRUE, 3, nullptr}, 0x200 | 0x40000},
        {{2, 6, 3, TRUE, 1, nullptr}, 0x20000},
        {{2, 10, 0, TRUE, 1, nullptr}, 0x10000000 | 0x20000},
        {{2, 5, 1, FALSE, 0, "winnt"}, 0x40 | 0x20000},
        {{2, 5, 0, FALSE, 0, "ServerNT"}, 0x20 | 0x40000},
        {{2, 5, 0, FALSE, 0, "LanmanNT"}, 0x20},
        {{2, 5, 0, FALSE, 0, nullptr}, 0x20},
        {{3, 5, 0, TRUE, 1, nullptr}, 0},
    };
    for (const auto& c : cases)
        CHECK_MESSAGE(MapOSVersion(c.facts) == c.flags, "platform " << c.facts.platform << " " << c.facts.major << "." << c.facts.minor);
}

TEST_CASE("SelectEthernetAddresses stores whole Ethernet addresses in order")
{
    std::vector<BYTE> macs(27 * 6);
    for (size_t i = 0; i < macs.size(); ++i)
        macs[i] = static_cast<BYTE>(i);
    std::vector<AdapterFacts> adapters;
    // Entries 3 and 7 get another type and must be skipped.
    for (int i = 0; i < 27; ++i)
        adapters.push_back({i == 3 || i == 7 ? 71u : 6u, 6, &macs[static_cast<size_t>(i) * 6]});

    std::vector<BYTE> out(130, 0xEE);
    // 25 Ethernet adapters, 128 bytes: 21 whole addresses fit.
    const int n = SelectEthernetAddresses(adapters.data(), 27, out.data(), 128);
    CHECK(n == 21);
    CHECK(std::memcmp(&out[0], &macs[0], 18) == 0);
    // The fourth address stored comes from adapter 4, because adapter 3 was passed over.
    CHECK(std::memcmp(&out[18], &macs[4 * 6], 18) == 0);
    // 21 addresses take 126 bytes. The next would need 132, so the last two bytes of the capacity
    // stay untouched.
    CHECK(out[126] == 0xEE);
    CHECK(out[128] == 0xEE);

    CHECK(SelectEthernetAddresses(adapters.data() + 3, 1, out.data(), 128) == 0);
}
