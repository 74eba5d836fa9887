// Many lifetimes of an image button, with icons, grey copies, a
// tooltip and paints, leave no GDI object behind.
#include "tests/controls/ImageButtonTestSupport.h"

#include <doctest.h>

namespace {
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 255, 0);
} // namespace

TEST_CASE("two hundred buttons with icons, grey copies, tooltips and paints leak no GDI object")
{
    CWnd host;
    REQUIRE(host.CreateEx(WS_EX_NOACTIVATE, nullptr, "button host", WS_POPUP | WS_VISIBLE, 0, 0, 100, 60, nullptr, nullptr));
    // The button is local to the lambda, so each call ends its whole lifetime, window included.
    auto cycle = [&host] {
        CImageButton button;
        REQUIRE(button.Create("go", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 24), &host, kButtonId));
        button.SetIcon(SolidIcon(16, kRed), BTN_AUTO_GRAY);
        // The second pair replaces the first, so icons are released on replacement as well as at
        // the button's end.
        button.SetIcon(SolidIcon(16, kRed), SolidIcon(16, kBlue));
        button.SetTooltipText("tip");
        button.SetColor(BTNCOLOR_BK_NORMAL, kGreen, TRUE);
        button.UpdateWindow();
    };
    // One cycle before the first count, so that objects created once and then kept are not taken
    // for a leak.
    cycle();
    // MFC's temporary wrappers are dropped before both counts, so the two are taken in the same
    // state.
    AfxDeleteTempMaps();
    const int before = CountGdiObjects();
    for (int i = 0; i < 200; ++i)
        cycle();
    AfxDeleteTempMaps();
    CHECK(CountGdiObjects() == before);
}
