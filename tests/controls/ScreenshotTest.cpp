// One window with a gradient, a running colour band and a link, and a pop-up
// risen beside it, captured from the screen for a person to look at
// (test-output/controls_screenshot.png).
#include "controls/ColorBandCtrl.h"
#include "controls/Gradient.h"
#include "controls/LinkStatic.h"
#include "controls/ToastDlg.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

namespace {
class CGradientPane : public CWnd {
public:
    CGradient gradient;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        gradient.Draw(&dc, client);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CGradientPane, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

const char kLinkText[] = "\xB5\xE3\xBB\xF7\xB2\xE9\xBF\xB4"; // "click to view"
const char kToastText[] = "\xC7\xEB\xC7\xF3\xB2\xE9\xBF\xB4\xC5\xC6"; // "asks to see the hand"
} // namespace

TEST_CASE("a screenshot of the painters and controls together")
{
    const CRect work = [] {
        CRect r;
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
        return r;
    }();
    CWnd window;
    const CRect frame(work.right - 700, work.bottom - 330, work.right - 260, work.bottom - 10);
    REQUIRE(MakeTopLevel(window, "controls", frame, WS_EX_TOPMOST));

    CGradientPane pane;
    pane.gradient.SetColors(4, RGB(0, 120, 215), RGB(255, 255, 255), RGB(255, 200, 0), RGB(200, 30, 30));
    REQUIRE(pane.Create(nullptr, "", WS_VISIBLE, CRect(10, 10, 430, 110), &window, 1));

    CColorBandCtrl band;
    REQUIRE(band.SubclassWindow(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 130, 420, 24, window.m_hWnd, nullptr, nullptr, nullptr)));
    REQUIRE(band.SetColors(RGB(0, 90, 200), RGB(255, 255, 255)));
    REQUIRE(band.Start(200));

    CFont font;
    REQUIRE(font.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "SimSun"));
    HWND linkWindow = CreateWindowExA(0, "STATIC", kLinkText, WS_CHILD | WS_VISIBLE, 10, 180, 200, 24, window.m_hWnd, nullptr, nullptr, nullptr);
    SendMessageA(linkWindow, WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), FALSE);
    CLinkStatic link;
    REQUIRE(link.SubclassWindow(linkWindow));

    bool risen = false;
    struct CShotToast : CToastDlg {
        bool* risen;
        void OnSlideInDone() override { *risen = true; }
    };
    CShotToast* toast = new CShotToast;
    toast->risen = &risen;
    toast->SetStartColor(RGB(0, 120, 215));
    toast->SetShowTime(10);
    REQUIRE(toast->Show(IDD_TOAST, window.m_hWnd));
    SetWindowTextA(GetDlgItem(toast->m_hWnd, IDC_TOAST_TEXT), kToastText);
    REQUIRE(PumpUntil([&] { return risen; }, 3000));
    PumpFor(450); // the band turns twice more

    // The screen region from the window (where the window manager put it) to
    // the work area's corner.
    CRect placed, toastRect;
    window.GetWindowRect(&placed);
    toast->GetWindowRect(&toastRect);
    CRect region(placed.left - 10, placed.top - 10, work.right, work.bottom);
    region.UnionRect(region, toastRect);
    CPixels shot;
    REQUIRE(RenderToPixels(region.Width(), region.Height(), RGB(0, 0, 0), [&](HDC dc) {
        HDC screen = GetDC(nullptr);
        BitBlt(dc, 0, 0, region.Width(), region.Height(), screen, region.left, region.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
    }, shot));
    CHECK(SavePng(shot, TestOutputPath("controls_screenshot")));

    // A few facts a person would see: the gradient's first column, the pop-up's top row.
    CRect paneRect;
    pane.GetWindowRect(&paneRect);
    CHECK(shot.At(paneRect.left - region.left, paneRect.top + 50 - region.top) == RGB(0, 120, 215));
    CHECK(toastRect.Height() == 120);
    CHECK(shot.At(toastRect.left + 100 - region.left, toastRect.top + 1 - region.top) == RGB(0, 120, 215));

    toast->Dismiss();
    band.Stop();
    PumpUntil([] { return CToastDlg::GetOpenCount() == 0; }, 3000);
}
