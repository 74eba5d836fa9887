/*
 * Works purely on its arguments and keeps no state; PlaceImage also narrows the caption rectangle,
 * so it has to run before CentreText uses that rectangle.
 */
#include "controls/ImageButtonPaint.h"

#include <initializer_list>

namespace ImageButtonPaint {

CPoint PlaceImage(const CRect& item, SIZE icon, int margin, BOOL hasCaption, CRect& caption)
{
    CPoint at(item.left, item.top + (item.Height() - icon.cy) / 2);
    if (hasCaption) {
        at.x += margin;
        // A margin of 4 and a 16-pixel icon move the caption's left edge by 20.
        caption.left += icon.cx + margin;
    } else {
        at.x += (item.Width() - icon.cx) / 2;
    }
    return at;
}

CRect CentreText(const CRect& caption, SIZE measured)
{
    CRect text(caption.TopLeft(), measured);
    text.OffsetRect((caption.Width() - measured.cx) / 2, (caption.Height() - measured.cy) / 2);
    return text;
}

COLORREF ShadeColor(COLORREF colour, int shade)
{
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    int delta = shade;
    // The channel with the least room sets the delta: 80 on (200, 100, 50) is cut to 55 and gives
    // (255, 155, 105).
    if (shade > 0) {
        for (int room : {255 - r, 255 - g, 255 - b})
            delta = room < delta ? room : delta;
    } else {
        for (int room : {-r, -g, -b})
            delta = room > delta ? room : delta;
    }
    return RGB(r + delta, g + delta, b + delta);
}

BYTE GreyLevel(COLORREF colour)
{
    return static_cast<BYTE>(0.299 * GetRValue(colour) + 0.587 * GetGValue(colour) + 0.114 * GetBValue(colour));
}

} // namespace ImageButtonPaint
