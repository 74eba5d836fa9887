// The texts of the client's start-up and of its URL opening.
#pragma once

#include "afx/AfxString.h"

#define TEXT_CONNECTING "\xd5\xfd\xd4\xda\xc1\xac\xbd\xd3\xd3\xce\xcf\xb7\xb7\xfe\xce\xf1\xc6\xf7......"
#define TEXT_SOCKETS_FAILED "Windows\xcd\xa8\xd0\xc5\xb6\xcb\xbf\xda\xb3\xf5\xca\xbc\xbb\xaf\xca\xa7\xb0\xdc\xa1\xa3"
#define TEXT_COMM_THREAD_FAILED "\xcd\xa8\xd1\xb6\xcf\xdf\xb3\xcc\xb4\xb4\xbd\xa8\xca\xa7\xb0\xdc\xa1\xa3"
// The question when the program was not started by the hall.
#define TEXT_START_HALL                                                                            \
    "\xb8\xc3\xb3\xcc\xd0\xf2\xb1\xd8\xd0\xeb\xb4\xd3\xd3\xce\xcf\xb7\xb4\xf3\xcc\xfc\xd6\xd0\xc6\xf4" \
    "\xb6\xaf,\xca\xc7\xb7\xf1\xc6\xf4\xb6\xaf\xd3\xce\xcf\xb7\xb4\xf3\xcc\xfc\xa3\xbf"

// Why the connect failed: the proxy (errorKind 1, naming its host, never
// more of its settings) or the server.
CString ConnectFailureText(int errorKind, LPCSTR proxyHost);

// The wait text while a URL opens: its first 32 characters.
CString OpeningUrlText(LPCSTR url);

// The query that signs a URL for the user.
CString SignQuery(int userId, LPCSTR sign);
