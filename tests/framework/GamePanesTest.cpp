// The panes' bases on real windows: the form view's placement, sizes, erasing
// and showing; the table pane's cursors, clock, background and clean-up.
#include "afx/AfxDC.h"
#include "framework/GameFormView.h"
#include "framework/SkinLibrary.h"
#include "tests/framework/PanesTestSupport.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

namespace {
class CPlainPane : public CGameFormView {
public:
    CPlainPane() : CGameFormView(IDD_TEST_PANE) {}
};

// A top-level parent that panes are placed in.
struct CParent {
    CWnd wnd;
    CParent()
    {
        REQUIRE(wnd.CreateEx(0, nullptr, "pane parent", WS_POPUP | WS_CLIPCHILDREN, 40, 40, 420, 320, nullptr, nullptr));
        // The parent has to be visible, or its panes would fail IsWindowVisible and collect no
        // update region. This way of showing it does not take the focus.
        wnd.ShowWindow(SW_SHOWNOACTIVATE);
    }
    ~CParent() { wnd.DestroyWindow(); }
};

template <class Pane>
Pane* MakePane(CWnd& parent, const RECT& rect)
{
    // The pane lives on the heap, and the tests end it with DestroyWindow and not with delete.
    // They do not touch the pointer after that call.
    Pane* pane = new Pane;
    if (!pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, &parent, 1)) {
        delete pane;
        return nullptr;
    }
    return pane;
}

CRect PlaceIn(CWnd& parent, CWnd& pane)
{
    CRect r;
    pane.GetWindowRect(&r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    // GetWindowRect gives screen coordinates. Mapping both corners makes them relative to the
    // parent's client area, the terms in which a child is placed.
    MapWindowPoints(nullptr, parent.m_hWnd, corners, 2);
    return CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

LRESULT SetCursorMessage(CWnd& pane)
{
    // Sent straight to the pane, so the result does not depend on where the real mouse is. The
    // last parameter joins the hit-test code and the mouse message, as Windows does.
    return pane.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(pane.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}
} // namespace

TEST_CASE("A form view covers one more pixel on each side of where it is placed, every time alike")
{
    CParent parent;
    CPlainPane* pane = MakePane<CPlainPane>(parent.wnd, CRect(0, 0, 50, 50));
    REQUIRE(pane);
    // The second round catches growth that adds up. Placed at 10, 20 with size 100 by 50, the pane
    // must be 9, 19 to 111, 71 both times, not 8, 18 to 112, 72 on the second.
    for (int i = 0; i < 2; ++i) {
        pane->SetWindowPos(nullptr, 10, 20, 100, 50, SWP_NOZORDER | SWP_NOACTIVATE);
        CHECK(PlaceIn(parent.wnd, *pane) == CRect(9, 19, 111, 71));
    }
    pane->MoveWindow(CRect(30, 40, 130, 90));
    CHECK(PlaceIn(parent.wnd, *pane) == CRect(29, 39, 131, 91));
    pane->DestroyWindow();
}

TEST_CASE("Size messages keep the last non-zero size; only a change invalidates the table pane")
{
    CParent parent;
    CPlainPane* plain = MakePane<CPlainPane>(parent.wnd, CRect(0, 0, 200, 150));
    REQUIRE(plain);
    plain->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
    CHECK(plain->GetClientWidth() == 300);
    CHECK(plain->GetClientHeight() == 200);
    // A zero in either direction drops the whole message: 0 by 120 must not change the height
    // alone, so 300 by 200 stays.
    plain->SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    plain->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 120));
    plain->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 0));
    CHECK(plain->GetClientWidth() == 300);
    CHECK(plain->GetClientHeight() == 200);
    plain->DestroyWindow();

    // Away from the parent's edge: all of the pane is visible.
    CTestTablePane* table = MakePane<CTestTablePane>(parent.wnd, CRect(10, 10, 210, 160));
    REQUIRE(table);
    table->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 90));
    CHECK(table->GetWidth() == 120);
    CHECK(table->GetHeight() == 90);
    ::ValidateRect(table->m_hWnd, nullptr);
    // The pane was validated just before, so any update region found now could only come from this
    // message, which repeats the size.
    table->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 90));
    RECT update = {};
    CHECK_FALSE(GetUpdateRect(table->m_hWnd, &update, FALSE));
    table->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(150, 60));
    REQUIRE(GetUpdateRect(table->m_hWnd, &update, FALSE));
    // The invalid area is the size named in the message, 150 by 60, although the pane was created
    // 200 by 150.
    CHECK(CRect(update) == CRect(0, 0, 150, 60));
    table->DestroyWindow();
}

