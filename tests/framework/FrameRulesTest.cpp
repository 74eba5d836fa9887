/*
 * Checks the frame's decisions apart from any window: which network records count, how closing
 * proceeds, which texts are shown, what skin commands and timer lengths mean, and how a notice is
 * named and copied. Most tests run a table of inputs and expected results. The close road and the
 * notice copy work through interfaces, so small fakes stand in: one logs the calls made on it, the
 * others hand out and collect bytes. Each case builds fresh fakes, because they carry state from
 * call to call.
 */
#include "framework/FrameRules.h"

#include "foundation/net/NetWire.h"
#include "framework/FrameTexts.h"
#include "framework/GameRequests.h"

#include <doctest.h>

#include <string>
#include <vector>

TEST_CASE("Only records of the open connection count; its events 1 and 2 are the loss")
{
    struct Case {
        LONG record, current;
        DWORD id;
        int action;
    };
    // A record counts only when its number equals the current one and that number is not 0. The
    // rows with 0 on both sides show that equality alone is not enough, since 0 means no open
    // connection.
    const Case cases[] = {
        {3, 3, NET_EVENT_CLOSED, NET_RECORD_DISCONNECTED},
        {3, 3, NET_EVENT_ERROR, NET_RECORD_DISCONNECTED},
        {3, 3, 211000, NET_RECORD_NOTIFY},
        {3, 3, 0, NET_RECORD_NOTIFY},
        {2, 3, NET_EVENT_CLOSED, NET_RECORD_IGNORE}, // an earlier connection
        {2, 3, 211000, NET_RECORD_IGNORE},
        {0, 3, NET_EVENT_ERROR, NET_RECORD_IGNORE},
        {0, 0, NET_EVENT_CLOSED, NET_RECORD_IGNORE}, // closed meanwhile
        {0, 0, 211000, NET_RECORD_IGNORE},
        {3, 0, 211000, NET_RECORD_IGNORE},
    };
    for (const Case& c : cases) {
        CAPTURE(c.record);
        CAPTURE(c.current);
        CAPTURE(c.id);
        CHECK(JudgeNetRecord(c.record, c.current, c.id) == c.action);
    }
}

namespace {
// Answers from a script and writes down what was asked.
class CScriptedRoad : public ICloseRoad {
public:
    // The script: each flag is the answer to one question, and FALSE unless a test sets it.
    BOOL watching = FALSE, running = FALSE, confirm = FALSE, ask = FALSE, refuse = FALSE;
    // The log compared with the expected sequence. IsWatching and MustAskLeave do not write to it,
    // so they may be called at any point and any number of times.
    std::string calls;

    BOOL IsWatching() override { return watching; }
    BOOL QueryGameRunning() override { return Note("query", running); }
    BOOL ConfirmExit() override { return Note("confirm", confirm); }
    BOOL MustAskLeave() override { return ask; }
    // TRUE means the leave was refused. The text is set before the answer is given, so a refusal
    // can be traced into the log as "refusal(wait 45)".
    BOOL AskLeave(CString* text) override
    {
        *text = "wait 45";
        return Note("ask", refuse);
    }
    void ShowLeaveRefusal(LPCSTR lpszText) override { calls += std::string("refusal(") + lpszText + ") "; }
    void LeaveGame() override { calls += "leave "; }

private:
    // Adds a blank after each entry, which is why the expected sequences end in one.
    BOOL Note(const char* what, BOOL answer)
    {
        calls += std::string(what) + " ";
        return answer;
    }
};
} // namespace

