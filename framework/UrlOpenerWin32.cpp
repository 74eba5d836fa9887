/*
 * Opens a URL in two tries, the named browser first and then the system's handler. OpenUrl makes
 * neither unless PrepareUrl accepts the URL.
 */
#include "framework/UrlOpener.h"

#include "foundation/DeferredImports.h"

namespace {
// ShellExecute reports failure by a value of 32 or less; the result is a status here, not a usable
// handle.
bool Started(HINSTANCE result) { return reinterpret_cast<INT_PTR>(result) > 32; }
} // namespace

BOOL LaunchPreparedUrl(LPCSTR prepared)
{
    if (Started(deferred::ShellExecuteA(nullptr, nullptr, "iexplore", prepared, nullptr, SW_SHOWNORMAL)))
        return TRUE;
    return Started(deferred::ShellExecuteA(nullptr, "open", prepared, nullptr, nullptr, SW_SHOWNORMAL));
}

BOOL OpenUrl(LPCSTR url, UINT flags)
{
    CString prepared;
    if (!PrepareUrl(url, flags, GetGameAppServices(), prepared))
        return FALSE;
    return LaunchPreparedUrl(prepared);
}
