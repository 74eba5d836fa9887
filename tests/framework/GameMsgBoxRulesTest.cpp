/*
 * Checks the message box rules as plain functions, with no window made: the lookup by style, the
 * countdown step, the measured extra height and the moves of the layout rectangles. CountdownTick
 * and the layout functions change their argument in place, so within a case later checks start
 * from what the earlier calls left. The expected rectangles are therefore tied to the order of the
 * calls.
 */
#include "framework/GameMsgBoxRules.h"

#include <doctest.h>

TEST_CASE("Message box styles: icon and Cancel")
{
    // 0x41 has an icon, but its parts 0x01 and 0x40 have none, so the whole value is matched and
    // not its bits. Those unlisted styles and -1 get icon 0 with Cancel enabled.
    const struct { int style; UINT icon; BOOL cancel; } cases[] = {
        {0x00, 32516, FALSE}, {0x10, 32513, FALSE}, {0x30, 32515, FALSE},
        {0x41, 32516, TRUE}, {0x21, 32514, TRUE},
        {0x01, 0, TRUE}, {0x40, 0, TRUE}, {-1, 0, TRUE},
    };
    for (const auto& c : cases) {
        const GameMsgBoxStyle s = LookUpMsgBoxStyle(c.style);
        CHECK_MESSAGE(s.iconId == c.icon, "style " << c.style);
        CHECK_MESSAGE(s.cancelEnabled == c.cancel, "style " << c.style);
    }
}

TEST_CASE("The countdown shows each second and then presses the enabled button")
{
    // The button is pressed on the tick that reaches 0, so a count of 3 shows twice, at 2 and 1,
    // and ends on the third tick.
    int count = 3;
    CHECK(CountdownTick(count, TRUE) == MSGBOX_TICK_SHOW);
    CHECK(count == 2);
    CHECK(CountdownTick(count, TRUE) == MSGBOX_TICK_SHOW);
    CHECK(count == 1);
    CHECK(CountdownTick(count, TRUE) == MSGBOX_TICK_CANCEL);
    CHECK(count == 0);

    count = 1;
    CHECK(CountdownTick(count, FALSE) == MSGBOX_TICK_OK);
    // A count already at 0 (or below) still ends the box.
    count = 0;
    CHECK(CountdownTick(count, FALSE) == MSGBOX_TICK_OK);
}

namespace {
GameMsgBoxLayout SampleLayout()
{
    GameMsgBoxLayout l;
    l.window = CRect(100, 100, 340, 230);
    l.ok = CRect(40, 80, 100, 100);
    l.cancel = CRect(130, 80, 190, 100);
    l.countdown = CRect(200, 4, 220, 16);
    l.message = CRect(50, 20, 245, 66);
    return l;
}
} // namespace

TEST_CASE("The measured text asks only for its overflow, and only without given extras")
{
    const struct { int extraWidth, extraHeight, text, box, expected; } cases[] = {
        {0, 0, 80, 46, 34}, // taller text: exactly the overflow
        {0, 0, 46, 46, 0},
        {0, 0, 20, 46, 0},
        {30, 0, 80, 46, 0}, // an extra width suppresses measuring
        {0, 12, 80, 46, 12}, // a given extra height stays
    };
    for (const auto& c : cases)
        CHECK(MeasuredExtraHeight(c.extraWidth, c.extraHeight, c.text, c.box) == c.expected);
}

TEST_CASE("Extra height and width move and grow the parts; one button is centred")
{
    GameMsgBoxLayout l = SampleLayout();
    ApplyExtraHeight(l, 34);
    CHECK(l.window == CRect(100, 100, 340, 264));
    CHECK(l.ok == CRect(40, 114, 100, 134));
    CHECK(l.cancel == CRect(130, 114, 190, 134));
    CHECK(l.countdown == CRect(200, 38, 220, 50));
    CHECK(l.message == CRect(50, 20, 245, 100));

    // This works on the layout already grown by 34. The window's right edge goes from 340 to 365
    // and the message widens, while the buttons and the countdown keep their size and move right
    // by the full 25.
    ApplyExtraWidth(l, 25);
    CHECK(l.window == CRect(100, 100, 365, 264));
    CHECK(l.message == CRect(50, 20, 270, 100));
    CHECK(l.countdown == CRect(225, 38, 245, 50));
    CHECK(l.ok == CRect(65, 114, 125, 134));
    CHECK(l.cancel == CRect(155, 114, 215, 134));

    // The window is 265 wide and OK is 60, so the left edge is 205 / 2 = 102, rounded down. It is
    // counted from the window's own left edge, not from the screen.
    CenterSingleButton(l);
    CHECK(l.ok == CRect(102, 114, 162, 134)); // (265 - 60) / 2

    GameMsgBoxLayout same = SampleLayout();
    ApplyExtraHeight(same, 0);
    ApplyExtraWidth(same, 0);
    CHECK(same.window == SampleLayout().window);
    CHECK(same.ok == SampleLayout().ok);
}
