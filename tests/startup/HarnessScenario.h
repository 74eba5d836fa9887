// One end-to-end scenario of the harness client: the hall stand-in that
// starts it and the server stand-in it connects to, both on 127.0.0.1, with
// the helpers the scenarios share to read what the hall is told and what the
// client's windows show.
#pragma once

#include "foundation/Helpers.h"
#include "tests/net/StandIn.h"
#include "tests/support/HallStandIn.h"

#include <doctest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace harness {
using namespace hallstandin;

inline std::string Folder()
{
    char folder[MAX_PATH];
    REQUIRE(GetModuleFolder(folder, sizeof folder));
    return folder;
}

inline std::string HarnessExe() { return Folder() + "startup_harness.exe"; }
// The harness whose frame carries the framework's real panes.
inline std::string PanesHarnessExe() { return Folder() + "panes_harness.exe"; }

inline std::string FromHex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

inline std::string HexOf(const std::vector<BYTE>& bytes) { return Hex(std::string(bytes.begin(), bytes.end())); }

// The little-endian int at offset of the bytes, -1 past their end.
inline i32 IntAt(const std::string& bytes, size_t offset)
{
    if (bytes.size() < offset + 4)
        return -1;
    u32 v = 0;
    for (int b = 3; b >= 0; --b)
        v = (v << 8) | static_cast<BYTE>(bytes[offset + static_cast<size_t>(b)]);
    return static_cast<i32>(v);
}

// A request the server stand-in received.
struct Request {
    int id = 0;
    std::string body;
};

// The int at index i of a logged payload (hex of little-endian ints).
inline long long PayloadInt(const std::string& line, int index)
{
    const std::string key = "\"payload\":\"";
    const size_t at = line.find(key);
    if (at == std::string::npos || line.size() < at + key.size() + 8 * (index + 1))
        return -1;
    const std::string hex = line.substr(at + key.size() + 8 * index, 8);
    unsigned long value = 0;
    for (int b = 3; b >= 0; --b)
        value = (value << 8) | std::stoul(hex.substr(2 * b, 2), nullptr, 16);
    return static_cast<long>(value);
}

struct Scenario {
    CHallStandIn hall;
    CStandIn server;
    std::string pid;
    HANDLE hallProcess = nullptr;

