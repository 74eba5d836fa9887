/*
 * Forwards calls to functions taken from the skin module, with a fallback where a function is
 * absent. The public methods run Bind first, which searches for the module once and fills the
 * pointers. The module stays loaded until the destructor runs, so the pointers stay valid for as
 * long as the object lives.
 */
#include "framework/SkinLibrary.h"

#include "foundation/DeferredImports.h"

#include <cstring>

namespace {
// The colour that the settings dialog's line gets without a skin.
COLORREF DefaultColor() { return ::GetSysColor(COLOR_BTNSHADOW); }
} // namespace

CSkinLibrary::CSkinLibrary(LPCSTR lpszModuleName)
{
    m_moduleName[0] = '\0';
    // A name that does not fit with its NUL is dropped, not cut: the field stays empty and Bind
    // then loads nothing.
    if (lpszModuleName && std::strlen(lpszModuleName) < sizeof m_moduleName)
        std::strcpy(m_moduleName, lpszModuleName);
}

CSkinLibrary::~CSkinLibrary()
{
    if (m_hModule)
        ::FreeLibrary(m_hModule);
}

// GetProcAddress takes a pointer whose value is a small number as an ordinal. Bind calls this only
// once the module is loaded.
FARPROC CSkinLibrary::Ordinal(int n) const { return ::GetProcAddress(m_hModule, MAKEINTRESOURCEA(n)); }

void CSkinLibrary::Bind()
{
    if (m_bTried)
        return;
    // Set before the attempt, so a missing module costs one search and not one per call.
    m_bTried = TRUE;
    if (!m_moduleName[0])
        return;
    m_hModule = ::LoadLibraryA(m_moduleName);
    if (!m_hModule)
        return;
    // Each lookup stands alone: a null result turns off just the method that uses it.
    m_load = ProcAs<SkinLoadFn>(Ordinal(SKINLIB_ORDINAL_LOAD));
    m_unload = ProcAs<SkinUnloadFn>(Ordinal(SKINLIB_ORDINAL_UNLOAD));
    m_reload = ProcAs<SkinReloadFn>(Ordinal(SKINLIB_ORDINAL_RELOAD));
    m_attachFrame = ProcAs<SkinAttachFrameFn>(Ordinal(SKINLIB_ORDINAL_ATTACH_FRAME));
    m_paneHidden = ProcAs<SkinPaneHiddenFn>(Ordinal(SKINLIB_ORDINAL_PANE_HIDDEN));
    m_queryColor = ProcAs<SkinQueryColorFn>(Ordinal(SKINLIB_ORDINAL_QUERY_COLOR));
    m_loadIcon = ProcAs<SkinLoadIconFn>(Ordinal(SKINLIB_ORDINAL_LOAD_ICON));
    m_registerButton = ProcAs<SkinRegisterButtonFn>(Ordinal(SKINLIB_ORDINAL_REGISTER_BUTTON));
    m_getBitmap = ProcAs<SkinGetBitmapFn>(::GetProcAddress(m_hModule, "skinppGetBitmapRes"));
    m_setBackgroundDC = ProcAs<SkinSetBackgroundDCFn>(::GetProcAddress(m_hModule, "skinppSetBackgroundDC"));
    m_setDialogErase = ProcAs<SkinSetDialogEraseFn>(::GetProcAddress(m_hModule, "skinppSetDialogEraseBkgnd"));
}

BOOL CSkinLibrary::IsLoaded()
{
    Bind();
    return m_hModule != nullptr;
}

int CSkinLibrary::Load(LPCSTR lpszIniPath)
{
    Bind();
    return m_load ? m_load(lpszIniPath, 1) : 0;
}

void CSkinLibrary::Unload()
{
    // This drops the skin, not the module: the handle and the pointers stay, so Load can follow.
    Bind();
    if (m_unload)
        m_unload();
}

void CSkinLibrary::Reload(LPCSTR lpszIniPath)
{
    Bind();
    if (m_reload)
        m_reload(lpszIniPath, 1);
}

void CSkinLibrary::AttachFrame(HWND hFrame)
{
    Bind();
    if (m_attachFrame)
        m_attachFrame(hFrame, 128);
}

void CSkinLibrary::NotifyPaneHidden(HWND hPane)
{
    Bind();
    if (m_paneHidden)
        m_paneHidden(hPane);
}

COLORREF CSkinLibrary::QueryColor()
{
    Bind();
    return m_queryColor ? m_queryColor(2) : DefaultColor();
}

HICON CSkinLibrary::LoadIcon(LPCSTR lpszName)
{
    Bind();
    return m_loadIcon ? m_loadIcon(lpszName) : nullptr;
}

void CSkinLibrary::RegisterButton(HWND hButton)
{
    Bind();
    if (m_registerButton)
        m_registerButton(hButton, 0);
}

HBITMAP CSkinLibrary::GetBitmap(LPCSTR lpszName)
{
    Bind();
    return m_getBitmap ? m_getBitmap(lpszName) : nullptr;
}

void CSkinLibrary::SetBackgroundDC(HWND hWnd, HDC hDC)
{
    Bind();
    if (m_setBackgroundDC)
        m_setBackgroundDC(hWnd, hDC);
}

void CSkinLibrary::SetDialogEraseBkgnd(HWND hDialog)
{
    Bind();
    if (m_setDialogErase)
        m_setDialogErase(hDialog, TRUE);
}

CSkinLibrary& GetSkinLibrary()
{
    // Built on the first call with the default module name, and destroyed at process exit, which
    // frees the module.
    static CSkinLibrary library;
    return library;
}
