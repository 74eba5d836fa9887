// CGamePlayerView: the framework's player list. One report list: the players
// seated at the user's table, then the watchers, each row keyed by the
// player's user id, the user's own row in bold. Every row has a context
// menu (menu 130); a click addresses the player in the chat input and a
// double click asks the hall to show him. The game's pane derives from it,
// fills the menu's game item and keeps the mark set.
#pragma once

#include "afx/AfxGdiObject.h"
#include "afx/AfxMap.h"
#include "controls/GameListCtrl.h"
#include "controls/IconMenu.h"
#include "framework/GameFormView.h"
#include "framework/GamePanes.h"

class CGamePlayerView : public CGameFormView, public IGamePlayerPane {
    DECLARE_DYNAMIC(CGamePlayerView)
public:
    enum { IDC_PLAYER_LIST = 1 };

    // IGamePlayerPane
    void AddWatcher(const PlayerRecord* pRecord) override;
    void RemovePlayer(PlayerRecord* pRecord) override;
    void UpdateScores(const BYTE* pRecord, int nLength) override;
    void AddPlayer(const PlayerRecord* pRecord) override;
    void RemoveRow(const PlayerRecord* pRecord) override;
    void UpdatePlayers(const BYTE* pBody, int nLength) override;
    void ResetTablePlayers() override;
    void ShowLookCardRequest(int nUserId) override;

    BOOL IsMarked(int nUserId) const;
    CGameListCtrl& GetList() { return m_list; }

protected:
    explicit CGamePlayerView(UINT nIDTemplate);

    virtual void CreateFonts();
    virtual void AddressInChat(int nRow);
    virtual void ShowPlayerDetails(int nRow);
    virtual void ShowPlayerMenu(int nRow, POINT* pPoint);
    // The game's hook to change the menu before it opens.
    virtual void ExtendPlayerMenu(int nRow, CIconMenu* pMenu) {}
    virtual BOOL CreateList();
    virtual void SetupColumns();

    // Loads menu 130 and fills its first pop-up for the selected player;
    // null when the menu cannot be loaded.
    CIconMenu* PreparePlayerMenu(CIconMenu& menu, int nRow);
    // Sets the row's level, score and silver texts from the record.
    void SetRowValues(int nRow, const PlayerRecord& record);
    void SetColumnText(int nRow, LPCSTR lpszColumn, LPCSTR lpszText);
    CString GetColumnText(int nRow, LPCSTR lpszColumn) const;
    int FindRow(int nUserId) const;
    void SendToChat(const CString& text);

    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;

    afx_msg LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMenuCallPlayer();
    afx_msg void OnMenuName();
    afx_msg void OnMenuDetails();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    CFont m_boldFont;
    int m_nSelectedRow = 0;
    int m_nSelectedUserId = 0;
    CGameListCtrl m_list;
    CMap<int, int, int, int> m_marks; // user ids the game marked
};
