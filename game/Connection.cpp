/*
 * Sends the game's requests and takes in their replies. Except for SendStart, whose caller brings
 * the body, each sender gets the player's identity from Me and has a builder write the body.
 * SendOnly then drops any reply, while SendTurn and RequestTableStatus wait and use the reply
 * buffer before freeing it. A table status, asked for or handed in from outside, goes through
 * StoreCheckedTableStatus before it reaches the base class.
 */
#include "game/Connection.h"

#include "foundation/Log.h"

#include <cstring>

CConnection::CConnection(IGameConnectionHost* host) : CGameConnection(host) {}

int CConnection::GetRequestTimeout(int code)
{
    if (code == REQ_PLAY_CARDS)
        return 10;
    return CGameConnection::GetRequestTimeout(code);
}

void CConnection::GetResultText(CString* text, int replyCode) { CGameConnection::GetResultText(text, replyCode); }

GameRequester CConnection::Me()
{
    const HandOffRecord& me = GetHost()->GetHandOff();
    GameRequester r = {};
    r.head = RequestHead{me.userId, me.roomId, me.tableNo, me.chairNo};
    GetHost()->GetMachineId(r.szMachineId);
    // Terminates the id after the host has filled it, so that a full-length id cannot run on past
    // the array.
    r.szMachineId[MACHINE_ID_SIZE - 1] = '\0';
    return r;
}

BOOL CConnection::SendOnly(int code, GameRequestBody* body)
{
    CString text;
    int replyCode = 0;
    void* data = nullptr;
    // The last argument 0 sends without waiting; SendTurn passes 1 to wait.
    const BOOL sent = Request(&text, code, &body->nLength, body->abData, &replyCode, &data, 0);
    FreeReplyData(data);
    return sent;
}

BOOL CConnection::SendStart(CString* text, BYTE* body)
{
    int length = HEAD_REQUEST_SIZE, replyCode = 0;
    void* data = nullptr;
    const BOOL sent = Request(text, REQ_READY, &length, body, &replyCode, &data, 0);
    FreeReplyData(data);
    return sent;
}

// The own play or pass, waiting for its reply.
int CConnection::SendTurn(GameRequestBody* body, int* nextChair, BOOL* lead, int* returned13)
{
    // returned13 also selects the request: a play passes an array for cards sent back, a pass
    // passes null and so never takes the returned-cards branch below.
    const int code = returned13 ? REQ_PLAY_CARDS : REQ_PASS;
    CString text;
    int replyCode = 0;
    void* data = nullptr;
    // Carries the request's size in and the reply's size out; the copy leaves the body's own
    // length alone.
    int length = body->nLength;
    if (!Request(&text, code, &length, body->abData, &replyCode, &data, 1))
        return 0;
    const BYTE* reply = static_cast<const BYTE*>(data);
    int played = 0;
    TurnReply turn;
    ReturnedCards back;
    // Without reply data the length counts as 0, whatever Request left in it.
    if (replyCode == RES_OK && ParseTurnReply(reply, data ? length : 0, &turn)) {
        *nextChair = turn.nNextChair;
        *lead = turn.bLead;
        played = 1;
    } else if (returned13 && replyCode == RES_CARDS_RETURNED && ParseReturnedCards(reply, data ? length : 0, &back)) {
        std::memcpy(returned13, back.anCards, sizeof back.anCards);
    }
    FreeReplyData(data);
    return played;
}

int CConnection::SendPlayCards(const int* list13, int* returned13, int* nextChair, BOOL* lead)
{
    GameRequestBody body;
    if (BuildPlayRequest(Me(), list13, &body) == 0)
        return 0; // no cards is no play
    return SendTurn(&body, nextChair, lead, returned13);
}

int CConnection::SendPass(int* nextChair, BOOL* lead)
{
    GameRequestBody body;
    BuildPassRequest(Me(), &body);
    return SendTurn(&body, nextChair, lead, nullptr);
}

BOOL CConnection::SendForcedPlay(int chair)
{
    if (chair < 0 || chair >= RILO_SEATS)
        return FALSE;
    GameRequestBody body;
    BuildForcedPlayRequest(Me(), GetHost()->GetHallTables().seated[chair].userId, chair, &body);
    return SendOnly(REQ_PLAY_CARDS, &body);
}

BOOL CConnection::SendForcedPass(int chair)
{
    if (chair < 0 || chair >= RILO_SEATS)
        return FALSE;
    GameRequestBody body;
    BuildForcedPassRequest(Me(), GetHost()->GetHallTables().seated[chair].userId, chair, &body);
    return SendOnly(REQ_PASS, &body);
}

BOOL CConnection::SendSoloDecision(int choice)
{
    if (GetHost()->GetHandOff().watcher)
        return TRUE;
    GameRequestBody body;
    BuildSoloRequest(Me(), choice, &body);
    return SendOnly(REQ_SOLO, &body);
}

BOOL CConnection::SendLookRequest()
{
    GameRequestBody body;
    BuildLookRequest(Me(), &body);
    return SendOnly(REQ_LOOK_CARDS, &body);
}

BOOL CConnection::SendLookPermission(int watcherUserId, BOOL allow)
{
    GameRequestBody body;
    BuildAllowLookRequest(Me(), watcherUserId, allow, &body);
    return SendOnly(REQ_ALLOW_LOOK, &body);
}

int CConnection::RequestTableStatus()
{
    GameRequestBody body;
    BuildTableStatusRequest(Me(), &body);
    CString text;
    int replyCode = 0;
    void* data = nullptr;
    int length = body.nLength;
    if (!Request(&text, REQ_GET_TABLE_STATUS, &length, body.abData, &replyCode, &data, 1))
        return 0;
    // Stored before the buffer is freed, since the check and the store both read from it.
    const int stored =
        replyCode == RES_OK && StoreCheckedTableStatus(static_cast<const BYTE*>(data), data ? length : 0);
    FreeReplyData(data);
    return stored;
}

void CConnection::StoreTableStatus(const BYTE* data, int length)
{
    // An empty status is dropped silently; only one with bytes in it is logged.
    if (!StoreCheckedTableStatus(data, length) && data && length > 0)
        LogPrintf("Table status of %d bytes dropped: it fails its check", length);
}

BOOL CConnection::StoreCheckedTableStatus(const BYTE* data, int length)
{
    TableStatusRecord checked;
    if (!ParseTableStatusReply(data, length, &checked))
        return FALSE;
    // The base class must be named: a plain call would come back to the override above and recurse
    // without end. The parsed record serves only as the check; the raw bytes are kept, cut to the
    // fixed size.
    CGameConnection::StoreTableStatus(data, RILO_TABLE_STATUS_SIZE);
    return TRUE;
}

BOOL CConnection::SendSoloResync()
{
    GameRequestBody body;
    BuildSoloResyncRequest(Me(), &body);
    return SendOnly(REQ_SOLO_RESYNC, &body);
}
