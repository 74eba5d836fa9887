// Per-thread state of the window layer: the message being dispatched (for
// Default), the window being created (for the creation hook), the thread's
// CWinThread, and the temporary-object maps that the idle loop empties.
// Internal to the layer.
#pragma once

#include <windows.h>

#include <vector>

class CWnd;
class CWinThread;

namespace afx {

// A modal loop running on this thread (CWnd::RunModalLoop).
struct CModalState {
    CWnd* pWnd;          // null once the window is destroyed or its object deleted
    CModalState* pOuter; // the loop this one runs inside
    int nResult = -1;
    BOOL bEnded = FALSE;
};

// A map holding temporary wrapper objects of this thread.
class CTemporaryMap {
public:
    virtual void DeleteTemporaries() noexcept = 0;
    // Destroys the map (its temporaries with it): the thread ends.
    virtual void Release() noexcept = 0;

protected:
    ~CTemporaryMap() = default;
};

struct CThreadState {
    CWinThread* pThread = nullptr;
    CWnd* pWndInit = nullptr;   // attached by the creation hook to the next window made
    HHOOK hHookCbt = nullptr;
    int nHookUsers = 0;
    MSG lastSentMsg = {};       // the message being dispatched on this thread
    int nDispatchDepth = 0;     // window procedures of the layer on the stack
    CModalState* pModal = nullptr; // the innermost modal loop
    BOOL bEndThread = FALSE;    // AfxEndThread came: every loop of the thread ends
    UINT nEndCode = 0;
    BOOL bKeepObject = FALSE;   // AfxEndThread(code, FALSE)
    std::vector<CTemporaryMap*> temporaryMaps;
};

CThreadState& ThreadState() noexcept;
// Destroys the calling thread's state and handle maps; a later use makes them
// anew. The threads of AfxBeginThread call it as they end. The state is kept
// in thread storage without destructors, because with this toolchain
// (emulated TLS) a thread's storage may be freed before the destructors of its
// thread_local objects run: such a destructor corrupts the heap. Threads that
// never call it keep their state until the process ends.
void ReleaseThreadState() noexcept;
void RegisterTemporaryMap(CTemporaryMap* map) noexcept;
void UnregisterTemporaryMap(CTemporaryMap* map) noexcept;

} // namespace afx

// Frees every temporary object of this thread. Refused (FALSE, nothing freed)
// while a window procedure of the layer is running on the thread, since its
// handlers may hold temporary pointers.
BOOL AfxDeleteTempMaps() noexcept;
