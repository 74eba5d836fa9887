// CDialogBar: a bar of controls along the top of a frame, made from a dialog
// template (which must have WS_CHILD). It is as high as its template; the
// frame's RecalcLayout gives it the frame's width above the pane. The bar's
// controls notify the bar itself: commands are not passed on to the frame.
#pragma once

#include "afx/AfxWnd.h"

// Bar styles. Only CBRS_ALIGN_TOP bars are laid out; the border, tool-tip and
// fly-by bits are accepted and draw nothing.
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)

class CDialogBar : public CWnd {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar() = default;

    // Shown at once and laid out when the parent is a frame. FALSE, the object
    // untouched, for a missing template, a template without WS_CHILD, a style
    // without CBRS_ALIGN_TOP, or a window that cannot be made.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);

    DWORD GetBarStyle() const { return m_dwStyle; }

    CSize m_sizeDefault; // the template's size in pixels

protected:
    DWORD m_dwStyle = 0;
};
