/*
 * Creates per-process temporary folders and writes byte-exact files, reporting no failure to the
 * caller.
 */
#include "tests/framework/SkinTestFiles.h"

#include <cstdio>
#include <vector>

std::string MakeTempFolder(const char* name)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string folder = std::string(temp) + name + "-" + std::to_string(GetCurrentProcessId()) + "\\";
    // A reused process id could find an earlier run's folder here.
    RemoveTree(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

