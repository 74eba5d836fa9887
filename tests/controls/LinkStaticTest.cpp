// The hyperlink with real input: colours, hover and capture from pointer
// moves, STN_CLICKED from a click, the cursor and the tooltip.
#include "controls/LinkStatic.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

namespace {
// Serves as the static's child id and as the id in the parent's message map, so both must use it
// for a click to be logged.
const UINT kLinkId = 7;
const COLORREF kLink = RGB(0, 0, 238);
const COLORREF kVisited = RGB(85, 26, 139);

// Has no colour handler of its own, so MFC reflects WM_CTLCOLORSTATIC to the link, and the answer
// the tests read is the link's.
class CLinkParent : public CWnd {
public:
    CMessageLog log;

protected:
    afx_msg void OnLinkClicked() { log.Add("STN_CLICKED"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLinkParent, CWnd)
    ON_STN_CLICKED(kLinkId, OnLinkClicked)
END_MESSAGE_MAP()

// A link on a static of a top-level parent; the static has a font that
// paints without smoothing, so its ink has the exact text colour.
struct CLinkFixture {
    // Members go in reverse order: the link's window is destroyed first, then the font it was
    // given, then the parent.
    CLinkParent parent;
    CFont font;
    CLinkStatic link;

    explicit CLinkFixture(LPCSTR text = "a link text")
    {
        REQUIRE(MakeTopLevel(parent, "link parent", CRect(100, 100, 400, 220), WS_EX_TOPMOST));
        // Made without SS_NOTIFY, so that finding the style later shows that subclassing added it.
        HWND h = CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE, 20, 30, 160, 24, parent.m_hWnd,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kLinkId)), nullptr, nullptr);
        REQUIRE(font.CreateFont(-18, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "Arial"));
        // The font has to be in place before subclassing, since the tests expect the link's own
        // font to match it in height and weight.
        SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), FALSE);
        REQUIRE(link.SubclassWindow(h));
        PumpPending(1000);
    }
    // The text colour and brush the parent answers for the link.
    COLORREF TextColour(LRESULT* brush = nullptr)
    {
        // Plays the part of a static about to paint: the handler sets its colours on this DC, from
        // which they are read back.
        HDC dc = GetDC(parent.m_hWnd);
        const LRESULT answer = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(link.m_hWnd));
        const COLORREF colour = GetTextColor(dc);
        if (brush)
            *brush = answer;
        // A DC starts out OPAQUE, so TRANSPARENT shows that the handler set the mode.
        CHECK(GetBkMode(dc) == TRANSPARENT);
        ReleaseDC(parent.m_hWnd, dc);
        return colour;
    }
    // What the link paints, through its own paint path, into a DIB.
    CPixels Paint()
    {
        CRect client;
        link.GetClientRect(&client);
        CPixels p;
        // Drawing into a DIB keeps the result independent of whatever covers the window on the
        // desktop.
        RenderToPixels(client.Width(), client.Height(), RGB(255, 255, 255),
            [&](HDC dc) { link.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT); }, p);
        return p;
    }
    // Takes points outside the client too: with a height of 24, (10, 60) is below the link, and
    // (-5, 10) is left of it.
    POINT ScreenPoint(int x, int y)
    {
        POINT p = {x, y};
        link.ClientToScreen(&p);
        return p;
    }
};

int CountColour(const CPixels& p, COLORREF colour)
{
    // Counts by subtraction: of the 160 x 24 = 3840 pixels, 3800 of another colour would leave 40.
    return static_cast<int>(p.width * p.height) - p.CountOtherThan(CRect(0, 0, p.width, p.height), colour);
}

// A real pointer move to a screen point, as the user's mouse makes it.
void MoveTo(POINT p)
{
    SetCursorPos(p.x, p.y);
    // The zero offset keeps the pointer where SetCursorPos put it, but adds mouse input that the
    // pump can deliver.
    mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    PumpFor(150);
}

// Clicks wherever the pointer is, so MoveTo has to come first.
void Click()
{
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    PumpFor(150);
}

