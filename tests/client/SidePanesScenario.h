// The side panes and dialogs of the real client: a client that runs from a
// folder of its own (so its settings file is its own), the panes of the
// right column, the client's dialogs, and the mouse moved by the system's
// input as a user moves it.
#pragma once

#include "tests/client/ClientScenario.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace client {
enum {
    ID_OPERATE = 0xE900, // row 0 of the right column
    ID_RULES_BUTTON = 1001,
    ID_SETTINGS_BUTTON = 1002,
    ID_SPARE_BUTTON = 1003,
    ID_EXIT_BUTTON = 1004,
    ID_SOLO_1 = 1051,
    ID_SOLO_2 = 1052,
    ID_SOLO_0 = 1053,
    ID_SET_SILENCE = 1032,
    ID_SET_SELECT_SAME = 1033,
    ID_SET_REJECT_LOOK = 1067,
    ID_SET_SILENCE_PASS = 1069,
    ID_DETAILS_NAME = 1040,
    ID_DETAILS_REFRESH = 1035,
};

// The mouse, by the system's input: moved to a screen point, or pressed
// there and released at another.
inline void MouseTo(int x, int y)
{
    SetCursorPos(x, y);
    INPUT move = {};
    move.type = INPUT_MOUSE;
    move.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    move.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &move, sizeof move);
}

inline void MouseButton(DWORD flag)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flag;
    SendInput(1, &input, sizeof input);
}

inline void Drag(POINT from, POINT to)
{
    MouseTo(from.x, from.y);
    Sleep(100);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Sleep(100);
    for (int step = 1; step <= 4; ++step) {
        MouseTo(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
        Sleep(60);
    }
    MouseButton(MOUSEEVENTF_LEFTUP);
}

template <class Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs = 10000)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(50);
    }
    return true;
}

// A window's rectangle in its parent's client coordinates.
inline RECT RectInParent(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

inline int ClientWidth(HWND window)
{
    RECT r = {};
    GetClientRect(window, &r);
    return r.right;
}

// How many pixels of the picture have the colour (0x00RRGGBB as CPixels holds it).
inline int CountColour(const CPixels& pixels, DWORD rgb)
{
    int n = 0;
    for (DWORD p : pixels.bgra)
        n += (p & 0xFFFFFF) == rgb ? 1 : 0;
    return n;
}

inline DWORD PixelOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

struct SidePanesScenario : ClientScenario {
    HWND Frame() { return ToWindow(frame); }
    HWND RightColumn() { return GetDlgItem(GetDlgItem(Frame(), ID_PANE), ID_RIGHT); }
    HWND TableWindow() { return GetDlgItem(GetDlgItem(Frame(), ID_PANE), ID_PANE); }
    HWND Operate() { return GetDlgItem(RightColumn(), ID_OPERATE); }
    HWND Advert() { return GetDlgItem(RightColumn(), ID_ADVERT); }
    HWND Players() { return GetDlgItem(RightColumn(), ID_PLAYERS); }
    HWND Chat() { return GetDlgItem(RightColumn(), ID_CHAT); }
    // The score board: the advert pane's list view.
    HWND ScoreList()
    {
        for (const CHallStandIn::Control& c : hall.Children(std::to_string(reinterpret_cast<UINT_PTR>(Advert()))))
            if (c.className == "SysListView32")
                return ToWindow(c.window);
        return nullptr;
    }
    std::string ListText(HWND list, int row, int column)
    {
        const std::string answer = hall.Command("listtext " + std::to_string(reinterpret_cast<UINT_PTR>(list)) + " " +
            std::to_string(row) + " " + std::to_string(column));
        return answer.compare(0, 3, "ok ") == 0 && answer != "ok -" ? FromHex(answer.substr(3)) : "";
    }
    // A visible top-level dialog of the client that holds the control; null when none came.
    HWND WaitDialogWith(int id, DWORD timeoutMs = 10000)
    {
        DialogSearch search = {static_cast<DWORD>(std::stoul(pid)), id, nullptr};
        WaitUntil([&] {
            EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        }, timeoutMs);
        return search.found;
    }
    struct DialogSearch {
        DWORD process;
        int id;
        HWND found;
    };
    static BOOL CALLBACK FindDialog(HWND h, LPARAM p)
    {
        DialogSearch& s = *reinterpret_cast<DialogSearch*>(p);
        DWORD process = 0;
        GetWindowThreadProcessId(h, &process);
        char name[16] = {};
        GetClassNameA(h, name, sizeof name);
        if (process == s.process && IsWindowVisible(h) && std::strcmp(name, "#32770") == 0 && GetDlgItem(h, s.id)) {
            s.found = h;
            return FALSE;
        }
        return TRUE;
    }
    // A real click at the middle of a window.
    void ClickWindow(HWND window)
    {
        RECT r;
        REQUIRE(GetWindowRect(window, &r));
        REQUIRE(hall.Ok("clickat " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2)));
    }
    // What a top-level window of the client shows, saved for a person to look at.
    CPixels ShotTopLevel(HWND window, const std::string& name)
    {
        CPixels pixels;
        REQUIRE(CaptureClient(window, pixels));
        CHECK(SavePng(pixels, TestOutputPath(name.c_str())));
        return pixels;
    }
};
} // namespace client
