// The chat mark-up as other clients write it: how a line is cut into runs,
// what each tag asks for, and that nothing reads past the line or cuts a
// double-byte character. Every line is read from a heap block of exactly its
// size, without a terminator, so an over-read is caught by the sanitizer.
#include "controls/ChatMarkup.h"

#include <doctest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
const std::string kSong = "\xCB\xCE\xCC\xE5"; // the default face
const std::string kZhong = "\xD6\xD0";        // a double-byte character

// The bytes of text in a block of their own, with nothing after them.
struct CExactBytes {
    std::unique_ptr<char[]> data;
    int length;
    explicit CExactBytes(const std::string& text) : data(new char[text.size() ? text.size() : 1]), length(static_cast<int>(text.size()))
    {
        std::memcpy(data.get(), text.data(), text.size());
    }
};

// "tag|text" per run.
std::vector<std::string> Runs(const std::string& line)
{
    CExactBytes bytes(line);
    std::vector<std::string> out;
    int position = 0;
    ChatRun run;
    while (ChatMarkup::NextRun(bytes.data.get(), bytes.length, position, run)) {
        const char* at = bytes.data.get() + run.start;
        out.push_back(std::string(at, run.tagLength) + "|" + std::string(at + run.tagLength, run.length - run.tagLength));
    }
    CHECK(position == bytes.length);
    return out;
}

ChatTagFormat Tag(const std::string& tag, int maxHeight = 2000, BOOL links = TRUE)
{
    CExactBytes bytes(tag);
    ChatTagFormat format;
    ChatMarkup::ParseTag(bytes.data.get(), bytes.length, maxHeight, links, format);
    return format;
}

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}
} // namespace

TEST_CASE("a line is cut before every '<'; a run with a '>' has a tag up to the first one")
{
    struct Case {
        std::string line;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"", {}},
        {"hello", {"|hello"}},
        {"<>", {"<>|"}},
        {"a<b", {"|a", "|<b"}}, // no '>': the '<' is text
        {"<s=400>big", {"<s=400>|big"}},
        {"x<c=1>y<>z", {"|x", "<c=1>|y", "<>|z"}},
        {"<a<b>c", {"|<a", "<b>|c"}},
        {"a>b<c>d>e", {"|a>b", "<c>|d>e"}},
        {"<<>>", {"|<", "<>|>"}},
        {"<><z=12>", {"<>|", "<z=12>|"}},
        {kZhong + "<c=255>" + kZhong, {"|" + kZhong, "<c=255>|" + kZhong}},
        // A lead byte takes the byte after it, whatever it is, as the
        // framework's strings do; a lone lead byte at the end stays alone.
        {"\xD6<b>", {"|\xD6<b>"}},
        {"<f=\xD6>x", {"|<f=\xD6>x"}},
        {"ab\xD6", {"|ab\xD6"}},
        {"<\xD6", {"|<\xD6"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.line);
        CHECK(Runs(c.line) == c.runs);
    }
}

TEST_CASE("a tag's keys: values, defaults, the cap on s= and the first-occurrence rule")
{
    struct Case {
        std::string tag;
        int maxHeight;
        BOOL links;
        int height;
        COLORREF colour;
        std::string face;
        std::string target;
        UINT effects;
        int withSign;
        int emoticon; // N: none
    };
    const int N = INT_MIN;
    const UINT U = CHAT_EFFECT_UNDERLINE, B = CHAT_EFFECT_BOLD, I = CHAT_EFFECT_ITALIC, L = CHAT_EFFECT_LINK;
    const Case cases[] = {
        // "<>" alone returns every key to its default.
        {"<>", 2000, TRUE, 180, 0, kSong, "", 0, 0, N},
        {"<s=400>", 300, TRUE, 300, 0, kSong, "", 0, 0, N},
        {"<s=400>", 2000, TRUE, 400, 0, kSong, "", 0, 0, N},
        // The first "s=" follows 'x', so it does not count, and no later one is looked for.
        {"<c=1,xs=2,s=300>", 2000, TRUE, 180, 1, kSong, "", 0, 0, N},
        {"<xs=300>", 2000, TRUE, 180, 0, kSong, "", 0, 0, N},
        {"< s=300>", 2000, TRUE, 300, 0, kSong, "", 0, 0, N},
        {"<c=255 s=300>", 2000, TRUE, 300, 255, kSong, "", 0, 0, N},
        // Numbers: white space, a sign, digits; no lower bound; saturation, not overflow.
        {"<s= -5>", 2000, TRUE, -5, 0, kSong, "", 0, 0, N},
        {"<s=abc>", 2000, TRUE, 0, 0, kSong, "", 0, 0, N},
        {"<s=99999999999999>", 2000, TRUE, 2000, 0, kSong, "", 0, 0, N},
        {"<c=+16711680>", 2000, TRUE, 180, 0xFF0000, kSong, "", 0, 0, N},
        {"<c=-1>", 2000, TRUE, 180, 0xFFFFFFFF, kSong, "", 0, 0, N},
        {"<c=-99999999999>", 2000, TRUE, 180, 0x80000000, kSong, "", 0, 0, N},
        // Text values end at the first ',' after the key, else at the '>'.
        {"<f=Arial,s=300>", 2000, TRUE, 300, 0, "Arial", "", 0, 0, N},
        {"<f=Arial s=300>", 2000, TRUE, 300, 0, "Arial s=300", "", 0, 0, N},
        {"<f=" + kZhong + ">", 2000, TRUE, 180, 0, kZhong, "", 0, 0, N},
        {"<f=,c=5>", 2000, TRUE, 180, 5, "", "", 0, 0, N},
        {"<l=http://h/?a=1,b=2>", 2000, TRUE, 180, 0, kSong, "http://h/?a=1", 0, 0, N},
        // Letters anywhere in the e= value, in any order; others ignored.
        {"<e=ui>", 2000, TRUE, 180, 0, kSong, "", U | I, 0, N},
        {"<e=xiqu>", 2000, TRUE, 180, 0, kSong, "", U | I, 0, N},
        {"<e=pbuil>", 2000, TRUE, 180, 0, kSong, "", U | B | I | L, 1, N},
        {"<e=bl,l=x>", 2000, FALSE, 180, 0, kSong, "x", B, 0, N},
        {"<e=bl,l=x>", 2000, TRUE, 180, 0, kSong, "x", B | L, 0, N},
        {"<e=b,c=2,i>", 2000, TRUE, 180, 2, kSong, "", B, 0, N},
        // A trail byte equal to a letter is part of its character, not the letter.
        {"<e=\xB0\x62\xB0\x75>", 2000, TRUE, 180, 0, kSong, "", 0, 0, N},
        // z= reads at most three characters.
        {"<z=12>", 2000, TRUE, 180, 0, kSong, "", 0, 0, 12},
        {"<z=1234>", 2000, TRUE, 180, 0, kSong, "", 0, 0, 123},
        {"<z= 7>", 2000, TRUE, 180, 0, kSong, "", 0, 0, 7},
        {"<z=-5>", 2000, TRUE, 180, 0, kSong, "", 0, 0, -5},
        {"<z=>", 2000, TRUE, 180, 0, kSong, "", 0, 0, 0},
        {"<cz=12>", 2000, TRUE, 180, 0, kSong, "", 0, 0, N},
        {"<s=200,c=255,f=Arial,e=b,z=3>", 300, TRUE, 200, 255, "Arial", "", B, 0, 3},
    };
    for (const Case& c : cases) {
        CAPTURE(c.tag);
        CAPTURE(c.links);
        const ChatTagFormat f = Tag(c.tag, c.maxHeight, c.links);
        CHECK(f.height == c.height);
        CHECK(f.colour == c.colour);
        CHECK(std::string(f.face) == c.face);
        CHECK(std::string(f.target) == c.target);
        CHECK(f.effects == c.effects);
        CHECK(f.withSign == c.withSign);
        CHECK(f.hasEmoticon == (c.emoticon != N));
        if (c.emoticon != N)
            CHECK(f.emoticon == c.emoticon);
    }
}

