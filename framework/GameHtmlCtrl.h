// CGameHtmlCtrl: the in-game browser. Before each navigation it lets a
// CUrlSchemeHandler claim the platform's private schemes; everything else
// goes through the host whitelist of its base. It can click the links of
// its page by their text. It lives and dies with its pane.
#pragma once

#include "afx/AfxArray.h"
#include "controls/HtmlCtrl.h"

class CUrlSchemeHandler;

class CGameHtmlCtrl : public CHtmlCtrl {
public:
    CGameHtmlCtrl() = default;
    // Handlers whose message never came are deleted here.
    ~CGameHtmlCtrl() override;

    void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
        LPCSTR lpszHeaders, BOOL* pbCancel) override;
    // Clicks every link of the page whose text is exactly lpszText; the count
    // clicked (0 without a document).
    virtual int ClickElement(LPCSTR lpszText);

protected:
    // Acts on and deletes the handler, when it is one this browser posted:
    // anyone on the desktop can post the message.
    afx_msg LRESULT OnUrlAction(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CArray<CUrlSchemeHandler*, CUrlSchemeHandler*> m_pending; // posted, not yet acted on
};
