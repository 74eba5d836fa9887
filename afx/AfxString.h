// CString: a byte string in the ANSI code page (936, GBK), shaped like the
// framework's. Searching is double-byte aware: a trail byte is never taken
// for a character of its own. Running out of memory ends the process, as the
// framework's string would throw where no handler can catch it.
#pragma once

#include "afx/afxtypes.h"

#include <cstdarg>
#include <cstddef>
#include <string>

namespace afx {
// True when b starts a double-byte character in code page 936.
inline bool IsLeadByte936(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// Bytes of the character at text[p] of a text of length bytes: two for a lead
// byte with a byte after it, else one (a lead byte at the end stands alone).
inline size_t CharSize936(const char* text, size_t p, size_t length)
{
    return IsLeadByte936(static_cast<unsigned char>(text[p])) && p + 1 < length ? 2 : 1;
}

// The longest start of text (length bytes), at most limit bytes, that does
// not end inside a double-byte character.
inline size_t CutLength936(const char* text, size_t length, size_t limit)
{
    size_t n = 0;
    while (n < length && n + CharSize936(text, n, length) <= limit)
        n += CharSize936(text, n, length);
    return n;
}
}

class CString {
public:
    CString() = default;
    CString(LPCSTR text) : m_s(text ? text : "") {}
    CString(LPCSTR text, int length) : m_s(text ? text : "", text && length > 0 ? static_cast<size_t>(length) : 0) {}
    CString(char ch, int repeat = 1) : m_s(repeat > 0 ? static_cast<size_t>(repeat) : 0, ch) {}

    int GetLength() const { return static_cast<int>(m_s.size()); }
    BOOL IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    operator LPCSTR() const { return m_s.c_str(); }
    LPCSTR GetString() const { return m_s.c_str(); }
    char GetAt(int index) const { return m_s.at(static_cast<size_t>(index)); }
    void SetAt(int index, char ch) { m_s.at(static_cast<size_t>(index)) = ch; }

    CString& operator=(LPCSTR text) { m_s = text ? text : ""; return *this; }
    CString& operator+=(const CString& other) { m_s += other.m_s; return *this; }
    CString& operator+=(LPCSTR text) { if (text) m_s += text; return *this; }
    CString& operator+=(char ch) { m_s += ch; return *this; }
    void Append(LPCSTR text, int length) { if (text && length > 0) m_s.append(text, static_cast<size_t>(length)); }

    int Compare(LPCSTR text) const;
    int CompareNoCase(LPCSTR text) const;

    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;

    // Byte index of the first match at or after start (on a character boundary), or -1.
    int Find(char ch, int start = 0) const;
    int Find(LPCSTR sub, int start = 0) const;
    int ReverseFind(char ch) const;

    void MakeUpper();
    void MakeLower();
    void TrimLeft();
    void TrimRight();
    void Trim() { TrimRight(); TrimLeft(); }
    int Replace(LPCSTR from, LPCSTR to);

    void Format(LPCSTR format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void FormatV(LPCSTR format, va_list args);

    // Direct writing: the buffer holds at least minLength bytes plus a terminator;
    // ReleaseBuffer(-1) takes the length up to the first NUL.
    LPSTR GetBuffer(int minLength = 0);
    LPSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    const std::string& str() const { return m_s; }

private:
    // Offset of the character boundary at or after i (never inside a double-byte pair).
    size_t NextBoundary(size_t i) const;
    bool IsBoundary(size_t i) const;

    std::string m_s;
};

inline CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, LPCSTR b) { CString r(a); r += b; return r; }
inline CString operator+(LPCSTR a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, LPCSTR b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }
