#include "afx/AfxStartup.h"

#include <ole2.h>

namespace {
WSADATA g_wsaData = {};
LONG g_socketState = 0; // 0 not tried, 1 started, 2 failed
thread_local BOOL t_oleReady = FALSE;
} // namespace

BOOL AfxSocketInit(WSADATA* lpwsaData)
{
    // The UI thread calls it; a second call only reports.
    if (g_socketState == 0)
        g_socketState = ::WSAStartup(MAKEWORD(2, 2), &g_wsaData) == 0 ? 1 : 2;
    if (lpwsaData)
        *lpwsaData = g_wsaData;
    return g_socketState == 1;
}

BOOL AfxEnableControlContainer()
{
    if (!t_oleReady)
        t_oleReady = SUCCEEDED(::OleInitialize(nullptr));
    return t_oleReady;
}
