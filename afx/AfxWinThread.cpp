/*
 * Starts threads and pumps their messages. Start creates the system thread suspended, fills in the
 * members and lets ThreadEntry run InitInstance, then Run or ExitInstance. Run hands the pumping
 * to CMessageLoop, which alternates between idle calls and PumpMessage until WM_QUIT or the end
 * flag in the thread's state. The object and its starter meet only through the CThreadStart block
 * and its event, and an auto-deleting object may vanish as soon as its thread runs.
 */
#include "afx/AfxWinThread.h"

#include "afx/AfxThreadState.h"
#include "afx/AfxWnd.h"

#include <process.h>

IMPLEMENT_DYNCREATE(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

CWinThread* AfxGetThread() { return afx::ThreadState().pThread; }

CWinThread::~CWinThread()
{
    if (m_hThread)
        ::CloseHandle(m_hThread);
}

namespace {
struct CThreadStart {
    CWinThread* pThread;
    HANDLE hQueueReady; // null when nobody waits
};

unsigned __stdcall ThreadEntry(void* param) noexcept
{
    // The block is copied and freed here, on the new thread; Start frees it itself only when no
    // thread was made.
    const CThreadStart start = *static_cast<CThreadStart*>(param);
    delete static_cast<CThreadStart*>(param);
    CWinThread* thread = start.pThread;
    afx::CThreadState& state = afx::ThreadState();
    state.pThread = thread;
    MSG msg;
    ::PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE); // the queue, before anyone posts to it
    if (start.hQueueReady)
        ::SetEvent(start.hQueueReady);
    int code = thread->InitInstance() ? thread->Run() : thread->ExitInstance();
    // The code given to AfxEndThread takes precedence over whatever ExitInstance returned.
    if (state.bEndThread)
        code = static_cast<int>(state.nEndCode);
    // Cleared before the delete, so that AfxGetThread never hands out a dying object.
    state.pThread = nullptr;
    if (thread->m_bAutoDelete && !state.bKeepObject)
        delete thread;
    afx::ReleaseThreadState();
    return static_cast<unsigned>(code);
}
} // namespace

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize)
{
    return Start(dwCreateFlags, nStackSize, THREAD_PRIORITY_NORMAL);
}

BOOL CWinThread::Start(DWORD dwCreateFlags, UINT nStackSize, int nPriority)
{
    // The handle is kept until the destructor, so an object cannot be started again even after its
    // thread has ended.
    if (m_hThread)
        return FALSE;
    CThreadStart* start = new (std::nothrow) CThreadStart{this, nullptr};
    if (!start)
        return FALSE;
    // A thread left suspended cannot signal its queue before the caller resumes it, so waiting
    // here would never end.
    const BOOL wait = !(dwCreateFlags & CREATE_SUSPENDED);
    if (wait && !(start->hQueueReady = ::CreateEventA(nullptr, TRUE, FALSE, nullptr))) {
        delete start;
        return FALSE;
    }
    // Copied now because the new thread frees the block.
    HANDLE queueReady = start->hQueueReady;
    unsigned id = 0;
    // Suspended until the members are set: the thread may read them at once.
    const uintptr_t h = ::_beginthreadex(nullptr, nStackSize, &ThreadEntry, start, CREATE_SUSPENDED, &id);
    if (!h) {
        if (queueReady)
            ::CloseHandle(queueReady);
        delete start;
        return FALSE;
    }
    m_hThread = reinterpret_cast<HANDLE>(h);
    m_nThreadID = id;
    if (nPriority != THREAD_PRIORITY_NORMAL)
        ::SetThreadPriority(m_hThread, nPriority);
    if (wait) {
        HANDLE hThread = m_hThread; // the object may be gone once the thread runs
        ::ResumeThread(hThread);
        // Either handle ends the wait: the event once the queue exists, or the thread itself
        // should it end before signalling.
        HANDLE both[2] = {queueReady, hThread};
        ::WaitForMultipleObjects(2, both, FALSE, INFINITE);
        ::CloseHandle(queueReady);
    }
    return TRUE;
}

