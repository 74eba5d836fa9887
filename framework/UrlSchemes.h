// The platform's private URL schemes as the in-game browser meets them, the
// query building of signed URLs, and the clicking of a page's links by their
// text over any link list. Portable.
#pragma once

#include "afx/AfxString.h"

// Each compares the URL's beginning (for the blank page the whole URL)
// without regard to case.
BOOL IsOldSchemeUrl(LPCSTR url); // "vbqold:": signed, inside the in-game browser
BOOL IsNewSchemeUrl(LPCSTR url); // "vbqnew:": signed, in the external browser
BOOL IsAppSchemeUrl(LPCSTR url); // "vbqapp:": left to the normal navigation
BOOL IsHttpUrl(LPCSTR url);
BOOL IsBlankUrl(LPCSTR url);

// "http" followed by the URL from its first ':' on; just "http" without one.
CString ToHttpUrl(LPCSTR url);

// The URL with the query appended after '?', or after '&' when it has a
// query already; unchanged for an empty query.
CString AppendUrlQuery(LPCSTR url, const CString& query);

// What a claimed private-scheme URL asks for, once its http form has passed
// the host whitelist.
enum SchemeAction {
    SCHEME_ACTION_NONE,       // not a claimed scheme, or its host is not listed
    SCHEME_ACTION_IN_BROWSER, // navigate the in-game browser to the signed http form
    SCHEME_ACTION_EXTERNAL,   // open the http form, signed, in the external browser
};
// isAllowed: the whitelist gate, asked about the http form only.
SchemeAction ChooseSchemeAction(LPCSTR url, BOOL (*isAllowed)(void* context, LPCSTR httpUrl), void* context,
    CString& httpUrl);

// A page's links as the browser gives them.
class IPageLinks {
public:
    // -1 when the page has no readable link collection.
    virtual int GetCount() = 0;
    // FALSE when the link's text cannot be read.
    virtual BOOL GetText(int index, CString& text) = 0;
    virtual BOOL Click(int index) = 0;

protected:
    ~IPageLinks() = default;
};

// Clicks, in document order, every link whose text equals text byte for
// byte; a link that fails a step is passed over. The count clicked.
int ClickLinksByText(IPageLinks& links, LPCSTR text);
