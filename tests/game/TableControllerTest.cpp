// The turn controller against the real card area and table state, with every
// port faked and logged: what it sends, shows, plays and starts, and in which
// order.
#include "tests/game/TableFixture.h"

#include <doctest.h>

#include <cstring>

TEST_CASE("The play check: card 1 in a first play, at most five cards of a type, a follow beats the last play")
{
    const std::vector<int> hand12(kHand13.begin(), kHand13.end() - 1);
    struct Case {
        const char* what;
        const std::vector<int>* hand;
        std::vector<int> selection;
        int clockSeat;
        BOOL bLeading;
        std::vector<int> last;
        BOOL bPlayable;
    } cases[] = {
        {"13 cards with card 1, a single without it", &kHand13, {Id(1, CLUBS)}, SEAT_ME, TRUE, {}, FALSE},
        {"13 cards with card 1, card 1", &kHand13, {Id(1, DIAMONDS)}, SEAT_ME, TRUE, {}, TRUE},
        {"13 cards with card 1, the pair with it", &kHand13, {Id(1, DIAMONDS), Id(1, CLUBS)}, SEAT_ME, TRUE, {}, TRUE},
        {"12 cards, a single without card 1", &hand12, {Id(1, CLUBS)}, SEAT_ME, TRUE, {}, TRUE},
        {"six cards", &hand12,
            {Id(1, DIAMONDS), Id(2, DIAMONDS), Id(3, DIAMONDS), Id(4, DIAMONDS), Id(5, DIAMONDS), Id(6, DIAMONDS)},
            SEAT_ME, TRUE, {}, FALSE},
        {"two cards of no type", &hand12, {Id(1, DIAMONDS), Id(5, DIAMONDS)}, SEAT_ME, TRUE, {}, FALSE},
        {"a higher single on a single", &hand12, {Id(6, DIAMONDS)}, SEAT_ME, FALSE, {Id(5, HEARTS)}, TRUE},
        {"a lower single on a single", &hand12, {Id(2, DIAMONDS)}, SEAT_ME, FALSE, {Id(5, HEARTS)}, FALSE},
        {"a pair on a single", &hand12, {Id(1, DIAMONDS), Id(1, CLUBS)}, SEAT_ME, FALSE, {Id(5, HEARTS)}, FALSE},
        {"nothing selected", &hand12, {}, SEAT_ME, TRUE, {}, FALSE},
        {"another seat's turn", &hand12, {Id(1, DIAMONDS)}, SEAT_RIGHT, TRUE, {}, FALSE},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Table t;
        t.Mine(*c.hand);
        t.Select(c.selection);
        t.Turn(c.clockSeat, c.bLeading);
        t.LastPlay(c.last);
        CHECK(t.ctl.CanPlaySelection() == c.bPlayable);
    }
}

TEST_CASE("An accepted play: sorted on the wire, my hand and played cards updated, the clock moves on")
{
    Table t; // my chair 0: chair 3 sits on seat 2
    t.Mine(kHand13);
    t.Turn(SEAT_ME, TRUE);
    t.state.GetRecord().nSoloChair = 0;
    t.Played(SEAT_TOP, {Id(9, HEARTS)});
    t.Select({Id(1, DIAMONDS), Id(1, CLUBS)});
    t.Reply(3, FALSE);
    t.ctl.ShowPassPlayButtons(TRUE);
    t.ctl.DoPlayCards();

    CHECK(t.ports.Lines("send-play") == std::vector<std::string>{"send-play 14,1"});
    CHECK(Mine(t.area).size() == 11);
    CHECK(Selected(t.area).empty());
    CHECK_FALSE(t.area.GetHandSlot(SEAT_ME, 0).used); // 11 cards centred from slot 1
    CHECK(t.area.GetHandSlot(SEAT_ME, 1).used);
    CHECK(t.PlayedBy(SEAT_ME) == std::vector<int>{14, 1});
    CHECK(t.PlayedBy(SEAT_TOP).empty()); // I led: the others' cards go
    CHECK(t.ports.m_nClockSeat == SEAT_RIGHT);
    CHECK(t.ports.m_nSeconds == 20);
    CHECK_FALSE(t.ports.m_bLeading);
    CHECK(t.state.GetRecord().nSoloChair == -1);
    CHECK_FALSE(t.ports.IsButtonVisible(TABLE_BTN_PLAY));
    CHECK_FALSE(t.ports.IsButtonVisible(TABLE_BTN_PASS));
    CHECK(t.ports.Has("kill 20"));
    const int sent = t.ports.At("send-play 14,1");
    CHECK(sent < t.ports.At("hide-clock 3"));
    CHECK(t.ports.At("hide-clock 3") < t.ports.At("paint-played 3"));
    CHECK(t.ports.At("paint-played 3") < t.ports.At("card-sound 14,1"));
    CHECK(t.ports.At("card-sound 14,1") < t.ports.At("clock 2 20"));
    CHECK(t.ports.Lines("request-status").empty());
}

