#include "afx/AfxDialog.h"

#include "afx/AfxWinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (!h)
        Fail();
    return h;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (h && !rControl.SubclassWindow(h))
        pDX->Fail();
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!h)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageA(h, BM_GETCHECK, 0, 0));
        return;
    }
    const bool known = value == BST_UNCHECKED || value == BST_CHECKED || value == BST_INDETERMINATE;
    ::SendMessageA(h, BM_SETCHECK, static_cast<WPARAM>(known ? value : BST_UNCHECKED), 0);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd); }

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATEA dialogTemplate = afx::FindDialogTemplate(lpszTemplateName, &hInst);
    return dialogTemplate && CreateIndirect(dialogTemplate, pParentWnd, hInst);
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATEA dialogTemplate = afx::FindDialogTemplate(MAKEINTRESOURCEA(m_nIDTemplate), &hInst);
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (!MakeWindow(dialogTemplate, parent, hInst, TRUE))
        return -1;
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
    if (m_hWnd || !lpDialogTemplate)
        return FALSE;
    // Set before creation: OnInitDialog may already end the dialog.
    m_bModal = bModal;
    m_bEnded = FALSE;
    m_nModalResult = -1;
    if (CreateDlgIndirect(lpDialogTemplate, pParentWnd, hInst))
        return TRUE;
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
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) { return PreTranslateInput(pMsg); }
