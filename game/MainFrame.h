// CMainFrame: the game's main window. The framework's frame with the game's
// layout: a dialog bar on top, the card table on the left and, on the right,
// a column of four panes that cannot be resized (operation bar, advert pane,
// player list, chat). It relays the entered game to every pane, answers the
// operation bar's commands and shows a player's details beside the list.
#pragma once

#include "afx/AfxDialogBar.h"
#include "framework/GameFrameWnd.h"
#include "game/FixedSplitterWnd.h"
#include "game/RiloPanes.h"

class CAdvertView2;
class CChatView;
class CGameConnection;
class CGameNotifyHandler;
class COperateView;
class CPlayerDetailsDlg;
class CPlayerView;
class CSkinManager;
class CTableView;

class CMainFrame : public CGameFrameWnd, public IRiloFramePanes {
    DECLARE_DYNCREATE(CMainFrame)
public:
    enum {
        OPERATE_HEIGHT = 50,
        ADVERT_HEIGHT = 160,
        PLAYERS_HEIGHT = 200,
        PLAYERS_HEIGHT_COMPACT = 120,
        MIN_TRACK_HEIGHT = 500,
    };

    CMainFrame() = default;
    ~CMainFrame() override;

    CWnd* GetDialogBar() override { return &m_wndDialogBar; }
    IGameTablePane* GetTableView() override;
    IGameChatPane* GetChatView() override;
    IGamePlayerPane* GetPlayerView() override;
    CAdvertView2* GetAdvertView() override { return m_pAdvertView; }
    void OnSkinChanged() override;

    virtual CSkinManager* GetSkinManager();
    virtual CGameNotifyHandler* GetNotifyHandler();
    virtual CGameConnection* GetConnection();

    // A player's record from the hall beside the player list; a record that
    // is not whole shows nothing.
    void ShowPlayerDetailsDlg(const BYTE* pRecord, size_t nLength);

    CTableView* GetTablePane() const { return m_pTableView; }
    COperateView* GetOperatePane() const { return m_pOperateView; }
    CPlayerDetailsDlg* GetPlayerDetailsDlg() const { return m_pPlayerDetailsDlg; }

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnRules();
    afx_msg void OnSettings();
    afx_msg void OnSpare() {}
    afx_msg void OnExit();
    afx_msg LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowPlayerDetails(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateRightColumn(CCreateContext* pContext);

    CTableView* m_pTableView = nullptr;
    CAdvertView2* m_pAdvertView = nullptr;
    CPlayerView* m_pPlayerView = nullptr;
    CChatView* m_pChatView = nullptr; // null when the chat pane could not be made
    CPlayerDetailsDlg* m_pPlayerDetailsDlg = nullptr;
    COperateView* m_pOperateView = nullptr;
    CDialogBar m_wndDialogBar;
    CGameSplitterWnd m_wndSplitter;
    CFixedSplitterWnd m_wndRight;
};
