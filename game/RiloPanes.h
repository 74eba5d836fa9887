// What the game's main frame hands out beyond the framework's panes, and
// the steps that reach the panes through the application's main window.
#pragma once

#include "afx/AfxString.h"

class CAdvertView2;
class CWnd;

class IRiloFramePanes {
public:
    // Null when the pane does not exist.
    virtual CAdvertView2* GetAdvertView() = 0;

protected:
    ~IRiloFramePanes() = default;
};

// The advert pane of the application's main window; null when the window
// is not the game's or has none.
CAdvertView2* FindAdvertView();

// Posts a heap copy of the text (at most nMax bytes of it, NUL added) to the
// window, which frees it with delete[]; nothing is left behind when the post
// fails. FALSE when nothing was posted.
BOOL PostHeapText(CWnd* pWnd, UINT message, LPCSTR text, size_t nMax);
