// CToastDlg: a modeless notification pop-up that rises from the bottom of the
// work area, stays for its display time, slides back down and then deletes
// itself. Pop-ups open at the same time cascade 10 pixels to the left. The
// background is a vertical gradient that static texts show through.
// The owner news it, sets it up and calls Show; after a successful Show the
// pop-up owns itself. When Show fails, the object stays with the owner.
#pragma once

#include "afx/AfxWin.h"
#include "controls/Gradient.h"
#include "controls/ToastSlide.h"

class CToastDlg : public CDialog {
public:
    CToastDlg();
    ~CToastDlg() override;

    // Raises the anchor line by n pixels.
    void OffsetBottom(int n) { m_workArea.bottom -= n; }
    void SetLeft(int x) { m_left = x; }
    void SetSize(int width, int height);
    void SetShowTime(int seconds);
    void SetStartColor(COLORREF colour) { m_startColor = colour; }
    void SetEndColor(COLORREF colour) { m_endColor = colour; }

    // Creates the pop-up from the template, gives the foreground back to
    // hWnd and starts the slide. FALSE: nothing is shown and the caller keeps
    // (and deletes) the object.
    BOOL Show(UINT nIDTemplate, HWND hWnd);
    // Stops showing now: the pop-up turns and slides down from where it is.
    void Dismiss();

    // Pop-ups shown and not yet destroyed.
    static int GetOpenCount();

protected:
    // Points of the slide. All but OnSlideInDone run once in the life of the
    // process, for the first pop-up that reaches them.
    virtual void OnSlideOutTwoThirds();
    virtual void OnSlideInHalf();
    virtual void OnSlideInDone();
    virtual void OnSlideOutHalf();

    void DoDataExchange(CDataExchange* pDX) override;
    void PostNcDestroy() override;
    BOOL OnInitDialog() override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    COLORREF m_endColor = RGB(255, 255, 255);
    COLORREF m_startColor = RGB(255, 255, 255);
    CRect m_workArea;
    int m_left;
    int m_width = CToastSlide::DEFAULT_WIDTH;
    int m_height = CToastSlide::DEFAULT_HEIGHT;
    int m_showTime = CToastSlide::DEFAULT_SHOW_MILLISECONDS;
    CToastSlide m_slide;
    CGradient m_gradient;

private:
    enum { TIMER_SLIDE = 10, TIMER_SHOW = 100 };
    void PaintBackground(CDC* pDC);

    BOOL m_bShown = FALSE; // counted as open, and deletes itself
};
