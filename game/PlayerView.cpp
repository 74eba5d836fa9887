/*
 * Lets a seated player grant or withdraw a watcher's view of his hand. The menu command and a
 * watcher's answered request both arrive in OnLookAnswer, which hands this object to
 * ApplyLookAnswer; that works through the three target methods for sending, marking and showing.
 * The menu item's text and state are decided outside the view, from values gathered in
 * UpdateLookMenuItem.
 */
#include "game/PlayerView.h"

#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/PlayerListRules.h"
#include "game/ChatView.h"
#include "game/Connection.h"
#include "resources/resource.h"

IMPLEMENT_DYNCREATE(CPlayerView, CGamePlayerView)

BEGIN_MESSAGE_MAP(CPlayerView, CGamePlayerView)
    ON_MESSAGE(WM_GAME_LOOK_ANSWER, OnLookAnswer)
    ON_COMMAND(ID_LOOK_TOGGLE, OnToggleLook)
END_MESSAGE_MAP()

CPlayerView::CPlayerView() : CGamePlayerView(IDD_PLAYER_PANE) {}

void CPlayerView::ExtendPlayerMenu(int nRow, CIconMenu* pMenu) { UpdateLookMenuItem(nRow, pMenu); }

int CPlayerView::CountMyCards()
{
    CGameApp* app = GetApp();
    IGameFramePanes* panes = app ? app->GetMainPanes() : nullptr;
    // The table pane is known here only by this small interface, so a pane that does not implement
    // it counts as an empty hand.
    const IMyHandCount* hand = panes ? dynamic_cast<const IMyHandCount*>(panes->GetTableView()) : nullptr;
    return hand ? hand->CountMyHand() : 0;
}

void CPlayerView::UpdateLookMenuItem(int nRow, CIconMenu* pMenu)
{
    CGameApp* app = GetApp();
    if (!app || !pMenu)
        return;
    // The query holds only a pointer to the text, so this string has to live until the decision is
    // made.
    const CString name = GetColumnText(nRow, PLAYER_COLUMN_NAME);
    LookMenuQuery query = {};
    query.bRowIsWatcher = app->IsWatcher(m_nSelectedUserId);
    query.bIWatch = app->IsWatching();
    query.nMyCards = query.bRowIsWatcher && !query.bIWatch ? CountMyCards() : 0;
    query.nRowChair = app->GetPlayerChair(m_nSelectedUserId);
    query.nMyChair = app->GetChairNo();
    query.bRowMarked = IsMarked(m_nSelectedUserId);
    query.lpszRowName = name;
    const LookMenuState state = DecideLookMenuItem(query);
    if (state.bNewText)
        pMenu->SetMenuText(ID_LOOK_TOGGLE, state.strText, MF_BYCOMMAND);
    pMenu->EnableMenuItem(ID_LOOK_TOGGLE, MF_BYCOMMAND | (state.bEnabled ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
}

BOOL CPlayerView::SendLookPermission(int nWatcherId, BOOL bAllow)
{
    CGameApp* app = GetApp();
    CConnection* connection = app ? dynamic_cast<CConnection*>(app->GetConnection()) : nullptr;
    return connection && connection->SendLookPermission(nWatcherId, bAllow);
}

void CPlayerView::SetMarked(int nUserId, BOOL bMarked)
{
    // Unmarking removes the key instead of storing 0 under it.
    if (bMarked)
        m_marks.SetAt(nUserId, 1);
    else
        m_marks.RemoveKey(nUserId);
}

BOOL CPlayerView::ShowLookPermission(const GameRequestBody& answer)
{
    CGameApp* app = GetApp();
    IGameFramePanes* panes = app ? app->GetMainPanes() : nullptr;
    CChatView* chat = panes ? dynamic_cast<CChatView*>(panes->GetChatView()) : nullptr;
    // The pane may exist while its window does not, and FALSE then reports that nothing was shown.
    if (!chat || !chat->GetSafeHwnd())
        return FALSE;
    chat->ShowLookPermission(answer.abData, answer.nLength);
    return TRUE;
}

LRESULT CPlayerView::OnLookAnswer(WPARAM wParam, LPARAM lParam)
{
    CGameApp* app = GetApp();
    if (!app)
        return 0;
    const HandOffRecord& me = app->GetHandOffRecord();
    GameRequester requester = {};
    // The request head names me, the one who answers, by user, room, table and chair; the
    // watcher's id travels separately in wParam.
    requester.head = RequestHead{me.userId, me.roomId, me.tableNo, me.chairNo};
    ApplyLookAnswer(*this, requester, static_cast<int>(wParam), lParam != 0);
    return 0;
}

void CPlayerView::OnToggleLook()
{
    // The selected player may have left the list by the time the command arrives; then nothing is
    // sent.
    if (m_list.FindItemByData(static_cast<DWORD>(m_nSelectedUserId)) < 0)
        return;
    // The new state is the opposite of the mark: a marked watcher gives 0 and loses the view, an
    // unmarked one gives 1 and gains it.
    SendMessage(WM_GAME_LOOK_ANSWER, static_cast<WPARAM>(m_nSelectedUserId), IsMarked(m_nSelectedUserId) ? 0 : 1);
}
