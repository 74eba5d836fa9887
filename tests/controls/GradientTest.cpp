/*
 * Checks how a gradient's colour stops become solid bands, and which rectangles and colours those
 * bands paint. Some tests call the band builders and read the list they fill; others call Paint
 * with a canvas that records its fills instead of drawing, so no display is needed. Both routes
 * take pixel ranges as [start, end) along the gradient's direction, with an end of -1 meaning up
 * to the last pixel. Stops are set with SetColors before bands are built, since a gradient without
 * stops paints nothing.
 */
#include "controls/Gradient.h"

#include <doctest.h>

#include <vector>

namespace {
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

// Stands in for a device: palette and bits describe it, and FillBand appends each fill in call
// order. The defaults describe a true-colour display. Fills pile up over successive Paint calls,
// so a test that reuses a canvas clears them before it counts again.
struct CRecordingCanvas : CGradientCanvas {
    struct Fill {
        CRect rect;
        COLORREF colour;
    };
    BOOL palette = FALSE;
    int bits = 32;
    std::vector<Fill> fills;

    BOOL IsPaletteDevice() const override { return palette; }
    int GetColorBits() const override { return bits; }
    void FillBand(const CRect& rect, COLORREF colour) override { fills.push_back({rect, colour}); }
};

// Copies the list into a vector so that the tests can use front, back and range loops on it.
std::vector<GradientBand> Bands(const CGradientBandList& list)
{
    std::vector<GradientBand> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        out.push_back(list[i]);
    return out;
}

// Adds up the band lengths; a sum equal to the requested length shows that the bands neither fall
// short of it nor run past it.
int TotalLength(const std::vector<GradientBand>& bands)
{
    int total = 0;
    for (const GradientBand& b : bands)
        total += b.length;
    return total;
}
} // namespace

TEST_CASE("black to white over 100 pixels: 100 bands of one pixel, the last at 252")
{
    CGradient g;
    REQUIRE(g.SetColors(2, kBlack, kWhite));
    CRecordingCanvas canvas;
    // The rectangle starts at x = 10, so the checks also show that band positions are counted from
    // its left edge and not from zero.
    REQUIRE(g.Paint(canvas, CRect(10, 5, 110, 25)));
    REQUIRE(canvas.fills.size() == 100);
    for (size_t i = 0; i < canvas.fills.size(); ++i) {
        CAPTURE(i);
        CHECK(canvas.fills[i].rect == CRect(10 + static_cast<int>(i), 5, 11 + static_cast<int>(i), 25));
        // 255 / 100 per band, truncated: the colours climb and never reach white.
        const int grey = static_cast<int>(static_cast<float>(i) * (255.0f / 100.0f));
        CHECK(canvas.fills[i].colour == RGB(grey, grey, grey));
    }
    CHECK(canvas.fills.front().colour == kBlack);
    // Band 99 has 99 * 2.55 = 252.45, cut to 252. The end colour itself would belong to band 100,
    // which does not exist.
    CHECK(canvas.fills.back().colour == RGB(252, 252, 252));
}

TEST_CASE("the band count follows the largest channel difference, bounded by the pixels")
{
    struct Case {
        const char* name;
        COLORREF from, to;
        int length;
        size_t bands;
    };
    // The expected count is the smaller of the largest channel difference and the length, but at
    // least 1. In the third case the channels differ by 40, 10 and 0, so 40 bands share 500
    // pixels.
    const Case cases[] = {
        {"equal colours: one band", RGB(10, 20, 30), RGB(10, 20, 30), 300, 1},
        {"1000 pixels black to white", kBlack, kWhite, 1000, 255},
        {"the largest channel rules", RGB(0, 100, 100), RGB(40, 90, 100), 500, 40},
        {"more steps than pixels", kBlack, kWhite, 7, 7},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CGradient g;
        CGradientBandList list;
        REQUIRE(g.BuildSegmentBands(list, c.from, c.to, c.length, 0, -1, CGradient::UNLIMITED));
        const std::vector<GradientBand> bands = Bands(list);
        CHECK(bands.size() == c.bands);
        CHECK(TotalLength(bands) == c.length);
        // A segment opens with its exact start colour, however many bands it has.
        CHECK(bands.front().colour == c.from);
    }

    // 1000 / 255 pixels each: 3 or 4, the last ending at pixel 1000.
    CGradient g;
    CGradientBandList list;
    g.BuildSegmentBands(list, kBlack, kWhite, 1000, 0, -1, CGradient::UNLIMITED);
    // 255 bands of 3 pixels cover 765, and the remaining 235 pixels make 235 of the bands one
    // pixel longer.
    for (const GradientBand& b : Bands(list))
        CHECK((b.length == 3 || b.length == 4));
}

