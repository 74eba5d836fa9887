// CGradient::Draw: the gradient on a device context.
#include "controls/Gradient.h"

#include "afx/AfxDC.h"

namespace {
class CDCGradientCanvas : public CGradientCanvas {
public:
    explicit CDCGradientCanvas(CDC* pDC) : m_dc(pDC), m_palette((pDC->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0) {}

    BOOL IsPaletteDevice() const override { return m_palette; }
    int GetColorBits() const override { return m_dc->GetDeviceCaps(BITSPIXEL) * m_dc->GetDeviceCaps(PLANES); }
    // A palette device maps a brush's colour; elsewhere the cheaper opaque fill.
    void FillBand(const CRect& rect, COLORREF colour) override
    {
        if (!m_palette) {
            m_dc->FillSolidRect(rect, colour);
            return;
        }
        CBrush brush;
        if (brush.CreateSolidBrush(colour))
            m_dc->FillRect(rect, &brush);
    }

private:
    CDC* m_dc;
    BOOL m_palette;
};
} // namespace

BOOL CGradient::Draw(CDC* pDC, CRect rect, int start, int end, int rotation)
{
    if (!pDC || !pDC->m_hDC)
        return FALSE;
    CDCGradientCanvas canvas(pDC);
    return Paint(canvas, rect, start, end, rotation);
}
