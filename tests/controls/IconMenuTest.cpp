// The icon menu on real menus: loading from a resource, the records kept in
// step with the items, measuring through the owner window, and a real pop-up.
#include "tests/controls/IconMenuTestSupport.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <algorithm>

#include "IconMenuFixture.h"

namespace {
const char kGbkText[] = "\xD6\xD0\xCE\xC4"; // two characters in code page 936

// The label of a padded text (before its TAB) and the number of spaces at its end.
int TrailingSpaces(const std::u16string& label)
{
    int n = 0;
    for (size_t i = label.size(); i > 0 && label[i - 1] == u' '; --i)
        ++n;
    return n;
}

// The widest label of a pop-up followed by one space, in the menu font.
int WidestLabel(const std::vector<std::u16string>& labels)
{
    int widest = 0;
    for (const std::u16string& label : labels)
        widest = std::max(widest, MenuTextWidth(label + u' '));
    return widest;
}

// Checks that the text is the label padded to the widest label, then the accelerator.
void CheckPadded(const std::u16string& text, const std::u16string& label, const std::u16string& rest, int widest)
{
    const size_t tab = text.find(u'\t');
    REQUIRE(tab != std::u16string::npos);
    const std::u16string padded = text.substr(0, tab);
    CHECK(text.substr(tab) == rest);
    const int spaces = TrailingSpaces(padded);
    CHECK(spaces >= 1);
    CHECK(padded == label + std::u16string(static_cast<size_t>(spaces), u' '));
    CHECK(MenuTextWidth(padded) >= widest);
    CHECK(MenuTextWidth(padded.substr(0, padded.size() - 1)) < widest);
}
} // namespace

TEST_CASE("a loaded menu keeps its top level plain and makes its pop-ups owner-drawn")
{
    REQUIRE(GetACP() == 936);
    const long before = IconMenuItem::GetLiveCount();
    CIconMenu menu;
    REQUIRE(menu.LoadMenu(IDR_MENU_FIXTURE));

    // The menu bar: plain string items with their texts, the pop-ups attached.
    REQUIRE(menu.GetMenuItemCount() == 2);
    const char* topTexts[] = {"&Player", "Second"};
    for (int pos = 0; pos < 2; ++pos) {
        const MENUITEMINFOA info = ItemInfo(menu, pos);
        CHECK((info.fType & MFT_OWNERDRAW) == 0);
        char text[32] = {};
        GetMenuStringA(menu, pos, text, sizeof text, MF_BYPOSITION);
        CHECK(std::string(text) == topTexts[pos]);
        REQUIRE(menu.GetSubMenu(pos));
        CHECK(info.hSubMenu == menu.GetSubMenu(pos)->m_hMenu);
    }

    // The first pop-up: every item owner-drawn, carrying its own record.
    CIconMenu* player = menu.GetSubMenu(0);
    struct Expected {
        UINT id;
        UINT type;
        UINT state;
        const char16_t* text; // null: padded, checked below
    };
    const Expected items[] = {
        {ID_OPEN, MFT_OWNERDRAW, 0, nullptr},
        {ID_CLOSE, MFT_OWNERDRAW, 0, u"Close"},
        {0, MFT_OWNERDRAW | MFT_SEPARATOR, 0, u""},
        {ID_CHECKED, MFT_OWNERDRAW, MF_CHECKED, u"Checked"},
        {ID_GRAYED, MFT_OWNERDRAW, MF_GRAYED, u"Grayed"},
        {0, MFT_OWNERDRAW, 0, u"More"},
        {ID_SHARED, MFT_OWNERDRAW, 0, u"Shared"},
    };
    REQUIRE(player->GetMenuItemCount() == 7);
    for (int pos = 0; pos < 7; ++pos) {
        CAPTURE(pos);
        const MENUITEMINFOA info = ItemInfo(*player, pos);
        const IconMenuItem* record = RecordAt(*player, pos);
        REQUIRE(record);
        CHECK(info.fType == items[pos].type);
        if (!(info.fType & MFT_SEPARATOR)) // Windows greys separators itself
            CHECK((info.fState & (MF_CHECKED | MF_GRAYED)) == items[pos].state);
        CHECK((record->flags & MF_OWNERDRAW) != 0);
        CHECK(record->imageNumber == -1);
        if (info.hSubMenu)
            CHECK(record->commandId == reinterpret_cast<UINT_PTR>(info.hSubMenu));
        else
            CHECK(record->commandId == items[pos].id);
        if (items[pos].text)
            CHECK(record->text == items[pos].text);
    }
    CHECK(RecordAt(*player, 2)->flags == (MF_SEPARATOR | MF_OWNERDRAW));

    // Accelerators are aligned per pop-up: padded to that pop-up's widest label and a space.
    CheckPadded(RecordAt(*player, 0)->text, u"&Open", u"\tCtrl+O",
        WidestLabel({u"&Open", u"Close", u"", u"Checked", u"Grayed", u"More", u"Shared"}));
    CIconMenu* more = player->GetSubMenu(5);
    REQUIRE(more);
    CHECK(ItemInfo(*more, 0).fType == MFT_OWNERDRAW);
    CheckPadded(RecordAt(*more, 0)->text, u"Deep", u"\tF4", WidestLabel({u"Deep", u"Shared"}));
    CHECK(RecordAt(*more, 1)->text == u"Shared");

    // Records: two top-level, seven, two, one.
    CHECK(IconMenuItem::GetLiveCount() - before == 12);
    HMENU handles[] = {menu.m_hMenu, player->m_hMenu, more->m_hMenu, menu.GetSubMenu(1)->m_hMenu};
    CHECK(menu.DestroyMenu());
    CHECK(IconMenuItem::GetLiveCount() == before);
    for (HMENU h : handles)
        CHECK_FALSE(IsMenu(h));
    CHECK_FALSE(menu.DestroyMenu());
}

