// The client's skin library. It remembers the current skin (its "skin.ini"
// and folder), hands out the skin's named bitmaps, icons and colours, and
// gives the main frame a skin button on its caption. Repainting standard
// windows is not done: those calls are accepted and leave the windows as
// the system paints them.
#include "skinlib/SkinLibExports.h"

#include "framework/SkinFileName.h"

#include <cstdio>
#include <cstring>

namespace {
enum { MAX_CACHED_BITMAPS = 64, NAME_SIZE = 64, VALUE_SIZE = 258 };

struct CachedBitmap {
    char name[NAME_SIZE];
    HBITMAP bitmap;
};

char g_iniPath[MAX_PATH];
char g_folder[MAX_PATH];
CachedBitmap g_bitmaps[MAX_CACHED_BITMAPS];
int g_bitmapCount = 0;

void FreeBitmaps()
{
    for (int i = 0; i < g_bitmapCount; ++i)
        ::DeleteObject(g_bitmaps[i].bitmap);
    g_bitmapCount = 0;
}

void Forget()
{
    FreeBitmaps();
    g_iniPath[0] = '\0';
    g_folder[0] = '\0';
}

BOOL Remember(LPCSTR iniPath)
{
    Forget();
    if (!iniPath || std::strlen(iniPath) >= sizeof g_iniPath)
        return FALSE;
    if (::GetFileAttributesA(iniPath) == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    std::strcpy(g_iniPath, iniPath);
    std::strcpy(g_folder, iniPath);
    char* slash = std::strrchr(g_folder, '\\');
    if (!slash)
        slash = std::strrchr(g_folder, '/');
    if (slash)
        slash[1] = '\0';
    else
        g_folder[0] = '\0';
    return TRUE;
}

// The full path of a file the skin names, or FALSE when there is none or the
// name would leave the skin's folder.
BOOL SkinFilePath(LPCSTR name, char* out, size_t size)
{
    if (!g_iniPath[0] || !name || !name[0] || !IsSkinFileNameInside(name))
        return FALSE;
    const int n = std::snprintf(out, size, "%s%s", g_folder, name);
    return n > 0 && static_cast<size_t>(n) < size;
}

// The caption button: one system-sized button left of the caption's own.
const char kOldProc[] = "RiloSkinOldProc";

RECT SkinButtonRect(HWND frame)
{
    RECT window;
    ::GetWindowRect(frame, &window);
    const int frameX = ::GetSystemMetrics(SM_CXFRAME);
    const int frameY = ::GetSystemMetrics(SM_CYFRAME);
    const int width = ::GetSystemMetrics(SM_CXSIZE);
    const int height = ::GetSystemMetrics(SM_CYSIZE) - 4;
    RECT r;
    r.right = (window.right - window.left) - frameX - 3 * width - 4;
    r.left = r.right - width;
    r.top = frameY + 2;
    r.bottom = r.top + height;
    return r;
}

void DrawSkinButton(HWND frame)
{
    HDC dc = ::GetWindowDC(frame);
    if (!dc)
        return;
    RECT r = SkinButtonRect(frame);
    ::DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
    ::InflateRect(&r, -4, -4);
    HBRUSH brush = ::CreateSolidBrush(RGB(0, 96, 160));
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
    ::ReleaseDC(frame, dc);
}

bool HitsSkinButton(HWND frame, LPARAM screenPoint)
{
    RECT window;
    ::GetWindowRect(frame, &window);
    POINT p = {static_cast<short>(LOWORD(screenPoint)) - window.left, static_cast<short>(HIWORD(screenPoint)) - window.top};
    const RECT r = SkinButtonRect(frame);
    return ::PtInRect(&r, p) != FALSE;
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    const WNDPROC old = reinterpret_cast<WNDPROC>(::GetPropA(hwnd, kOldProc));
    if (!old)
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (HitsSkinButton(hwnd, lParam)) {
            RECT r = SkinButtonRect(hwnd);
            ::SendMessageA(hwnd, WM_GAME_SKIN_BUTTON, reinterpret_cast<WPARAM>(&r), 0);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        ::RemovePropA(hwnd, kOldProc);
        return ::CallWindowProcA(old, hwnd, message, wParam, lParam);
    default:
        break;
    }
    const LRESULT result = ::CallWindowProcA(old, hwnd, message, wParam, lParam);
    if (message == WM_NCPAINT || message == WM_NCACTIVATE || message == WM_SETTEXT || message == WM_SIZE)
        DrawSkinButton(hwnd);
    return result;
}
} // namespace

extern "C" {

int WINAPI SkinLoad(LPCSTR iniPath, int) { return Remember(iniPath) ? 1 : 0; }

void WINAPI SkinUnload() { Forget(); }

void WINAPI SkinReload(LPCSTR iniPath, int) { Remember(iniPath); }

void WINAPI SkinAttachFrame(HWND frame, int)
{
    if (!::IsWindow(frame) || ::GetPropA(frame, kOldProc))
        return;
    const LONG_PTR old = ::GetWindowLongPtrA(frame, GWLP_WNDPROC);
    if (!old || !::SetPropA(frame, kOldProc, reinterpret_cast<HANDLE>(old)))
        return;
    ::SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameProc));
    ::SetWindowPos(frame, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void WINAPI SkinPaneHidden(HWND) {}

// Colour n of the skin: section "SkinColors", key n, three decimal numbers;
// the system's shadow colour when the skin has none.
COLORREF WINAPI SkinQueryColor(int index)
{
    const COLORREF fallback = ::GetSysColor(COLOR_BTNSHADOW);
    if (!g_iniPath[0])
        return fallback;
    char key[16];
    std::snprintf(key, sizeof key, "%d", index);
    char value[VALUE_SIZE];
    ::GetPrivateProfileStringA("SkinColors", key, "", value, sizeof value, g_iniPath);
    int r = 0, g = 0, b = 0;
    if (std::sscanf(value, "%d %d %d", &r, &g, &b) != 3)
        return fallback;
    return RGB(r & 0xFF, g & 0xFF, b & 0xFF);
}

HICON WINAPI SkinLoadIcon(LPCSTR name)
{
    char path[MAX_PATH];
    if (!SkinFilePath(name, path, sizeof path))
        return nullptr;
    return static_cast<HICON>(::LoadImageA(nullptr, path, IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
}

void WINAPI SkinRegisterButton(HWND, int) {}

// The bitmap that [BitmapResource] names; the library keeps it until the
// skin changes, so callers draw it and never delete it.
HBITMAP WINAPI skinppGetBitmapRes(LPCSTR name)
{
    if (!g_iniPath[0] || !name || std::strlen(name) >= NAME_SIZE)
        return nullptr;
    for (int i = 0; i < g_bitmapCount; ++i) {
        if (::lstrcmpiA(g_bitmaps[i].name, name) == 0)
            return g_bitmaps[i].bitmap;
    }
    if (g_bitmapCount == MAX_CACHED_BITMAPS)
        return nullptr;
    char file[VALUE_SIZE];
    ::GetPrivateProfileStringA("BitmapResource", name, "", file, sizeof file, g_iniPath);
    char path[MAX_PATH];
    if (!SkinFilePath(file, path, sizeof path))
        return nullptr;
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (!bitmap)
        return nullptr;
    std::strcpy(g_bitmaps[g_bitmapCount].name, name);
    g_bitmaps[g_bitmapCount].bitmap = bitmap;
    ++g_bitmapCount;
    return bitmap;
}

void WINAPI skinppSetBackgroundDC(HWND, HDC) {}

void WINAPI skinppSetDialogEraseBkgnd(HWND, BOOL) {}

} // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_DETACH)
        FreeBitmaps();
    return TRUE;
}
