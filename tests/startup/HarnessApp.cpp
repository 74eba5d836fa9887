// The test harness client: an application derived from CGameApp as the game
// derives its own, with a plain main window in place of the game's frame.
// The hall stand-in starts it as the hall starts a game. Its main window
// shows, in a child text, how many server records the communication thread
// relayed to it, and in another the watcher flag and field 9 of its record,
// so that a test can read them as a user would. Its buttons open a signed
// URL and start the program again as the game does after a failed resync.
#include "afx/AfxWin.h"
#include "foundation/net/NetWire.h"
#include "framework/CommRelay.h"
#include "framework/GameApp.h"
#include "framework/GameMessages.h"

#include <cstdio>

namespace {
const int ID_RELAYED = 100;
const int ID_SIGNED_URL = 101;
const int ID_RESTART = 102;
const int ID_RECORD = 103;
// On the whitelist that the tests give the hall.
const char kSignedUrl[] = "http://127.0.0.1/result?r=1";

class CHarnessFrame : public CWnd {
public:
    BOOL Make(LPCSTR caption)
    {
        if (!CreateEx(0, nullptr, caption, WS_OVERLAPPEDWINDOW, 40, 40, 480, 240, nullptr, nullptr))
            return FALSE;
        m_hRelayed = ::CreateWindowExA(0, "STATIC", "relayed 0", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, m_hWnd,
            reinterpret_cast<HMENU>(ID_RELAYED), AfxGetInstanceHandle(), nullptr);
        char record[64];
        std::snprintf(record, sizeof record, "watcher %d field9 %d", GetGameApp()->IsWatching(),
            GetGameApp()->GetHandOffField9());
        const struct {
            LPCSTR cls, text;
            DWORD style;
            int id, x, y, width;
        } children[] = {
            {"STATIC", record, 0, ID_RECORD, 10, 40, 200},
            {"BUTTON", "signed url", BS_PUSHBUTTON, ID_SIGNED_URL, 10, 70, 100},
            {"BUTTON", "restart", BS_PUSHBUTTON, ID_RESTART, 120, 70, 100},
        };
        for (const auto& c : children) {
            if (!::CreateWindowExA(0, c.cls, c.text, WS_CHILD | WS_VISIBLE | c.style, c.x, c.y, c.width, 24, m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(c.id)), AfxGetInstanceHandle(), nullptr))
                return FALSE;
        }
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
    afx_msg void OnSignedUrl() { GetGameApp()->OpenUrlAsync(kSignedUrl, TRUE); }
    afx_msg LRESULT OnUrlOpened(WPARAM wParam, LPARAM)
    {
        delete reinterpret_cast<GameUrlJob*>(wParam);
        GetGameApp()->ShowWaitText(nullptr, FALSE);
        return 0;
    }
    // As the game does when it cannot resynchronise the table.
    afx_msg void OnRestart()
    {
        CGameApp* app = GetGameApp();
        app->SetRestartFlag(TRUE);
        app->CloseConnection();
        PostMessage(WM_CLOSE);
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
    ON_MESSAGE(WM_GAME_URL_OPENED, OnUrlOpened)
    ON_COMMAND(ID_SIGNED_URL, OnSignedUrl)
    ON_COMMAND(ID_RESTART, OnRestart)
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
