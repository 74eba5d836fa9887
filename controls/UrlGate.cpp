/*
 * Sorts a URL into refused, script or check-the-list, and looks hosts up in that list. ClassifyUrl
 * cuts out the host part and lower-cases it; IsHostListed compares exactly and so relies on that
 * form.
 */
#include "controls/UrlGate.h"

#include <cstring>

namespace {
const char kHttp[] = "http://";
const char kScript[] = "javascript:";

bool StartsWithNoCase(const CString& text, LPCSTR prefix)
{
    const int length = static_cast<int>(std::strlen(prefix));
    return text.GetLength() >= length && text.Left(length).CompareNoCase(prefix) == 0;
}

// Where the authority ends: the first delimiter the browser stops at.
int AuthorityEnd(const CString& rest)
{
    int end = rest.GetLength();
    for (char delimiter : {'/', '?', '#', '\\'}) {
        const int at = rest.Find(delimiter);
        if (at >= 0 && at < end)
            end = at;
    }
    return end;
}

// An empty name (a blank record of the file) names no host.
bool Listed(const CStringList& hosts, const CString& name) { return !name.IsEmpty() && hosts.Find(name) != nullptr; }
} // namespace

UrlGateVerdict ClassifyUrl(LPCSTR url, CString& host)
{
    CString rest(url);
    if (StartsWithNoCase(rest, kHttp))
        rest = rest.Mid(static_cast<int>(sizeof kHttp - 1));
    host = rest.Left(AuthorityEnd(rest));
    if (host.IsEmpty())
        return URL_GATE_REFUSED;
    if (StartsWithNoCase(host, kScript))
        return URL_GATE_SCRIPT;
    const int at = host.ReverseFind('@');
    if (at >= 0)
        host = host.Mid(at + 1);
    // Tested again because removing the user information can leave nothing, as with "a@".
    if (host.IsEmpty())
        return URL_GATE_REFUSED;
    host.MakeLower();
    return URL_GATE_CHECK_LIST;
}

BOOL IsHostListed(const CString& host, const CStringList& hosts)
{
    if (Listed(hosts, host))
        return TRUE;
    const int firstDot = host.Find('.');
    // A name without a dot has no shorter form left to try.
    if (firstDot < 0)
        return FALSE;
    if (Listed(hosts, host.Mid(firstDot + 1)))
        return TRUE;
    // The last two labels: from after the second-to-last dot.
    const int lastDot = host.ReverseFind('.');
    // For "a.b.c.d" the loop ends on the dot before "c", giving "c.d"; "c.d" itself has a single
    // dot, so -1 stays and the whole host is looked up.
    int secondLast = -1;
    for (int at = host.Find('.'); at >= 0 && at < lastDot; at = host.Find('.', at + 1))
        secondLast = at;
    return Listed(hosts, host.Mid(secondLast + 1));
}