// A tool is identified by hwnd and uId together. The tooltip writes its text to the caller's
// buffer, which must outlive the query. The V2 size omits the later lpReserved member, because
// older common controls reject the larger structure.
TOOLINFOA LinkTool(HWND link, char* text)
{
    TOOLINFOA ti = {};
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.hwnd = link;
    ti.uId = 1;
    ti.lpszText = text;
    return ti;
}

struct CToolSearch {
    HWND link;
    std::vector<HWND> found;
};

BOOL CALLBACK CheckToolTip(HWND h, LPARAM param)
{
    CToolSearch& s = *reinterpret_cast<CToolSearch*>(param);
    char cls[64] = "";
    GetClassNameA(h, cls, sizeof cls);
    char text[256];
    TOOLINFOA ti = LinkTool(s.link, text);
    // The class test comes first, as the message means something only to a tooltip; it answers
    // nonzero only if it has this tool.
    if (lstrcmpiA(cls, TOOLTIPS_CLASSA) == 0 && SendMessageA(h, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti)))
        s.found.push_back(h);
    // Going on after a match lets a second tooltip for the same link show up in the count.
    return TRUE;
}

// This thread's tooltip windows that have tool 1 of the link.
std::vector<HWND> ToolTipsOf(HWND link)
{
    CToolSearch search = {link, {}};
    // Tooltips are top-level windows, so a search of the link's children would miss them. The call
    // returns only when the enumeration is over, so a local can collect the results.
    EnumThreadWindows(GetCurrentThreadId(), &CheckToolTip, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string ToolText(HWND tip, HWND link)
{
    // The question mark stays if the tooltip writes nothing, which tells a missing answer from an
    // empty text.
    char text[256] = "?";
    TOOLINFOA ti = LinkTool(link, text);
    SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
    return text;
}
} // namespace

TEST_CASE("subclassing makes the static a link: notify style, its own font copy, one tool with its text")
{
    CLinkFixture f;
    CHECK((f.link.GetStyle() & SS_NOTIFY) != 0);
    const HFONT linkFont = reinterpret_cast<HFONT>(f.link.SendMessage(WM_GETFONT));
    CHECK(linkFont != static_cast<HFONT>(f.font.m_hObject));
    LOGFONTA a, b;
    f.font.GetLogFont(&a);
    GetObjectA(linkFont, sizeof b, &b);
    CHECK(a.lfHeight == b.lfHeight);
    CHECK(a.lfWeight == b.lfWeight);
    CHECK(b.lfUnderline == 0);

    const std::vector<HWND> tips = ToolTipsOf(f.link.m_hWnd);
    REQUIRE(tips.size() == 1);
    CHECK(SendMessageA(tips[0], TTM_GETTOOLCOUNT, 0, 0) == 1);
    CHECK(ToolText(tips[0], f.link.m_hWnd) == "a link text");

    // The first fixture is still alive here; its tooltip is not counted, since the search asks for
    // the tool of this link's window.
    CLinkFixture empty("");
    const std::vector<HWND> emptyTips = ToolTipsOf(empty.link.m_hWnd);
    REQUIRE(emptyTips.size() == 1);
    CHECK(ToolText(emptyTips[0], empty.link.m_hWnd).empty());
}

TEST_CASE("the link colour, the hover colour while the pointer is over it, and the capture meanwhile")
{
    CLinkFixture f;
    const COLORREF hover = GetSysColor(COLOR_HIGHLIGHT);
    LRESULT brush = 0;
    CHECK(f.TextColour(&brush) == kLink);
    // With a null brush the background is left unpainted, which goes with the transparent text
    // mode.
    CHECK(brush == reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    CPixels normal = f.Paint();
    CHECK(CountColour(normal, kLink) > 20);
    CHECK(CountColour(normal, hover) == 0);

    MoveTo(f.ScreenPoint(10, 10));
    // The capture is what brings the link moves from outside its window, and so lets it notice
    // that the pointer has left.
    CHECK(GetCapture() == f.link.m_hWnd);
    CHECK(f.TextColour() == hover);
    CPixels hovered = f.Paint();
    // The same glyphs without smoothing cover the same pixels, so only the colour may differ
    // between the two counts.
    CHECK(CountColour(hovered, hover) == CountColour(normal, kLink));
    CHECK(CountColour(hovered, kLink) == 0);

    // A move inside keeps it; a move outside the client area ends it.
    MoveTo(f.ScreenPoint(30, 12));
    CHECK(GetCapture() == f.link.m_hWnd);
    MoveTo(f.ScreenPoint(10, 60));
    CHECK(GetCapture() == nullptr);
    CHECK(f.TextColour() == kLink);

    f.link.SetColors(RGB(10, 20, 30), kVisited, RGB(200, 0, 0));
    CHECK(f.TextColour() == RGB(10, 20, 30));
    MoveTo(f.ScreenPoint(10, 10));
    CHECK(f.TextColour() == RGB(200, 0, 0));
    MoveTo(f.ScreenPoint(-5, 10));
    f.link.SetColors(kLink, kVisited);
    MoveTo(f.ScreenPoint(10, 10));
    CHECK(f.TextColour() == hover); // -1: the system's highlight colour
    // Leaves the pointer off the link: the next fixture opens at the same place, where a resting
    // pointer could start a hover.
    MoveTo(f.ScreenPoint(10, 60));
}

TEST_CASE("losing the capture to another window ends the hover")
{
    CLinkFixture f;
    MoveTo(f.ScreenPoint(10, 10));
    REQUIRE(GetCapture() == f.link.m_hWnd);
    REQUIRE(f.TextColour() == GetSysColor(COLOR_HIGHLIGHT));

    // Windows sends WM_CAPTURECHANGED to the link during this call, so the colour can be checked
    // without pumping.
    SetCapture(f.parent.m_hWnd);
    CHECK(f.TextColour() == kLink);
    // While the parent held the capture, moves over the link would go to the parent instead.
    ReleaseCapture();

    // The next move over it starts a new hover.
    MoveTo(f.ScreenPoint(12, 10));
    CHECK(GetCapture() == f.link.m_hWnd);
    CHECK(f.TextColour() == GetSysColor(COLOR_HIGHLIGHT));
    MoveTo(f.ScreenPoint(10, 60));
}

TEST_CASE("a click sends STN_CLICKED to the parent and changes no colour")
{
    CLinkFixture f;
    MoveTo(f.ScreenPoint(10, 10));
    f.parent.log.Clear();
    Click();
    CHECK(f.parent.log.Joined() == "STN_CLICKED\n");
    // The pointer is still over the link, so the hover colour must outlast the click.
    CHECK(f.TextColour() == GetSysColor(COLOR_HIGHLIGHT));
    MoveTo(f.ScreenPoint(10, 60));
    CHECK(f.TextColour() == kLink);
}

TEST_CASE("the cursor over the link: none here, since the help program has no hand cursor; a given one is set")
{
    CLinkFixture f;
    HCURSOR before = GetCursor();
    // Sent directly, so the answer does not depend on where the pointer is. FALSE means that the
    // link set no cursor.
    CHECK(f.link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(f.link.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)) == FALSE);
    CHECK(GetCursor() == before);

    HCURSOR cross = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_CROSS));
    f.link.SetLinkCursor(cross);
    CHECK(f.link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(f.link.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)) == TRUE);
    CHECK(GetCursor() == cross);
    f.link.SetLinkCursor(nullptr);
    CHECK(f.link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(f.link.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)) == FALSE);
    SetCursor(before);
}

