// The rules of the game's message boxes that need no window: the icon and
// Cancel rule of a style, the countdown's step, and the layout changes for a
// longer message, a wider box and a single button. Portable.
#pragma once

#include "afx/AfxGeometry.h"
#include "afx/afxtypes.h"

enum {
    MSGBOX_DEFAULT_COUNTDOWN = 10,
    MSGBOX_TIMER_ID = 1,
    MSGBOX_TIMER_PERIOD = 1000,
};

// The system icon id of a style (0: none) and whether the style keeps Cancel
// and the close box.
struct GameMsgBoxStyle {
    UINT iconId;
    BOOL cancelEnabled;
};
GameMsgBoxStyle LookUpMsgBoxStyle(int style);

enum MsgBoxTickResult {
    MSGBOX_TICK_SHOW,   // show the new count
    MSGBOX_TICK_CANCEL, // the count ran out: press Cancel
    MSGBOX_TICK_OK,     // the count ran out and Cancel is disabled: press OK
};
// One second of the countdown: decrements it and says what happens.
MsgBoxTickResult CountdownTick(int& countdown, BOOL cancelEnabled);

// Where the box's parts are: the box's window rectangle (screen) and its
// controls' rectangles (client coordinates).
struct GameMsgBoxLayout {
    CRect window;
    CRect ok;
    CRect cancel;
    CRect countdown;
    CRect message;
};

// The extra height a measured message asks for: none when the creator gave
// either extra, else the amount the text is taller than its static.
int MeasuredExtraHeight(int extraWidth, int extraHeight, int textHeight, int staticHeight);
// The box grows downwards; the buttons and the counter move down, the message grows.
void ApplyExtraHeight(GameMsgBoxLayout& layout, int extra);
// The box grows to the right; the counter and the buttons move right, the message grows.
void ApplyExtraWidth(GameMsgBoxLayout& layout, int extra);
// OK moves to the middle of the box's window width.
void CenterSingleButton(GameMsgBoxLayout& layout);
