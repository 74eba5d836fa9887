// The look-card pop-up and the emoticon picker on real windows, clicked with
// the pointer; and the live objects that 200 boxes and pickers leave.
#include "framework/FacePickerWnd.h"
#include "framework/FrameworkHelpers.h"
#include "framework/GameMessages.h"
#include "framework/GameMsgBoxModeless.h"
#include "framework/LookCardDlg.h"
#include "resources/resource.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/framework/SkinTestFiles.h"
#include "tests/framework/TestAppServices.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <set>
#include <utility>
#include <vector>

namespace {
// Records the private messages that reach it.
class CReceiver : public CWnd {
public:
    // User id and answer of each look-card reply, in order of arrival; the tests check its size to
    // catch missing or repeated replies.
    std::vector<std::pair<WPARAM, LPARAM>> answers;
    // Face numbers received from the picker, in order of arrival.
    std::vector<WPARAM> faces;

protected:
    afx_msg LRESULT OnLookAnswer(WPARAM wParam, LPARAM lParam)
    {
        answers.emplace_back(wParam, lParam);
        return 0;
    }
    afx_msg LRESULT OnFaceChosen(WPARAM wParam, LPARAM)
    {
        faces.push_back(wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReceiver, CWnd)
    ON_MESSAGE(WM_GAME_LOOK_ANSWER, OnLookAnswer)
    ON_MESSAGE(WM_GAME_FACE_CHOSEN, OnFaceChosen)
END_MESSAGE_MAP()

void MoveTo(POINT p)
{
    SetCursorPos(p.x, p.y);
    // A relative move of zero leaves the pointer in place but goes through the input queue, so the
    // window under it is told of the mouse.
    mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    // The windows live on this thread, so hover and click messages are handled only while it
    // pumps.
    PumpFor(150);
}

void ClickAt(POINT p)
{
    // The pointer must be over the target first, because the button events below carry no position
    // and act wherever it is.
    MoveTo(p);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    PumpFor(150);
}

POINT ScreenCentre(HWND hwnd)
{
    CRect r;
    GetWindowRect(hwnd, &r);
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

CSize BitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    return CSize(info.bmWidth, info.bmHeight);
}

// The size the player pane gives the pop-up.
CSize LookCardSize() { return CSize(PointsToPixelsX(160), PointsToPixelsY(80)); }

// Shows a pop-up for user 42 at the player pane's size and waits until it
// has slid in.
HWND ShowLookCard(CReceiver& receiver, int showSeconds)
{
    auto* dlg = new CLookCardDlg(&receiver);
    dlg->SetUserId(42);
    dlg->SetStartColor(RGB(40, 90, 160));
    dlg->SetEndColor(RGB(20, 50, 110));
    dlg->SetSize(LookCardSize().cx, LookCardSize().cy);
    dlg->SetShowTime(showSeconds);
    if (!dlg->Show(IDD_LOOK_CARD, nullptr)) {
        // A pop-up that was not shown still belongs to this function; one that was shown is not
        // deleted here or by the tests.
        delete dlg;
        return nullptr;
    }
    const HWND hwnd = dlg->m_hWnd;
    // The window reaches its full size only at the end of the slide, so the size serves as the
    // signal. IsWindow comes first because the pop-up may close while messages are pumped. The
    // result is not checked here: after 3 seconds the handle is returned anyway, and the caller's
    // own size check fails.
    PumpUntil([&] {
        CRect r;
        return ::IsWindow(hwnd) && ::GetWindowRect(hwnd, &r) && r.Size() == LookCardSize();
    }, 3000);
    PumpFor(200);
    return hwnd;
}

CRect ClientRectOf(HWND child)
{
    CRect r;
    GetWindowRect(child, &r);
    // A RECT is laid out as two POINTs, so both corners are converted in one call from the screen
    // to the parent's client area.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}
} // namespace

TEST_CASE("The look-card pop-up: the fall-back portrait, the name, and an answer only on a click")
{
    CTestAppServices services;
    // The folder is still empty, so the portrait with id 5 cannot be found and the first pop-up
    // has to use the fall-back.
    const std::string folder = MakeTempFolder("portraits");
    services.portraitFolder = folder.c_str();
    services.portraitId = 5;
    CReceiver receiver;
    REQUIRE(MakeTopLevel(receiver, "player pane", CRect(0, 0, 200, 100)));

    MoveTo(CPoint(5, 5)); // no link hovered
    // Ten seconds leave room for the checks and the click before the pop-up would close by itself.
    HWND hwnd = ShowLookCard(receiver, 10);
    REQUIRE(hwnd);
    CRect client;
    GetClientRect(hwnd, &client);
    REQUIRE(client.Size() == LookCardSize());
    // Every control inside the window, none over another: each can be seen and clicked.
    std::vector<std::pair<int, CRect>> controls;
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        controls.emplace_back(GetDlgCtrlID(child), ClientRectOf(child));
    CHECK(controls.size() == 5);
    for (size_t i = 0; i < controls.size(); ++i) {
        CAPTURE(controls[i].first);
        CRect inside;
        CHECK(inside.IntersectRect(&controls[i].second, &client));
        // The overlap with the client area equals the control only when no part of it sticks out.
        CHECK(inside == controls[i].second);
        // Starting at i + 1 compares each pair once and never a control with itself.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            CAPTURE(controls[j].first);
            CHECK_FALSE(inside.IntersectRect(&controls[i].second, &controls[j].second));
        }
    }
    HBITMAP shown = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(hwnd, IDC_LOOK_PORTRAIT, STM_GETIMAGE, IMAGE_BITMAP, 0));
    REQUIRE(shown);
    CHECK(BitmapSize(shown) == CSize(32, 32)); // the fixture's bitmap 162
    char name[32] = "";
    GetDlgItemTextA(hwnd, IDC_LOOK_NAME, name, sizeof name);
    CHECK(std::string(name) == "Player42");
    CPixels pixels;
    REQUIRE(CaptureClient(hwnd, pixels));
    SavePng(pixels, TestOutputPath("lookcard"));
    const CRect portrait = ClientRectOf(GetDlgItem(hwnd, IDC_LOOK_PORTRAIT));
    CHECK(portrait.Size() == CSize(32, 32));
    // Ten pixels in from the corner is well inside the 32 by 32 picture, so this tests the
    // bitmap's own colour and not its border.
    CHECK(pixels.At(portrait.left + 10, portrait.top + 10) == RGB(200, 40, 160));
    // The name in white; the links dark over the gradient (the text is
    // smoothed, so the gradient shows through its edges).
    const CRect nameRect = ClientRectOf(GetDlgItem(hwnd, IDC_LOOK_NAME));
    // Holds when more than 10 pixels are pure white, which is enough to prove the name is drawn in
    // white without depending on the font's exact shapes.
    CHECK(pixels.CountOtherThan(nameRect, RGB(255, 255, 255)) < nameRect.Width() * nameRect.Height() - 10);
    const int agreeDark = pixels.CountDarkerThanLeft(ClientRectOf(GetDlgItem(hwnd, IDC_LOOK_AGREE)));
    const int refuseDark = pixels.CountDarkerThanLeft(ClientRectOf(GetDlgItem(hwnd, IDC_LOOK_REFUSE)));
    CAPTURE(agreeDark);
    CAPTURE(refuseDark);
    CHECK(agreeDark > 40);
    CHECK(refuseDark > 40);
    const CRect agree = ClientRectOf(GetDlgItem(hwnd, IDC_LOOK_AGREE));
    // Every pixel differs from white, so neither the link's text nor its background is drawn in
    // white.
    CHECK(pixels.CountOtherThan(agree, RGB(255, 255, 255)) == agree.Width() * agree.Height());

