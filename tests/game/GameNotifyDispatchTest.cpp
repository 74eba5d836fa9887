// The game's notification dispatch: each game code's steps in order, bodies
// that fail their check dropped whole, 211090 consumed, other codes left to
// the framework; the table-over texts.
#include "game/GameNotifyDispatch.h"

#include <doctest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// Records the steps the dispatcher calls as lines of text, each with at most one field of its
// argument. Comparing the whole log then checks which steps ran, their order and that the parsed
// record reached them.
class CSteps : public IGameNotifySteps {
public:
    void ChatPlayerStarted(const ReadyNotice& n) override { Log("chat-started " + std::to_string(n.nChair)); }
    void TablePlayerReady(const ReadyNotice& n) override { Log("table-ready " + std::to_string(n.nChair)); }
    void ApplyRoundStart(const StartInfoRecord& s) override { Log("apply-start " + std::to_string(s.nRound)); }
    void ChatRoundStart() override { Log("chat-round-start"); }
    void TableRoundStart() override { Log("table-round-start"); }
    void ClickRankingRefresh() override { Log("click-ranking"); }
    // Gets the raw body, not the parsed record. Logging the length shows that all 928 bytes are
    // passed on.
    void PlayerUpdateScores(const BYTE*, int length) override { Log("player-scores " + std::to_string(length)); }
    void TableRoundResult(const RoundResultRecord& r) override
    {
        Log("table-result " + std::to_string(r.nMultiplier));
    }
    void HideBadge() override { Log("hide-badge"); }
    void SeatMarksClear() override { Log("seat-marks-clear"); }
    void AdvertText(const AdvertTextNotice& n) override { Log(std::string("advert ") + n.szText); }
    // The question is logged as well as answered, so the tests can see that it is asked before the
    // toast is shown.
    BOOL IsLookAskRefused(int watcherId) override
    {
        Log("ask-refused? " + std::to_string(watcherId));
        return m_bRefuse;
    }
    void ShowLookCardRequest(int watcherId) override { Log("look-toast " + std::to_string(watcherId)); }
    void TableLookReply(const LookGrantedNotice& n) override { Log("table-look " + std::to_string(n.bAllowed)); }
    void ChatLookPermission(const BYTE*, int length) override { Log("chat-look " + std::to_string(length)); }
    void TableCardsPlayed(const CardsPlayedNotice& n) override { Log("table-played " + std::to_string(n.nCount)); }
    void TableCardsShown(const CardsShownNotice& n) override { Log("table-shown " + std::to_string(n.nCount)); }
    void TableHandUpdate(const HandUpdatedNotice& n) override { Log("table-hand " + std::to_string(n.nCount)); }
    void TablePassed(const PassedNotice& n) override { Log("table-passed " + std::to_string(n.nChair)); }
    void TableSoloDeclared(const SoloDeclaredNotice& n) override { Log("table-solo " + std::to_string(n.nChair)); }

    void Log(const std::string& line) { m_log.push_back(line); }
    std::vector<std::string> m_log;
    // Must be set before dispatching, as the answer is read during the call.
    BOOL m_bRefuse = FALSE;
};

// Writes the value low byte first, so 555 (0x22B) becomes 2B 02 00 00. Going through unsigned
// makes -1 four FF bytes without shifting a negative number. The caller must keep at + 4 within
// the body, because the index is not checked.
void Put(std::vector<BYTE>& body, int at, int value)
{
    const unsigned v = static_cast<unsigned>(value);
    for (int i = 0; i < 4; ++i)
        body[static_cast<size_t>(at + i)] = static_cast<BYTE>(v >> (8 * i));
}

// Words not listed stay zero, which is a valid chair and a valid card id. A case that needs a
// missing chair or card has to say so with -1.
std::vector<BYTE> Body(size_t size, std::initializer_list<std::pair<int, int>> fields)
{
    std::vector<BYTE> body(size, 0);
    for (const auto& f : fields)
        Put(body, f.first, f.second);
    return body;
}

// Built by the record's writer, so this test repeats no field offsets. The solo chair and the own
// cards are set to -1 because a zeroed record would name chair 0 as solo and hold card 0 thirteen
// times.
std::vector<BYTE> RoundStartBody(int round)
{
    StartInfoRecord s = {};
    s.nRound = round;
    s.nSoloChair = -1;
    for (int& id : s.anOwnCards)
        id = -1;
    std::vector<BYTE> body(RILO_START_INFO_SIZE);
    REQUIRE(WriteStartInfo(s, body.data(), static_cast<int>(body.size())) == RILO_START_INFO_SIZE);
    return body;
}

