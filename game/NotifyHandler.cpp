/*
 * Turns the game's incoming notifications into actions on the panes. OnNotification gives the raw
 * body and this object to the dispatch, which calls back the step methods below. The steps look up
 * their pane afresh through a getter and pass the data on to the table's controller or state, or
 * to the chat, player or advert pane. No pane pointer is kept between calls, so a pane may come or
 * go from one notification to the next. The end of a table and the start record of a random table
 * have entry points of their own.
 */
#include "game/NotifyHandler.h"

#include "foundation/Log.h"
#include "framework/FrameTexts.h"
#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/GamePanes.h"
#include "game/AdvertView2.h"
#include "game/ChatView.h"
#include "game/RiloAppParts.h"
#include "game/RiloPanes.h"
#include "game/TableView.h"


namespace {
// The advert page's links that refresh its ranking.
const char kRankingRefresh[] = "\xcb\xa2\xd0\xc2\xc5\xc5\xc3\xfb";
const int kTableOverSeconds = 10;
const int kTableOverStyle = MB_OKCANCEL | MB_ICONINFORMATION;
} // namespace

void CNotifyHandler::OnNotification(int nCode, const BYTE* pBody, int nLength)
{
    // The result tells who is left to act: the base class gets the untouched body, a dropped one
    // is only logged, and for a finished one the steps have already run inside this call.
    switch (DispatchGameNotification(nCode, pBody, nLength, *this)) {
    case GAME_NOTIFY_FRAMEWORK:
        CGameNotifyHandler::OnNotification(nCode, pBody, nLength);
        break;
    case GAME_NOTIFY_DROPPED:
        LogPrintf("Game notification %d of %d bytes dropped: its body fails its check", nCode, nLength);
        break;
    case GAME_NOTIFY_DONE:
        break;
    }
}

void CNotifyHandler::OnTableOver(const BYTE* pBody, int nLength)
{
    // Checked before anything is done: a body that fails is dropped whole.
    TableOverNotice notice;
    CGameApp* app = GetGameApp();
    if (!app || !ParseTableOver(pBody, nLength, &notice)) {
        LogPrintf("Table-over notification of %d bytes dropped: its body fails its check", nLength);
        return;
    }
    CGameNotifyHandler::OnTableOver(pBody, nLength);
    CWnd* main = AfxGetMainWnd();
    if (main)
        main->SetForegroundWindow();
    CString text;
    FormatTableOverText(notice, app->GetSeatDisplayName(notice.nChair), &text);
    // The base class has already handled the end of the table by now. Without a live main window
    // there is nothing to close, so the box is not shown either.
    if (!main || !::IsWindow(main->GetSafeHwnd()))
        return;
    int seconds = kTableOverSeconds;
    app->GameMessageBox(text, TEXT_BOX_OK, TEXT_BOX_CANCEL, &seconds, kTableOverStyle);
    // The box's result is not looked at, so OK and Cancel both lead here. The main window is
    // fetched again because it can go away while the box is open. The close is posted, so it is
    // handled after this method has returned.
    if (CWnd* still = AfxGetMainWnd())
        still->PostMessage(WM_CLOSE);
}

void CNotifyHandler::OnAfterRandomTable(const BYTE* pData, int nLength)
{
    // This record does not come through OnNotification, but it is given the same step object, so a
    // round started this way reaches the panes through the same methods.
    if (!DispatchRoundStart(pData, nLength, *this))
        LogPrintf("Random table's start record of %d bytes dropped: it fails its check", nLength);
}

CChatView* CNotifyHandler::GetChat()
{
    CGameApp* app = GetGameApp();
    IGameFramePanes* panes = app ? app->GetMainPanes() : nullptr;
    // The cast gives null for a chat pane of another class as well as for a missing one, and the
    // callers skip their step in both cases.
    return panes ? dynamic_cast<CChatView*>(panes->GetChatView()) : nullptr;
}

void CNotifyHandler::ChatPlayerStarted(const ReadyNotice& notice)
{
    if (CChatView* chat = GetChat())
        chat->ShowPlayerStarted(notice.nUserId);
}

void CNotifyHandler::ChatRoundStart()
{
    if (CChatView* chat = GetChat())
        chat->ShowRoundStart();
}

