// The skin library's entry points: eight by ordinal, three by name. The
// client binds them at run time (framework/SkinLibrary.h) and the library
// is built from skinlib/. All are stdcall.
#pragma once

#include <windows.h>

enum {
    SKINLIB_ORDINAL_LOAD = 1,
    SKINLIB_ORDINAL_UNLOAD = 2,
    SKINLIB_ORDINAL_RELOAD = 3,
    SKINLIB_ORDINAL_ATTACH_FRAME = 4,
    SKINLIB_ORDINAL_PANE_HIDDEN = 5,
    SKINLIB_ORDINAL_QUERY_COLOR = 6,
    SKINLIB_ORDINAL_LOAD_ICON = 7,
    SKINLIB_ORDINAL_REGISTER_BUTTON = 8,
};

// What the frame gets when its caption's skin button is clicked: wParam
// points at the button's rectangle in the frame window's coordinates.
#define WM_GAME_SKIN_BUTTON 0x724

typedef int(WINAPI* SkinLoadFn)(LPCSTR iniPath, int flags);
typedef void(WINAPI* SkinUnloadFn)();
typedef void(WINAPI* SkinReloadFn)(LPCSTR iniPath, int flags);
typedef void(WINAPI* SkinAttachFrameFn)(HWND frame, int flags);
typedef void(WINAPI* SkinPaneHiddenFn)(HWND pane);
typedef COLORREF(WINAPI* SkinQueryColorFn)(int index);
typedef HICON(WINAPI* SkinLoadIconFn)(LPCSTR name);
typedef void(WINAPI* SkinRegisterButtonFn)(HWND button, int flags);
typedef HBITMAP(WINAPI* SkinGetBitmapFn)(LPCSTR name);
typedef void(WINAPI* SkinSetBackgroundDCFn)(HWND window, HDC dc);
typedef void(WINAPI* SkinSetDialogEraseFn)(HWND dialog, BOOL erase);
