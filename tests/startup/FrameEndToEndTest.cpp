// The main frame end to end under Wine: the hall stand-in starts the
// harness client, whose frame derives from the framework's, against the
// server stand-in on 127.0.0.1; the tests send the hall's WM_COPYDATA
// payloads, script the server's replies and read what the hall is told,
// what the server receives and what the client's windows show.
#include "framework/FrameTexts.h"
#include "framework/GameMessages.h"
#include "framework/GameRequests.h"
#include "framework/HallRecords.h"
#include "tests/controls/LoopbackHttp.h"
#include "tests/startup/HarnessScenario.h"

#include <doctest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace harness;

namespace {
const int kTable = 12;
const int kMyUser = 1001;
const int kMyChair = 2;
const int kOtherUser = 2002;
const int kOtherChair = 0;
const char kServerTitle[] = "East";
const char kRoomTitle[] = "Room 3";
enum { ID_CHAT = 101, ID_PLAYERS = 102, ID_TABLE = 103 };

struct EnterSetup {
    int optionWord2 = 0;
    int pollSeconds = 0;
    std::string noticeHost;
    bool watcher = false;
};

// The record starts zeroed and the copy stops one byte short, so the name stays terminated.
// carried4 is the user id plus one, 1002 for me, so the enter body check can tell the two values
// apart.
PlayerRecord Record(int userId, int chair, bool watcher, const char* name)
{
    PlayerRecord r = {};
    r.userId = userId;
    r.carried4 = userId + 1;
    r.tableNo = kTable;
    r.chairNo = chair;
    r.watcher = watcher ? 1 : 0;
    std::strncpy(r.name, name, sizeof r.name - 1);
    return r;
}

// The hall's enter information: the other player at chair 0, and me seated
// at my chair or watching it.
std::vector<BYTE> EnterPayload(const EnterSetup& setup)
{
    HallEnterInfo info = {};
    info.noticeFileTag = 3;
    info.noticePollSeconds = setup.pollSeconds;
    info.optionWord2 = setup.optionWord2;
    info.enterValue = 77;
    std::strncpy(info.serverTitle, kServerTitle, sizeof info.serverTitle - 1);
    std::strncpy(info.roomTitle, kRoomTitle, sizeof info.roomTitle - 1);
    std::strncpy(info.noticeHost, setup.noticeHost.c_str(), sizeof info.noticeHost - 1);
    HallTableBlock block = {};
    block.tableNo = kTable;
    std::vector<PlayerRecord> seated = {Record(kOtherUser, kOtherChair, false, "Other")};
    std::vector<PlayerRecord> watchers;
    (setup.watcher ? watchers : seated).push_back(Record(kMyUser, kMyChair, setup.watcher, "Tester"));
    // The counts have to match the records written below. A player gives 2 seated and 0 watchers,
    // a watcher 1 and 1, so the payload has room for two records either way.
    block.seatedCount = static_cast<i32>(seated.size());
    block.watcherCount = static_cast<i32>(watchers.size());
    std::vector<BYTE> out(HALL_ENTER_INFO_SIZE + HALL_TABLE_BLOCK_SIZE +
        PLAYER_RECORD_SIZE * (seated.size() + watchers.size()));
    REQUIRE(WriteHallEnterInfo(info, out.data(), HALL_ENTER_INFO_SIZE));
    REQUIRE(WriteHallTableBlock(block, out.data() + HALL_ENTER_INFO_SIZE, HALL_TABLE_BLOCK_SIZE));
    size_t at = HALL_ENTER_INFO_SIZE + HALL_TABLE_BLOCK_SIZE;
    // The records follow the two fixed blocks without gaps, first the seated players and then the
    // watchers. Nothing in a record's position says which list it belongs to, so this order and
    // the counts go together.
    for (const std::vector<PlayerRecord>* list : {&seated, &watchers}) {
        for (const PlayerRecord& r : *list) {
            REQUIRE(WritePlayerRecord(r, out.data() + at, PLAYER_RECORD_SIZE));
            at += PLAYER_RECORD_SIZE;
        }
    }
    return out;
}

struct FrameScenario : Scenario {
    std::string frame;

