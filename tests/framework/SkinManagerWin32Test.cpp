// The skin manager over real files and the real skin menu.
#include "controls/IconMenu.h"
#include "framework/SkinHostWin32.h"
#include "framework/SkinLibrary.h"
#include "framework/SkinManager.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/framework/SkinTestFiles.h"

#include <doctest.h>

#include <string>
#include <vector>

namespace {
// A program folder with skins "skin1" (named) and "dark", and an empty folder.
struct CProgramFolder {
    // Despite its name this is a folder path ending in a backslash. It must stay declared before
    // settings, whose initialiser reads it.
    std::string exe = MakeTempFolder("skinprog");
    std::string settings = exe + "Rilo.ini";
    CProgramFolder()
    {
        CreateDirectoryA((exe + "skins").c_str(), nullptr);
        for (const char* name : {"skin1", "dark", "nothing"})
            CreateDirectoryA((exe + "skins\\" + name).c_str(), nullptr);
        // The name is stored as code page 936 bytes, the same ones the menu test expects after its
        // conversion; VerWidth=5 is the splitter width the first test reads back.
        WriteTextFile(exe + "skins\\skin1\\skin.ini", "[SKIN]\r\nName=\xc2\xcc\xc9\xab\r\n[SPLITTER]\r\nVerWidth=5\r\n");
        WriteTextFile(exe + "skins\\dark\\skin.ini", "[SKIN]\r\nName=Dark\r\n");
    }
    ~CProgramFolder() { RemoveTree(exe); }
};

// What the open menu held, read from its window.
struct CSeenItem {
    UINT id;
    bool separator;
    bool checked;
    std::string text;
};
std::vector<CSeenItem> g_seen;
bool g_menuSeen = false;

// Timer callback that runs while TrackSkinMenu is still inside the menu's own message loop, when
// the items can be read. It copies them into g_seen, stops its timer and closes the menu so that
// the test can go on.
void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND menuWindow = FindWindowA("#32768", nullptr);
    // A tick before the menu window exists just returns and the next one tries again; the flag
    // prevents a second reading.
    if (!menuWindow || g_menuSeen)
        return;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    if (!menu)
        return;
    g_menuSeen = true;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_DATA;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        CSeenItem item = {info.wID, (info.fType & MFT_SEPARATOR) != 0, (info.fState & MFS_CHECKED) != 0, ""};
        // The icon menu draws its items itself: the text is in the item's record.
        if (const auto* record = reinterpret_cast<const IconMenuItem*>(info.dwItemData)) {
            for (char16_t c : record->text) {
                char bytes[4] = {};
                const wchar_t w = static_cast<wchar_t>(c);
                // One character gives one or two bytes in this code page. No terminator is
                // written, so the append below needs the count n.
                const int n = WideCharToMultiByte(936, 0, &w, 1, bytes, sizeof bytes, nullptr, nullptr);
                item.text.append(bytes, static_cast<size_t>(n));
            }
        }
        g_seen.push_back(item);
    }
    KillTimer(nullptr, timer);
    // Closing the menu this way picks nothing, which is why the test expects TrackSkinMenu to
    // return 0.
    EndMenu();
}
} // namespace

TEST_CASE("The skin manager over real files: the fall-back skin, the list, the settings file")
{
    CProgramFolder program;
    CSkinLibrary library;
    CSkinHostWin32 host(program.exe.c_str(), program.settings.c_str(), library);
    CSkinManager skins(host);
    // No settings file exists yet, so the manager has to pick a skin itself; the checks below show
    // that it picks skin1 and writes its path to the file.
    CHECK(skins.LoadSkin() == 1); // our library took it
    const std::string skin1 = program.exe + "skins\\skin1\\skin.ini";
    CHECK(std::string(skins.GetPath()) == skin1);
    char stored[MAX_PATH] = "";
    GetPrivateProfileStringA("SKIN", "Path", "", stored, sizeof stored, program.settings.c_str());
    CHECK(std::string(stored) == skin1);
    CHECK(skins.GetSplitterWidth() == 5);
    CHECK(skins.GetSkinCount() == 2); // "nothing" has no skin.ini
    CHECK(skins.LoadSkinIcon(skin1.c_str()) == nullptr);
    skins.UnloadSkin();
    CHECK_FALSE(skins.HasSkin());
}

TEST_CASE("TrackSkinMenu shows the skins with the current one checked, then more skins")
{
    CProgramFolder program;
    CSkinLibrary library("NoSuchSkinLibrary.dll");
    // The path differs in case from the folders on disk, so dark is checked only if paths are
    // matched without regard to case.
    WritePrivateProfileStringA("SKIN", "Path", (program.exe + "SKINS\\DARK\\SKIN.INI").c_str(), program.settings.c_str());
    CSkinHostWin32 host(program.exe.c_str(), program.settings.c_str(), library);
    CSkinManager skins(host);
    CHECK(skins.LoadSkin() == 0); // no library: the defaults
    REQUIRE(skins.GetSkinCount() == 2);

    CWnd owner;
    REQUIRE(MakeTopLevel(owner, "skin menu owner", CRect(50, 50, 350, 250)));
    g_seen.clear();
    g_menuSeen = false;
    // Started before the menu opens, because TrackSkinMenu does not return until the menu closes.
    SetTimer(nullptr, 0, 50, &ReadOpenMenu);
    const UINT chosen = skins.TrackSkinMenu(100, 100, &owner);
    CHECK(chosen == 0);
    REQUIRE(g_menuSeen);
    REQUIRE(g_seen.size() == 4);
    // The order of the list is not assumed. If dark is at index 1, the item with id 20002 must be
    // the checked one.
    const int dark = std::string(skins.GetSkinPath(0)).find("dark") != std::string::npos ? 0 : 1;
    for (int i = 0; i < 2; ++i) {
        CHECK(g_seen[i].id == 20001u + i);
        CHECK_FALSE(g_seen[i].separator);
        CHECK(g_seen[i].checked == (i == dark));
        CHECK(g_seen[i].text == (i == dark ? "Dark" : "\xc2\xcc\xc9\xab"));
    }
    CHECK(g_seen[2].separator);
    CHECK(g_seen[3].id == 20000u);
    CHECK_FALSE(g_seen[3].checked);
    CHECK(g_seen[3].text == "\xb8\xfc\xb6\xe0\xc6\xa4\xb7\xf4...");
    owner.DestroyWindow();
}
