/*
 * Moves only the top edge of the rectangle, one step per Advance call, while the bottom stays on
 * the anchor line; Begin has to come first, and TurnDown reverses the direction at whatever height
 * is reached.
 */
#include "controls/ToastSlide.h"

void CToastSlide::Begin(int left, int width, int height, int anchor)
{
    m_rect.SetRect(left, anchor, left + width, anchor);
    m_height = height;
    m_rising = TRUE;
}

CToastSlide::Step CToastSlide::Advance(CToastOnceFlags& once)
{
    Step step = {ACTION_MOVE, 0};
    if (m_rising) {
        m_rect.top -= STEP_PIXELS;
        // The last step stops at the full height, and is drawn like the others.
        if (m_rect.top <= m_rect.bottom - m_height) {
            m_rect.top = m_rect.bottom - m_height;
            step.action = ACTION_RISEN;
        } else if (once.slideInHalf && GetVisibleHeight() >= m_height / 2) {
            once.slideInHalf = FALSE;
            step.hooks |= HOOK_SLIDE_IN_HALF;
        }
        return step;
    }
    m_rect.top += STEP_PIXELS;
    if (m_rect.top >= m_rect.bottom) {
        m_rect.top = m_rect.bottom;
        step.action = ACTION_DESTROY;
        return step;
    }
    // From height 120, the eighth step down reaches 80 and the twelfth 60; a pop-up turned down
    // lower than that can report both hooks in one step.
    if (once.slideOutTwoThirds && GetVisibleHeight() <= (2 * m_height) / 3) {
        once.slideOutTwoThirds = FALSE;
        step.hooks |= HOOK_SLIDE_OUT_TWO_THIRDS;
    }
    if (once.slideOutHalf && GetVisibleHeight() <= m_height / 2) {
        once.slideOutHalf = FALSE;
        step.hooks |= HOOK_SLIDE_OUT_HALF;
    }
    return step;
}