    // The record with the option words after the port (fields 12 to 14).
    std::string FullRecord(bool watcher, int optionWord2, const std::string& hallWindow = "")
    {
        return "7|127.0.0.1|3|" + (hallWindow.empty() ? hall.Window() : hallWindow) + "|4|" +
            std::to_string(kMyUser) + "|" + std::to_string(kTable) + "|" + std::to_string(kMyChair) + "|" +
            (watcher ? "1" : "0") + "|0|Harness|" + std::to_string(server.Port()) + "|0|" +
            std::to_string(optionWord2) + "|0";
    }
    // Starts the client and waits up to 20 s for its registration message, whose wParam is the
    // frame's window. The other helpers address the frame by that handle, so they need this call
    // first. Server rules meant for the start must be set before it.
    void StartFrame(const std::string& record)
    {
        Start(record);
        const std::string registered = hall.WaitLog("\"0x9105\"", 0, 20000);
        REQUIRE_FALSE(registered.empty());
        frame = std::to_string(Number(registered, "wParam"));
    }
    std::string ChildText(int id) { return FromHex(hall.Child(frame, id).textHex); }
    // Polls, because the text belongs to another process and changes in its own time. A part of
    // the text is enough, so other text in the pane does no harm. The unsigned tick difference
    // stays right when the counter wraps.
    bool WaitChildHas(int id, const std::string& text, DWORD timeoutMs = 10000)
    {
        const DWORD start = GetTickCount();
        while (ChildText(id).find(text) == std::string::npos) {
            if (GetTickCount() - start > timeoutMs)
                return false;
            Sleep(50);
        }
        return true;
    }
    // Sends the enter payload and returns once the chat pane shows that the frame has taken it, so
    // the checks that follow do not race the entry. It cannot serve a test where the enter is
    // refused.
    void Enter(const EnterSetup& setup)
    {
        REQUIRE(hall.Ok("send - 1 " + HexOf(EnterPayload(setup))));
        REQUIRE(WaitChildHas(ID_CHAT, "entered"));
    }
    void HallData(const std::string& text)
    {
        REQUIRE(hall.Ok("send - 13 " + Hex(text)));
    }
    // A visible dialog of the client whose message is shown; "" when none came.
    std::string WaitBox(DWORD timeoutMs = 10000)
    {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < timeoutMs) {
            // The window list is asked for again on each round, since the box may open at any
            // moment within the timeout.
            for (const std::string& w : Words(hall.Command("windows " + pid))) {
                const size_t colon = w.find(':');
                // An entry reads like "1234:1:#32770:", so the match must begin at the first
                // colon, right behind the handle. Control 1010 holds the message; asking for it
                // passes over other dialogs, such as the wait dialog, whose text is in control
                // 1009.
                if (w.find(":1:#32770:") == colon && !hall.Child(w.substr(0, colon), 1010).window.empty())
                    return w.substr(0, colon);
            }
            Sleep(50);
        }
        return "";
    }
    void Shot(const std::string& window, const std::string& name)
    {
        const std::string path = std::string(RILO_TEST_OUTPUT) + "/" + name + ".png";
        CHECK(hall.Command("shot " + window + " " + WindowsPath(path)).compare(0, 3, "ok ") == 0);
    }
    // The text request succeeds only while the window exists, so this is about the frame window
    // and not about the process.
    bool FrameAlive() { return hall.Command("text " + frame).compare(0, 3, "ok ") == 0; }
};

std::string BoxText(FrameScenario& s, const std::string& box) { return FromHex(s.hall.Child(box, 1010).textHex); }
} // namespace

