// The hall stand-in under Wine against a small probe client: the files it
// writes, starting the client as the hall does, the messages it logs, the
// payloads it sends, its answer to a query, and reading and pressing the
// client's windows as a user would.
#include "foundation/Helpers.h"
#include "framework/HallFiles.h"
#include "tests/support/PeerProcess.h"

#include <doctest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
std::string WindowsPath(std::string unixPath)
{
    for (char& c : unixPath)
        if (c == '/')
            c = '\\';
    return "Z:" + unixPath;
}

std::string Hex(const std::string& s)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    for (size_t at = 0; at < line.size();) {
        const size_t end = line.find(' ', at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? line.size() : end + 1;
    }
    return words;
}

// The number after "key": in a JSON line, or -1.
long long Number(const std::string& line, const std::string& key)
{
    const size_t at = line.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + key.size() + 3);
}

std::string LogPath() { return std::string(RILO_TEST_OUTPUT) + "/hall-standin-log.jsonl"; }

class CHallStandIn : public CPeerProcess {
public:
    bool Start()
    {
        std::string greeting;
        const std::string exe = WindowsPath(HALL_STANDIN_EXE);
        const std::string log = "--log " + WindowsPath(LogPath());
        if (!LaunchWin32(exe, "--control %d --lifetime 60 " + log, &greeting) || greeting.compare(0, 5, "hall ") != 0)
            return false;
        window = greeting.substr(5);
        return true;
    }
    // The first log line from index `from` on that holds `text`, within the time.
    std::string WaitLog(const std::string& text, size_t from = 0, DWORD timeoutMs = 5000)
    {
        const DWORD since = GetTickCount();
        do {
            const std::vector<std::string> count = Words(Command("count"));
            const size_t n = count.size() == 2 ? std::strtoul(count[1].c_str(), nullptr, 10) : 0;
            for (size_t i = from; i < n; ++i) {
                const std::string line = Command("log " + std::to_string(i));
                if (line.find(text) != std::string::npos)
                    return line.substr(3);
            }
            Sleep(50);
        } while (GetTickCount() - since < timeoutMs);
        return "";
    }
    // The child of the window with the control id, as "HWND:ID:CLASS:TEXT".
    std::vector<std::string> Child(const std::string& parent, int id)
    {
        for (const std::string& w : Words(Command("children " + parent))) {
            const size_t a = w.find(':');
            if (a != std::string::npos && std::atoi(w.c_str() + a + 1) == id) {
                std::vector<std::string> parts;
                for (size_t at = 0; at <= w.size();) {
                    const size_t end = w.find(':', at);
                    parts.push_back(w.substr(at, end == std::string::npos ? std::string::npos : end - at));
                    at = end == std::string::npos ? w.size() + 1 : end + 1;
                }
                return parts;
            }
        }
        return {};
    }
    std::string window;
};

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
    REQUIRE(hall.Start());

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
    CHECK(GetFileAttributesA("C:\\rilo-hall\\Share\\Image\\portrait\\7_0.bmp") != INVALID_FILE_ATTRIBUTES);

    // Started with only the quoted record; it registers its window (table 5)
    // and asks a query, which is answered after 300 ms.
    REQUIRE(hall.Ok("answer 42 300 " + Hex("sign-text")));
    const std::string record = "7|127.0.0.1|3|" + hall.window + "|0|42|5|2|0|0|Probe table|31368|4|64|0";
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
    REQUIRE(answer.size() == 4);
    CHECK(WaitText(hall, answer[0], Hex("sign-text 4321")) == "ok " + Hex("sign-text 4321"));
    CHECK_FALSE(hall.WaitLog("\"answered\":17185").empty());

    // A payload enciphered with the hall key: the client deciphers the same bytes.
    const std::string plain = "0102030405060708090a0b0c0d0e0f10111213";
    REQUIRE(hall.Command("send - 1 " + plain) == "ok 1");
    const auto shown = hall.Child(probe, 101);
    REQUIRE(shown.size() == 4);
    const std::string expected = Hex("1:" + plain + std::string(26, '0'));
    CHECK(WaitText(hall, shown[0], expected) == "ok " + expected);

    // Reading a rich edit and a list through the client's memory.
    const auto rich = hall.Child(probe, 104);
    REQUIRE(rich.size() == 4);
    CHECK(rich[2] == "RichEdit20A");
    CHECK(hall.Command("richtext " + rich[0]) == "ok " + Hex("rich \xC4\xE3\xBA\xC3"));
    const auto list = hall.Child(probe, 105);
    REQUIRE(list.size() == 4);
    CHECK(hall.Command("listtext " + list[0] + " 0 1") == "ok " + Hex("cell1"));
    CHECK(hall.Command("listtext " + list[0] + " 0 0") == "ok " + Hex("row0"));

    // Typing, and pressing a button (the client tells the hall: 0x9108 with my user id).
    const auto edit = hall.Child(probe, 103);
    REQUIRE(edit.size() == 4);
    REQUIRE(hall.Ok("type " + edit[0] + " " + Hex("typed")));
    CHECK(WaitText(hall, edit[0], Hex("typed")) == "ok " + Hex("typed"));
    const auto button = hall.Child(probe, 102);
    REQUIRE(button.size() == 4);
    CHECK(button[3] == Hex("Press"));
    REQUIRE(hall.Ok("click " + button[0]));
    const std::string pressed = hall.WaitLog("\"0x9108\"");
    REQUIRE_FALSE(pressed.empty());
    CHECK(Number(pressed, "lParam") == 42);
    // And once more with the mouse, at the button's middle on the screen.
    RECT r = {};
    const HWND buttonWindow = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoul(button[0].c_str(), nullptr, 10)));
    REQUIRE(GetWindowRect(buttonWindow, &r));
    const size_t before = std::strtoul(Words(hall.Command("count"))[1].c_str(), nullptr, 10);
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
    const std::string count = Words(hall.Command("count"))[1];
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
