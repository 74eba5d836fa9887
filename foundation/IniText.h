// The text of a settings file, read and changed as the profile functions do,
// byte by byte in code page 936 (a trail byte is never taken for ']'). Lines
// end in CR LF or LF; a line "[name]" starts a section, "key=value" is a key,
// a line starting with ';' is a comment. Lines before the first section
// belong to a section with the empty name. Of repeated sections or keys the
// first counts. Writing keeps every other line as it was and ends every line
// with CR LF.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"

#include <string>
#include <vector>

class CIniText {
public:
    CIniText() = default;
    explicit CIniText(const std::string& bytes);

    // CProfile's rules on this text (a null argument reads or writes nothing).
    DWORD Read(LPCSTR section, LPCSTR key, LPCSTR def, char* buffer, DWORD size) const;
    int ReadInt(LPCSTR section, LPCSTR key, int def) const;

    // Replaces the key's value in place, or adds the key after the last line
    // of its section, or adds the section at the end.
    BOOL Write(LPCSTR section, LPCSTR key, LPCSTR value);

    std::string Text() const;

private:
    struct Line {
        enum Kind { OTHER, SECTION, KEY } kind = OTHER;
        std::string name;  // of the section or key
        std::string value; // of a key with '='
        bool hasValue = false;
    };
    static Line Parse(const std::string& text);
    // The lines [*begin, *end) of the first section named so; false when there is none.
    bool SectionRange(const std::string& name, size_t* begin, size_t* end) const;
    // The line of the key in the first section named so, or -1 (also when there is no section).
    long FindKey(const std::string& section, const std::string& key) const;

    std::vector<std::string> m_text; // each line without its end
    std::vector<Line> m_lines;
};
