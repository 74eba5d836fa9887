/*
 * Keeps the bars from being dragged by giving button presses, and mouse moves near the fixed
 * position, to Default instead of the base class.
 */
#include "game/FixedSplitterWnd.h"

#include <cstdlib>

namespace {
const int kFixedBand = 5;
} // namespace

BEGIN_MESSAGE_MAP(CFixedSplitterWnd, CGameSplitterWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CFixedSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bDragEnabled)
        CGameSplitterWnd::OnLButtonDown(nFlags, point);
    else
        Default();
}

void CFixedSplitterWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    // With the position at 200, y 195 to 205 gets the default handling.
    if (std::abs(point.y - m_nFixedPos) > kFixedBand)
        CGameSplitterWnd::OnMouseMove(nFlags, point);
    else
        Default();
}
