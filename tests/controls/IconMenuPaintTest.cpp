// What the icon menu paints, read back from a DIB: the flat look under this
// prefix's colours (the menu colour differs from the face colour), then the
// 3-D look after the menu colour is set to the face colour. The colours are
// system-wide, so the test holds the lock and puts them back.
#include "controls/IconMenuLayout.h"
#include "controls/MemoryDC.h"
#include "tests/controls/IconMenuTestSupport.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <functional>

#include "IconMenuFixture.h"

namespace {
// A fill that no item is expected to paint, so a count of zero pixels in this colour means the
// drawing covered the whole area.
const COLORREF kUnpainted = RGB(1, 2, 3);
const COLORREF kRed = RGB(255, 0, 0);
const int kWidth = 160;
// kImage reuses the command id of a button in the toolbar resource, because AppendMenu picks the
// image by looking that id up among the buttons.
const UINT kPlain = 801, kImage = ID_RED, kRadio = 804, kBold = 805, kNormal = 806;
// Separators have id 0 and can't be looked up by command, so this one is addressed by position. It
// must follow the order of the AppendMenu calls in CMenuFixture.
const int kSeparatorPos = 1;

COLORREF Sys(int index) { return GetSysColor(index); }

// The test colours as GetPixel reports them.
struct CColours {
    // The values are read when the object is constructed, so a test that switches COLOR_MENU must
    // do so first or it compares against the old colours.
    COLORREF menu = Sys(COLOR_MENU);
    COLORREF face = Sys(COLOR_3DFACE);
    COLORREF highlight = Sys(COLOR_HIGHLIGHT);
    COLORREF text = Sys(COLOR_MENUTEXT);
    COLORREF shadow = Sys(COLOR_BTNSHADOW);
    COLORREF bright = Sys(COLOR_BTNHIGHLIGHT);
    COLORREF light = Sys(COLOR_3DLIGHT);
    COLORREF highlightFill = LightenColor(Sys(COLOR_HIGHLIGHT), 0.7);
    COLORREF checkedFill = LightenColor(Sys(COLOR_HIGHLIGHT), 0.85);
};

// A pop-up with one item of every kind, and the owner its drawing goes through.
struct CMenuFixture {
    // Members are destroyed in reverse order, so the owner window still exists while the menu is
    // torn down.
    COwnerWnd owner;
    CIconMenu menu;
    // SetMenuItemBitmaps does not hand the bitmap over to the menu, so the fixture has to keep it
    // alive for as long as items are drawn.
    CBitmap dot;

    CMenuFixture()
    {
        REQUIRE(owner.CreateOwner());
        REQUIRE(menu.CreatePopupMenu());
        // The positions that follow from this order are plain 0, separator 1, image 2, radio 3,
        // bold 4 and normal 5.
        REQUIRE(menu.AppendMenu(0, kPlain, "Plain\tCtrl+P"));
        REQUIRE(menu.AppendMenu(0, 0, nullptr));
        REQUIRE(menu.AppendMenu(0, kImage, "Image", IDR_TOOLBAR));
        REQUIRE(menu.AppendMenu(0, kRadio, "Radio"));
        REQUIRE(menu.AppendMenu(0, kBold, "Bold"));
        // The same label as the item before it, so any difference in drawn width comes from the
        // font alone.
        REQUIRE(menu.AppendMenu(0, kNormal, "Bold"));
        menu.SetBoldItem(kBold);
        // An item with its own checked bitmap shows a radio dot.
        REQUIRE(dot.CreateBitmap(13, 13, 1, 1, nullptr));
        REQUIRE(SetMenuItemBitmaps(menu, kRadio, MF_BYCOMMAND, nullptr, static_cast<HBITMAP>(dot.m_hObject)));
    }

