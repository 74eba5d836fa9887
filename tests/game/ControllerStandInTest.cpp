// The turn controller and the game's notification dispatch play whole rounds
// against the Python stand-in's robots on 127.0.0.1: its requests go over
// the wire client, the stand-in's pushes come back through the dispatch, and
// the pane's ports are the logging fake (its timers and posted commands are
// run by the test, at once). The stand-in judges every request; none may be
// refused.
#include "game/GameNotifyDispatch.h"
#include "tests/game/FakeTablePorts.h"
#include "tests/game/PosixStandIn.h"
#include "tests/game/WireClient.h"

#include <doctest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {
const int kRobotUser = 9000; // the stand-in's robot at chair c is 9000 + c

// The game's requests over the wire client, as the connection sends them.
class CWireRequests : public ITableRequests {
public:
    CWireRequests(CWireClient& wire, const GameRequester& me, CTableState& state)
        : m_wire(wire), m_me(me), m_state(state)
    {
    }

    // The body goes out as given, HEAD_REQUEST_SIZE bytes of it, with no reply read here. The
    // caller's text is written only when the send fails.
    BOOL SendStart(CString* text, BYTE* body) override
    {
        const bool sent = m_wire.Send(REQ_READY, body, HEAD_REQUEST_SIZE, false);
        if (!sent)
            *text = "not sent";
        return sent;
    }
    // A list that BuildPlayRequest turns down returns 0 before anything is sent or counted. Past
    // that point m_nPlays counts attempts, so a play that is handed back and played again counts
    // twice.
    int SendPlayCards(const int* list13, int* returned13, int* nextChair, BOOL* lead) override
    {
        GameRequestBody body;
        if (BuildPlayRequest(m_me, list13, &body) == 0)
            return 0;
        ++m_nPlays;
        return Turn(REQ_PLAY_CARDS, body, returned13, nextChair, lead);
    }
    // A pass has no cards to get back, so Turn is given a null list and treats a returned-cards
    // reply as a plain failure.
    int SendPass(int* nextChair, BOOL* lead) override
    {
        GameRequestBody body;
        BuildPassRequest(m_me, &body);
        ++m_nPasses;
        return Turn(REQ_PASS, body, nullptr, nextChair, lead);
    }
    // The request carries my own identity plus the late player's user id and chair, for example
    // 9003 for chair 3. It is noted in m_forced before the send, so the list shows attempts, and
    // no answer is waited for.
    BOOL SendForcedPlay(int chair) override
    {
        GameRequestBody body;
        BuildForcedPlayRequest(m_me, kRobotUser + chair, chair, &body);
        m_forced.push_back("play " + std::to_string(chair));
        return m_wire.Send(REQ_PLAY_CARDS, body.abData, body.nLength, false);
    }
    BOOL SendForcedPass(int chair) override
    {
        GameRequestBody body;
        BuildForcedPassRequest(m_me, kRobotUser + chair, chair, &body);
        m_forced.push_back("pass " + std::to_string(chair));
        return m_wire.Send(REQ_PASS, body.abData, body.nLength, false);
    }
    BOOL SendSoloDecision(int choice) override
    {
        GameRequestBody body;
        BuildSoloRequest(m_me, choice, &body);
        return m_wire.Send(REQ_SOLO, body.abData, body.nLength, false);
    }
    BOOL SendLookRequest() override
    {
        GameRequestBody body;
        BuildLookRequest(m_me, &body);
        return m_wire.Send(REQ_LOOK_CARDS, body.abData, body.nLength, false);
    }
    // The reply is parsed into a throwaway record first. Only a reply that parses reaches
    // SetRecord, so a failed request or a malformed body leaves the table state as it was.
    int RequestTableStatus() override
    {
        ++m_nStatusRequests;
        GameRequestBody body;
        BuildTableStatusRequest(m_me, &body);
        WireMessage reply;
        TableStatusRecord checked;
        if (!m_wire.Request(REQ_GET_TABLE_STATUS, body.abData, body.nLength, &reply) || reply.id != RES_OK
            || !ParseTableStatusReply(reply.body.data(), static_cast<int>(reply.body.size()), &checked))
            return 0;
        return m_state.SetRecord(reply.body.data(), static_cast<int>(reply.body.size()));
    }