TEST_CASE("a missing resource, or a menu already loaded, changes nothing")
{
    const long before = IconMenuItem::GetLiveCount();
    CIconMenu missing;
    CHECK_FALSE(missing.LoadMenu(IDR_MENU_MISSING));
    CHECK(missing.m_hMenu == nullptr);
    CHECK(IconMenuItem::GetLiveCount() == before);

    CIconMenu loaded;
    REQUIRE(loaded.LoadMenu(IDR_MENU_FIXTURE));
    HMENU first = loaded.m_hMenu;
    const long count = IconMenuItem::GetLiveCount();
    CHECK_FALSE(loaded.LoadMenu(IDR_MENU_FIXTURE));
    CHECK(loaded.m_hMenu == first);
    CHECK(IconMenuItem::GetLiveCount() == count);
}

TEST_CASE("appended items: id 0 makes a separator, texts come from the ANSI code page")
{
    CIconMenu menu;
    REQUIRE(menu.CreatePopupMenu());
    CHECK(menu.AppendMenu(MF_GRAYED, 0, "not a label"));
    CHECK(menu.AppendMenu(MF_CHECKED, 701, kGbkText));
    CIconMenu popup;
    REQUIRE(popup.CreatePopupMenu());
    CHECK(popup.AppendMenu(0, 702, "inner"));
    CHECK(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.m_hMenu), "popup"));

    REQUIRE(menu.GetMenuItemCount() == 3);
    const IconMenuItem* separator = RecordAt(menu, 0);
    CHECK(separator->flags == (MF_SEPARATOR | MF_OWNERDRAW));
    CHECK(ItemInfo(menu, 0).fType == (MFT_SEPARATOR | MFT_OWNERDRAW));
    const IconMenuItem* item = RecordAt(menu, 1);
    CHECK(item->text == u"\u4E2D\u6587");
    CHECK(item->flags == (MF_CHECKED | MF_OWNERDRAW));
    CHECK(item->commandId == 701);
    CHECK((ItemInfo(menu, 1).fState & MFS_CHECKED) != 0);
    // A pop-up of the caller's own is found and searched, but stays the caller's.
    CHECK(menu.GetSubMenu(2) == &popup);
    int pos = -1;
    CHECK(menu.FindMenuItem(702, pos) == &popup);
    CHECK(pos == 0);

    // A plain menu's pop-up is no icon menu: asking for one gives null, not a wrong cast.
    CMenu plain;
    REQUIRE(plain.CreatePopupMenu());
    HMENU plainHandle = plain.m_hMenu;
    CHECK(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(plain.Detach()), "plain"));
    CHECK(menu.GetSubMenu(3) == nullptr);
    CHECK(menu.CMenu::GetSubMenu(3)->m_hMenu == plainHandle);

    // The caller's pop-up is removed from the menu before both are destroyed.
    CHECK(menu.RemoveMenu(2, MF_BYPOSITION));
    CHECK(IsMenu(popup.m_hMenu));
}

