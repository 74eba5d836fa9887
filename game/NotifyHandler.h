// CNotifyHandler: the game's notification handler. The game's codes go
// through the game's dispatch, whose steps act on the panes (a step of an
// absent pane does nothing); every other code goes to the framework's
// handler. A game body that fails its check is dropped with one log line.
#pragma once
#include "framework/GameNotifyHandler.h"
#include "game/GameNotifyDispatch.h"

class CChatView;
class CTableView;

class CNotifyHandler : public CGameNotifyHandler, private IGameNotifySteps {
public:
    void OnNotification(int nCode, const BYTE* pBody, int nLength) override;
    // The framework's end of the table, then the leaving player's text in
    // the game's box (10 s), then the main window is closed.
    void OnTableOver(const BYTE* pBody, int nLength) override;
    // The new table's start record: the steps of a round start.
    void OnAfterRandomTable(const BYTE* pData, int nLength) override;

private:
    // The panes when the main window's are the game's own.
    static CTableView* GetTable();
    static CChatView* GetChat();

    // IGameNotifySteps
    void ChatPlayerStarted(const ReadyNotice& notice) override;
    void TablePlayerReady(const ReadyNotice& notice) override;
    void ApplyRoundStart(const StartInfoRecord& start) override;
    void ChatRoundStart() override;
    void TableRoundStart() override;
    void ClickRankingRefresh() override;
    void PlayerUpdateScores(const BYTE* body, int length) override;
    void TableRoundResult(const RoundResultRecord& result) override;
    void HideBadge() override;
    void SeatMarksClear() override;
    void AdvertText(const AdvertTextNotice& notice) override;
    BOOL IsLookAskRefused(int watcherId) override;
    void ShowLookCardRequest(int watcherId) override;
    void TableLookReply(const LookGrantedNotice& notice) override;
    void ChatLookPermission(const BYTE* body, int length) override;
    void TableCardsPlayed(const CardsPlayedNotice& notice) override;
    void TableCardsShown(const CardsShownNotice& notice) override;
    void TableHandUpdate(const HandUpdatedNotice& notice) override;
    void TablePassed(const PassedNotice& notice) override;
    void TableSoloDeclared(const SoloDeclaredNotice& notice) override;
};
