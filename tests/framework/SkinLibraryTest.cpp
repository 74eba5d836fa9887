// Our skin library through the client's binding, and the binding without it.
#include "framework/SkinLibrary.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/framework/SkinTestFiles.h"

#include <doctest.h>

#include <vector>

namespace {
// A frame that keeps each rectangle sent to it with WM_GAME_SKIN_BUTTON, in order of arrival.
class CCaptionFrame : public CWnd {
public:
    std::vector<CRect> received;

protected:
    afx_msg LRESULT OnSkinButton(WPARAM wParam, LPARAM)
    {
        // wParam carries a pointer to the sender's RECT, so the value is copied while the message
        // is being handled.
        received.push_back(*reinterpret_cast<const RECT*>(wParam));
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCaptionFrame, CWnd)
    ON_MESSAGE(WM_GAME_SKIN_BUTTON, OnSkinButton)
END_MESSAGE_MAP()

struct CSkinFolder {
    // Must stay declared before ini, whose initializer reads it. File names are appended directly,
    // so the path has to end in a separator.
    std::string folder = MakeTempFolder("skinlib");
    std::string ini = folder + "skin.ini";
    CSkinFolder()
    {
        WriteBmpFile(folder + "cloth.bmp", 30, 20, RGB(0, 128, 0));
        // This file really exists one level up, so a null answer for "Climb" means the path was
        // refused and not that the file was missing.
        WriteBmpFile(folder + "..\\outside.bmp", 8, 8, RGB(255, 0, 0));
        WriteTextFile(ini, "[SKIN]\r\nName=Green\r\n[BitmapResource]\r\nTableCloth=cloth.bmp\r\n"
                           "Climb=..\\outside.bmp\r\nRooted=\\outside.bmp\r\nMissing=none.bmp\r\n"
                           "[SkinColors]\r\n2=10 20 30\r\n");
    }
    ~CSkinFolder()
    {
        // Lies beside the folder, so RemoveTree would leave it behind.
        DeleteFileA((folder + "..\\outside.bmp").c_str());
        RemoveTree(folder);
    }
};

CSize BitmapSize(HBITMAP bitmap)
{
    // Zeroed so that a failed GetObject yields a size of 0 by 0 instead of stack contents.
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    return CSize(info.bmWidth, info.bmHeight);
}
} // namespace

TEST_CASE("Our skin library hands out the current skin's bitmaps by name")
{
    CSkinFolder skin;
    CSkinLibrary library;
    REQUIRE(library.IsLoaded());
    CHECK(library.GetBitmap("TableCloth") == nullptr); // no skin yet
    REQUIRE(library.Load(skin.ini.c_str()) == 1);

    HBITMAP cloth = library.GetBitmap("TableCloth");
    REQUIRE(cloth != nullptr);
    CHECK(BitmapSize(cloth) == CSize(30, 20));
    // The key is matched without regard to case, and the same handle comes back instead of a
    // second bitmap.
    CHECK(library.GetBitmap("tablecloth") == cloth); // kept, and found again
    CHECK(library.GetBitmap("Climb") == nullptr);
    CHECK(library.GetBitmap("Rooted") == nullptr);
    CHECK(library.GetBitmap("Missing") == nullptr);
    CHECK(library.GetBitmap("NoSuchKey") == nullptr);
    CHECK(library.QueryColor() == RGB(10, 20, 30));
    CHECK(library.LoadIcon("count.ico") == nullptr);
    CHECK(library.LoadIcon("..\\count.ico") == nullptr);

    // Another skin replaces the first one's bitmaps.
    const std::string other = skin.folder + "other.ini";
    // This skin has an empty TableCloth and no colours. A null bitmap and the system shadow colour
    // afterwards show that nothing of the first skin lingers.
    WriteTextFile(other, "[BitmapResource]\r\nTableCloth=\r\n");
    library.Reload(other.c_str());
    CHECK(library.GetBitmap("TableCloth") == nullptr);
    CHECK(library.QueryColor() == GetSysColor(COLOR_BTNSHADOW));
    library.Unload();
    CHECK(library.Load("C:\\no\\such\\skin.ini") == 0);
}

TEST_CASE("The frame's caption button sends its rectangle to the frame")
{
    CSkinLibrary library;
    REQUIRE(library.IsLoaded());
    CCaptionFrame frame;
    REQUIRE(frame.CreateEx(0, nullptr, "skin frame", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
        CRect(40, 40, 440, 240), nullptr, 0));
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    library.AttachFrame(frame.m_hWnd);
    PumpPending(1000);

    CRect window;
    frame.GetWindowRect(&window);
    // Press every point of the caption strip (as a non-client press the
    // system itself ignores): the presses that reach the frame make up the
    // one button, and each brings its rectangle.
    const int captionBottom = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
    CRect hits;
    int hitCount = 0;
    for (int y = 0; y < captionBottom; ++y) {
        for (int x = 0; x < window.Width(); ++x) {
            const size_t before = frame.received.size();
            // The message carries screen coordinates, while the rectangle that comes back is
            // relative to the window's top left corner. That is why the check below uses plain x
            // and y.
            frame.SendMessage(WM_NCLBUTTONDOWN, HTNOWHERE, MAKELPARAM(window.left + x, window.top + y));
            if (frame.received.size() == before)
                continue;
            REQUIRE(frame.received.size() == before + 1);
            CHECK(frame.received.back().PtInRect(CPoint(x, y)));
            // One pixel wide and high, because UnionRect ignores empty rectangles; the first hit
            // simply replaces the empty start value of hits.
            const CRect point(x, y, x + 1, y + 1);
            hits.UnionRect(&hits, &point);
            ++hitCount;
        }
    }
    REQUIRE(hitCount > 0);
    const CRect button = frame.received.front();
    CHECK(hits == button);
    // The bounding box alone could hide gaps. With the count equal to the area, every point in it
    // must have answered: a 20 by 10 button needs 200 hits.
    CHECK(hitCount == button.Width() * button.Height());
    CHECK(button.Width() == GetSystemMetrics(SM_CXSIZE));
    CHECK(button.top >= 0);
    CHECK(button.bottom <= captionBottom);
    // Left of the caption's own buttons.
    CHECK(button.right <= window.Width() - 3 * GetSystemMetrics(SM_CXSIZE));
    frame.DestroyWindow();
}

TEST_CASE("Without the skin library every call answers the default")
{
    CSkinLibrary library("NoSuchSkinLibrary.dll");
    CHECK_FALSE(library.IsLoaded());
    CHECK(library.Load("C:\\skins\\skin1\\skin.ini") == 0);
    CHECK(library.GetBitmap("TableCloth") == nullptr);
    CHECK(library.LoadIcon("count.ico") == nullptr);
    CHECK(library.QueryColor() == GetSysColor(COLOR_BTNSHADOW));
    CWnd frame;
    REQUIRE(MakeTopLevel(frame, "plain frame", CRect(0, 0, 100, 80)));
    // Remembered to prove that AttachFrame does not replace the window procedure when there is no
    // library to serve it.
    const LONG_PTR proc = GetWindowLongPtrA(frame.m_hWnd, GWLP_WNDPROC);
    library.AttachFrame(frame.m_hWnd);
    library.RegisterButton(frame.m_hWnd);
    library.NotifyPaneHidden(frame.m_hWnd);
    library.SetBackgroundDC(frame.m_hWnd, nullptr);
    library.SetDialogEraseBkgnd(frame.m_hWnd);
    // None of these calls has a result to check; they only have to return and leave the window as
    // it was.
    library.Reload("C:\\skins\\skin2\\skin.ini");
    library.Unload();
    CHECK(GetWindowLongPtrA(frame.m_hWnd, GWLP_WNDPROC) == proc);
    frame.DestroyWindow();
}