TEST_CASE("Entering sends the enter body the option word asks for; a normal close leaves and tells the hall the frame")
{
    for (const bool bit6 : {false, true}) {
        CAPTURE(bit6);
        FrameScenario s;
        // The option word travels twice, in the start record and in the enter payload. Both get
        // the same value here, so the result does not depend on which of them the client reads.
        s.StartFrame(s.FullRecord(false, bit6 ? 64 : 0));
        EnterSetup setup;
        setup.optionWord2 = bit6 ? 64 : 0;
        // The notice host is a port on this machine obtained from ClosedPort, so fetching notices
        // stays local and brings no text into the chat pane.
        setup.noticeHost = "127.0.0.1:" + std::to_string(ClosedPort());
        s.Enter(setup);
        const std::vector<Request> enter = s.RequestsOf(REQ_ENTER_GAME);
        REQUIRE(enter.size() == 1);
        const std::string& body = enter[0].body;
        // The long body is the 108-byte head plus 136 bytes for my entry, 244 in all. The entry's
        // own offsets are therefore added to 108 below.
        REQUIRE(body.size() == (bit6 ? 244u : 108u));
        CHECK(IntAt(body, 0) == kMyUser);
        CHECK(IntAt(body, 4) == kMyUser + 1);
        CHECK(IntAt(body, 8) == 7);
        CHECK(IntAt(body, 12) == 3);
        CHECK(IntAt(body, 16) == kTable);
        CHECK(IntAt(body, 20) == kMyChair);
        // The 77 is the payload's enterValue, handed on unchanged by the client.
        CHECK(IntAt(body, 88) == 77);
        if (bit6) { // my entry follows the head
            CHECK(IntAt(body, 108) == kMyUser);
            CHECK(IntAt(body, 108 + 12) == kTable);
            CHECK(IntAt(body, 108 + 16) == kMyChair);
        }
        if (!bit6)
            s.Shot(s.frame, "frame-entered");

        REQUIRE(s.hall.Ok("close " + s.frame));
        const std::string notice = s.hall.WaitLog("\"WM_COPYDATA\"");
        REQUIRE_FALSE(notice.empty());
        CHECK(Number(notice, "code") == 2);
        // Integer 0 of the notice is the frame's handle. Integer 6 is 0 here and 1 in the
        // lost-connection case where a round runs.
        CHECK(PayloadInt(notice, 0) == std::stoll(s.frame));
        CHECK(PayloadInt(notice, 6) == 0);
        // The requests are counted after the client has ended, so none can still be on its way.
        CHECK(s.WaitExit() != "running");
        // A player asks whether a round runs; then leaves, or asks to.
        CHECK(s.RequestsOf(REQ_QUERY_STATUS).size() == 1);
        CHECK(s.RequestsOf(REQ_LEAVE_GAME).size() == (bit6 ? 0u : 1u));
        CHECK(s.RequestsOf(REQ_ASK_LEAVE).size() == (bit6 ? 1u : 0u));
    }
}

TEST_CASE("A refused enter shows its text as wait text, and the client closes")
{
    FrameScenario s;
    // The rule has to be in place before the client starts, so that the first enter request
    // already meets the refusal.
    REQUIRE(s.server.Ok("rule 200110 reply 210070 -"));
    s.StartFrame(s.FullRecord(false, 0));
    // The wait dialog, found while the frame answers: listing the windows
    // asks every one for its text, and the frame pauses with the failure.
    std::string dialog;
    for (const std::string& w : Words(s.hall.Command("windows " + s.pid)))
        if (w.find(":#32770:") != std::string::npos)
            dialog = w.substr(0, w.find(':'));
    REQUIRE_FALSE(dialog.empty());
    REQUIRE(s.hall.Ok("send - 1 " + HexOf(EnterPayload(EnterSetup()))));
    // The expected text comes from the framework's own table, so a change of wording does not
    // break the test.
    CString expected;
    REQUIRE(GetFrameworkResultText(RES_ENTER_FAILED_2, &expected));
    std::string shown;
    const DWORD start = GetTickCount();
    // The assignment keeps the last text read, which the check after the loop then reports on a
    // timeout. The short 20 ms step matters because the measured display time begins only when the
    // text is seen.
    while ((shown = FromHex(s.hall.Child(dialog, 1009).textHex)) != static_cast<LPCSTR>(expected) &&
        GetTickCount() - start < 10000)
        Sleep(20);
    CHECK(shown == std::string(expected));
    const DWORD seen = GetTickCount();
    // The text stays for its 3 s, then the close road tells the hall.
    const std::string notice = s.hall.WaitLog("\"WM_COPYDATA\"", 0, 10000);
    REQUIRE_FALSE(notice.empty());
    // The clock starts a little after the text appeared, so 2 s is asked for rather than the full
    // 3 s.
    CHECK(GetTickCount() - seen >= 2000);
    CHECK(Number(notice, "code") == 2);
    CHECK(PayloadInt(notice, 0) == std::stoll(s.frame));
    CHECK(s.WaitExit() != "running");
}

