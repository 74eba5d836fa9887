/*
 * Maps the module, loads its bitmaps one by one and unmaps it.
 */
#include "framework/ResourceLibrary.h"

BOOL LoadLibraryBitmaps(LPCSTR path, const UINT* ids, int count, HBITMAP* out)
{
    // Cleared first, so the early return leaves every entry NULL.
    for (int i = 0; i < count; ++i)
        out[i] = nullptr;
    HMODULE module = path ? ::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE) : nullptr;
    if (!module)
        return FALSE;
    for (int i = 0; i < count; ++i)
        out[i] = ::LoadBitmapA(module, MAKEINTRESOURCEA(ids[i]));
    ::FreeLibrary(module);
    return TRUE;
}
