// The application base as the game's application object: the hand-off, the
// getters, lookups and portraits, the start of the hall; and the
// communication thread's wait dialog on real windows.
#include "afx/AfxStartup.h"
#include "foundation/AesCodec.h"
#include "framework/CommDlg.h"
#include "framework/CommRelay.h"
#include "framework/GameCommThread.h"
#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/HallFiles.h"
#include "framework/HallQueries.h"
#include "framework/SharedValues.h"
#include "resources/resource.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/net/NetWin32Support.h"
#include "tests/support/HallStandIn.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
// The game's application object as the framework sees it: a connection of
// its own, with the application as the connection's host.
class CTestApp : public CGameApp {
public:
    CTestApp() : CGameApp("RiloAppTest", 31368, 2, 0) {}
    CGameConnection* GetConnection() override { return &m_connection; }

private:
    CGameConnection m_connection{this};
};
// One object serves all the cases below. What a case leaves in it, such as tables, hand-off values
// or m_pMainWnd, is seen by the next, which is why cases clear the tables and reset the window
// pointer before they end.
CTestApp g_app;

// A missing file reads as an empty text; callers that must tell it from an empty file pass exists.
// Binary mode keeps \r\n as it is, so a saved file can be written back byte for byte.
std::string ReadFile(const std::string& path, bool* exists = nullptr)
{
    std::ifstream in(path, std::ios::binary);
    if (exists)
        *exists = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ExeFolder() { return static_cast<LPCSTR>(g_app.GetExeFolder()); }

// A 24-bit bitmap file of one colour.
std::string SolidBitmapFile(int width, int height, COLORREF colour)
{
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 10 needs 30 bytes, and (30 + 3)
    // & ~3 gives 32.
    const int stride = (width * 3 + 3) & ~3;
    const int imageSize = stride * height;
    // The two headers take 14 + 40 = 54 bytes. Zero-filling sets the header fields not written
    // below, among them the compression, and the row padding.
    std::string file(54 + imageSize, '\0');
    // Copies the bytes instead of writing through a cast pointer, because offsets such as 2 and 10
    // aren't aligned for a DWORD.
    auto put32 = [&](size_t at, DWORD v) { std::memcpy(&file[at], &v, 4); };
    auto put16 = [&](size_t at, WORD v) { std::memcpy(&file[at], &v, 2); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<DWORD>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<DWORD>(width));
    put32(22, static_cast<DWORD>(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, static_cast<DWORD>(imageSize));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            char* p = &file[54 + y * stride + x * 3];
            // A 24-bit bitmap stores a pixel as blue, green, red, the reverse of the order in
            // RGB().
            p[0] = static_cast<char>(GetBValue(colour));
            p[1] = static_cast<char>(GetGValue(colour));
            p[2] = static_cast<char>(GetRValue(colour));
        }
    }
    return file;
}

// Puts a hall configuration file of the test's own in the system folder and
// gives back what was there before.
class CHallConfigFixture {
public:
    CHallConfigFixture() : m_path(static_cast<LPCSTR>(GetHallConfigPath()))
    {
        REQUIRE(!m_path.empty());
        // m_existed decides what the destructor does: write the saved text back, or delete the
        // file if there was none before.
        m_saved = ReadFile(m_path, &m_existed);
    }
    // Also runs when a REQUIRE in the test throws, so a failed case still gives the machine its
    // own configuration back.
    ~CHallConfigFixture()
    {
        if (m_existed)
            WriteFile(m_path, m_saved);
        else
            DeleteFileA(m_path.c_str());
    }
    // Replaces the whole file, so a second call in the same case leaves nothing of the first path.
    void SetExePath(const std::string& exe) { WriteFile(m_path, "[SYSTEM]\r\nExePath=" + exe + "\r\n"); }

private:
    std::string m_path;
    std::string m_saved;
    bool m_existed = false;
};

// The hall program of the tests: the URL recorder, copied under a folder
// whose name holds a blank; it logs the command line it got.
struct CHallRecorder {
    // The order of these members matters: exe is built from folder, and members are initialised in
    // the order they are declared.
    std::string folder = ExeFolder() + "hall folder\\";
    std::string exe = folder + "hall.exe";
    std::string log = ExeFolder() + "hall-started.log";
    CHallRecorder()
    {
        CreateDirectoryA(folder.c_str(), nullptr);
        // FALSE lets the copy overwrite the one of an earlier run; a folder that already exists is
        // no error either, as the result of making it is ignored.
        REQUIRE(CopyFileA(hallstandin::WindowsPath(RILO_URL_RECORDER).c_str(), exe.c_str(), FALSE));
        DeleteFileA(log.c_str());
        // A started program inherits the environment, so this has to be set before the hall is
        // launched for its log to land here.
        SetEnvironmentVariableA("RILO_URL_LOG", log.c_str());
    }
    ~CHallRecorder() { SetEnvironmentVariableA("RILO_URL_LOG", nullptr); }
    // The recorder's log once it has written a line, "" after the time.
    std::string WaitLog(DWORD timeoutMs = 10000)
    {
        const DWORD start = GetTickCount();
        // The unsigned difference stays right even when the tick count wraps to zero during the
        // wait.
        while (GetTickCount() - start < timeoutMs) {
            std::string text = ReadFile(log);
            // The newline comes at the end of a log line, so waiting for it keeps a half-written
            // line from being returned.
            if (text.find('\n') != std::string::npos)
                return text;
            Sleep(50);
        }
        return ReadFile(log);
    }
};

// Answers the first message box of this thread with the button, from a
// second thread, as a user would.
class CBoxAnswerer {
public:
    // Must be built on the thread that will show the box: its id is taken here, and the worker
    // looks through the windows of that thread alone.
    CBoxAnswerer(int button) : m_thread(GetCurrentThreadId()), m_button(button)
    {
        m_worker = std::thread([this] { Run(); });
    }
    ~CBoxAnswerer()
    {
        // Ends the worker early when no box came up. Without it the join could last for the rest
        // of the worker's 10 seconds.
        m_stop = true;
        m_worker.join();
    }
    std::string text;

private:
    void Run()
    {
        const DWORD start = GetTickCount();
        while (!m_stop && GetTickCount() - start < 10000) {
            // Passes this object through the callback's LPARAM. A round that finds no visible
            // dialog leaves m_answered false, and the search starts again after 50 ms.
            EnumThreadWindows(m_thread, Found, reinterpret_cast<LPARAM>(this));
            if (m_answered)
                return;
            Sleep(50);
        }
    }
    static BOOL CALLBACK Found(HWND hwnd, LPARAM self)
    {
        auto* me = reinterpret_cast<CBoxAnswerer*>(self);
        char cls[32] = "";
        GetClassNameA(hwnd, cls, sizeof cls);
        // "#32770" is the window class of system dialogs, message boxes included. Returning TRUE
        // goes on with the next window; FALSE below ends the enumeration.
        if (std::strcmp(cls, "#32770") != 0 || !IsWindowVisible(hwnd))
            return TRUE;
        char message[256] = "";
        GetDlgItemTextA(hwnd, 0xFFFF, message, sizeof message); // the box's text
        // Stored before the button is posted, because the test's thread goes on to read it once
        // the box has closed.
        me->text = message;
        // Posted, so the box's own message loop handles it on its own thread and the worker
        // doesn't wait for it.
        PostMessageA(hwnd, WM_COMMAND, static_cast<WPARAM>(me->m_button), 0);
        me->m_answered = true;
        return FALSE;
    }
    DWORD m_thread;
    int m_button;
    bool m_stop = false;
    bool m_answered = false;
    std::thread m_worker;
};

