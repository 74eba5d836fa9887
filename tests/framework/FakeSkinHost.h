// A program folder in memory for the skin manager's tests.
#pragma once

#include "framework/SkinManager.h"

#include "foundation/MemoryProfile.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A program folder in memory: the files that exist, the skins folder's
// subfolders in the file system's order, and the skin.ini files' contents.
class CFakeSkinHost : public CSkinHost {
public:
    CMemoryProfile settings;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    // Keyed by the full path of the skin.ini, spelled exactly as AddSkin builds it.
    std::map<std::string, std::unique_ptr<CMemoryProfile>> inis;
    // The ini paths in the order they were loaded, so that a test can check both which and how
    // often.
    std::vector<std::string> loaded;
    int unloads = 0;

    CString GetExeFolder() override { return "C:\\Game\\"; }
    CProfile& GetSettings() override { return settings; }
    // An exact comparison: unlike the Windows file system, it tells upper from lower case.
    BOOL FileExists(LPCSTR path) override
    {
        for (const auto& f : files)
            if (f == path)
                return TRUE;
        return FALSE;
    }
    void ListFolders(LPCSTR folder, CStringArray& names) override
    {
        // Only this spelling, with the closing backslash, lists anything; another folder leaves
        // names as it was.
        if (std::string(folder) == "C:\\Game\\skins\\")
            for (const auto& f : folders)
                names.Add(f.c_str());
    }
    // For an unknown file an empty profile answers, so the default passes through the same
    // GetString, capacity included.
    CString ReadSkinString(LPCSTR iniPath, LPCSTR section, LPCSTR key, LPCSTR def, DWORD capacity) override
    {
        auto it = inis.find(iniPath);
        return it == inis.end() ? CMemoryProfile().GetString(section, key, def, capacity)
                                : it->second->GetString(section, key, def, capacity);
    }
    int ReadSkinInt(LPCSTR iniPath, LPCSTR section, LPCSTR key, int def) override
    {
        auto it = inis.find(iniPath);
        return it == inis.end() ? def : it->second->GetInt(section, key, def);
    }
    int LoadLibrarySkin(LPCSTR iniPath) override
    {
        loaded.push_back(iniPath);
        return 77;
    }
    void UnloadLibrarySkin() override { ++unloads; }

    // Enters the folder, the file and its contents under one path, so that listing, existence
    // check and reading agree. Adding a folder twice lists it twice but keeps only the later
    // contents.
    void AddSkin(const std::string& folder, const std::string& ini)
    {
        folders.push_back(folder);
        const std::string path = "C:\\Game\\skins\\" + folder + "\\skin.ini";
        files.push_back(path);
        inis[path] = std::make_unique<CMemoryProfile>(ini);
    }
};
