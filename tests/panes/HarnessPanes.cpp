#include "tests/panes/HarnessPanes.h"

#include "resources/resource.h"

IMPLEMENT_DYNCREATE(CHarnessChatView, CGameChatView)

CHarnessChatView::CHarnessChatView() : CGameChatView(IDD_CHAT_PANE, IDC_CHAT_TEXT) {}

IMPLEMENT_DYNCREATE(CHarnessPlayerView, CGamePlayerView)

CHarnessPlayerView::CHarnessPlayerView() : CGamePlayerView(IDD_PLAYER_PANE) {}
