// The colours of the colour band: six bands whose colours ramp from a peak
// (the base colour, at band 3) towards a second colour on both sides, one
// channel step per band and never past the second colour; and their rotation
// by one band per tick. Portable.
#pragma once

#include "afx/AfxGeometry.h"
#include "afx/afxtypes.h"

class CColorBandRamp {
public:
    enum { BAND_COUNT = 6, PEAK_POSITION = 3 };

    CColorBandRamp();

    void SetColors(COLORREF base, COLORREF second);
    // Right: every colour moves to the next higher band, band 5's to band 0.
    void Rotate(BOOL right);

    COLORREF GetBand(int i) const { return m_bands[i]; }
    COLORREF GetSecondColor() const { return m_second; }
    // The per-channel steps (red, green, blue) of the last SetColors.
    int GetStep(int channel) const { return m_steps[channel]; }

    // Band i of the client rectangle: widths of right / 6 (or bottom / 6), the
    // last band reaching the far edge.
    static CRect BandRect(const CRect& client, int i, BOOL horizontal);

private:
    COLORREF Next(COLORREF colour) const;

    COLORREF m_bands[BAND_COUNT];
    COLORREF m_base;
    COLORREF m_second;
    int m_steps[3];
};
