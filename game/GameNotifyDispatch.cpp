/*
 * Routes one numbered notification to the game's panes. The code selects a parser, the parser
 * checks the body and fills a typed record, and the steps run on the caller's IGameNotifySteps
 * only after that, so a bad body leaves the panes untouched. The outcome tells the caller whether
 * the message was taken, dropped or is the framework's to handle. Nothing is kept between calls.
 */
#include "game/GameNotifyDispatch.h"

#include <memory>
#include <new>

BOOL DispatchRoundStart(const BYTE* body, int length, IGameNotifySteps& steps)
{
    StartInfoRecord start;
    if (!ParseRoundStart(body, length, &start))
        return FALSE;
    // The steps after this one take no arguments, so this is the only one that hands over the new
    // record, and it has to run before them.
    steps.ApplyRoundStart(start);
    steps.ChatRoundStart();
    steps.TableRoundStart();
    steps.ClickRankingRefresh();
    return TRUE;
}

namespace {
// Calls act before returning, so the lambdas below can capture body, length and steps by
// reference. The notice lives only for this call, so a step that needs it later must copy it.
template <class Notice, class Parse, class Act>
GameNotifyOutcome Run(const BYTE* body, int length, Parse parse, Act act)
{
    Notice notice;
    if (!parse(body, length, &notice))
        return GAME_NOTIFY_DROPPED;
    act(notice);
    return GAME_NOTIFY_DONE;
}

GameNotifyOutcome RoundResult(const BYTE* body, int length, IGameNotifySteps& steps)
{
    // 928 bytes: not on the UI thread's stack.
    std::unique_ptr<RoundResultRecord> result(new (std::nothrow) RoundResultRecord);
    // A failed allocation gives null and ends like a bad body: the parser is skipped and no step
    // runs.
    if (!result || !ParseRoundResult(body, length, result.get()))
        return GAME_NOTIFY_DROPPED;
    // This step reads the raw bytes, so it must stay behind the parse that checked them.
    steps.PlayerUpdateScores(body, length);
    steps.TableRoundResult(*result);
    steps.HideBadge();
    steps.ClickRankingRefresh();
    return GAME_NOTIFY_DONE;
}
} // namespace

GameNotifyOutcome DispatchGameNotification(int code, const BYTE* body, int length, IGameNotifySteps& steps)
{
    switch (code) {
    case NTF_READY:
        return Run<ReadyNotice>(body, length, ParseReadyNotice, [&](const ReadyNotice& n) {
            steps.ChatPlayerStarted(n);
            steps.TablePlayerReady(n);
        });
    case NTF_ROUND_START:
        return DispatchRoundStart(body, length, steps) ? GAME_NOTIFY_DONE : GAME_NOTIFY_DROPPED;
    case NTF_ROUND_RESULT:
        return RoundResult(body, length, steps);
    // Claimed with no step at all, so that the code does not fall through to the framework's
    // handler.
    case NTF_CONSUMED:
        return GAME_NOTIFY_DONE;
    case NTF_SEAT_MARKS_CLEAR:
        steps.SeatMarksClear();
        return GAME_NOTIFY_DONE;
    case NTF_ADVERT_TEXT:
        return Run<AdvertTextNotice>(body, length, ParseAdvertText,
            [&](const AdvertTextNotice& n) { steps.AdvertText(n); });
    case NTF_LOOK_CARDS_ASK:
        return Run<LookAskNotice>(body, length, ParseLookAsk, [&](const LookAskNotice& n) {
            // A refused ask still counts as done: the body was valid and only the prompt is left
            // out.
            if (!steps.IsLookAskRefused(n.nWatcherId))
                steps.ShowLookCardRequest(n.nWatcherId);
        });
    case NTF_LOOK_GRANTED:
        return Run<LookGrantedNotice>(body, length, ParseLookGranted, [&](const LookGrantedNotice& n) {
            steps.TableLookReply(n);
            steps.ChatLookPermission(body, length);
        });
    case NTF_CARDS_PLAYED:
        return Run<CardsPlayedNotice>(body, length, ParseCardsPlayed,
            [&](const CardsPlayedNotice& n) { steps.TableCardsPlayed(n); });
    case NTF_CARDS_SHOWN:
        return Run<CardsShownNotice>(body, length, ParseCardsShown,
            [&](const CardsShownNotice& n) { steps.TableCardsShown(n); });
    case NTF_HAND_UPDATED:
        return Run<HandUpdatedNotice>(body, length, ParseHandUpdated,
            [&](const HandUpdatedNotice& n) { steps.TableHandUpdate(n); });
    case NTF_PASSED:
        return Run<PassedNotice>(body, length, ParsePassed, [&](const PassedNotice& n) { steps.TablePassed(n); });
    case NTF_SOLO_DECLARED:
        return Run<SoloDeclaredNotice>(body, length, ParseSoloDeclared,
            [&](const SoloDeclaredNotice& n) { steps.TableSoloDeclared(n); });
    default:
        // The body has not been looked at here, so the framework's handler gets it unchecked.
        return GAME_NOTIFY_FRAMEWORK;
    }
}

void FormatTableOverText(const TableOverNotice& notice, LPCSTR displayName, CString* text)
{
    // The changes are signed, so a silver change of -20 is shown as 20. The arguments must keep
    // the order of the format: name, silver, score.
    if (notice.bForced)
        text->Format("%s \xd2\xd1\xbe\xad\xc7\xbf\xd0\xd0\xcd\xcb\xb3\xf6\xa3\xac\xd3\xce\xcf\xb7\xbd\xe1\xca\xf8\xa1\xa3"
                     "(\xbf\xdb\xb3\xfd%d\xc1\xbd,%d\xb7\xd6)",
            displayName, -notice.nSilverChange, -notice.nScoreChange);
    else
        text->Format("%s \xd2\xd1\xbe\xad\xc0\xeb\xbf\xaa\xa3\xac\xd3\xce\xcf\xb7\xbd\xe1\xca\xf8\xa1\xa3", displayName);
}