    ClickAt(ScreenCentre(GetDlgItem(hwnd, IDC_LOOK_AGREE)));
    REQUIRE(PumpUntil([&] { return !receiver.answers.empty(); }, 2000));
    // The first value is the user id set in ShowLookCard; the second is 1 for agreeing and,
    // further down, 0 for refusing.
    CHECK(receiver.answers[0] == std::make_pair(WPARAM(42), LPARAM(1)));
    // Waiting for the pop-up to close before counting again shows that closing does not send a
    // second answer.
    REQUIRE(PumpUntil([] { return CToastDlg::GetOpenCount() == 0; }, 5000));
    CHECK(receiver.answers.size() == 1);

    // The requester's own portrait when the file is there.
    WriteBmpFile(folder + "5_0.bmp", 16, 16, RGB(0, 160, 0));
    // The file has a different size from the fall-back, 16 instead of 32, so the size alone tells
    // which picture was used.
    hwnd = ShowLookCard(receiver, 10);
    REQUIRE(hwnd);
    shown = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(hwnd, IDC_LOOK_PORTRAIT, STM_GETIMAGE, IMAGE_BITMAP, 0));
    CHECK(BitmapSize(shown) == CSize(16, 16));
    ClickAt(ScreenCentre(GetDlgItem(hwnd, IDC_LOOK_REFUSE)));
    // The receiver is shared by all three pop-ups, so the count goes on from the first answer.
    REQUIRE(PumpUntil([&] { return receiver.answers.size() == 2; }, 2000));
    CHECK(receiver.answers[1] == std::make_pair(WPARAM(42), LPARAM(0)));
    REQUIRE(PumpUntil([] { return CToastDlg::GetOpenCount() == 0; }, 5000));

