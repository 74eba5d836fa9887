/*
 * Makes a scrolling view out of a child dialog. Create lends the caller's context to OnCreate for
 * the length of the dialog call, then takes the scroll size from the new window before moving it
 * to its place.
 */
#include "afx/AfxFormView.h"

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

BEGIN_MESSAGE_MAP(CFormView, CScrollView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATEA dialogTemplate = afx::FindDialogTemplate(MAKEINTRESOURCEA(m_nIDTemplate), &hInst);
    if (!pParentWnd || (dwStyle & WS_POPUP) || !dialogTemplate || !(afx::DialogTemplateStyle(dialogTemplate) & WS_CHILD))
        return FALSE;
    m_pCreateContext = pContext;
    const BOOL made = CreateDlgIndirect(dialogTemplate, pParentWnd, hInst);
    m_pCreateContext = nullptr;
    if (!made)
        return FALSE;
    SetDlgCtrlID(static_cast<int>(nID));
    // Read before the window is resized: a template 400 pixels wide in a pane of 300 must still
    // scroll over 400.
    CRect templateRect;
    GetWindowRect(&templateRect);
    SetScrollSizes(MM_TEXT, templateRect.Size());
    const UINT show = (dwStyle & WS_VISIBLE) ? SWP_SHOWWINDOW : 0;
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE | show);
    return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base class gets the context in the usual field of the structure, and the original value
    // is put back once it has returned.
    LPVOID params = lpCreateStruct->lpCreateParams;
    lpCreateStruct->lpCreateParams = m_pCreateContext;
    const int result = CScrollView::OnCreate(lpCreateStruct);
    lpCreateStruct->lpCreateParams = params;
    return result;
}

void CFormView::OnInitialUpdate() { UpdateData(FALSE); }

BOOL CFormView::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

void CFormView::DoDataExchange(CDataExchange*) {}

void CFormView::OnDraw(CDC*) {}

BOOL CFormView::PreTranslateMessage(MSG* pMsg) { return PreTranslateInput(pMsg); }
