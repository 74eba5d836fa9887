// Where the elements of the base-score badge at the top left of the table go:
// a label, the base score in digits from the digit strip, a second label
// after the digits, and the rest of the badge refilled with the background.
// Pictures: the label bitmap holds the two labels side by side, the digit
// strip one digit every 30 pixels.
#pragma once

#include "afx/afxtypes.h"

enum {
    BADGE_HEIGHT = 28,
    BADGE_MAX_DIGITS = 10, // the magnitude of any int
    BADGE_DIGIT_STRIDE = 30,
};

// A cell: where it goes, and its left edge in its bitmap (top 0, same size).
struct BadgeCell {
    RECT rcDest;
    int nSourceX;
};

struct BadgeLayout {
    RECT rcBadge;
    BadgeCell label;
    BadgeCell secondLabel;
    int nDigits;
    BadgeCell aDigits[BADGE_MAX_DIGITS]; // most significant first
    BOOL bRefill;                         // rcRefill is to be filled with the background
    RECT rcRefill;
};

// The badge at (x, y) of the given width for a base score. The strip has
// digits only, so a negative score shows its magnitude: no cell ever
// indexes the strip with a sign.
void LayoutBadge(int x, int y, int width, int baseScore, BadgeLayout& out);
