// The common base of the table's painters and of the table state: the way
// to the table pane, a few layout constants, and the mapping between the
// server's chairs and the screen seats. Seat 3 is me at the bottom, 0 the
// left, 1 the top, 2 the right; the turn passes to the next lower chair, so
// on the screen from seat s to seat s - 1: bottom, right, top, left.
#pragma once

#include "game/TableViewSink.h"

enum {
    TABLE_SEATS = 4,
    SEAT_LEFT = 0,
    SEAT_TOP = 1,
    SEAT_RIGHT = 2,
    SEAT_ME = 3,
};

class CTablePart {
public:
    virtual ~CTablePart();

    // The table pane, null while none is registered. The pane registers
    // itself while it exists (UI thread only).
    static ITableView* GetTableView();
    static void SetTableView(ITableView* pView);

    // The pane's client size; 0 without a pane.
    int GetViewWidth() const;
    int GetViewHeight() const;
    // The compact layout of small screens; FALSE without a pane.
    BOOL IsSmallScreen() const;

    // A seat's name plate.
    static int GetPlateWidth() { return 220; }
    static int GetPlateHeight() { return 24; }
    int GetMarginA() const { return IsSmallScreen() ? 70 : 80; }
    int GetMarginB() const { return IsSmallScreen() ? 10 : 20; }
    static int GetMarginC() { return 10; }

    // With my chair from the pane; -1 without a pane.
    int ChairToSeat(int chair) const;
    int SeatToChair(int seat) const;
    // The mapping for my chair c: chair c is seat 3, c + 1 seat 0, c + 2
    // seat 1, c + 3 seat 2 (mod 4). A chair or seat outside 0..3, or my
    // chair outside 0..3, gives -1.
    static int ChairToSeatFor(int myChair, int chair);
    static int SeatToChairFor(int myChair, int seat);

    // The seat that follows in deal order, (seat + 3) mod 4; -1 for a seat
    // outside 0..3.
    static int NextSeat(int seat);
    // The two seats beside a seat: (1, 3) for seats 0 and 2, (0, 2) for 1 and
    // 3; other values leave a and b unchanged.
    static void GetOtherPair(int seat, int& a, int& b);
    // The value when it is 1, 2 or 3, else 0.
    static int SeatOrZero(int value);
};