TEST_CASE("A lost connection shows its box; its end tells the hall 5 when a round ran, 2 otherwise")
{
    struct Case {
        const char* name;
        const char* breakIt;
        bool clock;
    };
    // The round decides both the text and the code told to the hall; the two cases also differ in
    // how the connection breaks, once by closing it and once by a bad frame.
    const Case cases[] = {{"closed, no round", "fin", false}, {"bad frame, a round runs", "write badcrc:211000:00000000", true}};
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        FrameScenario s;
        s.StartFrame(s.FullRecord(false, 0));
        EnterSetup setup;
        setup.noticeHost = "127.0.0.1:" + std::to_string(ClosedPort());
        s.Enter(setup);
        if (c.clock) {
            // The round has to be running before the connection breaks. Waiting for the table to
            // show it keeps the break from overtaking the hall's message.
            s.HallData("clock");
            REQUIRE(s.WaitChildHas(ID_TABLE, "clock started"));
        }
        REQUIRE(s.server.Ok(c.breakIt));
        const std::string box = s.WaitBox();
        REQUIRE_FALSE(box.empty());
        CString expected;
        if (c.clock)
            expected.Format(TEXT_DROPPED_IN_GAME, kServerTitle, kRoomTitle);
        else
            expected = TEXT_DISCONNECTED;
        CHECK(BoxText(s, box) == static_cast<LPCSTR>(expected));
        // The table is reset while the box is still open, before anyone has answered it.
        CHECK(s.WaitChildHas(ID_TABLE, "reset", 2000));
        s.Shot(box, c.clock ? "frame-dropped-in-round" : "frame-disconnected");
        // The hall must hear nothing while the box waits. The notice may come only after the click
        // on OK below, which is why this check stands before it.
        CHECK(s.hall.WaitLog("\"WM_COPYDATA\"", 0, 200).empty());

        REQUIRE(s.hall.Ok("click " + s.hall.Child(box, IDOK).window));
        const std::string notice = s.hall.WaitLog("\"WM_COPYDATA\"", 0, 10000);
        REQUIRE_FALSE(notice.empty());
        CHECK(Number(notice, "code") == (c.clock ? 5 : 2));
        // Code and flag go together: 5 with integer 6 set to 1 when a round ran, 2 with 0
        // otherwise.
        CHECK(PayloadInt(notice, 6) == (c.clock ? 1 : 0));
        CHECK(s.WaitExit() != "running");
    }
}

TEST_CASE("When the hall window is gone the client ends within 5 s, with no leave request and no notice")
{
    FrameScenario s;
    const std::vector<std::string> spare = Words(s.hall.Command("window"));
    REQUIRE(spare.size() == 2);
    s.StartFrame(s.FullRecord(false, 0, spare[1]));
    REQUIRE(s.hall.Ok("destroy " + spare[1]));
    const DWORD gone = GetTickCount();
    CHECK(s.WaitExit(5000) != "running");
    CHECK(GetTickCount() - gone < 5000);
    // These counts are read after the exit, so they cover the client's whole run.
    CHECK(s.RequestsOf(REQ_LEAVE_GAME).empty());
    CHECK(s.RequestsOf(REQ_QUERY_STATUS).empty());
    CHECK(s.hall.WaitLog("\"WM_COPYDATA\"", 0, 100).empty());
}