void CNotifyHandler::ClickRankingRefresh()
{
    if (CAdvertView2* advert = FindAdvertView())
        advert->GetBrowser().ClickElement(kRankingRefresh);
}

void CNotifyHandler::AdvertText(const AdvertTextNotice& notice)
{
    // The size passed is one less than the text array's, which leaves its last byte out of the
    // count.
    PostHeapText(FindAdvertView(), WM_GAME_ADVERT_TEXT, notice.szText, sizeof notice.szText - 1);
}

void CNotifyHandler::ChatLookPermission(const BYTE* body, int length)
{
    if (CChatView* chat = GetChat())
        chat->ShowLookPermission(body, length);
}

CTableView* CNotifyHandler::GetTable()
{
    CGameTableView* view = dynamic_cast<CGameTableView*>(GetTablePane());
    // The pane is accepted in two stages: first as a framework table view, then by its runtime
    // class, which also admits classes derived from CTableView. Only after that check is the
    // static_cast valid.
    return view && view->IsKindOf(RUNTIME_CLASS(CTableView)) ? static_cast<CTableView*>(view) : nullptr;
}

void CNotifyHandler::TablePlayerReady(const ReadyNotice& notice)
{
    if (CTableView* table = GetTable())
        table->Controller().OnPlayerReady(notice);
}

void CNotifyHandler::ApplyRoundStart(const StartInfoRecord& start)
{
    // The record goes into the table's state, while TableRoundStart tells the controller. They are
    // separate steps, and their order is set by the dispatch that calls them.
    if (CTableView* table = GetTable())
        table->State().ApplyRoundStart(start);
}

void CNotifyHandler::TableRoundStart()
{
    if (CTableView* table = GetTable())
        table->Controller().OnRoundStart();
}

void CNotifyHandler::PlayerUpdateScores(const BYTE* body, int length)
{
    if (IGamePlayerPane* players = GetPlayerPane())
        players->UpdateScores(body, length);
}

void CNotifyHandler::TableRoundResult(const RoundResultRecord& result)
{
    if (CTableView* table = GetTable())
        table->Controller().OnRoundResult(result);
}

void CNotifyHandler::HideBadge()
{
    if (CTableView* table = GetTable())
        table->HideBadge();
}

void CNotifyHandler::SeatMarksClear()
{
    if (CTableView* table = GetTable())
        table->Controller().OnSeatMarksClear();
}

BOOL CNotifyHandler::IsLookAskRefused(int watcherId)
{
    CGameApp* app = GetGameApp();
    IRiloAppParts* parts = dynamic_cast<IRiloAppParts*>(app);
    CTableView* table = GetTable();
    // The application's settings win when it offers them; the table's copy is used only when it
    // does not. With neither, the refusal setting counts as off.
    const GameSettings* settings = parts ? &parts->GetGameSettings() : table ? &table->GetSettings() : nullptr;
    if (settings && settings->nRejectLookAsk)
        return TRUE;
    // The setting refuses every watcher at once; only when it is off does the single watcher's id
    // matter. Without an application the answer here is FALSE.
    return app && app->IsUnwelcome(watcherId);
}

void CNotifyHandler::ShowLookCardRequest(int watcherId)
{
    if (IGamePlayerPane* players = GetPlayerPane())
        players->ShowLookCardRequest(watcherId);
}

void CNotifyHandler::TableLookReply(const LookGrantedNotice& notice)
{
    if (CTableView* table = GetTable())
        table->Controller().OnLookReply(notice);
}

void CNotifyHandler::TableCardsPlayed(const CardsPlayedNotice& notice)
{
    if (CTableView* table = GetTable())
        table->Controller().OnCardsPlayed(notice);
}

void CNotifyHandler::TableCardsShown(const CardsShownNotice& notice)
{
    if (CTableView* table = GetTable())
        table->Controller().OnCardsShown(notice);
}

void CNotifyHandler::TableHandUpdate(const HandUpdatedNotice& notice)
{
    if (CTableView* table = GetTable())
        table->Controller().OnHandUpdate(notice);
}

void CNotifyHandler::TablePassed(const PassedNotice& notice)
{
    if (CTableView* table = GetTable())
        table->Controller().OnPassed(notice);
}

void CNotifyHandler::TableSoloDeclared(const SoloDeclaredNotice& notice)
{
    if (CTableView* table = GetTable())
        table->Controller().OnSoloDeclared(notice);
}
