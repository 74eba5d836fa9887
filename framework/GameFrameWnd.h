// CGameFrameWnd: the framework's main frame, the base of the game's. The
// client's asynchronous inputs arrive here on the UI thread: the relayed
// server records, the hall's WM_COPYDATA payloads, its own timers and its
// workers' results. It drives the enter sequence, the notice download, the
// skin switch, the reaction to a quitting player, the lost connection's
// message and the close with its question and leave request.
#pragma once

#include "afx/AfxFrameWnd.h"
#include "framework/GamePanes.h"
#include "framework/HallCopyData.h"

// One notice download, shared by the frame and the thread that runs it.
// The thread owns it: it posts it back to the frame, or frees it when the
// frame is gone.
struct NotifyDownloadJob {
    HWND hWnd;
    int suppress;  // not 0: not shown
    BOOL written;  // the notice file was written whole
    char host[64];
    char path[MAX_PATH];
    char file[MAX_PATH];
};

class CGameFrameWnd : public CFrameWnd, public IGameFramePanes {
    DECLARE_DYNCREATE(CGameFrameWnd)
public:
    enum {
        TIMER_HALL_CHECK = 1,
        TIMER_NOTIFY_POLL = 2,
        TIMER_CLOSE_GAME = 3,
        TIMER_APPLY_SKIN = 4,
        TIMER_NET_STATS = 5,
    };

    CGameFrameWnd() = default;

    // The game's panes; none here.
    virtual CWnd* GetDialogBar() { return nullptr; }
    IGameTablePane* GetTableView() override { return nullptr; }
    IGameChatPane* GetChatView() override { return nullptr; }
    IGamePlayerPane* GetPlayerView() override { return nullptr; }
    void SetInGame(BOOL bInGame) override { m_bInGame = bInGame; }
    BOOL IsInGame() const { return m_bInGame; }

    // The hall's game-defined data; nothing reads it here.
    virtual void OnHallGameData(const BYTE* pPayload, DWORD nLength) {}
    virtual void OnSkinChanged() {}
    virtual void OnDisconnected();
    virtual void OnPlayerQuit(const PlayerExitNotice& notice);
    // TRUE when the user leaves the running game.
    virtual BOOL ConfirmExit();
    // Restarts the net-stats report with the period; 0 stops it.
    virtual void SetNetStatsTimer(UINT nSeconds);
    virtual void StartNetStatsTimer() { SetNetStatsTimer(60); }

    // Starts a download of the notice unless one runs; FALSE when none started.
    BOOL StartNotifyDownload() override;
    void ApplySkin(LPCSTR lpszPath);

    // Without the frame's menu.
    void ActivateFrame(int nCmdShow = -1) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

    virtual void OnEnterInfo(const BYTE* pPayload, DWORD nLength);
    virtual void OnWatcherEnter(const BYTE* pPayload, DWORD nLength);
    virtual void OnPlayerExited(const BYTE* pPayload, DWORD nLength);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg LRESULT OnStartGame(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEnterGame(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSkinButton(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSkinCommand(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNotifyDownloaded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUrlOpened(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSocketEvent(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void StopTimer(UINT_PTR& nTimer);

    UINT_PTR m_nHallCheckTimer = 0;
    UINT_PTR m_nNotifyPollTimer = 0;
    UINT_PTR m_nCloseTimer = 0;
    UINT_PTR m_nNetStatsTimer = 0;
    // The download that runs, at most one: every one writes the same file.
    NotifyDownloadJob* m_pNoticeJob = nullptr;
    BOOL m_bInGame = TRUE;
};
