// Two real clients at one chair: its player and a watcher of it, both
// started by the hall stand-in from folders of their own and served by one
// server stand-in. The watcher asks to see the hand; the player's answer
// turns it face up, later plays come off it, and the player's menu item
// turns it face down again.
#include "tests/client/TwoClientsScenario.h"

#include <algorithm>

using namespace client;

namespace {
const int kLookButton = 1056;
const int kLookAgree = 1017;
const int kLookRefuse = 1018;
const int kLookToggle = 32782;

// Chair 0 opens with card 1, the one play it has with it (no other three,
// no four, no other diamond); the turn goes on to chair 3, then to me. I
// hold the three twos and beat any single with the two of spades; the
// robots at 1 and 3 get the rest.
std::string LookDeal()
{
    const std::vector<int> mine = {39, 26, 13, 14, 27, 40, 2, 15, 28, 41, 5, 6, 7};
    std::vector<std::vector<int>> hands(4);
    hands[kMyChair] = mine;
    hands[0].push_back(1);
    int next = 0;
    for (int id = 0; id < 52; ++id) {
        if (id == 1 || std::find(mine.begin(), mine.end(), id) != mine.end())
            continue;
        if (id >= 13 && hands[0].size() < 13)
            hands[0].push_back(id);
        else
            hands[next++ % 2 ? 3 : 1].push_back(id);
    }
    std::string command = "table-deal";
    for (const std::vector<int>& hand : hands)
        for (int id : hand)
            command += " " + std::to_string(id);
    return command;
}

struct LookScenario : TwoClientsScenario {
    LookScenario() : TwoClientsScenario("look") {}

