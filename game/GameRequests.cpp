/*
 * Lays out request bodies as ints at fixed offsets and reads replies back with range checks.
 * Builders start from a cleared buffer, through HeadBody for requests that open with the common
 * head or TurnHead for plays and passes, and then put their own fields on top. Parsers fill a
 * local record and copy it out as their last step, which is why a refused reply leaves the
 * caller's record as it was.
 */
#include "game/GameRequests.h"

#include "game/RiloTable.h"

#include <cstring>

namespace {
// Stores the low byte first, whatever the host's byte order or the alignment of the address. The
// unsigned cast keeps negative values exact: -1 becomes four 0xff bytes.
void Put(BYTE* at, int value)
{
    const u32 v = static_cast<u32>(value);
    at[0] = static_cast<BYTE>(v);
    at[1] = static_cast<BYTE>(v >> 8);
    at[2] = static_cast<BYTE>(v >> 16);
    at[3] = static_cast<BYTE>(v >> 24);
}

// The inverse of Put. The caller must already know that four bytes are there.
int Get(const BYTE* at)
{
    return static_cast<int>(static_cast<u32>(at[0]) | static_cast<u32>(at[1]) << 8 |
        static_cast<u32>(at[2]) << 16 | static_cast<u32>(at[3]) << 24);
}

// Clears the whole buffer and not just the first length bytes, so nothing of an earlier request
// stays behind.
void Start(GameRequestBody* body, int length)
{
    std::memset(body->abData, 0, sizeof body->abData);
    body->nLength = length;
}

void HeadBody(const GameRequester& me, int length, GameRequestBody* body)
{
    // Start must run before the head is written, because it would wipe it.
    Start(body, length);
    WriteRequestHead(me.head, body->abData, REQUEST_HEAD_SIZE);
}

// The 64 bytes that a play and a pass share.
void TurnHead(const GameRequester& me, int userId, int chair, BOOL forced, int length, GameRequestBody* body)
{
    Start(body, length);
    BYTE* b = body->abData;
    // The user and chair at 0 and 12 are those of the player whose turn it is, while the ints from
    // 20 to 28 describe the sender. In a forced request the two can differ.
    Put(b + 0, userId);
    Put(b + 4, me.head.roomId);
    Put(b + 8, me.head.tableNo);
    Put(b + 12, chair);
    Put(b + 16, forced ? 1 : 0);
    Put(b + 20, me.head.tableNo);
    Put(b + 24, me.head.chairNo);
    Put(b + 28, me.head.userId);
    // No terminator is copied; the cleared buffer supplies it. With the 31-character limit the id
    // fills bytes 32 to 62 at most and byte 63 stays zero.
    const size_t n = strnlen(me.szMachineId, MACHINE_ID_SIZE - 1);
    std::memcpy(b + 32, me.szMachineId, n);
}

BOOL IsChair(int chair) { return chair >= 0 && chair < RILO_SEATS; }
BOOL IsChairOrNone(int chair) { return chair >= -1 && chair < RILO_SEATS; }

BOOL AllEntries(const int* ids, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!IsCardEntry(ids[i]))
            return FALSE;
    }
    return TRUE;
}
} // namespace

BOOL IsCardEntry(int id) { return id >= -1 && id < 52; }

// A list of no cards passes, which ParseReturnedCards needs for a count of 0.
BOOL IsCardList(const int* ids, int n)
{
    for (int i = 0; i < n; ++i) {
        if (ids[i] < 0 || ids[i] >= 52)
            return FALSE;
    }
    return TRUE;
}

void BuildReadyRequest(const GameRequester& me, GameRequestBody* body) { HeadBody(me, HEAD_REQUEST_SIZE, body); }
void BuildLookRequest(const GameRequester& me, GameRequestBody* body) { HeadBody(me, HEAD_REQUEST_SIZE, body); }
void BuildTableStatusRequest(const GameRequester& me, GameRequestBody* body)
{
    HeadBody(me, HEAD_REQUEST_SIZE, body);
}

void BuildSoloRequest(const GameRequester& me, int choice, GameRequestBody* body)
{
    HeadBody(me, CHOICE_REQUEST_SIZE, body);
    Put(body->abData + 16, choice);
}

// Leaves the int at 16 zero, so the body equals that of BuildSoloRequest with choice 0 and only
// the request code tells them apart.
void BuildSoloResyncRequest(const GameRequester& me, GameRequestBody* body)
{
    HeadBody(me, CHOICE_REQUEST_SIZE, body);
}

