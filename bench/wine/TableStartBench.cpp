// The real client from the hall stand-in's CreateProcess to the first
// painted table after the round start: the start button pressed as soon as
// it shows, then the dealt table on the screen (my first turn's clock drawn
// at its place). The deal's own 52 pauses of 15 ms are part of it; the
// figures are printed with and without them. Warm, 5 runs; prints only.
#include "tests/client/TableScenario.h"

#include <algorithm>
#include <cstdio>

using namespace client;

namespace {
// Milliseconds; the figures are seconds long.
double NowMs() { return static_cast<double>(GetTickCount()); }

const double kDealPauses = 52 * 15;

void Print(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-52s p50 %7.1f ms  max %7.1f ms  (%zu runs)\n", what, ms[ms.size() / 2], ms.back(), ms.size());
    for (double& m : ms)
        m -= kDealPauses;
    std::printf("%-52s p50 %7.1f ms  max %7.1f ms\n", "  ... less the deal's 52 x 15 ms", ms[ms.size() / 2], ms.back());
}

// The frame's picture shows my clock with 30 (or 29, a second later).
bool DealtTablePainted(ClientScenario& s)
{
    if (!s.Visible(s.TableControl(ID_PASS)))
        return false;
    HWND pane = ToWindow(s.TablePane());
    RECT r;
    CPixels whole;
    if (!GetClientRect(pane, &r) || !CaptureClient(ToWindow(s.frame), whole))
        return false;
    POINT at = {r.right / 2 - 177, r.bottom - 180};
    MapWindowPoints(pane, ToWindow(s.frame), &at, 1);
    static const CPixels digits = ProgramPicture(ClientExe(), IDB_CLOCK_DIGITS);
    const int shown = ClockValue(whole, at.x, at.y, digits);
    return shown == 30 || shown == 29;
}
} // namespace

TEST_CASE("The client's start to the dealt table")
{
    const int runs = 5;
    std::vector<double> total, fromStart;
    for (int i = 0; i <= runs; ++i) { // the first run warms up
        ClientScenario s;
        REQUIRE(s.server.Command("table-config first-turn=30 turn=30") == "ok");
        // I hold card 1 and lead the first turn.
        std::string deal = "table-deal";
        for (int id : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 1,
                 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51})
            deal += " " + std::to_string(id);
        REQUIRE(s.server.Command(deal) == "ok");
        const double t0 = NowMs();
        s.StartClient();
        s.EnterWithRobots();
        while (!s.Visible(s.TableControl(ID_START)))
            Sleep(1);
        s.PressStart();
        const double t1 = NowMs();
        while (!DealtTablePainted(s)) {
            REQUIRE(NowMs() - t1 < 20000);
            Sleep(1);
        }
        const double t2 = NowMs();
        if (i > 0) {
            total.push_back(t2 - t0);
            fromStart.push_back(t2 - t1);
        }
    }
    Print("CreateProcess -> dealt table painted", total);
    Print("start pressed (round start) -> dealt table painted", fromStart);
}
