/*
 * Hands each read and write to the Windows private-profile functions with m_path as the file, so
 * parsing, quoting and defaults follow Windows' own rules.
 */
#include "foundation/IniFileProfile.h"

DWORD CIniFileProfile::Read(LPCSTR section, LPCSTR key, LPCSTR def, char* buffer, DWORD size) const
{
    return GetPrivateProfileStringA(section, key, def, buffer, size, m_path);
}

int CIniFileProfile::ReadInt(LPCSTR section, LPCSTR key, int def) const
{
    return static_cast<int>(GetPrivateProfileIntA(section, key, def, m_path));
}

BOOL CIniFileProfile::Write(LPCSTR section, LPCSTR key, LPCSTR value)
{
    return WritePrivateProfileStringA(section, key, value, m_path);
}