TEST_CASE("The close road: the question only for a running game of a player; the ask-to-leave may keep the window")
{
    struct Case {
        const char* name;
        BOOL watching, running, confirm, ask, refuse;
        const char* calls;
        BOOL goes;
    };
    // A watcher is never asked about a running game, even when one runs. Where the ask-to-leave
    // applies, it takes the place of LeaveGame: "asked, allowed" lets the window go with "ask" as
    // its last call. A refusal shows the text and keeps the window, and a player who does not
    // confirm gets no further than the question.
    const Case cases[] = {
        {"watcher: no status query", TRUE, TRUE, FALSE, FALSE, FALSE, "leave ", TRUE},
        {"watcher asking", TRUE, TRUE, FALSE, TRUE, FALSE, "ask ", TRUE},
        {"no round runs", FALSE, FALSE, FALSE, FALSE, FALSE, "query leave ", TRUE},
        {"running, stays", FALSE, TRUE, FALSE, FALSE, FALSE, "query confirm ", FALSE},
        {"running, leaves", FALSE, TRUE, TRUE, FALSE, FALSE, "query confirm leave ", TRUE},
        {"asked, refused", FALSE, FALSE, FALSE, TRUE, TRUE, "query ask refusal(wait 45) ", FALSE},
        {"asked, allowed", FALSE, TRUE, TRUE, TRUE, FALSE, "query confirm ask ", TRUE},
        {"watcher refused", TRUE, FALSE, FALSE, TRUE, TRUE, "ask refusal(wait 45) ", FALSE},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        CScriptedRoad road;
        road.watching = c.watching;
        road.running = c.running;
        road.confirm = c.confirm;
        road.ask = c.ask;
        road.refuse = c.refuse;
        CHECK(RunCloseRoad(road) == c.goes);
        CHECK(road.calls == c.calls);
    }
}

TEST_CASE("The exit question: forbidden keeps the window whatever the answer; otherwise style 33")
{
    const ExitQuestion forbidden = ChooseExitQuestion(TRUE);
    CHECK(std::string(forbidden.text) ==
        "\xc9\xfa\xc3\xfc\xb2\xbb\xcf\xa2\xa3\xac\xd5\xbd\xb6\xb7\xb2\xbb\xd6\xb9\xa3\xac\xc7\xeb\xbc\xcc"
        "\xd0\xf8\xd3\xce\xcf\xb7\xa1\xa3\r\n(\xc8\xe7\xb9\xfb\xd3\xd0\xcd\xe6\xbc\xd2\xb3\xa4\xca\xb1"
        "\xbc\xe4\xb2\xbb\xbb\xee\xb6\xaf\xa3\xac\xc7\xeb\xc4\xfa\xb5\xc8\xb4\xfd"
        "2\xb7\xd6\xd6\xd3\xba\xf3\xd4\xd9\xcd\xcb\xb3\xf6)");
    CHECK(forbidden.style == 0);
    // The window stays because of this flag and not because of the user's answer, so a caller has
    // to test it as well.
    CHECK_FALSE(forbidden.mayLeave);
    const ExitQuestion asked = ChooseExitQuestion(FALSE);
    CHECK(std::string(asked.text) == TEXT_CONFIRM_EXIT);
    CHECK(asked.style == 33);
    CHECK(asked.mayLeave);
}

TEST_CASE("The lost connection's text names the place only for a player in a running round")
{
    struct Case {
        BOOL running, watching;
        std::string text;
        int extra;
    };
    // The place is put together from the table name, an underscore and the room name, as in the
    // call below.
    const std::string place = "\xb6\xcf\xcf\xdf\xc1\xcb\xa3\xa1\xc7\xeb\xbe\xa1\xbf\xec\xd6\xd8\xc8\xeb\xb7\xbf"
                              "\xbc\xe4\xd0\xf8\xcd\xe6\xa1\xa3\r\n\r\n\xc4\xfa\xb5\xc4\xce\xbb\xd6\xc3\xa1\xbe"
                              "East\xd2\xbb_Room 3\xa1\xbf\xa1\xa3";
    const Case cases[] = {
        {TRUE, FALSE, place, 16},
        {TRUE, TRUE, TEXT_DISCONNECTED, 0},
        {FALSE, FALSE, TEXT_DISCONNECTED, 0},
        {FALSE, TRUE, TEXT_DISCONNECTED, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.running);
        CAPTURE(c.watching);
        // Starts at a value that is never expected, so the rows with 0 prove that the function
        // writes it.
        int extra = -1;
        CHECK(std::string(DisconnectText(c.running, c.watching, "East\xd2\xbb", "Room 3", &extra)) == c.text);
        CHECK(extra == c.extra);
    }
}

