// Fixtures of the image button's tests: icons of known pixels, a parent that
// logs BN_CLICKED, and the button's paint path rendered into a DIB.
#pragma once

#include "controls/ImageButton.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <functional>
#include <vector>

const UINT kButtonId = 21;
// Where windows that take real input go: on top, and apart from where other
// tests' windows usually are, since all share one desktop.
const POINT kInputArea = {760, 560};

// An icon of width x height whose pixel (x, y) is colour(x, y), all opaque.
inline HICON MakeIcon(int width, int height, const std::function<COLORREF(int, int)>& colour)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP colourBitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!colourBitmap)
        return nullptr;
    DWORD* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            pixels[y * width + x] = (static_cast<DWORD>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    std::vector<BYTE> maskBits(static_cast<size_t>(((width + 15) / 16) * 2 * height), 0);
    HBITMAP mask = CreateBitmap(width, height, 1, 1, maskBits.data());
    ICONINFO ii = {TRUE, 0, 0, mask, colourBitmap};
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(mask);
    DeleteObject(colourBitmap);
    return icon;
}

inline HICON SolidIcon(int size, COLORREF colour)
{
    return MakeIcon(size, size, [colour](int, int) { return colour; });
}

// Logs the click notifications of button kButtonId.
class CButtonParent : public CWnd {
public:
    CMessageLog log;

protected:
    afx_msg void OnButtonClicked() { log.Add("BN_CLICKED"); }
    afx_msg void OnButtonDoubleClicked() { log.Add("BN_DOUBLECLICKED"); }
    DECLARE_MESSAGE_MAP()
};

// Keeps the pointer off the test windows while it lives, so that no hover
// comes by chance; puts it back afterwards.
struct CParkedPointer {
    POINT saved = {};
    CParkedPointer()
    {
        GetCursorPos(&saved);
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
    }
    ~CParkedPointer() { SetCursorPos(saved.x, saved.y); }
};

// A button on a top-level parent. A plain push button unless a style is given.
struct CButtonFixture {
    CParkedPointer pointer;
    CButtonParent parent;
    CImageButton button;
    CFont font;

    explicit CButtonFixture(DWORD type = BS_PUSHBUTTON, LPCSTR caption = "", int width = 60, int height = 30)
    {
        REQUIRE(parent.CreateEx(WS_EX_TOPMOST, nullptr, "button parent", WS_POPUP | WS_VISIBLE, kInputArea.x, kInputArea.y, width + 40,
            height + 40, nullptr, nullptr));
        REQUIRE(button.Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | type, CRect(20, 20, 20 + width, 20 + height), &parent,
            kButtonId));
        // Unsmoothed, so caption ink has exactly the text colour.
        REQUIRE(font.CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "Arial"));
        button.SetFont(&font, FALSE);
        PumpPending(1000);
    }

    // What DrawItem paints for the given state, on a background of fill.
    CPixels Paint(UINT itemState = 0, COLORREF fill = RGB(1, 2, 3))
    {
        CRect client;
        button.GetClientRect(&client);
        CPixels p;
        RenderToPixels(client.Width(), client.Height(), fill, [&](HDC dc) {
            HGDIOBJ old = SelectObject(dc, font.m_hObject);
            DRAWITEMSTRUCT dis = {ODT_BUTTON, kButtonId, 0, ODA_DRAWENTIRE, itemState, button.m_hWnd, dc, client, 0};
            button.DrawItem(&dis);
            SelectObject(dc, old);
        }, p);
        return p;
    }
};

inline int CountColour(const CPixels& p, COLORREF colour)
{
    return p.width * p.height - p.CountOtherThan(CRect(0, 0, p.width, p.height), colour);
}
