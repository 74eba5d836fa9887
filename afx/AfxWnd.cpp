/*
 * Binds CWnd objects to window handles and routes each window's messages to message maps. During
 * creation a hook attaches the object and installs AfxWndProc before WM_NCCREATE arrives. From
 * then on AfxWndProc finds the object, AfxCallWndProc records the message, and WindowProc tries
 * OnWndMsg before falling back to the earlier window procedure. Notifications from a control are
 * offered to the control's own object first, as reflected messages. WM_NCDESTROY detaches the
 * object, and PostNcDestroy may then delete it. A modal loop therefore keeps its state on its own
 * stack, where it can still be read after the object is gone.
 */
#include "afx/AfxWnd.h"

#include "afx/AfxMenu.h"
#include "afx/AfxThreadState.h"
#include "afx/AfxWinApp.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

namespace {
const char kDefaultClass[] = "AfxWnd";

BOOL RegisterDefaultClass()
{
    // Runs once per process, on first use. A failure is remembered as well, so later calls return
    // FALSE without another attempt.
    static const BOOL registered = [] {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        // A class background given as a system colour must be the colour index plus one.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kDefaultClass;
        return AfxRegisterClass(&wc);
    }();
    return registered;
}

// The seven WM_CTLCOLOR messages are consecutive, 0x0132 to 0x0138, so a range test covers them.
bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

WNDPROC CurrentProc(HWND h) { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(h, GWLP_WNDPROC)); }

WNDPROC SetProc(HWND h, WNDPROC proc)
{
    return reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}
} // namespace

// ---- handle map

namespace afx {
CHandleMap<CWnd, HWND>& WndMap() noexcept { return ThreadHandleMap<CWnd, HWND>(); }
CWnd* WndFromHandle(HWND h) noexcept { return WndMap().FromHandle(h); }
} // namespace afx

CWnd* CWnd::FromHandle(HWND hWnd) { return afx::WndMap().FromHandle(hWnd); }

CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return hWnd ? afx::WndMap().LookupPermanent(hWnd) : nullptr; }

BOOL CWnd::Attach(HWND hWnd)
{
    // An object holds one window at a time. The handle is stored only after the map has accepted
    // the pair, so a refused call leaves the object unchanged.
    if (!hWnd || m_hWnd || !::IsWindow(hWnd) || !afx::WndMap().SetPermanent(hWnd, this))
        return FALSE;
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h) {
        afx::WndMap().RemovePermanent(h, this);
        // The old procedure goes back only while AfxWndProc is still the current one. If other
        // code has subclassed the window since, writing here would cut that code out of the chain.
        if (m_pfnSuper && CurrentProc(h) == &AfxWndProc)
            SetProc(h, m_pfnSuper);
    }
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    // Runs with m_hWnd already set but with the window's previous procedure still in place.
    PreSubclassWindow();
    const WNDPROC old = SetProc(hWnd, &AfxWndProc);
    // A null result means the procedure was not replaced. m_pfnSuper is still null here, so Detach
    // only undoes the Attach.
    if (!old) {
        Detach();
        return FALSE;
    }
    // Storing AfxWndProc as its own predecessor would make DefWindowProc call back into it without
    // end.
    if (old != &AfxWndProc)
        m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND h = pParent ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : nullptr;
    return h && SubclassWindow(h);
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

// ---- creation and destruction

namespace afx {
// Nested creations on one thread share a single hook, counted by nHookUsers. Each TRUE must be
// matched by one UnhookWindowCreate; after a FALSE the count is untouched and no such call may
// follow.
BOOL HookWindowCreate(CWnd* pWnd) noexcept
{
    CThreadState& state = ThreadState();
    if (!state.hHookCbt) {
        state.hHookCbt = ::SetWindowsHookExA(WH_CBT, &AfxCbtFilterHook, nullptr, ::GetCurrentThreadId());
        if (!state.hHookCbt)
            return FALSE;
    }
    ++state.nHookUsers;
    state.pWndInit = pWnd;
    return TRUE;
}

void UnhookWindowCreate() noexcept
{
    CThreadState& state = ThreadState();
    // Still set if creation failed before the hook saw a window. Left in place, it would claim the
    // next window this thread makes.
    state.pWndInit = nullptr;
    if (--state.nHookUsers == 0) {
        ::UnhookWindowsHookEx(state.hHookCbt);
        state.hHookCbt = nullptr;
    }
}
} // namespace afx

