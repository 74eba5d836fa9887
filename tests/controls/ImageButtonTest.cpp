// The image button without real input: the owner-draw style and check-box
// mode it takes from the window's type, the setters' results, what it paints
// in each state, the grey icon, clicks sent as messages and the tooltip.
#include "tests/controls/ImageButtonTestSupport.h"

#include <doctest.h>

#include <string>

namespace {
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 255, 0);

// Whether the button toggles like a check box: only then does a check stick.
bool InCheckBoxMode(CImageButton& button)
{
    button.SendMessage(BM_SETCHECK, BST_CHECKED);
    const bool checked = button.SendMessage(BM_GETCHECK) == 1;
    // The probe leaves the button unchecked, whatever it found, so callers can go on using it.
    button.SendMessage(BM_SETCHECK, BST_UNCHECKED);
    return checked;
}

// Asks for the dialog code because the style cannot tell: its type bits read BS_OWNERDRAW for a
// default button too.
bool IsDefault(CImageButton& button) { return (button.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON) != 0; }

// The update region the button has, emptied afterwards.
bool TakeUpdate(CImageButton& button)
{
    RECT r;
    const bool pending = GetUpdateRect(button.m_hWnd, &r, FALSE) != FALSE;
    // Without this the same region would be reported again, and the next call could not tell
    // whether a later setter asked for a repaint.
    ValidateRect(button.m_hWnd, nullptr);
    return pending;
}

// The tooltips of a button: owned by its top-level window.
std::vector<HWND> g_found;
BOOL CALLBACK CollectTips(HWND h, LPARAM owner)
{
    char cls[64] = "";
    GetClassNameA(h, cls, sizeof cls);
    // A child window cannot own another, so Windows gives the tooltip to the child's top-level
    // window; hence the comparison with the root and not with the button itself.
    if (lstrcmpiA(cls, TOOLTIPS_CLASSA) == 0 && GetWindow(h, GW_OWNER) == GetAncestor(reinterpret_cast<HWND>(owner), GA_ROOT))
        g_found.push_back(h);
    // TRUE keeps the enumeration going, so a second tooltip would be found and counted.
    return TRUE;
}

std::vector<HWND> TooltipsOf(HWND button)
{
    g_found.clear();
    // The callback runs inside this call, so the list is complete when it returns. A tooltip is a
    // top-level pop-up, which a search of the button's children would miss.
    EnumThreadWindows(GetCurrentThreadId(), &CollectTips, reinterpret_cast<LPARAM>(button));
    return g_found;
}
} // namespace

TEST_CASE("whether made by code or subclassed, the button is owner-drawn; only check-box types toggle")
{
    struct Case {
        DWORD type;
        bool checkBox;
        bool defaultButton;
    };
    // Bit 2 of the type is set in more than the two check-box types: the type itself decides.
    const Case cases[] = {
        {BS_PUSHBUTTON, false, false},
        {BS_DEFPUSHBUTTON, false, true},
        {BS_CHECKBOX, true, false},
        {BS_AUTOCHECKBOX, true, false},
        {BS_3STATE, false, false},
        {BS_AUTO3STATE, false, false},
        {BS_GROUPBOX, false, false},
        {BS_PUSHBOX, false, false},
        {BS_OWNERDRAW, false, false},
    };
    // BS_AUTO3STATE is 6, BS_GROUPBOX 7, BS_PUSHBOX 10 and BS_OWNERDRAW 11: all have the bit of
    // value 2, as BS_CHECKBOX (2) and BS_AUTOCHECKBOX (3) do, yet none of them may toggle.
    for (const Case& c : cases) {
        CAPTURE(c.type);
        CButtonFixture made(c.type);
        // Once these bits say BS_OWNERDRAW, the type asked for is gone from the style, so the two
        // checks that follow look for it in the button's behaviour.
        CHECK((made.button.GetStyle() & 0x1F) == BS_OWNERDRAW);
        CHECK(InCheckBoxMode(made.button) == c.checkBox);
        CHECK(IsDefault(made.button) == c.defaultButton);

        // The second way in: a plain system button exists first, with its type already in its
        // style, and the class is attached to it afterwards. For a child window the menu argument
        // carries the control id.
        HWND plain = CreateWindowExA(0, "BUTTON", "x", WS_CHILD | WS_VISIBLE | c.type, 0, 0, 30, 20, made.parent.m_hWnd,
            reinterpret_cast<HMENU>(99), nullptr, nullptr);
        CImageButton bound;
        REQUIRE(bound.SubclassWindow(plain));
        CHECK((bound.GetStyle() & 0x1F) == BS_OWNERDRAW);
        CHECK(InCheckBoxMode(bound) == c.checkBox);
        CHECK(IsDefault(bound) == c.defaultButton);
    }
}

