// A Win32 program that does nothing: what Wine needs to start and end a
// program, beside which the client's start-up is measured.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
