// Every parser of the game's notifications and replies on arbitrary bytes
// and lengths. The body is copied into a block of exactly its length, so a
// read past it is a sanitizer report; what a parser accepts must hold only
// chairs, counts and card ids in range.
#include "game/GameNotifications.h"
#include "game/GameRequests.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

bool Chair(int c) { return c >= 0 && c < 4; }

void CheckList(int n, const int* ids)
{
    Check(n >= 0 && n <= 13);
    for (int i = 0; i < 13; ++i)
        Check(i < n ? ids[i] >= 0 && ids[i] < 52 : ids[i] == -1);
}

void CheckEntries(const int* ids)
{
    for (int i = 0; i < 13; ++i)
        Check(ids[i] >= -1 && ids[i] < 52);
}

void ParseAll(const BYTE* b, int n)
{
    ReadyNotice ready;
    if (ParseReadyNotice(b, n, &ready))
        Check(Chair(ready.nChair));
    StartInfoRecord start;
    if (ParseRoundStart(b, n, &start)) {
        Check(Chair(start.nCurrentChair) && Chair(start.nDealChair) && Chair(start.nFirstPlayer));
        Check(start.nSoloChair == -1 || Chair(start.nSoloChair));
        CheckEntries(start.anOwnCards);
    }
    std::unique_ptr<RoundResultRecord> result(new RoundResultRecord);
    if (ParseRoundResult(b, n, result.get())) {
        for (const auto& hand : result->aanRemaining)
            CheckEntries(hand);
    }
    AdvertTextNotice advert;
    if (ParseAdvertText(b, n, &advert))
        Check(std::strlen(advert.szText) < sizeof advert.szText && std::strlen(advert.szText) <= size_t(n) - 32);
    LookAskNotice ask;
    ParseLookAsk(b, n, &ask);
    LookGrantedNotice granted;
    ParseLookGranted(b, n, &granted);
    CardsPlayedNotice played;
    if (ParseCardsPlayed(b, n, &played)) {
        Check(Chair(played.nChair) && Chair(played.nNextChair));
        Check(played.nCardsLeft >= 0 && played.nCardsLeft <= 13);
        CheckList(played.nCount, played.anCards);
        Check(n >= 84 + 4 * played.nCount);
    }
    CardsShownNotice shown;
    if (ParseCardsShown(b, n, &shown)) {
        Check(Chair(shown.nChair));
        CheckList(shown.nCount, shown.anCards);
    }
    HandUpdatedNotice hand;
    if (ParseHandUpdated(b, n, &hand)) {
        Check(Chair(hand.nChair));
        CheckList(hand.nCount, hand.anCards);
        Check(n >= 12 + 4 * hand.nCount);
    }
    PassedNotice passed;
    if (ParsePassed(b, n, &passed))
        Check(Chair(passed.nChair) && Chair(passed.nNextChair));
    SoloDeclaredNotice solo;
    if (ParseSoloDeclared(b, n, &solo))
        Check(Chair(solo.nChair));
    TableOverNotice over;
    if (ParseTableOver(b, n, &over))
        Check(Chair(over.nChair));

    TurnReply turn;
    if (ParseTurnReply(b, n, &turn))
        Check(Chair(turn.nNextChair));
    ReturnedCards returned;
    if (ParseReturnedCards(b, n, &returned)) {
        CheckList(returned.nCount, returned.anCards);
        Check(returned.nCount == 0 || n >= 24 + 4 * returned.nCount);
    }
    TableStatusRecord status;
    if (ParseTableStatusReply(b, n, &status)) {
        Check(status.nCurrentChair >= -1 && status.nCurrentChair < 4);
        Check(status.nSoloChair >= -1 && status.nSoloChair < 4);
        for (int left : status.anCardsLeft)
            Check(left >= 0 && left <= 13);
        CheckEntries(status.anLastPlay);
        CheckEntries(status.anOwnCards);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    // Exactly the input's bytes on the heap; an empty body has no block at all.
    std::unique_ptr<BYTE[]> body(size ? new BYTE[size] : nullptr);
    if (size)
        std::memcpy(body.get(), data, size);
    ParseAll(body.get(), static_cast<int>(size));
    // A length that claims more than the block is never passed by the
    // connection; a negative one must be refused without a read.
    ParseAll(body.get(), -static_cast<int>(size) - 1);
    return 0;
}
