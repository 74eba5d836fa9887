/*
 * Computes how an owner-drawn icon menu looks without touching a window or DC: version class,
 * colours, rectangles, text parts and sizes. The functions share no state. AlignAccelerators keeps
 * each TAB when it pads a label, so its output can still go through SplitMenuText. The four icon
 * margin pixels in MeasureIconMenuItem match the image box that IconMenuItemBoxes lays out.
 */
#include "controls/IconMenuLayout.h"

#include <algorithm>

int IconMenuVersionClass(DWORD version, DWORD ntMajorVersion)
{
    // On the 9x line this byte decides alone: 0x80000004 has major 4 and gives class 1, while
    // 0x80000003 gives class 0.
    const DWORD major = version & 0xFF;
    if (version & 0x80000000u)
        return major > 3 ? ICONMENU_VERSION_WIN95 : ICONMENU_VERSION_WIN3;
    return ntMajorVersion > 3 ? ICONMENU_VERSION_NT4 : ICONMENU_VERSION_NT3;
}

bool IsNewShell(int versionClass) { return versionClass == ICONMENU_VERSION_WIN95 || versionClass == ICONMENU_VERSION_NT4; }

IconMenuLook ChooseIconMenuLook(bool paletteDevice, COLORREF menuColor, COLORREF faceColor)
{
    if (paletteDevice)
        return IconMenuLook::ThreeD;
    return menuColor != faceColor ? IconMenuLook::Flat : IconMenuLook::ThreeD;
}

COLORREF LightenColor(COLORREF color, double factor)
{
    // Written as a negated range test so that a NaN factor, which fails both comparisons, also
    // returns the colour unchanged.
    if (!(factor > 0.0 && factor <= 1.0))
        return color;
    auto lighten = [factor](int c) { return static_cast<int>(c + factor * (255 - c)); };
    return RGB(lighten(GetRValue(color)), lighten(GetGValue(color)), lighten(GetBValue(color)));
}

namespace {
RECT Box(LONG left, LONG top, LONG right, LONG bottom) { return RECT{left, top, right, bottom}; }
}

IconMenuBoxes IconMenuItemBoxes(const RECT& item, int iconWidth, int iconHeight)
{
    const LONG l = item.left, t = item.top, r = item.right, b = item.bottom;
    IconMenuBoxes boxes;
    // Centres the icon with its four margin pixels: an item 30 high with a 16-pixel icon gives (30
    // - 16 - 4) / 2 = 5. An item too low for the icon would give a negative offset, so it is held
    // at 0.
    boxes.dy = std::max(0, static_cast<int>(b - t - iconHeight - 4) / 2);
    const LONG top = t + boxes.dy;
    boxes.iconColumn = Box(l + 1, top + 1, l + iconWidth + 3, top + iconHeight + 3);
    boxes.imageBox = Box(l, top, l + iconWidth + 4, top + iconHeight + 4);
    boxes.text = Box(l + iconWidth + 9, t + 1, r, b - 1);
    boxes.accelerator = Box(l + iconWidth + 9, t + 1, r - iconWidth, b - 1);
    boxes.sideStrip = Box(l, t, l + iconWidth + 5, b);
    boxes.checkBox3d = Box(l + 1, top + 2, l + iconWidth + 1, top + iconHeight + 2);
    boxes.checkBoxFlat = Box(l + 2, top + 2, l + iconWidth + 2, top + iconHeight + 3);
    boxes.checkedImageFlat = Box(l + 1, t, l + iconWidth + 4, b - 1);
    boxes.imageFrameFlat = Box(l, t, l + iconWidth + 4, b);
    boxes.selectionLeft3d = l + iconWidth + 5;
    boxes.image3d = POINT{l + 2, top + 2};
    boxes.imageFlat = POINT{l + 3, top + 2};
    return boxes;
}

void SplitMenuText(const std::u16string& text, std::u16string& label, std::u16string& accelerator)
{
    // For "a TAB b TAB c" the label is "a" and the accelerator "c"; the middle part is dropped.
    // Without a TAB, find returns npos and substr takes the whole text as label.
    const size_t first = text.find(u'\t');
    label = text.substr(0, first);
    accelerator = first == std::u16string::npos ? std::u16string() : text.substr(text.rfind(u'\t') + 1);
}

void AlignAccelerators(std::vector<std::u16string>& texts, const std::function<int(const std::u16string&)>& measure)
{
    // The first pass must finish before any padding, since the target width depends on all texts.
    // Those without a TAB count towards it too.
    int widest = 0;
    for (const std::u16string& text : texts)
        widest = std::max(widest, measure(text.substr(0, text.find(u'\t')) + u' '));
    for (std::u16string& text : texts) {
        const size_t tab = text.find(u'\t');
        if (tab == std::u16string::npos)
            continue;
        std::u16string label = text.substr(0, tab);
        // Every space is at least a pixel wide in a real font; the count bounds a font where it is not.
        for (int spaces = 0; spaces < widest && measure(label) < widest; ++spaces)
            label += u' ';
        text = label + text.substr(tab);
    }
}

SIZE MeasureIconMenuItem(bool separator, int textWidth, int menuLineHeight, int iconWidth, int iconHeight)
{
    if (separator)
        return SIZE{0, menuLineHeight / 2};
    return SIZE{textWidth + 2 * iconWidth + 1, std::max(menuLineHeight, iconHeight + 4)};
}
