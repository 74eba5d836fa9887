// A settings file on disk, read afresh on every call. On Windows the profile
// functions do the work; elsewhere CIniText reads the file and a write
// replaces it whole. A missing file reads as empty; writing creates it (not
// its folder).
#pragma once

#include "foundation/Profile.h"

class CIniFileProfile : public CProfile {
public:
    explicit CIniFileProfile(LPCSTR path) : m_path(path) {}

    const CString& GetPath() const { return m_path; }

protected:
    DWORD Read(LPCSTR section, LPCSTR key, LPCSTR def, char* buffer, DWORD size) const override;
    int ReadInt(LPCSTR section, LPCSTR key, int def) const override;
    BOOL Write(LPCSTR section, LPCSTR key, LPCSTR value) override;

private:
    CString m_path;
};
