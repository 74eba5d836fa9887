// The client's start-up under Wine: from the hall stand-in's CreateProcess of
// the harness client, and of the game's client, to the version check passed
// and the main window registered with the hall (0x9105 in the hall's log),
// warm, 10 runs; beside it, what Wine needs to start and end an empty Win32
// program, and one that only asks for the screen's height (Wine's display
// driver starts with the first such call of any window program), measured
// the same way in the same run.
#include "tests/net/StandIn.h"
#include "tests/support/HallStandIn.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace hallstandin;

namespace {
double NowMs()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

std::string Started(CHallStandIn& hall, const std::string& exe, const std::string& record)
{
    const std::vector<std::string> words = Words(hall.Command("start " + exe + " " + record));
    return words.size() == 2 && words[0] == "ok" ? words[1] : "";
}

bool WaitExit(CHallStandIn& hall, const std::string& pid)
{
    for (int i = 0; i < 10000; ++i) {
        if (hall.Command("exited " + pid) != "ok running")
            return true;
        Sleep(1);
    }
    return false;
}

// From the hall's CreateProcess of the program to its end; -1 when it did not run.
double RunToEnd(CHallStandIn& hall, const char* exe, const std::string& record)
{
    const double start = NowMs();
    const std::string pid = Started(hall, WindowsPath(exe), record);
    if (pid.empty() || !WaitExit(hall, pid))
        return -1;
    return NowMs() - start;
}

// From the hall's CreateProcess of the client to its main window registered
// with the hall; the client is closed again. -1 when it did not register.
double RunToRegistered(CHallStandIn& hall, const char* exe, const std::string& record)
{
    const size_t from = hall.LogCount();
    const double start = NowMs();
    const std::string pid = Started(hall, WindowsPath(exe), record);
    // Looked for every millisecond, as the reference programs' ends are.
    const std::string registered = pid.empty() ? "" : hall.WaitLog("\"0x9105\"", from, 20000, 1);
    const double ms = NowMs() - start;
    if (registered.empty())
        return -1;
    hall.Ok("close " + std::to_string(Number(registered, "wParam")));
    WaitExit(hall, pid);
    return ms;
}

void Print(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s p50 %7.1f ms  max %7.1f ms  (%zu runs)\n", what, ms[ms.size() / 2], ms.back(), ms.size());
}
} // namespace

int main()
{
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    CHallStandIn hall;
    CStandIn server;
    // The game's client finds the card faces in the hall's folder.
    if (!hall.Start("", 300) || !server.StartWithProductKey("framework table", 300) ||
        hall.Command("setup C:\\rilo-hall\\hall.exe").compare(0, 3, "ok ") != 0 || !hall.Ok("proxy 0 1080 3 - - -") ||
        !hall.Ok("copy " + WindowsPath(RILO_CARD_LIBRARY) + " qvcardres.dll")) {
        std::printf("the stand-ins did not start\n");
        return 1;
    }
    const std::string record = "7|127.0.0.1|3|" + hall.Window() + "|4|1001|12|2|0|0|Bench|" + std::to_string(server.Port());
    const int runs = 10;
    std::vector<double> client, game, empty, screen;
    for (int i = 0; i <= runs; ++i) { // the first run warms up
        // The reference programs first: the clients start after the empty
        // program in every run.
        const double screenMs = RunToEnd(hall, SCREEN_QUERY_PROGRAM_EXE, record);
        const double emptyMs = RunToEnd(hall, EMPTY_PROGRAM_EXE, record);
        if (emptyMs < 0 || screenMs < 0) {
            std::printf("a reference program did not run\n");
            return 1;
        }
        const double clientMs = RunToRegistered(hall, STARTUP_HARNESS_EXE, record);
        const double gameMs = RunToRegistered(hall, RILO_CLIENT_EXE, record);
        if (clientMs < 0 || gameMs < 0) {
            std::printf("the %s did not register\n", clientMs < 0 ? "client" : "game's client");
            return 1;
        }
        if (i > 0) {
            client.push_back(clientMs);
            game.push_back(gameMs);
            empty.push_back(emptyMs);
            screen.push_back(screenMs);
        }
    }
    Print("client: CreateProcess -> 0x9105 logged", client);
    Print("game's client: CreateProcess -> 0x9105 logged", game);
    Print("empty Win32 program: start -> end", empty);
    Print("screen-height query program: start -> end", screen);
    std::vector<double> added, addedOverScreen, gameAdded;
    for (size_t i = 0; i < client.size(); ++i) {
        added.push_back(client[i] - empty[i]);
        addedOverScreen.push_back(client[i] - screen[i]);
        gameAdded.push_back(game[i] - empty[i]);
    }
    Print("the client's addition (per run)", added);
    Print("... over the screen-height query (per run)", addedOverScreen);
    Print("the game's client's addition (per run)", gameAdded);
    hall.Stop();
    server.Stop();
    return 0;
}