TEST_CASE("The close road: the question or the server's refusal keeps the window; a watcher leaves unasked")
{
    CString wait45;
    // The four bytes are 45 with the low byte first, the same as 2d000000 in the last case's
    // reply, since 0x2d is 45. The expected text is thus built from the value the client receives.
    const BYTE seconds[4] = {45, 0, 0, 0};
    JudgeAskLeaveReply(TRUE, RES_LEAVE_WAIT, seconds, 4, &wait45);
    struct Case {
        const char* name;
        int optionWord2;
        const char* rule;
        std::string text;
        int button;
    };
    // With option word 0 the rule answers the status query, with 64 the request to leave. The
    // reply body 00400000 has its low byte first and so reads as 0x4000. Only the running round
    // asks a question, which is answered with Cancel; the other boxes merely inform and have just
    // OK.
    const Case cases[] = {
        {"a round runs", 0, "rule 201130 reply 210030 -", TEXT_CONFIRM_EXIT, IDCANCEL},
        {"leaving is forbidden", 0, "rule 201130 reply 210030 00400000", GAME_TEXT_LEAVE_REFUSED, IDOK},
        {"refused", 64, "rule 201125 reply 210086 -", GAME_TEXT_LEAVE_REFUSED, IDOK},
        {"wait 45 s", 64, "rule 201125 reply 210085 2d000000", static_cast<LPCSTR>(wait45), IDOK},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        FrameScenario s;
        REQUIRE(s.server.Ok(c.rule));
        s.StartFrame(s.FullRecord(false, c.optionWord2));
        // No enter payload is sent in this test, so the close works from what the start record
        // told the client.
        REQUIRE(s.hall.Ok("close " + s.frame));
        const std::string box = s.WaitBox();
        REQUIRE_FALSE(box.empty());
        CHECK(BoxText(s, box) == c.text);
        // The distance from the start of the array is the case's index, so the pictures are
        // numbered 0 to 3.
        s.Shot(box, "frame-close-" + std::to_string(&c - cases));
        REQUIRE(s.hall.Ok("click " + s.hall.Child(box, c.button).window));
        // A wrongly started close would need a moment to show. The second's wait gives it that
        // time before the window, the requests and the log are checked.
        Sleep(1000);
        CHECK(s.FrameAlive());
        CHECK(s.RequestsOf(REQ_LEAVE_GAME).empty());
        CHECK(s.hall.WaitLog("\"WM_COPYDATA\"", 0, 100).empty());
    }
    {
        // No rule and no box here: a watcher sends the leave request straight away, without the
        // status query a player sends first. Integer 5 of the notice is 1 for the watcher.
        INFO("watcher");
        FrameScenario s;
        s.StartFrame(s.FullRecord(true, 0));
        REQUIRE(s.hall.Ok("close " + s.frame));
        const std::string notice = s.hall.WaitLog("\"WM_COPYDATA\"", 0, 10000);
        REQUIRE_FALSE(notice.empty());
        CHECK(Number(notice, "code") == 2);
        CHECK(PayloadInt(notice, 5) == 1);
        CHECK(s.WaitExit() != "running");
        CHECK(s.RequestsOf(REQ_QUERY_STATUS).empty());
        const std::vector<Request> leave = s.RequestsOf(REQ_LEAVE_GAME);
        REQUIRE(leave.size() == 1);
        CHECK(IntAt(leave[0].body, 0) == kMyUser);
    }
}

