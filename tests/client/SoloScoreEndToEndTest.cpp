// A solo round of the real client, and the score board beside the table:
// the holder of both special cards gets the solo buttons in each of their
// layouts, his seat is marked in the banker colour, the round counts four
// times and the board holds the last round and the totals by chair; a
// watcher of that chair sees the same in its own banker colour.
#include "resources/ArtIds.h"
#include "tests/client/TablePictures.h"
#include "tests/client/TwoClientsScenario.h"

#include <algorithm>

using namespace client;

namespace {
// My hand (chair 2) wins alone in three plays nobody can beat: the
// straight flushes 3-7 of diamonds (card 1 opens) and 9-K of spades, then
// the three twos with the two of spades. The other 39 cards go round the
// robots one by one, so no robot holds five of a suit in a row.
std::vector<int> SoloDeal(const std::vector<int>& mine, int chairOfCardOne = -1)
{
    std::vector<int> rest;
    for (int id = 0; id < 52; ++id)
        if (std::find(mine.begin(), mine.end(), id) == mine.end())
            rest.push_back(id);
    std::vector<std::vector<int>> hands(4);
    hands[kMyChair] = mine;
    const int robots[] = {0, 1, 3};
    for (size_t i = 0; i < rest.size(); ++i)
        hands[robots[i % 3]].push_back(rest[i]);
    if (chairOfCardOne >= 0 && chairOfCardOne != kMyChair) {
        // Card 1 is not in my hand: give it to that robot, in exchange for one of his.
        for (int c : robots) {
            auto one = std::find(hands[c].begin(), hands[c].end(), 1);
            if (one != hands[c].end() && c != chairOfCardOne) {
                std::swap(*one, hands[chairOfCardOne].back());
                break;
            }
        }
    }
    std::vector<int> deal;
    for (const std::vector<int>& hand : hands)
        deal.insert(deal.end(), hand.begin(), hand.end());
    return deal;
}

std::string DealCommand(const std::vector<int>& deal)
{
    std::string command = "table-deal";
    for (int id : deal)
        command += " " + std::to_string(id);
    return command;
}

// A button's left edge and top in the table pane.
POINT ButtonAt(SidePanesScenario& s, int id)
{
    const RECT r = RectInParent(ToWindow(s.TableControl(id)));
    return POINT{r.left, r.top};
}

// My hand, sorted high to low, lies from the pane's middle - 125 in 15-px
// steps; a click 5 px into a card's visible strip picks it.
void ClickMyCard(SidePanesScenario& s, int slot)
{
    RECT r;
    GetClientRect(s.TableWindow(), &r);
    s.ClickTable(r.right / 2 - 125 + 15 * slot + 5, r.bottom - 80);
    Sleep(150);
}

// The buttons of one layout: each one's left edge, all on the row 184 px above the bottom.
void CheckButtonRow(SidePanesScenario& s, const std::vector<std::pair<int, int>>& lefts, int height)
{
    for (const std::pair<int, int>& button : lefts) {
        CAPTURE(button.first);
        const POINT at = ButtonAt(s, button.first);
        CHECK(at.x == button.second);
        CHECK(at.y == height - 184);
    }
}

// The client started from its copy with the deal, the round started by my
// start button; back once the button with the id shows. The table pane's size.
SIZE StartDealt(SidePanesScenario& s, const CClientCopy& copy, const std::vector<int>& deal, int shownId)
{
    REQUIRE(s.server.Command(DealCommand(deal)) == "ok");
    s.StartFrame(s.FullRecord(false, 0), copy.Exe());
    s.EnterWithRobots();
    s.PressStart();
    REQUIRE(s.WaitVisible(shownId, 15000));
    RECT table;
    GetClientRect(s.TableWindow(), &table);
    return SIZE{table.right, table.bottom};
}

// How many plays of the round the stand-in took from my chair.
int MyPlays(SidePanesScenario& s)
{
    int n = 0;
    for (const std::string& play : Words(s.server.Command("table-plays 1")))
        n += play.compare(0, 2, std::to_string(kMyChair) + ":") == 0 ? 1 : 0;
    return n;
}

void PlaySlots(SidePanesScenario& s, int first, int last)
{
    const int before = MyPlays(s);
    REQUIRE(s.WaitVisible(ID_PLAY, 15000));
    for (int slot = first; slot <= last; ++slot)
        ClickMyCard(s, slot);
    REQUIRE(WaitUntil([&] { return IsWindowEnabled(ToWindow(s.TableControl(ID_PLAY))) != 0; }, 5000));
    s.ClickWindow(ToWindow(s.TableControl(ID_PLAY)));
    REQUIRE(WaitUntil([&] { return MyPlays(s) == before + 1; }, 5000));
}

// Card 1 and both special cards: three plays nobody beats.
const std::vector<int> kSoloHand = {1, 2, 3, 4, 5, 46, 47, 48, 49, 50, 13, 26, 39};

// My solo hand played out by the mouse, until the stand-in ends the round.
void PlaySoloHand(SidePanesScenario& s)
{
    PlaySlots(s, 8, 12);
    PlaySlots(s, 5, 9);
    PlaySlots(s, 5, 7);
    REQUIRE(WaitUntil([&] { return s.server.Command("table-round").compare(0, 7, "ok 1 1 ") == 0; }));
}

// The result dialog's rows as "name=score", once all four are filled.
std::vector<std::string> ResultRows(SidePanesScenario& s)
{
    std::vector<std::string> scores;
    WaitUntil([&] {
        const HWND result = s.WaitDialogWith(1090, 0);
        const HWND rows = result ? GetDlgItem(result, 1090) : ToWindow(s.hall.Child(s.frame, 1090).window);
        scores.clear();
        for (int row = 0; rows && row < 4; ++row)
            scores.push_back(s.ListText(rows, row, 0) + "=" + s.ListText(rows, row, 1));
        return scores.size() == 4 && scores[3].back() != '=';
    });
    return scores;
}
const std::vector<std::string> kFourTimes = {"Robot0=-4", "Robot1=-4", "Tester= 12", "Robot3=-4"};

// The table as the client shows it once my seat's plate is in the banker
// colour and the picture holds still (the same twice); it is saved under the name.
CPixels WaitBankerPlate(SidePanesScenario& s, COLORREF banker, const std::string& name)
{
    CPixels shot, last;
    CHECK(WaitUntil([&] {
        last = shot;
        shot = s.ShotTable(name);
        return CountColour(shot, PixelOf(banker)) > 200 && shot.bgra == last.bgra;
    }));
    return shot;
}

// Both special-card marks beside my seat's plate, which the banker colour
// fills inside its black frame: the first 140 px left of the plate and 45
// px above its bottom, the second 55 px on and drawn over it; their
// pictures' white shows the table through. The same places of the table
// before the declaration show neither.
void CheckSoloMarks(const CPixels& before, const CPixels& after, COLORREF banker, const std::string& exe)
{
    RECT plate = {after.width, after.height, -1, -1};
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (after.At(x, y) == banker) {
                plate.left = std::min<LONG>(plate.left, x - 1);
                plate.top = std::min<LONG>(plate.top, y - 1);
                plate.right = std::max<LONG>(plate.right, x + 2);
                plate.bottom = std::max<LONG>(plate.bottom, y + 2);
            }
    CAPTURE(plate.left);
    CAPTURE(plate.top);
    CAPTURE(plate.right);
    CAPTURE(plate.bottom);
    REQUIRE(plate.right - plate.left == 220);
    REQUIRE(plate.bottom - plate.top == 24);
    const POINT a = {plate.left - 140, plate.bottom - 45};
    const CPixels markA = ProgramPicture(exe, IDB_MARK_A), markB = ProgramPicture(exe, IDB_MARK_B);
    CHECK(KeyedMismatches(after, a.x, a.y, markA, 0, 55, 45, kWhiteKey) == 0);
    CHECK(KeyedMismatches(after, a.x + 55, a.y, markB, 0, 60, 45, kWhiteKey) == 0);
    CHECK(KeyedMismatches(before, a.x, a.y, markA, 0, 55, 45, kWhiteKey) > 500);
    CHECK(KeyedMismatches(before, a.x + 55, a.y, markB, 0, 60, 45, kWhiteKey) > 500);
}
} // namespace

