/*
 * Handles placement, erasing and size messages for a pane, while showing and repainting are called
 * directly.
 */
#include "framework/GameFormView.h"

#include "framework/GameApp.h"
#include "framework/SkinLibrary.h"

IMPLEMENT_DYNAMIC(CGameFormView, CFormView)

BEGIN_MESSAGE_MAP(CGameFormView, CFormView)
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CGameFormView::ShowView(BOOL bShow)
{
    if (!bShow)
        GetSkinLibrary().NotifyPaneHidden(m_hWnd);
    return ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CGameFormView::Refresh()
{
    InvalidateRect(nullptr, TRUE);
    UpdateWindow();
}

CGameApp* CGameFormView::GetApp()
{
    return GetGameApp();
}

void CGameFormView::GrowByOnePixel(WINDOWPOS* pPos)
{
    // A cell at 100,50 of 200 by 80 becomes 99,49 of 202 by 82, so the right edge moves from 300
    // to 301.
    pPos->x -= 1;
    pPos->y -= 1;
    pPos->cx += 2;
    pPos->cy += 2;
}

BOOL CGameFormView::UpdateClientSize(int cx, int cy)
{
    // Minimising and restoring a 300 by 200 pane answers FALSE both times, since the zero size is
    // never stored.
    if (cx == 0 || cy == 0 || (cx == m_nClientWidth && cy == m_nClientHeight))
        return FALSE;
    m_nClientWidth = cx;
    m_nClientHeight = cy;
    return TRUE;
}

void CGameFormView::OnWindowPosChanging(WINDOWPOS* pPos)
{
    // Default handling may adjust the same structure, so the growth comes after it.
    Default();
    GrowByOnePixel(pPos);
}

BOOL CGameFormView::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CGameFormView::OnSize(UINT, int cx, int cy)
{
    // No form scroll bars from a size change: CFormView's handling is skipped.
    UpdateClientSize(cx, cy);
}
