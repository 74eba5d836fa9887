// Compiled, not run: each RILO_CASE but 0 puts a handler whose signature does
// not fit its entry into a message map, which must not compile.
#include "afx/AfxWin.h"

class CCheckWnd : public CWnd {
protected:
#if RILO_CASE == 1
    afx_msg void OnTimer(UINT_PTR nIDEvent, int extra);
#elif RILO_CASE == 2
    afx_msg int OnPaint();
#elif RILO_CASE == 3
    afx_msg void OnLButtonDown(CPoint point);
#elif RILO_CASE == 4
    afx_msg void OnPrivate(WPARAM wParam, LPARAM lParam);
#elif RILO_CASE == 5
    afx_msg HBRUSH CtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
#elif RILO_CASE == 6
    afx_msg BOOL OnClicked();
#elif RILO_CASE == 8
    afx_msg LRESULT OnJob(WPARAM wParam, LPARAM lParam);
#endif
    DECLARE_MESSAGE_MAP()
};

#if RILO_CASE == 7
BEGIN_MESSAGE_MAP(CCheckWnd, CDialog)
#else
BEGIN_MESSAGE_MAP(CCheckWnd, CWnd)
#endif
#if RILO_CASE == 1
    ON_WM_TIMER()
#elif RILO_CASE == 2
    ON_WM_PAINT()
#elif RILO_CASE == 3
    ON_WM_LBUTTONDOWN()
#elif RILO_CASE == 4
    ON_MESSAGE(WM_APP, OnPrivate)
#elif RILO_CASE == 5
    ON_WM_CTLCOLOR_REFLECT()
#elif RILO_CASE == 6
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
#elif RILO_CASE == 8
    ON_THREAD_MESSAGE(WM_APP, OnJob)
#else
    ON_WM_CTLCOLOR() // CWnd's own handler fits
#endif
END_MESSAGE_MAP()
