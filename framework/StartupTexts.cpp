/*
 * Builds the failure and waiting messages and the query that signs a URL, taking a null string as
 * empty text.
 */
#include "framework/StartupTexts.h"

#include "framework/FrameworkHelpers.h"

namespace {
const int CONNECT_ERROR_PROXY_KIND = 1; // CONNECT_ERROR_PROXY of the connection
}

CString ConnectFailureText(int errorKind, LPCSTR proxyHost)
{
    CString text;
    // Any kind other than 1 gets the server text, in which proxyHost plays no part.
    if (errorKind == CONNECT_ERROR_PROXY_KIND)
        text.Format("\xce\xde\xb7\xa8\xc1\xac\xbd\xd3\xb4\xfa\xc0\xed\xb7\xfe\xce\xf1\xc6\xf7\xa1\xbe%s\xa1\xbf\xa3\xac"
                    "\xc7\xeb\xbc\xec\xb2\xe9\xc9\xe8\xd6\xc3\xca\xc7\xb7\xf1\xd5\xfd\xc8\xb7\xa1\xa3",
            proxyHost ? proxyHost : "");
    else
        text = "\xce\xde\xb7\xa8\xc1\xac\xbd\xd3\xd3\xce\xcf\xb7\xb7\xfe\xce\xf1\xc6\xf7\xa3\xac\xc7\xeb\xc9\xd4\xba\xf3"
               "\xd4\xd9\xca\xd4\xa1\xa3";
    return text;
}

CString OpeningUrlText(LPCSTR url)
{
    char head[33] = {};
    // The 33 bytes leave room for 32 characters and the NUL; only this shown text is shortened,
    // not the caller's URL.
    CopyTextField(head, sizeof head, url ? url : "");
    CString text;
    text.Format("\xd5\xfd\xd4\xda\xb4\xf2\xbf\xaa%s...", head);
    return text;
}

CString SignQuery(int userId, LPCSTR sign)
{
    CString query;
    // User 7 with sign "ab" gives "uid=7&sign=ab". The '?' or '&' before it is what AppendUrlQuery
    // adds.
    query.Format("uid=%d&sign=%s", userId, sign ? sign : "");
    return query;
}