TEST_CASE("The hall's exit notice for my table reports that player's exit and closes after about 3 s; others are ignored")
{
    FrameScenario s;
    s.StartFrame(s.FullRecord(false, 0));
    EnterSetup setup;
    setup.noticeHost = "127.0.0.1:" + std::to_string(ClosedPort());
    s.Enter(setup);
    const i32 hall = static_cast<i32>(std::stoll(s.hall.Window()));
    // Builds the 16-byte notice from four 32-bit values in the order window, user, table and
    // chair. The result is hex text, two digits for each byte.
    auto notice = [](i32 window, i32 user, i32 table, i32 chair) {
        std::vector<BYTE> n(16);
        const i32 values[4] = {window, user, table, chair};
        std::memcpy(n.data(), values, sizeof values);
        return HexOf(n);
    };
    // Another table, another hall window, and one of 15 bytes: nothing.
    REQUIRE(s.hall.Ok("send - 6 " + notice(hall, kOtherUser, kTable + 1, kOtherChair)));
    // Only one field is wrong in each of these notices, so each rejection is tested by itself:
    // hall + 4 is not the handle the client was given.
    REQUIRE(s.hall.Ok("send - 6 " + notice(hall + 4, kOtherUser, kTable, kOtherChair)));
    // Thirty hex digits are 15 bytes, one short of a whole notice, though all the bytes present
    // are right.
    REQUIRE(s.hall.Ok("send - 6 " + notice(hall, kOtherUser, kTable, kOtherChair).substr(0, 30) + " plain"));
    // A watcher for the list and the chat.
    std::vector<BYTE> watcher(PLAYER_RECORD_SIZE);
    REQUIRE(WritePlayerRecord(Record(3003, 1, true, "Looker"), watcher.data(), PLAYER_RECORD_SIZE));
    REQUIRE(s.hall.Ok("send - 4 " + HexOf(watcher)));
    CHECK(s.WaitChildHas(ID_PLAYERS, "add watcher 3003"));
    CHECK(s.WaitChildHas(ID_CHAT, "watcher enter 3003"));
    REQUIRE(s.hall.Ok("send - 7 " + Hex("details")));
    CHECK(s.WaitChildHas(ID_PLAYERS, "details 16"));
    // The frame has answered two later messages by now, so it is past the three bad notices. A
    // leave request caused by one of them would count here, before the valid notice makes one
    // legitimate.
    CHECK(s.RequestsOf(REQ_LEAVE_GAME).empty());

    REQUIRE(s.hall.Ok("send - 6 " + notice(hall, kOtherUser, kTable, kOtherChair)));
    const DWORD sent = GetTickCount();
    const std::vector<Request> leave = s.WaitRequests(REQ_LEAVE_GAME, 1, 5000);
    REQUIRE(leave.size() >= 1);
    // The request carries the id and chair of the player who quit, 2002 at chair 0, not mine. The
    // client reports the exit on that player's behalf.
    CHECK(IntAt(leave[0].body, 0) == kOtherUser);
    CHECK(IntAt(leave[0].body, 12) == kOtherChair);
    CHECK(IntAt(leave[0].body, 16) == 1);
    CHECK(s.WaitChildHas(ID_TABLE, "reset", 2000));
    const std::string closed = s.hall.WaitLog("\"WM_COPYDATA\"", 0, 10000);
    const DWORD told = GetTickCount();
    REQUIRE_FALSE(closed.empty());
    CHECK(Number(closed, "code") == 2);
    // The bounds are loose around the 3 s delay: the lower one catches a close at once, the upper
    // one leaves time for a slow machine.
    CHECK(told - sent >= 2500);
    CHECK(told - sent < 8000);
    CHECK(s.WaitExit() != "running");
}

TEST_CASE("After the table's game is over a quitting player no longer closes the window")
{
    FrameScenario s;
    s.StartFrame(s.FullRecord(false, 0));
    s.HallData("over");
    // The table has to show the end of the game before the exit notice goes out, or the notice
    // could meet a game still open and close the window.
    REQUIRE(s.WaitChildHas(ID_TABLE, "over"));
    std::vector<BYTE> n(16);
    const i32 values[4] = {static_cast<i32>(std::stoll(s.hall.Window())), kOtherUser, kTable, kOtherChair};
    std::memcpy(n.data(), values, sizeof values);
    REQUIRE(s.hall.Ok("send - 6 " + HexOf(n)));
    // Four seconds outlast the delay of about 3 s after which such a notice otherwise closes the
    // window.
    Sleep(4000);
    CHECK(s.FrameAlive());
    CHECK(s.RequestsOf(REQ_LEAVE_GAME).empty());
    CHECK(s.ChildText(ID_TABLE).find("reset") == std::string::npos);
    CHECK(s.hall.WaitLog("\"WM_COPYDATA\"", 0, 100).empty());
}

TEST_CASE("With the restart flag the close tells the hall nothing and a second client registers")
{
    FrameScenario s;
    s.StartFrame(s.FullRecord(false, 0));
    s.HallData("restart");
    // No close command is sent; the restart text alone makes the first client end.
    CHECK(s.WaitExit() != "running");
    const std::string first = s.hall.WaitLog("\"0x9105\"");
    // The index 1 skips the first client's registration and waits for the next one. A different
    // wParam proves that it comes from a new window and is not the old message again.
    const std::string second = s.hall.WaitLog("\"0x9105\"", 1, 20000);
    REQUIRE_FALSE(second.empty());
    CHECK(Number(second, "wParam") != Number(first, "wParam"));
    CHECK(s.hall.WaitLog("\"WM_COPYDATA\"", 0, 100).empty());
    // The second client ends with the hall's window.
}