    int m_nPlays = 0;
    int m_nPasses = 0;
    int m_nStatusRequests = 0;
    // Replies that handed cards back, not cards: two returns of the same play add 2.
    int m_nReturned = 0;
    std::vector<std::string> m_forced;

private:
    // Shared by plays and passes, with three outcomes. An accepted turn fills nextChair and lead
    // and returns 1; a returned play fills returned13 and returns 0; anything else returns 0 with
    // all outputs untouched, so the caller must preset returned13 to tell the last two apart.
    int Turn(int code, const GameRequestBody& body, int* returned13, int* nextChair, BOOL* lead)
    {
        WireMessage reply;
        if (!m_wire.Request(code, body.abData, body.nLength, &reply))
            return 0;
        const int length = static_cast<int>(reply.body.size());
        TurnReply turn;
        ReturnedCards back;
        if (reply.id == RES_OK && ParseTurnReply(reply.body.data(), length, &turn)) {
            *nextChair = turn.nNextChair;
            *lead = turn.bLead;
            return 1;
        }
        if (returned13 && reply.id == RES_CARDS_RETURNED && ParseReturnedCards(reply.body.data(), length, &back)) {
            // Copies the whole array, so the caller's buffer must have room for all of anCards.
            std::memcpy(returned13, back.anCards, sizeof back.anCards);
            ++m_nReturned;
        }
        return 0;
    }

    // The wire and the state are references and must outlive this object; the requester is a copy.
    CWireClient& m_wire;
    GameRequester m_me;
    CTableState& m_state;
};

GameRequester Me(int chair)
{
    GameRequester me = {};
    me.head = {4242, 7, 12, chair};
    // 17 characters and the terminator, so szMachineId needs room for at least 18.
    std::strcpy(me.szMachineId, "00-1A-2B-3C-4D-5E");
    return me;
}

// A client: the controller over the wire, the fake pane, and what the card
// painter does at the end of a deal and in a rebuild, in short.
class CWireTable : public IGameNotifySteps {
public:
    CWireTable(const std::string& config, const char* log, int chair)
        : m_net(m_wire, Me(chair), m_state),
          m_ctl(m_area, m_state, TablePorts{&m_net, &m_ports, &m_ports, &m_ports, &m_ports, &m_ports})
    {
        m_ports.m_pController = &m_ctl;
        m_ports.m_nChair = chair;
        // The pane and the wire requests must name the same player, so the fake's default head,
        // which has chair 0, is replaced by the one m_net was built with.
        m_ports.m_head = Me(chair).head;
        // The fake starts with a running game; here no round runs until FinishDeal or Rebuild says
        // so.
        m_ports.m_bGameRunning = FALSE;
        m_area.InitHandSlots();
        m_area.InitPlayedSlots();
        REQUIRE(m_server.Start("--load table", 120, log));
        REQUIRE(m_server.Ok("table-config " + config));
        REQUIRE(m_wire.Connect(m_server.Port()));
        m_ctl.OnGameEntered();
    }
    // CHECK and not REQUIRE: a failed REQUIRE throws, and an exception leaving a destructor would
    // end the whole test run.
    ~CWireTable() { CHECK(m_wire.Faults().empty()); }

    CPosixStandIn& Server() { return m_server; }
    int Seat(int chair) const { return CTablePart::ChairToSeatFor(m_ports.m_nChair, chair); }
    // Whose turn it is comes from the fake clock alone, so each path that changes the turn has to
    // move the clock. With the clock hidden the seat is -1 and it is nobody's turn.
    bool MyTurn() const { return m_ports.m_nClockSeat == SEAT_ME; }

