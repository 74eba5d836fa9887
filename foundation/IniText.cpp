/*
 * Keeps a settings text as two parallel vectors, the raw lines in m_text and their parsed form in
 * m_lines, which must stay equal in length and order. The constructor splits the bytes into lines
 * and Parse classifies each one. Read, ReadInt and Write reach their line through FindKey, which
 * searches the range given by SectionRange. Write changes both vectors together, and Text joins
 * the raw lines, so untouched lines keep their own spacing.
 */
#include "foundation/IniText.h"

#include <cstring>

namespace {
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

// The blanks are all below 0x40, where code page 936 has no trail bytes, so trimming byte by byte
// cannot split a double-byte character.
std::string Trim(const std::string& s)
{
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && IsBlank(s[begin]))
        ++begin;
    while (end > begin && IsBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal but for the case of ASCII letters; the trail byte of a double-byte
// character is compared as it is.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t p = 0; p < a.size();) {
        const size_t step = afx::CharSize936(a.data(), p, a.size());
        if (step == 2 ? a.compare(p, 2, b, p, 2) != 0 : AsciiLower(a[p]) != AsciiLower(b[p]))
            return false;
        p += step;
    }
    return true;
}

// Index of the last ']' that is a character of its own, or npos.
size_t LastCloseBracket(const std::string& s)
{
    size_t found = std::string::npos;
    for (size_t p = 0; p < s.size(); p += afx::CharSize936(s.data(), p, s.size()))
        if (s[p] == ']')
            found = p;
    return found;
}

// The number as RtlCharToInteger reads it with base 0, wrapping as a ULONG.
int ParseInt(const char* s)
{
    while (*s && static_cast<unsigned char>(*s) <= ' ')
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    unsigned base = 10;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X' || s[1] == 'o' || s[1] == 'O' || s[1] == 'b' || s[1] == 'B')) {
        const char c = AsciiLower(s[1]);
        base = c == 'x' ? 16 : (c == 'o' ? 8 : 2);
        s += 2;
    }
    DWORD n = 0;
    for (;; ++s) {
        const char c = AsciiLower(*s);
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'z')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else
            break;
        if (digit >= base)
            break;
        // Wraps modulo 2^32, so "4294967297" gives 1. Reading stops at the first character that is
        // no digit of the base: "12abc" gives 12 and "0x1F" gives 31.
        n = n * base + digit;
    }
    return static_cast<int>(negative ? 0u - n : n);
}

// The reading size the profile functions give a number.
const DWORD kIntText = 30;
}

CIniText::CIniText(const std::string& bytes)
{
    for (size_t p = 0; p < bytes.size();) {
        size_t end = bytes.find('\n', p);
        const size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        if (end > p && bytes[end - 1] == '\r')
            --end;
        m_text.push_back(bytes.substr(p, end - p));
        m_lines.push_back(Parse(m_text.back()));
        p = next;
    }
}

CIniText::Line CIniText::Parse(const std::string& text)
{
    Line line;
    const std::string s = Trim(text);
    if (s.empty() || s[0] == ';')
        return line;
    if (s[0] == '[') {
        const size_t close = LastCloseBracket(s);
        // The last bracket closes the name, so "[a]b]" names "a]b", and text after it is ignored.
        // Without one the line is parsed as a key.
        if (close != std::string::npos) {
            line.kind = Line::SECTION;
            line.name = s.substr(1, close - 1);
            return line;
        }
    }
    line.kind = Line::KEY;
    const size_t equals = s.find('=');
    line.name = Trim(s.substr(0, equals));
    if (equals != std::string::npos) {
        // hasValue tells "key=" from a bare "key": the first reads as empty text, the second as
        // the default.
        line.hasValue = true;
        line.value = Trim(s.substr(equals + 1));
    }
    return line;
}

bool CIniText::SectionRange(const std::string& name, size_t* begin, size_t* end) const
{
    size_t header = 0;
    bool found = name.empty();
    // The loop steps on before found is tested again, so header ends one line past the match: a
    // section at index 3 begins at 4. An empty name skips the search and means the lines from 0 to
    // the first section.
    if (!found)
        for (; header < m_lines.size() && !found; ++header)
            found = m_lines[header].kind == Line::SECTION && SameName(m_lines[header].name, name);
    if (!found)
        return false;
    *begin = name.empty() ? 0 : header;
    *end = *begin;
    while (*end < m_lines.size() && m_lines[*end].kind != Line::SECTION)
        ++*end;
    return true;
}

long CIniText::FindKey(const std::string& section, const std::string& key) const
{
    size_t begin, end;
    if (!SectionRange(section, &begin, &end))
        return -1;
    for (size_t i = begin; i < end; ++i)
        if (m_lines[i].kind == Line::KEY && SameName(m_lines[i].name, key))
            return static_cast<long>(i);
    return -1;
}

DWORD CIniText::Read(LPCSTR section, LPCSTR key, LPCSTR def, char* buffer, DWORD size) const
{
    if (size == 0)
        return 0;
    buffer[0] = '\0';
    if (!section || !key)
        return 0;
    const long found = FindKey(Trim(section), Trim(key));
    std::string value;
    if (found >= 0 && m_lines[found].hasValue) {
        value = m_lines[found].value;
        const char quote = value.empty() ? '\0' : value[0];
        // One matching pair of quotes is removed, so quoting preserves outer blanks that trimming
        // would have taken; a lone quote stays.
        if (value.size() >= 2 && (quote == '"' || quote == '\'') && value.back() == quote)
            value = value.substr(1, value.size() - 2);
    } else {
        value = def ? def : "";
        // The default loses only its trailing spaces and keeps any quotes.
        while (!value.empty() && value.back() == ' ')
            value.pop_back();
    }
    const size_t n = value.size() < size ? value.size() : size - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

int CIniText::ReadInt(LPCSTR section, LPCSTR key, int def) const
{
    char text[kIntText];
    if (!section || !key)
        return def;
    // An empty value counts as missing here and gives def, while text without digits gives 0.
    return Read(section, key, "", text, sizeof text) == 0 ? def : ParseInt(text);
}

BOOL CIniText::Write(LPCSTR section, LPCSTR key, LPCSTR value)
{
    if (!section || !key || !value)
        return FALSE;
    const std::string name = Trim(section);
    const std::string keyName = Trim(key);
    const long found = FindKey(name, keyName);
    size_t at;
    if (found >= 0) {
        at = static_cast<size_t>(found);
        // The name is taken from the file's line, so its letter case survives; the spacing around
        // '=' does not.
        m_text[at] = m_lines[at].name + "=" + value;
        m_lines[at] = Parse(m_text[at]);
        return TRUE;
    }
    size_t begin, end;
    if (SectionRange(name, &begin, &end)) {
        at = end;
        // Steps back over blank lines so the key joins the others: in "[a]", "x=1", "", "[b]" a
        // new key of a goes in at index 2. Comments are OTHER too, hence the test for empty text.
        while (at > begin && m_lines[at - 1].kind == Line::OTHER && Trim(m_text[at - 1]).empty())
            --at;
    } else {
        m_text.push_back("[" + name + "]");
        m_lines.push_back(Parse(m_text.back()));
        at = m_text.size();
    }
    // m_text goes first because Parse reads the new line from it.
    m_text.insert(m_text.begin() + static_cast<long>(at), keyName + "=" + value);
    m_lines.insert(m_lines.begin() + static_cast<long>(at), Parse(m_text[at]));
    return TRUE;
}

std::string CIniText::Text() const
{
    std::string text;
    for (const std::string& line : m_text)
        text += line + "\r\n";
    return text;
}
