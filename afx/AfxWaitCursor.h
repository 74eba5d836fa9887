// CWaitCursor: the hourglass for the life of the object. Nested objects on
// a thread share one hourglass; the cursor from before the outermost one
// comes back when it ends.
#pragma once

#include <windows.h>

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows the hourglass again (after a message box changed the cursor).
    void Restore();
};
