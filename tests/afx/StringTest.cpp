/*
 * Pins down the byte rules of CString and of the code page 936 helpers, mostly on texts where a
 * plain byte scan goes wrong. Positions and lengths count bytes, so a two-byte character counts as
 * two.
 */
#include "afx/AfxString.h"

#include <doctest.h>

#include <string>

// GBK pairs whose trail byte is a separator: 0x81 0x7C ends in |, 0x95 0x5C in a backslash.
static const char kGbkWithBarTrail[] = "\x81\x7C" "a|b";
// The literal is split because a hex escape takes every hex digit that follows: the d of dir would
// join \x5C.
static const char kGbkWithBackslashTrail[] = "\xD6\xD0\x95\x5C" "dir\\file";

TEST_CASE("CString searches on character boundaries")
{
    const CString bar(kGbkWithBarTrail);
    // The bytes are 81 7C 61 7C 62: the 7C at 1 is a trail byte, so the first real bar is at 3.
    CHECK(bar.Find('|') == 3);
    CHECK(bar.ReverseFind('|') == 3);
    CHECK(bar.Find("|b") == 3);

    const CString path(kGbkWithBackslashTrail);
    CHECK(path.Find('\\') == 7);
    CHECK(path.ReverseFind('\\') == 7);
    // The result counts from the start of the text, not from the given position 5.
    CHECK(path.Find('\\', 5) == 7);

    CHECK(CString("abc").Find('z') == -1);
    CHECK(CString("abc").Find("bc", 2) == -1);
    CHECK(CString("abc").Find("bc", 1) == 1);
}

TEST_CASE("CString pieces and edits")
{
    const CString s("hello world");
    CHECK(s.Left(5) == "hello");
    CHECK(s.Left(50) == s);
    CHECK(s.Left(-1).IsEmpty());
    CHECK(s.Mid(6) == "world");
    CHECK(s.Mid(6, 2) == "wo");
    CHECK(s.Mid(20).IsEmpty());
    CHECK(s.Right(5) == "world");
    CHECK(s.Right(0).IsEmpty());

    CString t("  a b \r\n");
    t.Trim();
    CHECK(t == "a b");

    CString r("a--b--c");
    CHECK(r.Replace("--", "+") == 2);
    CHECK(r == "a+b+c");

    CString u("ab\xD6\xD0z");
    u.MakeUpper();
    CHECK(u == "AB\xD6\xD0Z");
    CHECK(u.CompareNoCase("ab\xD6\xD0z") == 0);
    CHECK(CString("a").CompareNoCase("B") < 0);
}

TEST_CASE("CString formatting and direct buffers")
{
    CString s;
    s.Format("%s=%d", "len", 5000);
    CHECK(s == "len=5000");
    s.Format("%0300d", 1);
    CHECK(s.GetLength() == 300);

    CString b;
    // ReleaseBuffer gets no length here, so the new length 2 comes from the terminator written at
    // index 2.
    char* p = b.GetBuffer(16);
    p[0] = 'x';
    p[1] = 'y';
    p[2] = '\0';
    b.ReleaseBuffer();
    CHECK(b == "xy");
    CHECK(b.GetLength() == 2);

    CString embedded("abc", 3);
    CHECK(embedded.GetLength() == 3);
    CHECK(CString(nullptr).IsEmpty());
}

TEST_CASE("One character of code page 936: a lead byte takes the next byte, unless it ends the text")
{
    // Pairs start at 1 and 3; the last byte, at 6, is a lead byte with nothing after it and counts
    // as one.
    const std::string s = "a\xD6\xD0\x81\x41z\x81";
    const struct { size_t p; size_t size; } steps[] = {{0, 1}, {1, 2}, {3, 2}, {5, 1}, {6, 1}};
    for (const auto& c : steps)
        CHECK_MESSAGE(afx::CharSize936(s.data(), c.p, s.size()) == c.size, "at " << c.p);
    // Cut to a limit, never inside a pair.
    const struct { size_t limit; size_t length; } cuts[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 5}, {6, 6}, {7, 7}, {99, 7}};
    // Limit 2 falls inside the pair at 1, so the cut goes back to 1; limit 99 gives the whole 7
    // bytes.
    for (const auto& c : cuts)
        CHECK_MESSAGE(afx::CutLength936(s.data(), s.size(), c.limit) == c.length, "limit " << c.limit);
    // With a length of 1 the trail byte is out of reach, so the lead byte stands alone.
    CHECK(afx::CutLength936("\xD6\xD0", 1, 5) == 1);
}

TEST_CASE("CompareNoCase folds single-byte letters only, never a trail byte")
{
    const struct { const char* a; const char* b; int sign; } cases[] = {
        {"AbC", "aBc", 0},
        {"\x81\x41", "\x81\x61", -1}, // two different characters
        {"\x81\x61", "\x81\x41", 1},
        {"x\xD6\xD0Y", "X\xD6\xD0y", 0},
        {"ab", "abc", -1},
        {"\x81", "\x81", 0},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        const int r = CString(c.a).CompareNoCase(c.b);
        // Only the sign of the result is compared, whatever its size: 32 becomes 1 and -32 becomes
        // -1.
        CHECK_MESSAGE((r > 0) - (r < 0) == c.sign, c.a << " vs " << c.b);
    }
}
