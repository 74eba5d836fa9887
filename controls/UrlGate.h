// The navigation gate of the HTML views: which URLs the browser may go to,
// given the hosts of the whitelist. Portable, so the rules are tested alone.
//
// The host part is what the browser will connect to: after an optional
// "http://", up to the first '/', '?', '#' or '\' (the browser reads '\' as
// '/'), without user information up to the last '@'; a port stays part of it.
// "javascript:" URLs always pass; a URL of another scheme passes only when its
// part before the first of those delimiters is itself listed.
#pragma once

#include "afx/AfxString.h"
#include "afx/AfxStringList.h"

enum UrlGateVerdict {
    URL_GATE_REFUSED,   // empty host part
    URL_GATE_SCRIPT,    // a "javascript:" URL: allowed without the list
    URL_GATE_CHECK_LIST // allowed when the host part is listed
};

// Classifies url; for URL_GATE_CHECK_LIST, host is the lower-case host part.
UrlGateVerdict ClassifyUrl(LPCSTR url, CString& host);

// Whether the list (lower-case hosts) names host, the host without its first
// label, or its last two labels, each compared exactly.
BOOL IsHostListed(const CString& host, const CStringList& hosts);
