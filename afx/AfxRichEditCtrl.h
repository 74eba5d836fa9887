// CRichEditCtrl: the system's Rich Edit control. Create makes a Rich Edit 1.0
// window ("RICHEDIT", loaded by AfxInitRichEdit); classes that want another
// version override Create with their own class name. Character positions are
// long, -1 meaning the end of the text.
#pragma once

#include "afx/AfxWnd.h"

#include <richedit.h>
#include <richole.h>

class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetSel(long nStartChar, long nEndChar);
    void GetSel(CHARRANGE& cr) const;
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);
    void HideSelection(BOOL bHide, BOOL bPerm);
    long GetTextLength() const { return static_cast<long>(SendMessage(WM_GETTEXTLENGTH)); }

    // cf.cbSize must be set; the results are the masks the control fills.
    DWORD GetDefaultCharFormat(CHARFORMATA& cf) const;
    DWORD GetSelectionCharFormat(CHARFORMATA& cf) const;
    BOOL SetSelectionCharFormat(CHARFORMATA& cf);

    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    int GetFirstVisibleLine() const { return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE)); }
    BOOL LineScroll(int nLines, int nChars = 0);

    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }
    DWORD GetEventMask() const { return static_cast<DWORD>(SendMessage(EM_GETEVENTMASK)); }
    DWORD SetEventMask(DWORD dwEventMask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, dwEventMask)); }

    // The control's OLE interface with a reference the caller releases; null when it has none.
    IRichEditOle* GetIRichEditOle() const;
};

// Loads the Rich Edit 1.0 library once per process; FALSE when it cannot be loaded.
BOOL AfxInitRichEdit();