TEST_CASE("Solo: the buttons with my first turn, the banker colour, four times the score and the score board")
{
    CClientCopy copy("solo");
    const COLORREF banker = RGB(0x20, 0xA0, 0x60);
    copy.SetSetting("BankerColor", static_cast<int>(banker));
    SidePanesScenario s;
    // Card 1 is mine: the solo choices beside the play button, with my first turn.
    const SIZE size = StartDealt(s, copy, SoloDeal(kSoloHand), ID_SOLO_1);
    const int w = size.cx, h = size.cy;
    CheckButtonRow(s, {{ID_SOLO_1, w / 2 - 126}, {ID_SOLO_2, w / 2 - 35}, {ID_PLAY, w / 2 + 55}}, h);
    CHECK_FALSE(s.Visible(s.TableControl(ID_SOLO_0)));
    CHECK_FALSE(s.Visible(s.TableControl(ID_PASS)));
    const CPixels offered = s.ShotTable("client_solo_offered");
    CHECK(CountColour(offered, PixelOf(banker)) == 0);

    // I declare: my seat's plate turns to the banker colour.
    s.ClickWindow(ToWindow(s.TableControl(ID_SOLO_1)));
    REQUIRE(WaitUntil([&] { return !s.Visible(s.TableControl(ID_SOLO_1)); }));
    CheckSoloMarks(offered, WaitBankerPlate(s, banker, "client_solo_declared"), banker, copy.Exe());
    CHECK(s.server.Command("table-round").compare(0, 5, "ok 1 ") == 0);

    // Three plays, each unbeaten, and the round is mine at four times the
    // base: 12 for me, -4 for each of the others.
    PlaySoloHand(s);
    HWND board = nullptr;
    REQUIRE(WaitUntil([&] { return (board = s.ScoreList()) && s.ListText(board, 2, 1) == "12"; }));
    CHECK(ResultRows(s) == kFourTimes);
    Sleep(300);
    s.ShotTable("client_solo_over");
    CHECK(s.server.Command("table-faults").compare(0, 4, "ok 0") == 0);

    // The score board by chair: the last round and the totals.
    const std::vector<std::vector<std::string>> expected = {
        {"Robot0", "-4", "-4"}, {"Robot1", "-4", "-4"}, {"Tester", "12", "12"}, {"Robot3", "-4", "-4"}};
    for (int chair = 0; chair < 4; ++chair)
        for (int column = 0; column < 3; ++column) {
            CAPTURE(chair);
            CAPTURE(column);
            CHECK(s.ListText(board, chair, column) == expected[chair][column]);
        }
    // A chair left empty gives an empty row.
    s.server.Command("notify player-left uid=" + std::to_string(RobotUser(1)) + " chair=1 table=12");
    REQUIRE(WaitUntil([&] { return (board = s.ScoreList()) && s.ListText(board, 1, 0).empty(); }));
    CHECK(s.ListText(board, 1, 1).empty());
    CHECK(s.ListText(board, 1, 2).empty());
    CHECK(s.ListText(board, 2, 0) == "Tester");
    CHECK(s.ListText(board, 2, 1) == "0"); // a departure clears the values

    // The mouse over the second tab shows the board; five seconds after it left, the page again.
    CHECK_FALSE(IsWindowVisible(s.ScoreList()));
    POINT tab = {90, 8};
    ClientToScreen(s.Advert(), &tab);
    MouseTo(tab.x, tab.y);
    REQUIRE(WaitUntil([&] { return (board = s.ScoreList()) && IsWindowVisible(board); }, 3000));
    const DWORD shownAt = GetTickCount();
    POINT away = {20, 20};
    ClientToScreen(s.TableWindow(), &away);
    MouseTo(away.x, away.y);
    Sleep(300);
    s.Shot(std::to_string(reinterpret_cast<UINT_PTR>(s.Advert())), "client_score_board");
    REQUIRE(WaitUntil([&] { return !IsWindowVisible(s.ScoreList()); }, 9000));
    const DWORD after = GetTickCount() - shownAt;
    CAPTURE(after);
    CHECK(after > 4000);
}