    // The server stand-in with its modules (the game's table: "framework table");
    // both stand-ins stop by themselves after their lifetime (0: the usual).
    explicit Scenario(const std::string& modules = "framework", int lifetimeSeconds = 0)
    {
        WSADATA wsa;
        REQUIRE(WSAStartup(MAKEWORD(2, 2), &wsa) == 0);
        REQUIRE(hall.Start("", lifetimeSeconds ? lifetimeSeconds : 90));
        DWORD hallPid = 0;
        GetWindowThreadProcessId(ToWindow(hall.Window()), &hallPid);
        hallProcess = OpenProcess(SYNCHRONIZE, FALSE, hallPid);
        REQUIRE(hall.Command("setup C:\\rilo-hall\\hall.exe") == "ok C:\\rilo-hall\\");
        REQUIRE(hall.Ok("proxy 0 1080 3 - - -")); // direct, whatever an earlier test left
        REQUIRE(server.StartWithProductKey(modules, lifetimeSeconds ? lifetimeSeconds + 30 : 120));
    }
    ~Scenario()
    {
        hall.Stop();
        // Its windows are gone before the next GUI test makes its own on
        // another display.
        if (hallProcess) {
            WaitForSingleObject(hallProcess, 10000);
            CloseHandle(hallProcess);
        }
        server.Stop();
        WSACleanup();
    }
    std::string Record(int port) const
    {
        return "7|127.0.0.1|3|" + hall.Window() + "|4|1001|12|2|0|0|Harness|" + std::to_string(port);
    }
    void Start(const std::string& record, const std::string& exe = HarnessExe())
    {
        const std::vector<std::string> started = Words(hall.Command("start " + exe + " " + record));
        REQUIRE(started.size() == 2);
        REQUIRE(started[0] == "ok");
        pid = started[1];
    }
    // The exit code once the process ended; "running" after the time.
    std::string WaitExit(DWORD timeoutMs = 10000)
    {
        std::string exited;
        const DWORD start = GetTickCount();
        while ((exited = hall.Command("exited " + pid)) == "ok running" && GetTickCount() - start < timeoutMs)
            Sleep(50);
        return exited.substr(3);
    }
    std::vector<Request> Requests()
    {
        std::vector<Request> out;
        const std::vector<std::string> count = Words(server.Command("requests"));
        const int n = count.size() == 2 ? std::stoi(count[1]) : 0;
        for (int i = 1; i <= n; ++i) {
            const std::vector<std::string> r = Words(server.Command("request " + std::to_string(i) + " 1000"));
            if (r.size() == 5)
                out.push_back({std::stoi(r[2]), r[4] == "-" ? "" : FromHex(r[4])});
        }
        return out;
    }
    std::vector<Request> RequestsOf(int id)
    {
        std::vector<Request> out;
        for (const Request& r : Requests())
            if (r.id == id)
                out.push_back(r);
        return out;
    }
    std::vector<Request> WaitRequests(int id, size_t count, DWORD timeoutMs = 10000)
    {
        const DWORD start = GetTickCount();
        std::vector<Request> got;
        while ((got = RequestsOf(id)).size() < count && GetTickCount() - start < timeoutMs)
            Sleep(100);
        return got;
    }
    // The client's visible top-level window of the class, "" when none.
    std::string VisibleWindow(const std::string& className)
    {
        for (const std::string& w : Words(hall.Command("windows " + pid))) {
            const std::vector<std::string> parts = [&] {
                std::vector<std::string> out;
                size_t from = 0;
                for (size_t at; (at = w.find(':', from)) != std::string::npos; from = at + 1)
                    out.push_back(w.substr(from, at - from));
                out.push_back(w.substr(from));
                return out;
            }();
            if (parts.size() >= 3 && parts[1] == "1" && parts[2] == className)
                return parts[0];
        }
        return "";
    }
    std::string WaitVisibleWindow(const std::string& className, DWORD timeoutMs = 10000)
    {
        const DWORD start = GetTickCount();
        std::string w;
        while ((w = VisibleWindow(className)).empty() && GetTickCount() - start < timeoutMs)
            Sleep(50);
        return w;
    }
};

// The URL recorder's log (the tests' browser), through the environment that
// the hall stand-in and the client inherit, named after the test; removed
// at the end.
struct CRecorderLog {
    std::string path;
    explicit CRecorderLog(const std::string& name)
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        path = std::string(temp) + name + "-" + std::to_string(GetCurrentProcessId()) + ".log";
        DeleteFileA(path.c_str());
        SetEnvironmentVariableA("RILO_URL_LOG", path.c_str());
    }
    ~CRecorderLog()
    {
        SetEnvironmentVariableA("RILO_URL_LOG", nullptr);
        DeleteFileA(path.c_str());
    }
    // The URL the browser was given on line `index`, "" when it did not
    // come within the time.
    std::string WaitUrl(size_t index, DWORD timeoutMs)
    {
        const DWORD start = GetTickCount();
        do {
            std::vector<std::string> lines;
            if (FILE* f = std::fopen(path.c_str(), "rb")) {
                char line[2048];
                while (std::fgets(line, sizeof line, f)) {
                    std::string text = line;
                    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                        text.pop_back();
                    lines.push_back(text);
                }
                std::fclose(f);
            }
            if (lines.size() > index) {
                const size_t at = lines[index].find(" http");
                return at == std::string::npos ? lines[index] : lines[index].substr(at + 1);
            }
            Sleep(50);
        } while (GetTickCount() - start < timeoutMs);
        return "";
    }
};
} // namespace harness