namespace {
// The cursor fixture module next to this exe, copied under the test output
// with a cursor 106 (hot spot 5, 3) added to its resources.
std::string MakeCursorModule()
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string source(exe);
    source = source.substr(0, source.find_last_of('\\') + 1) + "link_cursor_fixture.dll";
    // The process id keeps runs side by side from sharing a copy, and the fixture beside the exe
    // stays unchanged.
    const std::string copy = std::string("Z:") + RILO_TEST_OUTPUT + "/link_cursor_fixture_" + std::to_string(GetCurrentProcessId()) + ".dll";
    REQUIRE(CopyFileA(source.c_str(), copy.c_str(), FALSE));

    // A 32x32 monochrome cursor: hot spot, header, two colours, XOR and AND masks.
    std::vector<BYTE> image(4 + sizeof(BITMAPINFOHEADER) + 8 + 128 + 128, 0);
    // A cursor resource begins with its hot spot as two WORDs, so the bitmap header starts at byte
    // 4.
    WORD* hotSpot = reinterpret_cast<WORD*>(image.data());
    hotSpot[0] = 5;
    hotSpot[1] = 3;
    BITMAPINFOHEADER* header = reinterpret_cast<BITMAPINFOHEADER*>(image.data() + 4);
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = 32;
    // The height covers both masks, 32 rows each. A row of 32 one-bit pixels takes 4 bytes, so
    // each mask has 128.
    header->biHeight = 64;
    header->biPlanes = 1;
    header->biBitCount = 1;
    reinterpret_cast<DWORD*>(image.data() + 4 + sizeof(BITMAPINFOHEADER))[1] = 0xFFFFFF;
    // AND bits of one over XOR bits of zero leave the screen as it is, so the cursor is fully
    // transparent.
    std::fill(image.end() - 128, image.end(), 0xFF);
#pragma pack(push, 2)
    // Packing to 2 puts bytes at offset 14, right after seven WORDs, for 20 bytes in total;
    // default alignment would insert padding before it. The final 1 names the image resource,
    // while 106 names the group.
    struct {
        WORD reserved, type, count;
        WORD width, height, planes, bitCount;
        DWORD bytes;
        WORD id;
    } group = {0, 2, 1, 32, 64, 1, 1, static_cast<DWORD>(image.size()), 1};
#pragma pack(pop)
    HANDLE update = BeginUpdateResourceA(copy.c_str(), FALSE);
    REQUIRE(update);
    REQUIRE(UpdateResourceA(update, reinterpret_cast<LPCSTR>(RT_CURSOR), MAKEINTRESOURCEA(1), 0, image.data(), static_cast<DWORD>(image.size())));
    REQUIRE(UpdateResourceA(update, reinterpret_cast<LPCSTR>(RT_GROUP_CURSOR), MAKEINTRESOURCEA(106), 0, &group, sizeof group));
    // FALSE here writes the queued resources to the file; TRUE would discard them.
    REQUIRE(EndUpdateResourceA(update, FALSE));
    return copy;
}

