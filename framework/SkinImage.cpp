#include "framework/SkinImage.h"

#include "foundation/DeferredImports.h"
#include "foundation/Log.h"

#include <objbase.h>
#include <wincodec.h>

#include <mutex>
#include <set>
#include <string>


namespace {
// Releases a COM interface pointer on scope exit.
template <class T>
class CComRelease {
public:
    ~CComRelease()
    {
        if (p)
            p->Release();
    }
    T* p = nullptr;
};

// COM for the calling thread while the decoder runs; a thread already in
// another apartment model is used as it is.
class CComScope {
public:
    CComScope() : m_hr(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~CComScope()
    {
        if (SUCCEEDED(m_hr))
            ::CoUninitialize();
    }

private:
    HRESULT m_hr;
};

// A picture that is loaded at every paint must not fill the log: each path
// that failed is reported the first time only.
void LogFailureOnce(LPCSTR path)
{
    static std::mutex lock;
    static std::set<std::string> reported;
    bool first = true;
    try {
        std::lock_guard<std::mutex> hold(lock);
        first = reported.insert(path).second;
    } catch (...) {
        // Without memory for the set the line is written anyway.
    }
    if (first)
        LogPrintf("skin image not loaded: %s", path);
}

// The file's first frame as premultiplied BGRA in a new top-down DIB section.
HBITMAP Decode(LPCSTR path, int& width, int& height, void*& bits)
{
    WCHAR wide[MAX_PATH];
    if (!::MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH))
        return nullptr;
    CComScope com;
    CComRelease<IWICImagingFactory> factory;
    CComRelease<IWICBitmapDecoder> decoder;
    CComRelease<IWICBitmapFrameDecode> frame;
    CComRelease<IWICBitmapSource> converted;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
            reinterpret_cast<void**>(&factory.p)))
        || FAILED(factory.p->CreateDecoderFromFilename(wide, nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
            &decoder.p))
        || FAILED(decoder.p->GetFrame(0, &frame.p))
        || FAILED(deferred::WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.p, &converted.p)))
        return nullptr;
    UINT w = 0, h = 0;
    if (FAILED(converted.p->GetSize(&w, &h)) || w == 0 || h == 0 || w > 16384 || h > 16384)
        return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(w);
    info.bmiHeader.biHeight = -static_cast<LONG>(h);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    const UINT stride = w * 4;
    if (FAILED(converted.p->CopyPixels(nullptr, stride, stride * h, static_cast<BYTE*>(bits)))) {
        ::DeleteObject(bitmap);
        return nullptr;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return bitmap;
}
}

CSkinImage::~CSkinImage() { Free(); }

void CSkinImage::Free()
{
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_nWidth = m_nHeight = 0;
}

BOOL CSkinImage::Load(LPCSTR path)
{
    Free();
    int w = 0, h = 0;
    void* bits = nullptr;
    HBITMAP bitmap = path && *path ? Decode(path, w, h, bits) : nullptr;
    if (!bitmap) {
        LogFailureOnce(path ? path : "");
        return FALSE;
    }
    m_hBitmap = bitmap;
    m_nWidth = w;
    m_nHeight = h;
    return TRUE;
}

BOOL CSkinImage::Draw(HDC hDC, int x, int y) const { return Draw(hDC, x, y, m_nWidth, m_nHeight); }

BOOL CSkinImage::Draw(HDC hDC, int x, int y, int width, int height) const
{
    if (!m_hBitmap || !hDC || width <= 0 || height <= 0)
        return FALSE;
    HDC memory = ::CreateCompatibleDC(hDC);
    if (!memory)
        return FALSE;
    HGDIOBJ old = ::SelectObject(memory, m_hBitmap);
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // gdi32's own blend, as CDC::AlphaBlend uses.
    const BOOL done = old && ::GdiAlphaBlend(hDC, x, y, width, height, memory, 0, 0, m_nWidth, m_nHeight, blend);
    if (old)
        ::SelectObject(memory, old);
    ::DeleteDC(memory);
    return done;
}
