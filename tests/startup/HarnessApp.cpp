// The test harness client: an application derived from CGameApp as the game
// derives its own, with a plain main window in place of the game's frame.
// The hall stand-in starts it as the hall starts a game. Its main window
// shows, in a child text, how many server records the communication thread
// relayed to it, so that a test can read it as a user would.
#include "afx/AfxWin.h"
#include "foundation/net/NetWire.h"
#include "framework/CommRelay.h"
#include "framework/GameApp.h"

#include <cstdio>

namespace {
const int ID_RELAYED = 100;

class CHarnessFrame : public CWnd {
public:
    BOOL Make(LPCSTR caption)
    {
        if (!CreateEx(0, nullptr, caption, WS_OVERLAPPEDWINDOW, 40, 40, 480, 240, nullptr, nullptr))
            return FALSE;
        m_hRelayed = ::CreateWindowExA(0, "STATIC", "relayed 0", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, m_hWnd,
            reinterpret_cast<HMENU>(ID_RELAYED), AfxGetInstanceHandle(), nullptr);
        return m_hRelayed != nullptr;
    }

protected:
    afx_msg LRESULT OnNetMessage(WPARAM wParam, LPARAM lParam)
    {
        FreeNetRecord(reinterpret_cast<NetSourceInfo*>(wParam), reinterpret_cast<NetMessage*>(lParam));
        char text[32];
        std::snprintf(text, sizeof text, "relayed %d", ++m_nRelayed);
        ::SetWindowTextA(m_hRelayed, text);
        return 0;
    }
    afx_msg LRESULT OnClose(WPARAM, LPARAM)
    {
        CGameApp* app = GetGameApp();
        app->NotifyHall(m_hWnd);
        app->StopCommThread();
        DestroyWindow(); // the main window: its end ends the pump
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    HWND m_hRelayed = nullptr;
    int m_nRelayed = 0;
};

BEGIN_MESSAGE_MAP(CHarnessFrame, CWnd)
    ON_MESSAGE(WM_NET_MESSAGE, OnNetMessage)
    ON_MESSAGE(WM_CLOSE, OnClose)
END_MESSAGE_MAP()

class CHarnessApp : public CGameApp {
public:
    CHarnessApp() : CGameApp("Rilo", 31368, 2, 0) {}
    CGameConnection* GetConnection() override { return &m_connection; }

    BOOL InitInstance() override
    {
        if (!CGameApp::InitInstance())
            return FALSE;
        if (!m_frame.Make(GetCaption()))
            return FALSE;
        m_pMainWnd = &m_frame;
        m_frame.ShowWindow(SW_SHOWNORMAL);
        m_frame.UpdateWindow();
        RegisterMainWindow(m_frame.GetSafeHwnd());
        return TRUE;
    }

private:
    CGameConnection m_connection{this};
    CHarnessFrame m_frame;
};

CHarnessApp theApp;
} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
