/*
 * Counts wait cursors per thread, so that nested ones restore the cursor once.
 */
#include "afx/AfxWaitCursor.h"

namespace {
thread_local int t_depth = 0;
thread_local HCURSOR t_before = nullptr;

HCURSOR WaitCursor() { return ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)); }
} // namespace

CWaitCursor::CWaitCursor()
{
    HCURSOR previous = ::SetCursor(WaitCursor());
    // An inner object must not overwrite the cursor the outermost one saved.
    if (t_depth++ == 0)
        t_before = previous;
}

CWaitCursor::~CWaitCursor()
{
    if (--t_depth == 0)
        ::SetCursor(t_before);
}

void CWaitCursor::Restore() { ::SetCursor(WaitCursor()); }
