/*
 * Parses dotted IPv4 text strictly, without a system lookup; the address is written only on
 * success.
 */
#include "foundation/net/NetResolver.h"

BOOL ParseDottedAddress(LPCSTR text, u32* address)
{
    if (!text)
        return FALSE;
    BYTE parts[4];
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && *p++ != '.')
            return FALSE;
        int value = 0, digits = 0;
        // A fourth digit is read only to be refused: "1234" leaves digits at 4, and value stays
        // below 10000.
        for (; *p >= '0' && *p <= '9' && digits < 4; ++p, ++digits)
            value = value * 10 + (*p - '0');
        if (digits == 0 || digits > 3 || value > 255)
            return FALSE;
        parts[i] = static_cast<BYTE>(value);
    }
    if (*p != '\0')
        return FALSE;
    // Network order is the order of the parts in memory.
    *address = static_cast<u32>(parts[0]) | static_cast<u32>(parts[1]) << 8 | static_cast<u32>(parts[2]) << 16 |
        static_cast<u32>(parts[3]) << 24;
    return TRUE;
}
