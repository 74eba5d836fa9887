/*
 * Hosts the WebBrowser control in a window and lets the view veto navigations. OnCreate has
 * CreateBrowser start OLE, make the control, give it a CBrowserSite, connect its events and
 * activate it in place. A navigation then runs from the site's Invoke to BeforeNavigate2, which
 * unpacks the arguments, asks the virtual OnBeforeNavigate2 and writes the answer back. Teardown
 * goes through DestroyBrowser on WM_DESTROY, on failed creation and in the destructor. The site is
 * reference counted and may outlive the view, so it is disconnected first.
 */
#include "afx/AfxHtmlView.h"

#include <exdispid.h>
#include <ocidl.h>
#include <ole2.h>

#include <cstring>

IMPLEMENT_DYNCREATE(CHtmlView, CWnd)

BEGIN_MESSAGE_MAP(CHtmlView, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace afx {

// Converts to the ANSI code page in two calls, the first to measure. The length comes from the
// BSTR itself, so an embedded null does not end the conversion; a null BSTR, an empty one and a
// failed measurement all give an empty string.
CString StringFromBstr(BSTR bstr)
{
    CString out;
    const int wide = bstr ? static_cast<int>(::SysStringLen(bstr)) : 0;
    if (!wide)
        return out;
    const int bytes = ::WideCharToMultiByte(CP_ACP, 0, bstr, wide, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return out;
    ::WideCharToMultiByte(CP_ACP, 0, bstr, wide, out.GetBufferSetLength(bytes), bytes, nullptr, nullptr);
    out.ReleaseBuffer(bytes);
    return out;
}

// The caller frees the result with SysFreeString. Null text gives an empty BSTR; a null result
// means that memory ran out.
BSTR BstrFromString(LPCSTR text)
{
    const int bytes = text ? static_cast<int>(std::strlen(text)) : 0;
    const int wide = bytes ? ::MultiByteToWideChar(CP_ACP, 0, text, bytes, nullptr, 0) : 0;
    // SysAllocStringLen adds the terminator itself, so the lengths here leave it out: "abc"
    // measures 3 and gets room for 3 characters plus the null.
    BSTR out = ::SysAllocStringLen(nullptr, static_cast<UINT>(wide));
    if (out && wide)
        ::MultiByteToWideChar(CP_ACP, 0, text, bytes, out, wide);
    return out;
}

// The container of one browser: its client site, in-place site and frame,
// and the sink of its events. The view owns one reference; the browser holds
// others while it is attached. Every method is noexcept: nothing may unwind
// into the browser.
class CBrowserSite final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame, public IDispatch {
public:
    explicit CBrowserSite(CHtmlView* view) : m_view(view) {}
    // The view is going: events and window questions get no answer from now on.
    void Disconnect() noexcept { m_view = nullptr; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) noexcept override
    {
        if (!ppv)
            return E_POINTER;
        // IUnknown is reachable through four bases, and COM identity demands the same pointer for
        // each request for it; the IOleClientSite base is the one chosen.
        if (riid == IID_IUnknown || riid == IID_IOleClientSite)
            *ppv = static_cast<IOleClientSite*>(this);
        else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
            *ppv = static_cast<IOleInPlaceSite*>(this);
        else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame)
            *ppv = static_cast<IOleInPlaceFrame*>(this);
        else if (riid == IID_IDispatch || riid == DIID_DWebBrowserEvents2)
            *ppv = static_cast<IDispatch*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return static_cast<ULONG>(::InterlockedIncrement(&m_refs)); }
    STDMETHODIMP_(ULONG) Release() noexcept override
    {
        const LONG refs = ::InterlockedDecrement(&m_refs);
        if (!refs)
            delete this;
        // Uses the local copy, because m_refs is gone once the object has deleted itself.
        return static_cast<ULONG>(refs);
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** ppmk) noexcept override
    {
        if (ppmk)
            *ppmk = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** ppContainer) noexcept override
    {
        if (ppContainer)
            *ppContainer = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() noexcept override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) noexcept override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() noexcept override { return E_NOTIMPL; }

    // IOleWindow (both the in-place site's and the frame's)
    STDMETHODIMP GetWindow(HWND* phwnd) noexcept override
    {
        if (!phwnd)
            return E_POINTER;
        *phwnd = m_view ? m_view->m_hWnd : nullptr;
        // Fails after Disconnect, and also while the view has no window.
        return *phwnd ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) noexcept override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() noexcept override { return m_view ? S_OK : S_FALSE; }
    STDMETHODIMP OnInPlaceActivate() noexcept override { return S_OK; }
    STDMETHODIMP OnUIActivate() noexcept override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
        LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) noexcept override
    {
        if (!ppFrame || !ppDoc || !lprcPosRect || !lprcClipRect || !lpFrameInfo || !m_view)
            return E_INVALIDARG;
        *ppFrame = this;
        // The frame pointer handed out carries its own reference, which the caller releases.
        AddRef();
        *ppDoc = nullptr;
        ::GetClientRect(m_view->m_hWnd, lprcPosRect);
        *lprcClipRect = *lprcPosRect;
        lpFrameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
        lpFrameInfo->fMDIApp = FALSE;
        // The view's own window plays the frame, so the browser does not reach for the real
        // top-level window.
        lpFrameInfo->hwndFrame = m_view->m_hWnd;
        lpFrameInfo->haccel = nullptr;
        lpFrameInfo->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) noexcept override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() noexcept override { return S_OK; }
    STDMETHODIMP DiscardUndoState() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT) noexcept override { return S_OK; }

    // IOleInPlaceUIWindow: no tool space to give.
    STDMETHODIMP GetBorder(LPRECT) noexcept override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) noexcept override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) noexcept override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) noexcept override { return S_OK; }

    // IOleInPlaceFrame: no menus, status line or accelerators of its own.
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) noexcept override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) noexcept override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) noexcept override { return S_OK; }
    // S_FALSE tells the browser that the frame did not use the key.
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) noexcept override { return S_FALSE; }

    // IDispatch, as the sink of DWebBrowserEvents2.
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) noexcept override
    {
        if (pctinfo)
            *pctinfo = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) noexcept override
    {
        if (ppTInfo)
            *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS* pDispParams, VARIANT*, EXCEPINFO*, UINT*) noexcept override
    {
        // Other events, and those that arrive after Disconnect, are acknowledged and ignored.
        if (dispIdMember != DISPID_BEFORENAVIGATE2 || !m_view || !pDispParams)
            return S_OK;
        AddRef(); // the handler may destroy the view, and with it the view's reference
        HRESULT hr = S_OK;
        try {
            m_view->BeforeNavigate2(pDispParams);
        } catch (...) {
            // A C++ exception must not cross the COM boundary, so it becomes an error code.
            hr = E_UNEXPECTED;
        }
        // This may drop the last reference and delete the site, so nothing after it touches a
        // member.
        Release();
        return hr;
    }

