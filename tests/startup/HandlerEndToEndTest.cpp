// The framework's notification handler end to end under Wine: the server
// stand-in pushes each framework notification to the harness client entered
// at the hall's table; the tests read what the panes hold, the boxes the
// client shows, what the hall is told and what the browser is given.
#include "afx/AfxString.h"
#include "framework/GameNotifyRules.h"
#include "framework/GameRequests.h"
#include "tests/startup/FrameScenario.h"

#include <doctest.h>

#include <windows.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace harness;

namespace {
struct HandlerScenario : FrameScenario {
    // The hall's commands run before the client starts; a watcher watches my chair.
    explicit HandlerScenario(const std::vector<std::string>& hallSetup = {}, bool watcher = false)
    {
        for (const std::string& command : hallSetup)
            REQUIRE(hall.Ok(command));
        StartFrame(FullRecord(watcher, 0));
        EnterSetup setup;
        setup.watcher = watcher;
        setup.noticeHost = "127.0.0.1:" + std::to_string(ClosedPort());
        Enter(setup);
    }
    void Notify(const std::string& what) { REQUIRE(server.Ok("notify " + what)); }
    // The client's visible boxes with a message.
    std::set<std::string> Boxes()
    {
        std::set<std::string> out;
        for (const std::string& w : Words(hall.Command("windows " + pid))) {
            const size_t colon = w.find(':');
            if (w.find(":1:#32770:") == colon && !hall.Child(w.substr(0, colon), 1010).window.empty())
                out.insert(w.substr(0, colon));
        }
        return out;
    }
    // A box that is none of those seen; "" when none came.
    std::string WaitNewBox(const std::set<std::string>& seen, DWORD timeoutMs = 10000)
    {
        const DWORD start = GetTickCount();
        do {
            for (const std::string& box : Boxes())
                if (!seen.count(box))
                    return box;
            Sleep(50);
        } while (GetTickCount() - start < timeoutMs);
        return "";
    }
    // The end of a box: the hall is told the frame closed and the client ends.
    void EndsWithFrame(bool watcher = false)
    {
        const std::string notice = hall.WaitLog("\"WM_COPYDATA\"", 0, 10000);
        REQUIRE_FALSE(notice.empty());
        CHECK(Number(notice, "code") == 2);
        CHECK(PayloadInt(notice, 0) == std::stoll(frame));
        CHECK(PayloadInt(notice, 5) == (watcher ? 1 : 0));
        CHECK(WaitExit() != "running");
    }
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string Text(const CString& text) { return static_cast<LPCSTR>(text); }

// One line the pane must come to hold.
struct Line {
    int pane;
    const char* text;
};
} // namespace

TEST_CASE("Players entering, leaving, reseated and updated change the panes; entering and leaving are ignored while the clock runs")
{
    HandlerScenario s;
    struct Step {
        const char* name;
        std::string notify;
        std::vector<Line> lines;
    };
    const Step steps[] = {
        {"entered", "player-entered uid=3004 chair=1 table=12 name=" + Hex("Newcomer"),
            {{ID_CHAT, "enter table 3004"}, {ID_PLAYERS, "add 3004"}, {ID_TABLE, "player enter 3004"}}},
        // 20 bytes of head and one entry of 52.
        {"updated", "players-update entries=3004:500:900:2:" + Hex("Title"), {{ID_PLAYERS, "update 72"}}},
        {"left", "player-left uid=3004 chair=1 table=12",
            {{ID_CHAT, "leave table 3004"}, {ID_PLAYERS, "remove row 3004"}, {ID_TABLE, "player leave 3004"}}},
        // My id is the second: I sit at chair 1 of table 14 with 3006 and 3007.
        {"reseated", "random-table table=14 ids=3006,1001,3007",
            {{ID_CHAT, "random table"}, {ID_PLAYERS, "reset players"}, {ID_TABLE, "random table"}}},
        // The new seating holds: 3006 is found at chair 0 of table 14.
        {"left the new table", "player-left uid=3006 chair=0 table=14",
            {{ID_CHAT, "leave table 3006"}, {ID_PLAYERS, "remove row 3006"}, {ID_TABLE, "player leave 3006"}}},
    };
    for (const Step& step : steps) {
        const std::string name = step.name;
        CAPTURE(name);
        s.Notify(step.notify);
        for (const Line& line : step.lines)
            CHECK_MESSAGE(s.WaitChildHas(line.pane, line.text), line.text);
    }
    // The old seating is gone: 2002 at chair 0 of table 12 is nobody now.
    // A chat that follows shows that the leave before it was handled.
    s.Notify("player-left uid=2002 chair=0 table=12");
    s.Notify("chat uid=3007 text=" + Hex("first"));
    REQUIRE(s.WaitChildHas(ID_CHAT, "player chat 54"));

    s.HallData("clock");
    REQUIRE(s.WaitChildHas(ID_TABLE, "clock started"));
    s.Notify("player-entered uid=3008 chair=3 table=14 name=" + Hex("Late"));
    s.Notify("player-left uid=3007 chair=2 table=14");
    s.Notify("chat uid=3007 text=" + Hex("second"));
    REQUIRE(s.WaitChildHas(ID_CHAT, "player chat 55"));
    const std::string chat = s.ChildText(ID_CHAT), players = s.ChildText(ID_PLAYERS), table = s.ChildText(ID_TABLE);
    for (const char* ignored : {"3008", "leave table 3007", "leave table 2002"})
        CHECK_MESSAGE(!Has(chat, ignored), ignored);
    for (const char* ignored : {"add 3008", "remove row 3007", "remove row 2002"})
        CHECK_MESSAGE(!Has(players, ignored), ignored);
    for (const char* ignored : {"player enter 3008", "player leave 3007", "player leave 2002"})
        CHECK_MESSAGE(!Has(table, ignored), ignored);
    s.Shot(s.frame, "handler-panes");
    CHECK(s.Boxes().empty());
    CHECK(s.FrameAlive());
}

TEST_CASE("Chats, chat messages and calls reach the chat pane; the hall's forward reaches the hall with the frame")
{
    HandlerScenario s;
    struct Case {
        std::string notify;
        const char* line; // the body's length: its fixed part, the text and its NUL
    };
    const Case cases[] = {
        {"chat uid=2002 text=" + Hex("hello"), "player chat 54"},
        {"chat-message uid=2002 type=1 text=" + Hex("notice"), "chat 43"},
        {"call-player caller=2002 callee=1001", "call 40"},
        {"call-player caller=1001 callee=2002", "call 40\r\ncall 40"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.notify);
        s.Notify(c.notify);
        CHECK(s.WaitChildHas(ID_CHAT, c.line));
    }
    s.Notify("hall-forward value=321");
    const std::string forward = s.hall.WaitLog("\"0x9107\"");
    REQUIRE_FALSE(forward.empty());
    CHECK(Number(forward, "wParam") == std::stoll(s.frame));
    CHECK(Number(forward, "lParam") == 321);
    CHECK(s.FrameAlive());
}

TEST_CASE("The table's end clears the in-game flag: a quitting player then no longer closes the window")
{
    HandlerScenario s;
    s.Notify("table-over");
    REQUIRE(s.WaitChildHas(ID_TABLE, "reset"));
    std::vector<BYTE> quit(16);
    const i32 values[4] = {static_cast<i32>(std::stoll(s.hall.Window())), kOtherUser, kTable, kOtherChair};
    std::memcpy(quit.data(), values, sizeof values);
    REQUIRE(s.hall.Ok("send - 6 " + HexOf(quit)));
    Sleep(4000);
    CHECK(s.FrameAlive());
    CHECK(s.RequestsOf(REQ_LEAVE_GAME).empty());
    CHECK(s.hall.WaitLog("\"WM_COPYDATA\"", 0, 100).empty());
    // The connection closed quietly: no box tells of its loss.
    CHECK(s.Boxes().empty());
}

TEST_CASE("Every table-ending code shows its modeless box with its text; the end of one closes the frame")
{
    OpeningHours hours = {};
    hours.count = 2;
    hours.start[0] = 830;
    hours.end[0] = 1200;
    hours.start[1] = 1400;
    hours.end[1] = 2230;
    // "The server stops at noon."
    const std::string serverText = "\xb7\xfe\xce\xf1\xc6\xf7\xd6\xd0\xce\xe7\xcd\xa3\xd6\xb9\xa1\xa3";
    struct Case {
        std::string notify;
        std::string text;
        bool shot;
    };
    const Case cases[] = {
        {"silver-short uid=2002", Text(TableEndingText(NTF_SILVER_SHORT, "Other", 0)), true},
        {"score-short uid=2002", Text(TableEndingText(NTF_SCORE_SHORT, "Other", 0)), false},
        {"score-over-limit uid=2002", Text(TableEndingText(NTF_SCORE_OVER_LIMIT, "Other", 0)), false},
        {"total-rounds-over uid=2002 limit=50", Text(TableEndingText(NTF_TOTAL_ROUNDS_OVER, "Other", 50)), true},
        {"table-rounds-over limit=20", Text(TableEndingText(NTF_TABLE_ROUNDS_OVER, "", 20)), false},
        {"out-of-hours periods=830-1200,1400-2230", Text(OutOfHoursText(hours)), true},
        {"server-text text=" + Hex(serverText), serverText, true},
    };
    HandlerScenario s;
    std::set<std::string> seen;
    for (const Case& c : cases) {
        CAPTURE(c.notify);
        s.Notify(c.notify);
        const std::string box = s.WaitNewBox(seen);
        REQUIRE_FALSE(box.empty());
        seen.insert(box);
        CHECK(BoxText(s, box) == c.text);
        // The name and the numbers are in it.
        if (Has(c.notify, "uid=2002"))
            CHECK(Has(BoxText(s, box), "Other"));
        if (c.shot)
            s.Shot(box, "handler-box-" + c.notify.substr(0, c.notify.find(' ')));
    }
    CHECK(s.FrameAlive());
    CHECK(s.hall.WaitLog("\"WM_COPYDATA\"", 0, 100).empty());
    REQUIRE(s.hall.Ok("click " + s.hall.Child(*seen.begin(), IDOK).window));
    s.EndsWithFrame();
}

TEST_CASE("A watcher sees the watch end when the watched player leaves, not when another does; its end closes the frame")
{
    HandlerScenario s({}, true);
    s.Notify("player-entered uid=3004 chair=2 table=12 name=" + Hex("Newcomer") + " second=" + Hex("Bob"));
    REQUIRE(s.WaitChildHas(ID_PLAYERS, "add 3004"));
    // Another player of the table: only the lists change.
    s.Notify("player-left uid=2002 chair=0 table=12");
    CHECK(s.WaitChildHas(ID_PLAYERS, "remove row 2002"));
    CHECK(s.WaitBox(500).empty());
    s.Notify("player-left uid=3004 chair=2 table=12");
    const std::string box = s.WaitBox();
    REQUIRE_FALSE(box.empty());
    CHECK(BoxText(s, box) == "Newcomer[Bob] \xd2\xd1\xbe\xad\xc0\xeb\xbf\xaa\xa3\xac\xc5\xd4\xb9\xdb\xbd\xe1\xca\xf8\xa1\xa3");
    CHECK(s.WaitChildHas(ID_TABLE, "player leave 3004"));
    s.Shot(box, "handler-box-watch-ended");
    REQUIRE(s.hall.Ok("click " + s.hall.Child(box, IDCANCEL).window));
    s.EndsWithFrame(true);
    // A watcher leaves unasked.
    CHECK(s.RequestsOf(REQ_QUERY_STATUS).empty());
    CHECK(s.RequestsOf(REQ_LEAVE_GAME).size() == 1);
}

TEST_CASE("The game result's OK opens the result signed for a whitelisted host and unsigned for another, its quit nothing; the frame closes")
{
    struct Case {
        const char* url;
        int button;
        const char* opened; // "" for none
        bool signs;
    };
    const Case cases[] = {
        {"http://127.0.0.1/result?r=7", IDOK, "http://127.0.0.1/result?r=7&uid=1001&sign=s1gn", true},
        {"http://10.1.2.3/result?r=7", IDOK, "http://10.1.2.3/result?r=7", false},
        {"http://127.0.0.1/result?r=7", IDCANCEL, "", false},
    };
    // "Game over" before the bar.
    const std::string message = "\xd3\xce\xcf\xb7\xbd\xe1\xca\xf8";
    for (const Case& c : cases) {
        CAPTURE(c.url);
        CAPTURE(c.button);
        CRecorderLog urls("handler-urls");
        HandlerScenario s({"whitelist 127.0.0.1", "answer 1001 300 " + Hex("s1gn")});
        s.Notify("game-result text=" + Hex(message + "|" + c.url));
        const std::string box = s.WaitBox();
        REQUIRE_FALSE(box.empty());
        CHECK(BoxText(s, box) == message);
        if (c.signs)
            s.Shot(box, "handler-box-game-result");
        // The connection closed before the box: its loss is not reported.
        REQUIRE(s.server.Ok("fin"));
        Sleep(1000);
        CHECK(s.Boxes().size() == 1);
        CHECK(urls.WaitUrl(0, 0).empty());
        REQUIRE(s.hall.Ok("click " + s.hall.Child(box, c.button).window));
        CHECK(urls.WaitUrl(0, *c.opened ? 10000 : 1000) == c.opened);
        CHECK(s.hall.WaitLog("\"0x910C\"", 0, c.signs ? 5000 : 100).empty() == !c.signs);
        s.EndsWithFrame();
        // The result closed the connection: the close road asks the server nothing.
        CHECK(s.RequestsOf(REQ_QUERY_STATUS).empty());
    }
}
