// The default skin's files decode through the system's codecs to their sizes,
// PNG alpha blends, and a broken or missing file draws nothing.
#include "foundation/Helpers.h"
#include "foundation/Log.h"
#include "framework/SkinImage.h"
#include "tests/art/ArtTestSupport.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// Loads the default skin's pictures and a JPEG fixture, and compares their sizes and drawn pixels
// with known values. CSkinImage is judged by what it paints: DrawnOver renders an image over a
// plain fill, and the tests read single pixels back, through Near where rounding or compression
// shifts the colour. The failure test sends the log to a file whose name is known because the
// clock is fixed. It closes the log and puts the clock back before it reads that file and counts
// its lines.
const COLORREF kWhite = RGB(255, 255, 255);

// The tolerance holds for each channel separately: 127 with tolerance 2 accepts 125 to 129.
bool Near(COLORREF c, int r, int g, int b, int tolerance)
{
    return std::abs(GetRValue(c) - r) <= tolerance && std::abs(GetGValue(c) - g) <= tolerance
        && std::abs(GetBValue(c) - b) <= tolerance;
}

// Whatever the image does not cover keeps the fill, so a pixel that differs from the fill was
// painted by the image.
CPixels DrawnOver(const CSkinImage& image, int w, int h, COLORREF fill, int x = 0, int y = 0)
{
    CPixels out;
    RenderToPixels(w, h, fill, [&](HDC dc) { image.Draw(dc, x, y); }, out);
    return out;
}

// Binary mode keeps each "\r\n" as it is in the file, which the line count depends on. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char piece[4096];
        for (size_t n; (n = std::fread(piece, 1, sizeof piece, f)) > 0;)
            out.append(piece, n);
        std::fclose(f);
    }
    return out;
}

// This date is part of the log's file name in the failure test; change both together.
LogTime g_day = {2026, 3, 9, 12, 0, 0};
void FixedDay(LogTime* now) { *now = g_day; }
} // namespace

TEST_CASE("Every PNG of the skin decodes to its size")
{
    const struct {
        const char* name;
        int w, h;
    } pngs[] = {{"waitsolo0.png", 295, 28}, {"waitsolo1.png", 295, 28}, {"waitsolo2.png", 295, 28},
        {"waitsolo3.png", 295, 28}, {"ready.png", 81, 34}};
    for (const auto& p : pngs) {
        CAPTURE(p.name);
        CSkinImage image;
        REQUIRE(image.Load((SkinFolder() + p.name).c_str()));
        CHECK(image.Width() == p.w);
        CHECK(image.Height() == p.h);
        // Soft edges: the corner is clear, the middle of the left end covered.
        const CPixels drawn = DrawnOver(image, p.w, p.h, kWhite);
        CHECK(drawn.At(0, 0) == kWhite);
        // Half the height serves as both x and y, which gives (14, 14) for the bands and (17, 17)
        // for ready.png.
        CHECK(drawn.At(p.h / 2, p.h / 2) != kWhite);
    }
}

TEST_CASE("A half-transparent PNG pixel blends half of the picture with half of what lies below")
{
    CSkinImage band;
    REQUIRE(band.Load((SkinFolder() + "waitsolo0.png").c_str()));
    // The waiting band is black at alpha 128 away from its text and its ends.
    const CPixels overWhite = DrawnOver(band, 295, 28, kWhite);
    const CPixels overRed = DrawnOver(band, 295, 28, RGB(200, 0, 0));
    // Black at alpha 128 lets 127/255 of the background through: 255 becomes 127, and the red of
    // 200 becomes about 100.
    CHECK(Near(overWhite.At(20, 14), 127, 127, 127, 2));
    CHECK(Near(overRed.At(20, 14), 100, 0, 0, 2));
    // Drawn at an offset, and stretched to twice its size.
    CPixels moved;
    RenderToPixels(320, 60, kWhite, [&](HDC dc) { band.Draw(dc, 10, 20); }, moved);
    // (30, 34) less the offset (10, 20) is the band's own (20, 14), so the colours must be equal.
    // x = 5 lies left of the band.
    CHECK(moved.At(30, 34) == overWhite.At(20, 14));
    CHECK(moved.At(5, 34) == kWhite);
    CPixels stretched;
    RenderToPixels(600, 60, kWhite, [&](HDC dc) { band.Draw(dc, 0, 0, 590, 56); }, stretched);
    // 590 by 56 doubles the band, so (40, 28) shows its pixel (20, 14). x = 595 is past the right
    // end.
    CHECK(Near(stretched.At(40, 28), 127, 127, 127, 2));
    CHECK(stretched.At(595, 28) == kWhite);
}

TEST_CASE("A JPEG decodes to its size and colours")
{
    CSkinImage photo;
    REQUIRE(photo.Load(FixturePath("halves.jpg").c_str()));
    CHECK(photo.Width() == 40);
    CHECK(photo.Height() == 24);
    const CPixels drawn = DrawnOver(photo, 40, 24, kWhite);
    // JPEG is lossy, hence the wider tolerance. The two points lie well away from the middle,
    // where the colours meet.
    CHECK(Near(drawn.At(5, 12), 200, 40, 40, 12));
    CHECK(Near(drawn.At(35, 12), 40, 40, 200, 12));
}

