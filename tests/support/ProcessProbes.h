// Counts that show a leak when they do not come back after a test's cycles.
#pragma once

#include <windows.h>

#include <map>
#include <string>

// Threads of this process (Toolhelp), -1 when the snapshot fails.
int CountProcessThreads();
// The threads of another process.
int CountProcessThreads(DWORD processId);
// The threads of another process by the module that holds the address each
// started at ("?" when none does): a thread of the system's DLLs lives as
// long as they decide. The process handle needs PROCESS_QUERY_INFORMATION and
// PROCESS_VM_READ. Empty when the threads cannot be read.
std::map<std::string, int> CountProcessThreadsByModule(HANDLE process);

// The highest value among a batch of freshly created handles. Handle slots
// are reused lowest first, so every handle still open below the batch (a
// leak) pushes the value up.
UINT_PTR HandleHighWater();

// The handles a process holds, from the system's handle list (which Wine
// keeps, where GetProcessHandleCount of another process answers 0); -1 when
// the list cannot be read.
int CountProcessHandles(DWORD processId);

// The GDI objects a process holds, read from its GDI handle table (the one
// its PEB names; GetGuiResources answers 0 under Wine). The process handle
// needs PROCESS_QUERY_INFORMATION and PROCESS_VM_READ. -1 when the table
// cannot be read.
int CountProcessGdiObjects(HANDLE process);
// The same table's live objects by the entry's type (as this Wine numbers
// them: 1 DC, 4 region, 8 palette, 9 bitmap, 10 font, 16 brush, ...); empty
// when the table cannot be read.
std::map<int, int> CountProcessGdiObjectsByType(HANDLE process);
