/*
 * Computes six band colours that fade from a peak towards a second colour, shifts them round, and
 * divides a rectangle among them.
 */
#include "controls/ColorBandRamp.h"

namespace {
int Channel(COLORREF c, int i) { return i == 0 ? GetRValue(c) : i == 1 ? GetGValue(c) : GetBValue(c); }
}

CColorBandRamp::CColorBandRamp() : m_base(0), m_second(RGB(255, 255, 255)), m_steps{0, 0, 0}
{
    for (COLORREF& band : m_bands)
        band = m_second;
}

void CColorBandRamp::SetColors(COLORREF base, COLORREF second)
{
    m_base = base;
    m_second = second;
    // From red 255 to 0 the step is 85, giving bands 0 to 5 the values 0, 85, 170, 255, 170, 85.
    // Truncation keeps three steps within the distance: 100 to 0 goes 100, 67, 34, 1. A difference
    // below 3 gives step 0, so that channel stays at the base value.
    for (int c = 0; c < 3; ++c)
        m_steps[c] = (Channel(base, c) - Channel(second, c)) / PEAK_POSITION; // truncates toward zero
    // The peak comes first because both loops work outward, taking each band from its inner
    // neighbour.
    m_bands[PEAK_POSITION] = base;
    for (int i = PEAK_POSITION - 1; i >= 0; --i)
        m_bands[i] = Next(m_bands[i + 1]);
    for (int i = PEAK_POSITION + 1; i < BAND_COUNT; ++i)
        m_bands[i] = Next(m_bands[i - 1]);
}

// One step further from the base colour, stopping at the second colour.
COLORREF CColorBandRamp::Next(COLORREF colour) const
{
    int out[3];
    for (int c = 0; c < 3; ++c) {
        const int step = m_steps[c];
        const int target = Channel(m_second, c);
        // The step is negative when the second colour is brighter, so subtracting it raises the
        // channel.
        const int v = Channel(colour, c) - step;
        out[c] = (step >= 0 && v < target) || (step < 0 && v > target) ? target : v;
    }
    return RGB(out[0], out[1], out[2]);
}

void CColorBandRamp::Rotate(BOOL right)
{
    if (right) {
        const COLORREF last = m_bands[BAND_COUNT - 1];
        // Runs downward so that each band is read before it is overwritten; the other direction
        // runs upward for the same reason.
        for (int i = BAND_COUNT - 1; i > 0; --i)
            m_bands[i] = m_bands[i - 1];
        m_bands[0] = last;
    } else {
        const COLORREF first = m_bands[0];
        for (int i = 0; i < BAND_COUNT - 1; ++i)
            m_bands[i] = m_bands[i + 1];
        m_bands[BAND_COUNT - 1] = first;
    }
}

CRect CColorBandRamp::BandRect(const CRect& client, int i, BOOL horizontal)
{
    CRect r = client;
    if (horizontal) {
        const int width = client.right / BAND_COUNT;
        r.left = client.left + i * width;
        // The last band takes the remainder of the division: a right edge of 100 gives five bands
        // of 16 and a last one of 20.
        r.right = i == BAND_COUNT - 1 ? client.right : client.left + (i + 1) * width;
    } else {
        const int height = client.bottom / BAND_COUNT;
        r.top = client.top + i * height;
        r.bottom = i == BAND_COUNT - 1 ? client.bottom : client.top + (i + 1) * height;
    }
    return r;
}
