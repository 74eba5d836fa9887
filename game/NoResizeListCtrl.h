// CNoResizeListCtrl: a report list whose columns can be neither dragged nor
// auto-sized and which never shows scroll bars. Clicks reach the list only
// while clicks are enabled (the result dialog turns them off, so no row can
// be selected there).
#pragma once

#include "afx/AfxListCtrl.h"

class CNoResizeListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CNoResizeListCtrl)
public:
    void EnableClicks(BOOL bEnable) { m_bClickEnable = bEnable; }
    BOOL AreClicksEnabled() const { return m_bClickEnable; }
    // Set while the pointer is over the list (from its first move to its leaving).
    BOOL IsHovering() const { return m_bHover; }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    BOOL m_bHover = FALSE;
    BOOL m_bClickEnable = TRUE;
};
