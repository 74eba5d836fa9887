// The hall stand-in under Wine against a small probe client: the files it
// writes, starting the client as the hall does, the messages it logs, the
// payloads it sends, its answer to a query, and reading and pressing the
// client's windows as a user would.
#include "foundation/Helpers.h"
#include "controls/HostWhitelist.h"
#include "framework/HallFiles.h"
#include "framework/SharedValues.h"
#include "tests/support/HallStandIn.h"

#include <doctest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace hallstandin;

namespace {
std::string LogPath() { return std::string(RILO_TEST_OUTPUT) + "/hall-standin-log.jsonl"; }

std::string ProbeExe()
{
    char folder[MAX_PATH];
    REQUIRE(GetModuleFolder(folder, sizeof folder));
    return std::string(folder) + "hall_probe.exe";
}

std::string WaitText(CHallStandIn& hall, const std::string& control, const std::string& hex)
{
    std::string got;
    for (int i = 0; i < 60; ++i) {
        got = hall.Command("text " + control);
        if (got == "ok " + hex)
            break;
        Sleep(50);
    }
    return got;
}
} // namespace

TEST_CASE("the hall stand-in starts a client as the hall does, logs it, talks to it and works its windows")
{
    WSADATA wsa;
    REQUIRE(WSAStartup(MAKEWORD(2, 2), &wsa) == 0);
    CHallStandIn hall;
    REQUIRE(hall.Start(WindowsPath(LogPath())));

    // The hall's files.
    REQUIRE(hall.Command("setup C:\\rilo-hall\\hall.exe") == "ok C:\\rilo-hall\\");
    CHECK(std::string(GetHallExePath()) == "C:\\rilo-hall\\hall.exe");
    for (const char* folder : {"C:\\rilo-hall\\Share\\Image\\portrait", "C:\\rilo-hall\\Share\\Image\\face",
             "C:\\rilo-hall\\Share\\advert"}) {
        CAPTURE(folder);
        const DWORD attributes = GetFileAttributesA(folder);
        CHECK(attributes != INVALID_FILE_ATTRIBUTES);
        CHECK((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    }
    REQUIRE(hall.Ok("proxy 1 1081 3 127.0.0.1 alice -"));
    char host[32] = {}, password[32] = "x";
    GetPrivateProfileStringA("PROXY", "Host", "", host, sizeof host, "C:\\rilo-hall\\RuvuZovi.ini");
    GetPrivateProfileStringA("PROXY", "pwd", "none", password, sizeof password, "C:\\rilo-hall\\RuvuZovi.ini");
    CHECK(std::string(host) == "127.0.0.1");
    CHECK(std::string(password).empty());
    CHECK(GetPrivateProfileIntA("PROXY", "Port", 0, "C:\\rilo-hall\\RuvuZovi.ini") == 1081);
    REQUIRE(hall.Ok("file Share\\Image\\portrait\\7_0.bmp 424d00"));
    REQUIRE(hall.Ok("whitelist 127.0.0.1 Adverts.Example.test"));
    {
        // The product's own reader, with the key from the shared values.
        FILE* f = std::fopen("C:\\rilo-hall\\Share\\advert\\domain.dat", "rb");
        REQUIRE(f);
        CStringList hosts;
        ReadWhitelist(
            GetSharedValues().whitelistKey,
            [](void* source, BYTE* buffer, size_t size) { return std::fread(buffer, 1, size, static_cast<FILE*>(source)); },
            f, hosts);
        std::fclose(f);
        REQUIRE(hosts.GetCount() == 2);
        POSITION at = hosts.GetHeadPosition();
        CHECK(hosts.GetNext(at) == "127.0.0.1");
        CHECK(hosts.GetNext(at) == "adverts.example.test");
    }
    CHECK(GetFileAttributesA("C:\\rilo-hall\\Share\\Image\\portrait\\7_0.bmp") != INVALID_FILE_ATTRIBUTES);

    // Started with only the quoted record; it registers its window (table 5)
    // and asks a query, which is answered after 300 ms.
    REQUIRE(hall.Ok("answer 42 300 " + Hex("sign-text")));
    const std::string record = "7|127.0.0.1|3|" + hall.Window() + "|0|42|5|2|0|0|Probe table|31368|4|64|0";
    const std::vector<std::string> started = Words(hall.Command("start " + ProbeExe() + " " + record));
    REQUIRE(started.size() == 2);
    REQUIRE(started[0] == "ok");
    const std::string pid = started[1];
    const std::string registered = hall.WaitLog("\"0x9105\"");
    REQUIRE_FALSE(registered.empty());
    CHECK(Number(registered, "lParam") == 5);
    CHECK(Number(registered, "t") > 0);
    const std::string probe = std::to_string(Number(registered, "wParam"));
    const std::string query = hall.WaitLog("\"0x910C\"");
    REQUIRE_FALSE(query.empty());
    CHECK(Number(query, "wParam") == Number(registered, "wParam"));
    CHECK(Number(query, "lParam") == 0x4321);

    // Its top-level window, by process.
    const std::vector<std::string> windows = Words(hall.Command("windows " + pid));
    REQUIRE(windows.size() >= 2);
    bool listed = false;
    for (const std::string& w : windows)
        listed = listed || w == probe + ":1:RiloHallProbe:" + Hex("Probe table");
    CHECK(listed);

    // The query's answer reached it, deciphered, with its token.
    const auto answer = hall.Child(probe, 106);
    REQUIRE_FALSE(answer.window.empty());
    CHECK(WaitText(hall, answer.window, Hex("sign-text 4321")) == "ok " + Hex("sign-text 4321"));
    CHECK_FALSE(hall.WaitLog("\"answered\":17185").empty());

    // A payload enciphered with the hall key: the client deciphers the same bytes.
    const std::string plain = "0102030405060708090a0b0c0d0e0f10111213";
    REQUIRE(hall.Command("send - 1 " + plain) == "ok 1");
    const auto shown = hall.Child(probe, 101);
    REQUIRE_FALSE(shown.window.empty());
    const std::string expected = Hex("1:" + plain + std::string(26, '0'));
    CHECK(WaitText(hall, shown.window, expected) == "ok " + expected);

    // Reading a rich edit and a list through the client's memory.
    const auto rich = hall.Child(probe, 104);
    CHECK(rich.className == "RichEdit20A");
    CHECK(hall.Command("richtext " + rich.window) == "ok " + Hex("rich \xC4\xE3\xBA\xC3"));
    const auto list = hall.Child(probe, 105);
    REQUIRE_FALSE(list.window.empty());
    CHECK(hall.Command("listtext " + list.window + " 0 1") == "ok " + Hex("cell1"));
    CHECK(hall.Command("listtext " + list.window + " 0 0") == "ok " + Hex("row0"));

    // Typing, and pressing a button (the client tells the hall: 0x9108 with my user id).
    const auto edit = hall.Child(probe, 103);
    REQUIRE_FALSE(edit.window.empty());
    REQUIRE(hall.Ok("type " + edit.window + " " + Hex("typed")));
    CHECK(WaitText(hall, edit.window, Hex("typed")) == "ok " + Hex("typed"));
    const auto button = hall.Child(probe, 102);
    REQUIRE_FALSE(button.window.empty());
    CHECK(button.textHex == Hex("Press"));
    REQUIRE(hall.Ok("click " + button.window));
    const std::string pressed = hall.WaitLog("\"0x9108\"");
    REQUIRE_FALSE(pressed.empty());
    CHECK(Number(pressed, "lParam") == 42);
    // And once more with the mouse, at the button's middle on the screen.
    RECT r = {};
    REQUIRE(GetWindowRect(ToWindow(button.window), &r));
    const size_t before = hall.LogCount();
    REQUIRE(hall.Ok("clickat " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2)));
    CHECK_FALSE(hall.WaitLog("\"0x9108\"", before).empty());

    const std::string shot = std::string(RILO_TEST_OUTPUT) + "/hall-standin-probe.png";
    CHECK(hall.Command("shot " + probe + " " + WindowsPath(shot)).compare(0, 3, "ok ") == 0);

    // Closing it: its status notice arrives as WM_COPYDATA 2, and it ends.
    REQUIRE(hall.Ok("close " + probe));
    const std::string notice = hall.WaitLog("\"WM_COPYDATA\"");
    REQUIRE_FALSE(notice.empty());
    CHECK(Number(notice, "code") == 2);
    CHECK(Number(notice, "length") == 188);
    CHECK(Number(notice, "wParam") == Number(registered, "wParam"));
    std::string exited;
    for (int i = 0; i < 100 && (exited = hall.Command("exited " + pid)) == "ok running"; ++i)
        Sleep(50);
    CHECK(exited == "ok 7");
    const std::string count = std::to_string(hall.LogCount());
    hall.Stop();
    // The same lines went to the log file, one JSON object each.
    FILE* f = std::fopen(WindowsPath(LogPath()).c_str(), "r");
    REQUIRE(f);
    int lines = 0;
    char line[8192];
    while (std::fgets(line, sizeof line, f)) {
        ++lines;
        CHECK(line[0] == '{');
        CHECK(std::string(line).find("}\n") != std::string::npos);
    }
    std::fclose(f);
    CHECK(std::to_string(lines) == count);
    WSACleanup();
}