TEST_CASE("Skin commands: 20000 the page, 20001 to 20064 a skin, nothing else; the current skin is not applied again")
{
    struct Case {
        UINT command;
        int kind, index;
    };
    // The index is the command minus 20001, so 20064 gives 63, the last of 64 skins. The page
    // command and foreign commands carry no index and give -1.
    const Case cases[] = {{20000, SKIN_COMMAND_PAGE, -1}, {20001, SKIN_COMMAND_APPLY, 0},
        {20002, SKIN_COMMAND_APPLY, 1}, {20064, SKIN_COMMAND_APPLY, 63}, {20065, SKIN_COMMAND_NONE, -1},
        {19999, SKIN_COMMAND_NONE, -1}, {0, SKIN_COMMAND_NONE, -1}};
    for (const Case& c : cases) {
        CAPTURE(c.command);
        int index = -1;
        CHECK(MapSkinCommand(c.command, &index) == c.kind);
        CHECK(index == c.index);
    }
    CHECK(ShouldApplySkin("C:\\g\\skins\\skin2\\skin.ini", TRUE, "C:\\g\\skins\\skin1\\skin.ini"));
    // Paths are compared without regard to case, so another spelling of the current skin is not
    // applied again.
    CHECK_FALSE(ShouldApplySkin("C:\\G\\SKINS\\SKIN1\\Skin.ini", TRUE, "c:\\g\\skins\\skin1\\skin.ini"));
    // FALSE in the second argument refuses even a different skin, and so does an empty path below.
    CHECK_FALSE(ShouldApplySkin("C:\\g\\skins\\skin2\\skin.ini", FALSE, "C:\\g\\skins\\skin1\\skin.ini"));
    CHECK_FALSE(ShouldApplySkin("", TRUE, "C:\\g\\skins\\skin1\\skin.ini"));
    // An empty current path matches no skin, so the first one is always applied.
    CHECK(ShouldApplySkin("C:\\g\\skins\\skin2\\skin.ini", TRUE, ""));
}

TEST_CASE("Timer periods: none for no seconds, and a long count waits the longest rather than wrapping to a short one")
{
    struct Case {
        long long seconds;
        UINT ms;
    };
    // 2147483 seconds are 2147483000 ms and still fit below this limit; one second more does not.
    // In 32 bits, 4294968 seconds would wrap to 704 ms, and the timer would fire almost at once.
    const UINT longest = 0x7FFFFFFF;
    const Case cases[] = {{0, 0}, {-1, 0}, {-2147483647LL - 1, 0}, {1, 1000}, {60, 60000}, {2147483, 2147483000u},
        {2147484, longest}, {4294968, longest}, {2147483647, longest}, {4294967295LL, longest}};
    for (const Case& c : cases) {
        CAPTURE(c.seconds);
        CHECK(TimerPeriodMs(c.seconds) == c.ms);
    }
}

TEST_CASE("The notice's names: the path by game, one slash after the host, the local file by tag and game")
{
    CHECK(std::string(NoticePath(7)) == "/notify/game/7.txt");
    CHECK(std::string(NoticeUrl("127.0.0.1:8080", "/notify/game/7.txt")) == "http://127.0.0.1:8080/notify/game/7.txt");
    // The host ends in a slash and the path begins with one; only one of them may remain.
    CHECK(std::string(NoticeUrl("http://n.example/", "/notify/game/7.txt")) == "http://n.example/notify/game/7.txt");
    // The scheme is recognised in any case and kept as typed. Here neither side brings a slash, so
    // one is added.
    CHECK(std::string(NoticeUrl("HTTP://n.example", "x.txt")) == "HTTP://n.example/x.txt");
    CHECK(std::string(NoticeFile("C:\\g\\temp\\", 3, 7)) == "C:\\g\\temp\\3_7.txt");
}

