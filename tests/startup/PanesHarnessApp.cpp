// The harness client with the framework's real panes: an application derived
// from CGameApp whose notification handler is the framework's, and a main
// frame derived from CGameFrameWnd with the right column the game gives its
// panes - the advert pane on top, the player list below it, the chat pane at
// the bottom - placed as fixed children (no splitter), the table's place on
// the left an empty static. The hall stand-in starts it as the hall starts a
// game.
//
// Children of the frame (control ids): 0xE900 the player list, 0xE901 the
// chat pane, 0xE902 the advert pane, 103 the table's place. On entering, the
// advert pane is sent its address as the game sends it (a heap copy).
#include "afx/AfxWin.h"
#include "framework/AdvertView.h"
#include "framework/GameApp.h"
#include "framework/GameChatView.h"
#include "framework/GameFrameWnd.h"
#include "framework/GameMessages.h"
#include "framework/GameNotifyHandler.h"
#include "framework/GamePlayerView.h"
#include "framework/SkinHostWin32.h"
#include "framework/SkinLibrary.h"
#include "framework/SkinManager.h"
#include "resources/resource.h"

#include <cstring>
#include <new>

namespace {
enum { ID_PLAYERS = 0xE900, ID_CHAT = 0xE901, ID_ADVERT = 0xE902, ID_TABLE = 103 };
const int kColumnWidth = 300;
const int kAdvertHeight = 120;
const int kPlayersHeight = 170;
const char kAdvertUrl[] = "http://127.0.0.1/advert";

class CChatPane : public CGameChatView {
    DECLARE_DYNCREATE(CChatPane)
public:
    CChatPane() : CGameChatView(IDD_CHAT_PANE, IDC_CHAT_TEXT) {}
};
IMPLEMENT_DYNCREATE(CChatPane, CGameChatView)

class CPlayerPane : public CGamePlayerView {
    DECLARE_DYNCREATE(CPlayerPane)
public:
    CPlayerPane() : CGamePlayerView(IDD_PLAYER_PANE) {}
};
IMPLEMENT_DYNCREATE(CPlayerPane, CGamePlayerView)

// A pane as a child of the frame; the pane frees itself with its window.
template <class T>
T* MakePane(CWnd* parent, UINT id)
{
    T* pane = new (std::nothrow) T;
    if (!pane)
        return nullptr;
    if (!pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), parent, id, nullptr)) {
        delete pane;
        return nullptr;
    }
    pane->SendMessage(WM_INITIALUPDATE);
    return pane;
}

class CPanesFrame : public CGameFrameWnd {
public:
    IGameChatPane* GetChatView() override { return m_pChat; }
    IGamePlayerPane* GetPlayerView() override { return m_pPlayers; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CGameFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        m_hTable = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_WHITERECT, 0, 0, 10, 10, m_hWnd,
            reinterpret_cast<HMENU>(ID_TABLE), AfxGetInstanceHandle(), nullptr);
        m_pAdvert = MakePane<CAdvertView>(this, ID_ADVERT);
        m_pPlayers = MakePane<CPlayerPane>(this, ID_PLAYERS);
        m_pChat = MakePane<CChatPane>(this, ID_CHAT);
        if (!m_hTable || !m_pAdvert || !m_pPlayers || !m_pChat)
            return -1;
        CRect client;
        GetClientRect(&client);
        LayOut(client.Width(), client.Height());
        return 0;
    }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        CGameFrameWnd::OnSize(nType, cx, cy);
        LayOut(cx, cy);
    }
    // The entered game reaches every pane; the advert pane gets its address.
    afx_msg LRESULT OnGameEntered(WPARAM, LPARAM)
    {
        m_pPlayers->SendMessage(WM_GAME_ENTERED);
        m_pChat->SendMessage(WM_GAME_ENTERED);
        char* url = new (std::nothrow) char[sizeof kAdvertUrl];
        if (url)
            std::memcpy(url, kAdvertUrl, sizeof kAdvertUrl);
        m_pAdvert->SendMessage(WM_GAME_ENTERED, reinterpret_cast<WPARAM>(url));
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    void LayOut(int cx, int cy)
    {
        if (!m_pChat)
            return;
        const int left = cx > kColumnWidth ? cx - kColumnWidth : 0;
        ::MoveWindow(m_hTable, 0, 0, left, cy, TRUE);
        m_pAdvert->MoveWindow(left, 0, cx - left, kAdvertHeight);
        m_pPlayers->MoveWindow(left, kAdvertHeight, cx - left, kPlayersHeight);
        m_pChat->MoveWindow(left, kAdvertHeight + kPlayersHeight, cx - left, cy - kAdvertHeight - kPlayersHeight);
    }

    HWND m_hTable = nullptr;
    CAdvertView* m_pAdvert = nullptr;
    CPlayerPane* m_pPlayers = nullptr;
    CChatPane* m_pChat = nullptr;
};

BEGIN_MESSAGE_MAP(CPanesFrame, CGameFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
END_MESSAGE_MAP()

class CPanesHarnessApp : public CGameApp {
public:
    CPanesHarnessApp() : CGameApp("Rilo", 31368, 2, 0) {}
    CGameConnection* GetConnection() override { return &m_connection; }
    CSkinManager* GetSkinManager() override { return &m_skins; }
    CGameNotifyHandler* GetNotifyHandler() override { return &m_notify; }

    BOOL InitInstance() override
    {
        if (!CGameApp::InitInstance())
            return FALSE;
        // The frame frees itself when its window is gone.
        CPanesFrame* frame = new (std::nothrow) CPanesFrame;
        if (!frame || !frame->CreateEx(0, nullptr, GetCaption(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 760,
                          560, nullptr, nullptr))
            return FALSE;
        m_pMainWnd = frame;
        frame->ActivateFrame(SW_SHOWNORMAL);
        frame->UpdateWindow();
        RegisterMainWindow(frame->GetSafeHwnd());
        return TRUE;
    }

private:
    CGameConnection m_connection{this};
    CSkinHostWin32 m_skinHost{GetExeFolder(), GetIniPath(), GetSkinLibrary()};
    CSkinManager m_skins{m_skinHost};
    CGameNotifyHandler m_notify;
};

CPanesHarnessApp theApp;
} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
