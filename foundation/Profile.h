// A settings file as the profile functions read it: sections of "key=value"
// lines, names compared without regard to case, values in code page 936.
// CIniFileProfile is a file on disk, CMemoryProfile one in memory for tests.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"

class CProfile {
public:
    virtual ~CProfile() = default;

    // The key's value without the blanks around it and without one pair of
    // enclosing quotes; def without its trailing blanks when the key has no
    // value. At most capacity - 1 bytes are kept, never half a double-byte
    // character; *cut (when given) tells whether the text was longer. A null
    // section or key reads the empty string.
    CString GetString(LPCSTR section, LPCSTR key, LPCSTR def, DWORD capacity = 1024, BOOL* cut = nullptr) const;

    // The value's leading number (decimal, or 0x/0o/0b prefixed, with an
    // optional sign; what follows is ignored), def when the key has no value
    // or the section or key is null.
    int GetInt(LPCSTR section, LPCSTR key, int def) const;

    // Replaces the key's value or adds the key (and its section). FALSE, and
    // nothing is written, for a null argument or one with a line break (it
    // would make lines of its own), or when the file cannot be written.
    BOOL WriteString(LPCSTR section, LPCSTR key, LPCSTR value);

protected:
    // As the profile functions for one key, with arguments already checked:
    // Read copies at most size - 1 bytes and a NUL into buffer (size >= 1)
    // and answers the bytes copied.
    virtual DWORD Read(LPCSTR section, LPCSTR key, LPCSTR def, char* buffer, DWORD size) const = 0;
    virtual int ReadInt(LPCSTR section, LPCSTR key, int def) const = 0;
    virtual BOOL Write(LPCSTR section, LPCSTR key, LPCSTR value) = 0;
};
