// CLinkStatic: a static text that looks and acts like a link. It paints its
// text in the link colour, in the hover colour while the mouse is over it
// (holding the capture meanwhile), shows a hand cursor and a tooltip, and
// sends STN_CLICKED to its parent when clicked. Bind it to a template control
// (DDX_Control) or subclass a static.
#pragma once

#include "afx/AfxWin.h"

// Cursor resource nID of the module file, read as data: the file is never run
// (no imports resolved, no entry point called). Null when the file or the
// resource is missing; the caller destroys the cursor.
HCURSOR LoadCursorFromModuleFile(LPCSTR lpszPath, UINT nID);

class CLinkStatic : public CStatic {
public:
    CLinkStatic();
    ~CLinkStatic() override;

    // hover (COLORREF)-1 is the system's highlight colour.
    void SetColors(COLORREF link, COLORREF visited, COLORREF hover = static_cast<COLORREF>(-1));
    // The handle is the caller's: not copied, not destroyed. Null: no cursor.
    void SetLinkCursor(HCURSOR hCursor);
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PreSubclassWindow() override;

    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    DECLARE_MESSAGE_MAP()

    COLORREF m_crLink;
    COLORREF m_crVisited;
    COLORREF m_crHover;
    BOOL m_bHover = FALSE;
    BOOL m_bVisited = FALSE;
    BOOL m_bUnderline = FALSE;
    CString m_strToolTip;
    CFont m_font;
    HCURSOR m_hCursor = nullptr;
    CToolTipCtrl m_toolTip;

private:
    enum { TOOL_ID = 1, HAND_CURSOR_ID = 106 };
    void RedrawNow();
    void ReleaseOwnCursor();

    BOOL m_bOwnCursor = FALSE; // m_hCursor was loaded here
};