TEST_CASE("Solo: the three choices while another opens, then the four buttons on my first turn")
{
    CClientCopy copy("solo-late");
    SidePanesScenario s;
    // The robot at chair 0 opens with card 1, and waits until told.
    REQUIRE(s.server.Command("table-idle 0") == "ok");
    const SIZE size = StartDealt(s, copy, SoloDeal({6, 7, 8, 9, 10, 46, 47, 48, 49, 50, 13, 26, 39}, 0), ID_SOLO_0);
    const int w = size.cx, h = size.cy;
    CheckButtonRow(s, {{ID_SOLO_1, w / 2 - 126}, {ID_SOLO_2, w / 2 - 35}, {ID_SOLO_0, w / 2 + 55}}, h);
    CHECK_FALSE(s.Visible(s.TableControl(ID_PLAY)));
    s.ShotTable("client_solo_three");

    // The robots play; my turn comes with my 13 cards: solo, decline, pass, play.
    REQUIRE(s.server.Command("table-idle -") == "ok");
    REQUIRE(s.WaitVisible(ID_PLAY, 15000));
    CheckButtonRow(s, {{ID_SOLO_1, w / 2 - 172}, {ID_SOLO_2, w / 2 - 81}, {ID_PASS, w / 2 + 10}, {ID_PLAY, w / 2 + 101}}, h);
    CHECK_FALSE(s.Visible(s.TableControl(ID_SOLO_0)));
    s.ShotTable("client_solo_four");
    CHECK(s.server.Command("table-faults").compare(0, 4, "ok 0") == 0);
}

