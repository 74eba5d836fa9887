/*
 * Drives CSkinManager against a fake host that supplies the folders, files and settings and
 * records what was loaded and unloaded. LoadSkin comes first in most cases because the getters
 * answer from the current skin, and without one they fall back to defaults. The tests then follow
 * the choice of skin, the scan of the skins folder, the reading of paths and colours, and the menu
 * built from the scanned list. Paths are compared as full strings.
 */
#include "framework/SkinManager.h"

#include "tests/framework/FakeSkinHost.h"

#include <doctest.h>

#include <string>
#include <vector>

namespace {
const char kSkin1[] = "C:\\Game\\skins\\skin1\\skin.ini";
const char kBlue[] = "C:\\Game\\skins\\blue\\skin.ini";
} // namespace

TEST_CASE("LoadSkin: the stored path, else skin1 (stored), else no skin")
{
    SUBCASE("the settings file's skin exists")
    {
        CFakeSkinHost host;
        host.AddSkin("skin1", "");
        host.AddSkin("blue", "");
        host.settings.WriteString("SKIN", "Path", kBlue);
        // A snapshot of the whole settings text, so that even rewriting the same path in another
        // form would be noticed.
        const std::string before = host.settings.Text();
        CSkinManager skins(host);
        CHECK(skins.LoadSkin() == 77);
        CHECK(skins.GetPath() == kBlue);
        CHECK(host.loaded == std::vector<std::string>{kBlue});
        CHECK(host.settings.Text() == before); // not rewritten
        // skin1 was added first and has index 0, so blue is 1. LoadSkin is enough for this; the
        // test does not call ScanSkins itself.
        CHECK(skins.FindSkinIndex() == 1);
    }
    SUBCASE("a stored path that names no file falls back to skin1 and stores it")
    {
        CFakeSkinHost host;
        host.AddSkin("skin1", "");
        host.settings.WriteString("SKIN", "Path", "C:\\Game\\skins\\gone\\skin.ini");
        CSkinManager skins(host);
        CHECK(skins.LoadSkin() == 77);
        CHECK(skins.GetPath() == kSkin1);
        CHECK(host.settings.GetString("SKIN", "Path", "") == kSkin1);
        CHECK(skins.HasSkin());
    }
    SUBCASE("neither: no skin, nothing loaded, the defaults")
    {
        CFakeSkinHost host;
        CSkinManager skins(host);
        CHECK(skins.LoadSkin() == 0);
        CHECK_FALSE(skins.HasSkin());
        CHECK(host.loaded.empty());
        // Getting the fallback "none" back shows that no path was stored, not even an empty one.
        CHECK(host.settings.GetString("SKIN", "Path", "none") == "none");
        CHECK(skins.FindSkinIndex() == -1);
        CHECK(skins.GetSkinFolder().IsEmpty());
        CHECK(skins.GetBitmapResource("TableCloth").IsEmpty());
        CHECK(skins.GetSplitterWidth() == 8);
        CHECK(skins.GetColor("CommColors", "TableColor", 0x4000) == 0x4000);
        // With no skin loaded, unloading must not reach the host.
        skins.UnloadSkin();
        CHECK(host.unloads == 0);
    }
}

TEST_CASE("ScanSkins lists only folders with a skin.ini, in the file system's order")
{
    CFakeSkinHost host;
    host.AddSkin("zeta", "");
    host.folders.push_back("empty"); // no skin.ini
    host.AddSkin("alpha", "");
    CSkinManager skins(host);
    skins.ScanSkins();
    REQUIRE(skins.GetSkinCount() == 2);
    CHECK(skins.GetSkinPath(0) == "C:\\Game\\skins\\zeta\\skin.ini");
    CHECK(skins.GetSkinPath(1) == "C:\\Game\\skins\\alpha\\skin.ini");
    // An index equal to the count gives an empty path.
    CHECK(skins.GetSkinPath(2).IsEmpty());
}