    // A pop-up whose time runs out answers nothing.
    MoveTo(CPoint(5, 5));
    // One second is short enough to run out without a click; the wait below allows for the slide
    // as well.
    hwnd = ShowLookCard(receiver, 1);
    REQUIRE(hwnd);
    REQUIRE(PumpUntil([] { return CToastDlg::GetOpenCount() == 0; }, 6000));
    // Gives an answer still waiting in the queue time to arrive, so the unchanged count of 2 means
    // that none was sent.
    PumpFor(200);
    CHECK(receiver.answers.size() == 2);
    receiver.DestroyWindow();
    RemoveTree(folder);
}

namespace {
// An emoticon folder: faces 1 to 23 (7 as "7smile.bmp"), and files that are
// not offered: 0.bmp, abc.bmp and the read-only 30.bmp.
struct CFaceFolder {
    // Initialised before the constructor's body runs, so the files below already have a folder to
    // go to.
    std::string path = MakeTempFolder("faces");
    explicit CFaceFolder(int faces = 23)
    {
        // Each face gets its own colour, and up to 23 the parts stay within a byte: face 23 has
        // 230 and 85.
        for (int i = 1; i <= faces; ++i) {
            const std::string name = i == 7 ? "7smile.bmp" : std::to_string(i) + ".bmp";
            WriteBmpFile(path + name, 20, 20, RGB(i * 10, 200 - i * 5, 60));
        }
        WriteBmpFile(path + "0.bmp", 20, 20, RGB(1, 1, 1));
        WriteBmpFile(path + "abc.bmp", 20, 20, RGB(1, 1, 1));
        WriteBmpFile(path + "30.bmp", 20, 20, RGB(1, 1, 1));
        // Set after the file is written, as a read-only file could not be written afterwards.
        SetFileAttributesA((path + "30.bmp").c_str(), FILE_ATTRIBUTE_READONLY);
        WriteTextFile(path + "face.ini", "[Remark]\r\n7=smile\r\n");
    }
    ~CFaceFolder() { RemoveTree(path); }
};

bool MakePicker(CFacePickerWnd& picker, const std::string& folder, CWnd& owner)
{
    // The folder and owner are set before the window exists, so they are known while it is being
    // created. It starts with no size; the caller asks GetSize and places it.
    picker.SetFolder(folder.c_str());
    picker.SetOwner(&owner);
    return picker.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 0, 0, owner.m_hWnd, nullptr) != FALSE;
}
} // namespace

