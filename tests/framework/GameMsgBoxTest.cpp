// The game's message boxes on real windows: the countdown, the keys, the
// growth for long texts, and the modeless box's URL and its closing of the
// main window.
#include "framework/GameMsgBox.h"
#include "framework/GameMsgBoxModeless.h"
#include "resources/resource.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/framework/TestAppServices.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {
// The main window: records WM_CLOSE and stays.
class CMainProbe : public CWnd {
public:
    int closes = 0;

protected:
    // Returning 0 without passing the message on keeps the window alive, so one window can count
    // the closes of several boxes.
    afx_msg LRESULT OnClose(WPARAM, LPARAM)
    {
        ++closes;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainProbe, CWnd)
    ON_MESSAGE(WM_CLOSE, OnClose)
END_MESSAGE_MAP()

// A main window for the duration of a test.
struct CMainWindow {
    CMainProbe wnd;
    CMainWindow()
    {
        MakeTopLevel(wnd, "main window", CRect(100, 100, 700, 500));
        // ShowModeless takes the box's owner from AfxGetMainWnd, so this must be set before a box
        // is made.
        AfxGetApp()->m_pMainWnd = &wnd;
    }
    ~CMainWindow()
    {
        // Cleared before the window goes, so nothing that runs during its destruction finds it as
        // the main window.
        AfxGetApp()->m_pMainWnd = nullptr;
        wnd.DestroyWindow();
    }
};

std::string ItemText(HWND dialog, int id)
{
    // Text beyond 63 bytes is cut, and an item without text gives an empty string.
    char text[64] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

CRect ItemRect(HWND dialog, int id)
{
    CRect r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    // The rectangle is passed as its two corner points, hence the 2. In the dialog's client
    // coordinates, positions can be compared between boxes that stand at different places on the
    // screen.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

CRect WindowRect(HWND hwnd)
{
    CRect r;
    GetWindowRect(hwnd, &r);
    return r;
}

// What a test does while a modal box runs: called every 50 ms with the box.
struct CModalWatch {
    // A timer callback without a window gets no pointer of its own, so Tick finds its watch here.
    // Only one watch may live at a time.
    static CModalWatch* current;
    CGameMsgBox* box = nullptr;
    std::function<void(HWND)> step;
    UINT_PTR timer = 0;

    CModalWatch(CGameMsgBox& b, std::function<void(HWND)> s) : box(&b), step(std::move(s))
    {
        current = this;
        // A timer without a window is served by whatever message loop the thread runs, here the
        // one inside DoModal. The watch must therefore exist before DoModal is called.
        timer = SetTimer(nullptr, 0, 50, &Tick);
    }
    ~CModalWatch()
    {
        KillTimer(nullptr, timer);
        current = nullptr;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        // Ticks that come before the box has a window, or while it is hidden, are skipped, so a
        // step gets a visible box.
        if (current && current->box->m_hWnd && IsWindowVisible(current->box->m_hWnd))
            current->step(current->box->m_hWnd);
    }
};
CModalWatch* CModalWatch::current = nullptr;
} // namespace

TEST_CASE("A modal box with a countdown of 3 shows 3, 2, 1 and presses Cancel by itself")
{
    CTestAppServices services;
    CMainWindow main;
    CGameMsgBox box(IDD_GAME_MSGBOX, &main.wnd);
    box.m_strMessage = "\xc4\xfa\xd2\xaa\xc0\xeb\xbf\xaa\xd3\xce\xcf\xb7\xc2\xf0\xa3\xbf"; // a question
    box.m_strOK = "\xca\xc7";
    box.m_nCountdown = 3;
    // Style 0x21 leaves Cancel enabled, which is why the countdown ends this box with IDCANCEL and
    // not with IDOK.
    box.m_nStyle = 0x21;
    std::vector<std::string> shown;
    bool shot = false;
    std::string caption;
    CModalWatch watch(box, [&](HWND hwnd) {
        const std::string text = ItemText(hwnd, IDC_MSGBOX_COUNTDOWN);
        // Some twenty ticks see the same number within one second. Only a change is recorded, so
        // the list ends as 3, 2, 1.
        if (shown.empty() || shown.back() != text)
            shown.push_back(text);
        if (!shot) {
            shot = true;
            char title[64] = "";
            GetWindowTextA(hwnd, title, sizeof title);
            caption = title;
            CPixels pixels;
            if (CaptureClient(hwnd, pixels))
                SavePng(pixels, TestOutputPath("msgbox-modal"));
        }
    });
    const double start = NowMs();
    const INT_PTR result = box.DoModal();
    const double elapsed = NowMs() - start;
    CHECK(result == IDCANCEL);
    CHECK(box.m_nCountdown == 0);
    // Three one-second steps take about 3000 ms. The bounds leave 500 ms below and 1000 ms above
    // for the timer and for creating the window.
    CHECK_MESSAGE(elapsed >= 2500, elapsed);
    CHECK_MESSAGE(elapsed <= 4000, elapsed);
    CHECK(shown == std::vector<std::string>{"3", "2", "1"});
    CHECK(caption == "Test Game");
    // Unlike the modeless box, the modal one leaves the main window alone and only returns its
    // result.
    CHECK(main.wnd.closes == 0);
}

TEST_CASE("A box whose style disables Cancel ends with OK; Enter and Space are OK on any control")
{
    CTestAppServices services;
    CMainWindow main;
    {
        CGameMsgBox box(IDD_GAME_MSGBOX, &main.wnd);
        box.m_strMessage = "no cancel";
        box.m_nCountdown = 1;
        box.m_nStyle = 0x30;
        // Both start as true, so the checks below also fail if the watch never saw the box.
        bool cancelEnabled = true, closeEnabled = true;
        CModalWatch watch(box, [&](HWND hwnd) {
            cancelEnabled = IsWindowEnabled(GetDlgItem(hwnd, IDCANCEL)) != FALSE;
            // The title bar's close button follows the state of SC_CLOSE in the system menu. It
            // has to be off together with Cancel, as otherwise the box could still be cancelled
            // that way.
            const UINT state = GetMenuState(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND);
            closeEnabled = !(state & (MF_GRAYED | MF_DISABLED));
        });
        CHECK(box.DoModal() == IDOK);
        CHECK_FALSE(cancelEnabled);
        CHECK_FALSE(closeEnabled);
    }
    // Space on a focused Cancel button would normally press Cancel. Getting IDOK for both keys
    // shows that the box takes them before the button does.
    for (WPARAM key : {static_cast<WPARAM>(VK_SPACE), static_cast<WPARAM>(VK_RETURN)}) {
        CGameMsgBox box(IDD_GAME_MSGBOX, &main.wnd);
        box.m_strMessage = "press a key";
        box.m_nStyle = 0x41;
        bool pressed = false;
        HWND focus = nullptr, cancelButton = nullptr;
        CModalWatch watch(box, [&](HWND hwnd) {
            // The watch is called again every 50 ms until the box ends, and the key must be posted
            // only once.
            if (pressed)
                return;
            pressed = true;
            HWND cancel = GetDlgItem(hwnd, IDCANCEL);
            cancelButton = cancel;
            SetFocus(cancel);
            focus = GetFocus();
            // Posted and not sent, so the key passes through the box's message loop, where it can
            // be caught ahead of the button.
            PostMessageA(cancel, WM_KEYDOWN, key, 0);
            PostMessageA(cancel, WM_KEYUP, key, 0);
        });
        CHECK_MESSAGE(box.DoModal() == IDOK, key);
        CHECK(focus == cancelButton);
        // No countdown was set, so this is the box's own default. It is still 10 because the key
        // ended the box before a second had passed.
        CHECK(box.m_nCountdown == 10);
    }
}

namespace {
// A modeless box made for a layout check; the caller destroys it.
CGameMsgBoxModeless* MakeModeless(LPCSTR message, int extraHeight, int extraWidth, BOOL single = FALSE)
{
    auto* box = new CGameMsgBoxModeless;
    // The fields are set before Create because the layout is worked out while the window is
    // created: the tests read the rectangles straight after it.
    box->m_strMessage = message;
    box->m_nExtraHeight = extraHeight;
    box->m_nExtraWidth = extraWidth;
    box->m_bSingleButton = single;
    box->m_nStyle = 0x41;
    // Only a failed Create leads to a delete here. After a success the tests destroy the window
    // and do not delete the object.
    if (!box->Create(IDD_GAME_MSGBOX, nullptr)) {
        delete box;
        return nullptr;
    }
    return box;
}

// How much taller than the message's static the text is on the box's client DC.
int MeasuredOverflow(HWND box, LPCSTR message)
{
    const CRect field = ItemRect(box, IDC_MSGBOX_MESSAGE);
    CRect text(0, 0, field.Width(), 0);
    HDC dc = GetDC(box);
    // DT_CALCRECT draws nothing: with DT_WORDBREAK it keeps the width and sets the bottom to the
    // wrapped height. No font is selected, so the text is measured in the DC's default font and
    // not in the static's. The expected overflow is exact only while the box measures in the same
    // way.
    DrawTextA(dc, message, -1, &text, DT_CALCRECT | DT_WORDBREAK);
    ReleaseDC(box, dc);
    return text.Height() - field.Height();
}
} // namespace

TEST_CASE("A long message grows the box by the measured overflow; given extras are not measured")
{
    std::string longText;
    for (int i = 0; i < 60; ++i)
        longText += "word ";
    // The short message gives the unchanged layout. Its rectangles are the base for the grown and
    // the wide box below, so they are read before it is destroyed.
    CGameMsgBoxModeless* plain = MakeModeless("short", 0, 0);
    REQUIRE(plain);
    const CRect plainWindow = WindowRect(plain->m_hWnd);
    const CRect plainMessage = ItemRect(plain->m_hWnd, IDC_MSGBOX_MESSAGE);
    const CRect plainOk = ItemRect(plain->m_hWnd, IDOK);
    const CRect plainCount = ItemRect(plain->m_hWnd, IDC_MSGBOX_COUNTDOWN);
    const int overflow = MeasuredOverflow(plain->m_hWnd, longText.c_str());
    // With no overflow the growth checks would pass even if the box never grew.
    REQUIRE(overflow > 0);
    plain->DestroyWindow();

    CGameMsgBoxModeless* grown = MakeModeless(longText.c_str(), 0, 0);
    REQUIRE(grown);
    CHECK(WindowRect(grown->m_hWnd).Height() == plainWindow.Height() + overflow);
    CHECK(WindowRect(grown->m_hWnd).Width() == plainWindow.Width());
    CHECK(ItemRect(grown->m_hWnd, IDC_MSGBOX_MESSAGE).Height() == plainMessage.Height() + overflow);
    CHECK(ItemRect(grown->m_hWnd, IDOK).top == plainOk.top + overflow);
    CHECK(ItemRect(grown->m_hWnd, IDC_MSGBOX_COUNTDOWN).top == plainCount.top + overflow);
    grown->ShowWindow(SW_SHOWNOACTIVATE);
    PumpPending(500);
    CPixels pixels;
    if (CaptureClient(grown->m_hWnd, pixels))
        SavePng(pixels, TestOutputPath("msgbox-long"));
    grown->DestroyWindow();

    // The text is the same long one, but the given width of 40 turns measuring off, so the height
    // must equal that of the plain box.
    CGameMsgBoxModeless* wide = MakeModeless(longText.c_str(), 0, 40);
    REQUIRE(wide);
    CHECK(WindowRect(wide->m_hWnd).Height() == plainWindow.Height());
    CHECK(WindowRect(wide->m_hWnd).Width() == plainWindow.Width() + 40);
    CHECK(ItemRect(wide->m_hWnd, IDC_MSGBOX_MESSAGE).Width() == plainMessage.Width() + 40);
    CHECK(ItemRect(wide->m_hWnd, IDOK).left == plainOk.left + 40);
    wide->DestroyWindow();

    CGameMsgBoxModeless* single = MakeModeless("one button", 0, 0, TRUE);
    REQUIRE(single);
    CHECK_FALSE(IsWindowVisible(GetDlgItem(single->m_hWnd, IDCANCEL)));
    const CRect ok = ItemRect(single->m_hWnd, IDOK);
    // The full window width is used although the button's left edge is in client coordinates, the
    // same sum as in CenterSingleButton.
    CHECK(ok.left == (WindowRect(single->m_hWnd).Width() - ok.Width()) / 2);
    single->DestroyWindow();
}

namespace {
CGameMsgBoxModeless* ShowModeless(LPCSTR url, int style, int countdown = 10, CRect* madeAt = nullptr, CRect* ownerAt = nullptr)
{
    auto* box = new CGameMsgBoxModeless;
    box->m_strMessage = "\xd3\xce\xcf\xb7\xbd\xe1\xca\xf8"; // the game is over
    box->m_strUrl = url;
    box->m_bSignUrl = TRUE;
    box->m_nStyle = style;
    box->SetCountdown(countdown);
    if (!box->Create(IDD_GAME_MSGBOX, AfxGetMainWnd())) {
        delete box;
        return nullptr;
    }
    // Where the box put itself (the window manager may move a shown window).
    if (madeAt)
        *madeAt = WindowRect(box->m_hWnd);
    if (ownerAt)
        *ownerAt = WindowRect(AfxGetMainWnd()->m_hWnd);
    box->ShowWindow(SW_SHOWNOACTIVATE);
    return box;
}

void Press(CGameMsgBoxModeless* box, int id)
{
    const HWND button = GetDlgItem(box->m_hWnd, id);
    // SendMessage returns only when the box has handled the click, so a test can check right
    // afterwards that the window is gone.
    SendMessageA(box->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}
} // namespace

TEST_CASE("The modeless box opens its URL through the opener on OK and closes the main window")
{
    CTestAppServices services;
    CMainWindow main;
    CUrlRecorderLog log;

    CRect shown, owner;
    CGameMsgBoxModeless* box = ShowModeless("http://games.example/over?t=1", 0x41, 10, &shown, &owner);
    REQUIRE(box);
    // Kept apart because the checks after the press need the handle when the box itself may no
    // longer be used.
    const HWND hwnd = box->m_hWnd;
    PumpPending(500);
    // Centred on the main window.
    CHECK(std::abs((shown.left + shown.right) - (owner.left + owner.right)) <= 1);
    // Left plus right, or top plus bottom, is twice the centre. A difference of 1 is thus half a
    // pixel, which allows for rounding when the sizes differ by an odd number.
    CHECK(std::abs((shown.top + shown.bottom) - (owner.top + owner.bottom)) <= 1);
    CPixels pixels;
    if (CaptureClient(hwnd, pixels))
        SavePng(pixels, TestOutputPath("msgbox-modeless"));
    Press(box, IDOK);
    CHECK_FALSE(IsWindow(hwnd));
    // The close may arrive after the press has returned, so messages are pumped for up to 2
    // seconds. The main window survives each close, and the count goes on to 2, 3 and 4 with the
    // later boxes.
    REQUIRE(PumpUntil([&] { return main.wnd.closes == 1; }, 2000));
    REQUIRE(log.WaitForLines(1, 10000));
    const std::string line = log.Lines()[0];
    // The URL already has a query, so the user id and the signature are joined with & and not with
    // ?.
    CHECK_MESSAGE(line.find(" http://games.example/over?t=1&uid=7&sign=s1gn") != std::string::npos, line);

    // A file URL reaches nothing; the main window still closes.
    box = ShowModeless("file:///C:/windows/system32/winver.exe", 0x41);
    REQUIRE(box);
    Press(box, IDOK);
    REQUIRE(PumpUntil([&] { return main.wnd.closes == 2; }, 2000));

    // Cancel opens nothing.
    box = ShowModeless("http://games.example/other", 0x41);
    REQUIRE(box);
    Press(box, IDCANCEL);
    REQUIRE(PumpUntil([&] { return main.wnd.closes == 3; }, 2000));
    // The opener takes time to write its line, so an absence can be checked only after a wait. The
    // one line is still that of the first box, which covers the file URL as well as Cancel.
    PumpFor(1000);
    CHECK(log.Lines().size() == 1);

    // The countdown presses Cancel too: nothing opens, the main window closes.
    box = ShowModeless("http://games.example/late", 0x41, 1);
    REQUIRE(box);
    // The single second has to run out by itself, so this wait is longer than for a pressed
    // button.
    REQUIRE(PumpUntil([&] { return main.wnd.closes == 4; }, 3000));
    PumpFor(500);
    CHECK(log.Lines().size() == 1);
}

TEST_CASE("The modeless box keeps its 10 seconds for a countdown of 0 or less")
{
    // No window is created, so the box can live on the stack. SetCountdown ignores 0 and -4 and
    // leaves the value as it was, and only 3 replaces the 10.
    CGameMsgBoxModeless box;
    box.SetCountdown(0);
    CHECK(box.m_nCountdown == 10);
    box.SetCountdown(-4);
    CHECK(box.m_nCountdown == 10);
    box.SetCountdown(3);
    CHECK(box.m_nCountdown == 3);
}
