// What the art tests share: where the generated files are, and a raw look at
// a module's resources.
#pragma once

#include <windows.h>

#include <string>

inline std::string CardLibraryPath() { return RILO_CARD_LIBRARY; }
inline std::string SkinFolder() { return std::string(RILO_CLIENT_DIR) + "/skins/skin1/"; }
inline std::string FixturePath(const char* name) { return std::string(RILO_ART_DIR) + "/fixtures/" + name; }

// The header of a bitmap resource as it is stored, or null.
inline const BITMAPINFOHEADER* RawBitmapHeader(HMODULE module, UINT id)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    return loaded ? static_cast<const BITMAPINFOHEADER*>(LockResource(loaded)) : nullptr;
}

inline SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    if (!bitmap || GetObjectA(bitmap, sizeof info, &info) != sizeof info)
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}