TEST_CASE("A following play leaves the other seats' played cards")
{
    Table t;
    t.Mine({Id(6, DIAMONDS), Id(2, DIAMONDS)});
    t.Turn(SEAT_ME, FALSE);
    t.LastPlay({Id(5, HEARTS)});
    t.Played(SEAT_LEFT, {Id(5, HEARTS)});
    t.Select({Id(6, DIAMONDS)});
    t.Reply(3, FALSE);
    t.ctl.DoPlayCards();
    CHECK(t.PlayedBy(SEAT_LEFT) == std::vector<int>{Id(5, HEARTS)});
    CHECK(t.PlayedBy(SEAT_ME) == std::vector<int>{Id(6, DIAMONDS)});
}

TEST_CASE("A play handed back is retried once with exactly the returned cards, then the table is resynchronised")
{
    SUBCASE("handed back once, accepted the second time")
    {
        Table t;
        t.Mine(kHand13);
        t.Turn(SEAT_ME, TRUE);
        t.Select({Id(1, DIAMONDS), Id(1, CLUBS)});
        t.HandBack({Id(1, DIAMONDS)});
        t.Reply(3, FALSE);
        t.ctl.DoPlayCards();
        CHECK(t.ports.Lines("send-play") == std::vector<std::string>{"send-play 14,1", "send-play 1"});
        const int sync = t.ports.At("sound-sync 2005");
        CHECK(t.ports.At("send-play 14,1") < sync);
        CHECK(sync < t.ports.At("send-play 1"));
        CHECK(t.PlayedBy(SEAT_ME) == std::vector<int>{1});
        CHECK(Mine(t.area).size() == 12);
        CHECK(t.ports.Lines("request-status").empty());
    }
    SUBCASE("handed back twice: no third attempt, a resync")
    {
        Table t;
        t.Mine(kHand13);
        t.Turn(SEAT_ME, TRUE);
        t.Select({Id(1, DIAMONDS)});
        t.HandBack({Id(1, DIAMONDS)});
        t.HandBack({Id(1, DIAMONDS)});
        t.Reply(3, FALSE);
        t.ctl.DoPlayCards();
        CHECK(t.ports.Lines("send-play").size() == 2);
        CHECK(t.ports.m_plays.size() == 1);
        CHECK(t.ports.Lines("request-status").size() == 1);
        CHECK(t.ports.At("send-play 1") < t.ports.At("request-status"));
        CHECK(t.ports.Has("show-table-state"));
    }
    SUBCASE("a returned card I do not hold: a resync at once")
    {
        Table t;
        t.Mine(kHand13);
        t.Turn(SEAT_ME, TRUE);
        t.Select({Id(1, DIAMONDS)});
        t.HandBack({Id(1, DIAMONDS), Id(12, SPADES)});
        t.ctl.DoPlayCards();
        CHECK(t.ports.Lines("send-play").size() == 1);
        CHECK_FALSE(t.ports.Has("sound-sync 2005"));
        CHECK(t.ports.Lines("request-status").size() == 1);
    }
    SUBCASE("handed back with no cards, or failed: a resync")
    {
        for (bool bEmpty : {true, false}) {
            CAPTURE(bEmpty);
            Table t;
            t.Mine(kHand13);
            t.Turn(SEAT_ME, TRUE);
            t.Select({Id(1, DIAMONDS)});
            if (bEmpty)
                t.HandBack({});
            t.ctl.DoPlayCards();
            CHECK(t.ports.Lines("send-play").size() == 1);
            CHECK(t.ports.Lines("request-status").size() == 1);
            CHECK(Mine(t.area).size() == 13);
        }
    }
}

TEST_CASE("No play is sent while watching or for a selection the check refuses")
{
    for (bool bWatching : {true, false}) {
        CAPTURE(bWatching);
        Table t;
        t.ports.m_bWatching = bWatching;
        t.Mine(kHand13);
        t.Turn(SEAT_ME, TRUE);
        t.Select({bWatching ? Id(1, DIAMONDS) : Id(1, CLUBS)}); // without card 1 a first play is refused
        t.Reply(3, FALSE);
        t.ctl.DoPlayCards();
        CHECK(t.ports.Lines("send-play").empty());
    }
}

