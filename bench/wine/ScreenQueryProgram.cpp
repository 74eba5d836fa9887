// A Win32 program that only asks for the screen's height, as the client's
// application object does first: what Wine needs to start its display
// driver on top of an empty program.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return GetSystemMetrics(SM_CYSCREEN) > 0 ? 0 : 1; }
