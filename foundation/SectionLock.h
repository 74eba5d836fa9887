// A critical section owned by the object that guards its data, with scoped
// holders that leave it (or count down) on every way out of a scope.
#pragma once

#include "afx/afxtypes.h"

#ifndef _WIN32
#include <mutex>
#endif

class CSectionLock {
public:
    CSectionLock();
    ~CSectionLock();
    CSectionLock(const CSectionLock&) = delete;
    CSectionLock& operator=(const CSectionLock&) = delete;

    void Enter();
    void Leave();

private:
#ifdef _WIN32
    CRITICAL_SECTION m_section;
#else
    std::recursive_mutex m_section; // a critical section may be entered again by its owner
#endif
};

// Holds a section from construction to the end of the scope.
class CSectionHolder {
public:
    explicit CSectionHolder(CSectionLock* section) : m_section(section)
    {
        if (m_section)
            m_section->Enter();
    }
    ~CSectionHolder()
    {
        if (m_section)
            m_section->Leave();
    }
    CSectionHolder(const CSectionHolder&) = delete;
    CSectionHolder& operator=(const CSectionHolder&) = delete;

private:
    CSectionLock* m_section;
};

// Decrements an interlocked counter at the end of the scope; the caller has
// incremented it (for example, the number of senders inside a connection).
class CCounterHolder {
public:
    explicit CCounterHolder(volatile LONG* counter) : m_counter(counter) {}
    ~CCounterHolder();
    CCounterHolder(const CCounterHolder&) = delete;
    CCounterHolder& operator=(const CCounterHolder&) = delete;

private:
    volatile LONG* m_counter;
};

LONG CounterIncrement(volatile LONG* counter);
LONG CounterDecrement(volatile LONG* counter);
