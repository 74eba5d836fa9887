/*
 * Judges a name by its text alone, without touching the disk: the root and colon tests come first,
 * then each component in turn.
 */
#include "framework/SkinFileName.h"

namespace {
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
} // namespace

BOOL IsSkinFileNameInside(LPCSTR name)
{
    if (!name)
        return FALSE;
    if (IsSeparator(name[0]))
        return FALSE;
    for (const char* p = name; *p; ++p) {
        if (*p == ':')
            return FALSE;
    }
    const char* component = name;
    for (const char* p = name;; ++p) {
        if (*p == '\0' || IsSeparator(*p)) {
            const long length = p - component;
            // A single "." is allowed. In "a\.b" the second component starts as dotsOnly but fails
            // at the "b", so it passes.
            bool dotsOnly = length >= 2;
            for (const char* q = component; dotsOnly && q < p; ++q)
                dotsOnly = *q == '.';
            if (dotsOnly)
                return FALSE;
            if (*p == '\0')
                return TRUE;
            component = p + 1;
        }
    }
}