TEST_CASE("Erasing leaves the pixels alone; the table pane shows no scroll bars; ShowView hides and shows")
{
    CParent parent;
    CTestTablePane* pane = MakePane<CTestTablePane>(parent.wnd, CRect(0, 0, 200, 150));
    REQUIRE(pane);
    LRESULT erased = 0;
    CPixels pixels;
    REQUIRE(RenderToPixels(40, 30, RGB(200, 10, 90), [&](HDC dc) {
        erased = pane->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    }, pixels));
    // A non-zero answer tells Windows that the background is dealt with, so it does not erase on
    // its own.
    CHECK(erased == TRUE);
    CHECK(pixels.CountOtherThan(RECT{0, 0, 40, 30}, RGB(200, 10, 90)) == 0);

    pane->SendMessage(WM_INITIALUPDATE, 0, 0);
    CHECK(pane->GetTotalSize() == CSize(0, 0));
    CHECK((pane->GetStyle() & (WS_HSCROLL | WS_VSCROLL)) == 0);

    // The skin library beside the test records each pane-hide notice.
    REQUIRE(GetSkinLibrary().IsLoaded());
    HMODULE skin = GetModuleHandleA("RiloSkin.dll");
    REQUIRE(skin != nullptr);
    auto record = reinterpret_cast<LONG(WINAPI*)(HWND*, BOOL*)>(
        reinterpret_cast<void*>(GetProcAddress(skin, "PaneHiddenRecord")));
    const bool found = record != nullptr;
    REQUIRE(found);
    HWND last = nullptr;
    BOOL visible = FALSE;
    // The counter may already hold hides from other tests in the same process, so the checks
    // compare with this starting value.
    const LONG before = record(&last, &visible);
    CHECK(pane->ShowView(FALSE) != FALSE); // it was visible
    CHECK_FALSE(pane->IsWindowVisible());
    CHECK(record(&last, &visible) == before + 1);
    CHECK(last == pane->m_hWnd);
    CHECK(visible); // told before the window went
    // The result is the earlier visibility, as with ShowWindow: the pane was hidden, so it is
    // FALSE. Showing adds no notice to the record.
    CHECK(pane->ShowView(TRUE) == FALSE);
    CHECK(pane->IsWindowVisible());
    CHECK(record(&last, &visible) == before + 1);
    pane->DestroyWindow();
}

TEST_CASE("The table pane's cursor follows its mode; another mode leaves the cursor; the message is always taken")
{
    CParent parent;
    CTestTablePane* pane = MakePane<CTestTablePane>(parent.wnd, CRect(0, 0, 200, 150));
    REQUIRE(pane);
    const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    const struct { int mode; HCURSOR expected; } cases[] = {
        {0, LoadCursorA(nullptr, IDC_ARROW)},
        {1, LoadCursorA(nullptr, IDC_HAND)},
        {2, LoadCursorA(nullptr, IDC_SIZEALL)},
        {3, wait},
        {-1, wait},
    };
    for (const auto& c : cases) {
        CAPTURE(c.mode);
        // The wait cursor is none of the three that the modes set. Setting it before each case
        // shows whether the pane changed the cursor or left it.
        SetCursor(wait);
        pane->SetCursorMode(c.mode);
        CHECK(SetCursorMessage(*pane) == TRUE);
        CHECK(GetCursor() == c.expected);
    }
    pane->DestroyWindow();
}

TEST_CASE("The game clock: one timer 1000 ticking every second, restarted by a second start, silent once stopped")
{
    CParent parent;
    CTestTablePane* pane = MakePane<CTestTablePane>(parent.wnd, CRect(0, 0, 200, 150));
    REQUIRE(pane);
    pane->StopGameClock(); // nothing runs: nothing happens
    CHECK(pane->GetGameClockId() == 0);
    CHECK(pane->StartGameClock() == TIMER_GAME_CLOCK);
    // Stops partway through the first second. If the old timer went on after the restart, its tick
    // would come about 400 ms later and fail the check for 900.
    PumpFor(600);
    // The restart begins a new second: its first tick comes a second after it.
    pane->ticks.clear();
    pane->tickTimes.clear();
    // Taken before the start, so the measured time cannot come out too short because of the call
    // itself. The 900 leaves room for the coarse tick count.
    const DWORD restarted = GetTickCount();
    CHECK(pane->StartGameClock() == TIMER_GAME_CLOCK);
    CHECK(pane->GetGameClockId() == TIMER_GAME_CLOCK);
    REQUIRE(PumpUntil([&] { return pane->ticks.size() >= 2; }, 5000));
    CHECK(pane->tickTimes[0] - restarted >= 900);
    for (UINT_PTR id : pane->ticks)
        CHECK(id == TIMER_GAME_CLOCK);

    pane->StopGameClock();
    CHECK(pane->GetGameClockId() == 0);
    pane->ticks.clear();
    // Longer than one period, so a timer that was still alive would have ticked.
    PumpFor(1500);
    CHECK(pane->ticks.empty());
    pane->DestroyWindow();
}

