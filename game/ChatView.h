// CChatView: the game's chat pane, the framework's with the game's emoticon
// button icon and three lines of its own: the start of a round, a player
// who pressed start, and a watcher allowed or forbidden to see a hand.
// Each line enters the chat control through the pane's own
// WM_GAME_APPEND_CHAT, as every other line does.
#pragma once

#include "framework/GameChatView.h"

class CChatView : public CGameChatView {
    DECLARE_DYNCREATE(CChatView)
public:
    CChatView();

    // The round and the base score of the application's table status;
    // nothing without one.
    void ShowRoundStart();
    void ShowPlayerStarted(int nUserId);
    // The answer as the allow-look request lays it out (the answering user
    // at 0, the watcher at 16, the allow flag at 20); nothing when it is short.
    void ShowLookPermission(const BYTE* pAnswer, int nLength);

protected:
    void OnInitialUpdate() override;

    void SendChatLine(const CString& line);
};
