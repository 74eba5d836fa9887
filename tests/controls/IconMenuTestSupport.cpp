/*
 * Routes an owner window's measure, draw and timer messages to its handlers.
 */
#include "tests/controls/IconMenuTestSupport.h"

BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_WM_TIMER()
END_MESSAGE_MAP()
