/*
 * Works out a message box's icon, countdown steps and geometry from plain values, with the layout
 * edited in place through a reference. The height and width steps move the buttons by fixed
 * offsets, while the centring step recomputes OK's position from the window width, so centring has
 * to follow any widening.
 */
#include "framework/GameMsgBoxRules.h"

namespace {
enum {
    ICON_HAND = 32513,
    ICON_QUESTION = 32514,
    ICON_EXCLAMATION = 32515,
    ICON_ASTERISK = 32516,
};
} // namespace

GameMsgBoxStyle LookUpMsgBoxStyle(int style)
{
    switch (style) {
    case 0x00:
        return {ICON_ASTERISK, FALSE};
    case 0x10:
        return {ICON_HAND, FALSE};
    case 0x30:
        return {ICON_EXCLAMATION, FALSE};
    case 0x41:
        return {ICON_ASTERISK, TRUE};
    case 0x21:
        return {ICON_QUESTION, TRUE};
    default:
        return {0, TRUE};
    }
}

MsgBoxTickResult CountdownTick(int& countdown, BOOL cancelEnabled)
{
    // From 10, nine ticks show 9 down to 1 and the tenth reaches 0 and presses a button; a start
    // of 1 presses on the first tick.
    --countdown;
    if (countdown > 0)
        return MSGBOX_TICK_SHOW;
    return cancelEnabled ? MSGBOX_TICK_CANCEL : MSGBOX_TICK_OK;
}

int MeasuredExtraHeight(int extraWidth, int extraHeight, int textHeight, int staticHeight)
{
    if (extraWidth != 0 || extraHeight != 0)
        return extraHeight;
    return textHeight > staticHeight ? textHeight - staticHeight : 0;
}

void ApplyExtraHeight(GameMsgBoxLayout& layout, int extra)
{
    if (extra == 0)
        return;
    layout.window.bottom += extra;
    layout.ok.OffsetRect(0, extra);
    layout.cancel.OffsetRect(0, extra);
    layout.countdown.OffsetRect(0, extra);
    layout.message.bottom += extra;
}

void ApplyExtraWidth(GameMsgBoxLayout& layout, int extra)
{
    if (extra == 0)
        return;
    layout.window.right += extra;
    layout.message.right += extra;
    layout.countdown.OffsetRect(extra, 0);
    layout.ok.OffsetRect(extra, 0);
    layout.cancel.OffsetRect(extra, 0);
}

void CenterSingleButton(GameMsgBoxLayout& layout)
{
    const int width = layout.ok.Width();
    // A window 300 wide and a button 80 wide give left 110 and right 190.
    layout.ok.left = (layout.window.Width() - width) / 2;
    layout.ok.right = layout.ok.left + width;
}