TEST_CASE("items appended with a toolbar resource take their button's image")
{
    CIconMenu menu;
    REQUIRE(menu.CreatePopupMenu());
    struct Case {
        UINT id;
        int icon;
        int imageIndex;
        int imageNumber;
    };
    const Case cases[] = {
        {ID_RED, IDR_TOOLBAR, 0, IDR_TOOLBAR},
        {ID_BLUE, IDR_TOOLBAR, 1, IDR_TOOLBAR}, // the separator takes no image
        {777, IDR_TOOLBAR, 0, IDR_TOOLBAR},     // no button: the first image
        {ID_RED, IDR_TOOLBAR_NO_BITMAP, -1, -1},
        {ID_RED, -1, -1, -1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        CAPTURE(c.icon);
        REQUIRE(menu.AppendMenu(0, c.id, "image", c.icon));
        const IconMenuItem* record = RecordAt(menu, menu.GetMenuItemCount() - 1);
        CHECK(record->imageIndex == c.imageIndex);
        CHECK(record->imageNumber == c.imageNumber);
        if (c.imageNumber == -1) {
            CHECK_FALSE(record->imageList);
        } else {
            REQUIRE(record->imageList);
            CHECK(record->imageList->GetImageCount() == 2);
        }
    }
}

TEST_CASE("items are found, inserted and renamed by command id across the tree")
{
    CIconMenu menu;
    REQUIRE(menu.LoadMenu(IDR_MENU_FIXTURE));
    CIconMenu* player = menu.GetSubMenu(0);
    CIconMenu* more = player->GetSubMenu(5);

    // Pop-ups are searched before the items after them.
    int pos = -1;
    CHECK(menu.FindMenuItem(ID_SHARED, pos) == more);
    CHECK(pos == 1);
    CHECK(menu.FindMenuItem(ID_CLOSE, pos) == player);
    CHECK(pos == 1);
    CHECK(menu.FindMenuItem(9999, pos) == nullptr);
    CHECK(pos == -1);

    CHECK(menu.InsertMenu(ID_DEEP, MF_BYCOMMAND, 720, "before deep"));
    CHECK(more->InsertMenu(static_cast<UINT>(-1), MF_BYPOSITION, 721, "at the end"));
    CHECK(more->InsertMenu(1, MF_BYPOSITION, 0, "ignored"));
    CHECK_FALSE(menu.InsertMenu(9999, MF_BYCOMMAND, 722, "nowhere"));
    REQUIRE(more->GetMenuItemCount() == 5);
    const std::vector<std::u16string> texts = RecordTexts(*more);
    CHECK(texts[0] == u"before deep");
    CHECK(texts[1] == u"ignored"); // a separator all the same
    CHECK(texts[2].substr(0, 4) == u"Deep");
    CHECK(texts[3] == u"Shared");
    CHECK(texts[4] == u"at the end");
    CHECK(ItemInfo(*more, 1).fType == (MFT_SEPARATOR | MFT_OWNERDRAW));
    CHECK(GetMenuItemID(*more, 0) == 720);

    // By position: an index of the pop-up's own items; by id: anywhere.
    CHECK_FALSE(player->SetMenuText(static_cast<UINT>(player->GetMenuItemCount()), "x", MF_BYPOSITION));
    CHECK(player->SetMenuText(1, "Renamed", MF_BYPOSITION));
    CHECK(RecordAt(*player, 1)->text == u"Renamed");
    CHECK(menu.SetMenuText(ID_DEEP, kGbkText, MF_BYCOMMAND));
    CHECK(RecordOf(*more, ID_DEEP)->text == u"\u4E2D\u6587");
    CHECK_FALSE(menu.SetMenuText(9999, "x", MF_BYCOMMAND));
}

TEST_CASE("ModifyMenu changes every item with the id, each through its own record")
{
    CImageList images;
    REQUIRE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 1));
    CBitmap strip;
    REQUIRE(strip.CreateBitmap(32, 16, 1, 32, nullptr));
    REQUIRE(images.Add(&strip, RGB(255, 0, 255)) == 0);

    CIconMenu menu;
    REQUIRE(menu.LoadMenu(IDR_MENU_FIXTURE));
    CIconMenu* player = menu.GetSubMenu(0);
    CIconMenu* more = player->GetSubMenu(5);
    const long count = IconMenuItem::GetLiveCount();

    CHECK(menu.ModifyMenu("Both", ID_SHARED, &images, 1));
    IconMenuItem* inPlayer = RecordOf(*player, ID_SHARED); // the first is in More, by command
    IconMenuItem* inPlayerAt6 = RecordAt(*player, 6);
    IconMenuItem* inMore = RecordAt(*more, 1);
    CHECK(inPlayer == inMore);
    CHECK(inPlayerAt6 != inMore);
    for (IconMenuItem* record : {inPlayerAt6, inMore}) {
        CHECK(record->text == u"Both");
        CHECK(record->imageIndex == 0);
        CHECK(record->imageNumber == 0);
        REQUIRE(record->imageList);
        CHECK(record->imageList->GetImageCount() == 1);
        CHECK(record->flags == MF_OWNERDRAW);
        CHECK(record->commandId == ID_SHARED);
    }
    CHECK(ItemInfo(*player, 6).fType == MFT_OWNERDRAW);

    // No image list takes the image away; a NULL text keeps the text.
    CHECK(menu.ModifyMenu(nullptr, ID_SHARED, nullptr, 0));
    CHECK(inMore->text == u"Both");
    CHECK(inMore->imageIndex == -1);
    CHECK(inMore->imageNumber == -1);
    CHECK_FALSE(inMore->imageList);

    // An id no item has: nothing changes and no stray record is made.
    CHECK_FALSE(menu.ModifyMenu("x", 9999, nullptr, 0));
    CHECK(IconMenuItem::GetLiveCount() == count);
}