TEST_CASE("Solo: the declaration by a real click seen by the player and by a watcher of the chair, each in its colour")
{
    TwoClientsScenario s("solo-seen");
    const COLORREF mine = RGB(0x20, 0xA0, 0x60), theirs = RGB(0xC0, 0x40, 0x90);
    s.playerCopy.SetSetting("BankerColor", static_cast<int>(mine));
    s.watcherCopy.SetSetting("BankerColor", static_cast<int>(theirs));
    REQUIRE(s.server.Command(DealCommand(SoloDeal(kSoloHand))) == "ok");
    s.StartBoth();
    s.Front(s.player);
    s.PressStart();
    REQUIRE(s.WaitVisible(ID_SOLO_1, 15000));
    const CPixels playerBefore = s.ShotTable("client_solo_seen_player_offered");
    CHECK(CountColour(playerBefore, PixelOf(mine)) == 0);
    s.Front(s.watcher);
    const CPixels watcherBefore = s.ShotTable("client_solo_seen_watcher_offered");
    CHECK(CountColour(watcherBefore, PixelOf(theirs)) == 0);

    // The player declares by the mouse.
    s.Front(s.player);
    s.ClickWindow(ToWindow(s.TableControl(ID_SOLO_1)));
    REQUIRE(WaitUntil([&] { return !s.Visible(s.TableControl(ID_SOLO_1)); }));
    const CPixels played = WaitBankerPlate(s, mine, "client_solo_seen_player");
    CheckSoloMarks(playerBefore, played, mine, s.playerCopy.Exe());
    CHECK(CountColour(played, PixelOf(theirs)) == 0);
    s.Front(s.watcher);
    const CPixels watched = WaitBankerPlate(s, theirs, "client_solo_seen_watcher");
    CheckSoloMarks(watcherBefore, watched, theirs, s.watcherCopy.Exe());
    CHECK(CountColour(watched, PixelOf(mine)) == 0);

    // The round at four times the base, on both.
    s.Front(s.player);
    PlaySoloHand(s);
    CHECK(ResultRows(s) == kFourTimes);
    s.Use(s.watcher);
    CHECK(ResultRows(s) == kFourTimes);
    CHECK(s.server.Command("table-faults").compare(0, 4, "ok 0") == 0);

    // With the result the plate, both marks and the base-score badge stay,
    // also when a client's window was covered by the other and painted again.
    const auto stays = [&](const Client& c, COLORREF banker, const CPixels& before, const CClientCopy& copy,
                           const std::string& name) {
        s.Front(c);
        const CPixels over = WaitBankerPlate(s, banker, name);
        CheckSoloMarks(before, over, banker, copy.Exe());
        CHECK(KeyedMismatches(over, 3, 6, ProgramPicture(copy.Exe(), IDB_BADGE_LABELS), 0, 33, 17, kWhiteKey) == 0);
    };
    stays(s.watcher, theirs, watcherBefore, s.watcherCopy, "client_solo_seen_watcher_over");
    stays(s.player, mine, playerBefore, s.playerCopy, "client_solo_seen_player_over");
}
