/*
 * The stored id tells Stop whether there is a timer to kill, so a second Stop does nothing.
 */
#include "framework/GameClock.h"

UINT CGameClock::Start()
{
    Stop();
    m_nId = m_pTimers->SetClockTimer(TIMER_GAME_CLOCK, GAME_CLOCK_PERIOD_MS);
    return m_nId;
}

void CGameClock::Stop()
{
    if (!m_nId)
        return;
    m_pTimers->KillClockTimer(m_nId);
    m_nId = 0;
}
