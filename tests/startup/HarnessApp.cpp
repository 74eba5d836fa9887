// The test harness client: an application derived from CGameApp as the game
// derives its own, with a main frame derived from CGameFrameWnd and panes
// that write down what they are asked, each in a child text of the frame,
// so that a test reads them as a user would. The hall stand-in starts it as
// the hall starts a game.
//
// Children of the frame (control ids): 100 how many server records the
// communication thread relayed ("relayed N"), 101 the chat pane, 102 the
// player pane, 103 the table pane, 104 a button that opens a signed URL,
// 105 a button that starts the program again as the game does after a
// failed resync, 106 the watcher flag and field 9 of the record. The hall's game-defined payload (code 13)
// drives the harness: "clock" starts the table's game clock, "over" ends the
// table's game as the notification handler does, "restart" closes the
// connection and the frame with the restart flag set. The server's
// notifications go to the framework's own handler.
#include "afx/AfxWin.h"
#include "foundation/net/NetWire.h"
#include "framework/GameApp.h"
#include "framework/GameFrameWnd.h"
#include "framework/GameMessages.h"
#include "framework/GameNotifyHandler.h"
#include "framework/SkinHostWin32.h"
#include "framework/SkinLibrary.h"
#include "framework/SkinManager.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
enum { ID_RELAYED = 100, ID_CHAT = 101, ID_PLAYERS = 102, ID_TABLE = 103, ID_SIGNED_URL = 104, ID_RESTART = 105, ID_RECORD = 106 };
const UINT_PTR kClockTimer = 77;
// On the whitelist that the tests give the hall.
const char kSignedUrl[] = "http://127.0.0.1/result?r=1";

// One pane's record: lines in a child text of the frame.
class CPaneLog {
public:
    BOOL Make(HWND parent, int id, int x, int y, const char* first)
    {
        m_hWnd = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_READONLY, x,
            y, 300, 160, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), AfxGetInstanceHandle(), nullptr);
        Add(first);
        return m_hWnd != nullptr;
    }
    void Add(const std::string& line)
    {
        m_text += line + "\r\n";
        if (m_hWnd)
            ::SetWindowTextA(m_hWnd, m_text.c_str());
    }
    HWND Handle() const { return m_hWnd; }

private:
    HWND m_hWnd = nullptr;
    std::string m_text;
};

std::string UserOf(const PlayerRecord* record) { return std::to_string(record ? record->userId : 0); }

class CHarnessChat : public IGameChatPane {
public:
    CPaneLog log;
    void ShowSystemText(LPCSTR lpszText) override { log.Add(std::string("system ") + lpszText); }
    void ShowWatcherEnter(const PlayerRecord* pRecord) override { log.Add("watcher enter " + UserOf(pRecord)); }
    void ShowWatcherLeave(const PlayerRecord* pRecord) override { log.Add("watcher leave " + UserOf(pRecord)); }
    void ShowPlayerChat(const BYTE*, int nLength) override { log.Add("player chat " + std::to_string(nLength)); }
    void ShowChatMessage(const BYTE*, int nLength) override { log.Add("chat " + std::to_string(nLength)); }
    void ShowCall(const BYTE*, int nLength) override { log.Add("call " + std::to_string(nLength)); }
    void ShowPlayerEnterTable(const PlayerRecord* pRecord) override { log.Add("enter table " + UserOf(pRecord)); }
    void ShowPlayerLeaveTable(const PlayerRecord* pRecord) override { log.Add("leave table " + UserOf(pRecord)); }
    void ShowRandomTable() override { log.Add("random table"); }
};

class CHarnessPlayers : public IGamePlayerPane {
public:
    CPaneLog log;
    void AddWatcher(const PlayerRecord* pRecord) override { log.Add("add watcher " + UserOf(pRecord)); }
    void RemovePlayer(PlayerRecord* pRecord) override
    {
        log.Add("remove " + UserOf(pRecord));
        *pRecord = PlayerRecord();
    }
    void UpdateScores(const BYTE*, int nLength) override { log.Add("scores " + std::to_string(nLength)); }
    void AddPlayer(const PlayerRecord* pRecord) override { log.Add("add " + UserOf(pRecord)); }
    void RemoveRow(const PlayerRecord* pRecord) override { log.Add("remove row " + UserOf(pRecord)); }
    void UpdatePlayers(const BYTE*, int nLength) override { log.Add("update " + std::to_string(nLength)); }
    void ResetTablePlayers() override { log.Add("reset players"); }
    void ShowLookCardRequest(int nUserId) override { log.Add("look request " + std::to_string(nUserId)); }
};

class CHarnessTable : public IGameTablePane {
public:
    CPaneLog log;
    UINT GetGameClockId() const override { return m_nClock; }
    UINT StartGameClock() override
    {
        m_nClock = static_cast<UINT>(::SetTimer(log.Handle(), kClockTimer, 1000, nullptr));
        log.Add(m_nClock ? "clock started" : "clock failed");
        return m_nClock;
    }
    void StopGameClock() override
    {
        if (m_nClock)
            ::KillTimer(log.Handle(), m_nClock);
        m_nClock = 0;
        log.Add("clock stopped");
    }
    void OnPlayerEnter(const PlayerRecord* pRecord) override { log.Add("player enter " + UserOf(pRecord)); }
    void OnPlayerLeave(const PlayerRecord* pRecord) override { log.Add("player leave " + UserOf(pRecord)); }
    void OnRandomTable() override { log.Add("random table"); }
    void ResetTable() override { log.Add("reset"); }

private:
    UINT m_nClock = 0;
};

