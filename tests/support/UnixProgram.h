// Starts a Unix program (a test peer such as a Python server) from a Win32
// test under Wine. Wine gives back no handle for it: the program must end by
// itself.
#pragma once

// path: the program as a Windows path ("Z:\\usr\\bin\\python3"); commandLine:
// the whole command line, the program first. False when it could not start.
bool StartUnixProgram(const char* path, const char* commandLine);