    // Both clients entered before the round; my turn waits until the look is answered.
    void StartLook(bool unwelcome)
    {
        REQUIRE(server.Command("table-config turn=90 first-turn=90") == "ok");
        REQUIRE(server.Command(LookDeal()) == "ok");
        REQUIRE(server.Command("table-idle 3") == "ok");
        StartBoth(unwelcome);
    }
    // The round runs and waits at chair 3, the robot before me.
    bool WaitMyTurnHeld()
    {
        std::string round;
        const bool held = WaitUntil([&] {
            const std::vector<std::string> w = Words(round = server.Command("table-round"));
            return w.size() == 5 && w[1] == "1" && w[2] == "0" && w[3] == "3";
        }, 15000);
        CAPTURE(round);
        CAPTURE(server.Command("table-plays 1"));
        CHECK(held);
        return held;
    }
    // The bright pixels of my hand's place at the bottom of a client's
    // table: card faces are white, card backs are not.
    int HandWhite(const Client& c, const std::string& name)
    {
        Front(c); // the screen shows the window that is in front
        const CPixels table = ShotTable(name);
        RECT hand = {table.width / 2 - 125, table.height - 134, table.width / 2 + 126, table.height - 24};
        int n = 0;
        for (int y = hand.top; y < hand.bottom; ++y)
            for (int x = hand.left; x < hand.right; ++x)
                n += (table.At(x, y) & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
        return n;
    }
    HWND LookPopUp(DWORD timeoutMs)
    {
        Use(player);
        return WaitDialogWith(kLookAgree, timeoutMs);
    }
    // The watcher presses "look" by the mouse.
    void AskToLook()
    {
        Front(watcher);
        REQUIRE(WaitVisible(kLookButton, 15000));
        const HWND button = ToWindow(TableControl(kLookButton));
        REQUIRE(WaitUntil([&] { return IsWindowEnabled(button) != 0; }));
        const int asks = static_cast<int>(RequestsOfWatcher(221050));
        RECT r;
        GetWindowRect(button, &r);
        const POINT middle = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        HWND under = nullptr;
        const bool reached = WaitUntil([&] {
            Front(watcher);
            return (under = WindowFromPoint(middle)) == button;
        }, 5000);
        char under_class[64] = {};
        GetClassNameA(under, under_class, sizeof under_class);
        CAPTURE(under_class);
        CAPTURE(GetDlgCtrlID(under));
        REQUIRE(reached);
        ClickWindow(button);
        REQUIRE(WaitUntil([&] { return RequestsOfWatcher(221050) == static_cast<size_t>(asks + 1); }));
    }
    size_t RequestsOfWatcher(int id)
    {
        size_t n = 0;
        const std::vector<std::string> count = Words(server.Command("on 2 requests"));
        const int total = count.size() == 2 ? std::stoi(count[1]) : 0;
        for (int i = 1; i <= total; ++i) {
            const std::vector<std::string> r = Words(server.Command("on 2 request " + std::to_string(i) + " 1000"));
            n += r.size() == 5 && std::stoi(r[2]) == id ? 1 : 0;
        }
        return n;
    }
};
} // namespace

TEST_CASE("Look: the watcher asks, the player agrees, the hand shows face up and loses its plays; the menu forbids it")
{
    LookScenario s;
    s.StartLook(false);
    s.Front(s.player);
    s.PressStart();
    REQUIRE(s.WaitMyTurnHeld());
    s.Use(s.watcher);
    REQUIRE(s.WaitVisible(kLookButton, 15000));
    const int hidden = s.HandWhite(s.watcher, "client_look_watcher_before");

    s.AskToLook();
    const DWORD askedAt = GetTickCount();
    CHECK_FALSE(IsWindowEnabled(ToWindow(s.TableControl(kLookButton))));
    const HWND popUp = s.LookPopUp(10000);
    REQUIRE(popUp);
    // It slides in: the picture waits until it stands still.
    RECT was = {}, now = {};
    REQUIRE(WaitUntil([&] {
        was = now;
        Sleep(200);
        GetWindowRect(popUp, &now);
        return EqualRect(&was, &now) != 0;
    }));
    const CPixels pop = s.ShotTopLevel(popUp, "client_look_popup");
    CHECK(pop.CountOtherThan(RECT{0, 0, pop.width, pop.height}, pop.At(1, 1)) > 100);
    // Both links lie inside the pop-up, their text drawn dark on it, and
    // the mouse reaches "agree".
    RECT inPopUp;
    GetWindowRect(popUp, &inPopUp);
    for (const int link : {kLookAgree, kLookRefuse}) {
        CAPTURE(link);
        RECT r;
        REQUIRE(GetWindowRect(GetDlgItem(popUp, link), &r));
        CHECK(r.left > inPopUp.left);
        CHECK(r.top > inPopUp.top);
        CHECK(r.right <= inPopUp.right);
        CHECK(r.bottom <= inPopUp.bottom);
        OffsetRect(&r, -inPopUp.left, -inPopUp.top);
        CHECK(pop.CountDarkerThanLeft(r) > 40);
    }
    const HWND agree = GetDlgItem(popUp, kLookAgree);
    RECT a;
    GetWindowRect(agree, &a);
    CHECK(WindowFromPoint(POINT{(a.left + a.right) / 2, (a.top + a.bottom) / 2}) == agree);
    s.ClickWindow(agree);
    REQUIRE(WaitUntil([&] { return s.server.Command("table-watchers") == "ok 1 2:1003:1"; }));
    int shown = 0;
    REQUIRE(WaitUntil([&] { return (shown = s.HandWhite(s.watcher, "client_look_watcher_allowed")) > hidden + 3000; }));
    CAPTURE(hidden);
    CAPTURE(shown);

    // My turn comes; my two of spades (my highest card, the first of my hand) comes off the watched hand.
    REQUIRE(s.server.Command("table-idle -") == "ok");
    s.Front(s.player);
    REQUIRE(s.WaitVisible(ID_PLAY, 15000));
    RECT table;
    GetClientRect(s.TableWindow(), &table);
    s.ClickTable(table.right / 2 - 125 + 5, table.bottom - 80);
    REQUIRE(WaitUntil([&] { return IsWindowEnabled(ToWindow(s.TableControl(ID_PLAY))) != 0; }));
    s.ClickWindow(ToWindow(s.TableControl(ID_PLAY)));
    REQUIRE(WaitUntil([&] {
        for (const std::string& play : Words(s.server.Command("table-plays 1")))
            if (play.compare(0, 2, "2:") == 0 && play.size() > 3 && play.substr(play.size() - 3) == ":39")
                return true;
        return false;
    }));
    int fewer = 0;
    REQUIRE(WaitUntil([&] {
        fewer = s.HandWhite(s.watcher, "client_look_watcher_played");
        return fewer < shown - 500 && fewer > hidden + 3000;
    }));

    // The player's menu item forbids it again: the row's menu opened and
    // closed, then its command (another process cannot pick a menu item).
    s.Use(s.player);
    const HWND players = s.Players();
    HWND list = nullptr;
    for (const CHallStandIn::Control& c : s.hall.Children(std::to_string(reinterpret_cast<UINT_PTR>(players))))
        if (c.className == "SysListView32")
            list = ToWindow(c.window);
    REQUIRE(list);
    int row = -1;
    for (int r = 0; r < 8 && row < 0; ++r)
        if (s.ListText(list, r, 0) == kWatcherName)
            row = r;
    REQUIRE(row >= 0);
    HWND header = GetWindow(list, GW_CHILD);
    RECT head = {};
    GetWindowRect(header, &head);
    POINT onRow = {60, (head.bottom - head.top) + 33 * row + 16};
    ClientToScreen(list, &onRow);
    PostMessageA(players, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(onRow.x, onRow.y));
    std::string menu;
    REQUIRE(WaitUntil([&] { return !(menu = s.VisibleWindow("#32768")).empty(); }, 5000));
    REQUIRE(s.hall.Ok("post " + menu + " " + std::to_string(WM_KEYDOWN) + " " + std::to_string(VK_ESCAPE)));
    REQUIRE(WaitUntil([&] { return s.VisibleWindow("#32768").empty(); }, 5000));
    REQUIRE(s.hall.Ok("post " + std::to_string(reinterpret_cast<UINT_PTR>(players)) + " " + std::to_string(WM_COMMAND) + " " +
        std::to_string(kLookToggle)));
    REQUIRE(WaitUntil([&] { return s.server.Command("table-watchers") == "ok 1 2:1003:0"; }));
    int again = 0;
    REQUIRE(WaitUntil([&] { return (again = s.HandWhite(s.watcher, "client_look_watcher_forbidden")) < hidden + 1000; }));

    // The watcher's button comes back 15 s after it was pressed.
    s.Use(s.watcher);
    const HWND button = ToWindow(s.TableControl(kLookButton));
    REQUIRE(WaitUntil([&] { return IsWindowEnabled(button) != 0; }, 20000));
    const DWORD back = GetTickCount() - askedAt;
    CAPTURE(back);
    CHECK(back > 14000);
    CHECK(s.server.Command("table-faults").compare(0, 4, "ok 0") == 0);
}

TEST_CASE("Look: no pop-up when the player rejects look requests or the watcher is unwelcome")
{
    for (const bool unwelcome : {false, true}) {
        CAPTURE(unwelcome);
        LookScenario s;
        if (!unwelcome)
            s.playerCopy.SetSetting("RejectKanPaiAsk", 1);
        s.StartLook(unwelcome);
        s.Front(s.player);
        s.PressStart();
        REQUIRE(s.WaitMyTurnHeld());
        s.AskToLook();
        CHECK_FALSE(s.LookPopUp(3000));
        CHECK(s.server.Command("table-watchers") == "ok 1 2:1003:0");
    }
}
