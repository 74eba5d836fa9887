// Every card face in its three sizes, masked over the table colour, the hands
// spread as tightly as the table spreads them, and the program's pictures:
// one sheet for a person to look at, and the readability facts checked on it.
#include "framework/BitmapDrawing.h"
#include "framework/ResourceLibrary.h"
#include "framework/SkinImage.h"
#include "resources/ArtIds.h"
#include "tests/art/ArtTestSupport.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <vector>

namespace {
// Paints one sheet with every card face, four overlapping hands, the card backs, the program's
// pictures and the skin's files, saves it as a PNG, then reads pixels back from it. CCardImages
// loads and owns the library's bitmaps, and PaintSheet places them through the position functions.
// The test finds its pixels through the same functions, so moving a block moves its checks too,
// but the blocks must not come to overlap. Cards are drawn in an order that leaves the intended
// strip of each one uncovered.
const COLORREF kTable = RGB(0, 90, 40);
const int kSheetW = 1000, kSheetH = 1310;

bool IsRed(COLORREF c) { return GetRValue(c) > 140 && GetGValue(c) < 90 && GetBValue(c) < 90; }
// The table colour has green at exactly 90 and so falls just outside this test: bare table is
// never counted as black ink.
bool IsDark(COLORREF c) { return GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90; }

// The library's images, taken the way the table takes them.
struct CCardImages {
    // The struct owns these handles. They start as null, so the destructor can run after a failed
    // Load, and the struct is passed by reference because a copy would delete the same bitmaps
    // again.
    HBITMAP face[52] = {}, landscape[52] = {}, portrait[52] = {}, mask[3] = {}, back[5] = {};
    // Asks for everything in one call and then splits the result by position: 156 faces in three
    // blocks of 52, three masks from 156, five backs from 159. The id lists and these offsets have
    // to change together. Call it once per object, since a second load would overwrite handles
    // that are still owned.
    bool Load()
    {
        std::vector<UINT> ids;
        for (UINT base : {28600u, 28660u, 28720u})
            for (UINT c = 0; c < 52; ++c)
                ids.push_back(base + c);
        for (UINT id : {28597u, 28598u, 28599u, 28788u, 28789u, 28790u, 28791u, 28792u})
            ids.push_back(id);
        std::vector<HBITMAP> all(ids.size());
        if (!LoadLibraryBitmaps(CardLibraryPath().c_str(), ids.data(), static_cast<int>(ids.size()), all.data()))
            return false;
        for (int c = 0; c < 52; ++c) {
            face[c] = all[c];
            landscape[c] = all[52 + c];
            portrait[c] = all[104 + c];
        }
        for (int i = 0; i < 3; ++i)
            mask[i] = all[156 + i];
        for (int i = 0; i < 5; ++i)
            back[i] = all[159 + i];
        return true;
    }
    ~CCardImages()
    {
        for (HBITMAP* set : {face, landscape, portrait})
            for (int c = 0; c < 52; ++c)
                DeleteObject(set[c]);
        for (HBITMAP b : mask)
            DeleteObject(b);
        for (HBITMAP b : back)
            DeleteObject(b);
    }
};

// The size comes from the image, so the mask must be of the same shape. Both bitmaps are taken out
// of their DCs at the end: a bitmap can be in only one DC at a time, and the masks are used again
// by the next call.
void Masked(HDC dc, int x, int y, HBITMAP image, HBITMAP mask)
{
    const SIZE size = BitmapSize(image);
    HDC src = CreateCompatibleDC(dc), msk = CreateCompatibleDC(dc);
    HGDIOBJ o1 = SelectObject(src, image), o2 = SelectObject(msk, mask);
    MaskedBlit(dc, x, y, size.cx, size.cy, src, msk, 0, 0, RGB(255, 255, 0));
    SelectObject(src, o1);
    SelectObject(msk, o2);
    DeleteDC(src);
    DeleteDC(msk);
}

// Pixels equal to key are skipped and leave the sheet as it was. The bitmap is loaded and deleted
// within the call.
void Keyed(HDC dc, int x, int y, HMODULE module, UINT id, COLORREF key)
{
    HBITMAP bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(id));
    const SIZE size = BitmapSize(bitmap);
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, bitmap);
    TransparentBlit(dc, x, y, size.cx, size.cy, src, 0, 0, key);
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(bitmap);
}

