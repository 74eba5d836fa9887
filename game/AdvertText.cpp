/*
 * Accepts an advert text as an address only when it fits whole and CheckOpenableUrl passes it; on
 * refusal url is left as it was.
 */
#include "game/AdvertText.h"

#include "framework/UrlOpener.h"

#include <cstring>

BOOL AcceptAdvertText(LPCSTR lpszText, CString& url)
{
    if (!lpszText)
        return FALSE;
    char copy[ADVERT_TEXT_MAX + 1] = {};
    size_t n = 0;
    // The scan stops at n = 256, which means too long; 255 still fits, and the zeroed copy
    // supplies the NUL.
    while (n <= ADVERT_TEXT_MAX && lpszText[n])
        ++n;
    if (n > ADVERT_TEXT_MAX)
        return FALSE;
    std::memcpy(copy, lpszText, n);
    CString host;
    if (!CheckOpenableUrl(copy, host))
        return FALSE;
    url = copy;
    return TRUE;
}
