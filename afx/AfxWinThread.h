// CWinThread: a user-interface thread and its message pump. Each window
// message first walks PreTranslateMessage from its window up the parent chain;
// a thread message (no window) goes to the thread's ON_THREAD_MESSAGE entries.
// When the queue runs dry the thread goes idle, and OnIdle frees the thread's
// temporary objects. The application's own thread is the CWinApp; others are
// started by AfxBeginThread, which makes the object from its run-time class
// and runs InitInstance, Run and ExitInstance on the new thread.
//
//   class CWorkThread : public CWinThread {
//       DECLARE_DYNCREATE(CWorkThread)
//       BOOL InitInstance() override;           // make m_pMainWnd here
//       afx_msg void OnJob(WPARAM wParam, LPARAM lParam);
//       DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CWorkThread, CWinThread)
//       ON_THREAD_MESSAGE(WM_APP + 1, OnJob)
//   END_MESSAGE_MAP()
//   CWinThread* t = AfxBeginThread(RUNTIME_CLASS(CWorkThread));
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
    DECLARE_DYNCREATE(CWinThread)
public:
    CWinThread() = default;
    // Closes m_hThread.
    ~CWinThread() override;
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // The thread's main window: its destruction posts WM_QUIT, which ends Run.
    CWnd* m_pMainWnd = nullptr;
    // A started thread deletes its object when it ends. The object closes
    // m_hThread then: to wait for such a thread, duplicate the handle first.
    BOOL m_bAutoDelete = TRUE;
    HANDLE m_hThread = nullptr; // null for the application's thread
    DWORD m_nThreadID = 0;

    // Starts the thread of this object (CREATE_SUSPENDED: it waits for
    // ResumeThread). Without CREATE_SUSPENDED it returns once the thread's
    // queue exists, so PostThreadMessage works at once. FALSE: no thread.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0);
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    BOOL SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
    }
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }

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
    // Runs the ON_THREAD_MESSAGE entry of a thread message; FALSE: none.
    virtual BOOL DispatchThreadMessage(MSG* pMsg);
    // Waits for, pre-translates and dispatches one message; FALSE on WM_QUIT.
    BOOL PumpMessage();

    const MSG& GetCurrentMessage() const { return m_msgCur; }

protected:
    friend class afx::CMessageLoop;

    MSG m_msgCur = {};
    POINT m_ptCursorLast = {-1, -1};
    UINT m_nMsgLast = 0;

    DECLARE_MESSAGE_MAP()

private:
    friend CWinThread* AfxBeginThread(const CRuntimeClass*, int, UINT, DWORD);
    BOOL Start(DWORD dwCreateFlags, UINT nStackSize, int nPriority);
};

// The CWinThread object of the calling thread: the application's on its
// thread, the started object on a thread of AfxBeginThread; null elsewhere.
CWinThread* AfxGetThread();

// Makes an object of pThreadClass (a CWinThread with DECLARE_DYNCREATE) and
// starts its thread with the priority, stack size and flags (CREATE_SUSPENDED).
// Null, nothing left behind, when the class or the thread cannot be made. An
// auto-deleting object is gone once its thread ends (also when InitInstance
// fails): set m_bAutoDelete, or duplicate m_hThread, before that can happen.
CWinThread* AfxBeginThread(const CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
    DWORD dwCreateFlags = 0);
// Ends the calling thread's pump after the message being handled (a modal loop
// running on it ends too) with nExitCode as the thread's exit code; ExitInstance
// still runs. bDelete FALSE keeps an auto-deleting object alive. It returns to
// its caller: the thread's stack unwinds as on WM_QUIT.
void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