    // The item at the position drawn through the owner into rcItem of a DIB.
    void Draw(HDC dc, int pos, UINT state, const RECT& rcItem)
    {
        const MENUITEMINFOA info = ItemInfo(menu, pos);
        // Filled in by hand as Windows does for a menu: hwndItem carries the menu handle rather
        // than a window, and itemData carries the item's record.
        DRAWITEMSTRUCT dis = {ODT_MENU, 0, info.wID, ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(menu.m_hMenu), dc,
            rcItem, info.dwItemData};
        // SendMessage returns after the handler has run, so the pixels are in the DIB before the
        // caller reads them or releases the DC.
        owner.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    }
    // The item starts at the DIB's origin, so the pixel coordinates in the tests are also
    // coordinates within the item.
    CPixels Render(int pos, UINT state, int height = 20)
    {
        CPixels pixels;
        REQUIRE(RenderToPixels(kWidth, height, kUnpainted, [&](HDC dc) { Draw(dc, pos, state, RECT{0, 0, kWidth, height}); }, pixels));
        return pixels;
    }
    int Position(UINT id) const
    {
        for (int pos = 0; pos < menu.GetMenuItemCount(); ++pos)
            if (GetMenuItemID(menu, pos) == id)
                return pos;
        return -1;
    }
    CPixels RenderItem(UINT id, UINT state, int height = 20) { return Render(Position(id), state, height); }
};

// The area minus the pixels of other colours, with right and bottom exclusive. For kTextArea that
// is 135 * 18 = 2430, less whatever CountOtherThan finds.
int CountColour(const CPixels& pixels, const RECT& r, COLORREF colour)
{
    return (r.right - r.left) * (r.bottom - r.top) - pixels.CountOtherThan(r, colour);
}

// The check mark's 21 pixels, strokes of three from rows y+2, y+3, y+4, y+3, y+2, y+1, y.
void CheckCheckMark(const CPixels& p, int x, int y, COLORREF colour)
{
    // Row offset of the top pixel in each column. With x = 7 and y = 6, column 7 covers rows 8 to
    // 10, the lowest point is column 9 at rows 10 to 12, and the last stroke is column 13 at rows
    // 6 to 8.
    const int top[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i) {
        CAPTURE(i);
        for (int row = 0; row < 3; ++row)
            CHECK(p.At(x + i, y + top[i] + row) == colour);
    }
}

// The rightmost column holding a pixel of the colour.
int RightmostOf(const CPixels& p, COLORREF colour)
{
    // Stays -1 when the colour is nowhere in the image, which sorts below every real column.
    int right = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, y) == colour)
                right = std::max(right, x);
    return right;
}

// Leaves out the icon column and the top and bottom frame rows of a 20-pixel item, so that matches
// of the text colour come from the label and not from a check mark.
const RECT kTextArea = {25, 1, kWidth, 19};

// Puts COLOR_MENU back when the test ends, however it ends.
class CMenuColourSwitch {
public:
    // The old colour is saved in the initialiser list, before the body overwrites it. SetSysColors
    // affects the whole session, not just this process.
    explicit CMenuColourSwitch(COLORREF colour) : m_saved(Sys(COLOR_MENU))
    {
        const int index = COLOR_MENU;
        m_switched = SetSysColors(1, &index, &colour) != 0;
    }
    // Runs even if the switch failed; the colour is then unchanged and is simply written again.
    ~CMenuColourSwitch()
    {
        const int index = COLOR_MENU;
        SetSysColors(1, &index, &m_saved);
    }
    // A constructor has no return value, so the caller asks here whether the colour was accepted
    // before relying on the 3-D look.
    bool Switched() const { return m_switched; }

private:
    COLORREF m_saved;
    bool m_switched = false;
};

// Every kind of item at its own place on one sheet, for a person to look at.
void SaveSheet(CMenuFixture& f, const char* name, int checkX)
{
    struct Row {
        UINT id;
        UINT state;
        int height;
    };
    // A row with id 0 stands for the separator and is drawn by position. The checked 30-pixel item
    // must stay last, because the check at the end computes its place from the bottom of the
    // sheet.
    const Row rows[] = {{kPlain, 0, 20}, {0, 0, 9}, {kPlain, ODS_SELECTED, 20}, {kPlain, ODS_GRAYED, 20},
        {kPlain, ODS_GRAYED | ODS_SELECTED, 20}, {kPlain, ODS_CHECKED, 20}, {kPlain, ODS_CHECKED | ODS_SELECTED, 20},
        {kRadio, ODS_CHECKED, 20}, {kImage, 0, 20}, {kImage, ODS_SELECTED, 20}, {kImage, ODS_CHECKED, 20},
        {kImage, ODS_GRAYED, 20}, {kBold, 0, 20}, {kPlain, ODS_CHECKED, 30}};
    // Twelve rows of 20, one of 9 and one of 30 give 279. The last row then starts at 249 and its
    // check mark at 249 + 11 = 260.
    int total = 0;
    for (const Row& r : rows)
        total += r.height;
    CPixels sheet;
    REQUIRE(RenderToPixels(kWidth, total, kUnpainted, [&](HDC dc) {
        int top = 0;
        for (const Row& r : rows) {
            // All rows but the first have a top other than zero, so drawing that ignored the
            // offset of rcItem would land on another row.
            f.Draw(dc, r.id ? f.Position(r.id) : kSeparatorPos, r.state, RECT{0, top, kWidth, top + r.height});
            top += r.height;
        }
    }, sheet));
    CHECK(SavePng(sheet, TestOutputPath(name)));
    // The last row, a checked item 30 high: its check mark sits 5 lower than in a 20-pixel item.
    CheckCheckMark(sheet, checkX, total - 30 + 5 + 2 + 4, Sys(COLOR_MENUTEXT));
}
} // namespace