TEST_CASE("removing an item frees its record; removing a pop-up frees all of its records")
{
    CIconMenu menu;
    REQUIRE(menu.LoadMenu(IDR_MENU_FIXTURE));
    CIconMenu* player = menu.GetSubMenu(0);
    HMENU more = player->GetSubMenu(5)->m_hMenu;
    long count = IconMenuItem::GetLiveCount();

    CHECK(menu.RemoveMenu(ID_DEEP, MF_BYCOMMAND));
    CHECK(IconMenuItem::GetLiveCount() == count - 1);
    CHECK(GetMenuItemCount(more) == 1);
    count = IconMenuItem::GetLiveCount();

    // The pop-up item, its one remaining item, and the pop-up itself.
    CHECK(player->RemoveMenu(5, MF_BYPOSITION));
    CHECK(IconMenuItem::GetLiveCount() == count - 2);
    CHECK_FALSE(IsMenu(more));
    REQUIRE(player->GetMenuItemCount() == 6);
    CHECK(RecordAt(*player, 5)->text == u"Shared");

    CHECK(player->RemoveMenu(2, MF_BYPOSITION)); // the separator
    CHECK(IconMenuItem::GetLiveCount() == count - 3);
    const std::vector<std::u16string> texts = RecordTexts(*player);
    CHECK(texts[2] == u"Checked");

    CHECK_FALSE(menu.RemoveMenu(9999, MF_BYCOMMAND));
    CHECK_FALSE(player->RemoveMenu(40, MF_BYPOSITION));
    CHECK(IconMenuItem::GetLiveCount() == count - 3);
}