// The first window made after HookWindowCreate is the object's own; windows its
// creation makes in turn (a dialog's controls) come later and are left alone.
// The system's input-method windows are never taken.
LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam) noexcept
{
    afx::CThreadState& state = afx::ThreadState();
    if (code == HCBT_CREATEWND && state.pWndInit) {
        HWND h = reinterpret_cast<HWND>(wParam);
        if (!(::GetClassLongA(h, GCL_STYLE) & CS_IME)) {
            CWnd* pWnd = state.pWndInit;
            // Cleared before the call, so that a window made by PreSubclassWindow is not taken for
            // the same object.
            state.pWndInit = nullptr;
            pWnd->HookCreatedWindow(h);
        }
    }
    return ::CallNextHookEx(state.hHookCbt, code, wParam, lParam);
}

// Has no way to report a failure. CreateEx notices it afterwards, because m_hWnd then differs from
// the handle that was created.
void CWnd::HookCreatedWindow(HWND hWnd) noexcept
{
    if (!Attach(hWnd))
        return;
    PreSubclassWindow();
    const WNDPROC old = SetProc(hWnd, &AfxWndProc);
    if (old != &AfxWndProc)
        m_pfnSuper = old;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
    CCreateContext* pContext)
{
    // WS_CHILD is added below and cannot be combined with WS_POPUP; a child window also needs a
    // parent.
    if (!pParentWnd || (dwStyle & WS_POPUP))
        return FALSE;
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Turns corners into sizes: left 10 and right 110 give a width of 100. For a child window the
    // menu argument carries the control ID, hence the cast of nID.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, AfxSafeHwnd(pParentWnd), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y, int nWidth,
    int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd)
        return FALSE;
    CREATESTRUCTA cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // An override may change any field or refuse the creation. From here on the values in cs
    // count, not the arguments.
    if (!PreCreateWindow(cs))
        return FALSE;
    if (!cs.lpszClass) {
        if (!RegisterDefaultClass())
            return FALSE;
        cs.lpszClass = kDefaultClass;
    }
    if (!afx::HookWindowCreate(this))
        return FALSE;
    // If a WM_CREATE handler returns -1, the window is destroyed inside CreateWindowExA. The flag
    // makes DetachDestroyed skip PostNcDestroy, so a class that deletes itself there does not
    // vanish while this function still uses it.
    m_bCreating = TRUE;
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx,
        cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    m_bCreating = FALSE;
    afx::UnhookWindowCreate();
    // Both conditions matter: the window must exist and the hook must have attached it to this
    // object.
    if (hWnd && m_hWnd == hWnd)
        return TRUE;
    // Detached first, so the messages of the destruction below no longer reach this object.
    Detach();
    if (hWnd)
        ::DestroyWindow(hWnd);
    return FALSE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA&) { return TRUE; }

BOOL CWnd::DestroyWindow()
{
    HWND h = m_hWnd;
    return h ? ::DestroyWindow(h) : FALSE;
}

CWnd::~CWnd()
{
    // Only the object registered permanently for the handle destroys the window; a temporary
    // wrapper leaves it alone. Derived parts are already gone here, so virtual calls made during
    // the destruction end in CWnd's own versions, and PostNcDestroy cannot delete the object a
    // second time.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        ::DestroyWindow(m_hWnd);
    if (m_hWnd)
        Detach();
    LeaveModalState();
}

void CWnd::LeaveModalState() noexcept
{
    if (!m_pModalState)
        return;
    // The state belongs to the stack frame of ModalLoop. Its null pWnd tells that loop to stop and
    // not to touch the object again.
    m_pModalState->pWnd = nullptr;
    m_pModalState = nullptr;
}

