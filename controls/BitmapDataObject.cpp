/*
 * Puts a bitmap into a Rich Edit control by passing it through OLE as a static picture.
 * InsertBitmap lends the bitmap to a short-lived data object through SetData, builds a storage in
 * memory and has OLE create the picture from that object, which answers GetData with a duplicate.
 * The control then receives the picture, its storage and the client site in one REOBJECT. Later
 * steps use what earlier ones produced, so their order is fixed.
 */
#include "controls/BitmapDataObject.h"

#include <initializer_list>
#include <new>

namespace {
// The interfaces one insertion takes, released whatever step it ends at.
struct CInsertion {
    IDataObject* data = nullptr;
    IOleClientSite* site = nullptr;
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    IOleObject* picture = nullptr;

    ~CInsertion()
    {
        // Goes in the reverse of the order in which InsertBitmap takes them, so the picture is
        // released before the storage it was created on. A pointer still null belongs to a step
        // that failed or was not reached.
        for (IUnknown* taken : {static_cast<IUnknown*>(picture), static_cast<IUnknown*>(storage),
                 static_cast<IUnknown*>(bytes), static_cast<IUnknown*>(site), static_cast<IUnknown*>(data)})
            if (taken)
                taken->Release();
    }
};

// A step that reports success but gives nothing is a failure too. The
// result is read through its address, after the step has run.
template <class T>
HRESULT Took(HRESULT hr, T* const* result)
{
    return SUCCEEDED(hr) && !*result ? E_UNEXPECTED : hr;
}

FORMATETC BitmapFormat()
{
    FORMATETC format = {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    return format;
}
} // namespace

HRESULT CBitmapDataObject::InsertBitmap(IRichEditOle* pRichEditOle, HBITMAP hBitmap)
{
    if (!pRichEditOle || !hBitmap)
        return E_INVALIDARG;
    CBitmapDataObject* object = new (std::nothrow) CBitmapDataObject;
    if (!object)
        return E_OUTOFMEMORY;
    CInsertion step;
    // The count starts at 0, so this reference makes it 1, and releasing it when step goes out of
    // scope deletes the object unless someone else still holds it. The result needs no test
    // because QueryInterface knows this interface.
    object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&step.data));

    FORMATETC format = BitmapFormat();
    STGMEDIUM medium = {};
    medium.tymed = TYMED_GDI;
    medium.hBitmap = hBitmap;
    // Only the handle is stored, so hBitmap must stay alive until the picture has been created
    // from it.
    HRESULT hr = step.data->SetData(&format, &medium, FALSE);
    if (SUCCEEDED(hr))
        hr = Took(pRichEditOle->GetClientSite(&step.site), &step.site);
    // Given no memory handle, OLE allocates the block itself; TRUE has it freed together with the
    // lock bytes.
    if (SUCCEEDED(hr))
        hr = Took(::CreateILockBytesOnHGlobal(nullptr, TRUE, &step.bytes), &step.bytes);
    if (SUCCEEDED(hr))
        hr = Took(::StgCreateDocfileOnILockBytes(step.bytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0,
                      &step.storage), &step.storage);
    if (SUCCEEDED(hr))
        hr = Took(::OleCreateStaticFromData(step.data, IID_IOleObject, OLERENDER_FORMAT, &format, step.site,
                      step.storage, reinterpret_cast<void**>(&step.picture)), &step.picture);
    if (SUCCEEDED(hr))
        hr = ::OleSetContainedObject(step.picture, TRUE);
    REOBJECT reo = {};
    reo.cbStruct = sizeof reo;
    if (SUCCEEDED(hr))
        hr = step.picture->GetUserClassID(&reo.clsid);
    if (FAILED(hr))
        return hr;
    // The picture replaces the current selection, so a caller that wants it elsewhere moves the
    // selection first, as CChatRichEdit::InsertEmoticon does.
    reo.cp = REO_CP_SELECTION;
    reo.dvaspect = DVASPECT_CONTENT;
    reo.poleobj = step.picture;
    reo.polesite = step.site;
    reo.pstg = step.storage;
    // The control takes its own references to what it keeps, so the local ones can be dropped on
    // return.
    return pRichEditOle->InsertObject(&reo);
}

CBitmapDataObject::~CBitmapDataObject()
{
    if (m_releaseMedium)
        ::ReleaseStgMedium(&m_medium);
}

HRESULT STDMETHODCALLTYPE CBitmapDataObject::QueryInterface(REFIID riid, void** ppvObject) noexcept
{
    if (!ppvObject)
        return E_POINTER;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDataObject)) {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    *ppvObject = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CBitmapDataObject::AddRef() noexcept { return ++m_refCount; }

ULONG STDMETHODCALLTYPE CBitmapDataObject::Release() noexcept
{
    // The new count is kept in a local because m_refCount no longer exists after the delete.
    const ULONG count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

HRESULT STDMETHODCALLTYPE CBitmapDataObject::GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) noexcept
{
    if (!pformatetcIn || !pmedium)
        return E_INVALIDARG;
    // The requested format is not examined: whatever is asked for, the answer is a duplicate of
    // the held bitmap.
    HANDLE copy = ::OleDuplicateData(m_medium.hBitmap, CF_BITMAP, 0);
    if (!copy)
        return E_HANDLE;
    pmedium->tymed = TYMED_GDI;
    pmedium->hBitmap = static_cast<HBITMAP>(copy);
    // With no release object named, ReleaseStgMedium deletes the bitmap itself, which makes the
    // receiver the owner of the duplicate.
    pmedium->pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBitmapDataObject::SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL) noexcept
{
    if (!pformatetc || !pmedium)
        return E_INVALIDARG;
    m_format = *pformatetc;
    // Copies the structure, not the bitmap behind it, and the release flag is ignored: ownership
    // does not move here.
    m_medium = *pmedium;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBitmapDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) noexcept { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CBitmapDataObject::QueryGetData(FORMATETC*) noexcept { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CBitmapDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) noexcept { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CBitmapDataObject::EnumFormatEtc(DWORD, IEnumFORMATETC**) noexcept { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CBitmapDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) noexcept { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CBitmapDataObject::DUnadvise(DWORD) noexcept { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CBitmapDataObject::EnumDAdvise(IEnumSTATDATA**) noexcept { return E_NOTIMPL; }