TEST_CASE("the button answers its parent's colour message with the null brush")
{
    CButtonFixture f;
    HDC dc = GetDC(f.parent.m_hWnd);
    // Windows sends this message to the parent, and MFC reflects it to the child it names, so the
    // brush that comes back is the button's answer.
    const LRESULT brush = f.parent.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(f.button.m_hWnd));
    ReleaseDC(f.parent.m_hWnd, dc);
    CHECK(brush == reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
}

TEST_CASE("BM_SETSTYLE keeps the button owner-drawn and tracks the default-button flag")
{
    CButtonFixture f;
    // One button goes through the steps in order, so each result builds on the one before.
    // BS_CHECKBOX still reports true because it leaves the flag that BS_DEFPUSHBUTTON set; only
    // BS_PUSHBUTTON takes it away, and BS_GROUPBOX then leaves it off.
    const std::pair<DWORD, bool> steps[] = {
        {BS_DEFPUSHBUTTON, true}, {BS_CHECKBOX, true}, {BS_PUSHBUTTON, false}, {BS_GROUPBOX, false}, {BS_DEFPUSHBUTTON, true},
    };
    for (const auto& step : steps) {
        CAPTURE(step.first);
        f.button.SetButtonStyle(step.first);
        CHECK((f.button.GetStyle() & 0x1F) == BS_OWNERDRAW);
        CHECK(IsDefault(f.button) == step.second);
        // The two dialog codes exclude each other, so the one that does not fit the state must be
        // absent.
        CHECK((f.button.SendMessage(WM_GETDLGCODE) & (step.second ? DLGC_UNDEFPUSHBUTTON : DLGC_DEFPUSHBUTTON)) == 0);
    }
    // The style does not turn check-box mode on.
    CHECK_FALSE(InCheckBoxMode(f.button));
}

TEST_CASE("the setters' results; a setter that fails changes nothing and does not repaint")
{
    CButtonFixture f;
    f.button.SetColor(BTNCOLOR_BK_NORMAL, kGreen, FALSE);
    // Empties the region left by creating the window, so that the check after the failing setters
    // sees only what they caused.
    TakeUpdate(f.button);

    // All five calls ask for a repaint with TRUE, so a setter that invalidated before checking its
    // arguments would show. A shade may go to 255 either way; 256 and -256 are the first values
    // refused.
    CHECK(f.button.SetColor(6, kRed, TRUE) == BTNRESULT_INVALID_INDEX);
    CHECK(f.button.OffsetColor(6, 10, TRUE) == BTNRESULT_INVALID_INDEX);
    CHECK(f.button.OffsetColor(BTNCOLOR_BK_NORMAL, 256, TRUE) == BTNRESULT_BAD_SHADE);
    CHECK(f.button.OffsetColor(BTNCOLOR_BK_NORMAL, -256, TRUE) == BTNRESULT_BAD_SHADE);
    CHECK(f.button.SetPressedStyle(2, TRUE) == BTNRESULT_INVALID_PRESSED);
    CHECK_FALSE(TakeUpdate(f.button));
    CHECK(CountColour(f.Paint(), kGreen) == 60 * 30);

    // The hue stays: green has no red to lose, so it cannot darken; white can.
    CHECK(f.button.OffsetColor(BTNCOLOR_BK_NORMAL, -255, FALSE) == BTNRESULT_OK);
    CHECK(CountColour(f.Paint(), kGreen) == 60 * 30);
    f.button.SetColor(BTNCOLOR_BK_NORMAL, RGB(255, 255, 255), FALSE);
    CHECK(f.button.OffsetColor(BTNCOLOR_BK_NORMAL, -255, FALSE) == BTNRESULT_OK);
    // With FALSE the new colour is stored but nothing is invalidated: the screen keeps the old one
    // until something else causes a paint.
    CHECK_FALSE(TakeUpdate(f.button));
    CHECK(CountColour(f.Paint(), RGB(0, 0, 0)) == 60 * 30);
    CHECK(f.button.SetColor(BTNCOLOR_BK_NORMAL, RGB(200, 100, 50), FALSE) == BTNRESULT_OK);
    // Red has 55 left, so all three bytes rise by 55 and not by 100.
    CHECK(f.button.OffsetColor(BTNCOLOR_BK_NORMAL, 100, TRUE) == BTNRESULT_OK);
    CHECK(TakeUpdate(f.button));
    CHECK(CountColour(f.Paint(), RGB(255, 155, 105)) == 60 * 30);

    CHECK(f.button.SetPressedStyle(BTNPRESS_DOWN, TRUE) == BTNRESULT_OK);
    CHECK(TakeUpdate(f.button));
    CHECK(f.button.SetFlat(TRUE, FALSE) == BTNRESULT_OK);
    CHECK_FALSE(TakeUpdate(f.button));
    CHECK(f.button.SetCheck(TRUE, TRUE) == BTNRESULT_OK); // not a check box: nothing happens
    CHECK_FALSE(f.button.GetCheck());
    CHECK_FALSE(TakeUpdate(f.button));
}

