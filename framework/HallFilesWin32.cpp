/*
 * Binds the portable functions to the hall's configuration file in the system folder and to this
 * machine's network addresses. Each overload builds the file's path anew and opens a profile on it
 * for that one call.
 */
#include "framework/HallFiles.h"

#include "foundation/Helpers.h"
#include "foundation/IniFileProfile.h"


CString GetHallConfigPath()
{
    char folder[MAX_PATH];
    // The result is 0 on failure and the size needed when the buffer is too small; neither leaves
    // a usable path.
    const UINT n = GetSystemDirectoryA(folder, sizeof folder);
    if (n == 0 || n >= sizeof folder)
        return CString();
    return CString(folder) + "\\dorv.ini";
}

CString GetHallExePath()
{
    const CString path = GetHallConfigPath();
    return path.IsEmpty() ? CString() : GetHallExePath(CIniFileProfile(path));
}

CString GetHallFolder()
{
    const CString path = GetHallConfigPath();
    return path.IsEmpty() ? CString() : GetHallFolder(CIniFileProfile(path));
}

CString GetAdvertDomainFile()
{
    const CString path = GetHallConfigPath();
    return path.IsEmpty() ? CString() : GetAdvertDomainFile(CIniFileProfile(path));
}

void MachineIdFromAddresses(const BYTE* addresses, int reported, char* out)
{
    const CString path = GetHallConfigPath();
    CIniFileProfile config(path);
    // Null means no file: a random id is then made but not stored.
    MachineIdFromAddresses(addresses, reported, path.IsEmpty() ? nullptr : &config, out);
}

void GetMachineId(char* out)
{
    // Zeroed because the id is made from the area's leading bytes, whether or not an address
    // filled them.
    BYTE addresses[MACHINE_ADDRESS_AREA] = {};
    const int reported = GetEthernetAddresses(addresses, sizeof addresses);
    MachineIdFromAddresses(addresses, reported, out);
}