class CHarnessFrame : public CGameFrameWnd {
public:
    IGameTablePane* GetTableView() override { return &m_table; }
    IGameChatPane* GetChatView() override { return &m_chat; }
    IGamePlayerPane* GetPlayerView() override { return &m_players; }

    void OnHallGameData(const BYTE* pPayload, DWORD nLength) override
    {
        const std::string command(reinterpret_cast<const char*>(pPayload), strnlen(reinterpret_cast<const char*>(pPayload), nLength));
        if (command == "clock") {
            m_table.StartGameClock();
        } else if (command == "over") {
            SetInGame(FALSE);
            m_table.log.Add("over");
        } else if (command == "restart") {
            Restart();
        }
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CGameFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        m_hRelayed = ::CreateWindowExA(0, "STATIC", "relayed 0", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, m_hWnd,
            reinterpret_cast<HMENU>(ID_RELAYED), AfxGetInstanceHandle(), nullptr);
        const BOOL made = m_chat.log.Make(m_hWnd, ID_CHAT, 10, 40, "chat") &&
            m_players.log.Make(m_hWnd, ID_PLAYERS, 320, 40, "players") &&
            m_table.log.Make(m_hWnd, ID_TABLE, 10, 210, "table");
        return m_hRelayed && made && MakeButtons() ? 0 : -1;
    }
    BOOL MakeButtons()
    {
        char record[64];
        std::snprintf(record, sizeof record, "watcher %d field9 %d", GetGameApp()->IsWatching(),
            GetGameApp()->GetHandOffField9());
        const struct {
            LPCSTR cls, text;
            DWORD style;
            int id, x, y, width;
        } children[] = {
            {"STATIC", record, 0, ID_RECORD, 320, 210, 200},
            {"BUTTON", "signed url", BS_PUSHBUTTON, ID_SIGNED_URL, 320, 240, 100},
            {"BUTTON", "restart", BS_PUSHBUTTON, ID_RESTART, 430, 240, 100},
        };
        for (const auto& c : children) {
            if (!::CreateWindowExA(0, c.cls, c.text, WS_CHILD | WS_VISIBLE | c.style, c.x, c.y, c.width, 24, m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(c.id)), AfxGetInstanceHandle(), nullptr))
                return FALSE;
        }
        return TRUE;
    }
    afx_msg void OnSignedUrl() { GetGameApp()->OpenUrlAsync(kSignedUrl, TRUE); }
    // As the game does when it cannot resynchronise the table.
    afx_msg void Restart()
    {
        CGameApp* app = GetGameApp();
        app->SetRestartFlag(TRUE);
        app->CloseConnection();
        PostMessage(WM_CLOSE);
    }
    afx_msg LRESULT OnNetMessage(WPARAM wParam, LPARAM lParam)
    {
        char text[32];
        std::snprintf(text, sizeof text, "relayed %d", ++m_nRelayed);
        ::SetWindowTextA(m_hRelayed, text);
        return OnSocketEvent(wParam, lParam);
    }
    // As the game's chat pane does on entering: the notice comes at once.
    afx_msg LRESULT OnGameEntered(WPARAM, LPARAM)
    {
        m_chat.log.Add("entered");
        StartNotifyDownload();
        return 0;
    }
    afx_msg LRESULT OnPlayerDetails(WPARAM, LPARAM lParam)
    {
        m_players.log.Add("details " + std::to_string(lParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    HWND m_hRelayed = nullptr;
    int m_nRelayed = 0;
    CHarnessChat m_chat;
    CHarnessPlayers m_players;
    CHarnessTable m_table;
};

BEGIN_MESSAGE_MAP(CHarnessFrame, CGameFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_NET_MESSAGE, OnNetMessage)
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
    ON_MESSAGE(WM_GAME_SHOW_PLAYER_DETAILS, OnPlayerDetails)
    ON_COMMAND(ID_SIGNED_URL, OnSignedUrl)
    ON_COMMAND(ID_RESTART, Restart)
END_MESSAGE_MAP()

class CHarnessApp : public CGameApp {
public:
    CHarnessApp() : CGameApp("Rilo", 31368, 2, 0) {}
    CGameConnection* GetConnection() override { return &m_connection; }
    CSkinManager* GetSkinManager() override { return &m_skins; }
    CGameNotifyHandler* GetNotifyHandler() override { return &m_notifyHandler; }

    BOOL InitInstance() override
    {
        if (!CGameApp::InitInstance())
            return FALSE;
        // The frame frees itself when its window is gone.
        CHarnessFrame* frame = new CHarnessFrame;
        if (!frame->CreateEx(0, nullptr, GetCaption(), WS_OVERLAPPEDWINDOW, 40, 40, 640, 420, nullptr, nullptr))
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
    CGameNotifyHandler m_notifyHandler;
};

CHarnessApp theApp;
} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