    // Presses start and plays until the round's result came, then closes
    // the result dialog.
    bool PlayRound(int timeoutMs = 30000)
    {
        // Taken before the start, so the wait ends on a new result and not on one left from an
        // earlier round.
        const int results = m_nResults;
        if (!m_ports.IsButtonVisible(TABLE_BTN_START))
            return false;
        m_ctl.OnBtnStart();
        if (!Pump([&] { return m_nResults > results; }, timeoutMs))
            return false;
        m_ctl.ResetForNextRound();
        return m_ports.IsButtonVisible(TABLE_BTN_START);
    }
    // Handles pushes, posted commands and due timers until done() or the time is up.
    template <class Done>
    bool Pump(Done done, int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        WireMessage push;
        for (;;) {
            RunDue();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            if (m_wire.Next(&push, 50))
                DispatchGameNotification(static_cast<int>(push.id), push.body.data(),
                    static_cast<int>(push.body.size()), *this);
        }
    }

    // ---- IGameNotifySteps
    void ChatPlayerStarted(const ReadyNotice&) override {}
    void TablePlayerReady(const ReadyNotice& n) override { m_ctl.OnPlayerReady(n); }
    // Fills the record that FinishDeal reads in TableRoundStart, so it has to come first for each
    // round.
    void ApplyRoundStart(const StartInfoRecord& start) override { m_state.ApplyRoundStart(start); }
    void ChatRoundStart() override {}
    // No deal is animated: the end of the deal follows at once, in the same push, so the next push
    // already finds the hands and the clock in place.
    void TableRoundStart() override
    {
        m_ctl.OnRoundStart();
        FinishDeal();
    }
    void ClickRankingRefresh() override {}
    void PlayerUpdateScores(const BYTE*, int) override {}
    // The title is read after the controller's handler because the fake keeps only the latest one.
    // Counter and list grow together, one entry per result.
    void TableRoundResult(const RoundResultRecord& result) override
    {
        m_ctl.OnRoundResult(result);
        ++m_nResults;
        m_titles.push_back(m_ports.m_resultTitle);
    }
    void HideBadge() override {}
    void SeatMarksClear() override { m_ctl.OnSeatMarksClear(); }
    void AdvertText(const AdvertTextNotice&) override {}
    BOOL IsLookAskRefused(int) override { return TRUE; }
    void ShowLookCardRequest(int) override {}
    void TableLookReply(const LookGrantedNotice& n) override { m_ctl.OnLookReply(n); }
    void ChatLookPermission(const BYTE*, int) override {}
    void TableCardsPlayed(const CardsPlayedNotice& n) override { m_ctl.OnCardsPlayed(n); }
    void TableCardsShown(const CardsShownNotice& n) override { m_ctl.OnCardsShown(n); }
    void TableHandUpdate(const HandUpdatedNotice& n) override { m_ctl.OnHandUpdate(n); }
    void TablePassed(const PassedNotice& n) override { m_ctl.OnPassed(n); }
    void TableSoloDeclared(const SoloDeclaredNotice& n) override { m_ctl.OnSoloDeclared(n); }