TEST_CASE("A broken or missing file leaves the image empty, draws nothing and is logged once per path")
{
    char folder[MAX_PATH];
    REQUIRE(GetModuleFolder(folder, sizeof folder));
    // The name is the one given to LogInit followed by the date in g_day. It is joined straight to
    // folder, which therefore has to end in a separator.
    const std::string log = std::string(folder) + "SkinImageTest20260309.log";
    // Lines left by an earlier run would spoil the count at the end.
    std::remove(log.c_str());
    LogSetClock(FixedDay);
    LogInit("SkinImageTest", LOG_FLAG_FILE | LOG_FLAG_CRLF);

    const std::string broken = FixturePath("broken.png"), missing = FixturePath("no-such.png");
    for (const std::string& path : {broken, missing}) {
        CAPTURE(path);
        CSkinImage image;
        // Begins with a good picture, so the checks also prove that a failed load drops the old
        // one.
        REQUIRE(image.Load((SkinFolder() + "ready.png").c_str()));
        CHECK_FALSE(image.Load(path.c_str()));
        CHECK_FALSE(image.Load(path.c_str())); // loaded at every paint: still one line
        CHECK(image.IsEmpty());
        CHECK(image.Width() == 0);
        CHECK(image.Height() == 0);
        CPixels drawn;
        // Starts as true, so the check fails if the drawing callback never runs. The stretched
        // draw is tried only after the plain one has returned false.
        bool drew = true;
        RenderToPixels(90, 40, kWhite, [&](HDC dc) {
            drew = image.Draw(dc, 0, 0) || image.Draw(dc, 0, 0, 90, 40);
        }, drawn);
        CHECK_FALSE(drew);
        CHECK(drawn.CountOtherThan(RECT{0, 0, 90, 40}, kWhite) == 0);
    }
    CSkinImage none;
    // The cast chooses the CDC overload, since a bare nullptr could mean either kind of DC.
    CHECK_FALSE(none.Draw(static_cast<CDC*>(nullptr), 0, 0));
    LogClose();
    LogSetClock(nullptr);

    const std::string text = ReadAll(log);
    std::remove(log.c_str());
    CHECK(text.find("broken.png") != std::string::npos);
    CHECK(text.find("no-such.png") != std::string::npos);
    size_t lines = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    // Two paths failed twice each, so four failed loads must leave two lines.
    CHECK(lines == 2);
}

TEST_CASE("The skin's bitmaps and icons load to their sizes, and skin.ini names them")
{
    const struct {
        const char* key; // in [BitmapResource]
        int w, h;
    } bitmaps[] = {{"TableCloth", 64, 64}, {"OperateBK", 16, 50}, {"CornerRightTop", 5, 5}, {"SplitterVerBK", 8, 16},
        {"SplitterHorBK", 16, 6}};
    const std::string ini = SkinFolder() + "skin.ini";
    for (const auto& b : bitmaps) {
        CAPTURE(b.key);
        char name[260] = "";
        // The default is empty, so a missing key returns 0 and ends the test before an empty file
        // name is used.
        REQUIRE(GetPrivateProfileStringA("BitmapResource", b.key, "", name, sizeof name, ini.c_str()) > 0);
        HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageA(nullptr, (SkinFolder() + name).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        const SIZE size = BitmapSize(bitmap);
        CHECK(size.cx == b.w);
        CHECK(size.cy == b.h);
        DeleteObject(bitmap);
    }
    HBITMAP banner = static_cast<HBITMAP>(
        LoadImageA(nullptr, (SkinFolder() + "noselected.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    CHECK(BitmapSize(banner).cx == 262);
    CHECK(BitmapSize(banner).cy == 29);
    DeleteObject(banner);

    for (const char* name : {"arrow_left.ico", "arrow_right.ico", "count.ico", "color.ico", "skin.ico"}) {
        CAPTURE(name);
        HICON icon = static_cast<HICON>(LoadImageA(nullptr, (SkinFolder() + name).c_str(), IMAGE_ICON, 0, 0,
            LR_CREATEDIBSECTION | LR_LOADFROMFILE));
        REQUIRE(icon != nullptr);
        ICONINFO info = {};
        // GetIconInfo hands out new copies of both bitmaps, so they are deleted here along with
        // the icon.
        REQUIRE(GetIconInfo(icon, &info));
        CHECK(BitmapSize(info.hbmColor).cx == 16);
        CHECK(BitmapSize(info.hbmColor).cy == 16);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }

    char value[64] = "";
    GetPrivateProfileStringA("CommColors", "TableColor", "", value, sizeof value, ini.c_str());
    CHECK(std::string(value) == "0 90 40");
    // The two splitter sizes equal the width of the SplitterVerBK bitmap and the height of the
    // SplitterHorBK one checked above.
    CHECK(GetPrivateProfileIntA("SPLITTER", "VerWidth", 0, ini.c_str()) == 8);
    CHECK(GetPrivateProfileIntA("SPLITTER", "HorHeight", 0, ini.c_str()) == 6);
    GetPrivateProfileStringA("SKIN", "Name", "", value, sizeof value, ini.c_str());
    CHECK(std::string(value) == "\xc4\xac\xc8\xcf\xb7\xbd\xb0\xb8");
}
