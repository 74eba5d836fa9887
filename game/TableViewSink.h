// What the table's portable classes (seat mapping, table state, card area,
// hints) need from the card-table pane. The pane implements it and registers
// itself with CTablePart::SetTableView while it exists; tests and the native
// scripted client give a fake of their own. Facts that belong to the
// application (my chair, watching, the compact layout) come through the pane
// too, so that nothing here reaches for the application object.
#pragma once

#include "afx/afxtypes.h"

// The pane's timer that fades the no-flush banner, and the command that
// switches automatic play on.
enum {
    TABLE_TIMER_BANNER_FADE = 50,
    TABLE_CMD_AUTO_PLAY_ON = 1087,
};

class ITableView {
public:
    // The pane's client size.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // The compact screen layout of small screens.
    virtual BOOL IsSmallScreen() const = 0;
    // I only watch the table (my chair is then the watched player's).
    virtual BOOL IsWatching() const = 0;
    // My chair, 0..3; anything else makes every chair map to no seat.
    virtual int GetChairNo() const = 0;

    // My turn clock runs and the card area accepts my selection for the seat
    // on turn with the turn's leading flag.
    virtual BOOL CanPlaySelection() = 0;

    // Timers and repaints of the pane.
    virtual void KillTimer(UINT id) = 0;
    // Invalidates the rectangle and repaints it at once.
    virtual void RepaintNow(const RECT& rect) = 0;
    // Posts WM_COMMAND with the id to the pane.
    virtual void PostCommand(UINT id) = 0;

protected:
    ~ITableView() = default;
};
