// The card table's painting under Wine at 796 x 720 with 52 cards on the
// table (three hands of backs and mine face up), into a shown window: a full
// repaint through the off-screen picture, the repaint of one played area
// (alone, and as a full paint clipped to it), and the deal: the full pile,
// and the repaint of one dealt card.
#include "game/CardArea.h"
#include "game/DealPile.h"
#include "game/SeatState.h"
#include "game/TableDeal.h"
#include "game/TablePainter.h"
#include "game/TableState.h"
#include "tests/game/FakeTableView.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
const int kW = 796;
const int kH = 720;

double NowMs()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

template <class Step>
void Measure(const char* name, int runs, Step step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = NowMs();
        step();
        GdiFlush();
        times.push_back(NowMs() - start);
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    printf("%-34s runs %4d  median %7.3f ms  mean %7.3f ms  p90 %7.3f ms  max %7.3f ms\n", name, runs,
        times[times.size() / 2], sum / times.size(), times[times.size() * 9 / 10], times.back());
}

HWND MakeWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TablePaintBench";
    RegisterClassA(&wc);
    RECT r = {0, 0, kW, kH};
    AdjustWindowRect(&r, WS_POPUP, FALSE);
    HWND window = CreateWindowA("TablePaintBench", "table", WS_POPUP | WS_VISIBLE, 0, 0, r.right - r.left,
        r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    return window;
}
} // namespace

int main()
{
    CFakeTableView view(kW, kH);
    view.m_nChair = 2;
    CCardArea area;
    CSeatState seats;
    CTableState state;
    CTablePainter painter;
    area.InitHandSlots();
    area.InitPlayedSlots();
    const int backs[13] = {};
    for (int seat = 0; seat < 3; ++seat)
        area.SetHandFromList(seat, 13, backs);
    const int mine[13] = {1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 45, 49};
    area.SetHandFromList(SEAT_ME, 13, mine);
    area.SortHighToLow(SEAT_ME);
    const char* const names[4] = {"north", "east", "south", "west"};
    seats.LoadPlayers(names);
    seats.StartClockForCurrent(SEAT_TOP, 30);
    state.GetRecord().nBaseScore = 1234;
    if (!painter.LoadCards(RILO_CARD_LIBRARY) || !painter.LoadPictures(GetModuleHandleA(nullptr))) {
        printf("the card library or the pictures are missing\n");
        return 1;
    }
    TableScene scene = {};
    scene.pArea = &area;
    scene.pSeats = &seats;
    scene.pState = &state;
    scene.bBadge = TRUE;
    scene.crBanker = 0x004080;

    HWND window = MakeWindow();
    HDC dc = window ? GetDC(window) : nullptr;
    if (!dc) {
        printf("no window to paint on\n");
        return 1;
    }
    painter.Paint(dc, kW, kH, scene); // the off-screen picture made once
    Measure("full repaint, 52 cards", 300, [&] { painter.Paint(dc, kW, kH, scene); });
    // The same split: the table into the off-screen picture, and its copy.
    Measure("  of it the off-screen drawing", 300, [&] { painter.DrawScene(painter.GetFrame(), scene); });
    Measure("  of it the copy to the window", 300,
        [&] { BitBlt(dc, 0, 0, kW, kH, painter.GetFrame()->m_hDC, 0, 0, SRCCOPY); });
    const int played[13] = {2, 15, 28, 41, 6, -1, -1, -1, -1, -1, -1, -1, -1};
    area.SetPlayedCards(SEAT_RIGHT, 5, played);
    Measure("partial repaint, 5 played cards", 1000, [&] { painter.RepaintPlayed(dc, scene, SEAT_RIGHT); });
    // A window's paint of a small invalid rectangle: the table's drawing
    // clipped to it (a play makes several before its cards show).
    CRect invalid;
    area.GetPlayedRect(SEAT_RIGHT, invalid);
    Measure("clipped repaint, a played area", 1000, [&] {
        IntersectClipRect(dc, invalid.left, invalid.top, invalid.right, invalid.bottom);
        painter.Paint(dc, kW, kH, scene);
        SelectClipRgn(dc, nullptr);
    });

    // The deal: the full pile painted, then one card at a time.
    CDealPile pile;
    TableStatusRecord& record = state.GetRecord();
    std::copy(mine, mine + 13, record.anOwnCards);
    BeginDeal(record, area, pile);
    scene.pPile = &pile;
    Measure("full repaint, pile of 52", 300, [&] { painter.Paint(dc, kW, kH, scene); });
    Measure("deal step repaint", 520, [&] {
        DealStep step;
        if (!pile.DealOne(step)) {
            BeginDeal(record, area, pile);
            painter.Paint(dc, kW, kH, scene);
            pile.DealOne(step);
        }
        ApplyDealStep(step, area);
        painter.RepaintDealStep(dc, scene, step);
    });
    ReleaseDC(window, dc);
    DestroyWindow(window);
    return 0;
}
