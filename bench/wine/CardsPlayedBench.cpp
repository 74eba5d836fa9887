// From a robot's play leaving the server stand-in to the client's table
// showing it on the screen, under Wine: the real client at a table of the
// stand-in's robots, the robot at chair 3 (my left seat) held back until the
// bench lets it play. Per sample:
//   t0  the bench sends "table-idle -": the stand-in lets the robot play and
//       pushes NTF_CARDS_PLAYED before it answers;
//   t1  the answer is back (so the notification left before t1);
//   t2  the first poll of the screen (a BitBlt of the left seat's played
//       cards from the screen DC, from this process) that differs.
// t2 - t0 bounds the latency from above, t2 - t1 from below (less the poll
// step); all on this process's performance counter. It prints figures only.
#include "tests/afx/AfxTestSupport.h"
#include "tests/client/RoundScenario.h"

#include <algorithm>
#include <cstdio>

using namespace client;

namespace {
// A rectangle of the screen, read as a user's screen shows it.
struct ScreenArea {
    RECT r;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = nullptr;
    explicit ScreenArea(const RECT& area) : r(area)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = r.right - r.left;
        info.bmiHeader.biHeight = -(r.bottom - r.top);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(memory, bitmap);
    }
    ~ScreenArea()
    {
        DeleteDC(memory);
        DeleteObject(bitmap);
        ReleaseDC(nullptr, screen);
    }
    std::vector<DWORD> Read()
    {
        BitBlt(memory, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
        GdiFlush();
        const DWORD* p = static_cast<const DWORD*>(bits);
        return std::vector<DWORD>(p, p + (r.right - r.left) * (r.bottom - r.top));
    }
};

void Print(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    std::printf("%-52s p50 %6.2f ms  p90 %6.2f ms  min %6.2f  max %6.2f  mean %6.2f  (%zu)\n", what,
        ms[ms.size() / 2], ms[(ms.size() * 9) / 10], ms.front(), ms.back(), sum / ms.size(), ms.size());
}

bool ChairOnTurn(RoundScenario& s, int chair, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        const std::vector<std::string> state = s.RoundState();
        if (state.size() == 5 && state[2] == "0" && state[3] == std::to_string(chair))
            return true;
        if ((state.size() == 5 && state[2] == "1") || GetTickCount() - start > timeoutMs)
            return false;
        Sleep(20);
    }
}
} // namespace

TEST_CASE("A robot's play from the stand-in to the screen")
{
    const int wanted = 40;
    RoundScenario s("turn=30 seed=1", 600);
    REQUIRE(s.server.Command("table-idle 3") == "ok");
    s.Deal(RobotLeadsDeal());
    s.StartClient();
    s.EnterWithRobots();
    std::vector<double> upper, lower, control, poll;
    for (int round = 1; upper.size() < static_cast<size_t>(wanted) && round <= 20; ++round) {
        s.PressStart();
        REQUIRE(s.WaitVisible(ID_AUTO_ON, 20000));
        s.ClickButton(ID_AUTO_ON);
        REQUIRE(s.WaitVisible(ID_AUTO_OFF, 5000));
        // The left seat's played cards, right of its clock.
        const RECT pane = s.PaneRect();
        RECT area = Rect(140, pane.bottom / 2 - 20 - 48, 200, CARD_HEIGHT_PIXELS);
        MapWindowPoints(ToWindow(s.TablePane()), nullptr, reinterpret_cast<POINT*>(&area), 2);
        ScreenArea screen(area);
        while (upper.size() < static_cast<size_t>(wanted) && ChairOnTurn(s, 3, 15000)) {
            Sleep(400); // what went before is on the screen
            const std::vector<DWORD> before = screen.Read();
            const size_t plays = s.Plays(round).size();
            const double t0 = NowMs();
            REQUIRE(s.server.Command("table-idle -") == "ok");
            const double t1 = NowMs();
            REQUIRE(s.server.Command("table-idle 3") == "ok");
            double t2 = 0;
            int polls = 0;
            bool changed = false;
            while (!changed && NowMs() - t0 < 2000) {
                changed = screen.Read() != before;
                t2 = NowMs();
                ++polls;
            }
            // A pass leaves the played cards as they were: no sample.
            const std::vector<std::string> after = s.Plays(round);
            if (after.size() <= plays || after[plays].compare(0, 2, "3:") != 0)
                continue;
            REQUIRE(changed);
            upper.push_back(t2 - t0);
            lower.push_back(t2 - t1);
            control.push_back(t1 - t0);
            poll.push_back((t2 - t0) / polls);
        }
        if (upper.size() >= static_cast<size_t>(wanted))
            break;
        const std::string dialog = s.WaitResultDialog(90000);
        if (dialog.empty()) {
            MESSAGE("round " << round << " did not end: " << s.server.Command("table-round"));
            break;
        }
        s.PressResultOk(dialog);
        REQUIRE(s.WaitResultGone(5000));
        s.Deal(RobotLeadsDeal());
    }
    REQUIRE(upper.size() >= 5);
    std::printf("robot's NTF_CARDS_PLAYED to the screen (target under 30 ms), %zu plays\n"
                "(its hand lies face down: the game's pause for a play from an open hand is not in them):\n",
        upper.size());
    Print("  sent to screen updated (upper bound, t2 - t0)", upper);
    Print("  answered to screen updated (lower bound, t2 - t1)", lower);
    Print("  the control command's round trip (t1 - t0)", control);
    Print("  one screen poll", poll);
    CHECK(s.Faults() == "0");
}
