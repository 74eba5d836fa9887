/*
 * Takes pixels out of GDI through a top-down 32-bit DIB section, measures them and writes them as
 * PNG. Both capture paths draw into a CDibCanvas whose Create succeeded, then copy its bits into a
 * CPixels that outlives the canvas. The counters and the PNG writer work on that copy alone, so
 * they need neither a DC nor a window.
 */
#include "tests/support/Screenshot.h"

#include "foundation/Crc32.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

// COLORREF keeps red in the low byte where the stored pixel keeps blue, so the channels are
// swapped: 0x00112233 comes back as 0x00332211. The caller must keep x and y inside the picture.
COLORREF CPixels::At(int x, int y) const
{
    const DWORD p = bgra[static_cast<size_t>(y) * width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// The rectangle is not cut to the picture here, so it must lie inside; its right and bottom edges
// are exclusive.
int CPixels::CountOtherThan(const RECT& r, COLORREF colour) const
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += At(x, y) != colour;
    return n;
}

int CPixels::CountDarkerThanLeft(const RECT& r) const
{
    auto brightness = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    // Only what the picture holds counts.
    const int left = r.left > 1 ? r.left : 1, right = r.right < width ? r.right : width;
    const int top = r.top > 0 ? r.top : 0, bottom = r.bottom < height ? r.bottom : height;
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        const int beside = brightness(At(left - 1, y));
        // Integer form of the three-quarters test: beside a sum of 600 the limit is 1800, so 450
        // counts (1800) and 451 does not (1804).
        for (int x = left; x < right; ++x)
            n += brightness(At(x, y)) * 4 <= beside * 3;
    }
    return n;
}

bool CDibCanvas::Create(int w, int h, COLORREF fill)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height makes the rows top-down, so pixel (x, y) is bits[y * w + x]; 32-bit rows
    // need no padding.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc = CreateCompatibleDC(nullptr);
    void* p = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    // Whatever was made before the failure is left to the destructor.
    if (!dc || !bitmap)
        return false;
    bits = static_cast<DWORD*>(p);
    width = w;
    height = h;
    old = SelectObject(dc, bitmap);
    // The DIB wants blue in the low byte, so RGB(255, 0, 0), which is 0x000000FF, is stored as
    // 0x00FF0000.
    const DWORD value = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
    for (int i = 0; i < w * h; ++i)
        bits[i] = value;
    return true;
}

void CDibCanvas::CopyTo(CPixels& out) const
{
    out.width = width;
    out.height = height;
    out.bgra.assign(bits, bits + static_cast<size_t>(width) * height);
    for (DWORD& p : out.bgra)
        p &= 0x00FFFFFF;
}

// The order matters: a bitmap cannot be deleted while it is selected into a DC.
CDibCanvas::~CDibCanvas()
{
    if (old)
        SelectObject(dc, old);
    if (bitmap)
        DeleteObject(bitmap);
    if (dc)
        DeleteDC(dc);
}

bool CaptureClient(HWND window, CPixels& out)
{
    RECT r;
    if (!GetClientRect(window, &r) || r.right <= 0 || r.bottom <= 0)
        return false;
    CDibCanvas canvas;
    if (!canvas.Create(r.right, r.bottom, RGB(0, 0, 0)))
        return false;
    HDC screen = GetDC(window);
    const BOOL ok = BitBlt(canvas.dc, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
    ReleaseDC(window, screen);
    if (!ok)
        return false;
    canvas.CopyTo(out);
    return true;
}

namespace {
// PNG numbers are big-endian: 258 is written as 00 00 01 02.
void PutU32(std::string& s, DWORD v)
{
    s += static_cast<char>(v >> 24);
    s += static_cast<char>(v >> 16);
    s += static_cast<char>(v >> 8);
    s += static_cast<char>(v);
}

// The length counts the data alone, while the CRC covers the type and the data.
void PutChunk(std::string& file, const char* type, const std::string& data)
{
    PutU32(file, static_cast<DWORD>(data.size()));
    std::string body = std::string(type, 4) + data;
    file += body;
    CCrc32 crc;
    PutU32(file, static_cast<DWORD>(crc.Compute(reinterpret_cast<const BYTE*>(body.data()), static_cast<DWORD>(body.size()))));
}
}

bool SavePng(const CPixels& pixels, const std::string& path)
{
    std::string raw;
    for (int y = 0; y < pixels.height; ++y) {
        // Each PNG row starts with its filter type, 0 for none, so a row of two pixels takes 7
        // bytes.
        raw += '\0';
        for (int x = 0; x < pixels.width; ++x) {
            const DWORD p = pixels.bgra[static_cast<size_t>(y) * pixels.width + x];
            raw += static_cast<char>((p >> 16) & 0xFF);
            raw += static_cast<char>((p >> 8) & 0xFF);
            raw += static_cast<char>(p & 0xFF);
        }
    }
    // compress needs room for the worst case and then lowers packedSize to the bytes it really
    // wrote.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size())) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::string header;
    PutU32(header, static_cast<DWORD>(pixels.width));
    PutU32(header, static_cast<DWORD>(pixels.height));
    header.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace

    std::string file("\x89PNG\r\n\x1a\n", 8);
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", std::string());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose comes first so that the file is closed even after a short write; it also reports a
    // failed flush.
    return std::fclose(f) == 0 && ok;
}

std::string TestOutputPath(const char* name)
{
    // RILO_TEST_OUTPUT is a Unix path; Wine maps the root to drive Z:.
    return std::string("Z:") + RILO_TEST_OUTPUT + "/" + name + ".png";
}

bool PixelsOfBitmap(HBITMAP bitmap, CPixels& out)
{
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info))
        return false;
    return RenderToPixels(info.bmWidth, info.bmHeight, 0, [&](HDC dc) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, bitmap);
        BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }, out);
}
