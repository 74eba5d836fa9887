// Bitmaps taken from another module's resources. The module is mapped only
// as data (its code, entry point included, never runs) and unmapped again
// once the bitmaps are made.
#pragma once

#include "afx/afxtypes.h"

#ifdef _WIN32
#include <windows.h>

// out[i] := the bitmap ids[i] of the module at path, NULL where it has none.
// FALSE (every out NULL) when the module cannot be mapped.
BOOL LoadLibraryBitmaps(LPCSTR path, const UINT* ids, int count, HBITMAP* out);
#endif
