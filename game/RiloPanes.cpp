/*
 * Finds the advert pane through the application's main panes and hands text to other windows as
 * heap copies.
 */
#include "game/RiloPanes.h"

#include "afx/AfxWnd.h"
#include "framework/GameApp.h"
#include "framework/GamePanes.h"

#include <cstring>
#include <new>

CAdvertView2* FindAdvertView()
{
    CGameApp* app = GetGameApp();
    IRiloFramePanes* panes = app ? dynamic_cast<IRiloFramePanes*>(app->GetMainPanes()) : nullptr;
    return panes ? panes->GetAdvertView() : nullptr;
}

BOOL PostHeapText(CWnd* pWnd, UINT message, LPCSTR text, size_t nMax)
{
    if (!pWnd || !pWnd->GetSafeHwnd() || !text)
        return FALSE;
    // The length stops at nMax, so the text needs no NUL within that range.
    const size_t length = strnlen(text, nMax);
    char* copy = new (std::nothrow) char[length + 1];
    if (!copy)
        return FALSE;
    std::memcpy(copy, text, length);
    copy[length] = 0;
    // Once posted, the copy belongs to the receiver and must not be touched here.
    if (pWnd->PostMessage(message, reinterpret_cast<WPARAM>(copy)))
        return TRUE;
    delete[] copy;
    return FALSE;
}
