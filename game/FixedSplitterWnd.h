// CFixedSplitterWnd: the splitter of the right-hand column, whose bars
// cannot be dragged. It paints and lays out as the game's splitter does;
// near the fixed position the mouse gets the default handling (no split
// cursor).
#pragma once

#include "controls/GameSplitterWnd.h"

class CFixedSplitterWnd : public CGameSplitterWnd {
public:
    CFixedSplitterWnd() = default;

    void SetFixedPosition(int y) { m_nFixedPos = y; }

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bDragEnabled = FALSE; // never set: the rows keep their heights
    int m_nFixedPos = 0;
};
