/*
 * Answers the skin manager with Win32 file searches, INI reads and calls passed on to the skin
 * library. The library is held by reference and must outlive this object. The game's settings keep
 * one profile for the object's life, while a skin's values are read through a temporary profile
 * for the path given at each call.
 */
#include "framework/SkinHostWin32.h"

#include "foundation/Helpers.h"
#include "framework/SkinLibrary.h"

#include <cstring>

CSkinHostWin32::CSkinHostWin32(LPCSTR lpszExeFolder, LPCSTR lpszSettingsPath, CSkinLibrary& library)
    : m_strExeFolder(lpszExeFolder), m_settings(lpszSettingsPath), m_library(library)
{
}

BOOL CSkinHostWin32::FileExists(LPCSTR path) { return PathExists(path, FALSE); }

void CSkinHostWin32::ListFolders(LPCSTR folder, CStringArray& names)
{
    WIN32_FIND_DATAA data;
    // "*.*" also matches names without a dot, and files as well as folders, hence the attribute
    // test below.
    HANDLE find = ::FindFirstFileA(CString(folder) + "*.*", &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        if (std::strcmp(data.cFileName, ".") == 0 || std::strcmp(data.cFileName, "..") == 0)
            continue;
        // Names are appended; what the array already held stays.
        names.Add(data.cFileName);
    } while (::FindNextFileA(find, &data));
    ::FindClose(find);
}

CString CSkinHostWin32::ReadSkinString(LPCSTR iniPath, LPCSTR section, LPCSTR key, LPCSTR def, DWORD capacity)
{
    return CIniFileProfile(iniPath).GetString(section, key, def, capacity);
}

int CSkinHostWin32::ReadSkinInt(LPCSTR iniPath, LPCSTR section, LPCSTR key, int def)
{
    return CIniFileProfile(iniPath).GetInt(section, key, def);
}

int CSkinHostWin32::LoadLibrarySkin(LPCSTR iniPath) { return m_library.Load(iniPath); }

void CSkinHostWin32::UnloadLibrarySkin() { m_library.Unload(); }
