// CHtmlView: a window that hosts the system's WebBrowser control, standing in
// for the framework's HTML view. The layer has no documents or frames, so the
// view is a plain child window that deletes itself when its window is
// destroyed (as views do); a class that lives as a member overrides
// PostNcDestroy.
//
// The browser is an in-place object of our own small OLE container (client,
// in-place site and frame in one object, which also sinks the browser's
// events). It is made when the window is created; when it cannot be made (no
// WebBrowser class, OLE unavailable on the thread) the window is not created
// either and Create fails. The browser's before-navigation event reaches the
// virtual OnBeforeNavigate2. A browser without an HTML engine navigates but
// never has a document: GetHtmlDocument answers null then.
#pragma once

#include "afx/AfxArray.h"
#include "afx/AfxWnd.h"

#include <exdisp.h>

namespace afx {
class CBrowserSite;
}

class CHtmlView : public CWnd {
    DECLARE_DYNCREATE(CHtmlView)
public:
    CHtmlView() = default;
    ~CHtmlView() override;

    // The browser while the window exists, else null. Not AddRef'd for the caller.
    IWebBrowser2* m_pBrowserApp = nullptr;

    // The browser's document, AddRef'd (the caller releases it), or null
    // when there is none.
    LPDISPATCH GetHtmlDocument() const;

    // The browser's event before every navigation, frames included; setting
    // *pbCancel stops it. The base lets it go on.
    virtual void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
        LPCSTR lpszHeaders, BOOL* pbCancel);

    // Gives keys to the browser while it has the focus (its accelerators, Tab).
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    friend class afx::CBrowserSite;
    BOOL CreateBrowser();
    void DestroyBrowser() noexcept;
    // The browser's DISPID_BEFORENAVIGATE2 arguments, unpacked for OnBeforeNavigate2.
    void BeforeNavigate2(DISPPARAMS* pParams);

    BOOL m_bOleInitialized = FALSE;
    IOleObject* m_pOleObject = nullptr;
    afx::CBrowserSite* m_pSite = nullptr;
    DWORD m_dwEventCookie = 0;
};

namespace afx {
// A BSTR in the ANSI code page, and back (SysFreeString the result).
CString StringFromBstr(BSTR bstr);
BSTR BstrFromString(LPCSTR text);
} // namespace afx
