/*
 * Checks the decisions behind an icon menu's drawing: which Windows family and look apply, how
 * colours are lightened, where the parts of an item lie, and how its text is split, padded and
 * measured. The functions take plain numbers, rectangles and strings, so no menu, window or font
 * is needed. Text widths come from a measuring function that the caller passes in, which lets the
 * tests choose widths that can be added up by hand. Most tests run a table of inputs and expected
 * results.
 */
#include "controls/IconMenuLayout.h"

#include <doctest.h>

#include <string>
#include <vector>

TEST_CASE("the version class comes from the version words")
{
    struct Case {
        DWORD version;
        DWORD ntMajor;
        int versionClass;
        bool newShell;
    };
    // The words are laid out as GetVersion returns them: the major version in the lowest byte, the
    // minor in the next, and the top bit set outside the NT family. Later NT systems share the
    // class of NT 4, as the row with major version 6 shows.
    const Case cases[] = {
        {0x80000003u, 0, ICONMENU_VERSION_WIN3, false},  // Win32s on 3.1
        {0xC0000004u, 0, ICONMENU_VERSION_WIN95, true},  // Windows 95
        {0x80000A04u, 0, ICONMENU_VERSION_WIN95, true},  // Windows 98
        {0x04210003u, 3, ICONMENU_VERSION_NT3, false},   // NT 3.51
        {0x05650004u, 4, ICONMENU_VERSION_NT4, true},    // NT 4
        {0x1DB10106u, 6, ICONMENU_VERSION_NT4, true},    // 7
    };
    for (const Case& c : cases) {
        CAPTURE(c.version);
        CHECK(IconMenuVersionClass(c.version, c.ntMajor) == c.versionClass);
        CHECK(IsNewShell(IconMenuVersionClass(c.version, c.ntMajor)) == c.newShell);
    }
}

TEST_CASE("the look: 3-D on a palette device or when the menu has the face colour, else flat")
{
    const COLORREF face = RGB(0xF5, 0xF5, 0xF5), white = RGB(255, 255, 255);
    CHECK(ChooseIconMenuLook(false, white, face) == IconMenuLook::Flat);
    CHECK(ChooseIconMenuLook(false, face, face) == IconMenuLook::ThreeD);
    // A palette device gets the 3-D look even though the menu's colour differs from the face
    // colour.
    CHECK(ChooseIconMenuLook(true, white, face) == IconMenuLook::ThreeD);
}

TEST_CASE("lightening moves each component toward white by the factor")
{
    struct Case {
        COLORREF colour;
        double factor;
        COLORREF lightened;
    };
    const COLORREF blue = RGB(0, 0, 255);
    const COLORREF highlight = RGB(0x30, 0x96, 0xFA);
    // Each component c becomes c + (255 - c) * factor, truncated: 0x30 is 48, and 48 + 207 * 0.85
    // = 223.95 gives 223. A factor outside the range above 0 up to 1 leaves the colour as it is;
    // 1.5 is not clamped to white.
    const Case cases[] = {
        {blue, 0.7, RGB(178, 178, 255)},
        {blue, 1.0, RGB(255, 255, 255)},
        {highlight, 0.85, RGB(223, 239, 254)},
        {highlight, 0.7, RGB(192, 223, 253)},
        {blue, 0.0, blue},
        {blue, 1.5, blue},
        {blue, -0.5, blue},
    };
    for (const Case& c : cases) {
        CAPTURE(c.factor);
        CHECK(LightenColor(c.colour, c.factor) == c.lightened);
    }
}

TEST_CASE("the icon column is centred in a tall item and sits at the top of a low one")
{
    struct Case {
        int height;
        int dy;
    };
    // 16 x 15 icons need 19 pixels.
    const Case cases[] = {{19, 0}, {20, 0}, {21, 1}, {30, 5}, {31, 6}, {17, 0}, {0, 0}};
    for (const Case& c : cases) {
        CAPTURE(c.height);
        const IconMenuBoxes boxes = IconMenuItemBoxes(RECT{10, 100, 200, 100 + c.height}, 16, 15);
        // dy is half the height beyond 19, rounded down: 31 leaves 12 and gives 6, while 20 leaves
        // 1 and gives 0. Items lower than 19 get 0, not a negative offset.
        CHECK(boxes.dy == c.dy);
        CHECK(boxes.imageBox.top == 100 + c.dy);
        CHECK(boxes.checkBoxFlat.top == 100 + c.dy + 2);
    }
    const IconMenuBoxes boxes = IconMenuItemBoxes(RECT{10, 100, 200, 120}, 16, 15);
    // The text starts 4 pixels to the right of the side strip, at 35 against 31.
    CHECK(boxes.text.left == 10 + 16 + 9);
    CHECK(boxes.accelerator.right == 200 - 16);
    CHECK(boxes.sideStrip.right == 10 + 16 + 5);
}