TEST_CASE("the background follows the state: normal, focused, pressed; the caption its colours")
{
    CButtonFixture f(BS_PUSHBUTTON, "OK");
    // The colours all differ, so a painted pixel tells which setting it came from.
    f.button.SetColor(BTNCOLOR_BK_NORMAL, RGB(10, 10, 10), FALSE);
    f.button.SetColor(BTNCOLOR_FG_NORMAL, RGB(250, 250, 250), FALSE);
    f.button.SetColor(BTNCOLOR_BK_HOT, RGB(0, 0, 128), FALSE);
    f.button.SetColor(BTNCOLOR_FG_HOT, RGB(255, 255, 0), FALSE);
    f.button.SetColor(BTNCOLOR_BK_FOCUS, RGB(0, 100, 0), FALSE);
    struct Case {
        UINT state;
        COLORREF background;
        COLORREF caption;
    };
    // Pressed wins over focused, so the last two cases expect the same. Focus alone changes the
    // background and leaves the caption in its normal colour.
    const Case cases[] = {
        {0, RGB(10, 10, 10), RGB(250, 250, 250)},
        {ODS_FOCUS, RGB(0, 100, 0), RGB(250, 250, 250)},
        {ODS_SELECTED, RGB(0, 0, 128), RGB(255, 255, 0)},
        {ODS_SELECTED | ODS_FOCUS, RGB(0, 0, 128), RGB(255, 255, 0)},
    };
    for (const Case& c : cases) {
        CAPTURE(c.state);
        const CPixels p = f.Paint(c.state);
        CHECK(p.At(0, 0) == c.background);
        CHECK(p.At(59, 29) == c.background); // flat: no border, no focus rectangle
        const int ink = CountColour(p, c.caption);
        CHECK(ink > 20);
        // Caption and background together must fill all 1800 pixels, so a smoothed glyph edge, a
        // border or a focus rectangle in another colour would fail. The count above makes sure
        // that the caption was drawn at all.
        CHECK(ink + CountColour(p, c.background) == 60 * 30);
    }
    // Disabled: embossed in the system's highlight and shadow colours.
    const CPixels disabled = f.Paint(ODS_DISABLED);
    CHECK(CountColour(disabled, GetSysColor(COLOR_BTNSHADOW)) > 20);
    CHECK(CountColour(disabled, GetSysColor(COLOR_BTNHIGHLIGHT)) > 0);
    CHECK(CountColour(disabled, RGB(250, 250, 250)) == 0);
    SavePng(disabled, TestOutputPath("image-button-disabled"));
}

