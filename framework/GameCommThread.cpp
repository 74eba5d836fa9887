#include "framework/GameCommThread.h"

#include "foundation/net/NetWire.h"
#include "framework/CommRelay.h"
#include "resources/resource.h"

IMPLEMENT_DYNCREATE(CGameCommThread, CWinThread)

namespace {
BOOL PostToTarget(void* context, NetSourceInfo* info, NetMessage* message)
{
    HWND target = static_cast<HWND>(context);
    return ::IsWindow(target) && ::PostMessageA(target, WM_NET_MESSAGE, reinterpret_cast<WPARAM>(info),
                                     reinterpret_cast<LPARAM>(message));
}
} // namespace

BOOL CGameCommThread::InitInstance()
{
    m_dwThreadId = ::GetCurrentThreadId();
    if (!m_wndHidden.CreateEx(0, nullptr, "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
            nullptr))
        return FALSE;
    m_pMainWnd = &m_wndHidden;
    // Hidden until a text comes.
    m_dlgWait.Create(IDD_COMM_WAIT, &m_wndHidden);
    return TRUE;
}

BOOL CGameCommThread::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd)
        return CWinThread::PreTranslateMessage(pMsg);
    switch (pMsg->message) {
    case WM_COMM_SET_TARGET:
        OnSetTarget(pMsg->wParam, pMsg->lParam);
        return TRUE;
    case WM_COMM_QUIT:
        OnQuit(pMsg->wParam, pMsg->lParam);
        return TRUE;
    case WM_COMM_WAIT_TEXT:
        OnWaitText(pMsg->wParam, pMsg->lParam);
        return TRUE;
    case WM_NET_MESSAGE:
        OnSocketEvent(pMsg->wParam, pMsg->lParam);
        return TRUE;
    default:
        return CWinThread::PreTranslateMessage(pMsg);
    }
}

void CGameCommThread::OnSetTarget(WPARAM wParam, LPARAM) { m_hTarget = reinterpret_cast<HWND>(wParam); }

void CGameCommThread::OnQuit(WPARAM, LPARAM)
{
    // The loop ends on WM_QUIT and ExitInstance runs, so the thread ends
    // with its stack unwound.
    if (m_dlgWait.GetSafeHwnd())
        m_dlgWait.DestroyWindow();
    if (m_wndHidden.GetSafeHwnd())
        m_wndHidden.DestroyWindow();
    m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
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
    delete[] text;
}

void CGameCommThread::OnSocketEvent(WPARAM wParam, LPARAM lParam)
{
    RelayNetRecord(reinterpret_cast<NetSourceInfo*>(wParam), reinterpret_cast<NetMessage*>(lParam), PostToTarget,
        m_hTarget);
}
