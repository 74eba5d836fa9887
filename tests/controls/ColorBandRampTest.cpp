/*
 * Checks the ramp's arithmetic on red, green and blue values and the rectangles its bands fill,
 * without opening a window. SetColors fills six bands from a base and a second colour, Rotate then
 * shifts those bands in place, and GetBand reads them back. Most cases use greys, so the red
 * values alone tell a whole ramp. BandRect is static and needs no ramp.
 */
#include "controls/ColorBandRamp.h"

#include <doctest.h>

#include <vector>

namespace {
std::vector<int> Reds(const CColorBandRamp& ramp)
{
    std::vector<int> out;
    for (int i = 0; i < CColorBandRamp::BAND_COUNT; ++i)
        out.push_back(GetRValue(ramp.GetBand(i)));
    return out;
}

COLORREF Grey(int v) { return RGB(v, v, v); }
} // namespace

TEST_CASE("the ramp fades from the peak at band 3 towards the second colour, one step per band")
{
    struct Case {
        const char* name;
        COLORREF base, second;
        std::vector<int> reds;
    };
    // The step is (base - second) / 3, taken from the base once per band of distance from band 3:
    // (0 - 254) / 3 = -84, so band 0 is 3 * 84 = 252, not 254.
    const Case cases[] = {
        {"black on white", Grey(0), Grey(255), {255, 170, 85, 0, 85, 170}},
        {"steps truncate toward zero", Grey(0), Grey(254), {252, 168, 84, 0, 84, 168}},
        {"brighter base fades down", Grey(200), Grey(100), {101, 134, 167, 200, 167, 134}},
        {"equal colours", Grey(77), Grey(77), {77, 77, 77, 77, 77, 77}},
        {"a difference below 3 gives a step of 0", RGB(2, 0, 0), RGB(0, 0, 0), {2, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CColorBandRamp ramp;
        ramp.SetColors(c.base, c.second);
        CHECK(Reds(ramp) == c.reds);
        CHECK(ramp.GetBand(CColorBandRamp::PEAK_POSITION) == c.base);
    }

    CColorBandRamp black;
    black.SetColors(Grey(0), Grey(255));
    for (int c = 0; c < 3; ++c)
        CHECK(black.GetStep(c) == -85);
    for (int i = 0; i < CColorBandRamp::BAND_COUNT; ++i) // the channels move together
        CHECK(black.GetBand(i) == Grey(GetRValue(black.GetBand(i))));
}

TEST_CASE("the channels ramp separately and never pass the second colour")
{
    CColorBandRamp ramp;
    ramp.SetColors(RGB(255, 0, 128), RGB(0, 255, 128));
    for (int i = 0; i < CColorBandRamp::BAND_COUNT; ++i) {
        CAPTURE(i);
        const COLORREF c = ramp.GetBand(i);
        CHECK(GetBValue(c) == 128);
        // Red falls by 85 where green rises by 85, so their sum stays 255 in each band.
        CHECK(GetRValue(c) + GetGValue(c) == 255);
    }
    CHECK(ramp.GetBand(0) == RGB(0, 255, 128));
}

TEST_CASE("rotation moves the colours one band, wrapping at the ends")
{
    CColorBandRamp ramp;
    ramp.SetColors(Grey(0), Grey(255));
    ramp.Rotate(TRUE);
    CHECK(Reds(ramp) == std::vector<int>{170, 255, 170, 85, 0, 85});
    ramp.Rotate(FALSE);
    ramp.Rotate(FALSE);
    CHECK(Reds(ramp) == std::vector<int>{170, 85, 0, 85, 170, 255});
    for (int i = 0; i < 1 + CColorBandRamp::BAND_COUNT; ++i) // back by one, then a whole turn
        ramp.Rotate(TRUE);
    CHECK(Reds(ramp) == std::vector<int>{255, 170, 85, 0, 85, 170});
}

TEST_CASE("bands split the client area in sixths, the last reaching the edge")
{
    const CRect wide(0, 0, 100, 12);
    for (int i = 0; i < 5; ++i)
        CHECK(CColorBandRamp::BandRect(wide, i, TRUE) == CRect(16 * i, 0, 16 * i + 16, 12));
    // 100 / 6 = 16, so the last band takes the remainder and is 20 wide.
    CHECK(CColorBandRamp::BandRect(wide, 5, TRUE) == CRect(80, 0, 100, 12));

    const CRect tall(0, 0, 8, 61);
    CHECK(CColorBandRamp::BandRect(tall, 0, FALSE) == CRect(0, 0, 8, 10));
    CHECK(CColorBandRamp::BandRect(tall, 5, FALSE) == CRect(0, 50, 8, 61));
}