TEST_CASE("the 3-D look: a black frame when focused, the four border lines, the focus rectangle")
{
    CButtonFixture f(BS_PUSHBUTTON, "", 40, 20);
    f.button.SetFlat(FALSE, FALSE);
    f.button.SetColor(BTNCOLOR_BK_NORMAL, kGreen, FALSE);
    const CPixels normal = f.Paint();
    // The border is two pixels deep, so the points on the diagonal at each corner read its outer
    // and then its inner line.
    CHECK(normal.At(0, 0) == GetSysColor(COLOR_BTNHIGHLIGHT));
    CHECK(normal.At(1, 1) == GetSysColor(COLOR_3DLIGHT));
    CHECK(normal.At(39, 19) == GetSysColor(COLOR_3DDKSHADOW));
    CHECK(normal.At(38, 18) == GetSysColor(COLOR_BTNSHADOW));
    CHECK(normal.At(20, 10) == kGreen);

    const CPixels focused = f.Paint(ODS_FOCUS);
    CHECK(focused.At(0, 0) == RGB(0, 0, 0));
    CHECK(focused.At(39, 19) == RGB(0, 0, 0));
    // The black frame takes the outermost pixels and pushes the border in by one: the highlight
    // found at (0, 0) without focus is now at (1, 1).
    CHECK(focused.At(1, 1) == GetSysColor(COLOR_BTNHIGHLIGHT));
    int dotted = 0; // the focus rectangle, 3 inside the frame
    for (int x = 4; x < 36; ++x)
        dotted += focused.At(x, 4) != kGreen;
    CHECK(dotted >= 10);
    CHECK(focused.At(20, 10) == GetSysColor(COLOR_BTNFACE)); // the focus background
    SavePng(focused, TestOutputPath("image-button-3d-focused"));

    const CPixels pressed = f.Paint(ODS_SELECTED);
    // Pressed, opposite corners have the same colour, where the raised border has a light and a
    // dark one.
    CHECK(pressed.At(0, 0) == GetSysColor(COLOR_BTNSHADOW));
    CHECK(pressed.At(39, 19) == GetSysColor(COLOR_BTNSHADOW));
}

TEST_CASE("the normal icon shows until the button is pressed, the hot one then, shifted by the pressed style")
{
    CButtonFixture f(BS_PUSHBUTTON, "", 24, 24);
    // Both backgrounds are white, so between normal and pressed only the icon's colour and place
    // can differ.
    f.button.SetColor(BTNCOLOR_BK_NORMAL, RGB(255, 255, 255), FALSE);
    f.button.SetColor(BTNCOLOR_BK_HOT, RGB(255, 255, 255), FALSE);
    // The hot icon comes first and the normal one second, so red belongs to the pressed state and
    // blue to the resting one.
    REQUIRE(f.button.SetIcon(SolidIcon(16, kRed), SolidIcon(16, kBlue)) == BTNRESULT_OK);
    // Centred: the 16-pixel icon starts at (4, 4).
    const CPixels normal = f.Paint();
    CHECK(normal.At(4, 4) == kBlue);
    CHECK(normal.At(19, 19) == kBlue);
    CHECK(normal.At(3, 3) == RGB(255, 255, 255));
    CHECK(CountColour(normal, kBlue) == 16 * 16);

    const CPixels pressed = f.Paint(ODS_SELECTED);
    // The default pressed style moves the icon one pixel right and down, from (4, 4) to (5, 5). It
    // then ends at pixel 20 of 24, so all 256 of its pixels are still counted.
    CHECK(pressed.At(4, 4) == RGB(255, 255, 255));
    CHECK(pressed.At(5, 5) == kRed);
    CHECK(CountColour(pressed, kRed) == 16 * 16);

    f.button.SetPressedStyle(BTNPRESS_DOWN, FALSE);
    const CPixels down = f.Paint(ODS_SELECTED);
    // BTNPRESS_DOWN moves it two pixels down and none sideways: the top left corner goes from (4,
    // 4) to (4, 6), and row 5 is bare.
    CHECK(down.At(4, 6) == kRed);
    CHECK(down.At(4, 5) == RGB(255, 255, 255));

    // Without a normal icon the hot one shows in every state; two NULLs remove both.
    CHECK(f.button.SetIcon(SolidIcon(16, kRed), nullptr) == BTNRESULT_OK);
    CHECK(CountColour(f.Paint(), kRed) == 16 * 16);
    CHECK(f.button.SetIcon(nullptr, nullptr) == BTNRESULT_OK);
    CHECK(CountColour(f.Paint(), RGB(255, 255, 255)) == 24 * 24);
}

