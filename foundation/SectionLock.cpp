/*
 * Maps the lock and the counters to Win32 critical sections and interlocked calls, or to a
 * recursive mutex and atomic built-ins elsewhere. Either way each Enter needs its own Leave on the
 * same thread, and both counter functions answer the new value.
 */
#include "foundation/SectionLock.h"

#ifdef _WIN32
CSectionLock::CSectionLock() { InitializeCriticalSection(&m_section); }
CSectionLock::~CSectionLock() { DeleteCriticalSection(&m_section); }
void CSectionLock::Enter() { EnterCriticalSection(&m_section); }
void CSectionLock::Leave() { LeaveCriticalSection(&m_section); }
LONG CounterIncrement(volatile LONG* counter) { return InterlockedIncrement(counter); }
LONG CounterDecrement(volatile LONG* counter) { return InterlockedDecrement(counter); }
#else
CSectionLock::CSectionLock() = default;
CSectionLock::~CSectionLock() = default;
void CSectionLock::Enter() { m_section.lock(); }
void CSectionLock::Leave() { m_section.unlock(); }
LONG CounterIncrement(volatile LONG* counter) { return __atomic_add_fetch(counter, 1, __ATOMIC_SEQ_CST); }
LONG CounterDecrement(volatile LONG* counter) { return __atomic_sub_fetch(counter, 1, __ATOMIC_SEQ_CST); }
#endif

CCounterHolder::~CCounterHolder()
{
    // A null counter is allowed and leaves nothing to count down.
    if (m_counter)
        CounterDecrement(m_counter);
}
