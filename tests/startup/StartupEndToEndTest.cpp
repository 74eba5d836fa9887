// The client's start-up end to end under Wine: the hall stand-in starts the
// harness client as the hall does, against the server stand-in on
// 127.0.0.1; the tests read what the hall is told and what the client's
// windows show.
#include "foundation/Helpers.h"
#include "framework/GameRequests.h"
#include "framework/StartupTexts.h"
#include "tests/net/ProxyPeer.h"
#include "tests/net/StandIn.h"
#include "tests/startup/HarnessScenario.h"
#include "tests/support/HallStandIn.h"

#include <doctest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace hallstandin;
using namespace harness;


// The server's version reply is held back for 2.5 s, which keeps the client inside its check long
// enough for the test to read the wait dialog and push a message before any main window exists.
TEST_CASE("Version 2.0: the wait text shows during the check and hides; early pushes are freed; the hall learns the window")
{
    Scenario s;
    // The eight hex bytes are two little-endian 32-bit numbers, 2 and 0. The rule must be in place
    // before Start, or the client could get its answer before the delay applies.
    REQUIRE(s.server.Ok("rule 201001 later 2500 10 0200000000000000"));
    s.Start(s.Record(s.server.Port()));
    REQUIRE(s.server.Command("session 1 10000") == "ok 1");

    // While the check waits: the wait dialog with its text, on the client's second thread.
    const std::string dialog = s.WaitVisibleWindow("#32770", 5000);
    REQUIRE_FALSE(dialog.empty());
    const auto text = s.hall.Child(dialog, 1009);
    CHECK(text.textHex == Hex(TEXT_CONNECTING));
    const std::string shot = std::string(RILO_TEST_OUTPUT) + "/startup-wait-dialog.png";
    CHECK(s.hall.Command("shot " + dialog + " " + WindowsPath(shot)).compare(0, 3, "ok ") == 0);
    // A push before the main window exists.
    REQUIRE(s.server.Ok("write msg:211000:00000000"));

    // The search begins at log entry 0, so a registration that arrived while the dialog was being
    // photographed is still found.
    const std::string registered = s.hall.WaitLog("\"0x9105\"", 0, 10000);
    // Runs only when the registration never came: the whole hall log is printed before the REQUIRE
    // below ends the test.
    for (size_t i = 0; registered.empty() && i < s.hall.LogCount(); ++i)
        MESSAGE(s.hall.Command("log " + std::to_string(i)));
    if (registered.empty())
        MESSAGE(s.hall.Command("exited " + s.pid), " ", s.server.Command("requests"), " ", s.server.Command("errors"));
    REQUIRE_FALSE(registered.empty());
    CHECK(Number(registered, "lParam") == 12);
    const std::string frame = std::to_string(Number(registered, "wParam"));
    const auto relayed = s.hall.Child(frame, 100);
    REQUIRE_FALSE(relayed.window.empty());
    // Still zero although one push has already been written, so the early one was not counted, and
    // a count of 1 further down can only come from the second push.
    CHECK(relayed.textHex == Hex("relayed 0"));
    CHECK(s.VisibleWindow("#32770").empty()); // hidden after the check

    // A push after it registered reaches it.
    REQUIRE(s.server.Ok("write msg:211000:00000000"));
    std::string got;
    // Polls up to 100 times at 50 ms, about 5 s. The assignment inside the condition keeps the
    // last answer, so a failed CHECK shows what the window really said.
    for (int i = 0; i < 100 && (got = s.hall.Command("text " + relayed.window)) != "ok " + Hex("relayed 1"); ++i)
        Sleep(50);
    CHECK(got == "ok " + Hex("relayed 1"));

    // Closing: the status notice from the frame, and the process ends.
    REQUIRE(s.hall.Ok("close " + frame));
    const std::string notice = s.hall.WaitLog("\"WM_COPYDATA\"");
    REQUIRE_FALSE(notice.empty());
    CHECK(Number(notice, "code") == 2);
    // The notice must name the same window that registered, not the wait dialog or some other
    // window of the client.
    CHECK(Number(notice, "wParam") == Number(registered, "wParam"));
    CHECK(s.WaitExit() != "running");
}

