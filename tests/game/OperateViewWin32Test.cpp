// The operation pane on real windows: its buttons where the width puts them,
// read back from the child windows; the skin's tile and corner, or the plain
// colour without a skin; and its clicks reaching the frame as the frame's
// commands, also while the pane is the frame's active view, and the exit
// that ends the pane in the middle of its own click.
#include "afx/AfxFrameWnd.h"
#include "framework/GameApp.h"
#include "framework/SkinLibrary.h"
#include "game/OperateView.h"
#include "resources/resource.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/framework/SkinTestFiles.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {
class CTestApp : public CGameApp {
public:
    CTestApp() : CGameApp("RiloOperateTest", 31368, 2, 0) {}
};
CTestApp g_app;

// The frame's side: the commands it got, and the exit as the frame has it.
class CTestFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;

protected:
    afx_msg void OnRules() { commands.push_back(IDC_OPERATE_RULES); }
    afx_msg void OnSettings() { commands.push_back(IDC_OPERATE_SETTINGS); }
    afx_msg void OnSpare() { commands.push_back(IDC_OPERATE_SPARE); }
    afx_msg void OnExit()
    {
        commands.push_back(IDC_OPERATE_EXIT);
        SendMessage(WM_CLOSE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_COMMAND(IDC_OPERATE_RULES, OnRules)
    ON_COMMAND(IDC_OPERATE_SETTINGS, OnSettings)
    ON_COMMAND(IDC_OPERATE_SPARE, OnSpare)
    ON_COMMAND(IDC_OPERATE_EXIT, OnExit)
END_MESSAGE_MAP()

// A frame (deletes itself with its window) holding an operation pane whose
// client area is width x 50.
struct PaneFixture {
    CTestFrame* frame = new (std::nothrow) CTestFrame;
    COperateView* view = new (std::nothrow) COperateView;
    HWND frameWindow = nullptr;
    HWND viewWindow = nullptr;

    explicit PaneFixture(int width)
    {
        REQUIRE(frame);
        REQUIRE(view);
        REQUIRE(frame->CreateEx(0, nullptr, "operate frame", WS_POPUP | WS_CLIPCHILDREN, CRect(80, 80, 480, 280), nullptr, 0));
        frameWindow = frame->m_hWnd;
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        g_app.m_pMainWnd = frame;
        // The pane covers one more pixel on each side than it is given.
        REQUIRE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(11, 11, 11 + width - 2, 11 + 48), frame, AFX_IDW_PANE_FIRST, nullptr));
        viewWindow = view->m_hWnd;
        view->OnInitialUpdate();
        frame->SetActiveView(view);
        PumpFor(100);
    }
    ~PaneFixture()
    {
        if (IsWindow(frameWindow)) {
            g_app.m_pMainWnd = nullptr;
            frame->DestroyWindow();
        }
        g_app.m_pMainWnd = nullptr;
    }
    void Resize(int width)
    {
        ::SetWindowPos(viewWindow, nullptr, 11, 11, width - 2, 48, SWP_NOZORDER | SWP_NOACTIVATE);
        PumpFor(50);
    }
    CRect ButtonRect(int id) const
    {
        CRect r;
        GetWindowRect(GetDlgItem(viewWindow, id), &r);
        MapWindowPoints(nullptr, viewWindow, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    int ClientWidth() const
    {
        CRect r;
        GetClientRect(viewWindow, &r);
        return r.Width();
    }
};

const int kIds[] = {IDC_OPERATE_RULES, IDC_OPERATE_SETTINGS, IDC_OPERATE_SPARE, IDC_OPERATE_EXIT};

// A 24-bit BMP whose pixel (x, y) is pixel(x, y).
bool WriteBmp(const std::string& path, int width, int height, const std::function<COLORREF(int, int)>& pixel)
{
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + stride * height;
    std::vector<BYTE> bits(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixel(x, y);
            BYTE* p = &bits[static_cast<size_t>(height - 1 - y) * stride + x * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(&file, sizeof file, 1, f) == 1 && std::fwrite(&info, sizeof info, 1, f) == 1
        && std::fwrite(bits.data(), 1, bits.size(), f) == bits.size();
    return std::fclose(f) == 0 && ok;
}

const COLORREF kTile = RGB(40, 80, 160);
const COLORREF kCorner = RGB(220, 20, 20);
const COLORREF kMagenta = RGB(255, 0, 255);

struct OperateSkin {
    std::string folder = MakeTempFolder("operate-skin");
    std::string ini = folder + "skin.ini";
    OperateSkin()
    {
        // The tile: one colour; the corner: three columns of red, then magenta.
        REQUIRE(WriteBmp(folder + "bar.bmp", 16, 50, [](int, int) { return kTile; }));
        REQUIRE(WriteBmp(folder + "corner.bmp", 5, 5, [](int x, int) { return x < 3 ? kCorner : kMagenta; }));
        WriteTextFile(ini, "[BitmapResource]\r\nOperateBK=bar.bmp\r\nCornerRightTop=corner.bmp\r\n");
        REQUIRE(GetSkinLibrary().Load(ini.c_str()) == 1);
    }
    ~OperateSkin()
    {
        GetSkinLibrary().Unload();
        RemoveTree(folder);
    }
};
} // namespace

TEST_CASE("The operation pane's buttons stand where its width puts them")
{
    PaneFixture pane(230);
    REQUIRE(pane.ClientWidth() == 230);
    const int wide[] = {2, 59, 116, 173};
    for (int i = 0; i < 4; ++i) {
        CAPTURE(kIds[i]);
        CHECK(pane.ButtonRect(kIds[i]) == CRect(wide[i], 7, wide[i] + 55, 43));
    }

    // At 100 only the exit button is inside; the others wait just right of the pane.
    pane.Resize(100);
    REQUIRE(pane.ClientWidth() == 100);
    CHECK(pane.ButtonRect(IDC_OPERATE_EXIT).left == 22);
    for (int id : {IDC_OPERATE_RULES, IDC_OPERATE_SETTINGS, IDC_OPERATE_SPARE})
        CHECK(pane.ButtonRect(id).left == 110);

    // Wider again: all four come back.
    pane.Resize(230);
    CHECK(pane.ButtonRect(IDC_OPERATE_RULES).left == 2);
    CHECK(pane.ButtonRect(IDC_OPERATE_SPARE).left == 116);

    const std::pair<int, std::string> captions[] = {{IDC_OPERATE_RULES, "\xb9\xe6\xd4\xf2"},
        {IDC_OPERATE_SETTINGS, "\xc9\xe8\xd6\xc3"}, {IDC_OPERATE_SPARE, ""}, {IDC_OPERATE_EXIT, "\xcd\xcb\xb3\xf6"}};
    for (const auto& caption : captions) {
        char text[32] = "";
        GetDlgItemTextA(pane.viewWindow, caption.first, text, sizeof text);
        CHECK(std::string(text) == caption.second);
        CHECK((GetWindowLongA(GetDlgItem(pane.viewWindow, caption.first), GWL_STYLE) & BS_FLAT) != 0);
    }
}

TEST_CASE("The operation pane tiles the skin's bar with its corner, and is plain table green without a skin")
{
    PaneFixture pane(230);
    CPixels shot;
    REQUIRE(CaptureClient(pane.viewWindow, shot));
    CHECK(shot.At(1, 2) == RGB(0, 0x40, 0));
    CHECK(shot.At(229, 0) == RGB(0, 0x40, 0));
    CHECK(shot.At(116 + 27, 46) == RGB(0, 0x40, 0));

    OperateSkin skin;
    pane.view->LoadSkin();
    PumpFor(100);
    REQUIRE(CaptureClient(pane.viewWindow, shot));
    SavePng(shot, TestOutputPath("game_operate_pane"));
    CHECK(shot.At(1, 2) == kTile);
    CHECK(shot.At(116 + 27, 46) == kTile);
    CHECK(shot.At(0, 49) == kTile);
    // The corner at the right edge less 5: its red columns drawn, its magenta ones left to the tile.
    for (int y = 0; y < 5; ++y) {
        CAPTURE(y);
        CHECK(shot.At(224, y) == kTile);
        CHECK(shot.At(225, y) == kCorner);
        CHECK(shot.At(227, y) == kCorner);
        CHECK(shot.At(228, y) == kTile);
        CHECK(shot.At(229, y) == kTile);
    }
    CHECK(shot.At(226, 5) == kTile);
}

TEST_CASE("The operation pane's clicks become the frame's commands, also while it is the active view")
{
    PaneFixture pane(230);
    REQUIRE(pane.frame->GetActiveView() == pane.view);
    for (int id : {IDC_OPERATE_RULES, IDC_OPERATE_SETTINGS, IDC_OPERATE_SPARE})
        PostMessageA(GetDlgItem(pane.viewWindow, id), BM_CLICK, 0, 0);
    PumpFor(200);
    // Rules and settings once each, and nothing for the spare button.
    CHECK(pane.frame->commands == std::vector<UINT>{IDC_OPERATE_RULES, IDC_OPERATE_SETTINGS});

    // The exit: the frame closes, and the pane goes with it while its click is handled.
    PostMessageA(GetDlgItem(pane.viewWindow, IDC_OPERATE_EXIT), BM_CLICK, 0, 0);
    PumpUntil([&] { return !IsWindow(pane.frameWindow); }, 3000);
    CHECK_FALSE(IsWindow(pane.frameWindow));
    CHECK_FALSE(IsWindow(pane.viewWindow));
    CHECK(afx::WindowsLeftToCWnd() == 0);
    // The main window's end asked the pump to stop: take that request.
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}
