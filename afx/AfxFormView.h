// CFormView: a view made from a dialog template (which must have WS_CHILD) as
// a child dialog, so its controls and the dialog keys work as in a dialog:
// the pump's PreTranslateMessage walk runs IsDialogMessage for it, Enter
// sends IDOK (or the default button) to the form and Tab moves the focus.
// The template's size becomes the view's total size. OnInitialUpdate
// exchanges data (DoDataExchange, DDX_Control binds the controls).
#pragma once

#include "afx/AfxDialog.h"
#include "afx/AfxScrollView.h"

class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    // The form at rect with the id nID, shown when dwStyle has WS_VISIBLE.
    // FALSE, the object untouched, for a missing template, one without
    // WS_CHILD, a missing parent, or a window that cannot be made.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
        CCreateContext* pContext = nullptr) override;

    void OnInitialUpdate() override;
    // FALSE when a DDX call failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    explicit CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

    virtual void DoDataExchange(CDataExchange* pDX);
    void OnDraw(CDC* pDC) override;

    // A dialog's WM_CREATE cannot carry the creation context; the form lends it.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    UINT m_nIDTemplate;

private:
    CCreateContext* m_pCreateContext = nullptr;
};