namespace {
// The failure text while the client pauses, read from its wait dialog
// (the check may take its 15 s first).
std::string WaitDialogText(Scenario& s, const std::string& expectedHex)
{
    // Declared outside the loop so that a timeout returns the last text read, which then appears
    // in the caller's failed CHECK.
    std::string got;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 20000) {
        const std::string dialog = s.VisibleWindow("#32770");
        // The same control shows the connecting text first, so finding a visible dialog is not
        // enough; the loop goes on until the text itself matches.
        if (!dialog.empty() && (got = s.hall.Child(dialog, 1009).textHex) == expectedHex)
            break;
        Sleep(50);
    }
    return got;
}
} // namespace

TEST_CASE("A failed start shows why for 3 s, tells the hall the versions the server asked for, and ends the client")
{
    struct Case {
        const char* name;
        const char* rule; // null: nobody listens
        // The numbers expected in the hall's notice, which are not always those the server sent:
        // 2.1 is reported as 0 and 1, and 1.5 as 0 and 0.
        long long major, minor;
        CString text;
    };
    // Replies are little-endian pairs, so 0200000001000000 is 2 and 1. The client passes with 2.0,
    // so 3.0 makes it too old, 2.1 needs an update and 1.5 means the server is behind. Four bytes
    // cannot hold both numbers and give the same busy text as no reply at all.
    const Case cases[] = {
        {"3.0", "reply 10 0300000000000000", 3, 0, GAME_TEXT_CLIENT_TOO_OLD},
        {"2.1", "reply 10 0200000001000000", 0, 1, GAME_TEXT_CLIENT_NEEDS_UPDATE},
        {"1.5", "reply 10 0100000005000000", 0, 0, GAME_TEXT_SERVER_UPDATING},
        {"4 bytes", "reply 10 02000000", 0, 0, GAME_TEXT_SERVER_BUSY},
        {"no reply", "silent", 0, 0, GAME_TEXT_SERVER_BUSY},
        {"closed port", nullptr, 0, 0, ConnectFailureText(0, "")},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        // A fresh scenario for each case, so log entries and sessions of an earlier case cannot
        // satisfy the checks of this one.
        Scenario s;
        int port = s.server.Port();
        if (c.rule)
            REQUIRE(s.server.Ok(std::string("rule 201001 ") + c.rule));
        else
            port = ClosedPort();
        s.Start(s.Record(port));
        // Only a listening server can report a session and a request. With the closed port there
        // is nothing to wait for, and the dialog text is the first sign of the failure.
        if (c.rule) {
            REQUIRE(s.server.Command("session 1 10000") == "ok 1");
            REQUIRE(s.server.Command("request 1 10000").compare(0, 3, "ok ") == 0);
        }
        // Taken after the server has seen the request, so the time measured below starts slightly
        // late. That is why the lower limit is 2800 ms and not the full 3000. In the silent case
        // the client's own timeout is included as well, which only makes the interval longer.
        const DWORD asked = GetTickCount();
        CHECK(WaitDialogText(s, Hex(static_cast<LPCSTR>(c.text))) == Hex(static_cast<LPCSTR>(c.text)));
        const std::string notice = s.hall.WaitLog("\"WM_COPYDATA\"", 0, 25000);
        const DWORD told = GetTickCount();
        REQUIRE_FALSE(notice.empty());
        CHECK(Number(notice, "code") == 2);
        CHECK(Number(notice, "length") == 188);
        CHECK(PayloadInt(notice, 0) == 0);
        CHECK(PayloadInt(notice, 1) == 1001);
        CHECK(PayloadInt(notice, 4) == c.major);
        CHECK(PayloadInt(notice, 8) == c.minor);
        if (c.rule)
            CHECK(told - asked >= 2800); // the pause, give or take the polls
        CHECK(s.WaitExit() != "running");
        // The process has already ended here, so a registration would be in the log by now and 100
        // ms is enough.
        CHECK(s.hall.WaitLog("\"0x9105\"", 0, 100).empty()); // no main window
    }
}

