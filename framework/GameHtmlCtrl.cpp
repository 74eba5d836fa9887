/*
 * Diverts navigations that a CUrlSchemeHandler claims and clicks page links by their text. A
 * handler is listed in m_pending before it is asked to claim the address; a claim cancels the
 * navigation, and the handler then waits for WM_GAME_URL_ACTION to act and be deleted. The
 * destructor frees those still waiting. Link clicks go through a small adapter over the MSHTML
 * link collection.
 */
#include "framework/GameHtmlCtrl.h"

#include "framework/GameMessages.h"
#include "framework/UrlSchemeHandler.h"
#include "framework/UrlSchemes.h"

#include <mshtml.h>

#include <new>

BEGIN_MESSAGE_MAP(CGameHtmlCtrl, CHtmlCtrl)
    ON_MESSAGE(WM_GAME_URL_ACTION, OnUrlAction)
END_MESSAGE_MAP()

namespace {
// The document's links as the walk by text reads them.
class CDocumentLinks : public IPageLinks {
public:
    explicit CDocumentLinks(IHTMLElementCollection* links) : m_links(links) {}

    int GetCount() override
    {
        long length = 0;
        // A failure gives -1, which keeps it apart from a page without links.
        return SUCCEEDED(m_links->get_length(&length)) ? static_cast<int>(length) : -1;
    }
    BOOL GetText(int index, CString& text) override
    {
        IHTMLElement* element = Element(index);
        if (!element)
            return FALSE;
        BSTR inner = nullptr;
        const BOOL read = SUCCEEDED(element->get_innerText(&inner));
        if (read)
            text = afx::StringFromBstr(inner);
        ::SysFreeString(inner);
        element->Release();
        return read;
    }
    BOOL Click(int index) override
    {
        IHTMLElement* element = Element(index);
        if (!element)
            return FALSE;
        const BOOL clicked = SUCCEEDED(element->click());
        element->Release();
        return clicked;
    }

private:
    // Fetches a link by its number. The caller must release the result; the collection's own item
    // is released here, since QueryInterface has added a separate reference. Null covers a failed
    // lookup as well as an item that is no HTML element.
    IHTMLElement* Element(int index)
    {
        VARIANT name;
        VariantInit(&name);
        name.vt = VT_I4;
        name.lVal = index;
        VARIANT none;
        VariantInit(&none);
        none.vt = VT_I4;
        none.lVal = 0;
        IDispatch* item = nullptr;
        if (FAILED(m_links->item(name, none, &item)) || !item)
            return nullptr;
        IHTMLElement* element = nullptr;
        if (FAILED(item->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&element))))
            element = nullptr;
        item->Release();
        return element;
    }

    IHTMLElementCollection* m_links;
};
} // namespace

void CGameHtmlCtrl::OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName,
    CByteArray& baPostedData, LPCSTR lpszHeaders, BOOL* pbCancel)
{
    CUrlSchemeHandler* handler = new (std::nothrow) CUrlSchemeHandler(this, lpszURL);
    // Listed before Claim, so that OnUrlAction can find the handler when its message comes. If the
    // list cannot take it, Claim is not tried.
    if (handler && m_pending.Add(handler) >= 0) {
        if (handler->Claim()) {
            *pbCancel = TRUE;
            return;
        }
        // The unclaimed handler is the last entry, as it was just added; it leaves the list before
        // it is deleted below.
        m_pending.RemoveAt(m_pending.GetSize() - 1);
    }
    delete handler;
    // A private scheme is never the engine's, even when it could not be handed on.
    if (IsOldSchemeUrl(lpszURL) || IsNewSchemeUrl(lpszURL)) {
        *pbCancel = TRUE;
        return;
    }
    CFixHtmlView::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
}

CGameHtmlCtrl::~CGameHtmlCtrl()
{
    for (INT_PTR i = 0; i < m_pending.GetSize(); ++i)
        delete m_pending[i];
}

LRESULT CGameHtmlCtrl::OnUrlAction(WPARAM wParam, LPARAM)
{
    CUrlSchemeHandler* handler = reinterpret_cast<CUrlSchemeHandler*>(wParam);
    for (INT_PTR i = 0; i < m_pending.GetSize(); ++i) {
        if (m_pending[i] != handler)
            continue;
        // The pointer from the message is used only after a match in the list. Taking it out
        // before Act keeps a repeated message from reaching the same handler again.
        m_pending.RemoveAt(i);
        handler->Act();
        delete handler;
        break;
    }
    return 0;
}

int CGameHtmlCtrl::ClickElement(LPCSTR lpszText)
{
    LPDISPATCH dispatch = GetHtmlDocument();
    if (!dispatch)
        return 0;
    IHTMLDocument2* document = nullptr;
    IHTMLElementCollection* links = nullptr;
    int clicked = 0;
    // Both pointers start as null, so the cleanup below releases exactly what was obtained,
    // wherever this chain stops.
    if (SUCCEEDED(dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&document))) && document &&
        SUCCEEDED(document->get_links(&links)) && links) {
        CDocumentLinks walk(links);
        clicked = ClickLinksByText(walk, lpszText);
    }
    if (links)
        links->Release();
    if (document)
        document->Release();
    dispatch->Release();
    return clicked;
}