TEST_CASE("The picker offers the folder's numbered faces in a grid, and a click reaches the owner")
{
    CFaceFolder faces;
    CReceiver owner;
    REQUIRE(MakeTopLevel(owner, "chat pane", CRect(0, 0, 200, 100)));
    CFacePickerWnd picker;
    REQUIRE(MakePicker(picker, faces.path, owner));
    CHECK(picker.GetFaceCount() == 23);
    int width = 0, height = 0;
    picker.GetSize(width, height);
    // Ten buttons of 24 pixels make a row of 240, and 23 faces need three rows (10, 10 and 3),
    // which gives 3 x 24 = 72.
    CHECK(width == 240);
    CHECK(height == 72);

    std::set<int> ids;
    // Sets make the comparison independent of the order in which the child windows are listed.
    std::set<std::pair<int, int>> origins, expected;
    for (HWND child = GetWindow(picker.m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        ids.insert(GetDlgCtrlID(child));
        CRect r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, picker.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        CHECK(r.Size() == CSize(24, 24));
        origins.insert({r.left, r.top});
    }
    for (int i = 0; i < 23; ++i)
        expected.insert({FaceButtonRect(i).left, FaceButtonRect(i).top});
    CHECK(origins == expected);
    // 23 different ids with a lowest of 1 and a highest of 23 can only be the numbers 1 to 23,
    // with none left out.
    CHECK(ids.size() == 23);
    CHECK(*ids.begin() == 1);
    CHECK(*ids.rbegin() == 23);
    CHECK(ids.count(30) == 0);

    // The picker was created with an empty rectangle and hidden, so it needs its size and a place
    // on the screen before it can be captured or clicked.
    picker.SetWindowPos(nullptr, 300, 300, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    PumpPending(500);
    CPixels pixels;
    REQUIRE(CaptureClient(picker.m_hWnd, pixels));
    SavePng(pixels, TestOutputPath("face-picker"));

    // A button's id is its face number. Face 7 comes from "7smile.bmp", so this click also shows
    // that the text after the number does not matter.
    ClickAt(ScreenCentre(GetDlgItem(picker.m_hWnd, 7)));
    REQUIRE(PumpUntil([&] { return !owner.faces.empty(); }, 2000));
    CHECK(owner.faces == std::vector<WPARAM>{7});
    CHECK_FALSE(picker.IsWindowVisible());

    // Losing the focus hides it only while the pointer is outside.
    picker.ShowWindow(SW_SHOWNOACTIVATE);
    MoveTo(ScreenCentre(picker.m_hWnd));
    // The message is sent directly, so the result depends only on where the pointer is and not on
    // which window really has the focus.
    picker.SendMessage(WM_KILLFOCUS, 0, 0);
    CHECK(picker.IsWindowVisible());
    MoveTo(CPoint(5, 5));
    picker.SendMessage(WM_KILLFOCUS, 0, 0);
    CHECK_FALSE(picker.IsWindowVisible());
    // The picker goes first: destroying the owner window would also destroy the pop-up it owns.
    picker.DestroyWindow();
    owner.DestroyWindow();
}

TEST_CASE("An empty folder gives a picker without buttons and of height 0")
{
    const std::string empty = MakeTempFolder("nofaces");
    CReceiver owner;
    REQUIRE(MakeTopLevel(owner, "chat pane", CRect(0, 0, 200, 100)));
    CFacePickerWnd picker;
    REQUIRE(MakePicker(picker, empty, owner));
    int width = 0, height = 0;
    picker.GetSize(width, height);
    CHECK(picker.GetFaceCount() == 0);
    // Without faces there are no rows, so the height is 0 x 24; the width is left unchecked.
    CHECK(height == 0);
    CHECK(GetWindow(picker.m_hWnd, GW_CHILD) == nullptr);
    picker.DestroyWindow();
    owner.DestroyWindow();
    RemoveTree(empty);
}

TEST_CASE("200 boxes and 200 pickers leave no GDI object and no window")
{
    CTestAppServices services;
    CFaceFolder faces(3);
    CReceiver owner;
    REQUIRE(MakeTopLevel(owner, "chat pane", CRect(0, 0, 200, 100)));
    // Counted after the owner is created, so the owner is part of both counts and must stay alive
    // until the second one.
    const int windowsBefore = CountThreadWindows();
    const int leakedByBoxes = LeakedGdiObjects(200, [] {
        auto* box = new CGameMsgBoxModeless;
        box->m_strMessage = "leak probe";
        box->m_nStyle = 0x30;
        // Once created, the box frees itself when its window is destroyed, so a delete is right
        // only when Create failed; doing both would free it twice.
        if (box->Create(IDD_GAME_MSGBOX, nullptr))
            box->DestroyWindow(); // deletes itself
        else
            delete box;
    });
    CHECK(leakedByBoxes == 0);
    const int leakedByPickers = LeakedGdiObjects(200, [&] {
        auto* picker = new CFacePickerWnd;
        if (MakePicker(*picker, faces.path, owner))
            picker->DestroyWindow();
        // Unlike the box, the picker does not delete itself, so it is deleted here whether or not
        // its window was created.
        delete picker;
    });
    CHECK(leakedByPickers == 0);
    // Lets messages left over from the destroyed windows run before the windows are counted.
    PumpPending(1000);
    CHECK(CountThreadWindows() == windowsBefore);
    owner.DestroyWindow();
}