const char kStartHallQuestion[] = "\xb8\xc3\xb3\xcc\xd0\xf2\xb1\xd8\xd0\xeb\xb4\xd3\xd3\xce\xcf\xb7\xb4\xf3\xcc\xfc"
                                  "\xd6\xd0\xc6\xf4\xb6\xaf,\xca\xc7\xb7\xf1\xc6\xf4\xb6\xaf\xd3\xce\xcf\xb7\xb4\xf3"
                                  "\xcc\xfc\xa3\xbf";

void SetRecord(PlayerRecord& record, int userId, const char* name, const char* second, int portrait)
{
    // Clearing the record first leaves the chair number and the marks at 0 unless the test sets
    // them afterwards. The names are copied without a length check and have to fit their fields.
    std::memset(&record, 0, sizeof record);
    record.userId = userId;
    std::strcpy(record.name, name);
    std::strcpy(record.secondName, second);
    record.portraitId = portrait;
}
} // namespace

TEST_CASE("The hand-off record fills the getters; a missing port is the default one")
{
    // These two values hold until a hand-off record has been parsed, so this case has to run ahead
    // of the others that call ParseHandOff on the shared object.
    CHECK(g_app.GetTableNo() == -1);
    CHECK(g_app.GetChairNo() == -1);
    CHECK(g_app.IsSmallScreen() == (GetSystemMetrics(SM_CYSCREEN) <= 600));
    CHECK(g_app.GetAppKey() == CString("RiloAppTest"));

    // Option word 1: bits 2 and 14; option word 2: bits 1 and 6.
    REQUIRE(g_app.ParseHandOff("\"7|127.0.0.1|3|0|4|1001|12|2|0|0|Table caption|0|16388|66|9\""));
    CHECK(g_app.GetGameId() == 7);
    CHECK(g_app.GetServerAddress() == CString("127.0.0.1"));
    CHECK(g_app.GetRoomId() == 3);
    CHECK(g_app.GetUserId() == 1001);
    CHECK(g_app.GetTableNo() == 12);
    CHECK(g_app.GetChairNo() == 2);
    CHECK_FALSE(g_app.IsWatching());
    CHECK(g_app.GetCaption() == CString("Table caption"));
    CHECK(g_app.GetServerPort() == 31368);
    CHECK(g_app.IsSilverFirst());
    CHECK(g_app.IsLeaveForbidden());
    CHECK(g_app.IsHallOption2Bit1());
    CHECK(g_app.IsHallOption2Bit6());

    // A second record replaces the values of the first. The ninth field, now 1, makes the user a
    // watcher, and the option words 1 and 0 hold none of the four tested bits, so all four flags
    // must fall back.
    REQUIRE(g_app.ParseHandOff("\"7|127.0.0.1|3|0|4|1001|12|2|1|0|c|4000|1|0|0\""));
    CHECK(g_app.GetServerPort() == 4000);
    CHECK(g_app.IsWatching());
    CHECK_FALSE(g_app.IsSilverFirst());
    CHECK_FALSE(g_app.IsLeaveForbidden());
    CHECK_FALSE(g_app.IsHallOption2Bit1());
    CHECK_FALSE(g_app.IsHallOption2Bit6());
}

TEST_CASE("Lookups search the seats before the watchers")
{
    HallTables& tables = g_app.GetTables();
    SetRecord(tables.seated[3], 501, "seated", "", 11);
    tables.seated[3].chairNo = 3;
    tables.seated[3].friendMark = 1;
    // User 501 is put in both lists on purpose. The lookup has to stop at the seated record, and
    // so IsWatcher(501) is false although a watcher record exists.
    SetRecord(tables.watchers[0], 501, "watcher", "w", 12);
    SetRecord(tables.watchers[1], 502, "onlooker", "x", 13);
    tables.watchers[1].chairNo = 5;
    tables.watchers[1].unwelcomeMark = 1;
    tables.watchers[1].knownMark = 1;

    CHECK(g_app.FindPlayer(501) == &tables.seated[3]);
    CHECK_FALSE(g_app.IsWatcher(501));
    CHECK(g_app.IsWatcher(502));
    CHECK(g_app.GetPlayerName(501) == CString("seated"));
    CHECK(g_app.GetPlayerDisplayName(501) == CString("seated"));
    // The second name is added in brackets; user 501 has an empty one and is shown without them.
    CHECK(g_app.GetPlayerDisplayName(502) == CString("onlooker[x]"));
    CHECK(g_app.GetPortraitId(501) == 11);
    // The chair comes from the record's chairNo, 5, and not from its place 1 in the watcher list.
    CHECK(g_app.GetPlayerChair(502) == 5);
    CHECK(g_app.IsFriend(501));
    CHECK_FALSE(g_app.IsUnwelcome(501));
    CHECK(g_app.IsUnwelcome(502));
    CHECK(g_app.IsKnown(502));
    // Nobody: the defaults.
    CHECK(g_app.FindPlayer(999) == nullptr);
    CHECK(g_app.GetPlayerName(999).IsEmpty());
    CHECK(g_app.GetPlayerDisplayName(999).IsEmpty());
    CHECK(g_app.GetPortraitId(999) == 0);
    CHECK(g_app.GetPlayerChair(999) == -1);
    CHECK_FALSE(g_app.IsFriend(999));

    CHECK(g_app.GetSeatUserId(3) == 501);
    CHECK(g_app.GetSeatName(3) == CString("seated"));
    CHECK(g_app.GetSeatUserId(8) == 0);
    // A seat number below zero gives an empty name instead of reaching in front of the array;
    // GetLevelTitle treats -1 and an index past the last title the same way.
    CHECK(g_app.GetSeatName(-1).IsEmpty());

    g_app.GetLevelTitles().RemoveAll();
    g_app.GetLevelTitles().Add("novice");
    g_app.GetLevelTitles().Add("master");
    CHECK(g_app.GetLevelTitle(1) == CString("master"));
    CHECK(g_app.GetLevelTitle(2).IsEmpty());
    CHECK(g_app.GetLevelTitle(-1).IsEmpty());
    // Empties the shared tables, or the players made up here would turn up in later lookups.
    std::memset(&tables, 0, sizeof tables);
}

