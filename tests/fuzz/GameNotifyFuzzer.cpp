// The game's notification dispatch on arbitrary bytes: the first byte picks a
// game code (or one that is not the game's), the rest is the body, copied
// into a block of exactly its length. Whatever a step receives must hold only
// chairs, counts and card ids in range, and a dropped body reaches no step.
#include "game/GameNotifyDispatch.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
// The first input byte modulo the 14 entries selects the code, so bytes 13 and 27 both reach
// 211000, the one entry allowed to end as GAME_NOTIFY_FRAMEWORK. Inserting or reordering entries
// changes which code a saved input exercises.
const int kCodes[] = {NTF_READY, NTF_ROUND_START, NTF_ROUND_RESULT, NTF_CONSUMED, NTF_SEAT_MARKS_CLEAR,
    NTF_ADVERT_TEXT, NTF_LOOK_CARDS_ASK, NTF_LOOK_GRANTED, NTF_CARDS_PLAYED, NTF_CARDS_SHOWN, NTF_HAND_UPDATED,
    NTF_PASSED, NTF_SOLO_DECLARED, 211000};

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

bool Chair(int c) { return c >= 0 && c < 4; }

// The length is checked before it is used to split the array. With n = 2, entries 0 and 1 must be
// cards 0..51 and entries 2..12 must be -1, so leftovers behind the count are caught too.
void CheckList(int n, const int* ids)
{
    Check(n >= 0 && n <= 13);
    for (int i = 0; i < 13; ++i)
        Check(i < n ? ids[i] >= 0 && ids[i] < 52 : ids[i] == -1);
}

// Each notification step reports its range check through Step, which aborts on failure and
// otherwise counts the call. A new step must do the same, or a dropped body could reach it
// unnoticed.
class CCheckedSteps : public IGameNotifySteps {
public:
    int m_nSteps = 0;

    void ChatPlayerStarted(const ReadyNotice& n) override { Step(Chair(n.nChair)); }
    void TablePlayerReady(const ReadyNotice& n) override { Step(Chair(n.nChair)); }
    void ApplyRoundStart(const StartInfoRecord& s) override
    {
        Step(Chair(s.nCurrentChair) && (s.nSoloChair == -1 || Chair(s.nSoloChair)));
    }
    void ChatRoundStart() override { Step(true); }
    void TableRoundStart() override { Step(true); }
    void ClickRankingRefresh() override { Step(true); }
    void PlayerUpdateScores(const BYTE* body, int length) override { Step(body && length >= 928); }
    void TableRoundResult(const RoundResultRecord& r) override
    {
        // Here -1 is accepted at any position, since these hands come without a count that would
        // mark where the cards end. That is why CheckList is not used.
        for (const auto& hand : r.aanRemaining)
            for (int id : hand)
                Check(id >= -1 && id < 52);
        Step(true);
    }
    void HideBadge() override { Step(true); }
    void SeatMarksClear() override { Step(true); }
    void AdvertText(const AdvertTextNotice& n) override
    {
        // The search is bounded by the array, so a text without a terminator fails here instead of
        // being read past its end.
        Step(std::memchr(n.szText, 0, sizeof n.szText) != nullptr);
    }
    // This is a question, not a step, so it is not counted. Answering FALSE leaves the way open to
    // the look request.
    BOOL IsLookAskRefused(int) override { return FALSE; }
    void ShowLookCardRequest(int) override { Step(true); }
    void TableLookReply(const LookGrantedNotice&) override { Step(true); }
    void ChatLookPermission(const BYTE* body, int length) override { Step(body && length >= 24); }
    void TableCardsPlayed(const CardsPlayedNotice& n) override
    {
        CheckList(n.nCount, n.anCards);
        Step(Chair(n.nChair) && Chair(n.nNextChair) && n.nCardsLeft >= 0 && n.nCardsLeft <= 13);
    }
    void TableCardsShown(const CardsShownNotice& n) override
    {
        CheckList(n.nCount, n.anCards);
        Step(Chair(n.nChair));
    }
    void TableHandUpdate(const HandUpdatedNotice& n) override
    {
        CheckList(n.nCount, n.anCards);
        Step(Chair(n.nChair));
    }
    void TablePassed(const PassedNotice& n) override { Step(Chair(n.nChair) && Chair(n.nNextChair)); }
    void TableSoloDeclared(const SoloDeclaredNotice& n) override { Step(Chair(n.nChair)); }

private:
    void Step(bool ok)
    {
        Check(ok);
        ++m_nSteps;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const int code = kCodes[data[0] % (sizeof kCodes / sizeof kCodes[0])];
    const size_t length = size - 1;
    std::unique_ptr<BYTE[]> body(length ? new BYTE[length] : nullptr);
    if (length)
        std::memcpy(body.get(), data + 1, length);
    CCheckedSteps steps;
    const GameNotifyOutcome outcome = DispatchGameNotification(code, body.get(), static_cast<int>(length), steps);
    // The counter covers the whole dispatch, so a step that ran before the body was dropped also
    // fails this check.
    Check(outcome != GAME_NOTIFY_DROPPED || steps.m_nSteps == 0);
    Check(outcome != GAME_NOTIFY_FRAMEWORK || (code == 211000 && steps.m_nSteps == 0));
    return 0;
}