TEST_CASE("the flat look, on colours where the menu differs from the face")
{
    CColours c;
    // The look depends on these two colours differing, and with equal colours the strip could not
    // be told from the background.
    REQUIRE(c.menu != c.face);
    CMenuFixture f;

    SUBCASE("a plain item: background, a face-coloured side strip, the label in the menu text colour")
    {
        const CPixels p = f.RenderItem(kPlain, 0);
        CHECK(CountColour(p, RECT{0, 0, kWidth, 20}, kUnpainted) == 0);
        CHECK(p.At(2, 10) == c.face);
        CHECK(p.At(0, 10) == c.menu); // the item's frame covers the strip's edge
        CHECK(p.At(kWidth - 3, 10) == c.menu);
        // How many pixels a label covers depends on the font, so the test asks just for some.
        CHECK(CountColour(p, kTextArea, c.text) > 0);
    }
    SUBCASE("a selected item: the lightened highlight inside a highlight frame")
    {
        const CPixels p = f.RenderItem(kPlain, ODS_SELECTED);
        CHECK(p.At(kWidth - 3, 10) == c.highlightFill);
        // The same point is face-coloured in a plain item, so this shows that the selection also
        // covers the side strip.
        CHECK(p.At(2, 10) == c.highlightFill);
        CHECK(p.At(0, 0) == c.highlight);
        CHECK(p.At(kWidth - 1, 19) == c.highlight);
        CHECK(CountColour(p, kTextArea, c.text) > 0); // not the highlight text colour
    }
    SUBCASE("a grayed item under the mouse is not highlighted; it is composed off-screen")
    {
        const CPixels p = f.RenderItem(kPlain, ODS_GRAYED | ODS_SELECTED);
        // The off-screen picture has to be copied back over the full item; a short copy would
        // leave some of the starting fill.
        CHECK(CountColour(p, RECT{0, 0, kWidth, 20}, kUnpainted) == 0);
        CHECK(p.At(kWidth - 3, 10) == c.menu);
        CHECK(p.At(2, 10) == c.face);
        CHECK(CountColour(p, kTextArea, CIconMenu::DISABLED_TEXT_COLOR) > 0);
        CHECK(CountColour(p, kTextArea, c.text) == 0);
    }
    SUBCASE("check marks and radio dots in a lightened box; tall items centre it")
    {
        const CPixels check = f.RenderItem(kPlain, ODS_CHECKED);
        CheckCheckMark(check, 7, 6, c.text);
        // Column 7 of the mark starts at row 8, so (7, 7) lies just above it and shows the box's
        // fill.
        CHECK(check.At(7, 7) == c.checkedFill);
        CHECK(check.At(3, 3) == c.checkedFill);
        CHECK(check.At(2, 2) == c.highlight);
        CHECK(check.At(17, 17) == c.highlight);

        const CPixels radio = f.RenderItem(kRadio, ODS_CHECKED);
        CHECK(radio.At(10, 9) == c.text);
        // (13, 6) is the top of the check mark's last stroke, 7 + 6 across and 6 + 0 down. The
        // same point is tested in both pictures to tell a dot from a mark.
        CHECK(radio.At(13, 6) == c.checkedFill); // the check mark's last stroke is not there
        CHECK(check.At(13, 6) == c.text);

        // The extra height is split evenly: (30 - 20) / 2 = 5, which moves the mark from row 6 to
        // 11 and the box from row 2 to 7.
        const CPixels tall = f.RenderItem(kPlain, ODS_CHECKED, 30);
        CheckCheckMark(tall, 7, 6 + 5, c.text);
        CHECK(tall.At(2, 7) == c.highlight);
        // An item lower than 20 pixels keeps the mark at row 6; centring it as well would give (17
        // - 20) / 2 = -1 and pull it up.
        const CPixels low = f.RenderItem(kPlain, ODS_CHECKED, 17);
        CheckCheckMark(low, 7, 6, c.text);
    }
    SUBCASE("a separator: the side strip and an etched line from beside it")
    {
        // In an item 9 high the line lies on row 9 / 2 = 4. At x = 22 that row still has the menu
        // colour, so the line begins a little to the right of the strip.
        const CPixels p = f.Render(kSeparatorPos, 0, 9);
        CHECK(p.At(2, 4) == c.face);
        CHECK(p.At(20, 4) == c.face);
        CHECK(p.At(22, 4) == c.menu);
        CHECK(p.At(30, 4) == c.shadow);
        CHECK(p.At(30, 3) == c.menu);
    }
    SUBCASE("images: masked on the side colour, on the highlight when selected, embossed when grayed")
    {
        // Image 0 of the toolbar: red at (4..7, 4..7) and mapped dark grey at (8..11, 4..7), drawn at (3, 2).
        const CPixels plain = f.RenderItem(kImage, 0);
        // Image pixel (5, 5) plus the offset (3, 2) gives (8, 7), inside the red square. The dark
        // grey is read at image pixel (9, 5) and the mask colour at (1, 1).
        CHECK(plain.At(8, 7) == kRed);
        CHECK(plain.At(12, 7) == c.shadow); // the bitmap's dark grey is the system's shadow colour
        CHECK(plain.At(4, 3) == c.face);    // the mask colour is transparent
        CHECK(plain.At(17, 14) == c.face);

        const CPixels selected = f.RenderItem(kImage, ODS_SELECTED);
        CHECK(selected.At(8, 7) == kRed);
        CHECK(selected.At(4, 3) == c.highlightFill);

        const CPixels checked = f.RenderItem(kImage, ODS_CHECKED);
        CHECK(checked.At(8, 7) == kRed);
        CHECK(checked.At(4, 3) == c.checkedFill);
        CHECK(checked.At(1, 0) == c.highlight);

        // Embossed at (2, 2): the shape in the shadow colour, a highlight edge below and right.
        const CPixels grayed = f.RenderItem(kImage, ODS_GRAYED);
        // The red and the grey square together span (4..11, 4..7), and both turn into shadow. The
        // edge is that shape moved one pixel down and right, so it shows at column 12 and row 8
        // but not at column 3.
        CHECK(grayed.At(2 + 4, 2 + 4) == c.shadow);
        CHECK(grayed.At(2 + 11, 2 + 7) == c.shadow);
        CHECK(grayed.At(2 + 12, 2 + 8) == c.bright);
        CHECK(grayed.At(2 + 12, 2 + 5) == c.bright);
        CHECK(grayed.At(2 + 5, 2 + 8) == c.bright);
        CHECK(grayed.At(2 + 1, 2 + 1) == c.face);
        CHECK(grayed.At(2 + 3, 2 + 4) == c.face);
    }
    SUBCASE("the bold item draws wider than the same text measured in the normal font")
    {
        const CPixels bold = f.RenderItem(kBold, 0);
        const CPixels normal = f.RenderItem(kNormal, 0);
        // Both labels start at the same column, so a text pixel further right means wider glyphs.
        CHECK(RightmostOf(bold, c.text) > RightmostOf(normal, c.text));
        // FALSE makes ItemInfo look the item up by command id instead of by position.
        MEASUREITEMSTRUCT a = {ODT_MENU, 0, kBold, 0, 0, ItemInfo(f.menu, kBold, FALSE).dwItemData};
        MEASUREITEMSTRUCT b = {ODT_MENU, 0, kNormal, 0, 0, ItemInfo(f.menu, kNormal, FALSE).dwItemData};
        f.menu.MeasureItem(&a);
        f.menu.MeasureItem(&b);
        // Measuring uses the normal font for both items, so the bold one gets no extra width.
        CHECK(a.itemWidth == b.itemWidth);
    }
    SUBCASE("every kind on one sheet, at its own place") { SaveSheet(f, "iconmenu-flat", 7); }
}

