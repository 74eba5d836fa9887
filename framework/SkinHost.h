// What the skin manager needs from its surroundings: the program's folder,
// the game's settings file, the skins' files and folders, and the skin
// library. CSkinHostWin32 gives the real ones; tests give their own.
#pragma once

#include "afx/AfxArray.h"
#include "afx/AfxString.h"
#include "foundation/Profile.h"

class CSkinHost {
public:
    virtual ~CSkinHost() = default;

    // Ends in a backslash.
    virtual CString GetExeFolder() = 0;
    virtual CProfile& GetSettings() = 0;
    virtual BOOL FileExists(LPCSTR path) = 0;
    // The names of the folder's subfolders (not "." or ".."), in the file
    // system's order; the folder ends in a backslash.
    virtual void ListFolders(LPCSTR folder, CStringArray& names) = 0;
    // A key of a skin's "skin.ini" (the profile rules apply).
    virtual CString ReadSkinString(LPCSTR iniPath, LPCSTR section, LPCSTR key, LPCSTR def, DWORD capacity) = 0;
    virtual int ReadSkinInt(LPCSTR iniPath, LPCSTR section, LPCSTR key, int def) = 0;
    // The skin library's load (its result) and unload.
    virtual int LoadLibrarySkin(LPCSTR iniPath) = 0;
    virtual void UnloadLibrarySkin() = 0;
};