TEST_CASE("items measure to the text plus two icon widths, separators to half a menu line")
{
    COwnerWnd owner;
    REQUIRE(owner.CreateOwner());
    CIconMenu menu;
    REQUIRE(menu.LoadMenu(IDR_MENU_FIXTURE));
    CIconMenu* player = menu.GetSubMenu(0);
    player->SetBoldItem(ID_CLOSE);
    // Outside a tracked pop-up, the owner's own menu bar is searched.
    REQUIRE(SetMenu(owner, menu));
    const int line = GetSystemMetrics(SM_CYMENU);

    CWnd* mainBefore = AfxGetApp()->m_pMainWnd;
    for (CWnd* mainWnd : {static_cast<CWnd*>(nullptr), static_cast<CWnd*>(&owner)}) {
        CAPTURE(mainWnd != nullptr);
        AfxGetApp()->m_pMainWnd = mainWnd; // with no main window the screen is measured on
        for (int pos = 0; pos < player->GetMenuItemCount(); ++pos) {
            CAPTURE(pos);
            const MENUITEMINFOA info = ItemInfo(*player, pos);
            MEASUREITEMSTRUCT mis = {ODT_MENU, 0, info.wID, 0, 0, info.dwItemData};
            owner.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
            if (info.fType & MFT_SEPARATOR) {
                CHECK(mis.itemWidth == 0);
                CHECK(mis.itemHeight == static_cast<UINT>(line / 2));
            } else {
                // The bold item is measured in the normal font.
                CHECK(mis.itemWidth == static_cast<UINT>(MenuTextWidth(RecordAt(*player, pos)->text) + 2 * 16 + 1));
                CHECK(mis.itemHeight == static_cast<UINT>(std::max(line, 15 + 4)));
            }
        }
    }
    AfxGetApp()->m_pMainWnd = mainBefore;

    // Item data of no icon menu is left alone.
    MEASUREITEMSTRUCT foreign = {ODT_MENU, 0, ID_CLOSE, 0, 77, 0x1234};
    owner.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&foreign));
    CHECK(foreign.itemWidth == 0);
    CHECK(foreign.itemHeight == 77);
    player->MeasureItem(&foreign);
    CHECK(foreign.itemHeight == 77);
    SetMenu(owner, nullptr);
}

TEST_CASE("a tracked pop-up asks its owner to measure and draw every owner-drawn item")
{
    COwnerWnd owner;
    REQUIRE(owner.CreateOwner(TRUE));
    owner.SetForegroundWindow();
    CIconMenu menu;
    REQUIRE(menu.LoadMenu(IDR_MENU_FIXTURE));
    CIconMenu* player = menu.GetSubMenu(0);

    bool captured = false;
    owner.onTimer = [&] {
        HWND popup = FindWindowA("#32768", nullptr);
        CPixels pixels;
        if (popup && CaptureClient(popup, pixels))
            captured = SavePng(pixels, TestOutputPath("iconmenu-popup"));
        EndMenu();
    };
    owner.SetTimer(1, 400);
    const double start = NowMs();
    const BOOL chosen = player->TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, 60, 60, &owner);
    CHECK(chosen == 0);
    CHECK(NowMs() - start < 5000);
    CHECK(captured);

    // Every item of the pop-up was measured, through the owner, as this menu measures it.
    const int count = player->GetMenuItemCount();
    int measuredItems = 0;
    for (const MEASUREITEMSTRUCT& mis : owner.measured) {
        const IconMenuItem* record = reinterpret_cast<const IconMenuItem*>(mis.itemData);
        bool ours = false;
        for (int pos = 0; pos < count; ++pos)
            ours |= RecordAt(*player, pos) == record;
        REQUIRE(ours);
        ++measuredItems;
        if (record->flags & MF_SEPARATOR)
            CHECK(mis.itemHeight == static_cast<UINT>(GetSystemMetrics(SM_CYMENU) / 2));
        else
            CHECK(mis.itemWidth == static_cast<UINT>(MenuTextWidth(record->text) + 33));
    }
    CHECK(measuredItems >= count);
    // And drawn, each item on the pop-up's own menu handle.
    std::vector<ULONG_PTR> drawnItems;
    for (const DRAWITEMSTRUCT& dis : owner.drawn) {
        CHECK(reinterpret_cast<HMENU>(dis.hwndItem) == player->m_hMenu);
        drawnItems.push_back(dis.itemData);
    }
    for (int pos = 0; pos < count; ++pos)
        CHECK(std::count(drawnItems.begin(), drawnItems.end(), reinterpret_cast<ULONG_PTR>(RecordAt(*player, pos))) >= 1);
}
