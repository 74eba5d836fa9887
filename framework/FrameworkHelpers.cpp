/*
 * Converts between text, numbers, colours, screen units and wealth titles. ParseColor builds on
 * TextToInt and GetWealthTitle on CopyTextField, so a change in either reaches its user too. The
 * only state kept is the pair of cached screen resolutions, which are filled on first use without
 * a lock.
 */
#include "framework/FrameworkHelpers.h"

#include "framework/ScreenDpi.h"

#include <cstring>

char* TrimSpaces(char* text)
{
    if (!text)
        return text;
    size_t end = std::strlen(text);
    while (end > 0 && text[end - 1] == ' ')
        --end;
    // The end is cut first, so a text of spaces only is already empty here and the loop for the
    // start stops at its NUL.
    text[end] = '\0';
    size_t start = 0;
    while (text[start] == ' ')
        ++start;
    // The ranges overlap, hence memmove; the + 1 takes the NUL along.
    if (start > 0)
        std::memmove(text, text + start, end - start + 1);
    return text;
}

CString IntToString(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

int TextToInt(LPCSTR text)
{
    if (!text)
        return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // Unsigned arithmetic wraps in a defined way, which signed overflow does not: "4294967295"
    // becomes 0xFFFFFFFF and returns as -1.
    u32 value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10u + static_cast<u32>(*text - '0');
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

void CopyTextField(char* field, size_t size, LPCSTR text, int length)
{
    if (!field || size == 0)
        return;
    size_t n = 0;
    if (text)
        n = length < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(length));
    // The limit of size - 1 leaves at least one byte for the zero fill, so the field ends in a
    // NUL.
    n = afx::CutLength936(text, n, size - 1);
    if (n > 0)
        std::memcpy(field, text, n);
    std::memset(field + n, 0, size - n);
}

void TerminateTextField(char* field, size_t size)
{
    if (size == 0 || std::memchr(field, 0, size))
        return;
    const size_t n = afx::CutLength936(field, size, size - 1);
    std::memset(field + n, 0, size - n);
}

COLORREF ParseColor(LPCSTR text, COLORREF defaultColor)
{
    if (!text || !*text)
        return defaultColor;
    CString rest(text);
    u32 components[3];
    // For "10 20" the passes read 10, then 20, then 20 again because no space is left: red 10,
    // green 20, blue 20.
    for (int i = 0; i < 3; ++i) {
        const int space = i > 0 ? rest.Find(' ') : -1;
        if (space >= 0) {
            rest = rest.Mid(space + 1);
            rest.Trim();
        }
        components[i] = static_cast<u32>(TextToInt(rest)) & 0xFFu;
    }
    return components[0] | components[1] << 8 | components[2] << 16;
}

void EnsureHttpPrefix(CString& url)
{
    if (url.Left(7).CompareNoCase("http://") != 0)
        url = "http://" + url;
}

int ScalePoints(int value, int dpi)
{
    // The product is taken in 64 bits so that it cannot overflow; 10 at 120 dpi is 12.5 and gives
    // 12.
    return static_cast<int>(static_cast<long long>(value) * dpi / 96);
}

namespace {
// A failed query is not kept: the next call asks again, and 96 stands in meanwhile.
int CachedDpi(int& cache, bool horizontal)
{
    if (cache <= 0)
        cache = QueryScreenDpi(horizontal);
    return cache > 0 ? cache : 96;
}

int g_dpiX = 0;
int g_dpiY = 0;
}

int PointsToPixelsX(int value)
{
    return ScalePoints(value, CachedDpi(g_dpiX, true));
}

int PointsToPixelsY(int value)
{
    return ScalePoints(value, CachedDpi(g_dpiY, false));
}

namespace {
// Title k belongs to silver from 100 * 2^(18 - k) on.
const char* const kWealthTitles[] = {
    "\xCA\xC0\xBD\xE7\xCA\xD7\xB8\xBB",         // 26214400
    "\xB3\xAC\xBC\xB6\xB4\xF3\xB8\xBB\xBA\xC0", // 13107200
    "\xB3\xAC\xBC\xB6\xB8\xBB\xBA\xC0",
    "\xB4\xF3\xB8\xBB\xBA\xC0",
    "\xB8\xBB\xBA\xC0",
    "\xB6\xAD\xCA\xC2\xB3\xA4",
    "\xB8\xB1\xB6\xAD\xCA\xC2\xB3\xA4",
    "\xB6\xAD\xCA\xC2",
    "\xD7\xDC\xB2\xC3",
    "\xB8\xB1\xD7\xDC\xB2\xC3",
    "\xD7\xDC\xBE\xAD\xC0\xED",
    "\xB8\xB1\xD7\xDC\xBE\xAD\xC0\xED",
    "\xBE\xAD\xC0\xED",
    "\xB8\xB1\xBE\xAD\xC0\xED",
    "\xD6\xF7\xB9\xDC",
    "\xB8\xB1\xD6\xF7\xB9\xDC",
    "\xD5\xFD\xCA\xBD\xB9\xA4",
    "\xBA\xCF\xCD\xAC\xB9\xA4",
    "\xC1\xD9\xCA\xB1\xB9\xA4", // 100
};
const char kNoWealthTitle[] = "\xB4\xFD\xD2\xB5"; // 0 to 99
const char kDebtTitle[] = "\xB8\xBA\xD5\xAE";     // below 0
}

char* GetWealthTitle(int silver, char* out, size_t outSize)
{
    const char* title = silver < 0 ? kDebtTitle : kNoWealthTitle;
    // Goes from the highest threshold down, so the first hit is the best title. Silver 250 fails
    // 400 at k = 16 and passes 200 at k = 17. The largest, 100 << 18, still fits an int. Debt
    // skips the loop.
    for (int k = 0; k < 19 && silver >= 0; ++k) {
        if (silver >= 100 << (18 - k)) {
            title = kWealthTitles[k];
            break;
        }
    }
    CopyTextField(out, outSize, title);
    return out;
}
