/*
 * Turns a static control into a link by handling messages in the control itself. PreSubclassWindow
 * prepares style, font, cursor and tooltip when the window is attached; after that, mouse moves
 * switch m_bHover, each switch repaints at once, and the repaint asks CtlColor for the colour that
 * m_bHover selects. Mouse capture and m_bHover go together, so OnMouseMove and OnCaptureChanged
 * can both end the hover state. m_bOwnCursor records whether the cursor handle must be destroyed
 * here.
 */
#include "controls/LinkStatic.h"

BEGIN_MESSAGE_MAP(CLinkStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

HCURSOR LoadCursorFromModuleFile(LPCSTR lpszPath, UINT nID)
{
    HMODULE module = ::LoadLibraryExA(lpszPath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return nullptr;
    HCURSOR cursor = nullptr;
    // The group resource is only a directory of images; the lookup picks the entry that suits the
    // display, and its id leads to the RT_CURSOR bits. A failed step leaves null or 0, so the
    // later steps are skipped and FreeLibrary is still reached.
    HRSRC group = ::FindResourceA(module, MAKEINTRESOURCEA(nID), reinterpret_cast<LPCSTR>(RT_GROUP_CURSOR));
    HGLOBAL groupData = group ? ::LoadResource(module, group) : nullptr;
    BYTE* directory = groupData ? static_cast<BYTE*>(::LockResource(groupData)) : nullptr;
    const int entry = directory ? ::LookupIconIdFromDirectoryEx(directory, FALSE, 0, 0, LR_DEFAULTCOLOR) : 0;
    HRSRC image = entry ? ::FindResourceA(module, MAKEINTRESOURCEA(entry), reinterpret_cast<LPCSTR>(RT_CURSOR)) : nullptr;
    HGLOBAL imageData = image ? ::LoadResource(module, image) : nullptr;
    BYTE* bits = imageData ? static_cast<BYTE*>(::LockResource(imageData)) : nullptr;
    const DWORD size = image ? ::SizeofResource(module, image) : 0;
    // The cursor has to be built before FreeLibrary, because the bits lie in the mapped module.
    if (bits && size)
        cursor = reinterpret_cast<HCURSOR>(::CreateIconFromResourceEx(bits, size, FALSE, 0x00030000, 0, 0, LR_DEFAULTCOLOR));
    ::FreeLibrary(module);
    return cursor;
}

CLinkStatic::CLinkStatic()
    : m_crLink(RGB(0, 0, 238)), m_crVisited(RGB(85, 26, 139)), m_crHover(::GetSysColor(COLOR_HIGHLIGHT))
{
}

CLinkStatic::~CLinkStatic()
{
    ReleaseOwnCursor();
}

// Leaves m_hCursor as it is, so a caller that goes on using the object must overwrite it
// afterwards.
void CLinkStatic::ReleaseOwnCursor()
{
    if (m_bOwnCursor && m_hCursor)
        ::DestroyCursor(m_hCursor);
    m_bOwnCursor = FALSE;
}

void CLinkStatic::SetColors(COLORREF link, COLORREF visited, COLORREF hover)
{
    m_crLink = link;
    m_crVisited = visited;
    m_crHover = hover == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_HIGHLIGHT) : hover;
    if (m_hWnd)
        RedrawNow();
}

void CLinkStatic::SetLinkCursor(HCURSOR hCursor)
{
    ReleaseOwnCursor();
    m_hCursor = hCursor;
}

void CLinkStatic::PreSubclassWindow()
{
    // Without SS_NOTIFY a static neither reports clicks to its parent nor receives the mouse
    // messages that the hover needs.
    ModifyStyle(0, SS_NOTIFY);
    if (m_strToolTip.IsEmpty())
        GetWindowText(m_strToolTip);

    // The link font: a copy of the control's own (the system font when it has none).
    HGDIOBJ current = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    LOGFONTA lf;
    if (::GetObjectA(current ? current : ::GetStockObject(SYSTEM_FONT), sizeof lf, &lf) == sizeof lf) {
        lf.lfUnderline = static_cast<BYTE>(m_bUnderline);
        m_font.DeleteObject();
        if (m_font.CreateFontIndirect(&lf))
            SetFont(&m_font, TRUE);
    }

    // The hand cursor of the system's help program, read as data. Without it
    // the link leaves the cursor alone.
    if (!m_hCursor) {
        char path[MAX_PATH];
        const char name[] = "\\winhlp32.exe";
        const UINT length = ::GetWindowsDirectoryA(path, MAX_PATH);
        // sizeof name counts the terminator: C:\Windows needs 10 + 14 = 24 characters. The test
        // also rejects a returned length that is larger than the buffer.
        if (length && length + sizeof name <= MAX_PATH) {
            lstrcatA(path, name);
            m_hCursor = LoadCursorFromModuleFile(path, HAND_CURSOR_ID);
            m_bOwnCursor = m_hCursor != nullptr;
        }
    }

    if (m_toolTip.m_hWnd)
        m_toolTip.DestroyWindow();
    if (m_toolTip.Create(this)) {
        CRect client;
        GetClientRect(&client);
        m_toolTip.AddTool(this, m_strToolTip, &client, TOOL_ID);
    }
    CStatic::PreSubclassWindow();
}

BOOL CLinkStatic::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip learns of mouse movement only through the messages relayed here, before they are
    // dispatched.
    if (m_toolTip.m_hWnd)
        m_toolTip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

HBRUSH CLinkStatic::CtlColor(CDC* pDC, UINT)
{
    pDC->SetTextColor(m_bHover ? m_crHover : m_bVisited ? m_crVisited : m_crLink);
    pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CLinkStatic::RedrawNow() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

// The control holds the capture from the first move over it until a move
// outside its client area, so it sees that move.
void CLinkStatic::OnMouseMove(UINT, CPoint point)
{
    Default();
    if (!m_bHover) {
        m_bHover = TRUE;
        RedrawNow();
        SetCapture();
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point))
        return;
    // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED at once and
    // OnCaptureChanged must find nothing left to do.
    m_bHover = FALSE;
    ::ReleaseCapture();
    RedrawNow();
}

// Another window took the capture: the mouse is no longer known to be here.
void CLinkStatic::OnCaptureChanged(CWnd* pWnd)
{
    Default();
    if (!m_bHover || pWnd == this)
        return;
    m_bHover = FALSE;
    RedrawNow();
}

BOOL CLinkStatic::OnSetCursor(CWnd*, UINT, UINT)
{
    if (!m_hCursor)
        return FALSE;
    ::SetCursor(m_hCursor);
    return TRUE;
}
