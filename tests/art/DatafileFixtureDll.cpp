// A module with a bitmap and an entry point that leaves a mark in the
// process, so a test can tell whether taking its bitmap ran its code.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        SetEnvironmentVariableA("RILO_DATAFILE_FIXTURE_RAN", "1");
    return TRUE;
}
