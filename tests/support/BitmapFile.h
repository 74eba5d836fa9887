// Picture files that fixtures write for the code under test to load.
#pragma once

#include <windows.h>

#include <string>

// Writes a width x height 24-bit BMP of one colour; false when it cannot.
bool WriteBmpFile(const std::string& path, int width, int height, COLORREF colour);
