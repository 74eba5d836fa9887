// Counts that show a leak when they do not come back after a test's cycles.
#pragma once

#include <windows.h>

// Threads of this process (Toolhelp), -1 when the snapshot fails.
int CountProcessThreads();

// The highest value among a batch of freshly created handles. Handle slots
// are reused lowest first, so every handle still open below the batch (a
// leak) pushes the value up.
UINT_PTR HandleHighWater();
