/*
 * Makes a bar from a child dialog template, notes its size, shows it and has a parent frame lay
 * itself out again.
 */
#include "afx/AfxDialogBar.h"

#include "afx/AfxFrameWnd.h"

IMPLEMENT_DYNAMIC(CDialogBar, CWnd)

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATEA dialogTemplate = afx::FindDialogTemplate(MAKEINTRESOURCEA(nIDTemplate), &hInst);
    if (!pParentWnd || !dialogTemplate || !(afx::DialogTemplateStyle(dialogTemplate) & WS_CHILD) || !(nStyle & CBRS_ALIGN_TOP)
        || !CreateDlgIndirect(dialogTemplate, pParentWnd, hInst))
        return FALSE;
    m_dwStyle = nStyle;
    SetDlgCtrlID(static_cast<int>(nID));
    // Templates are measured in dialog units, so the pixel size is read from the finished window,
    // before a layout stretches it.
    CRect rect;
    GetWindowRect(&rect);
    m_sizeDefault = rect.Size();
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    if (pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        static_cast<CFrameWnd*>(pParentWnd)->RecalcLayout();
    return TRUE;
}