CWinThread* AfxBeginThread(const CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags)
{
    if (!pThreadClass || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread)))
        return nullptr;
    CWinThread* thread = static_cast<CWinThread*>(pThreadClass->CreateObject());
    if (!thread)
        return nullptr;
    // A failed Start means no thread ever ran, so the object still belongs to this function.
    if (!thread->Start(dwCreateFlags, nStackSize, nPriority)) {
        delete thread;
        return nullptr;
    }
    return thread;
}

void AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    afx::CThreadState& state = afx::ThreadState();
    // WM_QUIT is retrieved only when no other posted message is left. The flag makes the loop stop
    // right after the current message instead.
    state.bEndThread = TRUE;
    state.nEndCode = nExitCode;
    state.bKeepObject = !bDelete;
    ::PostQuitMessage(static_cast<int>(nExitCode));
}

BOOL CWinThread::InitInstance() { return TRUE; }

// After Run this is the code carried by WM_QUIT, or -1 after a GetMessage error. If InitInstance
// fails before anything was pumped it is 0.
int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

namespace afx {
BOOL CMessageLoop::OnIdle(LONG lCount) { return m_thread.OnIdle(lCount); }

BOOL CMessageLoop::Run()
{
    BOOL idle = TRUE;
    LONG idleCount = 0;
    MSG peek;
    for (;;) {
        // The count rises 0, 1, 2 while the queue stays empty and OnIdle asks for more. Once
        // OnIdle answers FALSE, control falls through to PumpMessage, which blocks in GetMessage.
        while (idle && !::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = FALSE;
            if (!Continue())
                return TRUE;
        }
        do {
            if (!m_thread.PumpMessage())
                return FALSE;
            if (ThreadState().bEndThread) {
                // Made to look like a real WM_QUIT, so ExitInstance and ModalLoop find the exit
                // code where they expect it.
                m_thread.m_msgCur.message = WM_QUIT;
                m_thread.m_msgCur.wParam = ThreadState().nEndCode;
                return FALSE;
            }
            if (!Continue())
                return TRUE;
            if (m_thread.IsIdleMessage(&m_thread.m_msgCur)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}
} // namespace afx

int CWinThread::Run()
{
    afx::CMessageLoop loop(*this);
    loop.Run();
    return ExitInstance();
}

BOOL CWinThread::PumpMessage()
{
    const BOOL got = ::GetMessageA(&m_msgCur, nullptr, 0, 0);
    // GetMessage returns 0 for WM_QUIT and -1 for an error; both end the pump.
    if (got == 0 || got == -1) {
        if (got == -1)
            m_msgCur.wParam = static_cast<WPARAM>(-1);
        return FALSE;
    }
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg->hwnd)
        return DispatchThreadMessage(pMsg);
    // The window of a modal loop sees the messages of other windows first (a
    // click elsewhere may end what it does).
    const afx::CModalState* modal = afx::ThreadState().pModal;
    CWnd* pModal = modal ? modal->pWnd : nullptr;
    // The modal window and its children are skipped because the parent walk below reaches the
    // modal window anyway.
    if (pModal && pMsg->hwnd != pModal->m_hWnd && !::IsChild(pModal->m_hWnd, pMsg->hwnd) && pModal->PreTranslateMessage(pMsg))
        return TRUE;
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL CWinThread::DispatchThreadMessage(MSG* pMsg)
{
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(pMsg->message, 0, 0, FALSE);
    if (!entry)
        return FALSE;
    // As inside a window procedure: the idle time of a modal loop the handler
    // runs must not free the temporaries it holds.
    afx::CThreadState& state = afx::ThreadState();
    ++state.nDispatchDepth;
    LRESULT ignored = 0;
    entry->pfn(this, pMsg->message, pMsg->wParam, pMsg->lParam, &ignored);
    --state.nDispatchDepth;
    return TRUE;
}

BOOL CWinThread::OnIdle(LONG)
{
    AfxDeleteTempMaps();
    return FALSE;
}

// The system can send mouse moves although the mouse stands still. A first move at (10, 20)
// answers TRUE and restarts idle time; the same message at (10, 20) again answers FALSE, so it
// does not cause endless idle work.
BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        const bool same = m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y && m_nMsgLast == pMsg->message;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return !same;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118; // 0x0118: the system's caret timer
}
