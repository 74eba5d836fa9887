// CGameCommThread: the client's second UI thread. It owns the wait dialog,
// which stays painted while the UI thread blocks on the server, and it
// relays the connection's records (server notifications and connection
// losses) to the frame once the frame has registered; records that come
// before, or after the frame is gone, are freed here.
#pragma once

#include "afx/AfxWin.h"
#include "framework/CommDlg.h"

// Thread messages of the communication thread.
enum : UINT {
    WM_COMM_SET_TARGET = 0x854D, // wParam: the frame's window
    WM_COMM_QUIT = 0x854E,
    WM_COMM_WAIT_TEXT = 0x8550,  // wParam: heap text (new[], freed here) or 0 to hide; lParam: seconds, 0 = never
};

class CGameCommThread : public CWinThread {
    DECLARE_DYNCREATE(CGameCommThread)
public:
    // Its holder deletes the object once the thread has ended, so the
    // thread's handle stays open for the holder to wait on.
    CGameCommThread() { m_bAutoDelete = FALSE; }

    BOOL InitInstance() override;

    HWND GetTarget() const { return m_hTarget; }
    // Its windows are the thread's: other threads only read them.
    HWND GetWaitDialog() const { return m_dlgWait.GetSafeHwnd(); }

protected:
    afx_msg void OnSetTarget(WPARAM wParam, LPARAM lParam);
    afx_msg void OnQuit(WPARAM wParam, LPARAM lParam);
    afx_msg void OnWaitText(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSocketEvent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CWnd m_wndHidden;
    HWND m_hTarget = nullptr;
    CCommDlg m_dlgWait;
};
