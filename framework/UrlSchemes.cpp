/*
 * Recognises private URL schemes by their prefix, rewrites them to http and chooses where they
 * open; it also appends queries and clicks page links by their text. The whitelist gate comes in
 * as a callback and the links as an interface, so nothing here depends on the browser control.
 */
#include "framework/UrlSchemes.h"

#include <cstring>

namespace {
BOOL StartsWithNoCase(LPCSTR url, LPCSTR prefix)
{
    if (!url)
        return FALSE;
    const int length = static_cast<int>(std::strlen(prefix));
    CString head(url);
    return head.GetLength() >= length && head.Left(length).CompareNoCase(prefix) == 0;
}
} // namespace

BOOL IsOldSchemeUrl(LPCSTR url) { return StartsWithNoCase(url, "vbqold:"); }

BOOL IsNewSchemeUrl(LPCSTR url) { return StartsWithNoCase(url, "vbqnew:"); }

BOOL IsAppSchemeUrl(LPCSTR url) { return StartsWithNoCase(url, "vbqapp:"); }

// The colon is part of the prefix, so an https: URL does not match.
BOOL IsHttpUrl(LPCSTR url) { return StartsWithNoCase(url, "http:"); }

BOOL IsBlankUrl(LPCSTR url) { return url && CString(url).CompareNoCase("about:blank") == 0; }

CString ToHttpUrl(LPCSTR url)
{
    const char* colon = url ? std::strchr(url, ':') : nullptr;
    return colon ? CString("http") + colon : CString("http");
}

CString AppendUrlQuery(LPCSTR url, const CString& query)
{
    CString result(url ? url : "");
    if (query.IsEmpty())
        return result;
    // With the query "y=2", "a" becomes "a?y=2" and "a?x=1" becomes "a?x=1&y=2".
    result += result.Find('?') < 0 ? "?" : "&";
    result += query;
    return result;
}

SchemeAction ChooseSchemeAction(LPCSTR url, BOOL (*isAllowed)(void* context, LPCSTR httpUrl), void* context,
    CString& httpUrl)
{
    httpUrl.Empty();
    const BOOL old = IsOldSchemeUrl(url);
    if (!old && !IsNewSchemeUrl(url))
        return SCHEME_ACTION_NONE;
    const CString http = ToHttpUrl(url);
    // A missing gate counts as a refusal. httpUrl is still empty here, as it is for every
    // SCHEME_ACTION_NONE.
    if (!isAllowed || !isAllowed(context, http))
        return SCHEME_ACTION_NONE;
    httpUrl = http;
    return old ? SCHEME_ACTION_IN_BROWSER : SCHEME_ACTION_EXTERNAL;
}

int ClickLinksByText(IPageLinks& links, LPCSTR text)
{
    const int count = links.GetCount();
    int clicked = 0;
    // A count of -1 runs the loop not once, so an unreadable page gives 0 clicks.
    for (int i = 0; i < count; ++i) {
        CString linkText;
        if (!links.GetText(i, linkText) || std::strcmp(linkText, text ? text : "") != 0)
            continue;
        if (links.Click(i))
            ++clicked;
    }
    return clicked;
}
