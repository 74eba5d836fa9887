/*
 * Runs a message loop whose thread messages drive the wait dialog and the passing on of network
 * records. Other threads post to it and do not wait for the result. Because one queue serves all
 * four messages, the target window and the dialog are changed only between messages.
 */
#include "framework/GameCommThread.h"

#include "foundation/net/NetWire.h"
#include "framework/CommRelay.h"
#include "resources/resource.h"

IMPLEMENT_DYNCREATE(CGameCommThread, CWinThread)

namespace {
// FALSE tells the relay that the window did not take the pair: it was never set, is gone, or its
// queue refused the post.
BOOL PostToTarget(void* context, NetSourceInfo* info, NetMessage* message)
{
    HWND target = static_cast<HWND>(context);
    return ::IsWindow(target) && ::PostMessageA(target, WM_NET_MESSAGE, reinterpret_cast<WPARAM>(info),
                                     reinterpret_cast<LPARAM>(message));
}
} // namespace

BEGIN_MESSAGE_MAP(CGameCommThread, CWinThread)
    ON_THREAD_MESSAGE(WM_COMM_SET_TARGET, OnSetTarget)
    ON_THREAD_MESSAGE(WM_COMM_QUIT, OnQuit)
    ON_THREAD_MESSAGE(WM_COMM_WAIT_TEXT, OnWaitText)
    ON_THREAD_MESSAGE(WM_NET_MESSAGE, OnSocketEvent)
END_MESSAGE_MAP()

BOOL CGameCommThread::InitInstance()
{
    if (!m_wndHidden.CreateEx(0, AfxRegisterWndClass(0), "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
            nullptr))
        return FALSE;
    m_pMainWnd = &m_wndHidden;
    // Hidden until a text comes.
    m_dlgWait.Create(IDD_COMM_WAIT, &m_wndHidden);
    return TRUE;
}

void CGameCommThread::OnSetTarget(WPARAM wParam, LPARAM) { m_hTarget = reinterpret_cast<HWND>(wParam); }

void CGameCommThread::OnQuit(WPARAM, LPARAM)
{
    if (m_dlgWait.GetSafeHwnd())
        m_dlgWait.DestroyWindow();
    // MFC posts a quit message when a thread's main window is destroyed; clearing the pointer
    // first leaves AfxEndThread as the one way out.
    m_pMainWnd = nullptr;
    if (m_wndHidden.GetSafeHwnd())
        m_wndHidden.DestroyWindow();
    AfxEndThread(0);
}

void CGameCommThread::OnWaitText(WPARAM wParam, LPARAM lParam)
{
    char* text = reinterpret_cast<char*>(wParam);
    if (!text) {
        if (m_dlgWait.GetSafeHwnd())
            m_dlgWait.ShowWindow(SW_HIDE);
        return;
    }
    if (m_dlgWait.GetSafeHwnd())
        m_dlgWait.ShowText(text, static_cast<UINT>(lParam));
    // The text came with the message, so it is freed even when there is no dialog to show it.
    delete[] text;
}

void CGameCommThread::OnSocketEvent(WPARAM wParam, LPARAM lParam)
{
    RelayNetRecord(reinterpret_cast<NetSourceInfo*>(wParam), reinterpret_cast<NetMessage*>(lParam), PostToTarget,
        m_hTarget);
}
