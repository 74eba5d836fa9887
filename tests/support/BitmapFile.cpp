/*
 * Builds a one-colour 24-bit BMP in memory and writes it in three parts, file header, info header
 * and pixels, replacing a file already at the path.
 */
#include "tests/support/BitmapFile.h"

#include <vector>

bool WriteBmpFile(const std::string& path, int width, int height, COLORREF colour)
{
    // Each row of a BMP takes a multiple of four bytes: width 5 gives 15 + 3 = 18, cut to 16, so
    // one padding byte follows the pixels.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(stride * height);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    // Zeroed up front, so the padding bytes that the loop skips are 0.
    std::vector<BYTE> pixels(info.biSizeImage, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = &pixels[static_cast<size_t>(y * stride + x * 3)];
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(h, &file, sizeof file, &written, nullptr) && WriteFile(h, &info, sizeof info, &written, nullptr)
        && WriteFile(h, pixels.data(), info.biSizeImage, &written, nullptr);
    CloseHandle(h);
    return ok;
}
