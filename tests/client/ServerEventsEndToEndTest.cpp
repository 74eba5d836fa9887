// The real client's answers to what the server does at the table: a play
// it hands back once or twice, a table status it refuses, and the game
// notifications it pushes (solo, cards laid open, hand updates, the seat
// marks cleared, the table's end).
#include "tests/client/RoundScenario.h"

using namespace client;

namespace {

// Leads the pair of threes with card 1 by clicks; back once the play went out.
void LeadPairOfThrees(RoundScenario& s)
{
    REQUIRE(s.WaitVisible(ID_PLAY, 20000));
    s.ClickCard(14);
    s.ClickCard(1);
    REQUIRE(s.WaitEnabled(ID_PLAY, true));
    s.ClickButton(ID_PLAY);
}

std::vector<int> Sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}
} // namespace

TEST_CASE("A play handed back once is made again with the returned cards selected")
{
    RoundScenario s("turn=20 seed=1");
    s.Deal(MyLeadDeal());
    // The stand-in hands my play back with the three of clubs and card 1.
    REQUIRE(s.server.Command("table-return 14 1") == "ok");
    s.StartRound();
    REQUIRE(s.WaitVisible(ID_PLAY, 20000));
    // My three threes: card 1, the clubs and the hearts.
    for (int card : {27, 14, 1})
        s.ClickCard(card);
    REQUIRE(s.WaitEnabled(ID_PLAY, true));
    s.ClickButton(ID_PLAY);
    const std::vector<TurnRequest> turns = s.WaitTurns(2, 5000);
    REQUIRE(turns.size() == 2);
    CHECK(Sorted(turns[0].cards) == std::vector<int>{1, 14, 27});
    CHECK(Sorted(turns[1].cards) == std::vector<int>{1, 14});
    CHECK(turns[1].type == PLAY_PAIR);
    const std::vector<std::string> plays = s.Plays();
    REQUIRE_FALSE(plays.empty());
    CHECK(plays[0] == "2:2:L:L:14,1");
    CHECK(s.RequestsOf(REQ_TABLE_STATUS).empty());
    Sleep(500);
    CHECK(s.Turns().size() == 2);
    CHECK(s.Faults() == "0");
}

TEST_CASE("A play handed back twice makes the client ask for the table and take it from the answer")
{
    RoundScenario s("turn=20 seed=1");
    s.Deal(MyLeadDeal());
    REQUIRE(s.server.Command("table-return times=2") == "ok");
    s.StartRound();
    LeadPairOfThrees(s);
    const std::vector<Request> status = s.WaitRequests(REQ_TABLE_STATUS, 1, 5000);
    REQUIRE(status.size() == 1);
    const std::vector<TurnRequest> turns = s.Turns();
    REQUIRE(turns.size() == 2);
    CHECK(turns[0].cards == turns[1].cards);
    CHECK(s.Plays().empty());
    // The table from the status: my lead still, my 13 cards, my buttons.
    CHECK(s.WaitVisible(ID_PLAY, 5000));
    s.ClickCard(14);
    s.ClickCard(1);
    REQUIRE(s.WaitEnabled(ID_PLAY, true));
    s.ClickButton(ID_PLAY);
    REQUIRE(s.WaitTurns(3, 5000).size() == 3);
    const std::vector<std::string> plays = s.Plays();
    REQUIRE_FALSE(plays.empty());
    CHECK(plays[0] == "2:2:L:L:14,1");
    CHECK(s.Faults() == "0");
}

TEST_CASE("When the table status is refused after a play handed back twice the client starts itself again")
{
    RoundScenario s("turn=20 seed=1");
    s.Deal(MyLeadDeal());
    REQUIRE(s.server.Command("table-return times=2") == "ok");
    REQUIRE(s.server.Command("table-status fail") == "ok");
    s.StartRound();
    const std::string logged = s.hall.Command("count");
    LeadPairOfThrees(s);
    REQUIRE(s.WaitRequests(REQ_TABLE_STATUS, 1, 5000).size() == 1);
    // The first process ends, a new one registers its own frame with the hall.
    CHECK(s.WaitExit(15000) != "running");
    const std::vector<std::string> count = Words(logged);
    REQUIRE(count.size() == 2);
    const std::string registered = s.hall.WaitLog("\"0x9105\"", std::stoul(count[1]), 30000);
    REQUIRE_FALSE(registered.empty());
    const std::string frame = std::to_string(Number(registered, "wParam"));
    CHECK(frame != s.frame);
    // The new process is none of the hall's children: it ends here, before
    // the next case copies the card library over the one it has loaded.
    DWORD relaunched = 0;
    GetWindowThreadProcessId(ToWindow(frame), &relaunched);
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, relaunched);
    REQUIRE(process != nullptr);
    TerminateProcess(process, 0);
    CHECK(WaitForSingleObject(process, 10000) == WAIT_OBJECT_0);
    CloseHandle(process);
}

namespace {
// Started with my turn after chair 3's lead; the table's picture then.
CPixels AtMyFirstTurn(RoundScenario& s)
{
    s.StartAfterRobotLead();
    Sleep(500);
    return s.ShotTable("client_events_before");
}

// How many clients the stand-in pushed the notification to, -1 when it refused.
int Push(RoundScenario& s, const std::string& what)
{
    const std::vector<std::string> answer = Words(s.server.Command("table-push " + what));
    return answer.size() == 4 && answer[0] == "ok" ? std::stoi(answer[3]) : -1;
}
} // namespace

