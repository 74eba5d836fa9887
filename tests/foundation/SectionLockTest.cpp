/*
 * Checks that both scope guards undo their work on a normal exit and when an exception unwinds the
 * scope.
 */
#include "foundation/SectionLock.h"

#include <doctest.h>

#include <stdexcept>
#include <thread>
#include <vector>

TEST_CASE("CSectionHolder leaves the section on every way out")
{
    CSectionLock lock;
    // A plain long, guarded by the lock alone; lost updates would leave it below 4 * 20000.
    long total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                try {
                    CSectionHolder hold(&lock);
                    // Counted before the throw, so iterations that leave by exception are included
                    // in the total.
                    ++total;
                    if (i % 1000 == 0)
                        throw std::runtime_error("leave by exception");
                } catch (const std::runtime_error&) {
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    CHECK(total == 80000);

    // Entered again by its owner, as a critical section may be.
    CSectionHolder outer(&lock);
    CSectionHolder inner(&lock);
}

TEST_CASE("CCounterHolder counts down at the end of its scope")
{
    volatile LONG senders = 0;
    {
        // The holder only counts down, so the caller must count up first.
        CounterIncrement(&senders);
        CCounterHolder hold(&senders);
        CHECK(senders == 1);
    }
    CHECK(senders == 0);
    try {
        CounterIncrement(&senders);
        CCounterHolder hold(&senders);
        throw 1;
    } catch (int) {
    }
    CHECK(senders == 0);
}
