// CBitmapDataObject: the least data object through which a bitmap becomes a
// static picture embedded in a Rich Edit control. It holds one CF_BITMAP and
// hands out copies of it.
#pragma once

#include <windows.h>

#include <ole2.h>
#include <richole.h>

class CBitmapDataObject final : public IDataObject {
public:
    // Embeds the bitmap as a static picture at the control's selection. The
    // caller keeps the bitmap: the picture renders from copies of its own, so
    // it may be deleted afterwards. S_OK, or the HRESULT of the step that
    // failed, with every interface taken on the way released.
    static HRESULT InsertBitmap(IRichEditOle* pRichEditOle, HBITMAP hBitmap);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override;
    ULONG STDMETHODCALLTYPE Release() noexcept override;

    // A copy of the held bitmap (the caller frees it), E_HANDLE when it cannot be made.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* pformatetc, STGMEDIUM* pmedium) noexcept override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* pformatetc) noexcept override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* pformatectIn, FORMATETC* pformatetcOut) noexcept override;
    // Keeps the format and the medium; the medium stays its owner's.
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease) noexcept override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) noexcept override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink, DWORD* pdwConnection) noexcept override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD dwConnection) noexcept override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** ppenumAdvise) noexcept override;

private:
    CBitmapDataObject() = default;
    ~CBitmapDataObject();

    ULONG m_refCount = 0;
    BOOL m_releaseMedium = FALSE; // the medium is never ours as built here
    STGMEDIUM m_medium = {};
    FORMATETC m_format = {};
};