    // The declaration order matters. Members are built in this order, and m_net takes m_wire and
    // m_state while m_ctl takes m_area, m_state, m_net and m_ports; destruction runs backwards, so
    // the controller goes before all it refers to.
    CFakeTablePorts m_ports;
    CCardArea m_area;
    CTableState m_state;
    CPosixStandIn m_server;
    CWireClient m_wire;
    CWireRequests m_net;
    CTableController m_ctl;
    // While set, RunDue switches automatic play on whenever a round is in play without it. A test
    // that acts by hand must clear it before starting.
    bool m_bKeepAutoPlay = true;
    int m_nResults = 0;
    std::vector<std::string> m_titles;

private:
    // The card painter's end of the deal: the hands, play running, the first
    // turn's clock of 30 s on the current chair, leading.
    void FinishDeal()
    {
        const TableStatusRecord& rec = m_state.GetRecord();
        m_area.SetHandFromList(SEAT_ME, CountCards(rec.anOwnCards), rec.anOwnCards);
        m_area.SortHand(SEAT_ME);
        // The other hands are unknown, so the zeros only fill places; the count passed along with
        // the list is what matters.
        const int hidden[13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        for (int seat = 0; seat < 3; ++seat)
            m_area.SetHandFromList(seat, 13, hidden);
        m_state.StartPlayStatus();
        m_ctl.ShowAutoOnButton(TRUE);
        // The fake clock does not count down, so the seat is the part that has an effect here:
        // MyTurn reads it.
        m_ports.StartClock(Seat(rec.nCurrentChair), 30);
        m_ports.SetLeading(TRUE);
        m_ctl.ShowFirstTurnButtons();
        m_ports.m_bGameRunning = TRUE;
    }
    // The card painter's rebuild from the status record.
    void Rebuild()
    {
        const TableStatusRecord& rec = m_state.GetRecord();
        m_area.SetHandFromList(SEAT_ME, CountCards(rec.anOwnCards), rec.anOwnCards);
        m_area.SortHand(SEAT_ME);
        const int hidden[13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        for (int chair = 0; chair < 4; ++chair) {
            const int seat = Seat(chair);
            m_area.ClearPlayedSlots(seat);
            // My hand was just set from the record's own cards; filling it with hidden ones would
            // lose them.
            if (seat != SEAT_ME)
                m_area.SetHandFromList(seat, rec.anCardsLeft[chair], hidden);
        }
        if (!m_state.IsInPlay())
            return;
        m_area.SetLastPlay(rec.anLastPlay);
        // True for a single card only: a last play of card 1 alone gives TRUE, a pair or an empty
        // list FALSE.
        m_area.SetLastPlayFlag(CountCards(rec.anLastPlay) == 1);
        m_ports.StartClock(Seat(rec.nCurrentChair), rec.nTurnSeconds);
        m_ports.SetLeading(!m_state.IsFollowing());
        m_ports.m_bGameRunning = TRUE;
        // Reads the clock seat set just above, so the clock must be started first.
        if (MyTurn())
            m_ctl.ShowPassPlayButtons(TRUE);
    }
    // Uses the fake's log as a queue of posted commands and rebuilds. Handlers add lines while the
    // loop runs, and these are picked up in the same pass. The passes repeat until one finds
    // nothing to do; the cap of 100 keeps a controller that posts without end from hanging the
    // test, since Pump then gets to check its deadline.
    void RunDue()
    {
        for (int round = 0; round < 100; ++round) {
            bool ran = false;
            while (m_nLogSeen < m_ports.m_log.size()) {
                // A copy, because the handlers below append to the log and may move its strings.
                const std::string line = m_ports.m_log[m_nLogSeen++];
                // Matches the text that the fake's PostCommand writes, so a change to that format
                // would stop these commands without an error.
                if (line == "post 1087") {
                    m_ctl.OnAutoPlayOn();
                    ran = true;
                } else if (line == "post 1088") {
                    m_ctl.OnAutoPlayOff();
                    ran = true;
                } else if (line == "show-table-state") {
                    Rebuild();
                    ran = true;
                }
            }
            // A timer is due as soon as it is set, whatever its interval. It stays in the map
            // until the controller kills it.
            if (m_ports.m_timers.count(TABLE_TIMER_AUTO_PASS)) {
                m_ctl.OnTimer(TABLE_TIMER_AUTO_PASS);
                ran = true;
            }
            if (m_bKeepAutoPlay && !m_ctl.IsAutoPlay() && m_state.IsInPlay()) {
                m_ctl.OnAutoPlayOn();
                ran = true;
            }
            // Held back until it is my turn, so a timer set earlier waits in the map meanwhile.
            if (m_ctl.IsAutoPlay() && MyTurn() && m_ports.m_timers.count(TABLE_TIMER_AUTO_PLAY)) {
                m_ctl.OnTimer(TABLE_TIMER_AUTO_PLAY);
                ran = true;
            }
            if (!ran)
                return;
        }
    }

    // Index of the first log line not yet handled. It only moves forward, so a test must not clear
    // the fake's log while this table is in use.
    size_t m_nLogSeen = 0;
};

// Gives each chair in turn one block of 13 cards: block c holds 13c to 13c + 12. The order {0, 1,
// 2, 3} gives chair 0 the cards 0 to 12 and chair 3 the cards 39 to 51. The blocks must be four
// different ones from 0 to 3 to deal 52 distinct cards.
std::string Deal(std::initializer_list<int> chairOrder)
{
    std::string deal = "table-deal";
    for (int c : chairOrder)
        for (int i = 0; i < 13; ++i)
            deal += " " + std::to_string(13 * c + i);
    return deal;
}
} // namespace

TEST_CASE("Twenty rounds in automatic play against three robots: every request taken, every result shown")
{
    CWireTable t("seed=11 turn=20 robot-solo=0.5", "controller-rounds.log", 2);
    for (int round = 1; round <= 20; ++round) {
        CAPTURE(round);
        // Now and then my next play is handed back twice: the table then
        // comes from the server in whatever turn that is.
        if (round % 4 == 2)
            REQUIRE(t.Server().Ok("table-return times=2"));
        REQUIRE(t.PlayRound());
        REQUIRE(t.m_titles.size() == static_cast<size_t>(round));
        const std::string heading = "\xb5\xda" + std::to_string(round) + "\xbe\xd6";
        // Only the start of the title is compared: the round number between two fixed pairs of
        // bytes, so 5 bytes for round 7 and 6 for round 12. What follows is left open.
        CHECK(t.m_titles.back().compare(0, heading.size(), heading) == 0);
        CHECK(t.m_area.CountHand(SEAT_ME) == 0);
        CHECK(t.m_state.IsIdle());
    }
    CHECK(t.m_net.m_nPlays > 20);
    CHECK(t.m_net.m_nStatusRequests >= 3);
    // A status request is made after two returns of a play and not after one, so 5 requests would
    // go with 10 returns.
    CHECK(t.m_net.m_nReturned == 2 * t.m_net.m_nStatusRequests);
    // The whole reply is compared, trailing space included, so a single recorded fault fails the
    // test and its text is printed.
    CHECK(t.Server().Command("table-faults") == "ok 0 ");
    CHECK(t.Server().Command("errors") == "ok 0 ");
}

TEST_CASE("A play handed back once is played again and taken; twice, the table comes from the server and play goes on")
{
    CWireTable t("seed=4 turn=20 robot-solo=0", "controller-returned.log", 0);
    // Chair 0 (mine) holds card 1 and leads each round.
    REQUIRE(t.Server().Ok(Deal({0, 1, 2, 3})));
    REQUIRE(t.Server().Ok("table-return times=1"));
    REQUIRE(t.PlayRound());
    CHECK(t.m_net.m_nStatusRequests == 0);
    // The counter runs on over both rounds, so the first round's share is kept before the second
    // starts.
    const int firstRoundPlays = t.m_net.m_nPlays;

    REQUIRE(t.Server().Ok(Deal({0, 1, 2, 3})));
    REQUIRE(t.Server().Ok("table-return times=2"));
    REQUIRE(t.PlayRound());
    CHECK(t.m_net.m_nStatusRequests == 1);
    CHECK(t.m_titles.size() == 2);
    // The stand-in's judgement of each round starts with my card 1, once.
    const std::string plays1 = t.Server().Command("table-plays 1");
    const std::string plays2 = t.Server().Command("table-plays 2");
    // The leading space keeps the match from starting inside a longer number.
    CHECK(plays1.find(" 0:1:L:L:1") != std::string::npos);
    CHECK(plays2.find(" 0:1:L:L:1") != std::string::npos);
    // The attempt that was handed back and its repeat both count, so even one accepted play gives
    // 2.
    CHECK(firstRoundPlays >= 2);
    CHECK(t.Server().Command("table-faults") == "ok 0 ");
}

TEST_CASE("Clock-outs: my forced lead, a robot's forced pass taken by the stand-in, my second clock-out turns automatic play on")
{
    CWireTable t("seed=3 turn=1 robot-solo=0", "controller-clock-outs.log", 0);
    t.m_bKeepAutoPlay = false;
    REQUIRE(t.Server().Ok(Deal({0, 1, 2, 3})));
    REQUIRE(t.Server().Ok("table-idle 3")); // the chair after mine does nothing
    // Started by hand, since PlayRound would wait for the result and leave no room to step in.
    t.m_ctl.OnBtnStart();
    REQUIRE(t.Pump([&] { return t.MyTurn() && t.m_state.IsInPlay(); }, 10000));
    CHECK(t.m_ports.m_bLeading);

    // My clock reaches 0 while I lead: card 1 goes.
    t.m_ports.m_nSeconds = 0;
    t.m_ctl.OnClockExpired();
    CHECK(t.m_net.m_nPlays == 1);
    CHECK(t.m_area.CountHand(SEAT_ME) == 12);
    CHECK(t.m_state.GetClockOutCount() == 1);
    CHECK_FALSE(t.m_ctl.IsAutoPlay());
    REQUIRE(t.m_ports.m_nClockSeat == t.Seat(3));

    // Chair 3's clock runs out; once its turn seconds are over the forced
    // pass (it follows my single) is taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    t.m_ports.m_nSeconds = 0;
    t.m_ctl.OnClockExpired();
    REQUIRE(t.m_ports.m_timers.count(TABLE_TIMER_FORCE_TIMEOUT) == 1);
    // Indexing a missing timer would add it with 0, so the REQUIRE on count has to come first.
    CHECK(t.m_ports.m_timers[TABLE_TIMER_FORCE_TIMEOUT] == 5000);
    // RunDue does not fire this timer, so the test does.
    t.m_ctl.OnTimer(TABLE_TIMER_FORCE_TIMEOUT);
    CHECK(t.m_net.m_forced == std::vector<std::string>{"pass 3"});
    REQUIRE(t.Pump([&] { return t.m_ports.m_nClockSeat != t.Seat(3); }, 5000));
    // Lifted only after the turn has left chair 3; earlier, the robot could act itself and the
    // forced pass would prove nothing.
    REQUIRE(t.Server().Ok("table-idle -"));

    // My next turn times out as well: the second clock-out of the round.
    REQUIRE(t.Pump([&] { return t.MyTurn(); }, 10000));
    t.m_ports.m_nSeconds = 0;
    t.m_ctl.OnClockExpired();
    CHECK(t.m_state.GetClockOutCount() == 2);
    // One play from the first clock-out plus one action now. Whether that is a play or a pass
    // depends on the table, so only the sum is fixed.
    CHECK(t.m_net.m_nPlays + t.m_net.m_nPasses == 2);
    // With m_bKeepAutoPlay off, Pump can switch automatic play on only through a posted command,
    // so this shows that the controller itself asked for it.
    REQUIRE(t.Pump([&] { return t.m_ctl.IsAutoPlay(); }, 1000));
    CHECK(t.m_ports.IsButtonVisible(TABLE_BTN_AUTO_OFF));
    CHECK_FALSE(t.m_ports.IsButtonVisible(TABLE_BTN_AUTO_ON));

    // Automatic play ends the round.
    REQUIRE(t.Pump([&] { return t.m_nResults == 1; }, 30000));
    CHECK(t.Server().Command("table-faults") == "ok 0 ");
}