TEST_CASE("Notices: a marker in capitals is shown in the chat pane, a 5-byte body is not; period 0 polls never")
{
    struct Case {
        const char* name;
        std::string body;
        int period;
        bool shown;
    };
    // The first two cases ask once and differ in the body: "<NOTI" is cut off inside the marker.
    // The third has the marker in small letters and a period of one second.
    const Case cases[] = {
        {"capitals, no polling", "<NOTIFY>Hello <b>all</b>", 0, true},
        {"five bytes", "<NOTI", 0, false},
        {"polled each second", "<notify>again", 1, true},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        CLoopbackHttp http;
        REQUIRE(http.Start(60));
        REQUIRE(http.Serve("/notify/game/7.txt", c.body));
        FrameScenario s;
        s.StartFrame(s.FullRecord(false, 0));
        EnterSetup setup;
        setup.pollSeconds = c.period;
        setup.noticeHost = "127.0.0.1:" + std::to_string(http.Port(0));
        s.Enter(setup);
        // In 3.5 s a period of 1 gives time for at least three requests, while period 0 must stay
        // at the single one made on entering.
        Sleep(3500);
        http.Poll();
        const size_t asked = http.RequestsOn(http.Port(0)).size();
        if (c.period == 0)
            CHECK(asked == 1);
        else
            CHECK(asked >= 3);
        for (const CHttpRequestSeen& r : http.RequestsOn(http.Port(0)))
            CHECK(r.path == "/notify/game/7.txt");
        const std::string chat = s.ChildText(ID_CHAT);
        // Both sides are truth values, so the test fails when a notice is missing and also when an
        // unwanted one appears. A shown notice keeps its marker and tags as they were served.
        CHECK((chat.find("system " + c.body) != std::string::npos) == c.shown);
        // The check above looks for the whole body only; this one also rules out a system line
        // with an empty or altered text.
        if (!c.shown)
            CHECK(chat.find("system") == std::string::npos);
        if (c.period == 0 && c.shown)
            s.Shot(s.frame, "frame-notice");
    }
}

namespace {
std::string ReadSkinSetting(const std::string& ini)
{
    char value[MAX_PATH] = {};
    // The file is read afresh on each call, so polling sees what the client has written. A missing
    // file or key gives the empty default.
    GetPrivateProfileStringA("SKIN", "Path", "", value, sizeof value, ini.c_str());
    return value;
}

// The skins folder beside the harness, and its order as the client lists it.
std::vector<std::string> MakeSkins()
{
    const std::string skins = Folder() + "skins\\";
    CreateDirectoryA(skins.c_str(), nullptr);
    // Folders left by an earlier run do no harm, as a failed CreateDirectoryA is not checked. Only
    // the skin.ini has to be written.
    for (const char* name : {"plain", "dark"}) {
        const std::string folder = skins + name;
        CreateDirectoryA(folder.c_str(), nullptr);
        REQUIRE(WritePrivateProfileStringA("Skin", "Name", name, (folder + "\\skin.ini").c_str()));
    }
    // The list takes the order in which the file system returns the folders, which need not be
    // "plain" before "dark". The test picks skins by their place in this list, so it must not
    // assume the order of creation.
    std::vector<std::string> listed;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((skins + "*").c_str(), &found);
    REQUIRE(find != INVALID_HANDLE_VALUE);
    do {
        const std::string n = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && n != "." && n != "..")
            listed.push_back(skins + n + "\\skin.ini");
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return listed;
}

void RemoveSkins(const std::vector<std::string>& listed)
{
    // RemoveDirectoryA takes only empty folders, so each skin.ini goes first, then its folder, and
    // the skins folder last.
    for (const std::string& ini : listed) {
        DeleteFileA(ini.c_str());
        RemoveDirectoryA(ini.substr(0, ini.rfind('\\')).c_str());
    }
    RemoveDirectoryA((Folder() + "skins").c_str());
}
} // namespace

