/*
 * Works out the badge's rectangles without drawing anything. The number of digits sets every
 * position to the right of the first label, at 12 pixels a digit, and so also how much of the
 * width is left to refill.
 */
#include "game/BadgeLayout.h"

namespace {
const int kLabelWidth = 40;
const int kSecondLabelWidth = 34;
const int kLabelHeight = 17;
const int kDigitWidth = 13;
const int kDigitHeight = 21;
const int kDigitStep = 12;

RECT MakeRect(int left, int top, int width, int height)
{
    RECT rect = {left, top, left + width, top + height};
    return rect;
}

// Digits of the magnitude, most significant first; answers their number.
int MagnitudeDigits(int value, int* digits)
{
    // Widening comes before the negation because the lowest int has no positive int: -2147483648
    // becomes 2147483648, whose ten digits just fill the array.
    const long long wide = value;
    long long magnitude = wide < 0 ? -wide : wide;
    int reversed[BADGE_MAX_DIGITS];
    int count = 0;
    // Digits come out lowest first, 305 as 5, 0, 3, and are turned round below. Testing at the end
    // gives the value 0 its one digit.
    do {
        reversed[count++] = static_cast<int>(magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && count < BADGE_MAX_DIGITS);
    for (int i = 0; i < count; ++i)
        digits[i] = reversed[count - 1 - i];
    return count;
}
} // namespace

void LayoutBadge(int x, int y, int width, int baseScore, BadgeLayout& out)
{
    out = BadgeLayout();
    out.rcBadge = MakeRect(x, 0, width, BADGE_HEIGHT);
    out.label.rcDest = MakeRect(x + 3, y + 3, kLabelWidth, kLabelHeight);
    out.label.nSourceX = 0;

    int digits[BADGE_MAX_DIGITS];
    const int count = MagnitudeDigits(baseScore, digits);
    out.nDigits = count;
    out.secondLabel.rcDest = MakeRect(x + kDigitStep * count + 30, y + 3, kSecondLabelWidth, kLabelHeight);
    out.secondLabel.nSourceX = kLabelWidth;

    // The units digit at x + 12 count + 24, each higher one 12 pixels left.
    const int unitsLeft = x + kDigitStep * count + 24;
    // With x = 10 and a score of 305, unitsLeft is 70 and the digits start at 46, 58 and 70.
    for (int i = 0; i < count; ++i) {
        const int left = unitsLeft - kDigitStep * (count - 1 - i);
        out.aDigits[i].rcDest = MakeRect(left, y + 1, kDigitWidth, kDigitHeight);
        out.aDigits[i].nSourceX = BADGE_DIGIT_STRIDE * digits[i];
    }

    // Three digits use 116 pixels: a width of 200 leaves 84 to refill, and a width of 116 or less
    // leaves nothing.
    const int used = kDigitStep * count + 80;
    out.bRefill = used < width;
    if (out.bRefill)
        out.rcRefill = MakeRect(x + used, 0, width - used, BADGE_HEIGHT);
}
