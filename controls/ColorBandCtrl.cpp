/*
 * Animates six coloured bands on a static control: SetColors fills the ramp and makes the brushes,
 * Start sets the timer, and a tick rotates the ramp, remakes the brushes and repaints.
 */
#include "controls/ColorBandCtrl.h"

BEGIN_MESSAGE_MAP(CColorBandCtrl, CStatic)
    ON_WM_TIMER()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CColorBandCtrl::CColorBandCtrl() = default;

BOOL CColorBandCtrl::SetColors(COLORREF base, COLORREF second)
{
    m_ramp.SetColors(base, second);
    return RecreateBrushes();
}

BOOL CColorBandCtrl::RecreateBrushes()
{
    BOOL ok = TRUE;
    for (int i = 0; i < CColorBandRamp::BAND_COUNT; ++i) {
        m_brushes[i].DeleteObject();
        // The creation stands before ok so that the remaining brushes are still made after one has
        // failed.
        ok = m_brushes[i].CreateSolidBrush(m_ramp.GetBand(i)) && ok;
    }
    return ok;
}

BOOL CColorBandCtrl::Start(UINT milliseconds)
{
    KillTimer(TIMER_ROTATE);
    return SetTimer(TIMER_ROTATE, milliseconds) != 0;
}

void CColorBandCtrl::Stop() { KillTimer(TIMER_ROTATE); }

void CColorBandCtrl::DrawBands()
{
    CClientDC dc(this);
    DrawBands(&dc);
}

void CColorBandCtrl::DrawBands(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CBrush background;
    // The second colour goes under the bands first, covering the whole client area.
    if (background.CreateSolidBrush(m_ramp.GetSecondColor()))
        pDC->FillRect(client, &background);
    for (int i = 0; i < CColorBandRamp::BAND_COUNT; ++i)
        pDC->FillRect(CColorBandRamp::BandRect(client, i, m_bHorizontal), &m_brushes[i]);
}

// Any timer advances the animation.
void CColorBandCtrl::OnTimer(UINT_PTR)
{
    m_ramp.Rotate(m_bRotateRight);
    RecreateBrushes();
    DrawBands();
    Default();
}

void CColorBandCtrl::OnPaint()
{
    {
        // Constructing and destroying the paint DC validates the window; otherwise WM_PAINT would
        // keep coming. The bands are then drawn whole, not clipped to the update region.
        CPaintDC dc(this);
    }
    DrawBands();
}
