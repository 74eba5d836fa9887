// CAdvertView: the framework's web pane, form 132 with the in-game browser
// in the place of static 135, restricted to the hosts of the hall's advert
// whitelist. Where no browser can be made the pane stays, empty, and every
// address it is sent is still freed.
#pragma once

#include "framework/GameFormView.h"
#include "framework/GameHtmlCtrl.h"

class CAdvertView : public CGameFormView {
    DECLARE_DYNCREATE(CAdvertView)
public:
    CAdvertView();

    CGameHtmlCtrl& GetBrowser() { return m_browser; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;

    // Copies and frees the heap text (new char[], or NULL), then navigates to it.
    void NavigateToHeapText(WPARAM wParam);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAdvertText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CGameHtmlCtrl m_browser;
};
