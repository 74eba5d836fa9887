// The table pane's one-second game clock as a state machine over the pane's
// window timers: stopped (id 0) or running (the id SetTimer gave). Starting
// it again restarts the period, so there is never more than one clock.
#pragma once

#include "afx/afxtypes.h"

enum {
    TIMER_GAME_CLOCK = 1000, // the game's own timer ids are all below it
    GAME_CLOCK_PERIOD_MS = 1000,
};

// The window timers the clock runs on.
class IGameClockTimers {
public:
    // The timer's id, 0 when it could not be set.
    virtual UINT SetClockTimer(UINT nId, UINT nElapse) = 0;
    virtual void KillClockTimer(UINT nId) = 0;

protected:
    ~IGameClockTimers() = default;
};

class CGameClock {
public:
    explicit CGameClock(IGameClockTimers* pTimers) : m_pTimers(pTimers) {}

    // Kills a running clock first; answers the new id (0 when it failed).
    UINT Start();
    void Stop();
    UINT GetId() const { return m_nId; }

private:
    IGameClockTimers* m_pTimers;
    UINT m_nId = 0;
};
