// CConnection: the game's connection, CGameConnection with the game's
// requests. Each sender builds its body with the game's request builders and
// goes through CGameConnection::Request on the UI thread. Only the own play,
// the own pass and the table status wait for their replies; the ready,
// forced, solo, look and resync requests are only sent and their replies
// never read. The senders show nothing; their callers decide. They are the
// requests the table's turn logic makes (ITableRequests).
#pragma once

#include "framework/GameConnection.h"
#include "game/GameRequests.h"
#include "game/TablePorts.h"

class CConnection : public CGameConnection, public ITableRequests {
public:
    explicit CConnection(IGameConnectionHost* host);

    int GetRequestTimeout(int code) override;
    void GetResultText(CString* text, int replyCode) override;

    // The ready request with the HEAD_REQUEST_SIZE bytes the caller built;
    // FALSE with the reason in *text when it was not sent.
    BOOL SendStart(CString* text, BYTE* body) override;
    // My play of the card ids among the 13 entries (-1: empty). 1 on RES_OK
    // with a turn reply: *nextChair and *lead filled. On RES_CARDS_RETURNED
    // returned13 gets the cards (-1 padded) and 0 is answered with
    // *nextChair as the caller set it. Anything else, a reply that fails its
    // check included, answers 0 with nothing filled; no cards send nothing.
    int SendPlayCards(const int* list13, int* returned13, int* nextChair, BOOL* lead) override;
    // My pass: 1 on RES_OK with a turn reply, both outputs filled; else 0.
    int SendPass(int* nextChair, BOOL* lead) override;
    // On behalf of the player at a chair (0..3) whose time ran out; only sent.
    BOOL SendForcedPlay(int chair) override;
    BOOL SendForcedPass(int chair) override;
    // Choice 1, 2 or 0. A watcher sends nothing and is told it went.
    BOOL SendSoloDecision(int choice) override;
    BOOL SendLookRequest() override;
    BOOL SendLookPermission(int watcherUserId, BOOL allow);
    // 1 when the reply is RES_OK with a table status that passes its check,
    // which then replaces the application's; else 0, the status as it was.
    int RequestTableStatus() override;
    BOOL SendSoloResync();
    // A status (the enter reply's too) replaces the application's only when
    // it passes its check; otherwise the application's stays as it was.
    void StoreTableStatus(const BYTE* data, int length) override;

private:
    BOOL StoreCheckedTableStatus(const BYTE* data, int length);
    GameRequester Me();
    BOOL SendOnly(int code, GameRequestBody* body);
    int SendTurn(GameRequestBody* body, int* nextChair, BOOL* lead, int* returned13);
};
