/*
 * Turns raw notification bodies into records by reading integers at fixed offsets. Each parser
 * checks the length before it reads, and writes the caller's record only once its checks have
 * passed. Bodies with card lists share ReadCardList, whose length check also covers the fixed
 * fields read after it.
 */
#include "game/GameNotifications.h"

#include "game/GameRequests.h"

#include <cstring>

namespace {
// Builds the value low byte first, whatever the buffer's alignment: 01 02 00 00 gives 513. The
// unsigned casts keep the shift by 24 from overflowing a signed int.
int Get(const BYTE* at)
{
    return static_cast<int>(static_cast<u32>(at[0]) | static_cast<u32>(at[1]) << 8 |
        static_cast<u32>(at[2]) << 16 | static_cast<u32>(at[3]) << 24);
}

BOOL IsChair(int chair) { return chair >= 0 && chair < RILO_SEATS; }

// n at countAt, then n ids: a count of 0..13 whose ids lie within the body.
BOOL ReadCardList(const BYTE* body, int length, int countAt, int* count, int* ids)
{
    if (length < countAt + 4)
        return FALSE;
    const int n = Get(body + countAt);
    // The count is limited before it is multiplied, so 4 * n cannot overflow. With the count at 80
    // and 3 cards, the body must hold 80 + 4 + 12 = 96 bytes.
    if (n < 0 || n > RILO_HAND || length < countAt + 4 + 4 * n)
        return FALSE;
    for (int i = 0; i < RILO_HAND; ++i)
        ids[i] = i < n ? Get(body + countAt + 4 + 4 * i) : -1;
    *count = n;
    // The outputs are already written when this check fails, so callers pass a local record.
    return IsCardList(ids, n);
}

BOOL AllEntries(const int* ids, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!IsCardEntry(ids[i]))
            return FALSE;
    }
    return TRUE;
}
} // namespace

BOOL ParseReadyNotice(const BYTE* body, int length, ReadyNotice* notice)
{
    if (!body || length < 16)
        return FALSE;
    const ReadyNotice n = {Get(body), Get(body + 12)};
    if (!IsChair(n.nChair))
        return FALSE;
    *notice = n;
    return TRUE;
}

BOOL ParseRoundStart(const BYTE* body, int length, StartInfoRecord* start)
{
    StartInfoRecord r;
    if (!body || !ReadStartInfo(body, length, r))
        return FALSE;
    if (!IsChair(r.nCurrentChair) || !IsChair(r.nDealChair) || !IsChair(r.nFirstPlayer) ||
        (r.nSoloChair != -1 && !IsChair(r.nSoloChair)) || !AllEntries(r.anOwnCards, RILO_HAND))
        return FALSE;
    *start = r;
    return TRUE;
}

BOOL ParseRoundResult(const BYTE* body, int length, RoundResultRecord* result)
{
    RoundResultRecord r;
    if (!body || !ReadRoundResult(body, length, r))
        return FALSE;
    for (const auto& hand : r.aanRemaining) {
        if (!AllEntries(hand, RILO_HAND))
            return FALSE;
    }
    *result = r;
    return TRUE;
}

BOOL ParseAdvertText(const BYTE* body, int length, AdvertTextNotice* notice)
{
    // The text starts at 32, so 33 bytes hold at least one byte of it, which may be the NUL of an
    // empty text.
    if (!body || length < 33)
        return FALSE;
    int n = 0;
    // A 40-byte body without a NUL gives 8 characters.
    while (n < ADVERT_TEXT_SIZE - 1 && 32 + n < length && body[32 + n] != 0)
        ++n;
    std::memcpy(notice->szText, body + 32, n);
    notice->szText[n] = 0;
    return TRUE;
}

BOOL ParseLookAsk(const BYTE* body, int length, LookAskNotice* notice)
{
    if (!body || length < 4)
        return FALSE;
    notice->nWatcherId = Get(body);
    return TRUE;
}

BOOL ParseLookGranted(const BYTE* body, int length, LookGrantedNotice* notice)
{
    if (!body || length < 24)
        return FALSE;
    // The same offsets as in the answer the chat view reads.
    const LookGrantedNotice n = {Get(body), Get(body + 16), Get(body + 20) != 0};
    *notice = n;
    return TRUE;
}

BOOL ParseCardsPlayed(const BYTE* body, int length, CardsPlayedNotice* notice)
{
    CardsPlayedNotice n;
    // Must come before the fixed fields: it guarantees 84 bytes, and the last of those fields ends
    // at 68.
    if (!body || !ReadCardList(body, length, 80, &n.nCount, n.anCards))
        return FALSE;
    n.nChair = Get(body + 4);
    n.nNextChair = Get(body + 8);
    n.bLead = Get(body + 12) != 0;
    n.nCardsLeft = Get(body + 20);
    n.nPlayFlag = Get(body + 56);
    // Only exactly 1 counts here, while the lead and no-turn flags accept any nonzero value.
    n.bClearOthers = Get(body + 60) == 1;
    n.bNoTurn = Get(body + 64) != 0;
    if (!IsChair(n.nChair) || !IsChair(n.nNextChair) || n.nCardsLeft < 0 || n.nCardsLeft > RILO_HAND)
        return FALSE;
    *notice = n;
    return TRUE;
}

BOOL ParseCardsShown(const BYTE* body, int length, CardsShownNotice* notice)
{
    CardsShownNotice n;
    if (!body || !ReadCardList(body, length, 80, &n.nCount, n.anCards))
        return FALSE;
    n.nChair = Get(body + 4);
    if (!IsChair(n.nChair))
        return FALSE;
    *notice = n;
    return TRUE;
}

BOOL ParseHandUpdated(const BYTE* body, int length, HandUpdatedNotice* notice)
{
    HandUpdatedNotice n;
    // A count at 8 means at least 12 bytes, enough for the chair at 4.
    if (!body || !ReadCardList(body, length, 8, &n.nCount, n.anCards))
        return FALSE;
    n.nChair = Get(body + 4);
    if (!IsChair(n.nChair))
        return FALSE;
    *notice = n;
    return TRUE;
}

BOOL ParsePassed(const BYTE* body, int length, PassedNotice* notice)
{
    if (!body || length < 16)
        return FALSE;
    const PassedNotice n = {Get(body + 4), Get(body + 8), Get(body + 12) != 0};
    if (!IsChair(n.nChair) || !IsChair(n.nNextChair))
        return FALSE;
    *notice = n;
    return TRUE;
}

BOOL ParseSoloDeclared(const BYTE* body, int length, SoloDeclaredNotice* notice)
{
    if (!body || length < 16)
        return FALSE;
    // The chair is the last of the 16 bytes' fields here, not at 4 as in a pass.
    const int chair = Get(body + 12);
    if (!IsChair(chair))
        return FALSE;
    notice->nChair = chair;
    return TRUE;
}

BOOL ParseTableOver(const BYTE* body, int length, TableOverNotice* notice)
{
    if (!body || length < 28)
        return FALSE;
    const TableOverNotice n = {Get(body + 4), Get(body + 8) != 0, Get(body + 20), Get(body + 24)};
    // Only the chair is checked; both changes are signed and may be negative.
    if (!IsChair(n.nChair))
        return FALSE;
    *notice = n;
    return TRUE;
}