TEST_CASE("faces and targets are cut at whole characters within 31 and 255 bytes")
{
    struct Case {
        std::string key;
        std::string value;
        size_t kept;
    };
    const Case cases[] = {
        {"f=", Repeat("a", 40), 31},
        {"f=", Repeat("a", 31), 31},
        {"f=", Repeat(kZhong, 16), 30},        // 32 bytes: the 16th character would be split
        {"f=", "a" + Repeat(kZhong, 16), 31},  // 33 bytes: 1 + 15 characters fit exactly
        {"l=", Repeat("x", 300), 255},
        {"l=", Repeat(kZhong, 128), 254},
        {"l=", "x" + Repeat(kZhong, 200), 255},
    };
    for (const Case& c : cases) {
        CAPTURE(c.key);
        CAPTURE(c.value.size());
        const ChatTagFormat f = Tag("<" + c.key + c.value + ">");
        const std::string got = c.key == "f=" ? f.face : f.target;
        CHECK(got == c.value.substr(0, c.kept));
    }
}

TEST_CASE("CutLength keeps whole characters only")
{
    struct Case {
        std::string text;
        int maxBytes;
        int kept;
    };
    const Case cases[] = {
        {"abc", 5, 3},
        {"abc", 2, 2},
        {kZhong + kZhong, 3, 2},
        {kZhong + kZhong, 4, 4},
        {"a" + kZhong, 2, 1},
        {"a\xD6", 2, 2}, // a lone lead byte at the end is one character
        {"", 3, 0},
        {"abc", 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CExactBytes bytes(c.text);
        CHECK(ChatMarkup::CutLength(bytes.data.get(), bytes.length, c.maxBytes) == c.kept);
    }
}

TEST_CASE("an emoticon path longer than the path limit is refused, not cut")
{
    CString path;
    CHECK(ChatMarkup::EmoticonPath("C:\\hall\\Share\\Image\\face\\", 12, path));
    CHECK(path == "C:\\hall\\Share\\Image\\face\\12.bmp");
    CHECK(ChatMarkup::EmoticonPath("C:\\face\\", -5, path));
    CHECK(path == "C:\\face\\-5.bmp");

    // "<folder>1.bmp" is the folder and 5 bytes.
    const CString fits(Repeat("d", CHAT_PATH_MAX - 5).c_str());
    CHECK(ChatMarkup::EmoticonPath(fits, 1, path));
    CHECK(path.GetLength() == CHAT_PATH_MAX);
    const CString over(Repeat("d", CHAT_PATH_MAX - 4).c_str());
    CHECK_FALSE(ChatMarkup::EmoticonPath(over, 1, path));
    CHECK(path.IsEmpty());
    CHECK_FALSE(ChatMarkup::EmoticonPath(fits, 10, path));
}

TEST_CASE("bad arguments read nothing")
{
    int position = 0;
    ChatRun run;
    CHECK_FALSE(ChatMarkup::NextRun(nullptr, 5, position, run));
    CHECK_FALSE(ChatMarkup::NextRun("abc", -1, position, run));
    ChatTagFormat f;
    ChatMarkup::ParseTag(nullptr, 4, 300, TRUE, f);
    CHECK(f.height == 180);
    CHECK(std::string(f.face) == kSong);
}