TEST_CASE("the label ends at the first TAB, the accelerator starts after the last")
{
    struct Case {
        std::u16string text;
        std::u16string label;
        std::u16string accelerator;
    };
    // Text between the first and last TAB belongs to neither part, so the B of the third case is
    // dropped.
    const Case cases[] = {
        {u"Open\tCtrl+O", u"Open", u"Ctrl+O"},
        {u"Plain", u"Plain", u""},
        {u"A\tB\tC", u"A", u"C"},
        {u"Trailing\t", u"Trailing", u""},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        std::u16string label, accelerator;
        SplitMenuText(c.text, label, accelerator);
        CHECK(label == c.label);
        CHECK(accelerator == c.accelerator);
    }
}

namespace {
// Each character is 5 pixels wide, a space 3.
int Measure(const std::u16string& text)
{
    // A space narrower than a letter means that padding seldom fits exactly, so the rounding gets
    // tested too.
    int width = 0;
    for (char16_t c : text)
        width += c == u' ' ? 3 : 5;
    return width;
}
} // namespace

TEST_CASE("accelerators are aligned by padding their labels with spaces")
{
    // Labels 4, 2 and 9 characters wide: the widest plus a space is 48 pixels.
    std::vector<std::u16string> texts = {u"Open\tCtrl+O", u"Go\tF5", u"Longname1", u""};
    AlignAccelerators(texts, Measure);
    // 20 + 3n >= 48 takes 10 spaces, 10 + 3n >= 48 takes 13.
    CHECK(texts[0] == u"Open" + std::u16string(10, u' ') + u"\tCtrl+O");
    // 10 + 39 = 49 pixels here and 20 + 30 = 50 above, so the accelerators line up to within the
    // width of one space. The widest label sets the target although it has no TAB and is itself
    // left unpadded.
    CHECK(texts[1] == u"Go" + std::u16string(13, u' ') + u"\tF5");
    CHECK(texts[2] == u"Longname1");
    CHECK(texts[3].empty());

    // The widest label with a TAB gets exactly the one space.
    std::vector<std::u16string> one = {u"Open\tCtrl+O", u"Cut"};
    AlignAccelerators(one, Measure);
    // Open is 20 pixels wide, so the target is 23 and one space of 3 reaches it.
    CHECK(one[0] == u"Open \tCtrl+O");
    CHECK(one[1] == u"Cut");

    // A font whose space has no width cannot pad for ever: at most one space per pixel.
    std::vector<std::u16string> zero = {u"Open\tX", u"Longer"};
    AlignAccelerators(zero, [](const std::u16string& text) {
        int width = 0;
        for (char16_t c : text)
            width += c == u' ' ? 0 : 5;
        return width;
    });
    // The target is 30 pixels, the width of Longer plus a space of none. Padding never gets Open
    // past 20, so it stops at 30 spaces.
    CHECK(zero[0] == u"Open" + std::u16string(30, u' ') + u"\tX");
}

TEST_CASE("measured sizes: separators half a line, items text plus two icon widths")
{
    CHECK(MeasureIconMenuItem(true, 99, 19, 16, 15).cx == 0);
    // Half of 19, rounded down. A separator ignores the text width it is given.
    CHECK(MeasureIconMenuItem(true, 99, 19, 16, 15).cy == 9);
    CHECK(MeasureIconMenuItem(false, 40, 19, 16, 15).cx == 40 + 33);
    CHECK(MeasureIconMenuItem(false, 40, 19, 16, 15).cy == 19);
    // The height is the larger of the line height and the icon's 15 + 4 pixels, so 17 is raised to
    // 19 and 24 stays.
    CHECK(MeasureIconMenuItem(false, 40, 17, 16, 15).cy == 19);
    CHECK(MeasureIconMenuItem(false, 40, 24, 16, 15).cy == 24);
}
