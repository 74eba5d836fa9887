/*
 * Compares the request bodies with images put together by hand and checks the functions that judge
 * the replies. Each builder runs through Built, and its bytes must equal an image whose fields sit
 * at literal offsets, so a moved field fails here. The reply tests feed tables of result code,
 * data and length to the Judge functions and compare the return value and the out parameters.
 * Several out parameters start as a marker such as 77, -5 or "kept", which tells a value left
 * alone from one that was written.
 */
#include "framework/GameRequests.h"

#include "RecordImages.h"

#include <doctest.h>

#include <string>
#include <vector>

using test::PutInt;
using test::PutText;

namespace {
// 31 characters and a terminator fill 32 bytes, the room the images leave for it: in the enter
// head it starts at 24 and the next int is at 56, in a chat request it starts at 16 and the text
// at 48.
const char kMachine[] = "0a1b2c3d4e5f60718293a4b5c6d7e8f";
// HeadImage writes these four values as literals, so both have to change together.
const RequestHead kHead = {42, 3, 5, 2};

// A body built into a buffer larger than it, so bytes written past it show.
template <class Build>
std::vector<BYTE> Built(size_t size, Build build)
{
    // The filler covers the body too: a byte the builder does not set stays 0xCD and differs from
    // the zero in the image, so a builder has to clear its gaps itself.
    std::vector<BYTE> out(size + 16, 0xCD);
    build(out.data());
    for (size_t i = size; i < out.size(); ++i)
        REQUIRE_MESSAGE(out[i] == 0xCD, "written past the body at " << i);
    // Comparing vectors compares their sizes too, so a wrong size constant fails against an image
    // of literal length.
    out.resize(size);
    return out;
}

std::vector<BYTE> HeadImage(size_t size)
{
    std::vector<BYTE> image(size, 0);
    PutInt(image, 0, 42);
    PutInt(image, 4, 3);
    PutInt(image, 8, 5);
    PutInt(image, 12, 2);
    return image;
}

// Four bytes for each value, in order. Replies that end inside an int are spelled out as byte
// vectors instead.
std::vector<BYTE> Ints(std::initializer_list<i32> values)
{
    std::vector<BYTE> out(values.size() * 4);
    size_t at = 0;
    for (i32 v : values) {
        PutInt(out, at, v);
        at += 4;
    }
    return out;
}
}

