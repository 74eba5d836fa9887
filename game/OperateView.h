// COperateView: the bar above the side panes (form 257) with the rules, the
// settings, a spare and the exit button. It paints the skin's tile with its
// corner and lays the buttons out for its width on every resize. A click on
// a button becomes the main window's command of the same id (the spare
// button's does nothing); the frame's commands routed back through this
// pane as its active view find no handler here, so they cannot loop.
#pragma once

#include "framework/GameFormView.h"

class COperateView : public CGameFormView {
    DECLARE_DYNCREATE(COperateView)
public:
    COperateView();

    // The skin's tile and corner, and the table's colour under the tile;
    // the frame calls it whenever the skin changes.
    void LoadSkin();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void RecalcLayout(int cx, int cy);

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    HBITMAP m_hTile = nullptr;   // the skin's, never deleted here
    HBITMAP m_hCorner = nullptr; // likewise
    COLORREF m_crBack;
};
