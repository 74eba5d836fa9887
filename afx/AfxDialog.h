// CDialog: a dialog from a resource template or one in memory, modeless
// (Create, CreateIndirect) or modal (DoModal). The dialog's window is
// subclassed when it is made, so WM_INITDIALOG and every later message go
// through the map; what the map leaves goes to the system's dialog procedure.
// OnInitDialog exchanges data (DDX_Control binds controls). EndDialog (which
// OnOK and OnCancel call) ends the modal loop of a modal dialog; a modeless
// dialog is only hidden by it: DestroyWindow destroys it.
#pragma once

#include "afx/AfxWnd.h"

class CDialog;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    BOOL m_bFailed = FALSE;

    // The control's window, or null (and the exchange fails) when there is none.
    HWND PrepareCtrl(int nIDC);
    void Fail() { m_bFailed = TRUE; }
};

// Subclasses the dialog's control nIDC onto rControl, once.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    // The template and parent DoModal uses.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

    // FALSE, the object untouched, when the template is missing or the
    // dialog cannot be made.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd = nullptr, HINSTANCE hInst = nullptr);

    // Makes the dialog from the constructor's template, owned by its parent
    // (the main window when none was given), and runs it modally: the result
    // of EndDialog, or -1 when the dialog could not be made or WM_QUIT came.
    // The window is destroyed before it returns; the object lives on.
    virtual INT_PTR DoModal();

    virtual BOOL OnInitDialog();
    // FALSE when a DDX call failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    void EndDialog(int nResult);
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();

    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

private:
    BOOL MakeWindow(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst, BOOL bModal);

    BOOL m_bModal = FALSE;  // made by DoModal
    BOOL m_bEnded = FALSE;  // EndDialog came (maybe before the loop ran)
    int m_nModalResult = -1;

    DECLARE_MESSAGE_MAP()
};