// The remaining cards are emptied for the same reason as the own cards above. The multiplier of 4
// is there to be recognised in the log as "table-result 4".
std::vector<BYTE> RoundResultBody()
{
    RoundResultRecord r = {};
    for (auto& hand : r.aanRemaining)
        for (int& id : hand)
            id = -1;
    r.nMultiplier = 4;
    std::vector<BYTE> body(RILO_RESULT_SIZE);
    REQUIRE(WriteRoundResult(r, body.data(), static_cast<int>(body.size())) == RILO_RESULT_SIZE);
    return body;
}

// Takes a copy and removes its last byte, turning 96 into 95 or 928 into 927, the longest length
// that must still fail. The body must not be empty.
std::vector<BYTE> Cut(std::vector<BYTE> body)
{
    body.pop_back();
    return body;
}

struct Outcome {
    GameNotifyOutcome outcome;
    std::vector<std::string> steps;
};

// Uses a fresh recorder for each call, so one case's steps cannot show up in the next. An empty
// body is passed as a null pointer with length 0, the form in which the seat-marks code must work.
Outcome Dispatch(int code, const std::vector<BYTE>& body, BOOL bRefuse = FALSE)
{
    CSteps steps;
    steps.m_bRefuse = bRefuse;
    // Exactly the body's bytes on the heap, so a read past them is caught.
    std::vector<BYTE> exact(body);
    const GameNotifyOutcome outcome =
        DispatchGameNotification(code, exact.empty() ? nullptr : exact.data(), static_cast<int>(exact.size()), steps);
    return Outcome{outcome, steps.m_log};
}

using Lines = std::vector<std::string>;
} // namespace

