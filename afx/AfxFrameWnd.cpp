/*
 * Runs a frame window: its resources, the layout of bars and pane, and the active view on which
 * commands and caption depend. LoadFrame creates the window, and during WM_CREATE OnCreate makes
 * the view and lays it out. InitialUpdateFrame comes after that, when there is a view to find, and
 * chooses the active one, sends the first update, shows the frame and sets the caption. The object
 * deletes itself after its window has gone.
 */
#include "afx/AfxFrameWnd.h"

#include "afx/AfxDialogBar.h"
#include "afx/AfxDocument.h"
#include "afx/AfxView.h"
#include "afx/AfxWinApp.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace afx {
// Fields are separated by newlines and counted from 0. In "Editor\nNotes\nTxt", field 1 starts at
// 7 and ends before the newline at 12, which gives "Notes". A field that is not there, or a
// missing string, gives an empty result, and text beyond the buffer is cut off.
CString ResourceStringField(UINT nID, int nField)
{
    char text[512];
    const int length = ::LoadStringA(AfxGetResourceHandle(), nID, text, static_cast<int>(sizeof text));
    CString whole(text, length > 0 ? length : 0);
    int start = 0;
    for (int i = 0; i < nField; ++i) {
        start = whole.Find('\n', start);
        if (start < 0)
            return CString();
        ++start;
    }
    const int end = whole.Find('\n', start);
    return end < 0 ? whole.Mid(start) : whole.Mid(start, end - start);
}
} // namespace afx

namespace {
// A direct child with the id wins, unless it holds a descendant with the same
// id (a splitter in the pane's place yields its first pane); else the first
// match deeper down, in child order.
HWND FindDescendant(HWND hWndParent, int nID)
{
    if (HWND direct = ::GetDlgItem(hWndParent, nID)) {
        HWND nested = FindDescendant(direct, nID);
        return nested ? nested : direct;
    }
    for (HWND h = ::GetWindow(hWndParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (HWND found = FindDescendant(h, nID))
            return found;
    }
    return nullptr;
}

void SendToDescendants(HWND hWndParent, UINT message)
{
    HWND h = ::GetWindow(hWndParent, GW_CHILD);
    while (h) {
        // Fetched before the message is sent, because a handler may destroy its window and the
        // walk could not go on from a dead handle.
        HWND next = ::GetWindow(h, GW_HWNDNEXT);
        ::SendMessageA(h, message, 0, 0);
        SendToDescendants(h, message);
        h = next;
    }
}
} // namespace

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (m_hWnd)
        return FALSE;
    m_strTitle = afx::ResourceStringField(nIDResource, 0);
    if (!CreateEx(0, nullptr, m_strTitle, dwDefaultStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
            AfxSafeHwnd(pParentWnd), nullptr, pContext))
        return FALSE;
    // The menu is set after creation, so a failed creation has none to lose.
    const HINSTANCE hInst = AfxGetResourceHandle();
    // Once SetMenu succeeds the menu goes with the window, and the handle is kept for OnDestroy. A
    // menu that could not be set has no owner and is destroyed at once.
    HMENU menu = ::LoadMenuA(hInst, MAKEINTRESOURCEA(nIDResource));
    if (menu && ::SetMenu(m_hWnd, menu))
        m_hMenuDefault = menu;
    else if (menu)
        ::DestroyMenu(menu);
    if (HICON icon = ::LoadIconA(hInst, MAKEINTRESOURCEA(nIDResource))) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (Default() == -1)
        return -1;
    if (!OnCreateClient(lpCreateStruct, static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams)))
        return -1;
    // CreateView makes the pane with an empty rectangle, so this gives it its first real size.
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // A frame without a view class is allowed and simply starts empty.
    if (!pContext || !pContext->m_pNewViewClass)
        return TRUE;
    return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    const CRuntimeClass* viewClass = pContext ? pContext->m_pNewViewClass : nullptr;
    if (!viewClass || !viewClass->IsDerivedFrom(RUNTIME_CLASS(CWnd)))
        return nullptr;
    CWnd* pView = static_cast<CWnd*>(viewClass->CreateObject());
    if (!pView)
        return nullptr;
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext)) {
        delete pView;
        return nullptr;
    }
    return pView;
}

void CFrameWnd::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CWnd* child = FromHandlePermanent(h);
        // The bar's own style is tested because IsWindowVisible would also be false while the
        // frame is still hidden, as it is during creation.
        if (!child || !child->IsKindOf(RUNTIME_CLASS(CDialogBar)) || !(child->GetStyle() & WS_VISIBLE))
            continue;
        // Bars stack downwards and the pane gets the rest: in a client area of 800 x 600, a bar 40
        // high leaves the pane 560 from y = 40. The limit keeps the remaining height from going
        // below zero.
        const int cy = std::min(static_cast<int>(static_cast<CDialogBar*>(child)->m_sizeDefault.cy), client.Height());
        ::SetWindowPos(h, nullptr, client.left, client.top, client.Width(), cy, SWP_NOZORDER | SWP_NOACTIVATE);
        client.top += cy;
    }
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        ::SetWindowPos(pane, nullptr, client.left, client.top, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFrameWnd::OnSize(UINT nType, int, int)
{
    Default();
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // With -1 a hidden frame is shown and a minimized one restored, while one that is already open
    // keeps its state, maximized or not.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (::IsIconic(m_hWnd))
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible)
{
    if (!GetActiveView()) {
        CWnd* pane = FromHandlePermanent(FindDescendant(m_hWnd, AFX_IDW_PANE_FIRST));
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView)))
            SetActiveView(static_cast<CView*>(pane));
    }
    if (bMakeVisible) {
        // Sent before the frame is shown, so the views are filled when they first paint.
        SendToDescendants(m_hWnd, WM_INITIALUPDATE);
        int nCmdShow = -1;
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == this) {
            // The start-up show command is used once. Setting it to -1 leaves later calls to the
            // rules in ActivateFrame.
            nCmdShow = app->m_nCmdShow;
            app->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
    }
    OnUpdateFrameTitle();
}

CView* CFrameWnd::GetActiveView() const
{
    // The window is the proof that the object still lives: a view deletes itself with it.
    if (!m_pViewActive || FromHandlePermanent(m_hWndViewActive) != m_pViewActive)
        return nullptr;
    return m_pViewActive;
}

void CFrameWnd::SetActiveView(CView* pViewNew)
{
    // The handle is stored beside the pointer so that GetActiveView can check the view without
    // dereferencing a pointer that may be stale.
    m_pViewActive = pViewNew;
    m_hWndViewActive = AfxSafeHwnd(pViewNew);
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::OnUpdateFrameTitle()
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* doc = GetActiveDocument();
    // A document titled "Untitled" in a frame titled "Editor" gives "Untitled - Editor".
    if (doc && !doc->GetTitle().IsEmpty())
        SetWindowText(doc->GetTitle() + " - " + m_strTitle);
    else
        SetWindowText(m_strTitle);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A command is offered to the active view, then the frame, then the application, and the first
    // to handle it ends the search.
    CView* view = GetActiveView();
    if (view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::OnDestroy()
{
    // The system destroys the menu attached to a window along with it. The default menu needs
    // destroying here just when another has taken its place.
    if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::DestroyMenu(m_hMenuDefault);
    m_hMenuDefault = nullptr;
    Default();
}

// The frame must therefore come from new, and once its window exists it is ended with
// DestroyWindow, not with delete.
void CFrameWnd::PostNcDestroy() { delete this; }