TEST_CASE("The settings paths and the advert address")
{
    CHECK(g_app.GetIniPath() == CString((ExeFolder() + "RiloAppTest.ini").c_str()));
    const std::string temp = ExeFolder() + "temp\\";
    // Takes away an empty folder left by an earlier run, so that GetTempFolder has to make it
    // again. A folder with files in it would stay.
    RemoveDirectoryA(temp.c_str());
    CHECK(g_app.GetTempFolder() == CString(temp.c_str()));
    CHECK((GetFileAttributesA(temp.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0);

    const std::string ini = static_cast<LPCSTR>(g_app.GetIniPath());
    HallEnterInfo& info = g_app.GetTables().info;
    std::strcpy(info.webBase, "http://127.0.0.1:8080");
    REQUIRE(g_app.ParseHandOff("\"7|127.0.0.1|3|0|4|1001|12|2|0|0\""));
    // With an empty WWW3 the address is built from webBase and the game id of the hand-off:
    // ".../advert/window/" + "7" + "/qv.htm". The next step fills the key, which then wins, with
    // its blanks trimmed.
    WriteFile(ini, "[ADVERT]\r\nWWW3=\r\n");
    CHECK(g_app.GetAdvertUrl() == CString("http://127.0.0.1:8080/advert/window/7/qv.htm"));
    WriteFile(ini, "[ADVERT]\r\nWWW3=  http://127.0.0.1:9/a.htm  \r\n");
    CHECK(g_app.GetAdvertUrl() == CString("http://127.0.0.1:9/a.htm"));
    // The skin page under the web root of the settings file, with its slash.
    CHECK(g_app.GetSkinUrl() == CString("http://www.rilo.example/skin/RiloAppTest/"));
    // The file is read again at the call, so the new root counts at once. It has no slash at its
    // end; one is put in before "skin".
    WriteFile(ini, "[WEB]\r\nRoot=http://127.0.0.1:8080/site\r\n");
    CHECK(g_app.GetSkinUrl() == CString("http://127.0.0.1:8080/site/skin/RiloAppTest/"));
    DeleteFileA(ini.c_str());
    std::memset(&info, 0, sizeof info);
}

TEST_CASE("A portrait is loaded once; a missing file gives the program's icon")
{
    CHallConfigFixture config;
    CHallRecorder hall; // makes the hall folder
    config.SetExePath(hall.exe);
    const std::string portraits = hall.folder + "Share\\Image\\portrait\\";
    // CreateDirectory makes one level at a time, so the parents have to come first.
    CreateDirectoryA((hall.folder + "Share").c_str(), nullptr);
    CreateDirectoryA((hall.folder + "Share\\Image").c_str(), nullptr);
    CreateDirectoryA(portraits.c_str(), nullptr);
    REQUIRE(g_app.GetPortraitFolder() == CString(portraits.c_str()));
    WriteFile(portraits + "21_0.bmp", SolidBitmapFile(32, 32, RGB(200, 30, 30)));

    // Other cases may have added pictures to the shared lists, so the checks count from here.
    // Portrait 21 is added once in spite of two loads and takes index before; 22 has no file, gets
    // the icon and takes before + 1.
    const int before = g_app.GetLargePortraits().GetImageCount();
    g_app.LoadPortrait(21);
    g_app.LoadPortrait(21);
    g_app.LoadPortrait(22); // no file
    CHECK(g_app.GetLargePortraits().GetImageCount() == before + 2);
    CHECK(g_app.GetSmallPortraits().GetImageCount() == before + 2);
    CHECK(g_app.GetPortraitIndex(21) == before);
    CHECK(g_app.GetPortraitIndex(22) == before + 1);
    CHECK(g_app.GetPortraitIndex(23) == -1);

    // The file's picture and the icon differ where the file is plain red.
    IMAGEINFO fromFile = {}, fromIcon = {};
    REQUIRE(ImageList_GetImageInfo(g_app.GetLargePortraits().GetSafeHandle(), before, &fromFile));
    REQUIRE(ImageList_GetImageInfo(g_app.GetLargePortraits().GetSafeHandle(), before + 1, &fromIcon));
    CPixels a, b;
    auto draw = [&](int index) {
        // The returned function runs after draw has ended, so index has to be captured by value; a
        // reference to the parameter would dangle.
        return [&, index](HDC dc) {
            ImageList_Draw(g_app.GetLargePortraits().GetSafeHandle(), index, dc, 0, 0, ILD_NORMAL);
        };
    };
    REQUIRE(RenderToPixels(32, 32, RGB(255, 255, 255), draw(before), a));
    REQUIRE(RenderToPixels(32, 32, RGB(255, 255, 255), draw(before + 1), b));
    // The file's portrait covers its whole 32 by 32 cell in its own colour, with no white of the
    // background left; the icon has to show something else.
    CHECK(a.CountOtherThan(CRect(0, 0, 32, 32), RGB(200, 30, 30)) == 0);
    CHECK(b.CountOtherThan(CRect(0, 0, 32, 32), RGB(200, 30, 30)) > 0);

    // Seated players' portraits: the seats with a user only.
    HallTables& tables = g_app.GetTables();
    SetRecord(tables.seated[0], 1, "a", "", 31);
    SetRecord(tables.seated[6], 2, "b", "", 32);
    // The record has a portrait but user id 0, which is what marks the seat as empty, so 33 must
    // not be loaded.
    tables.seated[4].portraitId = 33; // an empty seat
    g_app.LoadSeatPortraits();
    CHECK(g_app.GetPortraitIndex(31) >= 0);
    CHECK(g_app.GetPortraitIndex(32) >= 0);
    CHECK(g_app.GetPortraitIndex(33) == -1);
    std::memset(&tables, 0, sizeof tables);
}

TEST_CASE("The hall program is started only when it exists, as its own quoted command line")
{
    CHallConfigFixture config;
    CHallRecorder hall;

    config.SetExePath(hall.folder + "missing.exe");
    CHECK_FALSE(g_app.StartHall());
    config.SetExePath("hall.exe"); // not a full path
    CHECK_FALSE(g_app.StartHall());
    // Gives a program started by mistake time to write its log before the log is found empty.
    Sleep(300);
    CHECK(ReadFile(hall.log).empty());

    config.SetExePath(hall.exe);
    REQUIRE(g_app.StartHall());
    const std::string line = hall.WaitLog();
    // The line has to begin with the path in quotes. The blank in "hall folder" would otherwise
    // split the path into two arguments.
    CHECK_MESSAGE(line.find("\"" + hall.exe + "\"") == 0, line);
}

TEST_CASE("Without a hand-off record the user is asked whether to start the hall")
{
    CHallConfigFixture config;
    CHallRecorder hall;
    config.SetExePath(hall.exe);

    for (const int answer : {IDNO, IDYES}) {
        CAPTURE(answer);
        // The log tells whether the hall was started in this round, so it can't keep a line from
        // an earlier one.
        DeleteFileA(hall.log.c_str());
        std::string text;
        {
            // Has to exist before ParseHandOff, which blocks in the message box until someone
            // answers. The inner block then ends the worker before the log is looked at.
            CBoxAnswerer user(answer);
            // Eight fields: one short of a record.
            CHECK_FALSE(g_app.ParseHandOff("\"7|127.0.0.1|3|0|4|1001|12|2\""));
            text = user.text;
        }
        CHECK(text == kStartHallQuestion);
        if (answer == IDYES) {
            CHECK(hall.WaitLog().find(hall.exe) != std::string::npos);
        } else {
            Sleep(300);
            CHECK(ReadFile(hall.log).empty());
        }
    }
}

namespace {
// Writes the skin the wait dialog reads through the settings file.
struct CSkinFiles {
    std::string folder = ExeFolder() + "commskin\\";
    std::string ini = folder + "skin.ini";
    CSkinFiles()
    {
        CreateDirectoryA(folder.c_str(), nullptr);
        WriteFile(folder + "wait.bmp", SolidBitmapFile(40, 10, RGB(30, 160, 200)));
        // The picture is named without a path and lies beside skin.ini. The two bar colours are
        // red and yellow, far from the blue-green background, so that pixels can tell band and
        // background apart.
        WriteFile(ini, "[BitmapResource]\r\nCommDlgBK=wait.bmp\r\n[CommColors]\r\nWaitBarfg=200 0 0\r\n"
                       "WaitBarbg=250 250 0\r\n");
    }
    // Removes the settings file, which is what makes the skin current; the skin's own files stay
    // on disk.
    ~CSkinFiles() { DeleteFileA(static_cast<LPCSTR>(g_app.GetIniPath())); }
    // Has to be called before the dialog is created, as in the case below, for the dialog to come
    // up with this skin.
    void MakeCurrent() { WriteFile(static_cast<LPCSTR>(g_app.GetIniPath()), "[SKIN]\r\nPath=" + ini + "\r\n"); }
};

bool Visible(CWnd& wnd) { return IsWindowVisible(wnd.GetSafeHwnd()) != FALSE; }

std::string Text(CWnd& wnd)
{
    char text[128] = "";
    GetDlgItemTextA(wnd.GetSafeHwnd(), IDC_COMM_TEXT, text, sizeof text);
    return text;
}
} // namespace

TEST_CASE("The wait dialog shows its text, stays on Enter and Esc, and hides after its seconds")
{
    DeleteFileA(static_cast<LPCSTR>(g_app.GetIniPath())); // no skin
    CCommDlg dlg;
    REQUIRE(dlg.Create(IDD_COMM_WAIT, nullptr));
    // Creating the dialog doesn't show it: the window waits hidden and disabled until ShowText
    // gives it something to say.
    CHECK_FALSE(Visible(dlg));
    CHECK_FALSE(IsWindowEnabled(dlg.GetSafeHwnd()));

    dlg.ShowText("\xd5\xfd\xd4\xda\xc1\xac\xbd\xd3\xd3\xce\xcf\xb7\xb7\xfe\xce\xf1\xc6\xf7......", 0);
    CHECK(Visible(dlg));
    CHECK(Text(dlg) == "\xd5\xfd\xd4\xda\xc1\xac\xbd\xd3\xd3\xce\xcf\xb7\xb7\xfe\xce\xf1\xc6\xf7......");
    // The condition is false throughout, so this pumps messages for the full 500 ms and lets the
    // dialog paint itself before the capture.
    PumpUntil([] { return false; }, 500);

    // Without a skin: the button face, and the band in its default colours.
    CPixels shot;
    REQUIRE(CaptureClient(dlg.GetSafeHwnd(), shot));
    SavePng(shot, TestOutputPath("comm_dlg_plain"));
    CHECK(shot.At(3, 3) == GetSysColor(COLOR_BTNFACE));
    CRect band;
    GetWindowRect(GetDlgItem(dlg.GetSafeHwnd(), IDC_COMM_BAND), &band);
    // The band's rectangle is in screen coordinates and the captured pixels in client ones. A RECT
    // is converted as two points, hence the 2.
    MapWindowPoints(nullptr, dlg.GetSafeHwnd(), reinterpret_cast<POINT*>(&band), 2);
    CHECK(shot.CountOtherThan(band, GetSysColor(COLOR_BTNFACE)) > band.Width() * band.Height() / 2);

    // A dialog turns Enter and Esc into these two commands, whose usual handling closes it. The
    // key messages are then sent directly too, as neither way may hide the text.
    for (const UINT command : {IDOK, IDCANCEL}) {
        dlg.SendMessage(WM_COMMAND, command, 0);
        CHECK(Visible(dlg));
    }
    dlg.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    dlg.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    PumpUntil([] { return false; }, 100);
    CHECK(Visible(dlg));

    // A 1-s text, then a 0-s text: the first timer still hides the second.
    dlg.ShowText("first", 1);
    dlg.ShowText("second", 0);
    CHECK(Text(dlg) == "second");
    const DWORD start = GetTickCount();
    CHECK(PumpUntil([&] { return !Visible(dlg); }, 5000));
    const DWORD took = GetTickCount() - start;
    // The clock starts after the timer was set and ticks in coarse steps, so a little less than a
    // second is accepted.
    CHECK(took >= 900);
    CHECK(took < 3000);

    // A later text with seconds replaces a running timer.
    dlg.ShowText("long", 3);
    PumpUntil([] { return false; }, 200);
    dlg.ShowText("short", 1);
    // The 3-s timer would have 3000 - 200 = 2800 ms left, so hiding within 2500 ms shows that the
    // 1-s timer took its place.
    CHECK(PumpUntil([&] { return !Visible(dlg); }, 2500));
    dlg.DestroyWindow();
}

TEST_CASE("The wait dialog takes the skin's background and band colours")
{
    CSkinFiles skin;
    skin.MakeCurrent();
    CCommDlg dlg;
    REQUIRE(dlg.Create(IDD_COMM_WAIT, nullptr));
    dlg.ShowText("skinned", 0);
    PumpUntil([] { return false; }, 500);
    CPixels shot;
    REQUIRE(CaptureClient(dlg.GetSafeHwnd(), shot));
    SavePng(shot, TestOutputPath("comm_dlg_skin"));
    CHECK(shot.At(3, 3) == RGB(30, 160, 200));
    CRect band;
    GetWindowRect(GetDlgItem(dlg.GetSafeHwnd(), IDC_COMM_BAND), &band);
    MapWindowPoints(nullptr, dlg.GetSafeHwnd(), reinterpret_cast<POINT*>(&band), 2);
    // The ramp runs from red to yellow: red is high everywhere, blue nowhere.
    int reddish = 0;
    // Leaves out the first and last column, which gives band.Width() - 2 columns. The ramp's red
    // runs from 200 to 250, so a limit of 190 leaves some room for rounding, and three quarters of
    // the columns have to pass.
    for (int x = band.left + 1; x < band.right - 1; ++x) {
        const COLORREF c = shot.At(x, band.CenterPoint().y);
        if (GetRValue(c) >= 190 && GetBValue(c) < 40)
            ++reddish;
    }
    CHECK(reddish > (band.Width() - 2) * 3 / 4);

    // A skin switch without the picture goes back to the button face.
    char* path = new char[MAX_PATH]();
    std::strcpy(path, (skin.folder + "none.ini").c_str());
    dlg.SendMessage(WM_GAME_SKIN_CHANGE, reinterpret_cast<WPARAM>(path), 0);
    PumpUntil([] { return false; }, 300);
    REQUIRE(CaptureClient(dlg.GetSafeHwnd(), shot));
    CHECK(shot.At(3, 3) == GetSysColor(COLOR_BTNFACE));
    dlg.DestroyWindow();
}

namespace {
// The frame as the communication thread's target: keeps what reaches it.
class CFrameProbe : public CWnd {
public:
    // The probe owns both pointers of a pair from the moment OnNet stores them until its
    // destructor frees them.
    std::vector<std::pair<NetSourceInfo*, NetMessage*>> records;
    ~CFrameProbe() override
    {
        for (auto& r : records)
            FreeNetRecord(r.first, r.second);
    }

protected:
    afx_msg LRESULT OnNet(WPARAM wParam, LPARAM lParam)
    {
        records.emplace_back(reinterpret_cast<NetSourceInfo*>(wParam), reinterpret_cast<NetMessage*>(lParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFrameProbe, CWnd)
    ON_MESSAGE(WM_NET_MESSAGE, OnNet)
END_MESSAGE_MAP()

void PostRecord(DWORD thread, DWORD serial)
{
    // Once posted, the record belongs to the receiving thread, which passes it on to the frame or
    // frees it. The serial lets the test tell the records apart.
    NetSourceInfo* info = new NetSourceInfo();
    info->serial = serial;
    NetMessage* message = new NetMessage();
    message->length = 8;
    message->data = new BYTE[8]();
    REQUIRE(PostThreadMessageA(thread, WM_NET_MESSAGE, reinterpret_cast<WPARAM>(info), reinterpret_cast<LPARAM>(message)));
}

void PostText(DWORD thread, const char* text, UINT seconds)
{
    char* copy = nullptr;
    if (text) {
        // The post returns before the other thread reads the text, so a copy on the heap has to
        // travel with it; the caller's buffer may be gone by then. A null text travels as null and
        // asks for hiding.
        copy = new char[std::strlen(text) + 1];
        std::strcpy(copy, text);
    }
    REQUIRE(PostThreadMessageA(thread, WM_COMM_WAIT_TEXT, reinterpret_cast<WPARAM>(copy), seconds));
}

// A started communication thread, as the application holds it.
struct CCommThreadFixture {
    CGameCommThread* comm = nullptr;
    CCommThreadFixture()
    {
        CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CGameCommThread));
        REQUIRE(thread);
        // Without automatic deletion the object outlives its thread, so the fixture can still wait
        // on m_hThread and delete it itself.
        CHECK_FALSE(thread->m_bAutoDelete);
        comm = static_cast<CGameCommThread*>(thread);
        // Posting to a thread fails until it has a message queue. A wait dialog proves that the
        // thread is up and can take the tests' messages.
        REQUIRE(PumpUntil([&] { return comm->GetWaitDialog() != nullptr; }, 5000));
    }
    ~CCommThreadFixture()
    {
        // The post fails if the test has already made the thread quit, and then there is nothing
        // to wait for. The object is deleted after the thread's end, because the thread still uses
        // it while running.
        if (comm->PostThreadMessage(WM_COMM_QUIT, 0, 0))
            WaitForSingleObject(comm->m_hThread, 5000);
        delete comm;
    }
};

std::string DialogText(HWND dialog)
{
    char text[128] = "";
    GetDlgItemTextA(dialog, IDC_COMM_TEXT, text, sizeof text);
    return text;
}
} // namespace

TEST_CASE("The communication thread relays records only to a registered frame, shows and hides texts, and quits")
{
    DeleteFileA(static_cast<LPCSTR>(g_app.GetIniPath()));
    CCommThreadFixture fixture;
    CGameCommThread* comm = fixture.comm;
    const DWORD id = comm->m_nThreadID;
    const HWND dlg = comm->GetWaitDialog();
    CHECK_FALSE(IsWindowVisible(dlg));
    // The dialog's owner is remembered because it has to vanish with the dialog when the thread
    // quits.
    const HWND hidden = GetWindow(dlg, GW_OWNER);
    REQUIRE(hidden);
    CHECK_FALSE(IsWindowVisible(hidden));
    CHECK(GetWindowThreadProcessId(dlg, nullptr) == id);

    CFrameProbe frame;
    REQUIRE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    PostRecord(id, 1); // before the frame registered: freed by the thread
    // The frame belongs to this thread and gets its messages while this thread pumps. Half a
    // second gives a wrongly relayed record the chance to arrive.
    PumpUntil([] { return false; }, 500);
    CHECK(frame.records.empty());

    // Posted messages are read in order, so the target is in place before records 2 and 3 are
    // handled, with no pause needed in between.
    REQUIRE(PostThreadMessageA(id, WM_COMM_SET_TARGET, reinterpret_cast<WPARAM>(frame.GetSafeHwnd()), 0));
    PostRecord(id, 2);
    PostRecord(id, 3);
    CHECK(PumpUntil([&] { return frame.records.size() == 2; }, 3000));
    REQUIRE(frame.records.size() == 2);
    CHECK(frame.records[0].first->serial == 2); // in order
    CHECK(frame.records[1].first->serial == 3);

    // Destroys the window and leaves the C++ object, whose records can still be counted. The
    // thread now holds a handle that is no longer a window.
    frame.DestroyWindow();
    PostRecord(id, 4); // the frame is gone: freed again
    PumpUntil([] { return false; }, 300);
    CHECK(frame.records.size() == 2);

    PostText(id, "wait", 0);
    CHECK(PumpUntil([&] { return IsWindowVisible(dlg) != FALSE; }, 2000));
    CHECK(DialogText(dlg) == "wait");
    PostText(id, nullptr, 0); // hides at once
    // The limit of 500 ms lies below the shortest timer of 1 s, so a text that hid by timer would
    // fail here.
    CHECK(PumpUntil([&] { return !IsWindowVisible(dlg); }, 500));
    PostText(id, "short", 1);
    CHECK(PumpUntil([&] { return IsWindowVisible(dlg) != FALSE; }, 2000));
    CHECK(PumpUntil([&] { return !IsWindowVisible(dlg); }, 3000));

    // Quit: its windows go and the thread ends; the object is the holder's.
    REQUIRE(comm->PostThreadMessage(WM_COMM_QUIT, 0, 0));
    // The wait still works after the thread has ended because its object, and with it the handle,
    // lives until the fixture deletes it.
    CHECK(WaitForSingleObject(comm->m_hThread, 3000) == WAIT_OBJECT_0);
    CHECK_FALSE(IsWindow(dlg));
    CHECK_FALSE(IsWindow(hidden));
}

namespace {
// The hall's window: keeps the status notices it is sent.
class CHallProbe : public CWnd {
public:
    struct Notice {
        ULONG_PTR code;
        std::vector<int> ints;
        DWORD at;
    };
    std::vector<Notice> notices;
    std::vector<std::pair<WPARAM, LPARAM>> registered; // WM_HALL_SET_GAME_WINDOW
    struct Posted {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Posted> posted;

protected:
    afx_msg LRESULT OnPosted(WPARAM wParam, LPARAM lParam)
    {
        // Three messages share this handler, so the number is taken from the message being handled
        // to keep them apart.
        posted.push_back({GetCurrentMessage()->message, wParam, lParam});
        return 0;
    }
    afx_msg LRESULT OnSetGameWindow(WPARAM wParam, LPARAM lParam)
    {
        registered.emplace_back(wParam, lParam);
        return 0;
    }
    afx_msg LRESULT OnCopyData(WPARAM, LPARAM lParam)
    {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // The sender's buffer is valid during this call alone, so the numbers are copied out.
        // Bytes beyond the last whole 4-byte number are dropped. The arrival time lets a test
        // place the notice before or after the pause.
        Notice notice{data->dwData, std::vector<int>(data->cbData / 4), GetTickCount()};
        std::memcpy(notice.ints.data(), data->lpData, notice.ints.size() * 4);
        notices.push_back(notice);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHallProbe, CWnd)
    ON_MESSAGE(WM_COPYDATA, OnCopyData)
    ON_MESSAGE(WM_HALL_SET_GAME_WINDOW, OnSetGameWindow)
    ON_MESSAGE(WM_HALL_FORWARD_NOTIFY, OnPosted)
    ON_MESSAGE(WM_HALL_SHOW_PLAYER, OnPosted)
    ON_MESSAGE(WM_HALL_QUERY, OnPosted)
END_MESSAGE_MAP()

} // namespace

TEST_CASE("The connect at start-up: the version outcomes, the 3-s pause and the hall's notice")
{
    CHallConfigFixture config; // no hall: no proxy settings
    config.SetExePath("");
    REQUIRE(AfxSocketInit());
    REQUIRE(RegisterSocketWindowClass());
    CStandIn server;
    REQUIRE(server.StartWithProductKey("framework", 120));
    CHallProbe hall;
    REQUIRE(hall.CreateEx(0, nullptr, "hall", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The hall's window handle travels as a decimal number in the fourth field of the hand-off
    // record.
    const std::string hallWindow = std::to_string(reinterpret_cast<UINT_PTR>(hall.GetSafeHwnd()));
    auto handOff = [&](int port) {
        return "\"7|127.0.0.1|3|" + hallWindow + "|4|1001|12|2|0|0|caption|" + std::to_string(port) + "\"";
    };

    struct Case {
        const char* name;
        const char* rule; // null: the stand-in's own (2,0)
        BOOL connected;
        int major, minor;
    };
    // The reply bytes are two little-endian numbers, major then minor: 03000000 00000000 is 3.0. A
    // number is reported as needed where it differs from the own 2.0, so 3.0 gives (3, 0) and 2.1
    // gives (0, 1). Four bytes can't hold both numbers, so the connection fails without a version.
    const Case cases[] = {
        {"2.0", nullptr, TRUE, 0, 0},
        {"3.0", "reply 10 0300000000000000", FALSE, 3, 0},
        {"2.1", "reply 10 0200000001000000", FALSE, 0, 1},
        {"4 bytes", "reply 10 02000000", FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        if (c.rule)
            REQUIRE(server.Ok(std::string("rule 201001 ") + c.rule));
        REQUIRE(g_app.ParseHandOff(handOff(server.Port()).c_str()));
        // Drops the notice of the round before, or the count of one below would fail from the
        // second refusal on.
        hall.notices.clear();
        const DWORD start = GetTickCount();
        CHECK(g_app.ConnectServer() == c.connected);
        const DWORD took = GetTickCount() - start;
        g_app.CloseConnection();
        CHECK(g_app.GetNeededMajor() == c.major);
        CHECK(g_app.GetNeededMinor() == c.minor);
        if (c.connected) {
            CHECK(hall.notices.empty());
            CHECK(took < 2000);
            continue;
        }
        // The pause is 3 s; the tick count moves in steps of up to 16 ms.
        CHECK(took + 16 >= 3000);
        // WM_COPYDATA is sent, not posted, so the notice has arrived when ConnectServer returns
        // and no pumping is needed here.
        REQUIRE(hall.notices.size() == 1);
        const CHallProbe::Notice& n = hall.notices[0];
        CHECK(n.code == 2);
        // The first entries repeat the hand-off: user 1001 at 1, table 12 at 2, chair 2 at 3 and
        // game 7 at 7. The needed version is split, with the major number at 4 and the minor at 8.
        REQUIRE(n.ints.size() == 47);
        CHECK(n.ints[0] == 0);
        CHECK(n.ints[1] == 1001);
        CHECK(n.ints[2] == 12);
        CHECK(n.ints[3] == 2);
        CHECK(n.ints[4] == c.major);
        CHECK(n.ints[7] == 7);
        CHECK(n.ints[8] == c.minor);
        // The notice itself comes after the pause, not just the return of the call.
        CHECK(n.at - start + 16 >= 3000);
    }

    // Nobody listens: the hall hears of it, with no version asked for.
    REQUIRE(g_app.ParseHandOff(handOff(ClosedPort()).c_str()));
    hall.notices.clear();
    CHECK_FALSE(g_app.ConnectServer());
    REQUIRE(hall.notices.size() == 1);
    CHECK(hall.notices[0].ints[4] == 0);
    CHECK(hall.notices[0].ints[0] == 0);

    // The main window, registered with the hall with the table number.
    g_app.RegisterMainWindow(reinterpret_cast<HWND>(0x1234));
    REQUIRE(hall.registered.size() == 1);
    CHECK(hall.registered[0].first == 0x1234);
    CHECK(hall.registered[0].second == 12);

    // About to start itself again: the hall is told nothing.
    g_app.SetRestartFlag(TRUE);
    hall.notices.clear();
    g_app.NotifyHall(nullptr);
    CHECK(hall.notices.empty());
    // The flag is part of the shared object; left set, it would silence the notices of later
    // cases.
    g_app.SetRestartFlag(FALSE);
    hall.DestroyWindow();
}

namespace {
std::vector<BYTE> EncipherForHall(const std::vector<BYTE>& plain)
{
    CAesCodec codec;
    DWORD size = 0;
    const BYTE* key = GetSharedValues().hallKey;
    // The first run has no output buffer and yields the size needed, the second fills a buffer of
    // that size. Key, key length and flags have to be the same in both, or the size would not fit
    // the result.
    REQUIRE(codec.Run(key, SHARED_KEY_BITS, plain.data(), static_cast<DWORD>(plain.size()), nullptr, &size,
        NET_CODEC_AES | NET_CODEC_ENCODE));
    std::vector<BYTE> out(size);
    REQUIRE(codec.Run(key, SHARED_KEY_BITS, plain.data(), static_cast<DWORD>(plain.size()), out.data(), &size,
        NET_CODEC_AES | NET_CODEC_ENCODE));
    return out;
}

LRESULT SendAnswer(HWND to, const std::vector<BYTE>& payload)
{
    COPYDATASTRUCT data = {COPYDATA_QUERY_ANSWER, static_cast<DWORD>(payload.size()),
        const_cast<BYTE*>(payload.data())};
    // Sending waits for the receiver, so payload stays valid while it is read, and the result is
    // the handler's own answer: FALSE means the answer was not taken.
    return SendMessageA(to, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}
} // namespace

TEST_CASE("The hall's posted messages carry the main window; a sign query waits 6 s and takes no late answer")
{
    CHallProbe hall;
    REQUIRE(hall.CreateEx(0, nullptr, "hall", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CWnd main;
    REQUIRE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // PostToHall puts this window's handle in wParam, so it has to be set before the first post.
    // It is reset at the end because main is a local object.
    g_app.m_pMainWnd = &main;
    const std::string hallWindow = std::to_string(reinterpret_cast<UINT_PTR>(hall.GetSafeHwnd()));
    REQUIRE(g_app.ParseHandOff(("\"7|127.0.0.1|3|" + hallWindow + "|4|1001|12|2|0|0|caption|0\"").c_str()));

    CHECK(g_app.PostToHall(WM_HALL_FORWARD_NOTIFY, 77));
    CHECK(g_app.PostToHall(WM_HALL_SHOW_PLAYER, 1002));
    REQUIRE(PumpUntil([&] { return hall.posted.size() == 2; }, 2000));
    CHECK(hall.posted[0].message == WM_HALL_FORWARD_NOTIFY);
    CHECK(hall.posted[0].lParam == 77);
    CHECK(hall.posted[1].message == WM_HALL_SHOW_PLAYER);
    CHECK(hall.posted[1].lParam == 1002);
    for (const auto& p : hall.posted)
        CHECK(p.wParam == reinterpret_cast<WPARAM>(main.GetSafeHwnd()));

    // The windows ask the application itself.
    CGameAppServices* services = GetGameAppServices();
    REQUIRE(services);
    CHECK(services->GetCaption() == CString("caption"));
    // With FALSE the address comes back unchanged and the hall isn't asked for a sign.
    CHECK(services->AppendSignToUrl("http://games.example/r", FALSE) == CString("http://games.example/r"));

    // No wait dialog to take an answer: nothing is asked.
    const DWORD start = GetTickCount();
    CHECK(g_app.RequestSign().IsEmpty());
    // A query that was really asked would wait 6 s, so a return within one second shows that
    // RequestSign gave up at the start.
    CHECK(GetTickCount() - start < 1000);

    REQUIRE(g_app.StartCommThread());
    HWND dlg = nullptr;
    // The dialog is the window that takes the hall's answer, so the query can't go out before it
    // exists.
    REQUIRE(PumpUntil([&] { return (dlg = GetCommThread()->GetWaitDialog()) != nullptr; }, 3000));
    // This thread is the hall's too: it reads the query only after the wait.
    const DWORD asked = GetTickCount();
    // No answer comes in time, so the sign stays empty while the user id is still added. The
    // address already has a "?", so the additions are joined with "&".
    CHECK(g_app.AppendSignToUrl("http://games.example/r?id=3", TRUE) ==
        CString("http://games.example/r?id=3&uid=1001&sign="));
    CHECK(GetTickCount() - asked >= 5900);
    REQUIRE(PumpUntil([&] { return hall.posted.size() == 3; }, 2000));
    CHECK(hall.posted[2].message == WM_HALL_QUERY);
    CHECK(hall.posted[2].wParam == reinterpret_cast<WPARAM>(dlg));
    // The token ties an answer to its query; an answer has to bring the same number back.
    const DWORD token = static_cast<DWORD>(hall.posted[2].lParam);
    CHECK(token != 0);

    // The answer has the user id at 0, the sign at 8 and the token in the last 4 of its 272 bytes.
    // Both user and token are right here, so a refusal can come only from the query having ended.
    // The zero fill ends the text "late".
    std::vector<BYTE> answer(272, 0);
    const int user = 1001;
    std::memcpy(&answer[0], &user, 4);
    std::memcpy(&answer[8], "late", 4);
    std::memcpy(&answer[268], &token, 4);
    CHECK(SendAnswer(dlg, EncipherForHall(answer)) == FALSE); // the query ended
    // At 100 bytes the token at offset 268 is cut off, so the answer can't be matched to a query.
    answer.resize(100);
    CHECK(SendAnswer(dlg, EncipherForHall(answer)) == FALSE); // too short to read
    CHECK(SendAnswer(dlg, {}) == FALSE);

    g_app.StopCommThread();
    hall.DestroyWindow();
    // The handle from the hand-off is still stored, but its window no longer exists, so the post
    // has to report failure.
    CHECK_FALSE(g_app.PostToHall(WM_HALL_SHOW_PLAYER, 1002)); // the hall is gone
    g_app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

namespace {
// The main window: counts WM_CLOSE and stays.
class CMainProbe : public CWnd {
public:
    int closes = 0;
    std::vector<std::string> opened; // the URLs of the jobs that came back

protected:
    afx_msg LRESULT OnClose(WPARAM, LPARAM)
    {
        // Counts the request and doesn't pass it on, so the window survives and the test can go on
        // using it.
        ++closes;
        return 0;
    }
    afx_msg LRESULT OnUrlOpened(WPARAM wParam, LPARAM)
    {
        GameUrlJob* job = reinterpret_cast<GameUrlJob*>(wParam);
        opened.push_back(job->url);
        // The job comes back with its ownership, so it is deleted here, after the URL has been
        // copied out of it.
        delete job;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainProbe, CWnd)
    ON_MESSAGE(WM_CLOSE, OnClose)
    ON_MESSAGE(WM_GAME_URL_OPENED, OnUrlOpened)
END_MESSAGE_MAP()

BOOL CALLBACK FoundBox(HWND hwnd, LPARAM out)
{
    char cls[32] = "";
    GetClassNameA(hwnd, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") == 0 && IsWindowVisible(hwnd)) {
        *reinterpret_cast<HWND*>(out) = hwnd;
        return FALSE;
    }
    return TRUE;
}

// This thread's visible dialog, or null.
HWND FindBox()
{
    HWND found = nullptr;
    // The result isn't looked at: the enumeration also returns FALSE when the callback stops it at
    // a find. found stays null when there was no dialog.
    EnumThreadWindows(GetCurrentThreadId(), FoundBox, reinterpret_cast<LPARAM>(&found));
    return found;
}
} // namespace

TEST_CASE("The game's boxes: the modal one's countdown ends by its style, the last message closes the main window")
{
    CMainProbe main;
    REQUIRE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 100, 100, 500, 300, nullptr, nullptr));
    g_app.m_pMainWnd = &main;

    struct Case {
        int style;
        int result;
    };
    // The style decides which button an expired countdown stands for: 33 ends as IDCANCEL and 0 as
    // IDOK.
    for (const Case c : {Case{33, IDCANCEL}, Case{0, IDOK}}) {
        CAPTURE(c.style);
        // Passed by address and counted down to 0 by the box, so it has to be set anew in each
        // round.
        int seconds = 1;
        const DWORD start = GetTickCount();
        CHECK(g_app.GameMessageBox("time runs out", "\xc8\xb7\xb6\xa8", "\xc8\xa1\xcf\xfb", &seconds, c.style) == c.result);
        CHECK(GetTickCount() - start >= 900);
        CHECK(seconds == 0);
    }

    // Returns while its box is still open, unlike GameMessageBox, so the test can look for the box
    // and press its button. The 30 seconds are far longer than the wait below, so it is the button
    // that ends it.
    REQUIRE(g_app.ShowGameMessage("the game is over", "\xc8\xb7\xb6\xa8", "\xc8\xa1\xcf\xfb", 30, 0));
    HWND box = FindBox();
    REQUIRE(box);
    CHECK(GetWindow(box, GW_OWNER) == main.GetSafeHwnd());
    char text[64] = "";
    GetDlgItemTextA(box, IDC_MSGBOX_MESSAGE, text, sizeof text);
    CHECK(std::string(text) == "the game is over");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    // Waits for both effects of the button: the box is gone and the main window has been asked
    // once to close.
    CHECK(PumpUntil([&] { return !IsWindow(box) && main.closes == 1; }, 3000));

    g_app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST_CASE("A URL opens on a worker thread through the opener's checks, and its job comes back to the main window")
{
    CMainProbe main;
    REQUIRE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    g_app.m_pMainWnd = &main;
    const std::string log = ExeFolder() + "opened-urls.log";
    DeleteFileA(log.c_str());
    SetEnvironmentVariableA("RILO_URL_LOG", log.c_str());

    CHECK_FALSE(g_app.OpenUrlAsync("file:///C:/windows/system32/winver.exe", FALSE));
    // The scheme is fine here, but the quote would end the address early on a command line and
    // turn the rest into further arguments.
    CHECK_FALSE(g_app.OpenUrlAsync("http://127.0.0.1/\" winver", TRUE));
    REQUIRE(g_app.OpenUrlAsync("http://127.0.0.1:9/page?x=1", FALSE));
    CHECK(PumpUntil([&] { return main.opened.size() == 1; }, 10000));
    REQUIRE(main.opened.size() == 1);
    CHECK(main.opened[0] == "http://127.0.0.1:9/page?x=1");
    std::string line;
    // Another process writes the log, so the line may come later than the job. The loop keeps
    // pumping while it reads the file again.
    PumpUntil([&] {
        line = ReadFile(log);
        return line.find('\n') != std::string::npos;
    }, 10000);
    CHECK_MESSAGE(line.find(" http://127.0.0.1:9/page?x=1") != std::string::npos, line);
    // Leaves time for a job of the two refused addresses to arrive, which would raise the count to
    // 2.
    PumpUntil([] { return false; }, 300);
    CHECK(main.opened.size() == 1); // the refused ones started nothing

    SetEnvironmentVariableA("RILO_URL_LOG", nullptr);
    g_app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST_CASE("Fifty starts and stops of the communication thread leave threads and handles as they were")
{
    DeleteFileA(static_cast<LPCSTR>(g_app.GetIniPath()));
    // A first round makes what lives for the process (window classes, the
    // dialog's font).
    REQUIRE(g_app.StartCommThread());
    g_app.StopCommThread();
    // Taken after the first round, so what is made once for the process is already counted and
    // doesn't look like a leak.
    const int threads = CountProcessThreads();
    const UINT_PTR handles = HandleHighWater();
    for (int i = 0; i < 50; ++i) {
        REQUIRE(g_app.StartCommThread());
        REQUIRE(GetCommThread());
        // True for i = 0, 10, 20, 30 and 40. The other rounds stop the thread right after its
        // start, perhaps before its dialog exists, which has to end as cleanly.
        if (i % 10 == 0) {
            // With its wait dialog shown and a record freed on the way.
            g_app.ShowWaitText("cycling", TRUE);
            // No frame has registered with this thread, so it has to free the record itself.
            PostRecord(GetCommThread()->m_nThreadID, 9);
            const HWND dlg = [] {
                HWND found = nullptr;
                PumpUntil([&] { return (found = GetCommThread()->GetWaitDialog()) != nullptr; }, 3000);
                return found;
            }();
            CHECK(PumpUntil([&] { return IsWindowVisible(dlg) != FALSE; }, 3000));
        }
        g_app.StopCommThread();
        CHECK(GetCommThread() == nullptr);
        g_app.StopCommThread(); // a second stop does nothing
    }
    // Gives threads that are just ending a moment to leave the process before they are counted.
    PumpUntil([] { return false; }, 200);
    CHECK(CountProcessThreads() == threads);
    CHECK(HandleHighWater() == handles);
    MESSAGE("threads ", threads, ", handle high water ", handles);
}

TEST_CASE("The wait texts reach the thread's dialog; without the thread they go nowhere")
{
    CHECK_FALSE(g_app.PostWaitText("nobody", 1));
    g_app.ShowWaitText("nobody", TRUE); // nothing to see, nothing left behind
    REQUIRE(g_app.StartCommThread());
    HWND dlg = nullptr;
    REQUIRE(PumpUntil([&] { return (dlg = GetCommThread()->GetWaitDialog()) != nullptr; }, 3000));
    g_app.ShowWaitText("\xd5\xfd\xd4\xda\xc1\xac\xbd\xd3\xd3\xce\xcf\xb7\xb7\xfe\xce\xf1\xc6\xf7......", TRUE);
    CHECK(PumpUntil([&] { return IsWindowVisible(dlg) != FALSE; }, 2000));
    CHECK(DialogText(dlg) == "\xd5\xfd\xd4\xda\xc1\xac\xbd\xd3\xd3\xce\xcf\xb7\xb7\xfe\xce\xf1\xc6\xf7......");
    // A null text hides the dialog. The text before it ran without a timer, so without this call
    // it would stay visible.
    g_app.ShowWaitText(nullptr, FALSE);
    CHECK(PumpUntil([&] { return !IsWindowVisible(dlg); }, 2000));
    // Gives the text one second, after which the dialog has to hide by itself.
    REQUIRE(g_app.PostWaitText("a second", 1));
    CHECK(PumpUntil([&] { return IsWindowVisible(dlg) != FALSE; }, 2000));
    CHECK(DialogText(dlg) == "a second");
    CHECK(PumpUntil([&] { return !IsWindowVisible(dlg); }, 3000));
    g_app.StopCommThread();
}