TEST_CASE("The background: the bitmap tiled from the origin, or the colour; neither it nor the cursors are destroyed")
{
    CParent parent;
    CDibCanvas tile;
    REQUIRE(tile.Create(2, 2, 0));
    const COLORREF colours[2][2] = {{RGB(255, 0, 0), RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(255, 255, 0)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            SetPixel(tile.dc, x, y, colours[y][x]);
    SelectObject(tile.dc, tile.old); // a bitmap is selected into one DC at a time
    tile.old = nullptr;

    CTestTablePane* pane = MakePane<CTestTablePane>(parent.wnd, CRect(0, 0, 200, 150));
    REQUIRE(pane);
    // As a COLORREF, 0x4000 is RGB(0, 64, 0), the colour expected once the bitmap is taken away.
    pane->SetBackground(0x4000, tile.bitmap);
    CPixels tiled;
    REQUIRE(RenderToPixels(8, 6, RGB(1, 1, 1), [&](HDC h) {
        afx::CBorrowedDC dc(h);
        // The rectangle starts at an odd point to tell the two ways of tiling apart. Counted from
        // the origin, pixel 1, 1 is yellow; counted from the rectangle's corner it would be red.
        const RECT r = {1, 1, 7, 5};
        pane->TileBackground(&dc, &r);
    }, tiled));
    int wrong = 0;
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 7; ++x)
            wrong += tiled.At(x, y) != colours[y % 2][x % 2];
    CHECK(wrong == 0);
    CHECK(tiled.At(0, 0) == RGB(1, 1, 1));

    pane->SetBackground(0x4000, nullptr);
    CPixels filled;
    REQUIRE(RenderToPixels(8, 6, RGB(1, 1, 1), [&](HDC h) {
        afx::CBorrowedDC dc(h);
        const RECT r = {0, 0, 8, 6};
        pane->TileBackground(&dc, &r);
    }, filled));
    CHECK(filled.CountOtherThan(RECT{0, 0, 8, 6}, RGB(0, 64, 0)) == 0);

    pane->SetBackground(0x4000, tile.bitmap);
    pane->DestroyWindow();
    // The pane only borrows the bitmap. The caller's handle must still be a live bitmap after the
    // pane is gone.
    CHECK(GetObjectType(tile.bitmap) == OBJ_BITMAP);
    ICONINFO info = {};
    // This call succeeds only for a live cursor. It also hands out new bitmaps that the caller
    // must delete; the colour one is null for a monochrome cursor.
    REQUIRE(GetIconInfo(LoadCursorA(nullptr, IDC_HAND), &info));
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
}

TEST_CASE("Two hundred table panes made and destroyed leave no GDI object behind")
{
    CParent parent;
    CDibCanvas tile;
    REQUIRE(tile.Create(4, 4, RGB(9, 9, 9)));
    SelectObject(tile.dc, tile.old);
    tile.old = nullptr;
    auto cycle = [&] {
        CTestTablePane* pane = MakePane<CTestTablePane>(parent.wnd, CRect(0, 0, 100, 80));
        REQUIRE(pane);
        pane->SetBackground(RGB(0, 64, 0), tile.bitmap);
        pane->SetCursorMode(TABLE_CURSOR_HAND);
        SetCursorMessage(*pane);
        pane->StartGameClock();
        pane->DestroyWindow();
    };
    // One cycle runs before the count is taken, so objects that are created once and then kept do
    // not look like a leak.
    cycle();
    PumpFor(100);
    const int before = CountGdiObjects();
    for (int i = 0; i < 200; ++i)
        cycle();
    PumpFor(100);
    int after = CountGdiObjects();
    // Handles may be released a little late, so a higher count gets up to five more waits of 200
    // ms before it counts as a leak.
    for (int retry = 0; retry < 5 && after > before; ++retry) {
        PumpFor(200);
        after = CountGdiObjects();
    }
    CHECK(after <= before);
    CHECK(GetObjectType(tile.bitmap) == OBJ_BITMAP);
}
