// CWinThread: a thread's message pump. Each message first walks
// PreTranslateMessage from its window up the parent chain; when the queue runs
// dry the thread goes idle, and OnIdle frees the thread's temporary objects.
// Starting new threads is not part of the layer yet: the object of the
// application's own thread is the CWinApp.
#pragma once

#include "afx/AfxCmdTarget.h"

#include <windows.h>

class CWnd;
class CWinThread;

namespace afx {
// The one loop of the layer, under CWinThread::Run and CWnd::RunModalLoop:
// idle time while the queue is empty, then each message through the thread's
// PumpMessage (so through its PreTranslateMessage walk). Run answers FALSE on
// WM_QUIT (the thread's current message holds it), TRUE when Continue says no,
// which it is asked after every message and every idle call.
class CMessageLoop {
public:
    explicit CMessageLoop(CWinThread& thread) : m_thread(thread) {}
    virtual ~CMessageLoop() = default;
    BOOL Run();

protected:
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL Continue() { return TRUE; }

    CWinThread& m_thread;
};
} // namespace afx

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread() = default;

    CWnd* m_pMainWnd = nullptr;

    virtual BOOL InitInstance();
    // The loop: until WM_QUIT, then ExitInstance's result.
    virtual int Run();
    // The exit code of WM_QUIT.
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Frees this thread's temporary objects; TRUE asks for more idle calls.
    virtual BOOL OnIdle(LONG lCount);
    // FALSE for messages that do not end an idle time (paint, repeated moves).
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // Waits for, pre-translates and dispatches one message; FALSE on WM_QUIT.
    BOOL PumpMessage();

    const MSG& GetCurrentMessage() const { return m_msgCur; }

protected:
    friend class afx::CMessageLoop;
    MSG m_msgCur = {};
    POINT m_ptCursorLast = {-1, -1};
    UINT m_nMsgLast = 0;
};

// The CWinThread object of the calling thread, or null.
CWinThread* AfxGetThread();
