// The drawing helpers on 32-bit DIB sections, checked pixel by pixel.
#include "afx/AfxDrawing.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {
// A distinct colour for every pixel of the destination, so that any pixel
// written by mistake shows.
COLORREF DestColour(int x, int y) { return RGB(x * 5, y * 7, 100 + ((x + y) & 63)); }

// Fills the canvas directly in its bits. A COLORREF has red in the low byte, a 32-bit DIB pixel
// has blue there, so the channels are reordered: DestColour(1, 1) is RGB(5, 7, 102) and is stored
// as 0x050766. The top byte stays 0.
void Paint(CDibCanvas& canvas, const std::function<COLORREF(int, int)>& colour)
{
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const COLORREF c = colour(x, y);
            canvas.bits[y * canvas.width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
}

CPixels Read(const CDibCanvas& canvas)
{
    // GDI may hold drawing calls in a batch; they must be carried out before the bits are read
    // directly.
    GdiFlush();
    CPixels pixels;
    canvas.CopyTo(pixels);
    return pixels;
}

// Left and top belong to the rectangle, right and bottom do not, as in GDI.
bool Inside(int x, int y, const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// At this size no channel of DestColour passes 255: the last pixel gives 47 * 5 = 235 and 31 * 7 =
// 217, and the third channel is at most 163.
const int kDestW = 48, kDestH = 32, kSrcW = 40, kSrcH = 30;
} // namespace

TEST_CASE("TransparentBlit copies the source except its key-coloured pixels, which leave the destination untouched")
{
    struct Case {
        const char* name;
        COLORREF key;
        int x, y, w, h, sx, sy;
    };
    // All areas lie inside both bitmaps. The third reads x 9 to 38 and y 17 to 28 of the 40 x 30
    // source and ends on the destination's last row.
    const Case cases[] = {
        {"magenta key", RGB(255, 0, 255), 4, 3, 20, 12, 2, 1},
        {"black key", RGB(0, 0, 0), 0, 0, 40, 30, 0, 0},
        {"white key", RGB(255, 255, 255), 10, 20, 30, 12, 9, 17},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CDibCanvas dest, source;
        REQUIRE(dest.Create(kDestW, kDestH, 0));
        REQUIRE(source.Create(kSrcW, kSrcH, 0));
        Paint(dest, DestColour);
        // A checkerboard of the key and colours one step away from it, among plain colours.
        const COLORREF nearKey = c.key ^ 0x010000;
        // nearKey differs from the key in the lowest bit of blue, so a comparison that is not
        // exact would drop its pixels. The plain colours have blue 60, which none of the keys has.
        // Source pixel (0, 0) is the key; (3, 0) is RGB(197, 0, 60).
        auto sourceColour = [&](int x, int y) {
            if ((x / 3 + y / 2) % 2 == 0)
                return c.key;
            if (x % 5 == 0)
                return nearKey;
            return RGB(200 - x, 3 * y, 60);
        };
        Paint(source, sourceColour);

        CHECK(TransparentBlit(dest.dc, c.x, c.y, c.w, c.h, source.dc, c.sx, c.sy, c.key));
        const CPixels out = Read(dest);
        const RECT area = {c.x, c.y, c.x + c.w, c.y + c.h};
        int kept = 0, copied = 0, wrong = 0;
        for (int y = 0; y < kDestH; ++y)
            for (int x = 0; x < kDestW; ++x) {
                COLORREF expected = DestColour(x, y);
                if (Inside(x, y, area)) {
                    // Maps a destination pixel back to its source pixel. In the first case (4, 3)
                    // comes from (2, 1), which is key-coloured, so the destination's own colour is
                    // expected there.
                    const COLORREF s = sourceColour(x - c.x + c.sx, y - c.y + c.sy);
                    if (s != c.key) {
                        expected = s;
                        ++copied;
                    } else {
                        ++kept;
                    }
                }
                wrong += out.At(x, y) != expected;
            }
        CHECK(wrong == 0);
        // Both kinds of pixel must have occurred, or the comparison would have proved only half of
        // the rule.
        CHECK(kept > 0);
        CHECK(copied > 0);
    }
}

TEST_CASE("MaskedBlit shows the source where the mask is 0 and keeps the destination where it is 1")
{
    CDibCanvas source;
    REQUIRE(source.Create(kSrcW, kSrcH, 0));
    // Black pixels are mixed in so that the second run, which passes black as the colour argument,
    // would differ if that argument were treated as a key.
    auto sourceColour = [](int x, int y) { return (x + y) % 7 == 0 ? RGB(0, 0, 0) : RGB(255 - x, 200, 4 * y); };
    Paint(source, sourceColour);
    auto maskBit = [](int x, int y) { return (x * 3 + y) % 4 != 0; };
    HDC maskDC = CreateCompatibleDC(source.dc);
    // One bit per pixel and no initial contents, so the loop below sets every pixel: white gives
    // 1, black gives 0.
    HBITMAP maskBitmap = CreateBitmap(kSrcW, kSrcH, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDC, maskBitmap);
    for (int y = 0; y < kSrcH; ++y)
        for (int x = 0; x < kSrcW; ++x)
            SetPixel(maskDC, x, y, maskBit(x, y) ? RGB(255, 255, 255) : RGB(0, 0, 0));

    std::vector<CPixels> results;
    // Two runs that differ only in the last argument; their results are compared at the end.
    for (COLORREF ignored : {RGB(255, 0, 255), RGB(0, 0, 0)}) {
        CDibCanvas dest;
        REQUIRE(dest.Create(kDestW, kDestH, 0));
        Paint(dest, DestColour);
        CHECK(MaskedBlit(dest.dc, 5, 4, 25, 20, source.dc, maskDC, 3, 2, ignored));
        results.push_back(Read(dest));
    }
    const CPixels& out = results[0];
    int wrong = 0;
    for (int y = 0; y < kDestH; ++y)
        for (int x = 0; x < kDestW; ++x) {
            COLORREF expected = DestColour(x, y);
            // The area is 25 x 20 at (5, 4), read from source and mask at (3, 2). Pixel (5, 4)
            // asks mask (3, 2): 11 % 4 is 3, so the bit is 1 and the destination stays. Pixel (8,
            // 4) asks (6, 2): 20 % 4 is 0, so the source shows.
            if (Inside(x, y, RECT{5, 4, 30, 24}) && !maskBit(x - 5 + 3, y - 4 + 2))
                expected = sourceColour(x - 5 + 3, y - 4 + 2);
            wrong += out.At(x, y) != expected;
        }
    CHECK(wrong == 0);
    CHECK(results[0].bgra == results[1].bgra); // the colour argument changes nothing
    // A bitmap cannot be deleted while it is selected, so the DC gets its old one back first.
    SelectObject(maskDC, oldMask);
    DeleteObject(maskBitmap);
    DeleteDC(maskDC);
}

TEST_CASE("TileBitmap repeats the bitmap from the DC's origin, also at negative coordinates")
{
    const int kTile = 16;
    // Each of the 16 x 16 pixels has its own colour, so a tile shifted by even one pixel is
    // noticed.
    auto tileColour = [](int x, int y) { return RGB(x * 16, y * 16, 77); };
    CDibCanvas tile;
    REQUIRE(tile.Create(kTile, kTile, 0));
    Paint(tile, tileColour);
    // The DIB section is selected into the canvas's DC; a bitmap can be in one DC at a time.
    SelectObject(tile.dc, tile.old);
    HBITMAP bitmap = tile.bitmap;

    struct Case {
        const char* name;
        POINT viewport; // device position of the logical origin
        RECT rect;      // logical
    };
    // In the second case the origin sits at device (20, 20), so the logical rectangle covers
    // device x 7 to 26 and y 15 to 28, all within the canvas.
    const Case cases[] = {
        {"at the origin", {0, 0}, {10, 10, 30, 30}},
        {"left of and above the origin", {20, 20}, {-13, -5, 7, 9}},
        {"wider than several tiles", {0, 0}, {1, 2, 47, 31}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CDibCanvas dest;
        REQUIRE(dest.Create(kDestW, kDestH, 0));
        Paint(dest, DestColour);
        SetViewportOrgEx(dest.dc, c.viewport.x, c.viewport.y, nullptr);
        afx::CBorrowedDC dc(dest.dc);
        // The last argument is a fill colour that the tile does not contain; it must not show
        // while the bitmap can be used.
        TileBitmap(&dc, &c.rect, bitmap, RGB(1, 2, 3));
        const CPixels out = Read(dest);
        int wrong = 0;
        for (int y = 0; y < kDestH; ++y)
            for (int x = 0; x < kDestW; ++x) {
                const int lx = x - c.viewport.x, ly = y - c.viewport.y;
                COLORREF expected = DestColour(x, y);
                // The remainder of a negative number is negative in C++, so one tile is added
                // before the second remainder: for lx = -13 it is -13 + 16 = 3, the tile's column
                // 3.
                if (Inside(lx, ly, c.rect))
                    expected = tileColour(((lx % kTile) + kTile) % kTile, ((ly % kTile) + kTile) % kTile);
                wrong += out.At(x, y) != expected;
            }
        CHECK(wrong == 0);
    }

    // Over (10, 10, 30, 30) the corner shows the bitmap's pixel (10, 10), not its pixel (0, 0).
    CPixels corner;
    REQUIRE(RenderToPixels(40, 40, 0, [&](HDC h) {
        afx::CBorrowedDC dc(h);
        const RECT r = {10, 10, 30, 30};
        TileBitmap(&dc, &r, bitmap, RGB(1, 2, 3));
    }, corner));
    CHECK(corner.At(10, 10) == tileColour(10, 10));
    // 16 is a multiple of the tile size, so a new tile starts here.
    CHECK(corner.At(16, 16) == tileColour(0, 0));

    // No bitmap, or one that cannot be selected here: the fill colour.
    HDC holder = CreateCompatibleDC(nullptr);
    // Keeps the bitmap selected in another DC, so that TileBitmap cannot select it into its own
    // and has to fall back.
    HGDIOBJ held = SelectObject(holder, bitmap);
    for (HBITMAP unusable : {static_cast<HBITMAP>(nullptr), bitmap}) {
        CPixels filled;
        REQUIRE(RenderToPixels(40, 40, 0, [&](HDC h) {
            afx::CBorrowedDC dc(h);
            const RECT r = {5, 6, 25, 26};
            TileBitmap(&dc, &r, unusable, RGB(1, 2, 3));
        }, filled));
        CHECK(filled.CountOtherThan(RECT{5, 6, 25, 26}, RGB(1, 2, 3)) == 0);
        // Just outside the filled area on either side: x 4 is left of it, and x 25 is its excluded
        // right edge.
        CHECK(filled.At(4, 6) == RGB(0, 0, 0));
        CHECK(filled.At(25, 25) == RGB(0, 0, 0));
    }
    SelectObject(holder, held);
    DeleteDC(holder);
}

TEST_CASE("DrawHLine draws up to its end point and leaves the DC's pen as it was")
{
    CPixels pixels;
    HGDIOBJ penBefore = nullptr, penAfter = nullptr;
    REQUIRE(RenderToPixels(40, 16, RGB(255, 255, 255), [&](HDC dc) {
        penBefore = GetCurrentObject(dc, OBJ_PEN);
        DrawHLine(dc, RGB(200, 10, 20), 5, 25, 7);
        penAfter = GetCurrentObject(dc, OBJ_PEN);
    }, pixels));
    CHECK(penBefore == penAfter);
    for (int x = 0; x < 40; ++x) {
        CAPTURE(x);
        // The end is excluded: from 5 to 25 the line covers 20 pixels, x 5 to 24.
        CHECK(pixels.At(x, 7) == (x >= 5 && x < 25 ? RGB(200, 10, 20) : RGB(255, 255, 255)));
    }
    CHECK(pixels.CountOtherThan(RECT{0, 0, 40, 7}, RGB(255, 255, 255)) == 0);
    CHECK(pixels.CountOtherThan(RECT{0, 8, 40, 16}, RGB(255, 255, 255)) == 0);

    CDibCanvas canvas;
    REQUIRE(canvas.Create(8, 8, 0));
    // One call before counting, so that objects made on first use and kept are not taken for a
    // leak.
    DrawHLine(canvas.dc, 0, 0, 8, 1);
    const int before = CountGdiObjects();
    // The colour changes from call to call, so a pen left behind for each new colour would raise
    // the count as surely as one left behind by each call.
    for (int i = 0; i < 500; ++i)
        DrawHLine(canvas.dc, RGB(i & 255, 0, 0), 0, 8, i % 8);
    CHECK(CountGdiObjects() == before);
}

TEST_CASE("GetTextSize measures in the given font and gives the DC its own font back")
{
    CDibCanvas canvas;
    REQUIRE(canvas.Create(8, 8, 0));
    afx::CBorrowedDC dc(canvas.dc);
    CFont font;
    // A negative height asks for the height of the characters without the internal leading; the
    // width is left to the font mapper.
    REQUIRE(font.CreateFont(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "SimSun"));
    const char text[] = "\xD6\xD0\xCE\xC4 ab";

    const HGDIOBJ own = GetCurrentObject(canvas.dc, OBJ_FONT);
    const SIZE size = GetTextSize(&dc, &font, text);
    CHECK(GetCurrentObject(canvas.dc, OBJ_FONT) == own);

    SIZE direct = {0, 0};
    HGDIOBJ old = SelectObject(canvas.dc, font.m_hObject);
    // Measures the same text without the helper, for comparison. The length is in bytes, not
    // characters: the two double-byte characters and " ab" make 7.
    GetTextExtentPoint32A(canvas.dc, text, static_cast<int>(strlen(text)), &direct);
    SelectObject(canvas.dc, old);
    CHECK(size.cx == direct.cx);
    CHECK(size.cy == direct.cy);
    // Rules out a match between two measurements that were both made in a small default font.
    CHECK(size.cy >= 20);

    SIZE inOwnFont = {0, 0};
    GetTextExtentPoint32A(canvas.dc, text, static_cast<int>(strlen(text)), &inOwnFont);
    const SIZE withoutFont = GetTextSize(&dc, nullptr, text);
    CHECK(withoutFont.cx == inOwnFont.cx);
    // The DC's own font must give a narrower text, or the test could not tell whether the font
    // argument was used at all.
    CHECK(withoutFont.cx < size.cx);
}

TEST_CASE("StretchBlit scales the source onto the destination rectangle and nowhere else")
{
    // Four solid quadrants, so that averaging when shrinking keeps each colour.
    const COLORREF quadrant[2][2] = {{RGB(200, 10, 10), RGB(10, 200, 10)}, {RGB(10, 10, 200), RGB(250, 250, 0)}};
    struct Case {
        const char* name;
        int srcSize;   // square source of four quadrants
        RECT dest;
        int margin;    // pixels next to a quadrant's edge that may blend
    };
    const Case cases[] = {
        {"enlarged", 2, {5, 5, 25, 25}, 0},
        {"shrunk", 16, {30, 4, 38, 12}, 1},
        {"same size", 8, {2, 20, 10, 28}, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CDibCanvas dest, source;
        REQUIRE(dest.Create(kDestW, kDestH, 0));
        REQUIRE(source.Create(c.srcSize, c.srcSize, 0));
        Paint(dest, DestColour);
        const int half = c.srcSize / 2;
        // Dividing by half a side picks the quadrant: with a source of 2 each pixel is one, with
        // 16 each is 8 x 8 pixels.
        Paint(source, [&](int x, int y) { return quadrant[y / half][x / half]; });
        afx::CBorrowedDC to(dest.dc), from(source.dc);
        CHECK(StretchBlit(&to, c.dest, &from, CRect(0, 0, c.srcSize, c.srcSize)));
        const CPixels out = Read(dest);
        const CRect r(c.dest);
        // Half the width serves both axes, so the destination rectangles in the table must be
        // square with an even side.
        const int h = r.Width() / 2;
        int wrong = 0;
        for (int y = 0; y < kDestH; ++y)
            for (int x = 0; x < kDestW; ++x) {
                if (!Inside(x, y, r)) {
                    // Pixels outside the rectangle must keep their exact colour; no blending
                    // margin applies to them.
                    wrong += out.At(x, y) != DestColour(x, y);
                    continue;
                }
                const int qx = (x - r.left) / h, qy = (y - r.top) / h;
                const int dx = (x - r.left) % h, dy = (y - r.top) % h;
                // In the shrunk case h is 4 and the margin 1, so only offsets 1 and 2 on each axis
                // are compared, the inner 2 x 2 pixels of each quadrant.
                const bool nearEdge = dx < c.margin || dy < c.margin || dx >= h - c.margin || dy >= h - c.margin;
                if (!nearEdge)
                    wrong += out.At(x, y) != quadrant[qy][qx];
            }
        CHECK(wrong == 0);
    }
    afx::CBorrowedDC none(nullptr);
    // No DC and a destination of width 0: the call must report failure.
    CHECK_FALSE(StretchBlit(&none, CRect(0, 0, 0, 5), &none, CRect(0, 0, 5, 5)));
}

TEST_CASE("AlphaBlit blends with a constant alpha and with the source's own premultiplied alpha")
{
    const auto channel = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    // Allows a difference of 2 per channel, since blending may round either way.
    const auto alike = [&](COLORREF a, COLORREF b) {
        for (int shift : {0, 8, 16})
            if (std::abs(channel(a, shift) - channel(b, shift)) > 2)
                return false;
        return true;
    };
    struct Case {
        const char* name;
        DWORD sourcePixel; // 0xAARRGGBB, premultiplied
        BYTE alpha;
        BOOL perPixel;
        COLORREF expected; // over white
    };
    // With constant alpha 128, red over white keeps red at 255, while green and blue become 255 *
    // 127 / 255 = 127. The half-red pixel 0x80800000 already has its red scaled to 128, so 128 +
    // 127 is again 255. In the last row the constant scales an opaque pixel to the same half. The
    // constant rows have 0 in the alpha byte, which must be ignored when perPixel is FALSE.
    const Case cases[] = {
        {"constant half of red", 0x00FF0000, 128, FALSE, RGB(255, 127, 127)},
        {"constant opaque", 0x000000FF, 255, FALSE, RGB(0, 0, 255)},
        {"constant clear", 0x000000FF, 0, FALSE, RGB(255, 255, 255)},
        {"per pixel opaque", 0xFF00FF00, 255, TRUE, RGB(0, 255, 0)},
        {"per pixel clear", 0x00000000, 255, TRUE, RGB(255, 255, 255)},
        {"per pixel half of red", 0x80800000, 255, TRUE, RGB(255, 127, 127)},
        {"per pixel opaque at constant half", 0xFFFF0000, 128, TRUE, RGB(255, 127, 127)},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CDibCanvas dest, source;
        REQUIRE(dest.Create(kDestW, kDestH, RGB(255, 255, 255)));
        REQUIRE(source.Create(4, 4, 0));
        // Written to the bits directly because Paint leaves the alpha byte 0. All 16 pixels are
        // equal, so stretching cannot change the expected colour.
        for (int i = 0; i < 16; ++i)
            source.bits[i] = c.sourcePixel;
        afx::CBorrowedDC to(dest.dc), from(source.dc);
        // Stretched too: 4 x 4 onto 10 x 6.
        const CRect r(3, 5, 13, 11);
        // The source is larger in neither direction: its 4 x 4 pixels must cover the whole 10 x 6
        // area, while the white around it stays as it was.
        CHECK(AlphaBlit(&to, r, &from, CRect(0, 0, 4, 4), c.alpha, c.perPixel));
        const CPixels out = Read(dest);
        int wrong = 0;
        for (int y = 0; y < kDestH; ++y)
            for (int x = 0; x < kDestW; ++x)
                wrong += !alike(out.At(x, y), Inside(x, y, r) ? c.expected : RGB(255, 255, 255));
        CHECK(wrong == 0);
    }
}