TEST_CASE("icon ids come from the resource module that holds them; -2 asks for a grey copy, 0 for none")
{
    // A system icon, from the module that has it.
    HINSTANCE user32 = GetModuleHandleA("user32.dll");
    const UINT kErrorIcon = 32513; // the error icon, red
    // Makes sure that the icon is there, so a later failure points to the button and not to the
    // resource.
    REQUIRE(FindResourceA(user32, MAKEINTRESOURCEA(kErrorIcon), reinterpret_cast<LPCSTR>(RT_GROUP_ICON)));
    // The resource handle is shared by the whole module, so it has to be put back at the end, or
    // later tests would load from user32.
    const HINSTANCE saved = AfxGetResourceHandle();
    AfxSetResourceHandle(user32);
    CButtonFixture f(BS_PUSHBUTTON, "", 40, 40);
    f.button.SetColor(BTNCOLOR_BK_NORMAL, RGB(255, 255, 255), FALSE);
    f.button.SetColor(BTNCOLOR_BK_HOT, RGB(255, 255, 255), FALSE);
    // Counts the pixels whose three bytes are not all equal, which is zero for a picture made only
    // of greys.
    auto coloured = [](const CPixels& p) {
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const COLORREF c = p.At(x, y);
                n += GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c);
            }
        return n;
    };
    CHECK(f.button.SetIconIds(kErrorIcon, BTN_AUTO_GRAY_ID) == BTNRESULT_OK);
    const CPixels grey = f.Paint();
    CHECK(coloured(grey) == 0);
    // An empty button would also have no coloured pixel, so more than 100 of the 1600 must differ
    // from the white background.
    CHECK(CountColour(grey, RGB(255, 255, 255)) < 40 * 40 - 100);
    // The hot slot still holds the icon in colour; only the normal slot got the grey copy.
    CHECK(coloured(f.Paint(ODS_SELECTED)) > 50);

    CHECK(f.button.SetIconIds(kErrorIcon, 0) == BTNRESULT_OK);
    // With no normal icon the hot one stands in for it, so the colours show without a press.
    CHECK(coloured(f.Paint()) > 50);
    SavePng(f.Paint(), TestOutputPath("image-button-system-icon"));
    CHECK(f.button.SetIconIds(4242, 0) == BTNRESULT_OK); // in no module: no icon
    CHECK(CountColour(f.Paint(), RGB(255, 255, 255)) == 40 * 40);
    AfxSetResourceHandle(saved);
}

TEST_CASE("an icon that cannot be read fails the setter and releases both slots")
{
    CButtonFixture f(BS_PUSHBUTTON, "", 24, 24);
    f.button.SetColor(BTNCOLOR_BK_NORMAL, RGB(255, 255, 255), FALSE);
    REQUIRE(f.button.SetIcon(SolidIcon(16, kRed), nullptr) == BTNRESULT_OK);
    HICON kept = SolidIcon(16, kBlue);
    // The second handle names no icon, so reading it fails after the first has been handed over.
    // The setter owns what it is given even when it fails: the caller must neither use nor destroy
    // the icon afterwards.
    CHECK(f.button.SetIcon(kept, reinterpret_cast<HICON>(static_cast<INT_PTR>(0x7777))) == BTNRESULT_INVALID_ICON);
    // No red either: the icon set before the failed call is gone as well, and the button is left
    // without one.
    CHECK(CountColour(f.Paint(), RGB(255, 255, 255)) == 24 * 24);
    ICONINFO info;
    CHECK_FALSE(GetIconInfo(kept, &info)); // the button took it and let it go
}

