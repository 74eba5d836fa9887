// A module whose entry point leaves a mark in the process, so a test can tell
// whether loading it ran it. The link tests add a cursor resource to a copy.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        SetEnvironmentVariableA("RILO_CURSOR_FIXTURE_RAN", "1");
    return TRUE;
}
