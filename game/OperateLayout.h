// Where the operation pane puts its four buttons for its size: the rules,
// the settings, the button without a function and the exit button, each
// 55 x 36 and centred in the height. The narrower the pane, the fewer fit:
// the exit button stays longest, the button without a function goes first.
// A button that does not fit stands just right of the pane, out of sight.
#pragma once

enum {
    OPERATE_RULES = 0,
    OPERATE_SETTINGS = 1,
    OPERATE_SPARE = 2,
    OPERATE_EXIT = 3,
    OPERATE_BUTTONS = 4,
    OPERATE_BUTTON_WIDTH = 55,
    OPERATE_BUTTON_HEIGHT = 36,
};

struct OperateLayout {
    int y;
    int x[OPERATE_BUTTONS]; // by OPERATE_RULES..OPERATE_EXIT
};

OperateLayout LayoutOperateButtons(int width, int height);
