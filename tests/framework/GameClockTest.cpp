/*
 * Runs CGameClock against a fake timer backend and checks what the clock asks of it. The fake logs
 * set and kill calls in one list, so their order can be compared, and keeps the running ids apart
 * from that log. One case follows start, restart and stop, and the other makes the set fail during
 * a restart.
 */
#include "framework/GameClock.h"

#include <doctest.h>

#include <set>
#include <string>
#include <vector>

namespace {
// Window timers as Win32 keeps them: an id is set (again) or killed; a
// failure gives 0.
class CFakeTimers : public IGameClockTimers {
public:
    UINT SetClockTimer(UINT nId, UINT nElapse) override
    {
        // Logged ahead of the failure check, so a refused set still appears in calls.
        calls.push_back("set " + std::to_string(nId) + " " + std::to_string(nElapse));
        if (fail)
            return 0;
        running.insert(nId);
        return nId;
    }
    void KillClockTimer(UINT nId) override
    {
        calls.push_back("kill " + std::to_string(nId));
        running.erase(nId);
    }
    std::set<UINT> running;
    std::vector<std::string> calls;
    bool fail = false;
};
} // namespace

TEST_CASE("The game clock: start runs one timer 1000 every second, a second start restarts it, stop stops it")
{
    CFakeTimers timers;
    CGameClock clock(&timers);
    CHECK(clock.GetId() == 0);
    clock.Stop(); // nothing runs: nothing to kill
    CHECK(timers.calls.empty());

    CHECK(clock.Start() == 1000);
    CHECK(clock.GetId() == 1000);
    CHECK(clock.Start() == 1000);
    CHECK(timers.running == std::set<UINT>{1000});
    CHECK(timers.calls == std::vector<std::string>{"set 1000 1000", "kill 1000", "set 1000 1000"});

    clock.Stop();
    CHECK(clock.GetId() == 0);
    CHECK(timers.running.empty());
    clock.Stop();
    CHECK(timers.calls.size() == 4);
}

TEST_CASE("A clock whose timer cannot be set is stopped")
{
    CFakeTimers timers;
    CGameClock clock(&timers);
    REQUIRE(clock.Start() == 1000);
    timers.fail = true;
    CHECK(clock.Start() == 0);
    CHECK(clock.GetId() == 0);
    CHECK(timers.running.empty());
    clock.Stop();
    // The failed restart logged "kill 1000" and then this set; the clock's id is 0 by now, so Stop
    // adds no second kill.
    CHECK(timers.calls.back() == "set 1000 1000");
}
