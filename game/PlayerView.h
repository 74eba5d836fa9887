// CPlayerView: the game's player list. To the framework's list it adds the
// menu item by which a seated player lets a watcher of his own chair see
// his hand, or forbids it again, and the answer to a watcher's request,
// which goes the same way: the request to the server first; only when it
// went out the watcher's mark and the chat line follow.
#pragma once

#include "framework/GamePlayerView.h"
#include "game/LookPermission.h"

// What the table pane tells the player list: the cards in my hand.
class IMyHandCount {
public:
    virtual int CountMyHand() const = 0;

protected:
    ~IMyHandCount() = default;
};

class CPlayerView : public CGamePlayerView, private ILookAnswerTarget {
    DECLARE_DYNCREATE(CPlayerView)
public:
    CPlayerView();

protected:
    void ExtendPlayerMenu(int nRow, CIconMenu* pMenu) override;

    // The cards in my hand, from the table pane; 0 without one.
    virtual int CountMyCards();
    void UpdateLookMenuItem(int nRow, CIconMenu* pMenu);

    // ILookAnswerTarget: the game's connection, the marks, the chat pane.
    BOOL SendLookPermission(int nWatcherId, BOOL bAllow) override;
    void SetMarked(int nUserId, BOOL bMarked) override;
    BOOL ShowLookPermission(const GameRequestBody& answer) override;

    afx_msg LRESULT OnLookAnswer(WPARAM wParam, LPARAM lParam);
    afx_msg void OnToggleLook();
    DECLARE_MESSAGE_MAP()
};
