/*
 * Turns a dialog template into a live dialog and moves data between its controls and the object.
 * The creation calls and DoModal meet in MakeWindow, which hooks window creation so that the
 * object is attached in time for WM_INITDIALOG, where OnInitDialog runs the first exchange.
 * EndDialog and DoModal share m_bModal, m_bEnded and m_nModalResult, because a dialog may end
 * itself before its loop has started.
 */
#include "afx/AfxDialog.h"

#include "afx/AfxWinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {
// The dialog's own procedure: the map has run before it, so it declines
// everything and the system's dialog handling applies.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) noexcept { return FALSE; }
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (!h)
        Fail();
    return h;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // Each UpdateData comes through here again, so a control that is already attached is left as
    // it is.
    if (rControl.m_hWnd)
        return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (h && !rControl.SubclassWindow(h))
        pDX->Fail();
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd); }

namespace {
LPCDLGTEMPLATEA LoadDialogTemplate(HINSTANCE hInst, LPCSTR lpszTemplateName)
{
    HRSRC resource = ::FindResourceA(hInst, lpszTemplateName, reinterpret_cast<LPCSTR>(RT_DIALOG));
    HGLOBAL loaded = resource ? ::LoadResource(hInst, resource) : nullptr;
    return loaded ? static_cast<LPCDLGTEMPLATEA>(::LockResource(loaded)) : nullptr;
}
} // namespace

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    LPCDLGTEMPLATEA dialogTemplate = LoadDialogTemplate(hInst, lpszTemplateName);
    return dialogTemplate && CreateIndirect(dialogTemplate, pParentWnd, hInst);
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE hInst = AfxGetResourceHandle();
    LPCDLGTEMPLATEA dialogTemplate = LoadDialogTemplate(hInst, MAKEINTRESOURCEA(m_nIDTemplate));
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (!MakeWindow(dialogTemplate, parent, hInst, TRUE))
        return -1;
    // If OnInitDialog called EndDialog(5), m_bEnded is already set and 5 is the result. The loop
    // is skipped then, since the end it would wait for has passed.
    int result = m_nModalResult;
    if (!m_bEnded) {
        BOOL destroyed = FALSE;
        result = ModalLoop(MLF_SHOWONIDLE, &destroyed);
        if (destroyed)
            return result; // the object may have gone with its window
    }
    m_bModal = FALSE;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    DestroyWindow();
    return result;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    return MakeWindow(lpDialogTemplate, pParentWnd, hInst, FALSE);
}

BOOL CDialog::MakeWindow(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst, BOOL bModal)
{
    // The hook is taken last, so a refusal for an existing window or a null template leaves
    // nothing to unhook. DoModal relies on the null test here.
    if (m_hWnd || !lpDialogTemplate || !afx::HookWindowCreate(this))
        return FALSE;
    // Set before the window is made, because EndDialog may be called from WM_INITDIALOG and reads
    // m_bModal.
    m_bModal = bModal;
    m_bEnded = FALSE;
    m_nModalResult = -1;
    m_bCreating = TRUE;
    HWND hWnd = ::CreateDialogIndirectParamA(hInst ? hInst : AfxGetInstanceHandle(), lpDialogTemplate,
        AfxSafeHwnd(pParentWnd), &AfxDlgProc, 0);
    m_bCreating = FALSE;
    afx::UnhookWindowCreate();
    // Success means that this object got the window. Otherwise it lets go first and the stray
    // window is destroyed afterwards.
    if (hWnd && m_hWnd == hWnd)
        return TRUE;
    Detach();
    if (hWnd)
        ::DestroyWindow(hWnd);
    m_bModal = FALSE;
    return FALSE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::EndDialog(int nResult)
{
    if (!m_bModal) {
        ShowWindow(SW_HIDE);
        return;
    }
    m_nModalResult = nResult;
    m_bEnded = TRUE;
    EndModalLoop(nResult);
}

void CDialog::OnOK()
{
    // A failed exchange keeps the dialog open.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) { return PreTranslateInput(pMsg); }
