/*
 * The string's operations over one std::string of code page 936 bytes, with every length and index
 * counted in bytes. Whether a byte is a character of its own or the second half of a pair can only
 * be known by walking from the start, so the searches and case changes step with CharSize936 from
 * offset 0 or from a boundary NextBoundary found that way. The cutting functions clamp their
 * arguments instead of failing. Text written through GetBuffer needs ReleaseBuffer afterwards to
 * set the length.
 */
#include "afx/AfxString.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Plain range tests, so the result does not depend on the locale and bytes from 0x80 up come back
// unchanged.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}

bool CString::IsBoundary(size_t i) const
{
    size_t p = 0;
    while (p < i)
        p += afx::CharSize936(m_s.data(), p, m_s.size());
    return p == i;
}

// Rounds up: with a one-byte letter followed by a two-byte character, i = 2 lies inside the pair,
// p goes 0, 1, 3 and the answer is 3. An i past the end gives the length.
size_t CString::NextBoundary(size_t i) const
{
    size_t p = 0;
    while (p < i && p < m_s.size())
        p += afx::CharSize936(m_s.data(), p, m_s.size());
    return p;
}

int CString::Compare(LPCSTR text) const { return std::strcmp(m_s.c_str(), text ? text : ""); }

int CString::CompareNoCase(LPCSTR text) const
{
    // Only single-byte letters fold: a trail byte is part of its character.
    const char* a = m_s.c_str();
    const char* b = text ? text : "";
    for (size_t p = 0;;) {
        // Equal so far, so p starts a character in both.
        const size_t step = afx::CharSize936(a, p, m_s.size());
        for (size_t i = p; i < p + step; ++i) {
            // Compared as unsigned, so bytes from 0x80 up sort after ASCII whatever the sign of
            // char. The terminator ends the loop: when both strings reach it together the result
            // is 0.
            const unsigned char ca = static_cast<unsigned char>(step == 1 ? AsciiLower(a[i]) : a[i]);
            const unsigned char cb = static_cast<unsigned char>(step == 1 ? AsciiLower(b[i]) : b[i]);
            if (ca != cb || ca == 0)
                return ca < cb ? -1 : (ca > cb ? 1 : 0);
        }
        p += step;
    }
}

CString CString::Left(int count) const
{
    if (count <= 0)
        return CString();
    return CString(m_s.c_str(), count < GetLength() ? count : GetLength());
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    if (first < 0)
        first = 0;
    if (first >= GetLength() || count <= 0)
        return CString();
    // Subtracting from the length, rather than adding first and count, cannot overflow. For
    // "abcdef", Mid(4, 10) becomes two bytes, "ef"; Mid(first) relies on this cut when it passes
    // the whole length.
    if (count > GetLength() - first)
        count = GetLength() - first;
    return CString(m_s.c_str() + first, count);
}

CString CString::Right(int count) const
{
    if (count <= 0)
        return CString();
    if (count >= GetLength())
        return *this;
    return CString(m_s.c_str() + GetLength() - count, count);
}

int CString::Find(char ch, int start) const
{
    if (start < 0)
        start = 0;
    for (size_t p = NextBoundary(static_cast<size_t>(start)); p < m_s.size();) {
        const size_t step = afx::CharSize936(m_s.data(), p, m_s.size());
        // A trail byte can have the value of an ASCII character such as a backslash, so only
        // one-byte characters may match.
        if (step == 1 && m_s[p] == ch)
            return static_cast<int>(p);
        p += step;
    }
    return -1;
}

int CString::Find(LPCSTR sub, int start) const
{
    if (!sub || start < 0 || start > GetLength())
        return -1;
    const size_t n = std::strlen(sub);
    // An empty sub matches at once, giving the boundary at or after start, even at the very end. A
    // sub longer than what is left ends the loop with -1.
    for (size_t p = NextBoundary(static_cast<size_t>(start)); p + n <= m_s.size();) {
        if (m_s.compare(p, n, sub) == 0)
            return static_cast<int>(p);
        p += afx::CharSize936(m_s.data(), p, m_s.size());
    }
    return -1;
}

// Walks forward and keeps the last hit, because a byte met from the end does not tell whether it
// is a trail byte.
int CString::ReverseFind(char ch) const
{
    int found = -1;
    for (size_t p = 0; p < m_s.size();) {
        const size_t step = afx::CharSize936(m_s.data(), p, m_s.size());
        if (step == 1 && m_s[p] == ch)
            found = static_cast<int>(p);
        p += step;
    }
    return found;
}

void CString::MakeUpper()
{
    // The step jumps over trail bytes, some of which have the values of letters; changing one
    // would turn its character into another.
    for (size_t p = 0; p < m_s.size(); p += afx::CharSize936(m_s.data(), p, m_s.size()))
        if (!afx::IsLeadByte936(static_cast<unsigned char>(m_s[p])))
            m_s[p] = AsciiUpper(m_s[p]);
}

void CString::MakeLower()
{
    for (size_t p = 0; p < m_s.size(); p += afx::CharSize936(m_s.data(), p, m_s.size()))
        if (!afx::IsLeadByte936(static_cast<unsigned char>(m_s[p])))
            m_s[p] = AsciiLower(m_s[p]);
}

void CString::TrimLeft()
{
    size_t p = 0;
    while (p < m_s.size() && IsSpace(m_s[p]))
        ++p;
    m_s.erase(0, p);
}

void CString::TrimRight()
{
    // Trail bytes are 0x40 or above, so a white-space byte always stands alone.
    size_t n = m_s.size();
    while (n > 0 && IsSpace(m_s[n - 1]))
        --n;
    m_s.resize(n);
}

int CString::Replace(LPCSTR from, LPCSTR to)
{
    if (!from || !*from)
        return 0;
    const std::string replacement = to ? to : "";
    const size_t n = std::strlen(from);
    int count = 0;
    // The result is built aside and swapped in at the end, so from may point into this string.
    // Inserted text is not searched again: "aa" to "a" in "aaaa" gives "aa" and a count of 2.
    std::string out;
    size_t p = 0;
    while (p < m_s.size()) {
        if (m_s.compare(p, n, from) == 0) {
            out += replacement;
            p += n;
            ++count;
            continue;
        }
        const size_t step = afx::CharSize936(m_s.data(), p, m_s.size());
        out.append(m_s, p, step);
        p += step;
    }
    m_s.swap(out);
    return count;
}

void CString::Format(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCSTR format, va_list args)
{
    // The measuring pass uses up the argument list it is given, so it gets a copy and args stays
    // fresh for the writing pass.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        m_s.clear();
        return;
    }
    // One byte more than n for the terminator. Since the string is assigned only after formatting,
    // an argument may point into its old text.
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    m_s.assign(buffer.data(), static_cast<size_t>(n));
}

LPSTR CString::GetBuffer(int minLength)
{
    // Growing changes the length at once, with zero bytes as filling, so GetLength counts the
    // unused tail until ReleaseBuffer cuts it. A smaller minLength leaves the string as it is.
    if (minLength > GetLength())
        m_s.resize(static_cast<size_t>(minLength));
    return &m_s[0];
}

LPSTR CString::GetBufferSetLength(int length)
{
    m_s.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return &m_s[0];
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(m_s.c_str()));
    // Only shortens; a newLength beyond the current length changes nothing.
    if (newLength < GetLength())
        m_s.resize(static_cast<size_t>(newLength));
}
