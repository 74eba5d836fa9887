/*
 * Converts menu texts between UTF-16 and the ANSI code page and measures them on a device context.
 * Both conversions call the system twice, first for the length and then for the text, and give an
 * empty string on failure. CMenuMeasureDC holds its DC and font for its lifetime and undoes both
 * in its destructor.
 */
#include "controls/IconMenuText.h"

std::u16string FromAnsi(LPCSTR text)
{
    if (!text || !*text)
        return std::u16string();
    // Length -1 makes the count include the terminating NUL, so 1 means no text and 0 a failure.
    // The string is sized one less, and the NUL lands on its own terminator.
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 1)
        return std::u16string();
    std::u16string wide(static_cast<size_t>(length - 1), u'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, reinterpret_cast<LPWSTR>(&wide[0]), length);
    return wide;
}

std::string ToAnsi(const std::u16string& text)
{
    if (text.empty())
        return std::string();
    const int wideLength = static_cast<int>(text.size());
    const int length = ::WideCharToMultiByte(CP_ACP, 0, Wide(text), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::string();
    std::string narrow(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, Wide(text), wideLength, &narrow[0], length, nullptr, nullptr);
    return narrow;
}

BOOL GetMenuLogFont(LOGFONTA& font)
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return FALSE;
    font = metrics.lfMenuFont;
    return TRUE;
}

CMenuMeasureDC::CMenuMeasureDC(BOOL selectFont)
{
    CWnd* main = AfxGetMainWnd();
    if (main && main->IsWindow())
        m_hWnd = main->m_hWnd;
    m_hDC = ::GetDC(m_hWnd);
    // Clearing m_hWnd keeps the later ReleaseDC paired with the window the DC came from.
    if (!m_hDC && m_hWnd) {
        m_hWnd = nullptr;
        m_hDC = ::GetDC(nullptr);
    }
    LOGFONTA lf;
    if (m_hDC && selectFont && GetMenuLogFont(lf) && m_font.CreateFontIndirect(&lf))
        m_hOldFont = ::SelectObject(m_hDC, m_font.m_hObject);
}

CMenuMeasureDC::~CMenuMeasureDC()
{
    // The old font goes back before the DC is released and before m_font, a member destroyed after
    // this body, deletes its font.
    if (m_hOldFont)
        ::SelectObject(m_hDC, m_hOldFont);
    if (m_hDC)
        ::ReleaseDC(m_hWnd, m_hDC);
}

int CMenuMeasureDC::Width(const std::u16string& text) const
{
    // Without a DC the width stays 0.
    SIZE size = {0, 0};
    if (m_hDC)
        ::GetTextExtentPoint32W(m_hDC, Wide(text), static_cast<int>(text.size()), &size);
    return size.cx;
}
