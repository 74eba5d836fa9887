// The GDI wrappers free what they own and nothing else; the leak probe that
// the control tests rely on counts exactly.
#include "tests/afx/AfxTestSupport.h"

#include <doctest.h>

#include <functional>

namespace {
// Painting runs a full pen cycle against the window's own DC, so that repeated WM_PAINT messages
// can be measured for leaks. The counter lets the test confirm that the handler really ran.
class CPaintingWnd : public CWnd {
public:
    int paints = 0;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CPen pen;
        pen.CreatePen(PS_SOLID, 2, RGB(200, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(0, 0);
        dc.LineTo(20, 20);
        // GDI does not delete a pen that is still selected into a DC. The pen is declared after
        // the DC and so is destroyed first, which means the old pen must go back in before the
        // scope ends.
        dc.SelectObject(old);
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPaintingWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()
} // namespace

TEST_CASE("the GDI probe catches a leak planted on purpose")
{
    std::vector<HBRUSH> kept;
    // The vector lives outside the lambda, so each of the 1000 brushes outlives its cycle and the
    // probe must report exactly 1000. The loop below then frees them, and the balanced
    // create/delete pair gives the matching zero.
    CHECK(LeakedGdiObjects(1000, [&] { kept.push_back(CreateSolidBrush(RGB(1, 2, 3))); }) == 1000);
    for (HBRUSH b : kept)
        DeleteObject(b);
    CHECK(LeakedGdiObjects(1000, [] { DeleteObject(CreateSolidBrush(RGB(1, 2, 3))); }) == 0);
}

TEST_CASE("a thousand create/destroy cycles of each wrapper leak no GDI object")
{
    // Two of the cycles below capture this window by reference, so it has to outlive the whole
    // table.
    CPaintingWnd window;
    REQUIRE(MakeTopLevel(window, "paint", CRect(10, 10, 70, 70)));

    struct Case {
        const char* name;
        std::function<void()> cycle;
    };
    const Case cases[] = {
        {"CPen", [] { CPen p; CHECK(p.CreatePen(PS_DASH, 1, RGB(9, 9, 9))); }},
        {"CBrush", [] {
             CBrush solid, system, pattern;
             CBitmap bits;
             CHECK(solid.CreateSolidBrush(RGB(1, 1, 1)));
             // A wrapper that already owns a brush refuses a second one. Replacing the handle
             // instead would lose the first brush and show up as 1000 leaks.
             CHECK_FALSE(solid.CreateSolidBrush(RGB(2, 2, 2))); // refused, nothing made
             CHECK(system.CreateSysColorBrush(COLOR_HIGHLIGHT));
             CHECK(bits.CreateBitmap(8, 8, 1, 1, nullptr));
             CHECK(pattern.CreatePatternBrush(&bits));
         }},
        {"CFont", [] {
             CFont f;
             CHECK(f.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 1, 0, GB2312_CHARSET, 0, 0, 0, 0, "SimSun"));
             LOGFONTA lf;
             CHECK(f.GetLogFont(&lf) == sizeof lf);
             CFont copy;
             CHECK(copy.CreateFontIndirect(&lf));
         }},
        {"CBitmap and CDC", [] {
             CClientDC screen(nullptr);
             CDC memory;
             CBitmap bitmap;
             CHECK(memory.CreateCompatibleDC(&screen));
             CHECK(bitmap.CreateCompatibleBitmap(&screen, 16, 16));
             CBitmap* old = memory.SelectObject(&bitmap);
             memory.FillSolidRect(0, 0, 16, 16, RGB(0, 255, 0));
             // Same order as with the pen: the bitmap is destroyed before the memory DC, so it has
             // to be deselected first.
             memory.SelectObject(old);
         }},
        {"CRgn", [] {
             CRgn a, b, both;
             const POINT triangle[] = {{0, 0}, {10, 0}, {0, 10}};
             CHECK(a.CreateRectRgn(0, 0, 10, 10));
             CHECK(b.CreatePolygonRgn(triangle, 3, WINDING));
             // CombineRgn writes into an existing region, so the target starts as an empty one.
             CHECK(both.CreateRectRgn(0, 0, 0, 0));
             CHECK(both.CombineRgn(&a, &b, RGN_OR) != ERROR);
             // The point (5,5) lies on the slanted edge of the triangle, but the 10 by 10 square
             // contains it, so the union does too.
             CHECK(both.PtInRegion(5, 5));
         }},
        {"CClientDC with a font", [&] {
             CClientDC dc(&window);
             CFont font;
             font.CreateFont(-20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
             CFont* old = dc.SelectObject(&font);
             CHECK(old != nullptr);
             dc.SelectObject(old);
             CDC* temp = window.GetDC();
             window.ReleaseDC(temp);
         }},
        {"Attach", [] {
             CGdiObject owner;
             CHECK(owner.Attach(CreateSolidBrush(RGB(5, 5, 5))));
             // The owner still holds the first brush, so this attach fails and that brush stays
             // the one to free.
             CHECK_FALSE(owner.Attach(GetStockObject(BLACK_BRUSH)));
         }},
        {"CPaintDC", [&] {
             // Invalidate only marks the window; UpdateWindow sends WM_PAINT at once, so OnPaint
             // runs inside the measured cycle instead of waiting for a message loop.
             window.Invalidate();
             window.UpdateWindow();
         }},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(LeakedGdiObjects(1000, c.cycle) == 0);
    }
    // Without this count, a window that never painted would also pass with zero leaks.
    CHECK(window.paints > 1000);
}

TEST_CASE("temporary GDI wrappers never delete what they wrap")
{
    CDC memory;
    REQUIRE(memory.CreateCompatibleDC(nullptr));
    CFont font;
    REQUIRE(font.CreateFont(-10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
    CFont* previous = memory.SelectObject(&font);
    REQUIRE(previous);
    // The raw handle is kept because the wrapper may be temporary and must not be used after
    // AfxDeleteTempMaps, while the font itself is checked afterwards.
    const HGDIOBJ previousHandle = previous->m_hObject;
    CHECK(previousHandle != font.m_hObject);
    // Selecting the old font back returns the wrapper of the one it replaces, and frees the test's
    // font for deletion.
    CHECK(memory.SelectObject(previous) == CFont::FromHandle(font));

    HBRUSH brush = CreateSolidBrush(RGB(7, 7, 7));
    CGdiObject* wrapped = CGdiObject::FromHandle(brush);
    REQUIRE(wrapped);
    CHECK(wrapped->GetObjectType() == OBJ_BRUSH);
    // Until the temporary maps are cleared, the same handle gives the same wrapper. Afterwards the
    // pointer is dead, but the brush is still the test's to delete.
    CHECK(CGdiObject::FromHandle(brush) == wrapped);
    CHECK(AfxDeleteTempMaps());
    CHECK(GetObjectType(brush) == OBJ_BRUSH);
    CHECK(GetObjectType(previousHandle) == OBJ_FONT);
    DeleteObject(brush);

    // A temporary DC from FromHandle is not deleted either.
    HDC dc = CreateCompatibleDC(nullptr);
    CHECK(CDC::FromHandle(dc)->m_hDC == dc);
    CHECK(AfxDeleteTempMaps());
    CHECK(GetObjectType(dc) == OBJ_MEMDC);
    DeleteDC(dc);
}
