// The game's share of the server's notifications: which game code does what,
// in which order, after its body passed its check. The game's notification
// handler implements the steps over its panes (a step of an absent pane does
// nothing) and hands every code that is not the game's to the framework's
// handler.
#pragma once

#include "afx/AfxString.h"
#include "game/GameNotifications.h"

class IGameNotifySteps {
public:
    // NTF_READY
    virtual void ChatPlayerStarted(const ReadyNotice& notice) = 0;
    virtual void TablePlayerReady(const ReadyNotice& notice) = 0;
    // NTF_ROUND_START, and the start record after a move to a random table
    virtual void ApplyRoundStart(const StartInfoRecord& start) = 0;
    virtual void ChatRoundStart() = 0;
    virtual void TableRoundStart() = 0;
    // The advert page's links whose text is the ranking refresh.
    virtual void ClickRankingRefresh() = 0;
    // NTF_ROUND_RESULT; the body is the checked record's.
    virtual void PlayerUpdateScores(const BYTE* body, int length) = 0;
    virtual void TableRoundResult(const RoundResultRecord& result) = 0;
    virtual void HideBadge() = 0;
    virtual void SeatMarksClear() = 0;
    virtual void AdvertText(const AdvertTextNotice& notice) = 0;
    // NTF_LOOK_CARDS_ASK: the reject setting, or a watcher marked unwelcome.
    virtual BOOL IsLookAskRefused(int watcherId) = 0;
    virtual void ShowLookCardRequest(int watcherId) = 0;
    // NTF_LOOK_GRANTED
    virtual void TableLookReply(const LookGrantedNotice& notice) = 0;
    virtual void ChatLookPermission(const BYTE* body, int length) = 0;
    virtual void TableCardsPlayed(const CardsPlayedNotice& notice) = 0;
    virtual void TableCardsShown(const CardsShownNotice& notice) = 0;
    virtual void TableHandUpdate(const HandUpdatedNotice& notice) = 0;
    virtual void TablePassed(const PassedNotice& notice) = 0;
    virtual void TableSoloDeclared(const SoloDeclaredNotice& notice) = 0;

protected:
    ~IGameNotifySteps() = default;
};

enum GameNotifyOutcome {
    GAME_NOTIFY_DONE,      // a game code, acted on (211090: consumed)
    GAME_NOTIFY_DROPPED,   // a game code whose body failed its check: nothing done
    GAME_NOTIFY_FRAMEWORK, // not a game code: the framework's handler takes it
};

GameNotifyOutcome DispatchGameNotification(int code, const BYTE* body, int length, IGameNotifySteps& steps);
// The steps of a round start for a start record; FALSE (nothing done) when
// it fails its check.
BOOL DispatchRoundStart(const BYTE* body, int length, IGameNotifySteps& steps);

// The text shown when a player left the table: with the forced-exit flag
// the silver and score lost (the changes negated), else only the name.
void FormatTableOverText(const TableOverNotice& notice, LPCSTR displayName, CString* text);