TEST_CASE("the grey copy of an icon: luma of each pixel, pure black kept, the mask kept")
{
    // Columns: red, green, blue, black, white, grey 100.
    const COLORREF columns[] = {kRed, kGreen, kBlue, RGB(0, 0, 0), RGB(255, 255, 255), RGB(100, 100, 100)};
    // Each colour fills two pixel columns: x from 0 to 11, halved, gives the indexes 0 to 5.
    HICON source = MakeIcon(12, 12, [&](int x, int) { return columns[x / 2]; });
    REQUIRE(source);
    HICON grey = CImageButton::CreateGrayscaleIcon(source);
    REQUIRE(grey);
    CPixels p;
    // The background of 9 matches none of the expected levels, so a pixel that had turned
    // transparent would show.
    RenderToPixels(12, 12, RGB(9, 9, 9), [&](HDC dc) { DrawIconEx(dc, 0, 0, grey, 12, 12, 0, nullptr, DI_NORMAL); }, p);
    // The same weights as GreyLevel: pure red gives 0.299 * 255 = 76.245, cut to 76.
    const BYTE levels[] = {76, 149, 29, 0, 255, 100};
    for (int column = 0; column < 6; ++column) {
        CAPTURE(column);
        CHECK(p.At(column * 2, 5) == RGB(levels[column], levels[column], levels[column]));
    }
    ICONINFO info;
    REQUIRE(GetIconInfo(grey, &info));
    // An icon's hot spot is its centre, which is 6 for 12 pixels, so the copy is still an icon of
    // the source's size.
    CHECK(info.xHotspot == 6);
    CHECK(info.yHotspot == 6);
    // GetIconInfo makes new bitmaps on each call, and they belong to the caller.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // The copy belongs to the caller. The source is left intact and is used again below, where the
    // button takes it over.
    DestroyIcon(grey);
    CHECK(CImageButton::CreateGrayscaleIcon(nullptr) == nullptr);

    // As the normal icon: grey until pressed.
    CButtonFixture f(BS_PUSHBUTTON, "", 24, 24);
    REQUIRE(f.button.SetIcon(source, BTN_AUTO_GRAY) == BTNRESULT_OK);
    // The 12-pixel icon starts at (24 - 12) / 2 = 6, so this point is in its red column. Pressed,
    // the icon moves by one each way, and the same pixel is read at (7, 10).
    CHECK(f.Paint().At(6, 9) == RGB(76, 76, 76));
    CHECK(f.Paint(ODS_SELECTED).At(7, 10) == kRed);
}

TEST_CASE("a system colour change puts every colour back to the system's")
{
    CButtonFixture f;
    f.button.SetColor(BTNCOLOR_BK_NORMAL, kRed, FALSE);
    CHECK(f.Paint().At(5, 5) == kRed);
    TakeUpdate(f.button);
    // Windows sends this message to top-level windows only, so the test sends it to the button
    // itself. Colours set by the program are lost here and must be set again.
    f.button.SendMessage(WM_SYSCOLORCHANGE);
    CHECK(TakeUpdate(f.button));
    CHECK(f.Paint().At(5, 5) == GetSysColor(COLOR_BTNFACE));
}

TEST_CASE("clicks: the parent gets BN_CLICKED for each; a check box toggles, a push button never")
{
    struct Case {
        DWORD type;
        bool toggles;
    };
    for (const Case& c : {Case{BS_PUSHBUTTON, false}, Case{BS_AUTOCHECKBOX, true}}) {
        CAPTURE(c.type);
        CButtonFixture f(c.type);
        const bool expected[] = {true, false, true};
        for (bool checked : expected) {
            // The message is sent, not posted: press, release and notification are over when it
            // returns, so the state can be read at once.
            f.button.SendMessage(BM_CLICK);
            CHECK(f.button.GetCheck() == (c.toggles && checked));
            // A click also gives the button the focus, as with a standard button.
            CHECK(GetFocus() == f.button.m_hWnd);
        }
        CHECK(f.parent.log.Joined() == "BN_CLICKED\nBN_CLICKED\nBN_CLICKED\n");
    }
}

