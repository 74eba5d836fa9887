// The image button under the real pointer: a click reaches the parent, a
// check box toggles on each, and a flat button lights up in its hot colours
// while the pointer is over it.
#include "tests/controls/ImageButtonTestSupport.h"
#include "tests/controls/PointerInput.h"

#include <doctest.h>

namespace {
const COLORREF kNormal = RGB(10, 10, 10);
const COLORREF kHot = RGB(0, 0, 160);

POINT ScreenPoint(CWnd& wnd, int x, int y)
{
    POINT p = {x, y};
    wnd.ClientToScreen(&p);
    return p;
}

// What the screen shows of the button, at a pixel away from the caption.
COLORREF Shown(CImageButton& button)
{
    button.UpdateWindow();
    CPixels p;
    REQUIRE(CaptureClient(button.m_hWnd, p));
    return p.At(2, 2);
}

struct CHoverFixture : CButtonFixture {
    CHoverFixture() : CButtonFixture(BS_PUSHBUTTON, "Go")
    {
        button.SetColor(BTNCOLOR_BK_NORMAL, kNormal, FALSE);
        button.SetColor(BTNCOLOR_BK_HOT, kHot, TRUE);
        PumpPending(1000);
    }
    std::function<bool()> Shows(COLORREF colour)
    {
        return [this, colour] { return Shown(button) == colour; };
    }
};
} // namespace

TEST_CASE("a real click reaches the parent as BN_CLICKED; a check box toggles on each, a push button never")
{
    struct Case {
        DWORD type;
        bool toggles;
    };
    for (const Case& c : {Case{BS_PUSHBUTTON, false}, Case{BS_AUTOCHECKBOX, true}}) {
        CAPTURE(c.type);
        CButtonFixture f(c.type);
        for (size_t clicks = 1; clicks <= 3; ++clicks) {
            REQUIRE(ClickUntil(ScreenPoint(f.button, 30, 15), [&] { return f.parent.log.Lines().size() >= clicks; }));
            CHECK(f.button.GetCheck() == (c.toggles && clicks % 2 == 1));
        }
        CHECK(f.parent.log.Joined() == "BN_CLICKED\nBN_CLICKED\nBN_CLICKED\n");
        MoveOnce(ScreenPoint(f.parent, 2, 2));
    }
}

TEST_CASE("a flat button shows its hot colours while the pointer is over it, its normal ones after it leaves")
{
    CHoverFixture f;
    CHECK(Shown(f.button) == kNormal);
    CHECK(f.Paint().At(2, 2) == kNormal);

    CHECK(MoveUntil(ScreenPoint(f.button, 10, 10), f.Shows(kHot)));
    CHECK(f.Paint().At(2, 2) == kHot);
    SavePng(f.Paint(), TestOutputPath("image-button-hover"));
    CHECK(MoveUntil(ScreenPoint(f.button, 40, 20), f.Shows(kHot))); // still over it

    CHECK(MoveUntil(ScreenPoint(f.parent, 5, 5), f.Shows(kNormal))); // onto the parent
    CHECK(f.Paint().At(2, 2) == kNormal);
    CHECK(MoveUntil(ScreenPoint(f.button, 10, 10), f.Shows(kHot)));
    CHECK(MoveUntil(ScreenPoint(f.parent, -30, -30), f.Shows(kNormal))); // off the window altogether

    // Losing the focus, a cancelled mode and disabling end the hover too.
    for (UINT message : {WM_KILLFOCUS, WM_CANCELMODE, WM_ENABLE}) {
        CAPTURE(message);
        CHECK(MoveUntil(ScreenPoint(f.button, 10, 10), f.Shows(kHot)));
        f.button.SendMessage(message);
        CHECK(f.Paint().At(2, 2) == kNormal);
    }
    MoveOnce(ScreenPoint(f.parent, -30, -30));
}

TEST_CASE("moving onto the button with the left button held does not light it; releasing and moving again does")
{
    CHoverFixture f;
    const POINT outside = ScreenPoint(f.parent, 5, 5);
    MoveOnce(outside);
    SendPointer(outside, MOUSEEVENTF_LEFTDOWN);
    PumpFor(100);
    MoveOnce(ScreenPoint(f.button, 10, 10));
    MoveOnce(ScreenPoint(f.button, 12, 12));
    CHECK(f.Paint().At(2, 2) == kNormal);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    PumpFor(100);
    CHECK(f.Paint().At(2, 2) == kNormal);
    CHECK(MoveUntil(ScreenPoint(f.button, 14, 12), f.Shows(kHot)));
    CHECK(f.parent.log.Lines().empty()); // the press began outside: no click
    MoveOnce(outside);
}

TEST_CASE("a button that is not flat never hovers")
{
    CHoverFixture f;
    f.button.SetFlat(FALSE, TRUE);
    MoveOnce(ScreenPoint(f.button, 10, 10));
    MoveOnce(ScreenPoint(f.button, 12, 10));
    CHECK(f.Paint().At(5, 5) == kNormal);
    MoveOnce(ScreenPoint(f.parent, 5, 5));
}