private:
    // Private, so that outside code has to go through Release and cannot delete a site the browser
    // still refers to.
    ~CBrowserSite() = default;

    // Starts at 1 for the view that creates it; DestroyBrowser gives that reference back.
    LONG m_refs = 1;
    // Not counted. Null after Disconnect, so the methods that use it test it first.
    CHtmlView* m_view;
};

namespace {
// The value behind the by-reference variants the browser passes.
const VARIANT* Deref(const VARIANT* v)
{
    // The depth limit ends the walk on a variant that refers to itself. What is left then still
    // has the type VT_BYREF | VT_VARIANT, which the callers treat as no value.
    for (int depth = 0; v && v->vt == (VT_BYREF | VT_VARIANT) && depth < 4; ++depth)
        v = v->pvarVal;
    return v;
}

CString TextArg(const VARIANT* v)
{
    v = Deref(v);
    if (!v)
        return CString();
    if (v->vt == VT_BSTR)
        return StringFromBstr(v->bstrVal);
    if (v->vt == (VT_BYREF | VT_BSTR) && v->pbstrVal)
        return StringFromBstr(*v->pbstrVal);
    // A missing argument or one of another type reads as empty text rather than as an error.
    return CString();
}

DWORD FlagsArg(const VARIANT* v)
{
    v = Deref(v);
    if (v && v->vt == VT_I4)
        return static_cast<DWORD>(v->lVal);
    if (v && v->vt == (VT_BYREF | VT_I4) && v->plVal)
        return static_cast<DWORD>(*v->plVal);
    return 0;
}

// The bytes of a one-dimensional array of bytes; FALSE when memory runs out.
BOOL BytesArg(const VARIANT* v, CByteArray& out)
{
    v = Deref(v);
    // A request without post data is normal, so this is TRUE with out untouched; FALSE is kept for
    // lack of memory.
    if (!v || !(v->vt & VT_ARRAY))
        return TRUE;
    SAFEARRAY* array = (v->vt & VT_BYREF) ? (v->pparray ? *v->pparray : nullptr) : v->parray;
    // Elements of one byte in one dimension are required, as the copy below treats the element
    // count as a byte count.
    if (!array || ::SafeArrayGetDim(array) != 1 || ::SafeArrayGetElemsize(array) != 1)
        return TRUE;
    // These starting values make the count 0 if neither bound can be read.
    LONG lower = 0, upper = -1;
    ::SafeArrayGetLBound(array, 1, &lower);
    ::SafeArrayGetUBound(array, 1, &upper);
    // Both bounds are inclusive: 0 to 9 is 10 bytes.
    const LONG count = upper - lower + 1;
    void* data = nullptr;
    if (count <= 0 || FAILED(::SafeArrayAccessData(array, &data)))
        return TRUE;
    // The result is held until the array is unlocked, so that a failed allocation does not leave
    // it locked.
    const BOOL sized = out.SetSize(count);
    if (sized)
        std::memcpy(out.GetData(), data, static_cast<size_t>(count));
    ::SafeArrayUnaccessData(array);
    return sized;
}
} // namespace
} // namespace afx

