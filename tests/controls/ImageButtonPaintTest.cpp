// The image button's arithmetic: shading keeps the hue, the grey of an icon
// pixel, where the icon and the caption go.
#include "controls/ImageButtonPaint.h"

#include <doctest.h>

using namespace ImageButtonPaint;

TEST_CASE("shading adds one delta to all three bytes, limited by the byte that runs out first")
{
    struct Case {
        COLORREF colour;
        int shade;
        COLORREF shaded;
    };
    // In the second case red has only 55 left below 255, so a shade of 100 adds 55 to each byte:
    // 255, 155, 105. In the third blue can lose only 50 of the 60. A colour holding both a 0 and a
    // 255 can move neither way.
    const Case cases[] = {
        {RGB(255, 255, 255), -255, RGB(0, 0, 0)},
        {RGB(200, 100, 50), 100, RGB(255, 155, 105)},
        {RGB(200, 100, 50), -60, RGB(150, 50, 0)},
        {RGB(10, 20, 30), -5, RGB(5, 15, 25)},
        {RGB(10, 20, 30), 255, RGB(235, 245, 255)},
        {RGB(0, 0, 0), 255, RGB(255, 255, 255)},
        {RGB(0, 128, 255), 1, RGB(0, 128, 255)},
        {RGB(0, 128, 255), -1, RGB(0, 128, 255)},
        {RGB(12, 34, 56), 0, RGB(12, 34, 56)},
    };
    for (const Case& c : cases) {
        CAPTURE(c.colour);
        CAPTURE(c.shade);
        CHECK(ShadeColor(c.colour, c.shade) == c.shaded);
    }
}

TEST_CASE("grey levels weigh red, green and blue and truncate")
{
    CHECK(GreyLevel(RGB(255, 0, 0)) == 76);   // 76.245
    CHECK(GreyLevel(RGB(0, 255, 0)) == 149);  // 149.685
    CHECK(GreyLevel(RGB(0, 0, 255)) == 29);   // 29.07
    CHECK(GreyLevel(RGB(255, 255, 255)) == 255);
    CHECK(GreyLevel(RGB(1, 1, 1)) == 0);       // the weights sum to a hair below 1
    CHECK(GreyLevel(RGB(100, 100, 100)) == 100);
    // Rounding in the weighted sum decides here: 100 comes out whole, while 101 falls just short
    // and truncates to 100.
    CHECK(GreyLevel(RGB(101, 101, 101)) == 100);
    CHECK(GreyLevel(RGB(0, 0, 0)) == 0);
}

TEST_CASE("an icon is centred without a caption, and sits at the margin before one")
{
    struct Case {
        CRect item;
        CSize icon;
        BOOL hasCaption;
        CPoint at;
        LONG captionLeft;
    };
    // With a caption, the third case puts the icon at 10 + 3 = 13 across and 20 + (30 - 16) / 2 =
    // 27 down; the caption then starts at 13 + 16 = 29.
    const Case cases[] = {
        {CRect(0, 0, 24, 24), CSize(16, 16), FALSE, CPoint(4, 4), 0},
        {CRect(0, 0, 25, 25), CSize(16, 16), FALSE, CPoint(4, 4), 0},
        {CRect(10, 20, 110, 50), CSize(16, 16), TRUE, CPoint(13, 27), 29},
        {CRect(0, 0, 10, 10), CSize(16, 16), FALSE, CPoint(-3, -3), 0}, // halves round toward zero
        {CRect(0, 0, 40, 9), CSize(14, 14), TRUE, CPoint(3, -2), 17},
    };
    for (const Case& c : cases) {
        CAPTURE(c.item.left);
        CAPTURE(c.item.Width());
        // PlaceImage moves the left edge of this rectangle in place, so it starts as the whole
        // item.
        CRect caption(c.item);
        CHECK(PlaceImage(c.item, c.icon, 3, c.hasCaption, caption) == c.at);
        CHECK(caption.left == (c.hasCaption ? c.captionLeft : c.item.left));
        CHECK(caption.right == c.item.right);
    }
}

TEST_CASE("a measured caption is centred in its rectangle")
{
    CHECK(CentreText(CRect(19, 0, 100, 30), CSize(40, 13)) == CRect(39, 8, 79, 21));
    CHECK(CentreText(CRect(0, 0, 24, 24), CSize(24, 24)) == CRect(0, 0, 24, 24));
    // A text larger than its rectangle sticks out on both sides: (20 - 31) / 2 gives -5 and (10 -
    // 13) / 2 gives -1.
    CHECK(CentreText(CRect(0, 0, 20, 10), CSize(31, 13)) == CRect(-5, -1, 26, 12));
}
