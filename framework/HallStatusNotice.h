// The notice by which the client tells the hall how its stay ended: sent as
// WM_COPYDATA 2 (5 when the connection was lost during a round) after a
// failed start and when the frame closes. 47 little-endian ints.
#pragma once

#include "afx/afxtypes.h"
#include "framework/HandOff.h"

enum {
    HALL_STATUS_NOTICE_SIZE = 188,
    COPYDATA_GAME_STATUS = 2,
    COPYDATA_GAME_DROPPED = 5,
};

struct HallStatusFacts {
    DWORD window;     // the frame's window on close; 0 after a failed start
    int neededMajor;  // 0 unless the server asked for a newer client
    int neededMinor;
    BOOL gameDropped; // the connection was lost while a round ran
};

// Fills the 188 bytes of out.
void FormatHallStatusNotice(const HandOffRecord& record, const HallStatusFacts& facts, BYTE* out);