// Covers a view deleted without a WM_DESTROY; after one, DestroyBrowser finds nothing left to
// release.
CHtmlView::~CHtmlView() { DestroyBrowser(); }

BOOL CHtmlView::PreCreateWindow(CREATESTRUCTA& cs)
{
    // Keeps the view's own painting from drawing over the browser's child window.
    cs.style |= WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

int CHtmlView::OnCreate(LPCREATESTRUCT)
{
    if (Default() != -1 && CreateBrowser())
        return 0;
    // Undoes whichever steps CreateBrowser had finished; the -1 then makes the window creation
    // fail.
    DestroyBrowser();
    return -1;
}

// Returns at the first failure without cleaning up. The members record how far it got, and
// DestroyBrowser, called by OnCreate, releases from them.
BOOL CHtmlView::CreateBrowser()
{
    // OLE on this thread, for as long as the browser lives.
    if (FAILED(::OleInitialize(nullptr)))
        return FALSE;
    // Set on S_FALSE too, when OLE was already running on the thread, because that call also needs
    // its matching OleUninitialize.
    m_bOleInitialized = TRUE;
    if (FAILED(::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
            reinterpret_cast<void**>(&m_pOleObject))))
        return FALSE;
    m_pSite = new (std::nothrow) afx::CBrowserSite(this);
    // The site has to be in place before activation, when the control asks it for a window and a
    // frame.
    if (!m_pSite || FAILED(m_pOleObject->SetClientSite(m_pSite)))
        return FALSE;
    IConnectionPointContainer* container = nullptr;
    if (SUCCEEDED(m_pOleObject->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
        IConnectionPoint* point = nullptr;
        if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point))) {
            // The connection keeps its own reference to the sink, so the point can be released at
            // once. The cookie stays 0 when Advise fails, which is what the test below relies on.
            point->Advise(static_cast<IDispatch*>(m_pSite), &m_dwEventCookie);
            point->Release();
        }
        container->Release();
    }
    // Without the events there is no gate: a browser that cannot tell us is not hosted.
    if (!m_dwEventCookie)
        return FALSE;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // Calls back into the site during activation, so m_hWnd must already be valid here.
    if (FAILED(m_pOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_pSite, 0, m_hWnd, &client)))
        return FALSE;
    return SUCCEEDED(m_pOleObject->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_pBrowserApp)));
}