TEST_CASE("devices: a palette caps each segment at 236 / segments bands, a 4-bit display gets one fill")
{
    CGradient g;
    REQUIRE(g.SetColors(3, kBlack, kWhite, kBlack));
    CRecordingCanvas palette;
    palette.palette = TRUE;
    palette.bits = 8;
    REQUIRE(g.Paint(palette, CRect(0, 0, 1000, 10)));
    // Two segments share the 236 colours, 118 each. Without the cap each would take 255 bands, as
    // the true-colour canvas below does.
    REQUIRE(palette.fills.size() == 2 * 118);
    // The first segment ends at pixel 500, where the second starts from white.
    CHECK(palette.fills[117].rect.right == 500);
    // Fill 117 is the last of the first segment and 118 the first of the second. They meet at
    // pixel 500 with no gap or overlap.
    CHECK(palette.fills[118].rect.left == 500);
    CHECK(palette.fills[118].colour == kWhite);

    CRecordingCanvas fourBit;
    // The palette flag stays FALSE here, so the colour depth alone leads to the single fill.
    fourBit.bits = 4;
    REQUIRE(g.Paint(fourBit, CRect(0, 0, 1000, 10), 100, 300));
    REQUIRE(fourBit.fills.size() == 1);
    CHECK(fourBit.fills[0].rect == CRect(100, 0, 300, 10));
    // The fill takes the first stop's colour and not the one at pixel 100, which in a full
    // gradient would be a grey of about 51.
    CHECK(fourBit.fills[0].colour == kBlack);

    CRecordingCanvas truecolour;
    REQUIRE(g.Paint(truecolour, CRect(0, 0, 1000, 10)));
    CHECK(truecolour.fills.size() == 2 * 255);
}

TEST_CASE("stops (A, A, B) top to bottom over 120 pixels: 60 solid pixels, then A towards B")
{
    const COLORREF a = RGB(200, 40, 10), b = RGB(255, 255, 255);
    CGradient g;
    g.m_nDirection = CGradient::DIRECTION_TOP_TO_BOTTOM;
    REQUIRE(g.SetColors(3, a, a, b));
    CRecordingCanvas canvas;
    REQUIRE(g.Paint(canvas, CRect(0, 0, 240, 120)));
    REQUIRE(canvas.fills.size() >= 2);
    // Three stops make two segments of 60 pixels. The first has equal ends, so it needs a single
    // band.
    CHECK(canvas.fills[0].rect == CRect(0, 0, 240, 60));
    CHECK(canvas.fills[0].colour == a);
    CHECK(canvas.fills[1].rect.top == 60);
    // The second segment starts from A again, so two neighbouring fills have the same colour and
    // stay separate.
    CHECK(canvas.fills[1].colour == a);
    CHECK(canvas.fills.size() == 1 + 60); // 215 steps capped at 60 pixels
    CHECK(canvas.fills.back().rect.bottom == 120);
    // Green in the last band is 40 + 59 * 215 / 60, about 251: close to B, but short of it.
    CHECK(GetGValue(canvas.fills.back().colour) > 240);
    CHECK(GetGValue(canvas.fills.back().colour) < 255);
}

TEST_CASE("each direction starts at its own edge")
{
    const COLORREF a = RGB(255, 0, 0), b = RGB(0, 0, 255);
    struct Case {
        int direction;
        CRect first; // the first pixel's slice of the rectangle (10, 20, 60, 120)
    };
    // The channels differ by 255 while the rectangle is 50 wide and 100 high, so each band is one
    // pixel thick. Right and bottom edges are exclusive, which is why the reversed directions
    // start at 59 and 119.
    const Case cases[] = {
        {CGradient::DIRECTION_LEFT_TO_RIGHT, CRect(10, 20, 11, 120)},
        {CGradient::DIRECTION_RIGHT_TO_LEFT, CRect(59, 20, 60, 120)},
        {CGradient::DIRECTION_TOP_TO_BOTTOM, CRect(10, 20, 60, 21)},
        {CGradient::DIRECTION_BOTTOM_TO_TOP, CRect(10, 119, 60, 120)},
    };
    for (const Case& c : cases) {
        CAPTURE(c.direction);
        CGradient g;
        g.m_nDirection = c.direction;
        REQUIRE(g.SetColors(2, a, b));
        CRecordingCanvas canvas;
        REQUIRE(g.Paint(canvas, CRect(10, 20, 60, 120)));
        REQUIRE(!canvas.fills.empty());
        CHECK(canvas.fills.front().rect == c.first);
        CHECK(canvas.fills.front().colour == a);
        // The full range gives back the whole rectangle in each direction, including the two that
        // count backwards.
        CHECK(g.CalcBandRect(CRect(10, 20, 60, 120), 0, -1) == CRect(10, 20, 60, 120));
    }
}

