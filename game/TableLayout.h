// Where the table pane's controls and pictures go for a client size: the
// buttons of a turn and of automatic play, the sort and suit buttons, the
// focus static, the waiting animation and the round-result dialog (the
// automatic-play picture is the seat painter's, CSeatState::GetAutoSignRect).
#pragma once

#include "afx/afxtypes.h"

enum {
    TABLE_HIDDEN_X = -1000, // a hidden button is parked here first
    TABLE_HIDDEN_Y = -100,
};

struct TableButtonLayout {
    RECT start;       // 1046
    RECT pass;        // 1049
    RECT play;        // 1048
    RECT solo[3];     // 1051, 1052, 1053
    RECT soloPlay;    // 1048 beside the first two solo buttons
    RECT autoPlay;    // 1087 and 1088
    RECT focus;       // 1079
    RECT look;        // 1056
    RECT highToLow;   // 1076
    RECT lowToHigh;   // 1075
    RECT byGroupSize; // 1077
    RECT nextSuit;    // 1072
    RECT soloWait;    // the waiting animation
    RECT resultDialog; // in the pane's client coordinates
};

void LayoutTableButtons(int width, int height, TableButtonLayout& out);
