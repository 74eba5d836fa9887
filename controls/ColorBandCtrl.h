// CColorBandCtrl: an animated busy indicator on a static control. Six bands
// carry a colour ramp (CColorBandRamp); each timer tick rotates the colours
// one band, so the peak runs along the control.
#pragma once

#include "afx/AfxWin.h"
#include "controls/ColorBandRamp.h"

class CColorBandCtrl : public CStatic {
public:
    CColorBandCtrl();

    // Builds the ramp and the six band brushes; FALSE when a brush cannot be made.
    BOOL SetColors(COLORREF base, COLORREF second);
    // (Re)starts timer 1 with the interval.
    BOOL Start(UINT milliseconds);
    void Stop();
    // Paints the control now, through a client DC.
    void DrawBands();
    // Paints the bands into pDC over the control's client rectangle.
    void DrawBands(CDC* pDC);

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    enum { TIMER_ROTATE = 1 };
    BOOL RecreateBrushes();

    CColorBandRamp m_ramp;
    CBrush m_brushes[CColorBandRamp::BAND_COUNT];
    BOOL m_bHorizontal = TRUE;
    BOOL m_bRotateRight = TRUE;
};