TEST_CASE("A declared solo marks that seat with both special cards")
{
    RoundScenario s("turn=20 seed=1");
    const CPixels before = AtMyFirstTurn(s);
    const RECT pane = s.PaneRect();
    // Right of the top seat's plate, below it.
    const RECT marks = Rect(pane.right / 2 + 110, 24, 160, 80);
    REQUIRE(Push(s, "solo-declared chair=0") == 1);
    const RECT box = s.WaitChange(before, marks, "client_solo_declared");
    REQUIRE_FALSE(Empty(box));
    // Two marks side by side, one mark's step apart.
    CHECK(box.right - box.left > 100);
}

TEST_CASE("Cards laid open show at their seat and hold the table for 2 s")
{
    RoundScenario s("turn=20 seed=1");
    const CPixels before = AtMyFirstTurn(s);
    const RECT pane = s.PaneRect();
    const int w = pane.right;
    const int h = pane.bottom;
    // Chair 1 (the right seat), then chair 0 (the top seat) lay cards open.
    const RECT right = Rect(w - 68 - 24 - 10 - 239, h / 2 - 20 - 48, 239, 96);
    const RECT top = Rect(w / 2 - 119, 10 + 24 + 68, 239, 96);
    const DWORD pushedAt = GetTickCount();
    REQUIRE(Push(s, "cards-shown chair=1 ids=44,45") == 1);
    REQUIRE(Push(s, "cards-shown chair=0 ids=46") == 1);
    DWORD rightAt = 0;
    DWORD topAt = 0;
    const RECT rightBox = s.WaitChange(before, right, "client_cards_shown_right", 5000, &rightAt);
    REQUIRE_FALSE(Empty(rightBox));
    CHECK(rightBox.right - rightBox.left == 14 + CARD_WIDTH_PIXELS);
    const RECT topBox = s.WaitChange(before, top, "client_cards_shown_top", 6000, &topAt);
    REQUIRE_FALSE(Empty(topBox));
    CHECK(topBox.right - topBox.left == CARD_WIDTH_PIXELS);
    // The first shows during its pause; the second only after it.
    CHECK(rightAt - pushedAt < 2000);
    CHECK(topAt - pushedAt >= 2000 - 20);
    CHECK(topAt - pushedAt <= 5000);
}

TEST_CASE("A hand update of another count is ignored; one of the seat's count opens that hand")
{
    RoundScenario s("turn=20 seed=1");
    const CPixels before = AtMyFirstTurn(s);
    const RECT pane = s.PaneRect();
    // The right seat's hand along the right edge.
    const RECT hand = Rect(pane.right - 24 - 68, 60, 68, pane.bottom - 260);
    REQUIRE(Push(s, "hand-updated chair=1 ids=2,3,4,15,16,17,27,28,29,30,35,36") == 1);
    CHECK(Empty(s.WaitChange(before, hand, "client_hand_update_ignored", 1500)));
    REQUIRE(Push(s, "hand-updated chair=1") == 1);
    const RECT box = s.WaitChange(before, hand, "client_hand_update_applied");
    REQUIRE_FALSE(Empty(box));
    // Open and spread: taller than the tight stack of backs.
    CHECK(box.bottom - box.top > 12 * 12);
}

TEST_CASE("The seat marks cleared before a deal show the wait for the others")
{
    // A second player is awaited, so my ready mark stays before any deal.
    RoundScenario s("turn=20 humans=2");
    s.StartClient();
    s.EnterWithRobots();
    const CPixels fresh = s.ShotTable("client_marks_fresh");
    s.PressStart();
    const RECT pane = s.PaneRect();
    const RECT all = Rect(0, 0, pane.right, pane.bottom);
    REQUIRE_FALSE(Empty(s.WaitChange(fresh, all, "client_marks_ready")));
    Sleep(500);
    const CPixels ready = s.ShotTable("client_marks_ready");
    REQUIRE(Push(s, "seat-marks-clear") == 1);
    // The wait's bar, centred below the table's middle.
    const RECT box = s.WaitChange(ready, all, "client_marks_cleared");
    REQUIRE_FALSE(Empty(box));
    CHECK(std::abs((box.left + box.right) / 2 - pane.right / 2) <= 2);
    CHECK(box.top > pane.bottom / 2);
}

TEST_CASE("The table's end shows whose leaving ended it, forced or not, then the client closes")
{
    struct Case {
        const char* push;
        std::string text;
    };
    const Case cases[] = {
        {"table-over chair=1 forced=0", " \xd2\xd1\xbe\xad\xc0\xeb\xbf\xaa\xa3\xac\xd3\xce\xcf\xb7\xbd\xe1\xca\xf8\xa1\xa3"},
        {"table-over chair=1 forced=1 score=-5 silver=-200",
            " \xd2\xd1\xbe\xad\xc7\xbf\xd0\xd0\xcd\xcb\xb3\xf6\xa3\xac\xd3\xce\xcf\xb7\xbd\xe1\xca\xf8\xa1\xa3"
            "(\xbf\xdb\xb3\xfd" "200\xc1\xbd,5\xb7\xd6)"},
    };
    for (const Case& c : cases) {
        const std::string push = c.push;
        CAPTURE(push);
        RoundScenario s("turn=20");
        s.StartClient();
        s.EnterWithRobots();
        // Not seated yet (no ready sent): to this client alone.
        REQUIRE(s.server.Command("notify " + push).compare(0, 2, "ok") == 0);
        const std::string box = s.WaitBox();
        REQUIRE_FALSE(box.empty());
        const std::string text = BoxText(s, box);
        CHECK(text.compare(0, 6, "Robot1") == 0);
        CHECK(text.size() >= c.text.size());
        CHECK(text.substr(text.size() - std::min(text.size(), c.text.size())) == c.text);
        REQUIRE(s.hall.Ok("close " + box));
        CHECK(s.WaitExit(10000) != "running");
    }
}
