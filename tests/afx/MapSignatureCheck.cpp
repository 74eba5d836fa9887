// Compiled, not run: each RILO_CASE but 0 must not compile. Cases 1 to 6 and
// 10 to 14 put a handler whose signature does not fit its entry into a message
// map; 7 to 9 name a wrong base.
#include "afx/AfxWin.h"

// A class with a run-time class and a map between CCheckWnd and CWnd, and one
// without either: a map may name the latter's base only through it.
class CCheckParent : public CWnd {
    DECLARE_DYNAMIC(CCheckParent)
protected:
    afx_msg void OnPaint() {}
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNAMIC(CCheckParent, CWnd)
BEGIN_MESSAGE_MAP(CCheckParent, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class CCheckPlain : public CCheckParent {
};

class CCheckWnd : public CCheckPlain {
    DECLARE_DYNAMIC(CCheckWnd)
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
#elif RILO_CASE == 10
    afx_msg void OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
#elif RILO_CASE == 11
    afx_msg void OnRange();
#elif RILO_CASE == 12
    afx_msg void OnContextMenu(CPoint pos);
#elif RILO_CASE == 13
    afx_msg void OnGetMinMaxInfo(MINMAXINFO& mmi);
#elif RILO_CASE == 14
    afx_msg LRESULT OnJob(WPARAM wParam, LPARAM lParam);
#endif
    DECLARE_MESSAGE_MAP()
};

#if RILO_CASE == 9
IMPLEMENT_DYNAMIC(CCheckWnd, CWnd)
#else
IMPLEMENT_DYNAMIC(CCheckWnd, CCheckParent)
#endif

#if RILO_CASE == 7
BEGIN_MESSAGE_MAP(CCheckWnd, CDialog)
#elif RILO_CASE == 8
BEGIN_MESSAGE_MAP(CCheckWnd, CWnd)
#else
BEGIN_MESSAGE_MAP(CCheckWnd, CCheckPlain)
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
#elif RILO_CASE == 10
    ON_WM_COPYDATA()
#elif RILO_CASE == 11
    ON_COMMAND_RANGE(100, 110, OnRange)
#elif RILO_CASE == 12
    ON_WM_CONTEXTMENU()
#elif RILO_CASE == 13
    ON_WM_GETMINMAXINFO()
#elif RILO_CASE == 14
    ON_THREAD_MESSAGE(WM_APP, OnJob)
#else
    ON_WM_CTLCOLOR() // CWnd's own handler fits
#endif
END_MESSAGE_MAP()