// With no buffer the call returns the size needed, terminator included, so even an empty variable
// counts as set.
bool FixtureRan() { return GetEnvironmentVariableA("RILO_CURSOR_FIXTURE_RAN", nullptr, 0) != 0; }
} // namespace

TEST_CASE("the hand cursor is read from the module as data, without running it")
{
    const std::string module = MakeCursorModule();
    // The variable belongs to the whole process, so it must be unset now, and the plain load has
    // to come last.
    REQUIRE_FALSE(FixtureRan());

    HCURSOR cursor = LoadCursorFromModuleFile(module.c_str(), 106);
    REQUIRE(cursor);
    CHECK_FALSE(FixtureRan());
    ICONINFO info = {};
    REQUIRE(GetIconInfo(cursor, &info));
    CHECK(info.fIcon == FALSE);
    CHECK(info.xHotspot == 5);
    CHECK(info.yHotspot == 3);
    // GetIconInfo hands out copies of the bitmaps that the caller must delete; a monochrome cursor
    // has no colour bitmap.
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DestroyCursor(cursor);

    CHECK(LoadCursorFromModuleFile(module.c_str(), 107) == nullptr);
    CHECK(LoadCursorFromModuleFile("Z:\\no\\such\\module.dll", 106) == nullptr);
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    CHECK(LoadCursorFromModuleFile((std::string(windows) + "\\winhlp32.exe").c_str(), 106) == nullptr);

    // The probe can see a module run: a plain load runs its entry point.
    HMODULE loaded = LoadLibraryA(module.c_str());
    CHECK(FixtureRan());
    FreeLibrary(loaded);
    // Deleting has to wait for FreeLibrary, as a loaded module's file cannot be removed.
    DeleteFileA(module.c_str());
}