TEST_CASE("the 3-D look, once the menu has the face colour")
{
    const COLORREF face = Sys(COLOR_3DFACE);
    // The order matters: the switch comes before CColours reads the colours and before anything is
    // drawn. Being declared first, it is also destroyed last, after the menu is gone.
    CMenuColourSwitch colours(face);
    REQUIRE(colours.Switched());
    CColours c;
    REQUIRE(c.menu == c.face);
    CMenuFixture f;

    SUBCASE("plain items fill with the face colour; a grayed item under the mouse keeps its highlight")
    {
        const CPixels plain = f.RenderItem(kPlain, 0);
        CHECK(CountColour(plain, RECT{0, 0, kWidth, 20}, kUnpainted) == 0);
        CHECK(plain.At(0, 0) == c.face);
        CHECK(plain.At(kWidth - 3, 10) == c.face);

        const CPixels grayedSelected = f.RenderItem(kPlain, ODS_GRAYED | ODS_SELECTED);
        CHECK(grayedSelected.At(kWidth - 3, 10) == c.highlight);
        CHECK(grayedSelected.At(0, 10) == c.highlight); // no image, no check mark: from the left edge
        // The area behind the label is filled with the highlight here, so face-coloured pixels
        // come from the label itself.
        CHECK(CountColour(grayedSelected, kTextArea, c.face) > 0);

        // Grayed text is embossed: a highlight copy one pixel down and right, the grey on top.
        const CPixels grayed = f.RenderItem(kPlain, ODS_GRAYED);
        CHECK(CountColour(grayed, kTextArea, c.bright) > 0);
        CHECK(CountColour(grayed, kTextArea, CIconMenu::DISABLED_TEXT_COLOR) > 0);
    }
    SUBCASE("check marks sit in a sunken box; a selection starts right of the icon column")
    {
        // Shadow at the upper left and highlight at the lower right make the box look sunken. It
        // sits further left than in the flat look, so the mark starts at column 5 instead of 7.
        const CPixels check = f.RenderItem(kPlain, ODS_CHECKED);
        CHECK(check.At(3, 4) == c.light);
        CHECK(check.At(1, 2) == c.shadow);
        CHECK(check.At(16, 16) == c.bright);
        CheckCheckMark(check, 5, 6, c.text);

        const CPixels selected = f.RenderItem(kPlain, ODS_CHECKED | ODS_SELECTED);
        CHECK(selected.At(21, 10) == c.highlight);
        // The box disappears under a selection: this point had the light fill before and now has
        // the menu colour, while the mark stays.
        CHECK(selected.At(3, 4) == c.menu);
        CheckCheckMark(selected, 5, 6, c.text);

        const CPixels radio = f.RenderItem(kRadio, ODS_CHECKED);
        CHECK(radio.At(9, 9) == c.text);
        // (11, 6) is where the check mark's last stroke would begin, 5 + 6 across, so the light
        // fill there shows that a dot was drawn instead.
        CHECK(radio.At(11, 6) == c.light);
    }
    SUBCASE("a separator is an etched line through the middle")
    {
        // There is no side strip in this look, so the line is already present at x = 2: shadow on
        // row 9 / 2 = 4 and highlight on the row below.
        const CPixels p = f.Render(kSeparatorPos, 0, 9);
        CHECK(p.At(2, 3) == c.face);
        CHECK(p.At(2, 4) == c.shadow);
        CHECK(p.At(2, 5) == c.bright);
    }
    SUBCASE("images: raised when selected, sunken when checked, embossed when grayed")
    {
        const CPixels selected = f.RenderItem(kImage, ODS_SELECTED);
        // A raised edge is bright at the upper left and dark at the lower right; the checked image
        // below has the two swapped.
        CHECK(selected.At(0, 0) == c.bright);
        CHECK(selected.At(19, 18) == c.shadow);
        CHECK(selected.At(21, 10) == c.highlight);
        CHECK(selected.At(7, 7) == kRed); // drawn at (2, 2)
        CHECK(selected.At(3, 3) == c.face);

        const CPixels checked = f.RenderItem(kImage, ODS_CHECKED);
        CHECK(checked.At(0, 0) == c.shadow);
        CHECK(checked.At(19, 18) == c.bright);
        CHECK(checked.At(3, 3) == c.light);
        CHECK(checked.At(7, 7) == kRed);

        const CPixels grayed = f.RenderItem(kImage, ODS_GRAYED);
        CHECK(grayed.At(2 + 4, 2 + 4) == c.shadow);
        CHECK(grayed.At(2 + 12, 2 + 8) == c.bright);
        CHECK(grayed.At(2 + 1, 2 + 1) == c.face);
    }
    SUBCASE("every kind on one sheet, at its own place") { SaveSheet(f, "iconmenu-3d", 5); }
}

