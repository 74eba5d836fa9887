/*
 * Checks arguments and cuts long values in front of the virtual Read, ReadInt and Write, so that a
 * derived profile gets only non-null names.
 */
#include "foundation/Profile.h"

#include <cstring>
#include <vector>

namespace {
bool IsOneLine(LPCSTR text) { return text && !std::strpbrk(text, "\r\n"); }
}

CString CProfile::GetString(LPCSTR section, LPCSTR key, LPCSTR def, DWORD capacity, BOOL* cut) const
{
    if (cut)
        *cut = FALSE;
    if (!section || !key || capacity == 0)
        return CString();
    // One byte more than asked, so that a longer value shows as cut.
    std::vector<char> buffer(static_cast<size_t>(capacity) + 1);
    const DWORD n = Read(section, key, def, buffer.data(), capacity + 1);
    // With capacity 5, Read may copy 5 bytes: up to 4 are the whole value, while 5 mean it was
    // longer, and CutLength936 shortens it to at most 4.
    if (n < capacity)
        return CString(buffer.data(), static_cast<int>(n));
    if (cut)
        *cut = TRUE;
    return CString(buffer.data(), static_cast<int>(afx::CutLength936(buffer.data(), n, capacity - 1)));
}

int CProfile::GetInt(LPCSTR section, LPCSTR key, int def) const
{
    return section && key ? ReadInt(section, key, def) : def;
}

BOOL CProfile::WriteString(LPCSTR section, LPCSTR key, LPCSTR value)
{
    if (!IsOneLine(section) || !IsOneLine(key) || !IsOneLine(value))
        return FALSE;
    return Write(section, key, value);
}
