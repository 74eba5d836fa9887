/*
 * Runs a pop-up's life on two timers. Show creates the window and starts the slide timer; each
 * tick takes the next rectangle from CToastSlide and applies it, and once risen the display timer
 * takes over until it turns the slide down. While m_bShown is set the pop-up is counted and owns
 * itself, and PostNcDestroy ends that by uncounting and deleting it. Size, position and colours
 * have to be set before Show, which hands them to the slide and the gradient. The count and the
 * once flags are shared by all pop-ups.
 */
#include "controls/ToastDlg.h"

#include <climits>

BEGIN_MESSAGE_MAP(CToastDlg, CDialog)
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {
// Process-wide, UI thread only.
int g_openCount = 0;
CToastOnceFlags g_once;
} // namespace

int CToastDlg::GetOpenCount() { return g_openCount; }

CToastDlg::CToastDlg()
{
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &m_workArea, 0);
    // With a work area ending at 1920 and two pop-ups open this gives 1920 - 250 - 20 = 1650.
    m_left = CToastSlide::DefaultLeft(m_workArea.right, g_openCount);
}

// Only an owner whose Show failed deletes a pop-up; should one delete a shown
// pop-up, its window goes without a second delete, and the count stays right.
CToastDlg::~CToastDlg()
{
    if (m_bShown) {
        m_bShown = FALSE;
        --g_openCount;
    }
}

void CToastDlg::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void CToastDlg::SetShowTime(int seconds)
{
    // Caps the time at 2147483 seconds, so the product in milliseconds still fits an int.
    const int most = INT_MAX / 1000;
    m_showTime = (seconds < 0 ? 0 : seconds > most ? most : seconds) * 1000;
}

BOOL CToastDlg::Show(UINT nIDTemplate, HWND hWnd)
{
    if (m_hWnd)
        return FALSE;
    m_slide.Begin(m_left, m_width, m_height, m_workArea.bottom);
    m_gradient.m_nDirection = CGradient::DIRECTION_TOP_TO_BOTTOM;
    m_gradient.SetColors(3, m_startColor, m_startColor, m_endColor);
    if (!Create(nIDTemplate, CWnd::GetDesktopWindow()))
        return FALSE;
    if (::IsWindow(hWnd))
        ::SetForegroundWindow(hWnd);
    if (!SetTimer(TIMER_SLIDE, CToastSlide::STEP_MILLISECONDS)) {
        DestroyWindow(); // not shown: the object stays with the caller
        return FALSE;
    }
    // Set only after the last step that can fail, since from here on PostNcDestroy deletes the
    // object.
    m_bShown = TRUE;
    ++g_openCount;
    return TRUE;
}

void CToastDlg::Dismiss()
{
    if (!m_hWnd)
        return;
    // Works in every phase: killing a timer that is not running does nothing, and setting a
    // running one only restarts its interval.
    KillTimer(TIMER_SHOW);
    SetTimer(TIMER_SLIDE, CToastSlide::STEP_MILLISECONDS);
    m_slide.TurnDown();
}

void CToastDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_SHOW) {
        KillTimer(TIMER_SHOW);
        SetTimer(TIMER_SLIDE, CToastSlide::STEP_MILLISECONDS);
        m_slide.TurnDown();
        return;
    }
    if (nIDEvent != TIMER_SLIDE) {
        Default();
        return;
    }
    const CToastSlide::Step step = m_slide.Advance(g_once);
    if (step.action == CToastSlide::ACTION_DESTROY) {
        KillTimer(TIMER_SLIDE);
        // PostNcDestroy deletes this object during the call, so nothing may touch a member
        // afterwards.
        DestroyWindow();
        return;
    }
    // The hooks run before the window is moved, and an override must not destroy the pop-up,
    // because the code below still uses it.
    if (step.hooks & CToastSlide::HOOK_SLIDE_IN_HALF)
        OnSlideInHalf();
    if (step.hooks & CToastSlide::HOOK_SLIDE_OUT_TWO_THIRDS)
        OnSlideOutTwoThirds();
    if (step.hooks & CToastSlide::HOOK_SLIDE_OUT_HALF)
        OnSlideOutHalf();
    // The whole pop-up is painted again: the gradient stretches with the
    // height, so bits kept from the step before would show old bands.
    const CRect& r = m_slide.GetRect();
    SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    ShowWindow(SW_SHOWNOACTIVATE);
    if (step.action == CToastSlide::ACTION_RISEN) {
        KillTimer(TIMER_SLIDE);
        SetTimer(TIMER_SHOW, static_cast<UINT>(m_showTime));
        OnSlideInDone();
    }
}

void CToastDlg::PaintBackground(CDC* pDC)
{
    const CRect& placed = m_slide.GetRect();
    m_gradient.Draw(pDC, CRect(0, 0, placed.Width(), placed.Height()));
}

BOOL CToastDlg::OnEraseBkgnd(CDC* pDC)
{
    PaintBackground(pDC);
    return TRUE;
}

void CToastDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintBackground(&dc);
}

HBRUSH CToastDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_STATIC)
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // A static that colours itself (a link) answers first.
    LRESULT own = 0;
    if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &own) && own)
        return reinterpret_cast<HBRUSH>(own);
    pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CToastDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

void CToastDlg::DoDataExchange(CDataExchange*) {}

void CToastDlg::PostNcDestroy()
{
    if (!m_bShown)
        return;
    // Cleared before the delete, or the destructor would lower the count a second time.
    m_bShown = FALSE;
    --g_openCount;
    delete this;
}

void CToastDlg::OnSlideOutTwoThirds() {}

void CToastDlg::OnSlideInHalf() {}

void CToastDlg::OnSlideInDone() {}

void CToastDlg::OnSlideOutHalf() {}
