#include "game/NotifyHandler.h"

#include "foundation/Log.h"
#include "framework/GameApp.h"
#include "framework/GamePanes.h"
#include "game/TableView.h"

void CNotifyHandler::OnNotification(int nCode, const BYTE* pBody, int nLength)
{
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

CTableView* CNotifyHandler::GetTable()
{
    CGameTableView* view = dynamic_cast<CGameTableView*>(GetTablePane());
    return view && view->IsKindOf(RUNTIME_CLASS(CTableView)) ? static_cast<CTableView*>(view) : nullptr;
}

void CNotifyHandler::TablePlayerReady(const ReadyNotice& notice)
{
    if (CTableView* table = GetTable())
        table->Controller().OnPlayerReady(notice);
}

void CNotifyHandler::ApplyRoundStart(const StartInfoRecord& start)
{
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
    CTableView* table = GetTable();
    if (table && table->GetSettings().nRejectLookAsk)
        return TRUE;
    CGameApp* app = GetGameApp();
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
