// My turns at the real client's table: the lead chosen by clicks, plays and
// passes after a robot's play, automatic play, and the clocks running out,
// mine and a robot's.
#include "tests/client/RoundScenario.h"

using namespace client;

namespace {
const std::vector<int> kFourTwosAndCard1 = {39, 26, 13, 0, 1};

std::string Joined(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

void CheckNoFaults(RoundScenario& s) { CHECK(s.Faults() == "0"); }
} // namespace

TEST_CASE("A lead chosen by clicks goes out only with card 1, lies centred above my hand, and a robot's clock "
          "running out brings the forced request after the turn and my chair's wait")
{
    RoundScenario s("turn=3 seed=1");
    s.Deal(MyLeadDeal());
    REQUIRE(s.server.Command("table-idle 1") == "ok");
    s.StartRound();
    REQUIRE(s.WaitVisible(ID_PLAY, 20000));
    const RECT pane = s.PaneRect();
    const int w = pane.right;
    const int h = pane.bottom;
    const CPixels before = s.ShotTable("client_lead_before");

    // The four twos without card 1: raised, but no play.
    for (int card : {39, 26, 13, 0})
        s.ClickCard(card);
    const RECT raisedStrip = Rect(w / 2 - 125, h - 24 - 110, 4 * MY_HAND_STEP, CARD_RAISE_PIXELS);
    CHECK_FALSE(Empty(s.WaitChange(before, raisedStrip, "client_lead_selected")));
    Sleep(300);
    CHECK_FALSE(s.Enabled(ID_PLAY));

    s.ClickCard(1);
    // From the click: the robot's clock starts after it.
    DWORD played = 0;
    std::vector<TurnRequest> turns = s.PressPlay(&played);
    CHECK(turns[0].forced == 0);
    CHECK(turns[0].mine == kMyChair);
    CHECK(turns[0].chair == kMyChair);
    CHECK(turns[0].user == kMyUser);
    CHECK(turns[0].type == PLAY_FOUR_PLUS_ONE);
    CHECK(turns[0].cards == kFourTwosAndCard1);

    // My five cards centred above my hand; the clock gone from my seat to
    // the right seat (chair 1, which does not move).
    // The played row's upper part: the turn's buttons lay over its lower part.
    const RECT playedRow = Rect(w / 2 - 119, h - 132 - 24 - 96, 239, CARD_HEIGHT_PIXELS / 2);
    const RECT myClock = Rect(w / 2 - 177, h - 180, 30, 24);
    const RECT rightClock = Rect(w - 10 - 92 - 30, h / 2 - 20 - 12, 30, 24);
    REQUIRE_FALSE(Empty(s.WaitChange(before, rightClock, "client_after_my_play")));
    const CPixels after = s.ShotTable("client_after_my_play");
    const RECT cards = DifferenceBox(before, after, playedRow);
    REQUIRE_FALSE(Empty(cards));
    CHECK(std::abs((cards.left + cards.right) / 2 - w / 2) <= 2);
    CHECK(cards.right - cards.left == 4 * 14 + CARD_WIDTH_PIXELS);
    CHECK_FALSE(Empty(DifferenceBox(before, after, myClock)));
    CHECK_FALSE(Empty(DifferenceBox(before, after, rightClock)));

    // Chair 1's 3 s run out; 7 s later (my chair + 5) the client passes for
    // it, as it neither leads nor holds one card.
    turns = s.WaitTurns(2, 20000, 50);
    const DWORD forced = GetTickCount() - played;
    REQUIRE(turns.size() == 2);
    CHECK(turns[1].forced == 1);
    CHECK(turns[1].type == -1);
    CHECK(turns[1].chair == 1);
    CHECK(turns[1].user == RobotUser(1));
    CHECK(turns[1].mine == kMyChair);
    // The clock's first second may be short: it steps with the game clock's
    // running second.
    CHECK(forced >= (3 - 1 + kMyChair + 5) * 1000);
    CHECK(forced <= (3 + kMyChair + 5) * 1000 + 2500);
    // Accepted: the others pass too and the lead is mine again.
    const DWORD start = GetTickCount();
    while (s.RoundState() != std::vector<std::string>{"ok", "1", "0", "2", "1"} && GetTickCount() - start < 5000)
        Sleep(100);
    CHECK(s.RoundState() == std::vector<std::string>{"ok", "1", "0", "2", "1"});
    CheckNoFaults(s);
}

TEST_CASE("My clock running out: leading, the forced lead card goes out; following, a pass; the second time "
          "automatic play comes on")
{
    RoundScenario s("turn=3 seed=1");
    s.Deal(MyLeadDeal());
    s.StartRound();
    REQUIRE(s.WaitVisible(ID_PLAY, 20000));
    for (int card : kFourTwosAndCard1)
        s.ClickCard(card);
    REQUIRE(s.WaitEnabled(ID_PLAY, true));
    s.ClickButton(ID_PLAY);
    REQUIRE(s.WaitTurns(1, 5000).size() == 1);
    // No robot beats it: the lead is mine again, with 3 s. Then the card of
    // my last slot goes out alone, the three of clubs.
    std::vector<TurnRequest> turns = s.WaitTurns(2, 8000);
    REQUIRE(turns.size() == 2);
    CHECK(turns[1].forced == 0);
    CHECK(turns[1].type == PLAY_SINGLE);
    CHECK(turns[1].cards == std::vector<int>{14});
    CHECK_FALSE(s.Visible(s.TableControl(ID_AUTO_OFF)));
    // A robot beat it: following, my clock runs out again and I pass.
    turns = s.WaitTurns(3, 8000);
    REQUIRE(turns.size() == 3);
    REQUIRE(s.Plays().size() >= 3);
    CHECK(turns[2].type == -1);
    CHECK(turns[2].forced == 0);
    CHECK(turns[2].chair == kMyChair);
    CHECK(s.WaitVisible(ID_AUTO_OFF, 3000));
    CHECK_FALSE(s.Visible(s.TableControl(ID_AUTO_ON)));
    s.ShotTable("client_automatic_play_after_clock_outs");
    CheckNoFaults(s);
}

TEST_CASE("After a robot's lead my buttons appear and automatic play answers with the hint")
{
    RoundScenario s("turn=20 seed=1");
    s.StartAfterRobotLead();
    s.ClickButton(ID_AUTO_ON);
    REQUIRE(s.WaitVisible(ID_AUTO_OFF, 3000));
    // The strict single step from my lowest card: the three of clubs beats
    // the three of diamonds.
    const std::vector<TurnRequest> turns = s.WaitTurns(1, 5000);
    REQUIRE(turns.size() == 1);
    CHECK(turns[0].type == PLAY_SINGLE);
    CHECK(turns[0].cards == std::vector<int>{14});
    const std::vector<std::string> plays = s.Plays();
    REQUIRE(plays.size() >= 2);
    CHECK(plays[1] == "2:1:1:-1:14");
    s.ShotTable("client_automatic_play");
    CheckNoFaults(s);
}

TEST_CASE("A robot's single two of spades makes the client pass by itself within a second")
{
    RoundScenario s("turn=20 seed=1");
    s.StartAfterRobotLead();
    s.ClickCard(26);
    // Nothing but the two of spades beats the two of hearts: chairs 1 and 0
    // pass, chair 3 plays it; my turn starts after my play went out.
    DWORD sent = 0;
    std::vector<TurnRequest> turns = s.PressPlay(nullptr, &sent);
    CHECK(turns[0].cards == std::vector<int>{26});
    turns = s.WaitTurns(2, 3000, 10);
    const DWORD passed = GetTickCount() - sent;
    REQUIRE(turns.size() == 2);
    // (Chair 3 then leads again, as nobody beats its two.)
    std::vector<std::string> plays = s.Plays();
    REQUIRE(plays.size() >= 3);
    plays.resize(3);
    REQUIRE(Joined(plays) == "3:1:L:L:1 2:1:1:-1:26 3:1:1:-1:39");
    CHECK(turns[1].type == -1);
    CHECK(turns[1].forced == 0);
    CHECK(passed <= 1000);
    CheckNoFaults(s);
}

TEST_CASE("Holding one card after a single it beats, the client plays it at once")
{
    // My unbeatable leads (the four twos with card 1, a straight flush),
    // then a low pair; the ace of diamonds stays, which beats every single
    // left but the other aces.
    // My leads have 8 s each; a clock running out later takes as long.
    RoundScenario s("turn=8 seed=1");
    s.Deal(DealAround({0, 1, 2, 12, 13, 15, 16, 17, 18, 19, 26, 39, 28}));
    s.StartRound();
    REQUIRE(s.WaitVisible(ID_PLAY, 20000));
    const std::vector<std::vector<int>> leads = {kFourTwosAndCard1, {19, 18, 17, 16, 15}, {28, 2}};
    for (const std::vector<int>& lead : leads) {
        REQUIRE(s.WaitVisible(ID_PLAY, 10000));
        REQUIRE(s.WaitEnabled(ID_PLAY, false));
        for (int card : lead)
            s.ClickCard(card);
        const std::vector<TurnRequest> turns = s.PressPlay();
        CHECK(turns.back().cards == lead);
        s.Played(lead);
    }
    // My last card goes out with no input at the first single that it
    // beats: right after my turn before (a pass, mine or the clock's).
    std::vector<DWORD> seen;
    std::vector<TurnRequest> turns;
    const DWORD start = GetTickCount();
    while ((turns.empty() || turns.back().cards != std::vector<int>{12}) && GetTickCount() - start < 60000) {
        Sleep(20);
        turns = s.Turns();
        while (seen.size() < turns.size())
            seen.push_back(GetTickCount());
    }
    REQUIRE(turns.size() > 3);
    REQUIRE(turns.back().cards == std::vector<int>{12});
    CHECK(turns.back().type == PLAY_SINGLE);
    CHECK(seen.back() - seen[seen.size() - 2] < 1000);
    const std::vector<std::string> plays = s.Plays();
    const auto mine = std::find(plays.begin(), plays.end(), std::string("2:1:1:-1:12"));
    REQUIRE(mine != plays.end());
    REQUIRE(mine != plays.begin());
    // What it answered: a robot's single.
    CHECK(std::prev(mine)->compare(1, 3, ":1:") == 0);
    CheckNoFaults(s);
}