TEST_CASE("drawing items of both looks leaks no GDI object")
{
    CMenuFixture f;
    // Six states for six items make 36 drawings in a round, so one object lost per drawing would
    // add 720 over the twenty rounds.
    const UINT states[] = {0, ODS_SELECTED, ODS_GRAYED, ODS_GRAYED | ODS_SELECTED, ODS_CHECKED, ODS_CHECKED | ODS_SELECTED};
    auto drawAll = [&] {
        for (int pos = 0; pos < f.menu.GetMenuItemCount(); ++pos)
            for (UINT state : states)
                f.Render(pos, state);
    };
    // Both colours are read before the first switch, so the second pass gets the real face colour.
    // The same menu is drawn in both passes.
    for (COLORREF menuColour : {Sys(COLOR_MENU), Sys(COLOR_3DFACE)}) {
        CMenuColourSwitch colours(menuColour);
        // A first round before the count lets anything created once and then kept exist already,
        // so it is not mistaken for a leak.
        drawAll();
        // MFC normally clears its temporary wrappers in idle time, which does not occur in this
        // loop. Clearing them before both counts makes the two comparable.
        AfxDeleteTempMaps();
        const int before = CountGdiObjects();
        for (int i = 0; i < 20; ++i)
            drawAll();
        AfxDeleteTempMaps();
        CHECK(CountGdiObjects() == before);
    }
}

