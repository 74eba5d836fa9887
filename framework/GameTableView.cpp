/*
 * Connects the table pane's window to its cursor, its background and its clock. The clock is built
 * with this view as its timer interface, so its timers are this window's own. The cursor mode and
 * the background are fields that the game's pane changes; the handlers here read them afresh at
 * each message.
 */
#include "framework/GameTableView.h"

#include "afx/AfxDrawing.h"

IMPLEMENT_DYNAMIC(CGameTableView, CGameFormView)

BEGIN_MESSAGE_MAP(CGameTableView, CGameFormView)
    ON_WM_SETCURSOR()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CGameTableView::CGameTableView(UINT nIDTemplate)
    : CGameFormView(nIDTemplate), m_hHand(::LoadCursorA(nullptr, IDC_HAND)), m_hArrow(::LoadCursorA(nullptr, IDC_ARROW)),
      m_hSizeAll(::LoadCursorA(nullptr, IDC_SIZEALL))
{
}

UINT CGameTableView::StartGameClock() { return m_clock.Start(); }

void CGameTableView::StopGameClock() { m_clock.Stop(); }

UINT CGameTableView::SetClockTimer(UINT nId, UINT nElapse) { return static_cast<UINT>(SetTimer(nId, nElapse)); }

void CGameTableView::KillClockTimer(UINT nId) { KillTimer(nId); }

void CGameTableView::TileBackground(CDC* pDC, const RECT* pRect)
{
    TileBitmap(pDC, pRect, m_hBackground, m_crBackground);
}

void CGameTableView::OnInitialUpdate()
{
    CGameFormView::OnInitialUpdate();
    // A total size of zero leaves nothing to scroll. It is set after the base's update, so that
    // nothing set there replaces it.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
}

BOOL CGameTableView::OnSetCursor(CWnd*, UINT, UINT)
{
    switch (m_nCursorMode) {
    case TABLE_CURSOR_ARROW:
        ::SetCursor(m_hArrow);
        break;
    case TABLE_CURSOR_HAND:
        ::SetCursor(m_hHand);
        break;
    case TABLE_CURSOR_SIZEALL:
        ::SetCursor(m_hSizeAll);
        break;
    default:
        break; // the cursor stays as it is
    }
    // TRUE for every mode, so that default handling does not put the window class's cursor back.
    return TRUE;
}

void CGameTableView::OnSize(UINT, int cx, int cy)
{
    if (!UpdateClientSize(cx, cy))
        return;
    // The whole client area is repainted, not just the strip that a larger size uncovers.
    const RECT all = {0, 0, cx, cy};
    InvalidateRect(&all, TRUE);
}

void CGameTableView::OnDestroy()
{
    // The window's timers end with it; the clock must not claim one.
    m_clock.Stop();
    Default();
}
