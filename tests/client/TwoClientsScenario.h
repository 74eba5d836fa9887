// Two real clients at one chair: its player and a watcher of it, each run
// from a folder of its own (so each has its own Rilo.ini), both started by
// the hall stand-in and served by one server stand-in. The scenario's
// helpers act on the client last used or brought to the front.
#pragma once

#include "tests/client/SidePanesScenario.h"

#include <string>

namespace client {
const int kWatcherUser = 1003;
const char kWatcherName[] = "Looker";

// One of the two clients: its main window and process, for the scenario's helpers.
struct Client {
    std::string frame;
    std::string pid;
};

struct TwoClientsScenario : SidePanesScenario {
    CClientCopy playerCopy;
    CClientCopy watcherCopy;
    Client player, watcher;

    explicit TwoClientsScenario(const std::string& tag) : playerCopy(tag + "-player"), watcherCopy(tag + "-watcher") {}

    void Use(const Client& c)
    {
        frame = c.frame;
        pid = c.pid;
    }
    // The client's frame brought in front of the other one, as a user
    // brings a window forward, before the mouse or a picture goes to it
    // (the screen shows the window that is in front).
    void Front(const Client& c)
    {
        Use(c);
        const HWND h = ToWindow(frame);
        REQUIRE(WaitUntil([&] {
            SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetForegroundWindow(h);
            RECT r;
            GetWindowRect(h, &r);
            const POINT middle = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            Sleep(100);
            return GetAncestor(WindowFromPoint(middle), GA_ROOT) == h;
        }, 5000));
    }
    // Both clients entered, with the robots at the other chairs; the player
    // knows the watcher from the hall's list (unwelcome if so marked) and
    // the watcher the player. The deal and the table's settings are given
    // before. Back with the player in use.
    void StartBoth(bool unwelcome = false)
    {
        StartFrame(FullRecord(false, 0), playerCopy.Exe());
        player = {frame, pid};
        EnterSetup mine;
        PlayerRecord looker = harness::Record(kWatcherUser, kMyChair, true, kWatcherName);
        looker.unwelcomeMark = unwelcome ? 1 : 0;
        mine.others.push_back(looker);
        EnterAs(mine);

        const size_t logged = hall.LogCount();
        Start(FullRecord(true, 0, "", kWatcherUser), watcherCopy.Exe());
        const std::string registered = hall.WaitLog("\"0x9105\"", logged, 20000);
        REQUIRE_FALSE(registered.empty());
        frame = std::to_string(Number(registered, "wParam"));
        watcher = {frame, pid};
        EnterSetup theirs;
        theirs.watcher = true;
        theirs.myUser = kWatcherUser;
        theirs.myName = kWatcherName;
        theirs.others.push_back(harness::Record(kMyUser, kMyChair, false, "Tester"));
        EnterAs(theirs);
        REQUIRE(WaitUntil([&] { return server.Command("table-watchers") == "ok 1 2:1003:0"; }));
        Use(player);
    }
    void EnterAs(EnterSetup setup)
    {
        setup.robots = true;
        REQUIRE(hall.Ok("send " + frame + " 1 " + HexOf(EnterPayload(setup))));
        REQUIRE(WaitUntil([&] { return !ChatText().empty(); }, 15000));
    }
};
} // namespace client
