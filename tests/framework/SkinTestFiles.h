// Skin folders for the Win32 tests: a temporary tree with skin.ini files and
// bitmaps written by the test itself.
#pragma once

#include "tests/support/BitmapFile.h"
#include "tests/support/TestFolders.h"

#include <windows.h>

#include <string>

// A new empty folder under the temporary folder, with a trailing backslash.
std::string MakeTempFolder(const char* name);
void WriteTextFile(const std::string& path, const std::string& text);