TEST_CASE("The getters read the current skin with their defaults")
{
    CFakeSkinHost host;
    host.AddSkin("skin1",
        "[SKIN]\r\nName=Green\r\n[DLGBAR]\r\nAdvertLeft=11\r\nBTNWidth=60\r\nBTNHeight=22\r\n"
        "[SPLITTER]\r\nHorHeight=4\r\n[FRAMECOLOR]\r\nLeftOut=10 20 30\r\nRightIn=\r\n"
        "[BitmapResource]\r\nDlgBarBKLeftWidth=120\r\nTableCloth= cloth.bmp \r\nEmpty=\r\n"
        "Climb=..\\..\\secret.bmp\r\nRooted=C:\\windows\\x.bmp\r\nSub=bk\\bar.bmp\r\n"
        "[JPGResource]\r\nBack=back.jpg\r\n[CommColors]\r\nTableColor=255\r\n");
    CSkinManager skins(host);
    skins.LoadSkin();
    CHECK(skins.GetSkinFolder() == "C:\\Game\\skins\\skin1\\");
    CHECK(skins.GetAdvertLeft() == 11);
    // AdvertTop is not in the file, so this is the built-in default; the splitter width of 8 below
    // is another.
    CHECK(skins.GetAdvertTop() == 3);
    CHECK(skins.GetDlgBarButtonWidth() == 60);
    CHECK(skins.GetDlgBarButtonHeight() == 22);
    CHECK(skins.GetSplitterWidth() == 8);
    CHECK(skins.GetSplitterHeight() == 4);
    CHECK(skins.GetDlgBarBkLeftWidth() == 120);
    // The value is written with blanks around it, which must be trimmed before it is joined to the
    // folder.
    CHECK(skins.GetBitmapResource("TableCloth") == "C:\\Game\\skins\\skin1\\cloth.bmp");
    CHECK(skins.GetBitmapResource("Sub") == "C:\\Game\\skins\\skin1\\bk\\bar.bmp");
    CHECK(skins.GetJpgResource("Back") == "C:\\Game\\skins\\skin1\\back.jpg");
    // Empty, missing, climbing or absolute names give the folder itself.
    for (const char* key : {"Empty", "Missing", "Climb", "Rooted"})
        CHECK_MESSAGE(skins.GetBitmapResource(key) == "C:\\Game\\skins\\skin1\\", key);
    // The single number 255 comes back as white, neither 0x0000FF nor the caller's 0x4000. The
    // caller's default is for a missing key, as WaitBarfg shows next.
    CHECK(skins.GetColor("CommColors", "TableColor", 0x4000) == 0xFFFFFF);
    CHECK(skins.GetColor("CommColors", "WaitBarfg", 0x1A462E) == 0x1A462E);
    CHECK(skins.GetSkinName(kSkin1) == "Green");
    // A file that does not exist yields the same fixed title as a skin without a Name, such as
    // skin2 in the menu test.
    CHECK(skins.GetSkinName("C:\\Game\\skins\\none\\skin.ini") == "\xb7\xbd\xb0\xb8");

    COLORREF colors[4];
    // Fills four slots, so the array must have room for them. Each slot has its own default: a
    // missing LeftIn gives 0, a missing RightOut gives white.
    skins.GetFrameColors(colors);
    CHECK(colors[0] == 0);                 // LeftIn
    CHECK(colors[1] == RGB(10, 20, 30));   // LeftOut
    CHECK(colors[2] == 0xC8D0D4);          // RightIn: present but empty
    CHECK(colors[3] == 0xFFFFFF);          // RightOut
}

TEST_CASE("The skin menu: skins, a separator only when there are any, then more skins")
{
    const char kMore[] = "\xb8\xfc\xb6\xe0\xc6\xa4\xb7\xf4...";
    // Used for both menus. The second build gives 4 items and not 5, so BuildSkinMenu must discard
    // what the array held.
    CArray<SkinMenuItem, const SkinMenuItem&> items;
    {
        CFakeSkinHost host;
        CSkinManager skins(host);
        skins.LoadSkin();
        skins.BuildSkinMenu(items);
        REQUIRE(items.GetSize() == 1);
        CHECK(items[0].id == ID_SKIN_MORE);
        CHECK(items[0].text == kMore);
    }
    CFakeSkinHost host;
    host.AddSkin("skin1", "[SKIN]\r\nName=One\r\n");
    host.AddSkin("skin2", "");
    host.settings.WriteString("SKIN", "Path", "C:\\GAME\\Skins\\SKIN2\\Skin.ini");
    // Listed in this spelling as well, so the stored path counts as an existing file and LoadSkin
    // does not fall back to skin1.
    host.files.push_back("C:\\GAME\\Skins\\SKIN2\\Skin.ini");
    CSkinManager skins(host);
    skins.LoadSkin();
    skins.BuildSkinMenu(items);
    REQUIRE(items.GetSize() == 4);
    // Command ids are 20001 plus the skin's index, so skin2 at index 1 gets 20002. The separator
    // is the entry with id 0.
    CHECK(items[0].id == 20001);
    CHECK(items[0].text == "One");
    CHECK_FALSE(items[0].checked);
    CHECK(items[1].id == 20002);
    CHECK(items[1].text == "\xb7\xbd\xb0\xb8");
    CHECK(items[1].checked); // differs only in case
    CHECK(items[2].id == 0);
    CHECK(items[3].id == ID_SKIN_MORE);
    CHECK(skins.FindSkinIndex() == 1);

    skins.UnloadSkin();
    CHECK(host.unloads == 1);
    CHECK_FALSE(skins.HasSkin());
}
