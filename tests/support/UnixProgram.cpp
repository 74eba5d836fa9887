#include "tests/support/UnixProgram.h"

#include <windows.h>

#include <string>

namespace {
struct Launch {
    const char* path;
    std::string commandLine; // CreateProcess may write into it
};

DWORD WINAPI LaunchThread(LPVOID param)
{
    Launch* launch = static_cast<Launch*>(param);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    const BOOL started = CreateProcessA(launch->path, &launch->commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
        nullptr, &si, &pi);
    if (pi.hProcess)
        CloseHandle(pi.hProcess);
    if (pi.hThread)
        CloseHandle(pi.hThread);
    return started ? 1 : 0;
}
}

// Wine, starting a Unix program, at times closes a handle it does not own (a
// socket or the standard output made just before the call). Started from a
// fresh thread, whose stack holds none of the caller's handle values, it never did.
bool StartUnixProgram(const char* path, const char* commandLine)
{
    Launch launch = {path, commandLine};
    HANDLE thread = CreateThread(nullptr, 0, LaunchThread, &launch, 0, nullptr);
    if (!thread)
        return false;
    WaitForSingleObject(thread, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    return code == 1;
}
