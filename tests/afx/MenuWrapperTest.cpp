// The window layer's CMenu and CImageList, which the icon menu stands on:
// who owns a handle, and where the owner window sends a menu item's measuring.
#include "tests/afx/AfxTestSupport.h"

#include <doctest.h>

namespace {
// Records what reaches it, to see where the owner window routes an item.
class CRecordingMenu : public CMenu {
public:
    int measured = 0;
    int drawn = 0;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override
    {
        ++measured;
        lpMeasureItemStruct->itemWidth = 55;
    }
    void DrawItem(LPDRAWITEMSTRUCT) override { ++drawn; }
};
} // namespace

TEST_CASE("a CMenu owns the menu it makes or is given; a temporary one owns nothing")
{
    HMENU made = nullptr;
    {
        CMenu menu;
        REQUIRE(menu.CreatePopupMenu());
        CHECK_FALSE(menu.CreatePopupMenu()); // one menu per object
        made = menu.m_hMenu;
        CHECK(CMenu::FromHandlePermanent(made) == &menu);
        CHECK(CMenu::FromHandle(made) == &menu);
    }
    CHECK_FALSE(IsMenu(made));

    HMENU raw = CreatePopupMenu();
    CMenu* temporary = CMenu::FromHandle(raw);
    REQUIRE(temporary);
    CHECK(CMenu::FromHandlePermanent(raw) == nullptr);
    CHECK(AfxDeleteTempMaps());
    CHECK(IsMenu(raw));

    CMenu first, second;
    CHECK(first.Attach(raw));
    CHECK_FALSE(second.Attach(raw)); // the menu has its object
    CHECK_FALSE(second.Attach(reinterpret_cast<HMENU>(GetDesktopWindow())));
    CHECK(first.Detach() == raw);
    CHECK(CMenu::FromHandlePermanent(raw) == nullptr);
    CHECK(DestroyMenu(raw));
}

TEST_CASE("the owner window routes a menu item's measuring and drawing to the menu that holds it")
{
    CWnd owner;
    REQUIRE(owner.CreateEx(0, nullptr, "menu owner", WS_POPUP, 40, 40, 200, 120, nullptr, nullptr));
    CMenu bar;
    CRecordingMenu popup, inner;
    REQUIRE(bar.CreateMenu());
    REQUIRE(popup.CreatePopupMenu());
    REQUIRE(inner.CreatePopupMenu());
    const ULONG_PTR data = 0xC0DE;
    REQUIRE(inner.AppendMenu(MF_OWNERDRAW, 41, reinterpret_cast<LPCSTR>(data)));
    REQUIRE(popup.AppendMenu(MF_OWNERDRAW, 42, reinterpret_cast<LPCSTR>(data)));
    REQUIRE(popup.AppendMenu(MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(inner.m_hMenu), reinterpret_cast<LPCSTR>(data + 1)));
    REQUIRE(bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.m_hMenu), "bar"));

    auto measure = [&](UINT id, ULONG_PTR itemData) {
        MEASUREITEMSTRUCT mis = {ODT_MENU, 0, id, 0, 0, itemData};
        owner.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
        return mis.itemWidth;
    };
    // Without a menu bar and without a tracked menu, nothing holds the item.
    CHECK(measure(41, data) == 0);
    CHECK(popup.measured + inner.measured == 0);

    // In the menu bar: found by id and item data, in nested pop-ups too, pop-up items as well.
    REQUIRE(SetMenu(owner, bar));
    CHECK(measure(41, data) == 55);
    CHECK(inner.measured == 1);
    CHECK(measure(42, data) == 55);
    CHECK(measure(static_cast<UINT>(reinterpret_cast<UINT_PTR>(inner.m_hMenu)), data + 1) == 55);
    CHECK(popup.measured == 2);
    CHECK(measure(42, data + 7) == 0); // same id, other data: not that item
    SetMenu(owner, nullptr);

    // Drawing names the menu.
    DRAWITEMSTRUCT dis = {ODT_MENU, 0, 41, ODA_DRAWENTIRE, 0, reinterpret_cast<HWND>(inner.m_hMenu), nullptr, {0, 0, 1, 1}, data};
    owner.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    CHECK(inner.drawn == 1);
    CHECK(popup.drawn == 0);

    bar.RemoveMenu(0, MF_BYPOSITION);
    popup.RemoveMenu(1, MF_BYPOSITION);
}

TEST_CASE("a CImageList owns its list; images go in masked and come out as icons")
{
    CImageList images;
    REQUIRE(images.Create(16, 15, ILC_COLOR24 | ILC_MASK, 1, 1));
    CHECK_FALSE(images.Create(16, 15, ILC_COLOR24 | ILC_MASK, 1, 1));
    CHECK(CImageList::FromHandlePermanent(images.m_hImageList) == &images);
    CBitmap strip;
    REQUIRE(strip.CreateBitmap(48, 15, 1, 32, nullptr));
    CHECK(images.Add(&strip, RGB(255, 0, 255)) == 0);
    CHECK(images.GetImageCount() == 3);
    CHECK(images.Add(static_cast<CBitmap*>(nullptr), 0) == -1);

    HICON icon = images.ExtractIcon(2);
    REQUIRE(icon);
    CHECK(images.Add(icon) == 3);
    DestroyIcon(icon);
    CHECK(images.ExtractIcon(4) == nullptr);
    CHECK(images.ExtractIcon(-1) == nullptr);

    HIMAGELIST handle = images.Detach();
    CHECK(images.GetImageCount() == 0);
    CImageList other;
    CHECK(other.Attach(handle));
    CHECK(other.GetImageCount() == 4);
    CHECK(other.DeleteImageList());
    CHECK_FALSE(other.DeleteImageList());
}