TEST_CASE("a rotation moves the last pixels to the front and splits the band the cut falls in")
{
    // Ten steps over 20 pixels: bands of two pixels, red 0, 1, ..., 9.
    CGradient g;
    REQUIRE(g.SetColors(2, RGB(0, 0, 0), RGB(10, 0, 0)));
    CGradientBandList list;
    REQUIRE(g.BuildBands(list, 3, 20, 0, -1, CGradient::UNLIMITED));
    const std::vector<GradientBand> bands = Bands(list);
    REQUIRE(bands.size() == 11);
    // A rotation of 3 brings pixels 17 to 19 to the front. Pixel 17 is the second half of the band
    // with red 8, and 18 and 19 are the band with red 9. Pixel 16, the other half of red 8, ends
    // the list, so ten bands become eleven.
    const int expectedRed[] = {8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    const int expectedLength[] = {1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1};
    for (size_t i = 0; i < bands.size(); ++i) {
        CAPTURE(i);
        CHECK(GetRValue(bands[i].colour) == expectedRed[i]);
        CHECK(bands[i].length == expectedLength[i]);
    }

    // Negative rotations count from the other end; a whole turn is none.
    CGradientBandList minus, full, plain;
    // -17 + 20 = 3, the same rotation as above, and 40 is two whole turns of 20.
    REQUIRE(g.BuildBands(minus, -17, 20, 0, -1, CGradient::UNLIMITED));
    REQUIRE(g.BuildBands(full, 40, 20, 0, -1, CGradient::UNLIMITED));
    REQUIRE(g.BuildBandRange(plain, 20, 0, -1, CGradient::UNLIMITED));
    CHECK(minus.GetSize() == 11);
    CHECK(GetRValue(minus[0].colour) == 8);
    CHECK(full.GetSize() == plain.GetSize());

    // Clipped to [2, 8): the overlap of the rotated bands only.
    CRecordingCanvas canvas;
    REQUIRE(g.Paint(canvas, CRect(0, 0, 20, 1), 2, 8, 3));
    // After the rotation red 9 lies on pixels 1 and 2, and red 2 on 7 and 8. The clip keeps one
    // pixel of each, with the full bands of red 0 and 1 between them.
    REQUIRE(canvas.fills.size() == 4);
    CHECK(canvas.fills[0].rect == CRect(2, 0, 3, 1));
    CHECK(GetRValue(canvas.fills[0].colour) == 9);
    CHECK(canvas.fills[3].rect == CRect(7, 0, 8, 1));
    CHECK(GetRValue(canvas.fills[3].colour) == 2);

    // A uniform gradient rotated is still one band of its colour.
    CGradient same;
    REQUIRE(same.SetColors(2, RGB(5, 5, 5), RGB(5, 5, 5)));
    CGradientBandList one;
    REQUIRE(same.BuildBands(one, 7, 50, 10, -1, CGradient::UNLIMITED));
    REQUIRE(one.GetSize() == 1);
    // The range [10, 50) holds 40 pixels.
    CHECK(one[0].length == 40);
}

TEST_CASE("a range [start, end) holds exactly the bands of those pixels")
{
    CGradient g;
    REQUIRE(g.SetColors(2, kBlack, kWhite));
    CGradientBandList whole, part;
    REQUIRE(g.BuildBandRange(whole, 100, 0, -1, CGradient::UNLIMITED));
    REQUIRE(g.BuildBandRange(part, 100, 10, 20, CGradient::UNLIMITED));
    REQUIRE(part.GetSize() == 10);
    // Bands here are one pixel long, so an index is also a pixel. Equal colours mean that
    // repainting part of a gradient matches what was painted as a whole.
    for (int i = 0; i < 10; ++i)
        CHECK(part[i].colour == whole[10 + i].colour);

    // Three stops over 101 pixels: the first segment ends at 50, the second at 101.
    CGradient three;
    REQUIRE(three.SetColors(3, kBlack, RGB(0, 0, 101), kBlack));
    CGradientBandList segments;
    REQUIRE(three.BuildBandRange(segments, 101, 0, -1, CGradient::UNLIMITED));
    // Blue changes by 101, more than either segment has pixels, so each pixel gets its own band
    // and index 50 is the first band of the second segment.
    REQUIRE(segments.GetSize() == 50 + 51);
    CHECK(segments[50].colour == RGB(0, 0, 101));
}

TEST_CASE("stops: at least one; a single stop fills its range; none paints nothing")
{
    CGradient g;
    CRecordingCanvas canvas;
    // Having nothing to paint counts as success, not as a failure.
    REQUIRE(g.Paint(canvas, CRect(0, 0, 50, 50)));
    CHECK(canvas.fills.empty());
    CHECK_FALSE(g.SetColors(0));
    CHECK(g.GetColorCount() == 0);

    REQUIRE(g.SetColors(1, RGB(1, 2, 3)));
    REQUIRE(g.Paint(canvas, CRect(0, 0, 50, 50), 5, 25));
    REQUIRE(canvas.fills.size() == 1);
    CHECK(canvas.fills[0].rect == CRect(5, 0, 25, 50));
    CHECK(canvas.fills[0].colour == RGB(1, 2, 3));

    // The next check expects no fills, so the one recorded above has to go first.
    canvas.fills.clear();
    REQUIRE(g.Paint(canvas, CRect(50, 0, 0, 50))); // an inverted rectangle has no length
    CHECK(canvas.fills.empty());
}