TEST_CASE("every request body against its hand-built image")
{
    SUBCASE("enter head")
    {
        // The numbers all differ, so two swapped fields cannot go unnoticed. Bytes 60 to 71 and 76
        // to 87 have no value here and must come out as zero.
        const EnterHeadValues v = {42, 77, 7, 3, 5, 2, kMachine, 1, 9, 123456};
        std::vector<BYTE> image(ENTER_HEAD_SIZE, 0);
        PutInt(image, 0, 42);
        PutInt(image, 4, 77);
        PutInt(image, 8, 7);
        PutInt(image, 12, 3);
        PutInt(image, 16, 5);
        PutInt(image, 20, 2);
        PutText(image, 24, kMachine);
        PutInt(image, 56, 1);
        PutInt(image, 72, 9);
        PutInt(image, 88, 123456);
        CHECK(Built(ENTER_HEAD_SIZE, [&](BYTE* out) { BuildEnterHead(v, out); }) == image);
        // Pinned as a number, because the image above is sized by ENTER_HEAD_SIZE and says nothing
        // about the whole request.
        CHECK(ENTER_REQUEST_SIZE == 244);
    }
    SUBCASE("leave: for me and for another player of my table")
    {
        struct Case {
            i32 target, targetChair, notMe;
        };
        // notMe is not handed to the builder, which has to derive it from the two ids: target 42
        // equals the own id 42 and gives 0, target 51 differs and gives 1.
        for (const Case& c : {Case{42, 2, 0}, Case{51, 6, 1}}) {
            CAPTURE(c.target);
            const LeaveRequestValues v = {c.target, 3, 5, c.targetChair, 2, 42, kMachine};
            std::vector<BYTE> image(LEAVE_REQUEST_SIZE, 0);
            PutInt(image, 0, c.target);
            PutInt(image, 4, 3);
            PutInt(image, 8, 5);
            PutInt(image, 12, c.targetChair);
            PutInt(image, 16, c.notMe);
            // The single 5 in v goes out twice, at offsets 8 and 20.
            PutInt(image, 20, 5);
            PutInt(image, 24, 2);
            PutInt(image, 28, 42);
            PutText(image, 32, kMachine);
            CHECK(Built(LEAVE_REQUEST_SIZE, [&](BYTE* out) { BuildLeaveRequest(v, out); }) == image);
        }
    }
    SUBCASE("status query: the head and 16 zero bytes")
    {
        CHECK(Built(STATUS_QUERY_SIZE, [&](BYTE* out) { BuildStatusQuery(kHead, out); }) == HeadImage(32));
    }
    SUBCASE("call player, with a known and an unknown chair")
    {
        // The unknown chair has to travel as -1, not as 0, which would read as a chair number.
        for (i32 chair : {4, -1}) {
            std::vector<BYTE> image = HeadImage(CALL_PLAYER_SIZE);
            PutInt(image, 16, 99);
            PutInt(image, 20, chair);
            CHECK(Built(CALL_PLAYER_SIZE, [&](BYTE* out) { BuildCallPlayer(kHead, 99, chair, out); }) == image);
        }
    }
    SUBCASE("chat: short text, and 80 bytes cut to 61")
    {
        std::vector<BYTE> image = HeadImage(CHAT_REQUEST_SIZE);
        PutText(image, 16, kMachine);
        PutText(image, 48, "hello");
        CHECK(Built(CHAT_REQUEST_SIZE, [&](BYTE* out) { BuildChatRequest(kHead, kMachine, "hello", out); }) == image);

        // 61 of the 80 characters are kept, at bytes 48 to 108 of the body; whatever follows has
        // to stay zero.
        const std::string long80(80, 'x');
        image = HeadImage(CHAT_REQUEST_SIZE);
        PutText(image, 16, kMachine);
        PutText(image, 48, std::string(61, 'x'));
        CHECK(Built(CHAT_REQUEST_SIZE, [&](BYTE* out) { BuildChatRequest(kHead, kMachine, long80.c_str(), out); }) ==
            image);
    }
    SUBCASE("chat: a double-byte character across the cut is left out whole")
    {
        // 60 single bytes, then a two-byte character at bytes 61 and 62.
        const std::string text = std::string(60, 'a') + "\xC4\xE3" + "b";
        std::vector<BYTE> image = HeadImage(CHAT_REQUEST_SIZE);
        PutText(image, 16, kMachine);
        // Cutting at 61 would keep the lead byte 0xC4 alone, so the text ends at 60, and the "b"
        // behind the character is not moved up to fill the gap.
        PutText(image, 48, std::string(60, 'a'));
        CHECK(Built(CHAT_REQUEST_SIZE, [&](BYTE* out) { BuildChatRequest(kHead, kMachine, text.c_str(), out); }) ==
            image);
    }
    SUBCASE("net stats")
    {
        // The last int is no parameter of the builder, which has to write the zero itself.
        CHECK(Built(NET_STATS_SIZE, [&](BYTE* out) { BuildNetStats(42, 100, 120, out); }) == Ints({42, 100, 120, 0}));
    }
}

TEST_CASE("the time-out and result-text tables")
{
    const struct {
        int code, seconds;
    } timeouts[] = {{REQ_ENTER_GAME, 30}, {REQ_CHECK_VERSION, 15}, {REQ_ASK_LEAVE, 5}, {REQ_QUERY_STATUS, 5},
        {REQ_LEAVE_GAME, 10}, {REQ_CHAT, 10}, {200120, 10}, {0, 10}};
    for (const auto& t : timeouts) {
        CAPTURE(t.code);
        CHECK(GetFrameworkRequestTimeout(t.code) == t.seconds);
    }
    // Shared by 210060, 210070 and 210078. The texts are written as escapes, so the comparison is
    // by bytes and does not depend on the encoding of the source.
    const std::string enterFailed = "\xBD\xF8\xC8\xEB\xD3\xCE\xCF\xB7\xCA\xA7\xB0\xDC\xA3\xAC\xC7\xEB\xD6\xD8\xD0\xC2\xBF\xAA\xCA\xBC\xA1\xA3";
    const struct {
        int code;
        std::string text;
    } texts[] = {
        {1000, "\xB6\xD4\xCF\xF3\xB2\xBB\xB4\xE6\xD4\xDA\xA1\xA3"},
        {1001, "\xB6\xD4\xCF\xF3\xD2\xD1\xB4\xE6\xD4\xDA\xA1\xA3"},
        {1010, "\xC7\xEB\xC7\xF3\xB4\xA6\xC0\xED\xCA\xA7\xB0\xDC\xA1\xA3"},
        {10000, "\xB2\xBB\xD6\xA7\xB3\xD6\xB5\xC4\xC7\xEB\xC7\xF3\xA1\xA3"},
        {210008, "\xD3\xC3\xBB\xA7\xC8\xCF\xD6\xA4\xCA\xA7\xB0\xDC\xA1\xA3"},
        {210010, "\xD3\xCE\xCF\xB7\xBB\xB9\xC3\xBB\xD3\xD0\xD7\xBC\xB1\xB8\xBA\xC3,\xC7\xEB\xC9\xD4\xBA\xF2\xD4\xD9"
                 "\xC5\xD4\xB9\xDB\xA1\xA3"},
        {210020, "\xC3\xBB\xD3\xD0\xBF\xD5\xD3\xE0\xB5\xC4\xC5\xD4\xB9\xDB\xCE\xBB\xD6\xC3\xA1\xA3"},
        {210060, enterFailed},
        {210070, enterFailed},
        {210078, enterFailed},
    };
    for (const auto& t : texts) {
        CAPTURE(t.code);
        CString text("before");
        CHECK(GetFrameworkResultText(t.code, &text));
        CHECK(text == t.text.c_str());
    }
    // For these codes the function returns FALSE and has to leave the caller's string as it was,
    // which an empty start value could not show.
    for (int code : {int(RES_OK), int(RES_ENTER_OK), int(RES_GAME_RUNNING), 1030, 1031, 999}) {
        CAPTURE(code);
        CString text("before");
        CHECK_FALSE(GetFrameworkResultText(code, &text));
        CHECK(text == "before");
    }
}

