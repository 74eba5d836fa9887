#include "tests/support/ProcessProbes.h"

#include <tlhelp32.h>

int CountProcessThreads()
{
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return -1;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snap, &entry); more; more = Thread32Next(snap, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snap);
    return count;
}

UINT_PTR HandleHighWater()
{
    HANDLE batch[64];
    UINT_PTR high = 0;
    for (HANDLE& h : batch) {
        h = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (reinterpret_cast<UINT_PTR>(h) > high)
            high = reinterpret_cast<UINT_PTR>(h);
    }
    for (HANDLE h : batch)
        CloseHandle(h);
    return high;
}