// Can be called repeatedly and after a partial creation: each step tests its member and clears it.
// The order is events, control, site, then OLE.
void CHtmlView::DestroyBrowser() noexcept
{
    if (m_pBrowserApp) {
        m_pBrowserApp->Release();
        m_pBrowserApp = nullptr;
    }
    if (m_pOleObject) {
        if (m_dwEventCookie) {
            IConnectionPointContainer* container = nullptr;
            if (SUCCEEDED(m_pOleObject->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
                IConnectionPoint* point = nullptr;
                if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point))) {
                    // Events are cut before Close, so that closing the control sends no more of
                    // them through this connection.
                    point->Unadvise(m_dwEventCookie);
                    point->Release();
                }
                container->Release();
            }
        }
        m_pOleObject->Close(OLECLOSE_NOSAVE);
        // Makes the control let go of its reference to the site.
        m_pOleObject->SetClientSite(nullptr);
        m_pOleObject->Release();
        m_pOleObject = nullptr;
    }
    m_dwEventCookie = 0;
    if (m_pSite) {
        // The browser may still hold references, so Release need not delete the site; without this
        // it would keep a pointer to a dead view.
        m_pSite->Disconnect();
        m_pSite->Release();
        m_pSite = nullptr;
    }
    // Comes last, since the COM pointers above must be released while OLE is still running on the
    // thread.
    if (m_bOleInitialized) {
        ::OleUninitialize();
        m_bOleInitialized = FALSE;
    }
}

LRESULT CHtmlView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Before the message map: a subclass may route WM_DESTROY elsewhere, but
    // the browser must leave with the window in every case.
    if (message == WM_DESTROY)
        DestroyBrowser();
    return CWnd::WindowProc(message, wParam, lParam);
}

// The view therefore has to be created with new, and must not be touched after its window is gone.
void CHtmlView::PostNcDestroy() { delete this; }

void CHtmlView::OnSize(UINT, int cx, int cy)
{
    Default();
    IOleInPlaceObject* inPlace = nullptr;
    // No control exists while creation is still under way or after DestroyBrowser; such a WM_SIZE
    // gets just the default handling.
    if (m_pOleObject && SUCCEEDED(m_pOleObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
        const RECT r = {0, 0, cx, cy};
        // Position and clip rectangle are the same, so the page fills the client area.
        inPlace->SetObjectRects(&r, &r);
        inPlace->Release();
    }
}

BOOL CHtmlView::PreTranslateMessage(MSG* pMsg)
{
    // Keys aimed at the view's own window are left out; those for other windows, such as the
    // browser's children, are offered to the control first.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_pBrowserApp && pMsg->hwnd != m_hWnd) {
        IOleInPlaceActiveObject* active = nullptr;
        if (SUCCEEDED(m_pBrowserApp->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&active)))) {
            const HRESULT hr = active->TranslateAccelerator(pMsg);
            active->Release();
            // S_OK means the control used the key, and TRUE keeps it from being dispatched again.
            // Another result goes on to the base class.
            if (hr == S_OK)
                return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// The caller owns the returned reference and must release it; null when there is no browser or no
// document.
LPDISPATCH CHtmlView::GetHtmlDocument() const
{
    LPDISPATCH document = nullptr;
    if (!m_pBrowserApp || FAILED(m_pBrowserApp->get_Document(&document)))
        return nullptr;
    return document;
}

// Leaves the cancel flag FALSE, so a view that does not override this lets navigations go ahead.
void CHtmlView::OnBeforeNavigate2(LPCSTR, DWORD, LPCSTR, CByteArray&, LPCSTR, BOOL*) {}

void CHtmlView::BeforeNavigate2(DISPPARAMS* p)
{
    // In reverse order: browser, URL, flags, target frame, post data, headers, cancel.
    if (p->cArgs != 7 || !p->rgvarg)
        return;
    const VARIANT* a = p->rgvarg;
    // Points into the browser's own variable, through which the answer travels back.
    VARIANT_BOOL* cancel = a[0].vt == (VT_BYREF | VT_BOOL) ? a[0].pboolVal : nullptr;
    CByteArray postData;
    BOOL bCancel = FALSE;
    if (afx::BytesArg(&a[2], postData)) {
        const CString url = afx::TextArg(&a[5]);
        const CString target = afx::TextArg(&a[3]);
        const CString headers = afx::TextArg(&a[1]);
        // The handler may destroy the view, so from here on the code uses locals and the browser's
        // cancel variable, not members.
        OnBeforeNavigate2(url, afx::FlagsArg(&a[4]), target, postData, headers, &bCancel);
    } else {
        bCancel = TRUE; // a navigation the view could not be asked about does not go ahead
    }
    // VARIANT_TRUE is -1 while TRUE is 1, so the flag is translated rather than copied.
    if (cancel)
        *cancel = bCancel ? VARIANT_TRUE : VARIANT_FALSE;
}