namespace {
// Hands out the body in the pieces given, then the end; can fail at a piece.
class CFakeSource : public INoticeSource {
public:
    std::vector<std::string> pieces;
    // The number of the read that fails, counted from 0; -1 lets them all succeed.
    int failAt = -1;
    // The size requested by each read, failed ones included.
    std::vector<DWORD> asked;

    BOOL Read(BYTE* buffer, DWORD size, DWORD* got) override
    {
        asked.push_back(size);
        // Counts every call, so a source can be read through only once.
        const int at = m_next++;
        if (at == failAt)
            return FALSE;
        // The end is a successful read of 0 bytes, which the copier has to tell apart from a
        // failure.
        if (at >= static_cast<int>(pieces.size())) {
            *got = 0;
            return TRUE;
        }
        const std::string& p = pieces[static_cast<size_t>(at)];
        // A piece is handed out whole, so it must fit the buffer it is copied into.
        REQUIRE(p.size() <= size);
        p.copy(reinterpret_cast<char*>(buffer), p.size());
        *got = static_cast<DWORD>(p.size());
        return TRUE;
    }

private:
    int m_next = 0;
};

class CFakeSink : public INoticeSink {
public:
    std::string written;
    // Set only by Cut, which tells a completed copy from one that merely wrote some blocks.
    bool cut = false;
    BOOL Write(const BYTE* data, DWORD length) override
    {
        written.append(reinterpret_cast<const char*>(data), length);
        return TRUE;
    }
    BOOL Cut() override
    {
        cut = true;
        return TRUE;
    }
};
} // namespace

TEST_CASE("A notice is taken when its first block begins with the marker in any case, and cut at its end")
{
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        int failAt;
        bool taken;
    };
    // With the 8 bytes of the marker in front, the first piece fills a block exactly.
    const std::string big(NOTICE_BLOCK_SIZE - 8, 'x');
    // The marker has 8 bytes, so a first block of 5 or 7 cannot hold it. It must stand at the very
    // start, where a leading blank already spoils it, and later blocks are not searched. A failed
    // read means not taken, even after a good first block.
    const Case cases[] = {
        {"capitals", {"<NOTIFY>Hello"}, -1, true},
        {"mixed, in blocks", {"<NoTiFy>" + big, "second <notify> not needed", "third"}, -1, true},
        {"five bytes", {"<noti"}, -1, false},
        {"seven bytes", {"<notify"}, -1, false},
        {"another start", {" <notify>Hello"}, -1, false},
        {"empty", {}, -1, false},
        {"the read fails later", {"<notify>a", "b"}, 1, false},
        {"the first read fails", {"<notify>a"}, 0, false},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        CFakeSource source;
        source.pieces = c.pieces;
        source.failAt = c.failAt;
        CFakeSink sink;
        CHECK(CopyNotice(source, sink) == c.taken);
        // The end is cut only for a notice that is taken; a failed copy must not look finished.
        CHECK(sink.cut == c.taken);
        std::string whole;
        for (const std::string& p : c.pieces)
            whole += p;
        // The marker is part of what is written: the sink receives all the pieces unchanged.
        if (c.taken)
            CHECK(sink.written == whole);
        // Rows with a failing read are left out, since the blocks before the failure may already
        // have been written.
        if (c.failAt < 0 && !c.taken)
            CHECK(sink.written.empty());
        // Each read asks for a full block, however little the one before returned.
        for (DWORD size : source.asked)
            CHECK(size == NOTICE_BLOCK_SIZE);
    }
}
