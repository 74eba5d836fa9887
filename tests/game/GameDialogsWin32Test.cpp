// The settings and player details dialogs on real windows: the settings'
// check boxes clicked in a running DoModal, the details of a fixture record
// read back from the dialog's fields, its portrait, and "refresh" reaching
// the hall's window.
#include "framework/FrameworkHelpers.h"
#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/HallFiles.h"
#include "framework/SoundResource.h"
#include "game/PlayerDetailsDlg.h"
#include "game/SettingsDlg.h"
#include "resources/resource.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/support/BitmapFile.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

namespace {
// Runs the settings and player details dialogs on real windows, feeds them clicks through the
// message queue and checks the resulting settings, control texts and pixels. The settings dialog
// blocks in DoModal, so CModalDriver runs the test's steps from a timer inside that loop; the
// details dialog is modeless and is served by PumpUntil. CHallWnd and RecordSound log what the
// dialog sends and plays into globals, which have to be cleared before a test counts their
// entries. The portrait test also swaps the hall's configuration file for its own and puts the old
// one back at the end.
class CTestApp : public CGameApp {
public:
    CTestApp() : CGameApp("RiloDialogsTest", 31368, 2, 0) {}
};
CTestApp g_app;

// The buffer starts empty, so a control that does not exist reads as an empty text. Texts longer
// than 255 bytes are cut.
std::string ItemText(HWND dialog, int id)
{
    char text[256] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// A visible top-level window that was never activated.
bool MakeWindow(CWnd& wnd, LPCSTR title, int x, int y)
{
    if (!wnd.CreateEx(0, nullptr, title, WS_POPUP, CRect(x, y, x + 200, y + 100), nullptr, 0))
        return false;
    wnd.ShowWindow(SW_SHOWNOACTIVATE);
    return true;
}

// The hall: what it was posted.
struct HallPost {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<HallPost> g_hallPosts;

class CHallWnd : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only this range is logged, so the messages of creating, showing and painting the window
        // don't disturb the counts. Everything is still passed on to CWnd, which the window needs
        // to work.
        if (message >= 0x9100 && message <= 0x91FF)
            g_hallPosts.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

std::vector<std::string> g_sounds;
// Ignores which sound was asked for and reports success, so a test can count the sounds without
// anything being heard.
BOOL WINAPI RecordSound(LPCSTR, UINT) { g_sounds.push_back("played"); return TRUE; }

// Runs steps on this thread while a modal dialog's loop runs: each tick of a
// thread timer runs the next step once the dialog with the caption is shown.
class CModalDriver {
public:
    CModalDriver(LPCSTR caption, std::vector<std::function<void(HWND)>> steps)
        : m_caption(caption), m_steps(std::move(steps))
    {
        // A timer callback gets no pointer to its owner, so the driver is reached through this
        // static. Only one driver may therefore live at a time, and it must be set before the
        // timer starts.
        s_pDriver = this;
        // Without a window the timer belongs to the thread, and whichever message loop runs on it
        // calls Tick, the one inside DoModal included.
        m_timer = SetTimer(nullptr, 0, 60, Tick);
    }
    ~CModalDriver()
    {
        KillTimer(nullptr, m_timer);
        s_pDriver = nullptr;
    }
    size_t StepsRun() const { return m_next; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        CModalDriver* me = s_pDriver;
        if (!me || me->m_next >= me->m_steps.size())
            return;
        // "#32770" is the system's window class for dialogs. Until the dialog exists and is
        // visible, the tick returns without using up a step.
        HWND dialog = FindWindowA("#32770", me->m_caption.c_str());
        if (!dialog || !IsWindowVisible(dialog))
            return;
        // The index moves on before the step is called, so a step that runs messages itself cannot
        // be entered a second time by the next tick.
        me->m_steps[me->m_next++](dialog);
    }
    static CModalDriver* s_pDriver;
    std::string m_caption;
    std::vector<std::function<void(HWND)>> m_steps;
    size_t m_next = 0;
    UINT_PTR m_timer = 0;
};
CModalDriver* CModalDriver::s_pDriver = nullptr;

// The driver finds the dialog by this title. If it differed from the real caption, no step would
// run, nothing would press a button and DoModal would not return.
const char kSettingsCaption[] = "\xc9\xe8\xd6\xc3";

// Posts the click instead of sending it, so the step returns at once and the dialog's own loop
// handles it. Windows delivers posted messages ahead of timer messages, so the clicks of one step
// are done before the next step begins.
void Click(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void Put32(std::vector<BYTE>& bytes, size_t at, i32 value)
{
    const u32 v = static_cast<u32>(value);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// The caller picks the game counts because both rates depend on them. The single disconnect is
// fixed: with 30, 12 and 6 it gives 1 of 48, shown as "2.08%".
std::vector<BYTE> FixtureRecord(i32 wins, i32 losses, i32 draws)
{
    std::vector<BYTE> r(PLAYER_RECORD_SIZE, 0);
    Put32(r, 0, 4242);
    std::memcpy(&r[20], "\xd5\xc5\xc8\xfd", 4);
    std::memcpy(&r[52], "Nick", 4);
    Put32(r, 72, 123456); // no such portrait: the program's icon
    Put32(r, 80, 800);
    std::memcpy(&r[88], "\xb8\xdf\xca\xd6", 4);
    Put32(r, 104, 77);
    Put32(r, 108, 360);
    Put32(r, 112, 1);
    Put32(r, 116, 64);
    Put32(r, 120, wins);
    Put32(r, 124, losses);
    Put32(r, 128, draws);
    // The flag at offset 160 stays 0 and this one is set, so the friend field must be empty and
    // the unwelcome field marked.
    Put32(r, 164, 1);
    std::memcpy(&r[192], "Watched", 7);
    return r;
}
} // namespace

TEST_CASE("The settings dialog's check boxes set the settings; banker colour and sort mode pass through")
{
    CWnd owner;
    REQUIRE(MakeWindow(owner, "settings owner", 40, 40));
    struct Seen {
        // 9 is not a check state, so a value that was never read cannot pass for a checked or
        // unchecked box.
        UINT silence = 9, silencePass = 9, rejectLook = 9, selectSame = 9;
        bool selectSameHidden = false, selectSameDisabled = false;
    } seen;
    CSettingsDlg dlg(&owner);
    // The boxes start as on, off and off for silence, silence for pass and reject look, so the
    // clicks test switching in both directions. Colour 0x004080 and sort mode 2 have no box in
    // this test and must come back unchanged.
    dlg.m_settings = {1, 0, 0x004080, 0, 2, 1};
    CModalDriver driver(kSettingsCaption, {
        [&](HWND d) {
            // The states are only copied here and checked after DoModal has returned, so no
            // assertion runs inside the timer callback.
            seen.silence = IsDlgButtonChecked(d, IDC_SET_SILENCE);
            seen.silencePass = IsDlgButtonChecked(d, IDC_SET_SILENCE_PASS);
            seen.rejectLook = IsDlgButtonChecked(d, IDC_SET_REJECT_LOOK);
            seen.selectSame = IsDlgButtonChecked(d, IDC_SET_SELECT_SAME);
            seen.selectSameHidden = !IsWindowVisible(GetDlgItem(d, IDC_SET_SELECT_SAME));
            seen.selectSameDisabled = !IsWindowEnabled(GetDlgItem(d, IDC_SET_SELECT_SAME));
            Click(d, IDC_SET_SILENCE);
            Click(d, IDC_SET_SILENCE_PASS);
            Click(d, IDC_SET_REJECT_LOOK);
        },
        [&](HWND d) {
            CPixels shot;
            // A failed capture only loses the picture; OK is pressed either way, so the dialog
            // still ends.
            if (CaptureClient(d, shot))
                SavePng(shot, TestOutputPath("game_settings_dialog"));
            Click(d, IDOK);
        },
    });
    CHECK(dlg.DoModal() == IDOK);
    CHECK(driver.StepsRun() == 2);
    CHECK(seen.silence == BST_CHECKED);
    CHECK(seen.silencePass == BST_UNCHECKED);
    CHECK(seen.rejectLook == BST_UNCHECKED);
    CHECK(seen.selectSame == BST_CHECKED);
    CHECK(seen.selectSameHidden);
    CHECK(seen.selectSameDisabled);
    CHECK(dlg.m_settings.nSilence == 0);
    CHECK(dlg.m_settings.nSilenceForPass == 1);
    CHECK(dlg.m_settings.nRejectLookAsk == 1);
    // This box is hidden and disabled and was not clicked, yet its value has to survive the trip
    // through the dialog.
    CHECK(dlg.m_settings.nSelectSame == 1);
    CHECK(dlg.m_settings.nBankerColor == 0x004080);
    CHECK(dlg.m_settings.nSortFlag == 2);
    owner.DestroyWindow();
}

TEST_CASE("Cancelling the settings dialog leaves the settings as they were")
{
    CWnd owner;
    REQUIRE(MakeWindow(owner, "settings owner", 40, 40));
    CSettingsDlg dlg(&owner);
    dlg.m_settings = {0, 1, 255, 1, 1, 0};
    // The first step changes two boxes and the second cancels. Had the clicks reached m_settings,
    // nSilence would be 1 and nRejectLookAsk 0 afterwards.
    CModalDriver driver(kSettingsCaption, {
        [](HWND d) {
            Click(d, IDC_SET_SILENCE);
            Click(d, IDC_SET_REJECT_LOOK);
        },
        [](HWND d) { Click(d, IDCANCEL); },
    });
    CHECK(dlg.DoModal() == IDCANCEL);
    CHECK(driver.StepsRun() == 2);
    CHECK(dlg.m_settings.nSilence == 0);
    CHECK(dlg.m_settings.nSilenceForPass == 1);
    CHECK(dlg.m_settings.nBankerColor == 255);
    CHECK(dlg.m_settings.nRejectLookAsk == 1);
    CHECK(dlg.m_settings.nSortFlag == 1);
    CHECK(dlg.m_settings.nSelectSame == 0);
    owner.DestroyWindow();
}

TEST_CASE("The details dialog shows the fields of a record and asks the hall again on refresh")
{
    CHallWnd hall;
    REQUIRE(MakeWindow(hall, "hall", 700, 40));
    CWnd main;
    REQUIRE(MakeWindow(main, "main", 700, 200));
    g_app.m_pMainWnd = &main;
    char handOff[128];
    // The hall's window travels as a decimal number in the hand-off text. Window handles have only
    // 32 significant bits, so the cast loses nothing in a 64-bit build either. The hall window
    // must exist before this line.
    wsprintfA(handOff, "\"7|127.0.0.1|3|%u|4|1001|12|2|1|0|Dialogs\"",
        static_cast<unsigned>(reinterpret_cast<UINT_PTR>(hall.m_hWnd)));
    REQUIRE(g_app.ParseHandOff(handOff));
    SoundPlayer before = SetSoundPlayer(RecordSound);

    afx::CDestroyFirst<CPlayerDetailsDlg> dlg;
    REQUIRE(dlg.Create(IDD_PLAYER_DETAILS, &main));
    const std::vector<BYTE> record = FixtureRecord(30, 12, 6);
    // A record one byte short is refused as a whole, and the name field stays empty.
    CHECK_FALSE(dlg.SetUserInfo(record.data(), record.size() - 1));
    CHECK(ItemText(dlg.m_hWnd, IDC_DETAILS_NAME).empty());
    REQUIRE(dlg.SetUserInfo(record.data(), record.size()));
    dlg.SetWindowPos(nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    dlg.ShowWindow(SW_SHOWNOACTIVATE);
    // The condition is never true, so this simply serves messages for the full 300 ms and gives
    // the dialog time to paint before it is captured.
    PumpUntil([] { return false; }, 300);

    char wealth[64];
    GetWealthTitle(800, wealth, sizeof wealth);
    const std::pair<int, std::string> expected[] = {
        {IDC_DETAILS_NAME, "\xd5\xc5\xc8\xfd"},
        {IDC_DETAILS_SECOND_NAME, "Nick"},
        {IDC_DETAILS_WEALTH, wealth},
        {IDC_DETAILS_SILVER, "800\xc1\xbd"},
        {IDC_DETAILS_LEVEL, "\xb8\xdf\xca\xd6"},
        {IDC_DETAILS_SCORE, "77"},
        {IDC_DETAILS_EXPERIENCE, "360"},
        {IDC_DETAILS_DISCONNECTS, "2.08%"},
        {IDC_DETAILS_SPEED, "64"},
        {IDC_DETAILS_WINS, "30"},
        {IDC_DETAILS_LOSSES, "12"},
        {IDC_DETAILS_DRAWS, "6"},
        {IDC_DETAILS_WIN_RATE, "62.50%"},
        {IDC_DETAILS_FRIEND, ""},
        {IDC_DETAILS_UNWELCOME, "\xca\xc7"},
        {IDC_DETAILS_WATCHING, "Watched"},
    };
    for (const auto& field : expected) {
        CAPTURE(field.first);
        CHECK(ItemText(dlg.m_hWnd, field.first) == field.second);
    }
    CHECK(ItemText(dlg.m_hWnd, IDC_DETAILS_REFRESH) == "\xcb\xa2\xd0\xc2");
    CHECK(ItemText(dlg.m_hWnd, IDC_DETAILS_CLOSE) == "\xb9\xd8\xb1\xd5");

    // The white background with the program's icon at (10, 4) for a portrait that is missing.
    CPixels shot;
    REQUIRE(CaptureClient(dlg.m_hWnd, shot));
    SavePng(shot, TestOutputPath("game_player_details"));
    CHECK(shot.At(4, 2) == RGB(255, 255, 255));
    CHECK(shot.At(shot.width - 3, shot.height / 2) == RGB(255, 255, 255));
    // The icon's square has 32 * 32 = 1024 pixels. The check asks for just over 100 of them, since
    // an icon may let much of the white background through.
    CHECK(shot.CountOtherThan(CRect(10, 4, 42, 36), RGB(255, 255, 255)) > 100);
    CHECK(shot.CountOtherThan(CRect(0, 0, 10, 4), RGB(255, 255, 255)) == 0);

    // "Refresh": the hall gets its message with the main window and the user id, and a click is heard.
    g_hallPosts.clear();
    g_sounds.clear();
    HWND refresh = GetDlgItem(dlg.m_hWnd, IDC_DETAILS_REFRESH);
    // The point is in the button's own coordinates. Posting press and release takes the click
    // through the button's mouse handling without moving the real pointer.
    PostMessageA(refresh, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageA(refresh, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    REQUIRE(PumpUntil([] { return !g_hallPosts.empty(); }, 3000));
    CHECK(g_hallPosts[0].message == WM_HALL_SHOW_PLAYER);
    CHECK(reinterpret_cast<HWND>(g_hallPosts[0].wParam) == main.m_hWnd);
    CHECK(g_hallPosts[0].lParam == 4242);
    CHECK(g_sounds.size() == 1);
    CHECK(dlg.IsWindowVisible());

    // Fresh details of a player with no games: the rates' own texts.
    const std::vector<BYTE> fresh = FixtureRecord(0, 0, 0);
    REQUIRE(dlg.SetUserInfo(fresh.data(), fresh.size()));
    CHECK(ItemText(dlg.m_hWnd, IDC_DETAILS_DISCONNECTS) == "0.00%");
    CHECK(ItemText(dlg.m_hWnd, IDC_DETAILS_WIN_RATE) == "100%");
    CHECK(ItemText(dlg.m_hWnd, IDC_DETAILS_WINS) == "0");

    // A watcher's record as the frame passes it: the watched seat's name, or none for a bad chair.
    PlayerRecord watcher;
    REQUIRE(ReadPlayerRecord(fresh.data(), fresh.size(), &watcher));
    const CString seats[4] = {"Zero", "One", "Two", "Three"};
    watcher.watcher = 1;
    watcher.chairNo = 1;
    // This changes only the local record; the dialog shows the new name once SetUserInfo has been
    // given it. Chair 9 is outside the four seats and must clear the name of chair 1 that is on
    // show.
    SetWatchedName(watcher, seats);
    dlg.SetUserInfo(watcher);
    CHECK(ItemText(dlg.m_hWnd, IDC_DETAILS_WATCHING) == "One");
    CHECK(dlg.GetRecord().chairNo == 1);
    watcher.chairNo = 9;
    SetWatchedName(watcher, seats);
    dlg.SetUserInfo(watcher);
    CHECK(ItemText(dlg.m_hWnd, IDC_DETAILS_WATCHING).empty());
    CHECK(ItemText(dlg.m_hWnd, IDC_DETAILS_NAME) == "\xd5\xc5\xc8\xfd");

    // "Close" and Escape hide the dialog; it lives on to be shown again.
    HWND close = GetDlgItem(dlg.m_hWnd, IDC_DETAILS_CLOSE);
    PostMessageA(close, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageA(close, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    REQUIRE(PumpUntil([&] { return !dlg.IsWindowVisible(); }, 3000));
    // One sound came from "refresh" and one from "close".
    CHECK(g_sounds.size() == 2);
    CHECK(IsWindow(dlg.m_hWnd));
    dlg.ShowWindow(SW_SHOWNOACTIVATE);
    // A dialog turns Escape into this command. Posting it directly spares the test from needing
    // the keyboard focus.
    PostMessageA(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    REQUIRE(PumpUntil([&] { return !dlg.IsWindowVisible(); }, 3000));
    CHECK(IsWindow(dlg.m_hWnd));
    // Still the one message from "refresh": closing the dialog tells the hall nothing.
    CHECK(g_hallPosts.size() == 1);

    // The player and the main window pointer outlive this test, so both are reset before the local
    // windows they refer to or report on are gone.
    SetSoundPlayer(before);
    g_app.m_pMainWnd = nullptr;
    dlg.DestroyWindow();
    main.DestroyWindow();
    hall.DestroyWindow();
}

namespace {
// A hall configuration file of the test's own in the system folder, naming a
// hall folder beside the test with a portrait in it; what was there before
// comes back at the end.
class CPortraitHall {
public:
    CPortraitHall() : m_config(static_cast<LPCSTR>(GetHallConfigPath()))
    {
        // Stops before anything has been changed. A constructor that throws gets no destructor
        // call, so nothing could be put back from here.
        REQUIRE(!m_config.empty());
        std::ifstream in(m_config, std::ios::binary);
        // Remembers whether the file was there at all, as an empty file and a missing one would
        // both be saved as empty text.
        m_existed = static_cast<bool>(in);
        std::ostringstream saved;
        saved << in.rdbuf();
        m_saved = saved.str();
        const std::string hall = std::string(static_cast<LPCSTR>(g_app.GetExeFolder())) + "details hall\\";
        // CreateDirectoryA makes one level at a time, so parents come before their children; the
        // empty name stands for the hall folder itself. A folder left from an earlier run makes
        // the call fail, which does no harm here.
        for (const char* sub : {"", "Share\\", "Share\\Image\\", "Share\\Image\\portrait\\"})
            CreateDirectoryA((hall + sub).c_str(), nullptr);
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // before a dialog looks for the hall. Binary mode keeps the line ends as written.
        std::ofstream(m_config, std::ios::binary | std::ios::trunc) << "[SYSTEM]\r\nExePath=" << hall << "hall.exe\r\n";
        m_portrait = hall + "Share\\Image\\portrait\\77_0.bmp";
    }
    // Also runs when a REQUIRE fails in the test, as the exception unwinds the stack. A
    // configuration file that did not exist before is deleted, not left empty.
    ~CPortraitHall()
    {
        if (m_existed)
            std::ofstream(m_config, std::ios::binary | std::ios::trunc) << m_saved;
        else
            DeleteFileA(m_config.c_str());
        DeleteFileA(m_portrait.c_str());
    }
    std::string m_portrait;

private:
    std::string m_config;
    std::string m_saved;
    bool m_existed = false;
};
} // namespace

TEST_CASE("The details dialog shows the player's portrait from the hall's folder when there is one")
{
    // Declared first so that it is destroyed last, after the dialog that uses its folder.
    CPortraitHall hall;
    REQUIRE(WriteBmpFile(hall.m_portrait, 32, 32, RGB(200, 30, 40)));
    CWnd main;
    REQUIRE(MakeWindow(main, "main", 700, 200));
    afx::CDestroyFirst<CPlayerDetailsDlg> dlg;
    REQUIRE(dlg.Create(IDD_PLAYER_DETAILS, &main));
    std::vector<BYTE> record = FixtureRecord(1, 1, 0);
    // Replaces the fixture's portrait number, which has no picture, with 77 to match the file
    // 77_0.bmp written above.
    Put32(record, 72, 77);
    REQUIRE(dlg.SetUserInfo(record.data(), record.size()));
    dlg.SetWindowPos(nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    dlg.ShowWindow(SW_SHOWNOACTIVATE);
    PumpUntil([] { return false; }, 300);
    CPixels shot;
    REQUIRE(CaptureClient(dlg.m_hWnd, shot));
    CHECK(shot.At(10, 4) == RGB(200, 30, 40));
    // The picture covers x 10 to 41 and y 4 to 35, so this is its last pixel. The points at (9, 4)
    // and (42, 36) lie just outside and must stay white.
    CHECK(shot.At(41, 35) == RGB(200, 30, 40));
    CHECK(shot.CountOtherThan(CRect(10, 4, 42, 36), RGB(200, 30, 40)) == 0);
    CHECK(shot.At(9, 4) == RGB(255, 255, 255));
    CHECK(shot.At(42, 36) == RGB(255, 255, 255));
    CHECK(ItemText(dlg.m_hWnd, IDC_DETAILS_WIN_RATE) == "50.00%");

    // A player without a portrait file: the program's icon takes its place.
    Put32(record, 72, 78);
    REQUIRE(dlg.SetUserInfo(record.data(), record.size()));
    PumpUntil([] { return false; }, 200);
    REQUIRE(CaptureClient(dlg.m_hWnd, shot));
    // More than 500 of the 1024 pixels must have lost the portrait's colour, which shows that the
    // earlier picture is not left standing when the next player has none.
    CHECK(shot.CountOtherThan(CRect(10, 4, 42, 36), RGB(200, 30, 40)) > 500);
    dlg.DestroyWindow();
    main.DestroyWindow();
}
