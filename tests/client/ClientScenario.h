// One end-to-end scenario of the real client: the hall stand-in lays out its
// hall folder (with the card-face library) and starts Rilo.exe as the hall
// does; the server stand-in seats its robots at the other chairs. The
// helpers find the client's panes and read and drive them as a user would.
#pragma once

#include "tests/startup/FrameScenario.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestFolders.h"

#include <doctest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace client {
using namespace harness;

// Control ids of the client's windows.
enum {
    ID_PANE = 0xE900,     // the outer splitter, the table pane and the operation pane
    ID_RIGHT = 0xE901,    // the right column's splitter
    ID_ADVERT = 0xE910,   // row 1 of the right column
    ID_PLAYERS = 0xE920,  // row 2
    ID_CHAT = 0xE930,     // row 3
    ID_START = 1046,
    ID_PLAY = 1048,
    ID_PASS = 1049,
};
const char kFormClass[] = "#32770";

inline std::string ClientExe() { return WindowsPath(RILO_CLIENT_EXE); }

// Copies a folder with its subfolders (not a Rilo.ini: a copy starts with
// the settings its test gives it); false on the first failure.
inline bool CopyFolder(const std::string& from, const std::string& to)
{
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((from + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == ".." || name == "Rilo.ini")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = CopyFolder(from + "\\" + name, to + "\\" + name) && ok;
        else
            ok = CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE) && ok;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return ok;
}


// Rilo.exe with its skin library and skins in a temporary folder of this
// test process, so that its Rilo.ini is the test's own; removed at the end.
struct CClientCopy {
    std::string folder; // ends with a backslash

    explicit CClientCopy(const std::string& tag = "client")
    {
        char temp[MAX_PATH] = {};
        REQUIRE(GetTempPathA(MAX_PATH, temp) > 0);
        const std::string root = std::string(temp) + "rilo-" + tag + "-" + std::to_string(GetCurrentProcessId());
        RemoveTree(root + "\\");
        const std::string exe = ClientExe();
        REQUIRE(CopyFolder(exe.substr(0, exe.find_last_of("\\/")), root));
        folder = root + "\\";
    }
    ~CClientCopy() { RemoveTree(folder); }
    CClientCopy(const CClientCopy&) = delete;
    CClientCopy& operator=(const CClientCopy&) = delete;

    std::string Exe() const { return folder + "Rilo.exe"; }
    std::string Ini() const { return folder + "Rilo.ini"; }
    void WriteIni(const std::string& text) const
    {
        FILE* f = std::fopen(Ini().c_str(), "wb");
        REQUIRE(f);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // The file's text; "" when there is none.
    std::string ReadIni() const
    {
        std::string text;
        if (FILE* f = std::fopen(Ini().c_str(), "rb")) {
            char buffer[512];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                text.append(buffer, n);
            std::fclose(f);
        }
        return text;
    }
    int Setting(const char* key, int missing = -1) const
    {
        return static_cast<int>(GetPrivateProfileIntA("GAMESET", key, missing, Ini().c_str()));
    }
    void SetSetting(const char* key, int value) const
    {
        REQUIRE(WritePrivateProfileStringA("GAMESET", key, std::to_string(value).c_str(), Ini().c_str()));
    }
};

struct ClientScenario : FrameScenario {
    explicit ClientScenario(int lifetimeSeconds = 0) : FrameScenario("framework table", lifetimeSeconds)
    {
        REQUIRE(hall.Ok("copy " + WindowsPath(RILO_CARD_LIBRARY) + " qvcardres.dll"));
    }
    // Rilo.exe started by the hall with my record; the main window is known
    // once it registered with the hall.
    void StartClient(bool watcher = false, int optionWord2 = 0)
    {
        StartFrame(FullRecord(watcher, optionWord2), ClientExe());
    }
    // The hall's enter information with the robots seated; back once the
    // chat pane shows its welcome.
    void EnterWithRobots(EnterSetup setup = EnterSetup())
    {
        setup.robots = true;
        REQUIRE(hall.Ok("send - 1 " + HexOf(EnterPayload(setup))));
        const DWORD start = GetTickCount();
        while (ChatText().empty() && GetTickCount() - start < 15000)
            Sleep(50);
        REQUIRE_FALSE(ChatText().empty());
    }
    // The table pane: the first form below the outer splitter.
    std::string TablePane() { return hall.Child(frame, ID_PANE, kFormClass).window; }
    // A control of the table pane (its buttons), "" when it has none.
    std::string TableControl(int id) { return hall.Child(TablePane(), id).window; }
    std::string ChatText()
    {
        const std::string edit = hall.Child(frame, 1005).window;
        if (edit.empty())
            return "";
        const std::string answer = hall.Command("richtext " + edit);
        return answer.compare(0, 3, "ok ") == 0 && answer.size() > 3 && answer != "ok -" ? FromHex(answer.substr(3)) : "";
    }
    bool Visible(const std::string& window) { return window.empty() ? false : IsWindowVisible(ToWindow(window)) != 0; }
    bool WaitVisible(int id, DWORD timeoutMs = 10000)
    {
        const DWORD start = GetTickCount();
        while (!Visible(TableControl(id)))
            if (GetTickCount() - start > timeoutMs)
                return false;
            else
                Sleep(50);
        return true;
    }
    // A left click at a point of the table pane's client area, by the mouse.
    void ClickTable(int x, int y)
    {
        POINT p = {x, y};
        REQUIRE(ClientToScreen(ToWindow(TablePane()), &p));
        REQUIRE(hall.Ok("clickat " + std::to_string(p.x) + " " + std::to_string(p.y)));
    }
    // Presses the start button as a user does, then waits for the deal to
    // end with the game clock on my seat or another's.
    void PressStart()
    {
        REQUIRE(WaitVisible(ID_START));
        RECT r;
        REQUIRE(GetWindowRect(ToWindow(TableControl(ID_START)), &r));
        REQUIRE(hall.Ok("clickat " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2)));
    }
    // What a window shows (its client area), saved as name.png in the test
    // output for a person to look at.
    // The frame's picture is cut to the window: a pane's own DC cannot be
    // read from another process under this Wine.
    CPixels Shot(const std::string& window, const std::string& name)
    {
        const CPixels pixels = Picture(window);
        CHECK(SavePng(pixels, TestOutputPath(name.c_str())));
        return pixels;
    }
    CPixels ShotTable(const std::string& name) { return Shot(TablePane(), name); }
    // What a window shows, not saved.
    CPixels Picture(const std::string& window)
    {
        CPixels whole;
        REQUIRE(CaptureClient(ToWindow(frame), whole));
        RECT r;
        REQUIRE(GetClientRect(ToWindow(window), &r));
        MapWindowPoints(ToWindow(window), ToWindow(frame), reinterpret_cast<POINT*>(&r), 2);
        CPixels pixels;
        pixels.width = r.right - r.left;
        pixels.height = r.bottom - r.top;
        REQUIRE(r.left >= 0);
        REQUIRE(r.top >= 0);
        REQUIRE(r.right <= whole.width);
        REQUIRE(r.bottom <= whole.height);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels.bgra.push_back(whole.bgra[static_cast<size_t>(y) * whole.width + x]);
        return pixels;
    }
};
} // namespace client
