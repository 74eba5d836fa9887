/*
 * Decides whether a URL may be opened and which exact string goes to the browser. PrepareUrl gets
 * the host from CheckOpenableUrl, looks it up in the whitelist, signs the URL when that is asked
 * for and the host is listed, and then checks the signed form again. A refusal there leaves
 * prepared empty and logs the reason without the URL.
 */
#include "framework/UrlOpener.h"

#include "controls/UrlGate.h"
#include "foundation/Log.h"

#include <cstring>

namespace {
const char kHttp[] = "http://";
const char kHttps[] = "https://";

bool StartsWithNoCase(LPCSTR text, LPCSTR prefix)
{
    CString head(text);
    const int length = static_cast<int>(std::strlen(prefix));
    return head.GetLength() >= length && head.Left(length).CompareNoCase(prefix) == 0;
}

bool HasForbiddenCharacter(LPCSTR url)
{
    // The bytes are read as unsigned, so those from 0x80 up pass; as signed chars they could be
    // negative and fall below 0x20.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(url); *p; ++p) {
        if (*p < 0x20 || *p == 0x7F || *p == ' ' || *p == '"' || *p == '\'')
            return true;
    }
    return false;
}

bool IsHostWhitelisted(const CString& host, CGameAppServices* services)
{
    if (!services)
        return false;
    CStringList hosts(10);
    // A count of zero or less admits no host.
    return services->LoadUrlWhitelist(hosts) > 0 && IsHostListed(host, hosts);
}

BOOL Refuse(LPCSTR why)
{
    LogPrintf("url refused: %s", why);
    return FALSE;
}
} // namespace

BOOL CheckOpenableUrl(LPCSTR url, CString& host)
{
    host.Empty();
    if (!url || HasForbiddenCharacter(url))
        return FALSE;
    // The gate reads the host of the http form.
    CString httpForm;
    if (StartsWithNoCase(url, kHttps))
        httpForm = CString(kHttp) + (url + sizeof kHttps - 1);
    else if (StartsWithNoCase(url, kHttp))
        httpForm = url;
    else
        return FALSE;
    if (ClassifyUrl(httpForm, host) == URL_GATE_CHECK_LIST)
        return TRUE;
    host.Empty();
    return FALSE;
}

BOOL PrepareUrl(LPCSTR url, UINT flags, CGameAppServices* services, CString& prepared)
{
    prepared.Empty();
    CString host;
    if (!CheckOpenableUrl(url, host))
        return Refuse("not an http or https address");
    const bool listed = IsHostWhitelisted(host, services);
    if ((flags & URL_OPEN_LISTED_ONLY) && !listed)
        return Refuse("host not on the whitelist");
    CString result(url);
    if ((flags & URL_OPEN_SIGN) && listed) {
        result = services->AppendSignToUrl(result, TRUE);
        // The signed form must still be a plain URL.
        CString signedHost;
        // Only the first host was looked up in the whitelist, so a signed form that names another
        // host is refused.
        if (!CheckOpenableUrl(result, signedHost) || signedHost != host)
            return Refuse("signed address malformed");
    }
    // URL_JOB_SIZE counts the NUL: 1023 characters still fit, 1024 do not.
    if (result.GetLength() >= URL_JOB_SIZE)
        return Refuse("address too long");
    prepared = result;
    return TRUE;
}