TEST_CASE("Resync: the table rebuilt on success; on failure the restart flag, the connection closed, the window closed")
{
    for (BOOL bOk : {TRUE, FALSE}) {
        CAPTURE(bOk);
        Table t;
        t.ports.m_bStatusOk = bOk;
        t.ctl.OnAutoPlayOn();
        t.ctl.Resync();
        CHECK_FALSE(t.ctl.IsAutoPlay()); // the table was reset first
        CHECK(t.ports.At("stop-game-clock") < t.ports.At("request-status"));
        if (bOk) {
            CHECK(t.ports.At("request-status") < t.ports.At("show-table-state"));
            CHECK_FALSE(t.ports.Has("restart-flag"));
        } else {
            const int flag = t.ports.At("restart-flag");
            CHECK(t.ports.At("request-status") < flag);
            CHECK(flag < t.ports.At("close-connection"));
            CHECK(t.ports.At("close-connection") < t.ports.At("post-close"));
            CHECK_FALSE(t.ports.Has("show-table-state"));
        }
    }
}

TEST_CASE("DoPass: only in play, not watching, on my turn and not leading")
{
    struct Case {
        const char* what;
        BOOL bInPlay, bWatching;
        int clockSeat;
        BOOL bLeading;
        bool bSent;
    } cases[] = {
        {"my following turn", TRUE, FALSE, SEAT_ME, FALSE, true},
        {"not in play", FALSE, FALSE, SEAT_ME, FALSE, false},
        {"watching", TRUE, TRUE, SEAT_ME, FALSE, false},
        {"another seat's turn", TRUE, FALSE, SEAT_TOP, FALSE, false},
        {"leading", TRUE, FALSE, SEAT_ME, TRUE, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Table t;
        if (!c.bInPlay)
            t.state.ResetStatus();
        t.ports.m_bWatching = c.bWatching;
        t.Turn(c.clockSeat, c.bLeading);
        t.ports.m_nPassNext = 3;
        t.ctl.DoPass();
        CHECK(t.ports.Lines("send-pass").size() == (c.bSent ? 1u : 0u));
    }
}

TEST_CASE("A pass: the clock moves, the pass sound comes last; when the turn comes back the buttons return")
{
    SUBCASE("to the next chair")
    {
        Table t;
        t.state.GetRecord().nSoloChair = 0;
        t.Turn(SEAT_ME, FALSE);
        t.Played(SEAT_RIGHT, {Id(7, HEARTS)});
        t.ports.m_nPassNext = 3;
        t.ctl.ShowPassPlayButtons(TRUE);
        t.ctl.DoPass();
        CHECK(t.state.GetRecord().nSoloChair == -1);
        CHECK(t.ports.m_nClockSeat == SEAT_RIGHT);
        CHECK(t.PlayedBy(SEAT_RIGHT).empty());
        CHECK_FALSE(t.ports.IsButtonVisible(TABLE_BTN_PASS));
        CHECK(t.ports.At("send-pass") < t.ports.At("sound 29010"));
        CHECK(t.ports.At("sound 29010") < t.ports.At("clock 2 20"));
        CHECK(t.ports.m_log.back() == "sound 2012");
    }
    SUBCASE("back to me, leading")
    {
        Table t;
        t.Mine({Id(5, DIAMONDS), Id(6, DIAMONDS)});
        t.Turn(SEAT_ME, FALSE);
        t.ports.m_nPassNext = 0;
        t.ports.m_bPassLead = TRUE;
        t.ctl.DoPass();
        CHECK(t.ports.IsButtonVisible(TABLE_BTN_PASS));
        CHECK(t.ports.IsButtonVisible(TABLE_BTN_PLAY));
        CHECK_FALSE(t.ports.IsButtonEnabled(TABLE_BTN_PASS));
        CHECK_FALSE(t.ports.IsButtonEnabled(TABLE_BTN_PLAY)); // nothing selected
    }
    SUBCASE("failed: a resync")
    {
        Table t;
        t.Turn(SEAT_ME, FALSE);
        t.ctl.DoPass();
        CHECK(t.ports.Lines("request-status").size() == 1);
        CHECK_FALSE(t.ports.Has("sound 2012"));
    }
}

TEST_CASE("Solo buttons: three choices, two with play on my first turn, four on a later turn with 13 cards")
{
    // 801 x 601: the centre is x 400, the buttons' top y 417.
    SUBCASE("solo chair, another chair leads")
    {
        Table t;
        t.state.GetRecord().nSoloChair = 0;
        t.state.GetRecord().nCurrentChair = 1;
        t.ctl.ShowFirstTurnButtons();
        CHECK(t.ports.Shown() == std::vector<std::string>{"1051@274,417", "1052@365,417", "1053@455,417"});
        CHECK(t.ports.Has("flash"));
    }
    SUBCASE("solo chair on turn")
    {
        Table t;
        t.Mine(kHand13);
        t.Select({Id(1, DIAMONDS)});
        t.Turn(SEAT_ME, TRUE);
        t.state.GetRecord().nSoloChair = 0;
        t.state.GetRecord().nCurrentChair = 0;
        t.ctl.ShowFirstTurnButtons();
        CHECK(t.ports.Shown() == std::vector<std::string>{"1048@455,417", "1051@274,417", "1052@365,417"});
        CHECK(t.ports.IsButtonEnabled(TABLE_BTN_PLAY));
    }
    SUBCASE("not the solo chair, on turn")
    {
        Table t;
        t.Mine(kHand13);
        t.Turn(SEAT_ME, TRUE);
        t.state.GetRecord().nCurrentChair = 0;
        t.ctl.ShowFirstTurnButtons();
        CHECK(t.ports.Shown() == std::vector<std::string>{"1048@410,417", "1049@319,417"});
        CHECK_FALSE(t.ports.IsButtonEnabled(TABLE_BTN_PASS));
        CHECK_FALSE(t.ports.IsButtonEnabled(TABLE_BTN_PLAY));
    }
    SUBCASE("a later turn of the solo chair with 13 cards, and with 12")
    {
        for (size_t cards : {13u, 12u}) {
            CAPTURE(cards);
            Table t;
            t.Mine(std::vector<int>(kHand13.begin(), kHand13.begin() + cards));
            t.state.GetRecord().nSoloChair = 0;
            PassedNotice passed = {1, 0, FALSE};
            t.ctl.OnPassed(passed);
            if (cards == 13) {
                CHECK(t.ports.Shown()
                    == std::vector<std::string>{"1048@501,417", "1049@410,417", "1051@228,417", "1052@319,417"});
                CHECK(t.ctl.GetFourButtonFlag() == CTableController::FOUR_BUTTONS);
                CHECK(t.ports.m_nFourButtons == CTableController::FOUR_BUTTONS); // my clock makes way
            } else {
                CHECK(t.ports.Shown() == std::vector<std::string>{"1048@410,417", "1049@319,417"});
                CHECK(t.ctl.GetFourButtonFlag() == 0);
                CHECK(t.ports.m_nFourButtons == 0);
            }
        }
    }
    SUBCASE("the deal's three choices, then my turn with 13 cards: the third choice makes way for pass and play")
    {
        Table t;
        t.Mine(kHand13);
        t.state.GetRecord().nSoloChair = 0;
        t.state.GetRecord().nCurrentChair = 1;
        t.ctl.ShowFirstTurnButtons();
        REQUIRE(t.ports.IsButtonVisible(TABLE_BTN_SOLO_0));
        PassedNotice passed = {1, 0, FALSE};
        t.ctl.OnPassed(passed);
        CHECK(t.ports.Shown()
            == std::vector<std::string>{"1048@501,417", "1049@410,417", "1051@228,417", "1052@319,417"});
    }
    SUBCASE("a solo choice hides the choices, is sent and ends the offer")
    {
        Table t;
        t.state.GetRecord().nSoloChair = 0;
        t.state.GetRecord().nCurrentChair = 1;
        t.ctl.ShowFirstTurnButtons();
        t.ctl.OnSoloChoice(2);
        CHECK(t.ports.Shown().empty());
        CHECK(t.ports.Has("send-solo 2"));
        CHECK(t.state.GetRecord().nSoloChair == -1);
    }
    SUBCASE("a watcher gets none")
    {
        Table t;
        t.ports.m_bWatching = TRUE;
        t.state.GetRecord().nSoloChair = 0;
        t.state.GetRecord().nCurrentChair = 0;
        t.ctl.ShowFirstTurnButtons();
        CHECK(t.ports.Shown().empty());
    }
}

TEST_CASE("Another seat's clock runs out: the forced request waits (my chair + 5) s")
{
    for (int chair = 0; chair < 4; ++chair) {
        CAPTURE(chair);
        Table t(chair);
        t.Turn(SEAT_TOP, FALSE, 0);
        t.ctl.OnClockExpired();
        CHECK(t.ports.Lines("timer") == std::vector<std::string>{"timer 11 " + std::to_string((chair + 5) * 1000)});
        CHECK(t.ctl.GetTimedOutSeat() == SEAT_TOP);
        CHECK(t.ports.m_log.front() == "repaint-clock");
    }
}

TEST_CASE("My clock runs out: leading the forced lead card goes, following a pass; the second clock-out turns automatic play on")
{
    SUBCASE("leading with card 1")
    {
        Table t;
        t.Mine(kHand13);
        t.Turn(SEAT_ME, TRUE, 0);
        t.Reply(3, FALSE);
        t.ctl.OnClockExpired();
        CHECK(t.ports.Lines("send-play") == std::vector<std::string>{"send-play 1"});
    }
    SUBCASE("leading without card 1: the last card of my hand")
    {
        Table t;
        t.Mine({Id(9, CLUBS), Id(5, DIAMONDS), Id(7, HEARTS)});
        t.Turn(SEAT_ME, TRUE, 0);
        t.Reply(3, FALSE);
        t.ctl.OnClockExpired();
        CHECK(t.ports.Lines("send-play") == std::vector<std::string>{"send-play " + std::to_string(Id(7, HEARTS))});
    }
    SUBCASE("following, twice, with the clock-out rule set")
    {
        Table t;
        t.state.GetRecord().nStatusValue1 = 4;
        t.ports.m_nPassNext = 3;
        t.Turn(SEAT_ME, FALSE, 0);
        t.ctl.OnClockExpired();
        CHECK(t.ports.Lines("send-pass").size() == 1);
        CHECK(t.ports.Lines("post").empty());
        t.Turn(SEAT_ME, FALSE, 0);
        t.ctl.OnClockExpired();
        CHECK(t.ports.Lines("send-pass").size() == 2);
        CHECK(t.ports.Lines("post") == std::vector<std::string>{"post 1087"});
        CHECK(t.ports.At("post 1087") > t.ports.At("sound 2012"));
    }
    SUBCASE("without the clock-out rule automatic play never comes")
    {
        Table t;
        t.ports.m_nPassNext = 3;
        for (int i = 0; i < 3; ++i) {
            t.Turn(SEAT_ME, FALSE, 0);
            t.ctl.OnClockExpired();
        }
        CHECK(t.ports.Lines("send-pass").size() == 3);
        CHECK(t.ports.Lines("post").empty());
    }
    SUBCASE("watching, or with the game clock stopped: only the clock repainted")
    {
        for (bool bWatching : {true, false}) {
            CAPTURE(bWatching);
            Table t;
            t.ports.m_bWatching = bWatching;
            t.ports.m_bGameRunning = bWatching; // watching with the clock running, or playing with it stopped
            t.ports.m_nPassNext = 3;
            t.Turn(bWatching ? SEAT_ME : SEAT_LEFT, FALSE, 0);
            t.ctl.OnClockExpired();
            CHECK(t.ports.m_log == std::vector<std::string>{"repaint-clock"});
        }
    }
}

TEST_CASE("The forced request for a timed-out chair: play or pass by the rule, only while that seat stands at 0")
{
    struct Case {
        const char* what;
        BOOL bLeading;
        int seatCards;
        int lastPlayFlag;
        int clockSeatAtFire; // -2: still the timed-out seat
        int secondsAtFire;
        BOOL bRunning, bWatching;
        const char* sent; // "" for nothing
    } cases[] = {
        {"it leads", TRUE, 13, 0, -2, 0, TRUE, FALSE, "forced-play 3"},
        {"one card after a flagged play", FALSE, 1, 1, -2, 0, TRUE, FALSE, "forced-play 3"},
        {"one card, play not flagged", FALSE, 1, 0, -2, 0, TRUE, FALSE, "forced-pass 3"},
        {"two cards after a flagged play", FALSE, 2, 1, -2, 0, TRUE, FALSE, "forced-pass 3"},
        {"it follows", FALSE, 13, 0, -2, 0, TRUE, FALSE, "forced-pass 3"},
        {"the turn moved on", TRUE, 13, 0, SEAT_ME, 0, TRUE, FALSE, ""},
        {"its clock was restarted", TRUE, 13, 0, -2, 20, TRUE, FALSE, ""},
        {"the game clock stopped", TRUE, 13, 0, -2, 0, FALSE, FALSE, ""},
        {"now watching", TRUE, 13, 0, -2, 0, TRUE, TRUE, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Table t(2); // seat 0 is chair 3
        std::vector<int> cards(static_cast<size_t>(c.seatCards), 0);
        t.Hand(SEAT_LEFT, cards);
        t.area.SetLastPlayFlag(c.lastPlayFlag);
        t.Turn(SEAT_LEFT, c.bLeading, 0);
        t.ctl.OnClockExpired();
        REQUIRE(t.ports.Has("timer 11 7000"));
        t.Turn(c.clockSeatAtFire == -2 ? SEAT_LEFT : c.clockSeatAtFire, c.bLeading, c.secondsAtFire);
        t.ports.m_bGameRunning = c.bRunning;
        t.ports.m_bWatching = c.bWatching;
        CHECK(t.ctl.OnTimer(TABLE_TIMER_FORCE_TIMEOUT));
        CHECK(t.ports.Has("kill 11"));
        const std::vector<std::string> forced = t.ports.Lines("forced-");
        if (*c.sent)
            CHECK(forced == std::vector<std::string>{c.sent});
        else
            CHECK(forced.empty());
        // One shot: a second tick does nothing.
        t.ctl.OnTimer(TABLE_TIMER_FORCE_TIMEOUT);
        CHECK(t.ports.Lines("forced-").size() == forced.size());
    }
}

TEST_CASE("Automatic play: the whole hand, a lead, a beating play or a pass")
{
    SUBCASE("not my turn: nothing")
    {
        Table t;
        t.Mine({Id(5, DIAMONDS), Id(5, CLUBS)});
        t.Turn(SEAT_LEFT, TRUE);
        t.ctl.AutoPlayStep();
        CHECK(t.ports.Lines("send-").empty());
        CHECK(Selected(t.area).empty());
    }
    SUBCASE("the whole hand when it may be played")
    {
        Table t;
        t.Mine({Id(5, DIAMONDS), Id(5, CLUBS)});
        t.Turn(SEAT_ME, TRUE);
        t.Reply(3, FALSE);
        t.Reply(3, FALSE);
        t.ctl.AutoPlayStep();
        CHECK(t.ports.Lines("send-") == std::vector<std::string>{"send-play 18,5"});
    }
    SUBCASE("a whole-hand play that ends in a resync ends the step: automatic play is off")
    {
        Table t;
        t.Mine({Id(5, DIAMONDS), Id(5, CLUBS)});
        t.Turn(SEAT_ME, TRUE);
        t.ctl.OnAutoPlayOn();
        t.ports.m_nRebuiltClockSeat = SEAT_ME; // the server's table: still my lead
        t.HandBack({Id(5, DIAMONDS), Id(5, CLUBS)});
        t.HandBack({Id(5, DIAMONDS), Id(5, CLUBS)});
        t.Reply(3, FALSE);
        CHECK(t.ctl.OnTimer(TABLE_TIMER_AUTO_PLAY));
        CHECK(t.ports.Lines("send-") == std::vector<std::string>{"send-play 18,5", "send-play 18,5"});
        CHECK(t.ports.Lines("request-status").size() == 1);
        CHECK_FALSE(t.ctl.IsAutoPlay());
    }
    SUBCASE("leading: all cards of card 1's rank")
    {
        Table t;
        t.Mine(kHand13);
        t.Turn(SEAT_ME, TRUE);
        t.Reply(3, FALSE);
        t.ctl.AutoPlayStep();
        CHECK(t.ports.Lines("send-") == std::vector<std::string>{"send-play 14,1"});
    }
    SUBCASE("following: the beating play found")
    {
        Table t;
        t.Mine({Id(2, DIAMONDS), Id(3, DIAMONDS), Id(9, CLUBS)});
        t.Turn(SEAT_ME, FALSE);
        t.LastPlay({Id(5, HEARTS)});
        t.Reply(3, FALSE);
        t.ctl.AutoPlayStep();
        CHECK(t.ports.Lines("send-") == std::vector<std::string>{"send-play " + std::to_string(Id(9, CLUBS))});
        CHECK(ListOf(t.area.GetLastPlay()) == std::vector<int>{Id(5, HEARTS)});
    }
    SUBCASE("following with nothing that beats: a pass, my hand unselected")
    {
        Table t;
        t.Mine({Id(2, DIAMONDS), Id(3, DIAMONDS)});
        t.Turn(SEAT_ME, FALSE);
        t.LastPlay({Id(5, HEARTS)});
        t.ports.m_nPassNext = 3;
        t.ctl.AutoPlayStep();
        CHECK(t.ports.Lines("send-") == std::vector<std::string>{"send-pass"});
        CHECK(Selected(t.area).empty());
    }
}

TEST_CASE("Automatic play on and off: buttons, the timer at 1 s and at 1 to 3 s on each turn")
{
    Table t;
    t.ctl.OnAutoPlayOn();
    CHECK(t.ctl.IsAutoPlay());
    CHECK(t.ports.Shown() == std::vector<std::string>{"1088@0,573"});
    CHECK(t.ports.m_timers[TABLE_TIMER_AUTO_PLAY] == 1000);
    for (int steps = 0; steps < 3; ++steps) {
        t.ports.m_nRandomSteps = steps;
        PassedNotice passed = {1, 0, FALSE};
        t.ctl.OnPassed(passed);
        CHECK(t.ports.m_timers[TABLE_TIMER_AUTO_PLAY] == static_cast<UINT>(1000 + 1000 * steps));
    }
    // Each tick plays for me while the flag is set.
    t.Mine({Id(2, DIAMONDS)});
    t.LastPlay({Id(5, HEARTS)});
    t.ports.m_nPassNext = 3;
    CHECK(t.ctl.OnTimer(TABLE_TIMER_AUTO_PLAY));
    CHECK(t.ports.Lines("send-pass").size() == 1);

    t.ctl.OnAutoPlayOff();
    CHECK_FALSE(t.ctl.IsAutoPlay());
    CHECK(t.ports.Shown() == std::vector<std::string>{"1087@0,573"});
    CHECK(t.ports.m_timers.count(TABLE_TIMER_AUTO_PLAY) == 0);
    t.Turn(SEAT_ME, FALSE);
    t.ctl.OnTimer(TABLE_TIMER_AUTO_PLAY);
    CHECK(t.ports.Lines("send-pass").size() == 1);
    CHECK(t.ports.Has("repaint-centre"));
}

TEST_CASE("The automatic pass timer passes for me while the game clock runs")
{
    for (BOOL bRunning : {TRUE, FALSE}) {
        CAPTURE(bRunning);
        Table t;
        t.Turn(SEAT_ME, FALSE);
        t.ports.m_nPassNext = 3;
        t.ports.m_bGameRunning = bRunning;
        CHECK(t.ctl.OnTimer(TABLE_TIMER_AUTO_PASS));
        CHECK(t.ports.Has("kill 8"));
        CHECK(t.ports.Lines("send-pass").size() == (bRunning ? 1u : 0u));
    }
}

TEST_CASE("Selection by the mouse: toggles, the same rank, automatic play off outside my hand, the right button")
{
    SUBCASE("a click toggles a card, with a click sound and the play check")
    {
        Table t;
        t.Mine(kHand13);
        t.Turn(SEAT_ME, TRUE);
        const CPoint card1 = t.OnSlot(0);
        t.ctl.OnLButtonDown(card1.x, card1.y);
        CHECK(Selected(t.area) == std::vector<int>{Id(1, DIAMONDS)});
        CHECK(t.ports.IsButtonEnabled(TABLE_BTN_PLAY));
        CHECK(t.ports.At("sound 29010") < t.ports.At("redraw-area 3"));
        const CPoint selected = t.OnSlot(0);
        t.ctl.OnLButtonDown(selected.x, selected.y - 14); // a raised card stands higher
        CHECK(Selected(t.area).empty());
        CHECK_FALSE(t.ports.IsButtonEnabled(TABLE_BTN_PLAY));
    }
    SUBCASE("with the select-same setting, every card of the rank")
    {
        Table t;
        t.ports.m_bSelectSame = TRUE;
        t.Mine(kHand13);
        const CPoint p = t.OnSlot(1);
        t.ctl.OnLButtonDown(p.x, p.y);
        CHECK(SetOf(Selected(t.area)) == std::set<int>{Id(1, DIAMONDS), Id(1, CLUBS)});
    }
    SUBCASE("outside my hand while in play: automatic play off is posted")
    {
        Table t;
        t.Mine(kHand13);
        t.ctl.OnLButtonDown(5, 5);
        CHECK(t.ports.m_log == std::vector<std::string>{"post 1088"});
        t.state.ResetStatus();
        t.ctl.OnLButtonDown(5, 5);
        CHECK(t.ports.m_log.size() == 1);
    }
    SUBCASE("ignored while watching and while dealing")
    {
        for (bool bWatching : {true, false}) {
            Table t;
            t.Mine(kHand13);
            t.ports.m_bWatching = bWatching;
            t.ports.m_bDealing = !bWatching;
            const CPoint p = t.OnSlot(0);
            t.ctl.OnLButtonDown(p.x, p.y);
            CHECK(Selected(t.area).empty());
            CHECK(t.ports.m_log.empty());
        }
    }
    SUBCASE("the right button on a card plays only when the play button is enabled and shown on my turn")
    {
        for (int variant = 0; variant < 3; ++variant) {
            CAPTURE(variant);
            Table t;
            t.Mine(kHand13);
            t.Turn(SEAT_ME, TRUE);
            t.Select({Id(1, DIAMONDS)});
            t.ctl.ShowPassPlayButtons(TRUE);
            t.ports.EnableButton(TABLE_BTN_PLAY, variant != 1);
            if (variant == 2)
                t.ports.ShowButton(TABLE_BTN_PLAY, FALSE);
            t.Reply(3, FALSE);
            const CPoint p = t.OnSlot(5);
            t.ctl.OnRButtonDown(p.x, p.y);
            CHECK(t.ports.Lines("send-play").size() == (variant == 0 ? 1u : 0u));
        }
    }
    SUBCASE("the right button outside my hand clears the selection and ends automatic play")
    {
        Table t;
        t.Mine(kHand13);
        t.ctl.OnAutoPlayOn();
        t.Select({Id(1, DIAMONDS)});
        t.ctl.OnRButtonDown(5, 5);
        CHECK(t.ports.Has("post 1088"));
        CHECK(Selected(t.area).empty());
        CHECK(t.ports.At("post 1088") < t.ports.At("sound 29010"));
        CHECK_FALSE(t.ports.IsButtonEnabled(TABLE_BTN_PLAY));
    }
    SUBCASE("the cursor is the hand over my cards only")
    {
        Table t;
        t.Mine({Id(5, DIAMONDS)}); // one card, in slot 6
        const CPoint on = t.OnSlot(6);
        t.ctl.OnMouseMove(on.x, on.y);
        const CPoint off = t.OnSlot(0);
        t.ctl.OnMouseMove(off.x, off.y);
        CHECK(t.ports.m_log == std::vector<std::string>{"cursor 1", "cursor 0"});
    }
}

TEST_CASE("Start: sent only when idle with the button shown; a failure shows its text and closes")
{
    SUBCASE("accepted")
    {
        Table t;
        t.state.ResetStatus();
        t.ctl.ShowStartButton(TRUE);
        t.ctl.OnBtnStart();
        REQUIRE(t.ports.m_startBody.size() == 32);
        int head[4];
        std::memcpy(head, t.ports.m_startBody.data(), sizeof head);
        CHECK(head[0] == 4242);
        CHECK(head[1] == 7);
        CHECK(head[2] == 12);
        CHECK(std::all_of(t.ports.m_startBody.begin() + 16, t.ports.m_startBody.end(), [](BYTE b) { return b == 0; }));
        CHECK_FALSE(t.ports.IsButtonVisible(TABLE_BTN_START));
        CHECK(t.ports.m_abReady[SEAT_ME]);
        CHECK(t.ports.At("send-start") < t.ports.At("sound 29010"));
    }
    SUBCASE("refused")
    {
        Table t;
        t.state.ResetStatus();
        t.ports.m_bStartOk = FALSE;
        t.ctl.ShowStartButton(TRUE);
        t.ctl.OnBtnStart();
        CHECK(t.ports.Lines("message") == std::vector<std::string>{"message refused"});
        CHECK(t.ports.At("message refused") < t.ports.At("post-close"));
        CHECK(t.ports.IsButtonVisible(TABLE_BTN_START));
    }
    SUBCASE("not idle, button hidden, or watching: nothing")
    {
        for (int variant = 0; variant < 3; ++variant) {
            Table t;
            if (variant != 0)
                t.state.ResetStatus();
            t.ctl.ShowStartButton(variant != 1);
            t.ports.m_bWatching = variant == 2;
            t.ctl.OnBtnStart();
            CHECK_FALSE(t.ports.Has("send-start"));
        }
    }
}

TEST_CASE("The look request: only for a watcher of a hidden hand, with the chat line and the button held 15 s")
{
    Table t;
    t.ports.m_bWatching = TRUE;
    t.area.InitHandSlots(); // a watcher's hand is drawn face down
    t.Mine(std::vector<int>(13, 0));
    t.ports.m_seatName = "Ann<b>";
    t.ctl.OnBtnAskLook();
    CHECK(t.ports.Has("send-look"));
    CHECK(t.ports.m_timers[TABLE_TIMER_LOOK_BUTTON] == 15000);
    CHECK_FALSE(t.ports.IsButtonEnabled(TABLE_BTN_ASK_LOOK));
    CHECK(t.ports.Lines("chat")
        == std::vector<std::string>{
            "chat  <c=2906200>\xc7\xeb\xc7\xf3" "Ann\xa3\xbc" "b>\xb8\xf8\xce\xd2\xbf\xb4\xc5\xc6\r\n"});
    t.ctl.OnTimer(TABLE_TIMER_LOOK_BUTTON);
    CHECK(t.ports.IsButtonEnabled(TABLE_BTN_ASK_LOOK));

    // A face-up hand, an open result dialog, or a player: no request.
    t.area.SetHandHidden(SEAT_ME, FALSE);
    t.ctl.OnBtnAskLook();
    t.area.SetHandHidden(SEAT_ME, TRUE);
    t.ports.m_bResultOpen = TRUE;
    t.ctl.OnBtnAskLook();
    t.ports.m_bResultOpen = FALSE;
    t.ports.m_bWatching = FALSE;
    t.ctl.OnBtnAskLook();
    CHECK(t.ports.Lines("send-look").size() == 1);
}

TEST_CASE("ResetTable: automatic play off, clocks stopped, turn and sort buttons hidden")
{
    Table t;
    t.ctl.OnAutoPlayOn();
    t.ctl.ShowPassPlayButtons(TRUE);
    t.ports.m_log.clear();
    t.ctl.ResetTable();
    CHECK_FALSE(t.ctl.IsAutoPlay());
    CHECK_FALSE(t.ports.m_bGameRunning);
    CHECK(t.ports.Shown().empty());
    CHECK(t.ports.Has("kill 20"));
    CHECK(t.ports.Has("hide-clock 3"));
    CHECK(t.ports.Has("sort-buttons 0"));
    CHECK(t.ports.Has("clear-toggles"));
}
