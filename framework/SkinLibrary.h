// The client's side of the skin library: binds the library's functions by
// name and ordinal on first use and answers the defaults (standard painting,
// no bitmaps or icons, the system's colours) for a library that is missing
// or lacks a function.
#pragma once

#include "skinlib/SkinLibExports.h"

class CSkinLibrary {
public:
    // The module's file name as LoadLibrary searches it.
    explicit CSkinLibrary(LPCSTR lpszModuleName = "RiloSkin.dll");
    ~CSkinLibrary();
    CSkinLibrary(const CSkinLibrary&) = delete;
    CSkinLibrary& operator=(const CSkinLibrary&) = delete;

    // Whether the module was found (it is looked for once).
    BOOL IsLoaded();

    int Load(LPCSTR lpszIniPath);
    void Unload();
    void Reload(LPCSTR lpszIniPath);
    void AttachFrame(HWND hFrame);
    void NotifyPaneHidden(HWND hPane);
    COLORREF QueryColor();
    HICON LoadIcon(LPCSTR lpszName);
    void RegisterButton(HWND hButton);
    // The skin keeps the bitmap: draw it, never delete it.
    HBITMAP GetBitmap(LPCSTR lpszName);
    void SetBackgroundDC(HWND hWnd, HDC hDC);
    void SetDialogEraseBkgnd(HWND hDialog);

private:
    void Bind();
    FARPROC Ordinal(int n) const;

    char m_moduleName[MAX_PATH];
    BOOL m_bTried = FALSE;
    HMODULE m_hModule = nullptr;
    SkinLoadFn m_load = nullptr;
    SkinUnloadFn m_unload = nullptr;
    SkinReloadFn m_reload = nullptr;
    SkinAttachFrameFn m_attachFrame = nullptr;
    SkinPaneHiddenFn m_paneHidden = nullptr;
    SkinQueryColorFn m_queryColor = nullptr;
    SkinLoadIconFn m_loadIcon = nullptr;
    SkinRegisterButtonFn m_registerButton = nullptr;
    SkinGetBitmapFn m_getBitmap = nullptr;
    SkinSetBackgroundDCFn m_setBackgroundDC = nullptr;
    SkinSetDialogEraseFn m_setDialogErase = nullptr;
};

// The process's skin library.
CSkinLibrary& GetSkinLibrary();
