/*
 * Implements the profile by parsing the whole file into a temporary CIniText for each call, so no
 * parsed state is kept between calls; Write changes that copy and saves all of it.
 */
#include "foundation/IniFileProfile.h"

#include "foundation/IniText.h"

#include <cstdio>
#include <string>

namespace {
CIniText Load(const CString& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path, "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            bytes.append(chunk, n);
        std::fclose(f);
    }
    return CIniText(bytes);
}
}

DWORD CIniFileProfile::Read(LPCSTR section, LPCSTR key, LPCSTR def, char* buffer, DWORD size) const
{
    return Load(m_path).Read(section, key, def, buffer, size);
}

int CIniFileProfile::ReadInt(LPCSTR section, LPCSTR key, int def) const
{
    return Load(m_path).ReadInt(section, key, def);
}

BOOL CIniFileProfile::Write(LPCSTR section, LPCSTR key, LPCSTR value)
{
    CIniText ini = Load(m_path);
    if (!ini.Write(section, key, value))
        return FALSE;
    // The new text is complete before "wb" truncates the file.
    const std::string text = ini.Text();
    FILE* f = std::fopen(m_path, "wb");
    if (!f)
        return FALSE;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose flushes buffered bytes, so its result counts too; it comes first so that the file is
    // closed even after a short write.
    return std::fclose(f) == 0 && written;
}
