// CGameSplitterWnd: the splitter under the client's pane layout. Thin borders
// (1 pixel) and bars (5 pixels), bars painted in one of five styles, among
// them tiled with the skin's bitmaps, and a layout pass that fits panes with a
// client edge into the thin borders. The right column's fixed splitter derives
// from it and keeps its painting and layout. UI thread only.
#pragma once

#include "afx/AfxWin.h"

enum {
    SPLITBAR_3D = 0,          // bars as the base draws them; sunken pane borders
    SPLITBAR_SOLID = 1,       // bars in the bar colour; grey-text pane borders
    SPLITBAR_BITMAP = 2,      // bars tiled with the bar bitmaps; no pane borders
    SPLITBAR_BITMAP_GRIP = 3, // as 2, with the gripper bitmap at each bar's corner
    SPLITBAR_FLAT = 4,        // bars and pane borders in the bar colour
};

class CGameSplitterWnd : public CSplitterWnd {
public:
    CGameSplitterWnd();

    // Takes effect at the next paint. A style outside 0..4 paints nothing.
    void SetBarStyle(int nStyle) { m_nBarStyle = nStyle; }
    // The bitmaps stay the caller's: neither copied nor deleted here, so they
    // must outlive their use. Null: that kind of bar shows the base drawing.
    void SetBarBitmaps(HBITMAP hVertical, HBITMAP hHorizontal);

    void RecalcLayout() override;

protected:
    void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;

    int m_nBarStyle = SPLITBAR_3D;
    COLORREF m_crBar;                    // solid and flat styles
    HBITMAP m_hVerticalBar = nullptr;    // bars at least as tall as wide
    HBITMAP m_hHorizontalBar = nullptr;  // bars wider than tall
    HBITMAP m_hGripper = nullptr;        // SPLITBAR_BITMAP_GRIP; nothing sets it

private:
    void DrawPaneBorder(CDC* pDC, const CRect& rect) const;
    void DrawBarFace(CDC* pDC, const CRect& rect) const;
    void PlacePanes(const CRect& inside);
};
