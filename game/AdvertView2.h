// CAdvertView2: the game's advert pane. Above the framework's web page a
// strip of two tabs: the page, and a small score board of the four chairs
// with their last round and running total. Pointing at the board's tab
// opens it; five seconds after, once the mouse no longer rests on it, the
// pane returns to the page. Every resize builds the board afresh and starts
// both timers again. The server's advert texts reach the page only as
// addresses the client may open.
#pragma once

#include "afx/AfxImageList.h"
#include "controls/CustomTabCtrl.h"
#include "framework/AdvertView.h"
#include "game/NoResizeListCtrl.h"
#include "game/RiloRecords.h"
#include "game/ScoreBoard.h"

enum {
    IDC_ADVERT_TABS = 1096,
};

class CAdvertView2 : public CAdvertView {
    DECLARE_DYNCREATE(CAdvertView2)
public:
    CAdvertView2();

    // The table pane writes the values by chair, then refills the board.
    void SetLastRound(int nChair, int nValue);
    void SetTotal(int nChair, int nValue);
    void ClearScores();
    void RefreshScoreList();

    CCustomTabCtrl& GetTabs() { return m_tabs; }
    CNoResizeListCtrl& GetScoreList() { return m_scoreList; }

protected:
    void OnInitialUpdate() override;

    int StripHeight() const;
    void CreateScoreList(const CRect& rect);
    void Apply(const ScoreBoardActions& actions);
    void ShowBoard(BOOL bBoard);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnAdvertText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CCustomTabCtrl m_tabs;
    CNoResizeListCtrl m_scoreList;
    int m_anLastRound[RILO_SEATS] = {};
    int m_anTotals[RILO_SEATS] = {};
    CScoreBoardTabs m_board; // holds the return timer's state for the current visit
    CImageList m_rowHeights; // 1 pixel wide: gives the board's rows their height
};
