// Temporary folders of the Win32 tests.
#pragma once

#include <string>

// Removes the folder (its path ends with a backslash) and everything under it.
void RemoveTree(const std::string& folder);
