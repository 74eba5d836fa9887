// Shared by the icon menu's Win32 tests: an owner window that records the
// owner-draw messages it passes on, and readers of a menu's items.
#pragma once

#include "controls/IconMenu.h"
#include "tests/afx/AfxTestSupport.h"

#include <functional>
#include <string>
#include <vector>

class COwnerWnd : public CWnd {
public:
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<DRAWITEMSTRUCT> drawn;
    std::function<void()> onTimer;

    // Only a tracked pop-up needs its owner on screen.
    BOOL CreateOwner(BOOL visible = FALSE)
    {
        return CreateEx(0, nullptr, "icon menu owner", WS_POPUP | (visible ? WS_VISIBLE : 0), 40, 40, 200, 120, nullptr, nullptr);
    }

protected:
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
    {
        CWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
        measured.push_back(*lpMeasureItemStruct);
    }
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
    {
        CWnd::OnDrawItem(nIDCtl, lpDrawItemStruct);
        drawn.push_back(*lpDrawItemStruct);
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        KillTimer(nIDEvent);
        if (onTimer)
            onTimer();
    }
    DECLARE_MESSAGE_MAP()
};

inline MENUITEMINFOA ItemInfo(HMENU menu, UINT item, BOOL byPosition = TRUE)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU;
    GetMenuItemInfoA(menu, item, byPosition, &info);
    return info;
}

inline IconMenuItem* RecordAt(HMENU menu, int pos) { return reinterpret_cast<IconMenuItem*>(ItemInfo(menu, pos).dwItemData); }

inline IconMenuItem* RecordOf(HMENU menu, UINT id) { return reinterpret_cast<IconMenuItem*>(ItemInfo(menu, id, FALSE).dwItemData); }

// The texts of a menu's records, in item order.
inline std::vector<std::u16string> RecordTexts(HMENU menu)
{
    std::vector<std::u16string> texts;
    for (int pos = 0; pos < GetMenuItemCount(menu); ++pos) {
        IconMenuItem* record = RecordAt(menu, pos);
        texts.push_back(record ? record->text : u"<none>");
    }
    return texts;
}

// A text's width in the menu font on the screen.
inline int MenuTextWidth(const std::u16string& text)
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectA(&metrics.lfMenuFont);
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size = {0, 0};
    GetTextExtentPoint32W(screen, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return size.cx;
}
