// The chat pane and the player list as the game will give them, on the
// framework's forms: dynamically creatable, so a test harness's frame or
// splitter can make them by run-time class.
#pragma once

#include "framework/GameChatView.h"
#include "framework/GamePlayerView.h"

class CHarnessChatView : public CGameChatView {
    DECLARE_DYNCREATE(CHarnessChatView)
public:
    CHarnessChatView();
};

class CHarnessPlayerView : public CGamePlayerView {
    DECLARE_DYNCREATE(CHarnessPlayerView)
public:
    CHarnessPlayerView();
};