// Zero sizes without LR_DEFAULTSIZE keep the file's own size. The caller deletes the bitmap.
HBITMAP SkinBitmap(const char* name)
{
    return static_cast<HBITMAP>(LoadImageA(nullptr, (SkinFolder() + name).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

// The skin's tiles (the table cloth two by two), its corner over magenta, its banner and its icons.
void DrawSkinFiles(HDC dc, int y)
{
    int x = 5;
    const struct {
        const char* name;
        int copies;
        COLORREF key;
    } tiles[] = {{"tablecloth.bmp", 2, CLR_INVALID}, {"operatebk.bmp", 4, CLR_INVALID},
        {"splitter_ver.bmp", 4, CLR_INVALID}, {"splitter_hor.bmp", 4, CLR_INVALID}, {"corner.bmp", 1, RGB(255, 0, 255)},
        {"noselected.bmp", 1, CLR_INVALID}};
    for (const auto& t : tiles) {
        HBITMAP bitmap = SkinBitmap(t.name);
        const SIZE size = BitmapSize(bitmap);
        HDC src = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(src, bitmap);
        // Lays a square of copies by copies tiles. With copies = 2, tile 3 goes to column 1, row
        // 1.
        for (int i = 0; i < t.copies * t.copies; ++i) {
            const int cx = x + (i % t.copies) * size.cx, cy = y + (i / t.copies) * size.cy;
            // CLR_INVALID marks a tile that has no key colour and is copied whole.
            if (t.key == CLR_INVALID)
                BitBlt(dc, cx, cy, size.cx, size.cy, src, 0, 0, SRCCOPY);
            else
                TransparentBlit(dc, cx, cy, size.cx, size.cy, src, 0, 0, t.key);
        }
        x += size.cx * t.copies + 10;
        SelectObject(src, old);
        DeleteDC(src);
        DeleteObject(bitmap);
    }
    for (const char* name : {"arrow_left.ico", "arrow_right.ico", "count.ico", "color.ico", "skin.ico"}) {
        HICON icon = static_cast<HICON>(
            LoadImageA(nullptr, (SkinFolder() + name).c_str(), IMAGE_ICON, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
        DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
        DestroyIcon(icon);
        x += 24;
    }
}

// Where the sheet puts things (top-left corners).
POINT FaceAt(int c) { return POINT{5 + (c % 13) * 75, 5 + (c / 13) * 100}; }
// Thirteen cards to a row, one row for each block of 13: card 14 goes to (59, 482). The faces
// above end at y = 401 and this block at 694, clear of the landscape cards at 700.
POINT PortraitAt(int c) { return POINT{5 + (c % 13) * 54, 410 + (c / 13) * 72}; }
POINT LandscapeAt(int c) { return POINT{5 + (c % 13) * 72, 700 + (c / 13) * 54}; }
// Spread hands: 13 cards of one suit each, at the tight spacings.
const int kHandY = 925;
// Slot 12 starts at x = 161 and ends at 232, short of the next hand at 270.
POINT MyHandAt(int i) { return POINT{5 + 13 * i, kHandY}; }
POINT TopHandAt(int i) { return POINT{270 + 9 * (12 - i), kHandY}; }  // slot 12 leftmost, 0 drawn last
POINT LeftHandAt(int i) { return POINT{430, kHandY + 9 * i}; }         // later slots lower, on top
POINT RightHandAt(int i) { return POINT{510, kHandY + 9 * (12 - i)}; } // later slots higher, on top

// The remainder wraps the last slot to the first card of the block: seat 2 runs 27, 28 and so on
// to 38, then 26.
int HandCard(int seat, int i) { return seat * 13 + (i + 1) % 13; } // 3 .. A, 2 of one suit

void PaintSheet(HDC dc, CCardImages& cards, HMODULE self)
{
    for (int c = 0; c < 52; ++c) {
        Masked(dc, FaceAt(c).x, FaceAt(c).y, cards.face[c], cards.mask[0]);
        Masked(dc, PortraitAt(c).x, PortraitAt(c).y, cards.portrait[c], cards.mask[2]);
        Masked(dc, LandscapeAt(c).x, LandscapeAt(c).y, cards.landscape[c], cards.mask[1]);
    }
    for (int i = 0; i < 13; ++i)
        Masked(dc, MyHandAt(i).x, MyHandAt(i).y, cards.face[HandCard(0, i)], cards.mask[0]);
    // Drawn from slot 12 down, left to right, so each card covers all but the left 9 pixels of the
    // one before.
    for (int i = 12; i >= 0; --i)
        Masked(dc, TopHandAt(i).x, TopHandAt(i).y, cards.portrait[HandCard(1, i)], cards.mask[2]);
    // In the left hand each later card lies 9 pixels lower and leaves the top strip of the last
    // one showing; in the right hand it lies 9 higher and leaves the bottom strip.
    for (int i = 0; i < 13; ++i) {
        Masked(dc, LeftHandAt(i).x, LeftHandAt(i).y, cards.landscape[HandCard(2, i)], cards.mask[1]);
        Masked(dc, RightHandAt(i).x, RightHandAt(i).y, cards.landscape[HandCard(3, i)], cards.mask[1]);
    }
    // Picks for each back the mask of its own shape: 0 is 71 by 96, 1 is 68 by 50, 2 is 50 by 68.
    const int backMask[5] = {0, 1, 2, 1, 2};
    // x grows by the width of the back just drawn, so it must be stepped before i. The backs start
    // at 600, 677, 751, 807 and 881.
    for (int i = 0, x = 600; i < 5; x += BitmapSize(cards.back[i]).cx + 6, ++i)
        Masked(dc, x, kHandY, cards.back[i], cards.mask[backMask[i]]);

    const int y = 1095;
    Keyed(dc, 5, y, self, IDB_CLOCK_DIGITS, RGB(0, 255, 0));
    Keyed(dc, 145, y, self, IDB_AUTO_PLAY_SIGN, RGB(255, 255, 255));
    Keyed(dc, 263, y, self, IDB_BADGE_LABELS, RGB(255, 255, 255));
    Keyed(dc, 345, y, self, IDB_BADGE_DIGITS, RGB(255, 255, 255));
    Keyed(dc, 655, y, self, IDB_MARK_A, RGB(255, 255, 255));
    Keyed(dc, 725, y, self, IDB_MARK_B, RGB(255, 255, 255));
    Keyed(dc, 795, y, self, IDB_DEFAULT_PORTRAIT, RGB(1, 2, 3));
    for (int i = 0; i < 2; ++i) {
        HICON icon = static_cast<HICON>(LoadImageA(self, MAKEINTRESOURCEA(i ? IDI_FACE_BUTTON : IDI_PROGRAM),
            IMAGE_ICON, i ? 16 : 32, i ? 16 : 32, 0));
        DrawIconEx(dc, 840 + 40 * i, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
        DestroyIcon(icon);
    }
    CSkinImage image;
    const char* pngs[] = {"waitsolo0.png", "waitsolo3.png", "ready.png"};
    for (int i = 0; i < 3; ++i)
        if (image.Load((SkinFolder() + pngs[i]).c_str()))
            image.Draw(dc, 5 + 305 * i, y + 60);
    DrawSkinFiles(dc, y + 110);
}

// Ink of the suit's colour inside a strip of a card on the sheet.
int SuitInk(const CPixels& sheet, int card, RECT strip)
{
    const bool red = card / 13 == 0 || card / 13 == 2;
    int n = 0;
    for (int y = strip.top; y < strip.bottom; ++y)
        for (int x = strip.left; x < strip.right; ++x)
            n += red ? IsRed(sheet.At(x, y)) : IsDark(sheet.At(x, y));
    return n;
}
} // namespace

TEST_CASE("Contact sheet: corners show the table, and every card's rank and suit show where hands overlap")
{
    CCardImages cards;
    REQUIRE(cards.Load());
    HMODULE self = GetModuleHandleA(nullptr);
    CPixels sheet;
    REQUIRE(RenderToPixels(kSheetW, kSheetH, kTable, [&](HDC dc) { PaintSheet(dc, cards, self); }, sheet));
    // Saved ahead of the pixel checks, so the sheet is there to look at when one of them fails.
    CHECK(SavePng(sheet, TestOutputPath("art_contact_sheet")));

    for (int c = 0; c < 52; ++c) {
        CAPTURE(c);
        const POINT f = FaceAt(c), p = PortraitAt(c), l = LandscapeAt(c);
        // The cut corners keep the table; the card's edge just inside them is the card.
        CHECK(sheet.At(f.x, f.y) == kTable);
        // A face is 71 by 96, so (70, 95) is its last pixel, in the bottom right corner.
        CHECK(sheet.At(f.x + 70, f.y + 95) == kTable);
        CHECK(sheet.At(p.x, p.y + 67) == kTable);
        CHECK(sheet.At(l.x + 67, l.y) == kTable);
        CHECK(sheet.At(f.x + 35, f.y + 1) == RGB(255, 255, 255));
        CHECK(sheet.At(f.x + 3, f.y + 48) == RGB(255, 255, 255));
    }

    // Each card of a spread hand shows its rank and suit in the part left uncovered.
    for (int i = 0; i < 12; ++i) {
        CAPTURE(i);
        const POINT me = MyHandAt(i), top = TopHandAt(i), left = LeftHandAt(i), right = RightHandAt(i);
        // Twelve columns, inside the 13 that the next card leaves free.
        CHECK(SuitInk(sheet, HandCard(0, i), RECT{me.x + 1, me.y + 1, me.x + 13, me.y + 30}) > 25);
        CHECK(SuitInk(sheet, HandCard(1, i), RECT{top.x + 1, top.y + 1, top.x + 9, top.y + 24}) > 15);
        CHECK(SuitInk(sheet, HandCard(2, i), RECT{left.x + 40, left.y + 1, left.x + 67, left.y + 9}) > 15);
        // The next card is 50 high and lies 9 higher, so it reaches down to row 40 of this one.
        // The strip takes rows 41 to 48.
        CHECK(SuitInk(sheet, HandCard(3, i), RECT{right.x + 1, right.y + 41, right.x + 28, right.y + 49}) > 15);
    }
}
