// The panes' tests' world: the application object (a CGameApp with the
// framework's handler), a main window that hands out recording chat and
// player panes and a real table pane, and the pump.
#pragma once

#include "framework/GameApp.h"
#include "framework/GameNotifyHandler.h"
#include "framework/GamePanes.h"
#include "framework/GameTableView.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/framework/PanesFixture.h"

#include <functional>
#include <string>
#include <vector>

class CPanesTestApp : public CGameApp {
public:
    CPanesTestApp() : CGameApp("RiloPanesTest", 31368, 2, 0) {}
    CGameNotifyHandler* GetNotifyHandler() override { return &m_handler; }
    void PlayGameSound(int nSoundId, int nFlag) override { sounds.push_back(nSoundId); }
    HandOffRecord& HandOff() { return m_handOff; }

    std::vector<int> sounds;

private:
    CGameNotifyHandler m_handler;
};
extern CPanesTestApp g_app;

// What the panes were told, one line per call.
extern std::vector<std::string> g_calls;

// A table pane whose hooks log and whose clock ticks are counted.
class CTestTablePane : public CGameTableView {
public:
    CTestTablePane() : CGameTableView(IDD_TEST_PANE) {}
    void OnPlayerEnter(const PlayerRecord* pRecord) override;
    void OnPlayerLeave(const PlayerRecord* pRecord) override;
    void OnRandomTable() override { g_calls.push_back("table random"); }
    void ResetTable() override { g_calls.push_back("table reset"); }

    void SetCursorMode(int mode) { m_nCursorMode = mode; }
    void SetBackground(COLORREF colour, HBITMAP bitmap)
    {
        m_crBackground = colour;
        m_hBackground = bitmap;
    }
    std::vector<UINT_PTR> ticks;
    std::vector<DWORD> tickTimes; // GetTickCount at each tick

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        ticks.push_back(nIDEvent);
        tickTimes.push_back(GetTickCount());
    }
    DECLARE_MESSAGE_MAP()
};

class CRecordingChat : public IGameChatPane {
public:
    void ShowSystemText(LPCSTR lpszText) override { g_calls.push_back(std::string("chat system ") + lpszText); }
    void ShowWatcherEnter(const PlayerRecord* pRecord) override { Log("chat watcher enter", pRecord); }
    void ShowWatcherLeave(const PlayerRecord* pRecord) override { Log("chat watcher leave", pRecord); }
    void ShowPlayerChat(const BYTE* pBody, int nLength) override { LogBody("chat player", nLength); }
    void ShowChatMessage(const BYTE* pBody, int nLength) override { LogBody("chat message", nLength); }
    void ShowCall(const BYTE* pBody, int nLength) override { LogBody("chat call", nLength); }
    void ShowPlayerEnterTable(const PlayerRecord* pRecord) override { Log("chat enter", pRecord); }
    void ShowPlayerLeaveTable(const PlayerRecord* pRecord) override { Log("chat leave", pRecord); }
    void ShowRandomTable() override { g_calls.push_back("chat random"); }

    static void Log(const char* what, const PlayerRecord* pRecord);
    static void LogBody(const char* what, int nLength);
};

class CRecordingPlayers : public IGamePlayerPane {
public:
    void AddWatcher(const PlayerRecord* pRecord) override { CRecordingChat::Log("players watcher", pRecord); }
    void RemovePlayer(PlayerRecord* pRecord) override;
    void UpdateScores(const BYTE* pRecord, int nLength) override { CRecordingChat::LogBody("players scores", nLength); }
    void AddPlayer(const PlayerRecord* pRecord) override { CRecordingChat::Log("players add", pRecord); }
    void RemoveRow(const PlayerRecord* pRecord) override { CRecordingChat::Log("players row", pRecord); }
    void UpdatePlayers(const BYTE* pBody, int nLength) override { CRecordingChat::LogBody("players update", nLength); }
    void ResetTablePlayers() override { g_calls.push_back("players reset"); }
    void ShowLookCardRequest(int nUserId) override { g_calls.push_back("players look " + std::to_string(nUserId)); }
};

// The main window: its panes, its in-game flag, and the closes its boxes ask for.
class CTestFrame : public CWnd, public IGameFramePanes {
public:
    // A visible top-level window with the table pane as its child.
    BOOL Make();
    IGameTablePane* GetTableView() override { return m_pTable; }
    IGameChatPane* GetChatView() override { return m_bNoPanes ? nullptr : &m_chat; }
    IGamePlayerPane* GetPlayerView() override { return m_bNoPanes ? nullptr : &m_players; }
    void SetInGame(BOOL bInGame) override { g_calls.push_back("frame in-game " + std::to_string(bInGame)); }
    BOOL StartNotifyDownload() override { return FALSE; }

    CTestTablePane* m_pTable = nullptr;
    BOOL m_bNoPanes = FALSE;
    int closes = 0;

protected:
    afx_msg LRESULT OnCloseMessage(WPARAM, LPARAM)
    {
        ++closes;
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    CRecordingChat m_chat;
    CRecordingPlayers m_players;
};

// This thread's visible top-level dialog, or null.
HWND FindBox();
std::string DialogItemText(HWND box, int id);