TEST_CASE("Each game code's steps in their order")
{
    std::vector<BYTE> played = Body(84 + 4, {{4, 1}, {8, 2}, {80, 1}, {84, 30}});
    // 40 bytes leave eight for the text; the six copied below are followed by two zeros that end
    // it.
    std::vector<BYTE> advert = Body(40, {});
    std::memcpy(advert.data() + 32, "about:", 6);
    // The consumed code expects no steps but still GAME_NOTIFY_DONE, and that outcome is what
    // separates it from a code left to the framework.
    struct Case {
        int code;
        std::vector<BYTE> body;
        Lines steps;
    } cases[] = {
        {NTF_READY, Body(16, {{0, 9001}, {12, 1}}), {"chat-started 1", "table-ready 1"}},
        {NTF_ROUND_START, RoundStartBody(3), {"apply-start 3", "chat-round-start", "table-round-start", "click-ranking"}},
        {NTF_ROUND_RESULT, RoundResultBody(), {"player-scores 928", "table-result 4", "hide-badge", "click-ranking"}},
        {NTF_CONSUMED, Body(64, {{0, 1}}), {}},
        {NTF_SEAT_MARKS_CLEAR, {}, {"seat-marks-clear"}},
        {NTF_ADVERT_TEXT, advert, {"advert about:"}},
        {NTF_LOOK_CARDS_ASK, Body(4, {{0, 555}}), {"ask-refused? 555", "look-toast 555"}},
        {NTF_LOOK_GRANTED, Body(24, {{16, 4242}, {20, 1}}), {"table-look 1", "chat-look 24"}},
        {NTF_CARDS_PLAYED, played, {"table-played 1"}},
        {NTF_CARDS_SHOWN, Body(84 + 8, {{4, 2}, {80, 2}, {84, 3}, {88, 4}}), {"table-shown 2"}},
        {NTF_HAND_UPDATED, Body(12 + 4, {{4, 0}, {8, 1}, {12, 51}}), {"table-hand 1"}},
        {NTF_PASSED, Body(16, {{4, 3}, {8, 2}}), {"table-passed 3"}},
        {NTF_SOLO_DECLARED, Body(16, {{12, 2}}), {"table-solo 2"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.code);
        const Outcome o = Dispatch(c.code, c.body);
        CHECK(o.outcome == GAME_NOTIFY_DONE);
        // Comparing the full lists also fails on an extra or repeated step.
        CHECK(o.steps == c.steps);
    }
}

TEST_CASE("A body that fails its check is dropped whole; other codes go to the framework")
{
    // Some bodies are too short and others have the right length but a bad value. The hand update
    // claims one card in 12 bytes, where 16 are needed. The 84-byte play has a count of 0 and
    // enough length, so only its chair 5 can reject it.
    struct Case {
        int code;
        std::vector<BYTE> body;
    } cases[] = {
        {NTF_READY, Body(15, {})},
        {NTF_READY, Body(16, {{12, 4}})},
        {NTF_ROUND_START, Cut(RoundStartBody(1))},
        {NTF_ROUND_RESULT, Cut(RoundResultBody())},
        {NTF_ADVERT_TEXT, Body(32, {})},
        {NTF_LOOK_CARDS_ASK, Body(3, {})},
        {NTF_LOOK_GRANTED, Body(23, {})},
        {NTF_CARDS_PLAYED, Body(84 + 4, {{4, 1}, {8, 2}, {80, 2}})},  // two cards claimed, one held
        {NTF_CARDS_PLAYED, Body(84 + 56, {{4, 1}, {8, 2}, {80, 14}})}, // more than a hand
        {NTF_CARDS_PLAYED, Body(84, {{4, 5}, {8, 2}})},
        {NTF_CARDS_SHOWN, Body(84 + 4, {{4, 1}, {80, 1}, {84, 52}})},
        {NTF_HAND_UPDATED, Body(12, {{4, 0}, {8, 1}})},
        {NTF_PASSED, Body(16, {{4, 1}, {8, -1}})},
        {NTF_SOLO_DECLARED, Body(12, {})},
    };
    for (const Case& c : cases) {
        CAPTURE(c.code);
        CAPTURE(c.body.size());
        const Outcome o = Dispatch(c.code, c.body);
        CHECK(o.outcome == GAME_NOTIFY_DROPPED);
        // An empty log means the body was checked before the first step ran, so no window is left
        // half updated.
        CHECK(o.steps.empty());
    }
    // A zeroed 64-byte body goes with each code, so the codes are turned down for their number and
    // not for lack of data.
    for (int code : {211000, 211011, 211030, 201001, 0, -1}) {
        CAPTURE(code);
        const Outcome o = Dispatch(code, Body(64, {}));
        CHECK(o.outcome == GAME_NOTIFY_FRAMEWORK);
        CHECK(o.steps.empty());
    }
}

TEST_CASE("A look request from a refused watcher shows no toast")
{
    // A refusal counts as handled: the outcome is DONE, not DROPPED, and the log stops after the
    // question.
    const Outcome o = Dispatch(NTF_LOOK_CARDS_ASK, Body(4, {{0, 555}}), TRUE);
    CHECK(o.outcome == GAME_NOTIFY_DONE);
    CHECK(o.steps == Lines{"ask-refused? 555"});
}

// This entry point takes no code, only the record, and must run the same four steps as
// NTF_ROUND_START so that both ways into a round leave the same state.
TEST_CASE("A start record after a random table takes the round start's steps")
{
    CSteps steps;
    const std::vector<BYTE> body = RoundStartBody(9);
    CHECK(DispatchRoundStart(body.data(), static_cast<int>(body.size()), steps));
    CHECK(steps.m_log == Lines{"apply-start 9", "chat-round-start", "table-round-start", "click-ranking"});
    CSteps none;
    // One byte short of the 96 the record needs; a second recorder keeps the first call's steps
    // out of the check.
    CHECK_FALSE(DispatchRoundStart(body.data(), 95, none));
    CHECK(none.m_log.empty());
}

TEST_CASE("The table-over texts: a forced exit names what was lost, a leave only the name")
{
    CString text;
    // The values are chair, forced flag, score change and silver change. Both losses are stored as
    // negatives, but the text shows them without the sign and with the silver first: 200, then 5.
    TableOverNotice forced = {2, TRUE, -5, -200};
    FormatTableOverText(forced, "Ann", &text);
    // The literal is split before 200 because a hex escape takes every hex digit that follows it,
    // so the digits would become part of the last byte.
    CHECK(std::string(text.GetString())
        == "Ann \xd2\xd1\xbe\xad\xc7\xbf\xd0\xd0\xcd\xcb\xb3\xf6\xa3\xac\xd3\xce\xcf\xb7\xbd\xe1\xca\xf8\xa1\xa3"
           "(\xbf\xdb\xb3\xfd" "200\xc1\xbd,5\xb7\xd6)");
    // Carries the same losses as the forced exit, to show that the flag alone decides whether they
    // are named. The string still holds the first text and must be replaced, not extended.
    TableOverNotice left = {2, FALSE, -5, -200};
    FormatTableOverText(left, "Ann", &text);
    CHECK(std::string(text.GetString())
        == "Ann \xd2\xd1\xbe\xad\xc0\xeb\xbf\xaa\xa3\xac\xd3\xce\xcf\xb7\xbd\xe1\xca\xf8\xa1\xa3");
}
