#include "framework/HallFiles.h"

#include "foundation/Helpers.h"
#include "framework/FrameworkHelpers.h"

#include <cstring>

namespace {
const char kSection[] = "SYSTEM";
}

CString GetHallConfigPath()
{
    char folder[MAX_PATH];
    const UINT n = GetSystemDirectoryA(folder, sizeof folder);
    if (n == 0 || n >= sizeof folder)
        return CString();
    return CString(folder) + "\\dorv.ini";
}

CString GetHallExePath()
{
    const CString config = GetHallConfigPath();
    if (config.IsEmpty())
        return CString();
    // One byte more than a path may have, so that a longer value shows as cut.
    char path[MAX_PATH + 1];
    const DWORD n = GetPrivateProfileStringA(kSection, "ExePath", "", path, sizeof path, config);
    if (n >= MAX_PATH || !IsPlainFullPath(path))
        return CString();
    return CString(path);
}

CString GetHallFolder()
{
    const CString exe = GetHallExePath();
    char folder[MAX_PATH];
    if (exe.IsEmpty() || !ComposePath(exe, PATH_DRIVE | PATH_DIRECTORY, folder, sizeof folder))
        return CString();
    return CString(folder);
}

CString GetAdvertDomainFile()
{
    const CString folder = GetHallFolder();
    if (folder.IsEmpty())
        return CString();
    CString file;
    file.Format("%sShare\\advert\\domain.dat", folder.GetString());
    return file.GetLength() < MAX_PATH ? file : CString();
}

void GetMachineId(char* out)
{
    BYTE addresses[MACHINE_ADDRESS_AREA] = {};
    const int reported = GetEthernetAddresses(addresses, sizeof addresses);
    MachineIdFromAddresses(addresses, reported, out);
}

void MachineIdFromAddresses(const BYTE* addresses, int reported, char* out)
{
    std::memset(out, 0, MACHINE_ID_SIZE);
    const CString config = GetHallConfigPath();
    if (reported > 0)
        FormatMachineId(addresses, out);
    else if (!config.IsEmpty())
        GetPrivateProfileStringA(kSection, "UniqueID", "", out, MACHINE_ID_SIZE, config);
    TrimSpaces(out);
    if (out[0] == '\0') {
        MakeRandomId(out);
        if (!config.IsEmpty())
            WritePrivateProfileStringA(kSection, "UniqueID", out, config);
    }
}