TEST_CASE("CMemoryDC draws off-screen in the target's coordinates, or straight onto a printing target")
{
    CPixels pixels;
    REQUIRE(RenderToPixels(40, 40, RGB(255, 255, 255), [&](HDC dc) {
        afx::CBorrowedDC target(dc);
        {
            // The inner block exists to end the object's life: its destructor copies the picture
            // to the target, so the pixel turns red after the closing brace.
            CMemoryDC memory(&target, RECT{10, 10, 30, 30});
            REQUIRE(memory.GetSafeHdc());
            CHECK(memory.GetSafeHdc() != dc);
            // The coordinates are the target's, not relative to the memory bitmap, whose own
            // corner stands for (10, 10).
            memory.FillSolidRect(10, 10, 20, 20, RGB(0, 0, 255));
            memory.FillSolidRect(12, 12, 5, 5, kRed);
            CHECK(GetPixel(dc, 12, 12) == RGB(255, 255, 255)); // not yet
        }
        CHECK(GetPixel(dc, 12, 12) == kRed);

        // With this flag set, CMemoryDC hands out the target's own handle, so drawing shows at
        // once and the destructor has to leave that handle alone.
        target.m_bPrinting = TRUE;
        {
            CMemoryDC direct(&target, RECT{0, 0, 8, 8});
            CHECK(direct.GetSafeHdc() == dc);
            CHECK(direct.IsPrinting());
            direct.FillSolidRect(1, 1, 2, 2, RGB(0, 255, 0));
            CHECK(GetPixel(dc, 1, 1) == RGB(0, 255, 0));
        }
        CHECK(GetObjectType(dc) == OBJ_MEMDC); // the shared DC was not deleted
    }, pixels));
    CHECK(pixels.At(12, 12) == kRed);
    CHECK(pixels.At(20, 20) == RGB(0, 0, 255));
    CHECK(pixels.At(9, 9) == RGB(255, 255, 255));
    // The right and bottom of the rectangle are exclusive, so the copy ends at 29 and both this
    // pixel and (9, 9) keep the white fill.
    CHECK(pixels.At(30, 30) == RGB(255, 255, 255));
    CHECK(pixels.At(1, 1) == RGB(0, 255, 0));
}
