// A settings file that lives in memory, for tests: the same rules as a file.
#pragma once

#include "foundation/IniText.h"
#include "foundation/Profile.h"

#include <string>

class CMemoryProfile : public CProfile {
public:
    explicit CMemoryProfile(const std::string& text = std::string()) : m_ini(text) {}

    // The file as it would be written.
    std::string Text() const { return m_ini.Text(); }

protected:
    DWORD Read(LPCSTR section, LPCSTR key, LPCSTR def, char* buffer, DWORD size) const override
    {
        return m_ini.Read(section, key, def, buffer, size);
    }
    int ReadInt(LPCSTR section, LPCSTR key, int def) const override { return m_ini.ReadInt(section, key, def); }
    BOOL Write(LPCSTR section, LPCSTR key, LPCSTR value) override { return m_ini.Write(section, key, value); }

private:
    CIniText m_ini;
};