TEST_CASE("Through the hall's SOCKS5 proxy the check passes; an unreachable proxy is named and the server sees nothing")
{
    {
        Scenario s;
        CProxyPeer proxies;
        REQUIRE(proxies.Start());
        const int proxy = proxies.StartProxy("dante", s.server.Port());
        REQUIRE(proxy > 0);
        // Set before the client starts, so that its first connection can already use the proxy.
        // The two dashes stand where the second half of the test gives a user name and a password.
        REQUIRE(s.hall.Ok("proxy 1 " + std::to_string(proxy) + " 3 127.0.0.1 - -"));
        s.Start(s.Record(s.server.Port()));
        const std::string registered = s.hall.WaitLog("\"0x9105\"", 0, 15000);
        REQUIRE_FALSE(registered.empty());
        REQUIRE(s.hall.Ok("close " + std::to_string(Number(registered, "wParam"))));
        CHECK(s.WaitExit() != "running");
    }
    {
        Scenario s;
        const int proxy = ClosedPort();
        REQUIRE(s.hall.Ok("proxy 1 " + std::to_string(proxy) + " 3 127.0.0.1 alice s3cret"));
        s.Start(s.Record(s.server.Port()));
        // With 1 and a host the text is about the proxy; the direct failure in the test above uses
        // 0 and an empty host.
        const CString text = ConnectFailureText(1, "127.0.0.1");
        CHECK(WaitDialogText(s, Hex(static_cast<LPCSTR>(text))) == Hex(static_cast<LPCSTR>(text)));
        const std::string notice = s.hall.WaitLog("\"WM_COPYDATA\"", 0, 15000);
        REQUIRE_FALSE(notice.empty());
        CHECK(PayloadInt(notice, 4) == 0);
        CHECK(s.WaitExit() != "running");
        // The record carries the port of a server that is really listening, so a fallback to a
        // direct connection would have succeeded and shown up as session 1.
        CHECK(s.server.Command("session 1 200") != "ok 1"); // no direct attempt
    }
}

TEST_CASE("A record of 8 fields: the question; No ends the client, Yes starts the hall program as well")
{
    for (const bool yes : {false, true}) {
        CAPTURE(yes);
        Scenario s;
        // The recorder writes beside itself.
        const std::string recorderLog = "C:\\rilo-hall\\urlrecorder.log";
        // Removed in both rounds: a log left by an earlier run would look like a started hall
        // program and fail the No round.
        DeleteFileA(recorderLog.c_str());
        // The hall program is a recorder of the command line it gets.
        REQUIRE(CopyFileA(WindowsPath(RILO_URL_RECORDER).c_str(), "C:\\rilo-hall\\hall.exe", FALSE));
        // The record stops after its eighth field; the restart test below passes a longer one with
        // four more.
        s.Start("7|127.0.0.1|3|" + s.hall.Window() + "|4|1001|12|2");
        const std::string box = s.WaitVisibleWindow("#32770", 10000);
        REQUIRE_FALSE(box.empty());
        // 0xFFFF is the id -1 that a message box gives its static text.
        const auto question = s.hall.Child(box, 0xFFFF);
        CHECK(question.textHex == Hex(TEXT_START_HALL));
        const auto button = s.hall.Child(box, yes ? IDYES : IDNO);
        REQUIRE_FALSE(button.window.empty());
        REQUIRE(s.hall.Ok("click " + button.window));
        CHECK(s.WaitExit() != "running");
        std::string started;
        // Yes gets up to 5 s for the program to start and write its log. No waits only half a
        // second, enough to notice a start that should not happen without slowing the test much.
        for (int i = 0; i < (yes ? 100 : 10); ++i) {
            FILE* f = std::fopen(recorderLog.c_str(), "rb");
            if (f) {
                // Starts empty, so a log that exists but has nothing in it yet counts as not
                // written and the polling continues.
                char line[512] = "";
                std::fgets(line, sizeof line, f);
                std::fclose(f);
                started = line;
                if (!started.empty())
                    break;
            }
            Sleep(50);
        }
        if (yes)
            CHECK_MESSAGE(started.find("\"C:\\rilo-hall\\hall.exe\"") == 0, started);
        else
            CHECK(started.empty());
    }
}

