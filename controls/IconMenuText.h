// Text helpers of the icon menu: its records keep UTF-16 texts, callers and
// menu bars use the ANSI code page; texts are measured in the menu font.
#pragma once

#include "afx/AfxWin.h"

#include <string>

std::u16string FromAnsi(LPCSTR text);
std::string ToAnsi(const std::u16string& text);
inline LPCWSTR Wide(const std::u16string& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }

// The system's menu font (lfMenuFont); FALSE when the system does not tell.
BOOL GetMenuLogFont(LOGFONTA& font);

// A DC to measure menu texts on: the main window's, or the screen's when
// there is no main window (menus are also built before it exists).
class CMenuMeasureDC {
public:
    // selectFont: measure in the menu font, else in the DC's own font.
    explicit CMenuMeasureDC(BOOL selectFont);
    ~CMenuMeasureDC();
    CMenuMeasureDC(const CMenuMeasureDC&) = delete;
    CMenuMeasureDC& operator=(const CMenuMeasureDC&) = delete;

    int Width(const std::u16string& text) const;

private:
    HWND m_hWnd = nullptr;
    HDC m_hDC = nullptr;
    CFont m_font;
    HGDIOBJ m_hOldFont = nullptr;
};
