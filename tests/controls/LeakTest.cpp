// A thousand create/use/destroy cycles of each painter and control leave no
// GDI object and no window behind; a leak planted on purpose is seen.
#include "controls/ColorBandCtrl.h"
#include "controls/Gradient.h"
#include "controls/LinkStatic.h"
#include "controls/ToastDlg.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/controls/ControlsFixture.h"

#include <doctest.h>

namespace {
const int kCycles = 1000;

HWND MakeStatic(CWnd& parent, LPCSTR text)
{
    return CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE, 5, 5, 120, 20, parent.m_hWnd, reinterpret_cast<HMENU>(9), nullptr, nullptr);
}

void BandCycle(CWnd& host)
{
    CColorBandCtrl band;
    REQUIRE(band.SubclassWindow(MakeStatic(host, "")));
    band.SetColors(RGB(0, 80, 160), RGB(255, 255, 255));
    band.Start(200);
    band.SendMessage(WM_TIMER, 1);
    band.SendMessage(WM_TIMER, 5);
    band.RedrawWindow();
    band.Stop();
}

void LinkCycle(CWnd& host)
{
    CLinkStatic link;
    REQUIRE(link.SubclassWindow(MakeStatic(host, "link")));
    HDC dc = GetDC(host.m_hWnd);
    host.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(link.m_hWnd));
    ReleaseDC(host.m_hWnd, dc);
    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3)); // hover: redraw, capture
    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(300, 3)); // gone
    link.SetColors(RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3));
}

void ToastCycle(CWnd& owner)
{
    CToastDlg* toast = new CToastDlg;
    toast->SetStartColor(RGB(0, 120, 215));
    REQUIRE(toast->Show(IDD_TOAST, owner.m_hWnd));
    for (int step = 0; step < 3; ++step)
        toast->SendMessage(WM_TIMER, 10); // moves, shows and paints
    toast->UpdateWindow();
    toast->DestroyWindow(); // deletes the pop-up

    CToastDlg* failed = new CToastDlg;
    CHECK_FALSE(failed->Show(IDD_MISSING, nullptr));
    delete failed;
}

void GradientCycle(CDC& memory)
{
    CGradient g;
    g.m_nDirection = CGradient::DIRECTION_TOP_TO_BOTTOM;
    g.SetColors(3, RGB(0, 0, 0), RGB(0, 200, 0), RGB(255, 255, 255));
    g.Draw(&memory, CRect(0, 0, 32, 300), 10, 200, 33);
}

// A host shown without activation, so the window manager leaves it alone
// (its moves would make and free window regions while the probe counts).
void MakeHost(CWnd& host)
{
    REQUIRE(MakeTopLevel(host, "leak host", CRect(0, 0, 200, 60)));
    // The system makes the host's window surface when the window is first
    // exposed, late on a loaded machine: wait until the count stands still,
    // or those objects would be taken for the first control's leak.
    int last = -1;
    for (int i = 0; i < 30; ++i) {
        PumpPending(1000);
        PumpFor(100);
        const int now = CountGdiObjects();
        if (now == last)
            break;
        last = now;
    }
}
} // namespace

TEST_CASE("a thousand cycles of each control leak no GDI object and no window")
{
    CWnd host;
    MakeHost(host);
    CDC memory;
    REQUIRE(memory.CreateCompatibleDC(nullptr));
    const int windows = CountThreadWindows();

    struct Case {
        const char* name;
        std::function<void()> cycle;
    };
    const Case cases[] = {
        {"CGradient", [&] { GradientCycle(memory); }},
        {"CColorBandCtrl", [&] { BandCycle(host); }},
        {"CLinkStatic", [&] { LinkCycle(host); }},
        {"CToastDlg", [&] { ToastCycle(host); }},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CHECK(LeakedGdiObjects(kCycles, c.cycle) == 0);
        PumpPending(2000);
        CHECK(CountThreadWindows() == windows);
    }
    CHECK(CToastDlg::GetOpenCount() == 0);
}

TEST_CASE("the probe sees a brush a control cycle forgets")
{
    CWnd host;
    MakeHost(host);
    std::vector<HGDIOBJ> forgotten;
    CHECK(LeakedGdiObjects(kCycles, [&] {
        BandCycle(host);
        CBrush planted;
        planted.CreateSolidBrush(RGB(9, 9, 9));
        forgotten.push_back(planted.Detach()); // no longer deleted by its wrapper
    }) == kCycles);
    for (HGDIOBJ h : forgotten)
        DeleteObject(h);
}
