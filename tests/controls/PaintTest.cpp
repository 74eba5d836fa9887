// What the gradient and the colour band paint, read back from a DIB section.
#include "controls/ColorBandCtrl.h"
#include "controls/Gradient.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

namespace {
COLORREF Grey(int v) { return RGB(v, v, v); }

// A colour band on a static child of a host window.
struct CBandFixture {
    CWnd host;
    CColorBandCtrl band;

    // The static is made as a plain window and then subclassed, so its messages reach the band
    // from there on.
    CBandFixture(int width, int height)
    {
        REQUIRE(MakeTopLevel(host, "band host", CRect(30, 30, 50 + width, 50 + height)));
        HWND h = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, width, height, host.m_hWnd, nullptr, nullptr, nullptr);
        REQUIRE(band.SubclassWindow(h));
        REQUIRE(band.SetColors(Grey(0), Grey(255)));
    }
    CPixels Render()
    {
        CRect client;
        band.GetClientRect(&client);
        CPixels pixels;
        // The fill colour is not a grey, so a pixel that DrawBands leaves out cannot pass for a
        // band.
        RenderToPixels(client.Width(), client.Height(), RGB(1, 2, 3), [&](HDC dc) {
            CDC* pDC = CDC::FromHandle(dc);
            band.DrawBands(pDC);
        }, pixels);
        return pixels;
    }
};

// Samples the middle of six bands 16 pixels wide, at x = 8, 24 and so on to 88, which fits a
// client width of 100 (100 / 6 = 16). Red alone is enough because the colours are greys.
std::vector<int> BandGreys(const CPixels& p)
{
    std::vector<int> out;
    for (int i = 0; i < 6; ++i)
        out.push_back(GetRValue(p.At(i * 16 + 8, p.height / 2)));
    return out;
}
} // namespace

TEST_CASE("the gradient paints its bands into a device context")
{
    CGradient g;
    REQUIRE(g.SetColors(2, Grey(0), Grey(255)));
    CPixels pixels;
    REQUIRE(RenderToPixels(100, 10, RGB(1, 2, 3), [&](HDC dc) { CHECK(g.Draw(CDC::FromHandle(dc), CRect(0, 0, 100, 10))); }, pixels));
    CHECK(pixels.At(0, 5) == Grey(0));
    // The greys follow 255 * x / 100 rounded down: 127 at x = 50 and 252 at x = 99, so the end
    // colour itself is not reached.
    CHECK(pixels.At(50, 0) == Grey(127));
    CHECK(pixels.At(99, 9) == Grey(252));

    g.m_nDirection = CGradient::DIRECTION_BOTTOM_TO_TOP;
    REQUIRE(RenderToPixels(10, 100, RGB(1, 2, 3), [&](HDC dc) { g.Draw(CDC::FromHandle(dc), CRect(0, 0, 10, 100), 0, 50); }, pixels));
    CHECK(pixels.At(5, 99) == Grey(0));
    // Row 50 is 49 steps up from the bottom, and 255 * 49 / 100 = 124: the range 0 to 50 limits
    // what is painted but does not squeeze the gradient into it.
    CHECK(pixels.At(5, 50) == Grey(124));
    CHECK(pixels.At(5, 49) == RGB(1, 2, 3)); // beyond the range: untouched
    CHECK_FALSE(g.Draw(nullptr, CRect(0, 0, 1, 1)));
}

TEST_CASE("the colour band paints six bands, the last to the edge, and any timer moves them one band")
{
    CBandFixture f(100, 12);
    CPixels p = f.Render();
    // Neighbouring bands differ by 85, a third of 255, going down to the start colour and up
    // again.
    CHECK(BandGreys(p) == std::vector<int>{255, 170, 85, 0, 85, 170});
    CHECK(p.At(79, 6) == Grey(85));
    // The sixth band begins at 5 * 16 = 80 and takes the 4 pixels left by the division, so it is
    // 20 wide.
    CHECK(p.At(80, 6) == Grey(170));
    CHECK(p.At(99, 6) == Grey(170));

    f.band.SendMessage(WM_TIMER, 77);
    // Each grey has moved one place to the right, and the 170 from the end has come round to the
    // front.
    CHECK(BandGreys(f.Render()) == std::vector<int>{170, 255, 170, 85, 0, 85});

    // What the screen shows after painting is the same picture.
    f.band.RedrawWindow();
    PumpPending(1000);
    CPixels screen;
    REQUIRE(CaptureClient(f.band.m_hWnd, screen));
    CHECK(screen.bgra == f.Render().bgra);
}

TEST_CASE("Start animates the band with its timer until Stop")
{
    CBandFixture f(60, 8);
    const std::vector<DWORD> still = f.Render().bgra;
    REQUIRE(f.band.Start(40));
    CHECK(PumpUntil([&] { return f.Render().bgra != still; }, 2000));
    f.band.Stop();
    // A timer message already queued can still arrive after Stop, so the queue is emptied before
    // the reference picture is taken.
    PumpPending(500);
    const std::vector<DWORD> stopped = f.Render().bgra;
    // Five periods of the 40 ms timer, long enough for a timer still running to show.
    PumpFor(200);
    CHECK(f.Render().bgra == stopped);
}