TEST_CASE("A skin command rewrites the settings file's skin and the frame comes back restored; the current one does nothing; foreign jobs are not freed")
{
    const std::string ini = Folder() + "Rilo.ini";
    // The browser is the tests' recorder; the clients started from here write to this log.
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string urlLog = std::string(temp) + "frame-urls-" + std::to_string(GetCurrentProcessId()) + ".log";
    // The log is read from its first line, so a file left over under the same name would pass for
    // this run's address.
    DeleteFileA(urlLog.c_str());
    SetEnvironmentVariableA("RILO_URL_LOG", urlLog.c_str());
    const std::vector<std::string> skins = MakeSkins();
    // Command 20001 selects skins[0] and 20002 selects skins[1]. With exactly two skins, 20003 is
    // the first number past the list; 20000 is the skin page.
    REQUIRE(skins.size() == 2);
    // Written before the client starts, so that skins[0] is the current skin and 20001 has nothing
    // to change.
    REQUIRE(WritePrivateProfileStringA("SKIN", "Path", skins[0].c_str(), ini.c_str()));
    {
        // The scenario lives in its own block, so it is gone before the cleanup below deletes the
        // files the client uses.
        FrameScenario s;
        s.StartFrame(s.FullRecord(false, 0));
        // The current skin: nothing happens.
        REQUIRE(s.hall.Ok("post " + s.frame + " " + std::to_string(WM_GAME_SKIN_CHANGE) + " 20001"));
        Sleep(500);
        CHECK(s.hall.Command("shown " + s.frame) == "ok 1");
        CHECK(ReadSkinSetting(ini) == skins[0]);
        // The other one.
        REQUIRE(s.hall.Ok("post " + s.frame + " " + std::to_string(WM_GAME_SKIN_CHANGE) + " 20002"));
        std::string path;
        const DWORD start = GetTickCount();
        while ((path = ReadSkinSetting(ini)) != skins[1] && GetTickCount() - start < 5000)
            Sleep(50);
        CHECK(path == skins[1]);
        // The setting can change before the frame is shown again, so a short wait separates the
        // two checks.
        Sleep(300);
        CHECK(s.hall.Command("shown " + s.frame) == "ok 1");
        // A command past the skins does nothing.
        REQUIRE(s.hall.Ok("post " + s.frame + " " + std::to_string(WM_GAME_SKIN_CHANGE) + " 20003"));
        Sleep(300);
        CHECK(ReadSkinSetting(ini) == skins[1]);
        CHECK(s.hall.Command("shown " + s.frame) == "ok 1");
        // The skin page goes to the browser, unsigned.
        REQUIRE(s.hall.Ok("post " + s.frame + " " + std::to_string(WM_GAME_SKIN_CHANGE) + " 20000"));
        std::string opened;
        // Waits up to 10 s, in 100 steps of 100 ms. A log that does not exist yet, or is still
        // empty, leaves opened empty and the loop goes on.
        for (int i = 0; i < 100 && opened.empty(); ++i) {
            Sleep(100);
            FILE* f = std::fopen(urlLog.c_str(), "rb");
            if (f) {
                char line[512] = "";
                if (std::fgets(line, sizeof line, f))
                    opened = line;
                std::fclose(f);
            }
        }
        CHECK_MESSAGE(opened.find("http://www.rilo.example/skin/Rilo/") != std::string::npos, opened);
        CHECK(opened.find("sign") == std::string::npos);
        // Job pointers that are none of the client's own are left alone.
        REQUIRE(s.hall.Ok("post " + s.frame + " " + std::to_string(WM_GAME_NOTIFY_READY) + " 305419896"));
        REQUIRE(s.hall.Ok("post " + s.frame + " " + std::to_string(WM_GAME_URL_OPENED) + " 305419896"));
        Sleep(300);
        // The frame must still answer and the process still run after both messages, so a crash
        // while handling either one would be noticed.
        CHECK(s.FrameAlive());
        CHECK(s.hall.Command("exited " + s.pid) == "ok running");
    }
    // A null value removes the variable, so clients started by later tests do not inherit it.
    SetEnvironmentVariableA("RILO_URL_LOG", nullptr);
    DeleteFileA(urlLog.c_str());
    DeleteFileA(ini.c_str());
    RemoveSkins(skins);
}
