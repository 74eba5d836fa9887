/*
 * Spreads as many fixed-width buttons as fit over the width, with equal gaps before, between and
 * after them.
 */
#include "game/OperateLayout.h"

OperateLayout LayoutOperateButtons(int width, int height)
{
    const int w = OPERATE_BUTTON_WIDTH;
    const int away = width + 10;
    OperateLayout layout;
    layout.y = (height - OPERATE_BUTTON_HEIGHT) / 2;
    // All start out of sight, so each branch below places just the buttons that fit.
    for (int& x : layout.x)
        x = away;
    if (width < w) {
        layout.x[OPERATE_EXIT] = 0;
    } else if (width < 2 * w) {
        const int d = (width - w) / 2;
        layout.x[OPERATE_EXIT] = d;
    } else if (width < 3 * w) {
        const int d = (width - 2 * w) / 3;
        layout.x[OPERATE_SETTINGS] = d;
        layout.x[OPERATE_EXIT] = 2 * d + w;
    } else if (width < 4 * w) {
        const int d = (width - 3 * w) / 4;
        layout.x[OPERATE_RULES] = d;
        layout.x[OPERATE_SETTINGS] = 2 * d + w;
        layout.x[OPERATE_EXIT] = 3 * d + 2 * w;
    } else {
        // A width of 300 leaves 80 for five gaps of 16: the buttons start at 16, 87, 158 and 229.
        const int d = (width - 4 * w) / 5;
        layout.x[OPERATE_RULES] = d;
        layout.x[OPERATE_SETTINGS] = 2 * d + w;
        layout.x[OPERATE_SPARE] = 3 * d + 2 * w;
        layout.x[OPERATE_EXIT] = 4 * d + 3 * w;
    }
    return layout;
}
