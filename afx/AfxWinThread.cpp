#include "afx/AfxWinThread.h"

#include "afx/AfxThreadState.h"
#include "afx/AfxWnd.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread* AfxGetThread() { return afx::ThreadState().pThread; }

BOOL CWinThread::InitInstance() { return TRUE; }

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

namespace afx {
BOOL CMessageLoop::OnIdle(LONG lCount) { return m_thread.OnIdle(lCount); }

BOOL CMessageLoop::Run()
{
    BOOL idle = TRUE;
    LONG idleCount = 0;
    MSG peek;
    for (;;) {
        while (idle && !::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = FALSE;
            if (!Continue())
                return TRUE;
        }
        do {
            if (!m_thread.PumpMessage())
                return FALSE;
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
        return FALSE; // thread messages: no entry kind for them yet
    // The window of a modal loop sees the messages of other windows first (a
    // click elsewhere may end what it does).
    const afx::CModalState* modal = afx::ThreadState().pModal;
    CWnd* pModal = modal ? modal->pWnd : nullptr;
    if (pModal && pMsg->hwnd != pModal->m_hWnd && !::IsChild(pModal->m_hWnd, pMsg->hwnd) && pModal->PreTranslateMessage(pMsg))
        return TRUE;
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL CWinThread::OnIdle(LONG)
{
    AfxDeleteTempMaps();
    return FALSE;
}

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
