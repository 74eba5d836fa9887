/*
 * Connects the hand-off record to Windows: it reads this process's command line into a record and
 * starts a program with a prepared line. A relaunch finds its own executable, formats the record
 * and passes both on, stopping at the first step that fails.
 */
#include "framework/HandOff.h"

#include <string>

BOOL ReadHandOffCommandLine(int defaultPort, HandOffRecord* record)
{
    return ParseHandOffRecord(GetCommandLineA(), defaultPort, record);
}

BOOL StartWithCommandLine(LPCSTR program, LPCSTR line, int showCommand, HANDLE* process)
{
    if (process)
        *process = nullptr;
    if (!program || !line)
        return FALSE;
    std::string writable = line; // CreateProcess may write into the line
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    // Without this flag Windows ignores wShowWindow.
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(program, &writable[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return FALSE;
    // Closing these handles does not end the new process; it only gives up our references.
    CloseHandle(pi.hThread);
    if (process)
        *process = pi.hProcess;
    else
        CloseHandle(pi.hProcess);
    return TRUE;
}

BOOL RelaunchWithRecord(const HandOffRecord& record, const HallEnterInfo& info)
{
    char program[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, program, sizeof program);
    // A result equal to the buffer size means the path was cut.
    if (n == 0 || n >= sizeof program)
        return FALSE;
    CString line;
    if (!FormatRelaunchRecord(record, info, &line))
        return FALSE;
    return StartWithCommandLine(program, line, SW_SHOWMAXIMIZED);
}
