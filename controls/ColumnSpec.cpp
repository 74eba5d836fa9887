/*
 * Parses a bar-separated list into column entries, each made of a text and two numbers, replacing
 * the entries of an earlier call.
 */
#include "controls/ColumnSpec.h"

#include "foundation/Helpers.h"

#include <climits>

BOOL CColumnSpec::Parse(LPCSTR spec)
{
    m_columns.RemoveAll();
    // Split a copy: the caller's text stays as it is.
    CString work(spec);
    char* fields[MAX_FIELDS];
    const int count = SplitByBar(work.GetBuffer(), fields, MAX_FIELDS, nullptr);
    // Fields are used in threes and an incomplete group at the end is ignored: 7 fields give two
    // entries.
    for (int i = 0; i + 2 < count; i += 3) {
        const ColumnSpecEntry entry = {CString(fields[i]), ReadNumber(fields[i + 1]), ReadNumber(fields[i + 2])};
        if (m_columns.Add(entry) < 0)
            return FALSE;
    }
    return TRUE;
}

int CColumnSpec::ReadNumber(LPCSTR field)
{
    const char* p = field;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    // Reading stops at the first non-digit, so "-12x" gives -12 and an empty field 0; larger
    // numbers saturate at the int limits.
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}