// PostNcDestroy has to come last, since an override may delete the object. By then the handle, the
// modal state and the thread's main window pointer no longer refer to each other.
void CWnd::DetachDestroyed() noexcept
{
    const BOOL creating = m_bCreating;
    LeaveModalState();
    // The thread's main window gone: its pump ends (close, destroy, quit).
    CWinThread* thread = AfxGetThread();
    if (thread && thread->m_pMainWnd == this) {
        thread->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    Detach();
    if (!creating)
        PostNcDestroy();
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

// ---- dispatch

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // A window can still carry AfxWndProc after its object was detached.
    if (!pWnd)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, message, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    afx::CThreadState& state = afx::ThreadState();
    // Handlers often send further messages, which come through here again. Restoring the outer
    // message afterwards lets Default and GetCurrentMessage keep working for the handler that is
    // still running.
    const MSG saved = state.lastSentMsg;
    state.lastSentMsg.hwnd = hWnd;
    state.lastSentMsg.message = message;
    state.lastSentMsg.wParam = wParam;
    state.lastSentMsg.lParam = lParam;
    ++state.nDispatchDepth;
    const LRESULT result = pWnd->WindowProc(message, wParam, lParam);
    // WM_NCDESTROY is the last message a window gets, so the object is released only after it was
    // handled. pWnd may be deleted by this call; the lines below use only the thread state.
    if (message == WM_NCDESTROY)
        pWnd->DetachDestroyed();
    --state.nDispatchDepth;
    state.lastSentMsg = saved;
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        // FALSE sends the message on to DefWindowProc by way of WindowProc.
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        if (!lParam || !OnNotify(wParam, lParam, &result))
            return FALSE;
        *pResult = result;
        return TRUE;
    }
    // The map is searched with these two values, while the handler still gets the original
    // message. That way one colour entry serves all the WM_CTLCOLOR messages, and reflected
    // commands and notifications are told apart by their notification code.
    UINT lookup = message;
    UINT code = 0;
    if (IsCtlColor(message))
        lookup = AFX_WM_CTLCOLOR;
    else if (message >= WM_REFLECT_BASE && IsCtlColor(message - WM_REFLECT_BASE))
        lookup = WM_REFLECT_BASE + AFX_WM_CTLCOLOR;
    else if (message == WM_REFLECT_BASE + WM_COMMAND)
        code = HIWORD(wParam);
    else if (message == WM_REFLECT_BASE + WM_NOTIFY) {
        if (!lParam)
            return FALSE;
        code = reinterpret_cast<const NMHDR*>(lParam)->code;
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(lookup, code, 0, FALSE);
    // A handler can also decline by returning FALSE, and the message then counts as unhandled.
    if (!entry || !entry->pfn(this, message, wParam, lParam, &result))
        return FALSE;
    *pResult = result;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Set for a subclassed control, whose built-in behaviour lives in the procedure that was there
    // before.
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Takes the parameters as they arrived, so changes a handler made to its own arguments have no
    // effect. It makes sense only while a message of this window is being handled.
    const MSG& m = afx::ThreadState().lastSentMsg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* CWnd::GetCurrentMessage() { return &afx::ThreadState().lastSentMsg; }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    UINT code = HIWORD(wParam);
    if (hWndCtrl) {
        CWnd* child = FromHandlePermanent(hWndCtrl);
        LRESULT ignored = 0;
        // The control's own object goes first. If it handles the command, the parent's map is not
        // consulted.
        if (child && child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored))
            return TRUE;
    } else {
        // The high word is 0 for a menu and 1 for an accelerator; with one common code a single
        // map entry serves both.
        code = CN_COMMAND; // menus and accelerators
    }
    return OnCmdMsg(LOWORD(wParam), static_cast<int>(code), nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    CWnd* child = FromHandlePermanent(header->hwndFrom);
    if (child && child->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify = {pResult, header};
    // Packs the notification code into the low word and WM_NOTIFY into the high word. NM_CLICK,
    // which is -2, becomes 0x004EFFFE. The result pointer travels in the AFX_NOTIFY, as OnCmdMsg
    // has no parameter for it.
    return OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(MAKELONG(header->code, WM_NOTIFY)), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only messages a parent receives on behalf of a control may be reflected; anything else is
    // refused.
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
        break;
    default:
        if (!IsCtlColor(message))
            return FALSE;
    }
    LRESULT result = 0;
    // Goes straight to OnWndMsg and not through the window procedure, so lastSentMsg keeps the
    // parent's message and an unhandled reflection does not reach the control's default
    // processing.
    if (!OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, &result))
        return FALSE;
    if (pResult)
        *pResult = result;
    return TRUE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    // Relies on the parent still handling the message to be reflected; lastSentMsg supplies its
    // original parameters.
    const MSG& m = afx::ThreadState().lastSentMsg;
    return OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* child = FromHandlePermanent(hWndChild);
    return child && child->SendChildNotifyLastMsg(pResult);
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT result = 0;
    // The control may choose its own brush; otherwise the default processing of the parent's
    // message supplies one.
    if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &result))
        return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType == ODT_MENU && afx::DrawMenuItem(lpDrawItemStruct))
        return;
    // For a menu hwndItem holds a menu handle, not a window, so the type must be checked before
    // the item is reflected.
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType != ODT_MENU && ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType == ODT_MENU && afx::MeasureMenuItem(m_hWnd, lpMeasureItemStruct))
        return;
    // Unlike the draw structure, this one has no window handle, so the control is looked up by its
    // ID.
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType != ODT_MENU
        && ReflectLastMsg(::GetDlgItem(m_hWnd, static_cast<int>(lpMeasureItemStruct->CtlID))))
        return;
    Default();
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    // GetParent yields the owner for a popup window, so the walk can go on from a popup to its
    // owner. The stop window is itself still asked; with a null stop the walk runs to the top.
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        CWnd* pWnd = FromHandlePermanent(h);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (h == hWndStop)
            break;
    }
    return FALSE;
}

// ---- modality

namespace {
class CModalLoop : public afx::CMessageLoop {
public:
    CModalLoop(CWinThread& thread, afx::CModalState& state, BOOL bShowOnIdle)
        : CMessageLoop(thread), m_state(state), m_bShowOnIdle(bShowOnIdle)
    {
    }

protected:
    BOOL OnIdle(LONG lCount) override
    {
        // Waits for the first idle call, when the queue has run empty, and clears the flag so that
        // the window is shown only once.
        if (m_bShowOnIdle && m_state.pWnd) {
            m_bShowOnIdle = FALSE;
            m_state.pWnd->ShowWindow(SW_SHOWNORMAL);
            m_state.pWnd->UpdateWindow();
        }
        return CMessageLoop::OnIdle(lCount);
    }
    // The object is asked only while its window lives.
    BOOL Continue() override { return m_state.pWnd && m_state.pWnd->ContinueModal(); }

private:
    afx::CModalState& m_state;
    BOOL m_bShowOnIdle;
};
} // namespace

int CWnd::RunModalLoop(DWORD dwFlags)
{
    // Kept in a local because the object may be deleted during the loop; no member is read after
    // ModalLoop returns.
    BOOL destroyed = FALSE;
    const int result = ModalLoop(dwFlags, &destroyed);
    return destroyed ? AFX_MODAL_DESTROYED : result;
}

int CWnd::ModalLoop(DWORD dwFlags, BOOL* pbDestroyed)
{
    *pbDestroyed = FALSE;
    // A window runs one modal loop at a time, as it has room for a single state pointer.
    if (!m_hWnd || m_pModalState)
        return -1;
    afx::CThreadState& thread = afx::ThreadState();
    // Linking to the outer state makes modal loops nest like a stack; the innermost one is what
    // PreTranslateMessage consults.
    afx::CModalState state = {this, thread.pModal};
    m_pModalState = &state;
    thread.pModal = &state;
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    // Remembers whether this loop did the disabling. An owner that an outer loop had already
    // disabled must stay so when this one ends.
    const BOOL disabled = owner && ::IsWindowEnabled(owner);
    if (disabled)
        ::EnableWindow(owner, FALSE);

    // A thread the layer did not start has no CWinThread: a plain one pumps for it.
    CWinThread plain;
    CWinThread* pump = AfxGetThread() ? AfxGetThread() : &plain;
    CModalLoop loop(*pump, state, (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE));
    const BOOL quit = !loop.Run();

    thread.pModal = state.pOuter;
    // The object may be gone by now, so its member is written only if the state still points to
    // it.
    if (state.pWnd)
        m_pModalState = nullptr;
    *pbDestroyed = !state.pWnd;
    // The owner can have been destroyed while the loop ran.
    if (disabled && ::IsWindow(owner))
        ::EnableWindow(owner, TRUE);
    // This loop has consumed the WM_QUIT, so it is posted again with the same exit code for the
    // loop further out.
    if (quit) {
        ::PostQuitMessage(static_cast<int>(pump->GetCurrentMessage().wParam));
        return -1;
    }
    return state.nResult;
}

void CWnd::EndModalLoop(int nResult)
{
    if (!m_pModalState)
        return;
    // Only marks the end; the loop leaves when it next asks ContinueModal, so the running handler
    // finishes first.
    m_pModalState->nResult = nResult;
    m_pModalState->bEnded = TRUE;
    // Wakes the loop when this came by a message sent from another thread.
    ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
}