void BuildAllowLookRequest(const GameRequester& me, int watcherId, BOOL allow, GameRequestBody* body)
{
    HeadBody(me, ALLOW_LOOK_REQUEST_SIZE, body);
    Put(body->abData + 16, watcherId);
    Put(body->abData + 20, allow ? 1 : 0);
}

int BuildPlayRequest(const GameRequester& me, const int* list13, GameRequestBody* body)
{
    int played[RILO_HAND];
    int n = 0;
    // Closes the gaps: entries -1, 5, -1, 18 and then only empty ones give played 5, 18 and n = 2.
    // The length is then 104 + 8 = 112, with the ids at 104 and 108.
    for (int i = 0; i < RILO_HAND; ++i) {
        if (list13[i] >= 0 && list13[i] < 52)
            played[n++] = list13[i];
    }
    // Classify is given the full hand size, so the unused places must hold the empty mark and not
    // uninitialised ints.
    for (int i = n; i < RILO_HAND; ++i)
        played[i] = -1;
    const CRiloTable rules;
    PlayInfo info;
    const int type = rules.Classify(RILO_HAND, played, info);
    // Must come before the type, the count and the cards, since it clears the buffer.
    TurnHead(me, me.head.userId, me.head.chairNo, FALSE, PLAY_REQUEST_SIZE + 4 * n, body);
    Put(body->abData + 80, type);
    Put(body->abData + 100, n);
    for (int i = 0; i < n; ++i)
        Put(body->abData + PLAY_REQUEST_SIZE + 4 * i, played[i]);
    return n;
}

void BuildPassRequest(const GameRequester& me, GameRequestBody* body)
{
    TurnHead(me, me.head.userId, me.head.chairNo, FALSE, PASS_REQUEST_SIZE, body);
}

void BuildForcedPlayRequest(const GameRequester& me, int userId, int chair, GameRequestBody* body)
{
    TurnHead(me, userId, chair, TRUE, PLAY_REQUEST_SIZE, body);
}

void BuildForcedPassRequest(const GameRequester& me, int userId, int chair, GameRequestBody* body)
{
    TurnHead(me, userId, chair, TRUE, PASS_REQUEST_SIZE, body);
}

BOOL ParseTurnReply(const BYTE* data, int length, TurnReply* reply)
{
    if (!data || length < 8)
        return FALSE;
    const TurnReply r = {Get(data), Get(data + 4) != 0};
    if (!IsChair(r.nNextChair))
        return FALSE;
    *reply = r;
    return TRUE;
}

BOOL ParseReturnedCards(const BYTE* data, int length, ReturnedCards* cards)
{
    if (!data || length < 20)
        return FALSE;
    ReturnedCards r;
    r.nCount = Get(data + 16);
    // The count's range is tested before it enters the length sum, so a huge count cannot overflow
    // it. A reply without cards may end after 20 bytes; one with 3 cards needs 24 + 12 = 36.
    if (r.nCount < 0 || r.nCount > RILO_HAND || (r.nCount > 0 && length < 24 + 4 * r.nCount))
        return FALSE;
    for (int i = 0; i < RILO_HAND; ++i)
        r.anCards[i] = i < r.nCount ? Get(data + 24 + 4 * i) : -1;
    // Only the counted ids are checked, because the -1 padding behind them would fail this test.
    if (!IsCardList(r.anCards, r.nCount))
        return FALSE;
    *cards = r;
    return TRUE;
}

BOOL ParseTableStatusReply(const BYTE* data, int length, TableStatusRecord* status)
{
    TableStatusRecord r;
    if (!data || !ReadTableStatus(data, length, r))
        return FALSE;
    // Each of these may be -1 after the check, so a user of the record must test for that before
    // indexing a seat with it.
    const int chairs[] = {r.nCurrentChair, r.nDealChair, r.nFirstPlayer, r.nLastPlayChair, r.nSoloChair};
    for (int chair : chairs) {
        if (!IsChairOrNone(chair))
            return FALSE;
    }
    for (int left : r.anCardsLeft) {
        if (left < 0 || left > RILO_HAND)
            return FALSE;
    }
    if (!AllEntries(r.anLastPlay, RILO_HAND) || !AllEntries(r.anOwnCards, RILO_HAND))
        return FALSE;
    *status = r;
    return TRUE;
}