namespace {
// The quoted string after "key": in a JSON log line.
std::string Field(const std::string& line, const std::string& key)
{
    // The opening quote is part of the search, so a key with a bare number as its value is not
    // matched and gives an empty string.
    const std::string head = "\"" + key + "\":\"";
    const size_t at = line.find(head);
    if (at == std::string::npos)
        return "";
    const size_t end = line.find('"', at + head.size());
    return line.substr(at + head.size(), end - at - head.size());
}

bool WaitGone(const std::string& window, DWORD timeoutMs = 10000)
{
    const DWORD start = GetTickCount();
    while (IsWindow(ToWindow(window)) && GetTickCount() - start < timeoutMs)
        Sleep(50);
    // Asks again after the loop, so a window that closes right at the deadline still counts as
    // gone.
    return !IsWindow(ToWindow(window));
}
} // namespace

TEST_CASE("A signed URL: the hall's answer after 1 s signs it; one after 7 s is too late, the URL opens with an empty sign and the client goes on")
{
    // Declared before the scenario, so it is set up before the client starts and is destroyed
    // after it.
    CRecorderLog urls("startup-urls");
    Scenario s;
    REQUIRE(s.hall.Ok("whitelist 127.0.0.1"));
    s.Start(s.Record(s.server.Port()));
    const std::string registered = s.hall.WaitLog("\"0x9105\"", 0, 15000);
    REQUIRE_FALSE(registered.empty());
    const std::string frame = std::to_string(Number(registered, "wParam"));
    const auto button = s.hall.Child(frame, 104);
    REQUIRE_FALSE(button.window.empty());

    struct Round {
        const char* sign;
        int delayMs;
        const char* expectedUrl;
        const char* answerResult; // what the client answered the hall's WM_COPYDATA
    };
    const Round rounds[] = {
        {"s1gn", 1000, "http://127.0.0.1/result?r=1&uid=1001&sign=s1gn", "ok 1"},
        {"late", 7000, "http://127.0.0.1/result?r=1&uid=1001&sign=", "ok 0"},
        {"s3", 300, "http://127.0.0.1/result?r=1&uid=1001&sign=s3", "ok 1"}, // nothing broke
    };
    // Where each round starts reading the hall's log. Without it the second round would find the
    // first round's query and answer again.
    size_t from = 0;
    for (size_t i = 0; i < sizeof rounds / sizeof rounds[0]; ++i) {
        const Round& r = rounds[i];
        CAPTURE(i);
        REQUIRE(s.hall.Ok("answer 1001 " + std::to_string(r.delayMs) + " " + Hex(r.sign)));
        const DWORD clicked = GetTickCount();
        REQUIRE(s.hall.Ok("click " + button.window));
        const std::string query = s.hall.WaitLog("\"0x910C\"", from, 5000);
        REQUIRE_FALSE(query.empty());
        // The answer goes to the wait dialog, a window of the client.
        const std::string answerTo = std::to_string(Number(query, "wParam"));
        DWORD owner = 0;
        GetWindowThreadProcessId(ToWindow(answerTo), &owner);
        CHECK(std::to_string(owner) == s.pid);
        char cls[32] = "";
        GetClassNameA(ToWindow(answerTo), cls, sizeof cls);
        CHECK(std::string(cls) == "#32770");
        // Only this round, with its 7 s delay, leaves the dialog up long enough to be read and
        // photographed reliably.
        if (i == 1) {
            // While the UI thread waits, the wait dialog shows what opens.
            const CString opening = OpeningUrlText("http://127.0.0.1/result?r=1");
            CHECK(s.hall.Child(answerTo, 1009).textHex == Hex(static_cast<LPCSTR>(opening)));
            const std::string shot = std::string(RILO_TEST_OUTPUT) + "/startup-sign-wait.png";
            CHECK(s.hall.Command("shot " + answerTo + " " + WindowsPath(shot)).compare(0, 3, "ok ") == 0);
        }

        // The log is read by position, one URL per round, so an extra or missing URL would shift
        // the later rounds and fail them.
        CHECK(urls.WaitUrl(i, 10000) == r.expectedUrl);
        const DWORD opened = GetTickCount() - clicked;
        // The late answer is due at 7 s, yet the URL has to open without it after about 6 s.
        // Answers after 1 s and 0.3 s must end the wait early, hence the limit of 5 s for them.
        if (r.delayMs > 6000)
            CHECK(opened >= 5800); // the whole wait, and no longer than it
        else
            CHECK(opened < 5000);
        // In the late round this entry comes after the URL has opened, so it is waited for before
        // the log position moves on; otherwise it would be taken for the next round's answer.
        const std::string answered = s.hall.WaitLog("\"answered\"", from, 10000);
        REQUIRE_FALSE(answered.empty());
        CHECK(Field(answered, "result") == r.answerResult);
        from = s.hall.LogCount();
    }

    REQUIRE(s.hall.Ok("close " + frame));
    const std::string notice = s.hall.WaitLog("\"WM_COPYDATA\"", from);
    REQUIRE_FALSE(notice.empty());
    CHECK(Number(notice, "code") == 2);
    CHECK(s.WaitExit() == "0");
}