TEST_CASE("a failed request: a time-out sets its code and text, a failed send only its text")
{
    int code = 77;
    CString text;
    SetRequestFailure(TRUE, &code, &text);
    CHECK(code == RES_TIMEOUT);
    CHECK(text == "\xC7\xEB\xC7\xF3\xB4\xA6\xC0\xED\xB3\xAC\xCA\xB1\xA1\xA3");
    // Put back because the time-out replaced it; finding 77 again then proves that a failed send
    // keeps the caller's code.
    code = 77;
    SetRequestFailure(FALSE, &code, &text);
    CHECK(code == 77);
    CHECK(text == "\xC7\xEB\xC7\xF3\xB7\xA2\xCB\xCD\xCA\xA7\xB0\xDC\xA1\xA3");
}

TEST_CASE("the version check's verdicts against client 2.0")
{
    const std::string busy = "\xB7\xFE\xCE\xF1\xC6\xF7\xB7\xB1\xC3\xA6\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF2\xD4\xD9\xCA\xD4\xA1\xA3";
    const std::string old = "\xC4\xFA\xB5\xC4\xD3\xCE\xCF\xB7\xB3\xCC\xD0\xF2\xCC\xAB\xBE\xC9\xC1\xCB,\xB1\xD8\xD0\xEB"
                            "\xCF\xC2\xD4\xD8\xD0\xC2\xB5\xC4\xB3\xCC\xD0\xF2\xB2\xC5\xC4\xDC\xCD\xE6\xD3\xCE\xCF\xB7\xA1\xA3";
    const std::string updating = "\xB7\xFE\xCE\xF1\xD5\xFD\xD4\xDA\xB8\xFC\xD0\xC2\xD6\xD0\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF2"
                                 "\xD4\xD9\xCA\xD4\xA1\xA3";
    const std::string update = "\xC4\xFA\xB5\xC4\xD3\xCE\xCF\xB7\xB3\xCC\xD0\xF2\xD0\xE8\xD2\xAA\xB8\xFC\xD0\xC2\xA1\xA3";
    struct Case {
        const char* name;
        BOOL answered;
        std::vector<BYTE> data;
        int verdict, major, minor;
        std::string text;
    };
    // The major number decides first: 3.5 against 2.0 is too old and reports 3 and 0, not 3 and 5.
    // With equal majors the minor decides, so 2.1 needs an update and reports minor 1 with major
    // 0. A lower number, as in 1.5 or 2.-1, means the server is updating. Fewer than 8 bytes count
    // as busy, and bytes after the eighth are ignored.
    const Case cases[] = {
        {"2.0", TRUE, Ints({2, 0}), VERSION_MATCH, 0, 0, ""},
        {"2.0 with more data", TRUE, Ints({2, 0, 7}), VERSION_MATCH, 0, 0, ""},
        {"3.0", TRUE, Ints({3, 0}), VERSION_CLIENT_TOO_OLD, 3, 0, old},
        {"3.5: the minor is not looked at", TRUE, Ints({3, 5}), VERSION_CLIENT_TOO_OLD, 3, 0, old},
        {"2.1", TRUE, Ints({2, 1}), VERSION_CLIENT_NEEDS_UPDATE, 0, 1, update},
        {"1.5", TRUE, Ints({1, 5}), VERSION_SERVER_UPDATING, 0, 0, updating},
        {"2.-1", TRUE, Ints({2, -1}), VERSION_SERVER_UPDATING, 0, 0, updating},
        {"4 bytes", TRUE, Ints({2}), VERSION_SERVER_BUSY, 0, 0, busy},
        {"7 bytes", TRUE, std::vector<BYTE>(7, 0), VERSION_SERVER_BUSY, 0, 0, busy},
        {"no data", TRUE, {}, VERSION_SERVER_BUSY, 0, 0, busy},
        {"no reply", FALSE, Ints({2, 0}), VERSION_SERVER_BUSY, 0, 0, busy},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        int major = 0, minor = 0;
        CString text;
        // The "no reply" row carries data that would match, so the answered flag has to overrule
        // the data.
        CHECK(JudgeVersionReply(c.answered, c.data.empty() ? nullptr : c.data.data(), static_cast<int>(c.data.size()),
                  2, 0, &major, &minor, &text) == c.verdict);
        CHECK(major == c.major);
        CHECK(minor == c.minor);
        CHECK(text == c.text.c_str());
    }
}