TEST_CASE("a double click arrives as two clicks: a check box toggles twice, no double-click notification comes")
{
    for (DWORD type : {BS_PUSHBUTTON, BS_AUTOCHECKBOX}) {
        CAPTURE(type);
        CButtonFixture f(type);
        const LPARAM at = MAKELPARAM(30, 15);
        // Posted so that they pass through the message loop in the order of a real double click,
        // where the second press comes as WM_LBUTTONDBLCLK and not as another WM_LBUTTONDOWN.
        f.button.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        f.button.PostMessage(WM_LBUTTONUP, 0, at);
        f.button.PostMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        f.button.PostMessage(WM_LBUTTONUP, 0, at);
        PumpPending(1000);
        CHECK(f.parent.log.Joined() == "BN_CLICKED\nBN_CLICKED\n");
        // Two toggles cancel out, so the unchecked state alone would also fit no click at all; the
        // two lines in the log show that both counted.
        CHECK_FALSE(f.button.GetCheck());
    }
}

TEST_CASE("disabling moves the focus to the next tab item, or to the parent when there is none")
{
    CButtonFixture f;
    CImageButton second;
    // Created after the first button, so it follows it in the parent's tab order.
    REQUIRE(second.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 10, 10), &f.parent, kButtonId + 1));
    f.button.SetFocus();
    // A disabled window gets no keyboard input, so focus left on it would make the keyboard dead
    // for the whole window.
    f.button.EnableWindow(FALSE);
    CHECK(GetFocus() == second.m_hWnd);
    // Now both buttons are disabled and no tab item is left to take the focus.
    second.EnableWindow(FALSE);
    CHECK(GetFocus() == f.parent.m_hWnd);
}

TEST_CASE("the tooltip comes with the first pre-translated message, inactive, and then takes the text")
{
    CParkedPointer pointer;
    CWnd parent;
    REQUIRE(parent.CreateEx(WS_EX_TOPMOST, nullptr, "tip parent", WS_POPUP | WS_VISIBLE, kInputArea.x, kInputArea.y, 100, 70, nullptr,
        nullptr));
    CImageButton button;
    REQUIRE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 20, 80, 50), &parent, kButtonId));
    // Creating the button makes no tooltip; that waits until the message loop runs, in the next
    // line.
    CHECK(TooltipsOf(button.m_hWnd).empty());
    PumpPending(1000);
    const std::vector<HWND> tips = TooltipsOf(button.m_hWnd);
    REQUIRE(tips.size() == 1);
    // Setting a width limit is also what lets a tooltip break its text into several lines.
    CHECK(SendMessageA(tips[0], TTM_GETMAXTIPWIDTH, 0, 0) == 400);
    CHECK(SendMessageA(tips[0], TTM_GETTOOLCOUNT, 0, 0) == 0);

    // A null text registers no tool, so the tooltip stays without anything to show.
    button.SetTooltipText(nullptr);
    CHECK(SendMessageA(tips[0], TTM_GETTOOLCOUNT, 0, 0) == 0);
    // The second text has bytes above 0x7F, which must come back unchanged. It also replaces the
    // first text, so the tool count stays at 1.
    for (const char* text : {"first tip", "\xCC\xE1\xCA\xBE"}) {
        button.SetTooltipText(text);
        CHECK(SendMessageA(tips[0], TTM_GETTOOLCOUNT, 0, 0) == 1);
        char got[80] = "";
        TOOLINFOA ti = {};
        // This size leaves out the structure's last, reserved member, which older versions of the
        // common controls do not accept.
        ti.cbSize = TTTOOLINFOA_V2_SIZE;
        // The window and the id together name the tool; with another id the queries below would
        // find nothing.
        ti.hwnd = button.m_hWnd;
        ti.uId = 1;
        ti.lpszText = got;
        SendMessageA(tips[0], TTM_GETTEXTA, sizeof got, reinterpret_cast<LPARAM>(&ti));
        CHECK(std::string(got) == text);
        REQUIRE(SendMessageA(tips[0], TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti)));
        // The tool covers the client area in the button's own coordinates: 20 to 80 by 20 to 50 in
        // the parent becomes 60 by 30 from zero.
        CHECK(CRect(ti.rect) == CRect(0, 0, 60, 30));
    }
    // Changing the text reuses the one tooltip window.
    CHECK(TooltipsOf(button.m_hWnd).size() == 1);
}
