// CWnd: a window and the object that handles its messages. Every window of
// the layer runs AfxWndProc, which finds the object in this thread's handle map
// and dispatches through its message map; a message no entry takes goes to
// DefWindowProc: the original procedure of a subclassed window, else Windows'.
//
// Life: Create/CreateEx (attached before the first message, so WM_NCCREATE and
// WM_CREATE reach the map) or SubclassWindow (an existing window, e.g. a dialog
// control). When the window is destroyed, the object is detached after
// WM_NCDESTROY and PostNcDestroy runs (a self-deleting object deletes itself
// there). A creation that fails leaves the object to its caller: PostNcDestroy
// does not run for it. Destroying the object first destroys its window.
#pragma once

#include "afx/AfxCmdTarget.h"
#include "afx/AfxDC.h"
#include "afx/AfxGeometry.h"
#include "afx/AfxHandleMap.h"
#include "afx/AfxString.h"

#include <windows.h>

struct CCreateContext;

namespace afx {
struct CModalState;
}

// RunModalLoop flags: show the window when the queue first runs dry.
#define MLF_SHOWONIDLE 0x0001
// RunModalLoop's answer when the window was destroyed before the loop ended:
// its object may be gone too, so the caller touches nothing of it.
#define AFX_MODAL_DESTROYED (-2)

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // ---- handle map
    // The permanent object of the window, else a temporary one that lives
    // until this thread's message loop goes idle; null for a null handle.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    // FALSE when this object has a window already, or the window has an object.
    BOOL Attach(HWND hWnd);
    // Gives the window up; a subclassed window gets its own procedure back.
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // ---- creation and destruction
    // A child window (WS_CHILD is added); a null class is the layer's "AfxWnd".
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
        UINT nID, CCreateContext* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y, int nWidth,
        int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
        CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    virtual BOOL DestroyWindow();

    // ---- message handling
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // TRUE when an entry of the map took the message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling of the message being dispatched.
    LRESULT Default();
    static const MSG* GetCurrentMessage();

    // WM_COMMAND: the control that sent it may take it (reflection), else the map by id.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: likewise.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A parent offers its child the message the child caused; TRUE: the child took it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Runs the child's _REFLECT entry for the message, if it has one.
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Offers the message being dispatched to this window as its child notification.
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);
    static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);

    // Called by the message pump for the message's window and each parent up
    // to hWndStop (or the top); TRUE: the message was handled, do not dispatch it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

    // ---- modality
    // Runs this thread's messages (the pump's PreTranslateMessage walk and idle
    // time; this window sees the messages of other windows first) until
    // EndModalLoop, ContinueModal answering FALSE, WM_QUIT or the window's
    // destruction. The owner is disabled meanwhile and enabled again on every
    // road out. Answers EndModalLoop's code; -1 when WM_QUIT came (it is posted
    // again with its code) or the window has no loop to run; AFX_MODAL_DESTROYED.
    int RunModalLoop(DWORD dwFlags = 0);
    // Ends the loop this window runs (after the message being handled).
    virtual void EndModalLoop(int nResult);
    // Asked after every message of the loop; FALSE ends it.
    virtual BOOL ContinueModal();
    // IsDialogMessage for keyboard and mouse messages.
    BOOL PreTranslateInput(MSG* pMsg);
    BOOL IsDialogMessage(MSG* pMsg) { return ::IsDialogMessageA(m_hWnd, pMsg); }

    // ---- thin wrappers
    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
    void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
    void ClientToScreen(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) { ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint); }
    void MoveWindow(LPCRECT r, BOOL bRepaint = TRUE) { MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint); }
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    // A temporary CDC of the client area; give it back with ReleaseDC.
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);

    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr) { return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer); }
    BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
    static CWnd* WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }

    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;

    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
    // Changes the style bits; nFlags, when not 0, are SetWindowPos flags for a frame update.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    void SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const { return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount); }
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return ::SendMessageA(m_hWnd, message, wParam, lParam); }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return ::PostMessageA(m_hWnd, message, wParam, lParam); }

protected:
    // Runs for a window about to be subclassed, and for a window being
    // created, before its first message.
    virtual void PreSubclassWindow();
    // Runs after the window is gone and the object detached.
    virtual void PostNcDestroy();

    // CWnd's own entries: reflect to the child that sent them, else Default.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);

    WNDPROC m_pfnSuper = nullptr; // the original procedure of a subclassed window

    DECLARE_MESSAGE_MAP()

private:
    template <class, class>
    friend class afx::CHandleMap;
    static void AttachTemporary(CWnd& wnd, HWND h) noexcept { wnd.m_hWnd = h; }
    static void DetachTemporary(CWnd& wnd) noexcept { wnd.m_hWnd = nullptr; }

    friend LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    friend LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam) noexcept;
    void DetachDestroyed() noexcept;
    void LeaveModalState() noexcept;
    void HookCreatedWindow(HWND hWnd) noexcept;

    // The loop RunModalLoop runs; *pbDestroyed tells whether the window went meanwhile.
    int ModalLoop(DWORD dwFlags, BOOL* pbDestroyed);

    BOOL m_bCreating = FALSE; // inside Create/CreateEx/CreateIndirect
    afx::CModalState* m_pModalState = nullptr; // the modal loop this window runs
    friend class CDialog;
};

// The creation hook, and the window procedure of every window of the layer.
LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam) noexcept;
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// The handle of a window object that may be null.
inline HWND AfxSafeHwnd(const CWnd* pWnd) { return pWnd ? pWnd->m_hWnd : nullptr; }

// Registers a window class unless the instance has it already.
BOOL AfxRegisterClass(const WNDCLASSA* lpWndClass);
// A window class of the layer with these attributes, registered on first use:
// the same arguments give the same name, which stays valid for the process.
// Null when the class cannot be registered.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);

namespace afx {
// Attaches the next window this thread creates to pWnd (CreateEx and the
// dialog's creation use it); FALSE when the hook cannot be set.
BOOL HookWindowCreate(CWnd* pWnd) noexcept;
void UnhookWindowCreate() noexcept;
// This thread's CWnd map, for diagnostics and tests.
CHandleMap<CWnd, HWND>& WndMap() noexcept;
} // namespace afx