TEST_CASE("status and ask-to-leave replies read their int only when they hold it")
{
    SUBCASE("status")
    {
        struct Case {
            BOOL answered;
            int code;
            std::vector<BYTE> data;
            BOOL running;
            i32 word;
        };
        // The result code decides whether the game runs, so 0 or 3 bytes of data still give TRUE.
        // The int is stored whenever four bytes are there, even with RES_OK, where {12, 13} gives
        // 12; otherwise word keeps its -5.
        const Case cases[] = {
            {TRUE, RES_GAME_RUNNING, Ints({0x4004}), TRUE, 0x4004},
            {TRUE, RES_GAME_RUNNING, {}, TRUE, -5},
            {TRUE, RES_OK, Ints({12, 13}), FALSE, 12},
            {TRUE, RES_GAME_RUNNING, std::vector<BYTE>{1, 2, 3}, TRUE, -5},
            {FALSE, 0, {}, FALSE, -5},
        };
        for (const Case& c : cases) {
            CAPTURE(c.code);
            CAPTURE(c.data.size());
            // Exactly sized, so a read past the data shows under the sanitizer.
            std::vector<BYTE> exact(c.data);
            i32 word = -5;
            CHECK(JudgeStatusReply(c.answered, c.code, exact.empty() ? nullptr : exact.data(),
                      static_cast<int>(exact.size()), &word) == c.running);
            CHECK(word == c.word);
        }
    }
    SUBCASE("ask to leave")
    {
        // The literal has to break before the 2: a hex escape takes in all hex digits that follow,
        // so \xFD2 would be read as one escape.
        const std::string refused =
            "\xC9\xFA\xC3\xFC\xB2\xBB\xCF\xA2\xA3\xAC\xD5\xBD\xB6\xB7\xB2\xBB\xD6\xB9\xA3\xAC\xC7\xEB\xBC\xCC\xD0\xF8\xD3\xCE"
            "\xCF\xB7\xA1\xA3\r\n(\xC8\xE7\xB9\xFB\xD3\xD0\xCD\xE6\xBC\xD2\xB3\xA4\xCA\xB1\xBC\xE4\xB2\xBB\xBB\xEE\xB6\xAF\xA3"
            "\xAC\xC7\xEB\xC4\xFA\xB5\xC8\xB4\xFD" "2\xB7\xD6\xD6\xD3\xBA\xF3\xD4\xD9\xCD\xCB\xB3\xF6)";
        const auto wait = [](const char* n) {
            return std::string("\xCF\xB5\xCD\xB3\xD2\xD1\xBE\xAD\xCE\xAA\xC4\xFA\xB7\xD6\xC5\xE4\xC1\xCB\xCB\xE6\xBB\xFA"
                               "\xD7\xC0\xCE\xBB\xA3\xAC\r\n\r\n\xB1\xD8\xD0\xEB\xD4\xD9\xB5\xC8 ") +
                n + " \xC3\xEB\xD6\xD3\xB2\xC5\xC4\xDC\xC0\xEB\xBF\xAA\xA1\xA3";
        };
        struct Case {
            BOOL answered;
            int code;
            std::vector<BYTE> data;
            BOOL stay;
            std::string text;
        };
        // A wait reply without a whole int still keeps the player and shows 0 seconds. Without an
        // answer even the refusing code does not hold the player, and the text stays.
        const Case cases[] = {
            {TRUE, RES_LEAVE_REFUSED, {}, TRUE, refused},
            {TRUE, RES_LEAVE_WAIT, Ints({45}), TRUE, wait("45")},
            {TRUE, RES_LEAVE_WAIT, {}, TRUE, wait("0")},
            {TRUE, RES_LEAVE_WAIT, std::vector<BYTE>{45, 0}, TRUE, wait("0")},
            {TRUE, RES_OK, Ints({45}), FALSE, "kept"},
            {FALSE, RES_LEAVE_REFUSED, {}, FALSE, "kept"},
        };
        for (const Case& c : cases) {
            CAPTURE(c.code);
            CAPTURE(c.data.size());
            std::vector<BYTE> exact(c.data);
            CString text("kept");
            CHECK(JudgeAskLeaveReply(c.answered, c.code, exact.empty() ? nullptr : exact.data(),
                      static_cast<int>(exact.size()), &text) == c.stay);
            CHECK(text == c.text.c_str());
        }
    }
}