TEST_CASE("The restart: the client starts itself again as a player with field 9 set, and the new one registers")
{
    Scenario s;
    // A watcher's record: the relaunch makes it a player's.
    s.Start("7|127.0.0.1|3|" + s.hall.Window() + "|4|1001|12|2|1|0|Harness|" + std::to_string(s.server.Port()));
    const std::string first = s.hall.WaitLog("\"0x9105\"", 0, 15000);
    REQUIRE_FALSE(first.empty());
    const std::string frame = std::to_string(Number(first, "wParam"));
    // Fields are counted from zero here: in the record above, field 8 is the 1 that makes a
    // watcher and field 9 is the 0 after it.
    CHECK(s.hall.Child(frame, 106).textHex == Hex("watcher 1 field9 0"));
    // Taken before the click, so the second registration cannot be missed and the first is not
    // found again.
    const size_t before = s.hall.LogCount();
    REQUIRE(s.hall.Ok("click " + s.hall.Child(frame, 105).window));

    CHECK(s.WaitExit() == "0");
    const std::string second = s.hall.WaitLog("\"0x9105\"", before, 20000);
    REQUIRE_FALSE(second.empty());
    const std::string again = std::to_string(Number(second, "wParam"));
    // The new process ends with the test, whatever happens below.
    DWORD pid = 0;
    GetWindowThreadProcessId(ToWindow(again), &pid);
    // A failed REQUIRE leaves the test by an exception, and this destructor still runs then. It
    // terminates the process only if a zero-length wait shows it is still running, and closes the
    // handle either way.
    struct Ender {
        HANDLE process;
        ~Ender()
        {
            if (process && WaitForSingleObject(process, 0) != WAIT_OBJECT_0)
                TerminateProcess(process, 99);
            if (process)
                CloseHandle(process);
        }
    } ender{OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, pid)};
    REQUIRE(ender.process);
    CHECK(std::to_string(pid) != s.pid);
    CHECK(again != frame);
    CHECK(Number(second, "lParam") == 12);
    CHECK(s.hall.Child(again, 106).textHex == Hex("watcher 0 field9 1"));
    // Session 1 belonged to the first client, so a second session shows that the new process
    // connected as well.
    CHECK(s.server.Command("session 2 5000") == "ok 2"); // it checked its version too
    // The first one told the hall nothing: it was about to start again.
    for (size_t i = before; i < s.hall.LogCount(); ++i)
        CHECK(s.hall.Command("log " + std::to_string(i)).find("\"WM_COPYDATA\"") == std::string::npos);

    REQUIRE(s.hall.Ok("close " + again));
    // The loop above found no such notice since the restart, so the first match from the same
    // position belongs to the new client.
    const std::string notice = s.hall.WaitLog("\"WM_COPYDATA\"", before, 10000);
    REQUIRE_FALSE(notice.empty());
    CHECK(Number(notice, "wParam") == Number(second, "wParam"));
    CHECK(PayloadInt(notice, 5) == 0); // the watcher flag: a player now
    // Waits on the handle opened above, because the scenario's own process id is that of the first
    // client.
    CHECK(WaitForSingleObject(ender.process, 10000) == WAIT_OBJECT_0);
    CHECK(WaitGone(again));
}
