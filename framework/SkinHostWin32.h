// The skin manager's real surroundings: the program's folder, the game's
// settings file, the file system and the process's skin library.
#pragma once

#include "foundation/IniFileProfile.h"
#include "framework/SkinHost.h"

class CSkinLibrary;

class CSkinHostWin32 : public CSkinHost {
public:
    // exeFolder ends in a backslash.
    CSkinHostWin32(LPCSTR lpszExeFolder, LPCSTR lpszSettingsPath, CSkinLibrary& library);

    CString GetExeFolder() override { return m_strExeFolder; }
    CProfile& GetSettings() override { return m_settings; }
    BOOL FileExists(LPCSTR path) override;
    void ListFolders(LPCSTR folder, CStringArray& names) override;
    CString ReadSkinString(LPCSTR iniPath, LPCSTR section, LPCSTR key, LPCSTR def, DWORD capacity) override;
    int ReadSkinInt(LPCSTR iniPath, LPCSTR section, LPCSTR key, int def) override;
    int LoadLibrarySkin(LPCSTR iniPath) override;
    void UnloadLibrarySkin() override;

private:
    CString m_strExeFolder;
    CIniFileProfile m_settings;
    CSkinLibrary& m_library;
};
