// The one road by which the client opens a URL in the web browser. Only an
// absolute http:// or https:// URL with a host, free of control characters,
// blanks and quotes, is opened. The user's id and sign go only to hosts of
// the hall's whitelist; a URL that would not fit the opening job once signed
// is refused, never cut. The browser is asked in a fixed way (the named
// browser with the URL as its one parameter, then the system's handler for
// the URL), so a URL that passed cannot become another command.
#pragma once

#include "afx/AfxString.h"
#include "framework/GameAppServices.h"

enum {
    URL_JOB_SIZE = 1024, // the opening job's URL field, its NUL included
};

enum {
    URL_OPEN_SIGN = 0x1,        // sign it when its host is on the whitelist
    URL_OPEN_LISTED_ONLY = 0x2, // open it only when its host is on the whitelist
};

// The lower-case host part of an openable URL, or FALSE when the URL may not
// be opened at all.
BOOL CheckOpenableUrl(LPCSTR url, CString& host);

// The URL to hand to the browser, or FALSE (one log line) when it is refused.
// Without services nothing is signed and a whitelist-only URL is refused.
BOOL PrepareUrl(LPCSTR url, UINT flags, CGameAppServices* services, CString& prepared);

#ifdef _WIN32
// Hands a prepared URL to the browser; FALSE when neither road started.
BOOL LaunchPreparedUrl(LPCSTR prepared);

// PrepareUrl with the registered services, then LaunchPreparedUrl.
BOOL OpenUrl(LPCSTR url, UINT flags);
#endif
