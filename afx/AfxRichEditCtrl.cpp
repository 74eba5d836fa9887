/*
 * Outside creation, the methods are thin wrappers that send one Rich Edit message to the window,
 * passing structures by address and casting the answer. Create needs the library loaded first,
 * because loading it registers the window class it names.
 */
#include "afx/AfxRichEditCtrl.h"

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!AfxInitRichEdit())
        return FALSE;
    return CWnd::Create("RICHEDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CRichEditCtrl::SetSel(long nStartChar, long nEndChar)
{
    CHARRANGE cr = {nStartChar, nEndChar};
    SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
}

void CRichEditCtrl::GetSel(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }

void CRichEditCtrl::ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo)
{
    // Null is replaced by a real string, since the control reads the text through this pointer.
    SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText ? lpszNewText : ""));
}

void CRichEditCtrl::HideSelection(BOOL bHide, BOOL bPerm) { SendMessage(EM_HIDESELECTION, bHide, bPerm); }

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMATA& cf) const
{
    return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMATA& cf) const
{
    return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMATA& cf)
{
    return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

// The message takes characters in wParam and lines in lParam, the reverse of this method's order.
BOOL CRichEditCtrl::LineScroll(int nLines, int nChars) { return static_cast<BOOL>(SendMessage(EM_LINESCROLL, nChars, nLines)); }

IRichEditOle* CRichEditCtrl::GetIRichEditOle() const
{
    IRichEditOle* ole = nullptr;
    if (!SendMessage(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)))
        return nullptr;
    return ole;
}

BOOL AfxInitRichEdit()
{
    // The initializer runs once, so a failed load is remembered too and later calls do not retry.
    static const HMODULE library = ::LoadLibraryA("RICHED32.DLL");
    return library != nullptr;
}
