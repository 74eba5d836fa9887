// A skin library of the panes' test, under the real one's name beside the
// test: it has only the pane-hide notice and records, for each call, whether
// the pane was still visible when it came.
#include <windows.h>

namespace {
LONG g_calls = 0;
HWND g_lastPane = nullptr;
BOOL g_visibleAtCall = FALSE;
} // namespace

extern "C" __declspec(dllexport) void WINAPI SkinPaneHidden(HWND pane)
{
    ++g_calls;
    g_lastPane = pane;
    g_visibleAtCall = IsWindowVisible(pane);
}

// The calls so far, the last pane and whether it was visible then.
extern "C" __declspec(dllexport) LONG WINAPI PaneHiddenRecord(HWND* lastPane, BOOL* visibleAtCall)
{
    *lastPane = g_lastPane;
    *visibleAtCall = g_visibleAtCall;
    return g_calls;
}
