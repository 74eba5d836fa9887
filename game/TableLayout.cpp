/*
 * Computes each control's rectangle from the client size alone, with no state kept between calls.
 * The turn buttons hang around the middle at a fixed height above the bottom edge, the rest from
 * the corners.
 */
#include "game/TableLayout.h"

namespace {
const int kTurnButtonWidth = 71;
const int kTurnButtonHeight = 30;
const int kIconButton = 24;

RECT At(int left, int top, int width, int height)
{
    RECT rect = {left, top, left + width, top + height};
    return rect;
}

RECT TurnButton(int left, int height) { return At(left, height - 184, kTurnButtonWidth, kTurnButtonHeight); }
} // namespace

void LayoutTableButtons(int w, int h, TableButtonLayout& out)
{
    out.start = TurnButton(w / 2 - 35, h);
    out.pass = TurnButton(w / 2 - 81, h);
    out.play = TurnButton(w / 2 + 10, h);
    out.solo[0] = TurnButton(w / 2 - 126, h);
    out.solo[1] = TurnButton(w / 2 - 35, h);
    out.solo[2] = TurnButton(w / 2 + 55, h);
    out.soloPlay = out.solo[2];
    out.autoPlay = At(0, h - 28, 61, 28);
    out.focus = At(w - 189, 0, 180, 32);
    out.look = At(1, h - 33, 61, 28);
    out.highToLow = At(w - 77, h - 27, kIconButton, kIconButton);
    out.lowToHigh = out.highToLow;
    out.byGroupSize = At(w - 53, h - 27, kIconButton, kIconButton);
    out.nextSuit = At(w - 29, h - 27, kIconButton, kIconButton);
    // This is 295 by 28 pixels; CTablePainter::DrawScene repeats the same numbers for the waiting
    // picture, so both must change together.
    const RECT wait = {w / 2 - 147, 3 * h / 4 - 14, w / 2 + 148, 3 * h / 4 + 14};
    out.soloWait = wait;
    out.resultDialog = At((w - 5 - 220) / 2, (h - 3 - 180) / 2, 220, 180);
}
