/*
 * Turns a private-scheme navigation into an opened http address in two steps. Claim posts the
 * object's own address to the browser window and returns at once. Act does the opening later,
 * after ChooseSchemeAction has put the http form to the browser's whitelist.
 */
#include "framework/UrlSchemeHandler.h"

#include "framework/GameApp.h"
#include "framework/GameHtmlCtrl.h"
#include "framework/GameMessages.h"
#include "framework/UrlOpener.h"
#include "framework/UrlSchemes.h"

namespace {
BOOL BrowserAllows(void* context, LPCSTR httpUrl)
{
    // The cast checks nothing, so context must be the CGameHtmlCtrl that Act passes along with
    // this function.
    return static_cast<CGameHtmlCtrl*>(context)->IsUrlAllowed(httpUrl);
}
} // namespace

CUrlSchemeHandler::CUrlSchemeHandler(CGameHtmlCtrl* pBrowser, LPCSTR lpszUrl)
    : m_strUrl(lpszUrl ? lpszUrl : ""), m_pBrowser(pBrowser)
{
}

BOOL CUrlSchemeHandler::IsOldScheme() { return IsOldSchemeUrl(m_strUrl); }

BOOL CUrlSchemeHandler::IsNewScheme() { return IsNewSchemeUrl(m_strUrl); }

BOOL CUrlSchemeHandler::IsBlank() { return IsBlankUrl(m_strUrl); }

BOOL CUrlSchemeHandler::IsHttp() { return IsHttpUrl(m_strUrl); }

BOOL CUrlSchemeHandler::IsAppScheme() { return IsAppSchemeUrl(m_strUrl); }

// Without the leading :: the method's own name would hide the free function.
CString CUrlSchemeHandler::ToHttpUrl() { return ::ToHttpUrl(m_strUrl); }

BOOL CUrlSchemeHandler::Claim()
{
    if (!IsOldScheme() && !IsNewScheme())
        return FALSE;
    HWND browser = m_pBrowser ? m_pBrowser->GetSafeHwnd() : nullptr;
    // On FALSE no message carries the pointer, so the object still belongs to the caller.
    return browser && ::PostMessageA(browser, WM_GAME_URL_ACTION, reinterpret_cast<WPARAM>(this), 0);
}

BOOL CUrlSchemeHandler::Act()
{
    if (!m_pBrowser)
        return FALSE;
    CString http;
    switch (ChooseSchemeAction(m_strUrl, BrowserAllows, m_pBrowser, http)) {
    case SCHEME_ACTION_EXTERNAL: {
        CGameApp* app = GetGameApp();
        return app && app->OpenUrlAsync(http, TRUE);
    }
    case SCHEME_ACTION_IN_BROWSER: {
        CString prepared;
        // URL_OPEN_LISTED_ONLY is not set, so a host that the services' whitelist lacks is
        // navigated to unsigned rather than refused.
        return PrepareUrl(http, URL_OPEN_SIGN, GetGameAppServices(), prepared) && m_pBrowser->Navigate(prepared);
    }
    case SCHEME_ACTION_NONE:
        break;
    }
    return FALSE;
}
