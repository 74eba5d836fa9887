// The sliding pop-up's placement and slide, without a window: the rectangle
// stands on the anchor line, grows 5 pixels upwards per step while rising
// and shrinks 5 pixels per step afterwards, and tells when to call each hook,
// when the pop-up has risen, and when it is gone. Portable.
#pragma once

#include "afx/AfxGeometry.h"
#include "afx/afxtypes.h"

// The hooks that run at most once in the life of the process, each for the
// first pop-up that reaches its point. The pop-up class holds the one set.
struct CToastOnceFlags {
    BOOL slideInHalf = TRUE;
    BOOL slideOutTwoThirds = TRUE;
    BOOL slideOutHalf = TRUE;
};

class CToastSlide {
public:
    enum {
        STEP_PIXELS = 5,
        STEP_MILLISECONDS = 20,
        DEFAULT_WIDTH = 240,
        DEFAULT_HEIGHT = 120,
        DEFAULT_SHOW_MILLISECONDS = 3000,
        RIGHT_MARGIN = 250,
        CASCADE_PIXELS = 10,
    };
    enum Action {
        ACTION_MOVE,   // move the window to GetRect()
        ACTION_RISEN,  // likewise; then the display time starts
        ACTION_DESTROY // the pop-up has slid away
    };
    enum {
        HOOK_SLIDE_IN_HALF = 1,
        HOOK_SLIDE_OUT_TWO_THIRDS = 2,
        HOOK_SLIDE_OUT_HALF = 4,
    };
    struct Step {
        Action action;
        UINT hooks; // HOOK_ bits to call, in the order of their values
    };

    // The default left edge of a pop-up while count others are open.
    static int DefaultLeft(int workAreaRight, int openCount) { return workAreaRight - RIGHT_MARGIN - CASCADE_PIXELS * openCount; }

    // A zero-height rectangle on the anchor line; rising.
    void Begin(int left, int width, int height, int anchor);
    Step Advance(CToastOnceFlags& once);
    // Stops rising: the next steps slide down from where the pop-up is.
    void TurnDown() { m_rising = FALSE; }

    BOOL IsRising() const { return m_rising; }
    const CRect& GetRect() const { return m_rect; }
    int GetVisibleHeight() const { return m_rect.bottom - m_rect.top; }

private:
    CRect m_rect;
    int m_height = DEFAULT_HEIGHT;
    BOOL m_rising = TRUE;
};
