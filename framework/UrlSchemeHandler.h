// CUrlSchemeHandler: made once per navigation of the in-game browser, it
// recognises the platform's private schemes and acts on them. A claimed
// navigation is cancelled, the handler posted to the browser, and acted on
// from there: its http form must pass the browser's host whitelist before
// it is signed and opened, so a page cannot send the user anywhere else.
#pragma once

#include "afx/AfxString.h"

class CGameHtmlCtrl;

class CUrlSchemeHandler {
public:
    CUrlSchemeHandler(CGameHtmlCtrl* pBrowser, LPCSTR lpszUrl);
    virtual ~CUrlSchemeHandler() = default;
    CUrlSchemeHandler(const CUrlSchemeHandler&) = delete;
    CUrlSchemeHandler& operator=(const CUrlSchemeHandler&) = delete;

    virtual BOOL IsOldScheme();
    virtual BOOL IsNewScheme();
    virtual BOOL IsBlank();
    virtual BOOL IsHttp();
    virtual BOOL IsAppScheme();
    // For the private schemes: posts itself to the browser (which then owns
    // it) and answers TRUE; FALSE otherwise, or when it could not be posted.
    virtual BOOL Claim();
    // Opens the listed http form: in the browser for the old scheme, in the
    // external browser for the new one. TRUE when it went.
    virtual BOOL Act();
    virtual CString ToHttpUrl();

    LPCSTR GetUrl() const { return m_strUrl; }

protected:
    CString m_strUrl;
    CGameHtmlCtrl* m_pBrowser;
};