TEST_CASE("the enter reply: resumed only with data and while playing; at most 300 bytes kept")
{
    std::vector<BYTE> status(TABLE_STATUS_SIZE);
    // Neighbouring bytes differ, so a shifted copy fails. In the 400-byte row data[300] is
    // status[0], which is 1, so a copy running past 300 shows against the zeros in kept.
    for (size_t i = 0; i < status.size(); ++i)
        status[i] = static_cast<BYTE>(i * 7 + 1);
    struct Case {
        int code;
        size_t length;
        BOOL watcher;
        BOOL entered, resumed;
        size_t stored;
    };
    // The code decides about entering. Resuming also needs some data and a player who is not
    // watching: 120 bytes are enough, 0 bytes are not.
    const Case cases[] = {
        {RES_ENTER_OK, 300, FALSE, TRUE, TRUE, 300},
        {RES_ENTER_OK, 300, TRUE, TRUE, FALSE, 300},
        {RES_ENTER_OK, 0, FALSE, TRUE, FALSE, 0},
        {RES_ENTER_OK, 120, FALSE, TRUE, TRUE, 120},
        {RES_ENTER_OK, 400, FALSE, TRUE, TRUE, 300},
        {RES_ENTER_FAILED_2, 300, FALSE, FALSE, FALSE, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.code);
        CAPTURE(c.length);
        CAPTURE(c.watcher);
        std::vector<BYTE> data(c.length);
        for (size_t i = 0; i < c.length; ++i)
            data[i] = status[i % status.size()];
        std::vector<BYTE> kept(TABLE_STATUS_SIZE + 8, 0);
        // Neither TRUE nor FALSE, so a result that was not set fails either comparison.
        BOOL resumed = 7;
        CHECK(JudgeEnterReply(c.code, static_cast<int>(data.size()), c.watcher, &resumed) == c.entered);
        if (c.entered) {
            CHECK(resumed == c.resumed);
            CopyTableStatus(data.empty() ? nullptr : data.data(), static_cast<int>(data.size()), kept.data());
        }
        // Goes 8 bytes past the table status to check the zeros behind the copy, and stops at the
        // first difference so that one shift is not reported hundreds of times.
        for (size_t i = 0; i < kept.size(); ++i) {
            if (kept[i] != (i < c.stored ? data[i] : 0)) {
                FAIL_CHECK("byte " << i << " of the stored status");
                break;
            }
        }
    }
}

TEST_CASE("latency figures: average and maximum of the measured requests, capped, then reset")
{
    CLatencyStats stats;
    // Nothing was added yet, so the average has to be 0 and not a division by a zero count.
    CHECK(stats.GetReportAverage() == 0);
    CHECK(stats.GetReportMaximum() == 0);
    stats.Add(120);
    stats.Add(80);
    CHECK(stats.GetReportAverage() == 100);
    CHECK(stats.GetReportMaximum() == 120);
    CHECK(stats.GetCount() == 2);
    stats.Reset();
    CHECK(stats.GetReportAverage() == 0);
    CHECK(stats.GetReportMaximum() == 0);
    // Only the reported figures are capped: the average 160001 / 2 = 80000 and the maximum 90000
    // both come out as LATENCY_REPORT_MAX_MS, while the total and maximum stay raw.
    stats.Add(90000);
    stats.Add(70001);
    CHECK(stats.GetTotal() == 160001);
    CHECK(stats.GetMaximum() == 90000);
    CHECK(stats.GetReportAverage() == LATENCY_REPORT_MAX_MS);
    CHECK(stats.GetReportMaximum() == LATENCY_REPORT_MAX_MS);
    stats.Reset();
    stats.Add(3);
    stats.Add(4);
    CHECK(stats.GetReportAverage() == 3); // unsigned division
}
