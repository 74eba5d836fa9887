// The icon menu's arithmetic: the Windows version class, the choice of look,
// colour lightening, the boxes of one owner-drawn item, the split of its text,
// the alignment of accelerator texts and an item's measured size. Portable.
#pragma once

#include "afx/afxtypes.h"

#include <functional>
#include <string>
#include <vector>

// Windows version classes; 1 and 3 have the new shell.
enum {
    ICONMENU_VERSION_WIN3 = 0, // Windows 3.x, Win32s
    ICONMENU_VERSION_WIN95 = 1,
    ICONMENU_VERSION_NT3 = 2,
    ICONMENU_VERSION_NT4 = 3,
};

// The class from GetVersion's word (the high bit marks the 9x line, the low
// byte is the major version) and, on the NT line, GetVersionEx's major version.
int IconMenuVersionClass(DWORD version, DWORD ntMajorVersion);
bool IsNewShell(int versionClass);

enum class IconMenuLook { Flat, ThreeD };

// The 3-D look on a palette device, else the flat look when the menu colour
// differs from the face colour.
IconMenuLook ChooseIconMenuLook(bool paletteDevice, COLORREF menuColor, COLORREF faceColor);

// Each component c becomes c + factor x (255 - c), truncated; a factor
// outside (0, 1] leaves the colour as it is.
COLORREF LightenColor(COLORREF color, double factor);

// Where the parts of one item go, for an item rectangle and the icon size.
struct IconMenuBoxes {
    int dy;             // the icon column's offset from the top, at least 0
    RECT iconColumn;    // framed around the image
    RECT imageBox;      // filled and framed behind the image
    RECT text;          // the label, drawn left
    RECT accelerator;   // the accelerator, drawn right
    RECT sideStrip;     // the flat look's coloured column
    RECT checkBox3d;    // the 3-D look's check-mark box
    RECT checkBoxFlat;  // the flat look's check-mark box
    RECT checkedImageFlat; // behind a checked image in the flat look
    RECT imageFrameFlat;   // around a selected checked image in the flat look
    int selectionLeft3d;   // where the 3-D highlight starts beside an image or check mark
    POINT image3d;      // the image's top-left corner, 3-D look (also embossed images)
    POINT imageFlat;    // the image's top-left corner, flat look
};
IconMenuBoxes IconMenuItemBoxes(const RECT& item, int iconWidth, int iconHeight);

// The label is the text before the first TAB, the accelerator the text after
// the last TAB (empty without a TAB).
void SplitMenuText(const std::u16string& text, std::u16string& label, std::u16string& accelerator);

// Pads the label of every text holding a TAB with spaces until its measured
// width reaches the widest label followed by one space; texts without a TAB
// stay as they are. measure gives the width of a text in the menu font.
void AlignAccelerators(std::vector<std::u16string>& texts, const std::function<int(const std::u16string&)>& measure);

// A separator is half a menu line high and has no width; another item is its
// text's width plus two icon widths and a pixel wide, and at least a menu
// line or the icon with its margins high.
SIZE MeasureIconMenuItem(bool separator, int textWidth, int menuLineHeight, int iconWidth, int iconHeight);
