/*
 * Message handlers of a list control that swallow or pass on single messages. Those that pass one
 * on call Default(), which gives the control's own window procedure the original message.
 */
#include "game/NoResizeListCtrl.h"

IMPLEMENT_DYNAMIC(CNoResizeListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CNoResizeListCtrl, CListCtrl)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CNoResizeListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
    case HDN_BEGINTRACKA:
    case HDN_BEGINTRACKW:
    case HDN_DIVIDERDBLCLICKA:
    case HDN_DIVIDERDBLCLICKW:
        // Refused here, before the list itself could auto-size the column.
        *pResult = 1;
        return TRUE;
    default:
        return CListCtrl::OnNotify(wParam, lParam, pResult);
    }
}

void CNoResizeListCtrl::OnMouseMove(UINT, CPoint)
{
    // A leave request is good for one WM_MOUSELEAVE, so the flag keeps later moves from repeating
    // it and OnMouseLeave clears it for the next entry.
    if (!m_bHover && TrackMouseEvent(TME_LEAVE))
        m_bHover = TRUE;
    Default();
}

void CNoResizeListCtrl::OnMouseLeave()
{
    m_bHover = FALSE;
    Default();
}

void CNoResizeListCtrl::OnSize(UINT, int, int)
{
    Default();
    ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
}

void CNoResizeListCtrl::OnLButtonDown(UINT, CPoint)
{
    if (m_bClickEnable)
        Default();
}