BOOL CWnd::ContinueModal() { return m_pModalState && !m_pModalState->bEnded; }

BOOL CWnd::PreTranslateInput(MSG* pMsg)
{
    const UINT m = pMsg->message;
    // Only keyboard and mouse messages go to IsDialogMessage; the rest take the normal dispatch.
    if ((m < WM_KEYFIRST || m > WM_KEYLAST) && (m < WM_MOUSEFIRST || m > WM_MOUSELAST))
        return FALSE;
    return IsDialogMessage(pMsg);
}

// ---- thin wrappers

void CWnd::ScreenToClient(LPRECT lpRect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2); }

// A RECT has the layout of two POINTs, so a count of 2 converts both corners in one call.
void CWnd::ClientToScreen(LPRECT lpRect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2); }

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, AfxSafeHwnd(pWndInsertAfter), x, y, cx, cy, nFlags);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate ? static_cast<HRGN>(prgnUpdate->m_hObject) : nullptr, flags);
}

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* pDC) { return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, AfxSafeHwnd(pWndCtl), bPrevious));
}

namespace {
BOOL ModifyLong(HWND h, int index, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD old = static_cast<DWORD>(::GetWindowLongA(h, index));
    // Removal comes before adding, so a bit in both masks ends up set. With old 0x14, remove 0x04
    // and add 0x01 the result is 0x11. FALSE means that nothing had to change.
    const DWORD now = (old & ~dwRemove) | dwAdd;
    if (old == now)
        return FALSE;
    ::SetWindowLongA(h, index, static_cast<LONG>(now));
    // Position, size, order and activation are held fixed, so only the caller's flags take effect,
    // such as SWP_FRAMECHANGED to apply a new border.
    if (nFlags)
        ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}
} // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags); }

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags); }

void CWnd::GetWindowText(CString& rString) const
{
    const int length = ::GetWindowTextLengthA(m_hWnd);
    LPSTR buffer = rString.GetBuffer(length);
    // If the call below copies nothing, ReleaseBuffer still finds a terminated, empty string. The
    // count passed there includes the terminator: 6 for a text of 5 characters.
    buffer[0] = '\0';
    ::GetWindowTextA(m_hWnd, buffer, length + 1);
    rString.ReleaseBuffer();
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const { return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))); }

BOOL AfxRegisterClass(const WNDCLASSA* lpWndClass)
{
    WNDCLASSA existing;
    // An existing class of that name counts as success and keeps its own attributes, even where
    // they differ from those passed in.
    if (::GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing))
        return TRUE;
    return ::RegisterClassA(lpWndClass) != 0;
}

namespace {
// The names AfxRegisterWndClass gave out; they live as long as the process.
struct CClassName {
    char text[80];
    CClassName* next;
};
CClassName* g_classNames = nullptr;
SRWLOCK g_classNamesLock = SRWLOCK_INIT;
} // namespace

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    char name[80];
    auto hex = [](const void* p) { return static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(p)); };
    // The name encodes the arguments, so equal requests meet in one class. Module 0x400000, style
    // 8, cursor 0x10003, brush 6 and no icon give "Afx:400000:8:10003:6:0".
    wsprintfA(name, "Afx:%lx:%x:%lx:%lx:%lx", hex(hInst), nClassStyle, hex(hCursor), hex(hbrBackground), hex(hIcon));
    ::AcquireSRWLockExclusive(&g_classNamesLock);
    // The lock covers both search and insertion; otherwise two threads could each add the same
    // name.
    CClassName* found = g_classNames;
    while (found && lstrcmpA(found->text, name) != 0)
        found = found->next;
    if (!found) {
        WNDCLASSA wc = {};
        wc.style = nClassStyle;
        wc.lpfnWndProc = ::DefWindowProcA; // the creation hook subclasses each window
        wc.hInstance = hInst;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.hIcon = hIcon;
        wc.lpszClassName = name;
        // If the allocation fails after the registration, the caller gets null but the class stays
        // registered. A later call finds it there and only has to make the list entry.
        found = AfxRegisterClass(&wc) ? new (std::nothrow) CClassName : nullptr;
        if (found) {
            lstrcpyA(found->text, name);
            found->next = g_classNames;
            g_classNames = found;
        }
    }
    ::ReleaseSRWLockExclusive(&g_classNamesLock);
    return found ? found->text : nullptr;
}
