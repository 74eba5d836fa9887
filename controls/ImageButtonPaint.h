// The arithmetic of the image button's painting, apart from any window: icon
// placement, caption centring, colour shading and the grey of a disabled-look
// icon.
#pragma once

#include "afx/AfxGeometry.h"
#include "afx/afxtypes.h"

namespace ImageButtonPaint {
// Top-left corner of an icon in the item rectangle: centred vertically, and
// centred horizontally without a caption; with one it sits margin pixels from
// the left edge and the caption rectangle starts after it.
CPoint PlaceImage(const CRect& item, SIZE icon, int margin, BOOL hasCaption, CRect& caption);

// A text of the measured size, centred in the caption rectangle (halves rounded toward zero).
CRect CentreText(const CRect& caption, SIZE measured);

// Adds one delta to red, green and blue, so the hue stays: shade, limited so
// that no byte leaves 0..255. shade must lie in -255..255.
COLORREF ShadeColor(COLORREF colour, int shade);

// 0.299 red + 0.587 green + 0.114 blue, truncated.
BYTE GreyLevel(COLORREF colour);
} // namespace ImageButtonPaint
