// The seat painter's model: for each screen seat the player's name plate
// (highlighted, ready, marked with the banker colour, the two special-card
// marks) and the one turn clock of the table, with where each of them goes
// on the pane. The pictures and the painting are the table painter's.
#pragma once

#include "afx/AfxGeometry.h"
#include "game/TablePart.h"

enum {
    SEAT_NAME_LENGTH = 32,
    CLOCK_WIDTH = 30,
    CLOCK_HEIGHT = 24,
    CLOCK_DIGIT_WIDTH = 13,
    CLOCK_DIGIT_HEIGHT = 23,
    MARK_WIDTH = 60,
    MARK_HEIGHT = 45,
    READY_WIDTH = 81,
    READY_HEIGHT = 34,
    AUTO_SIGN_WIDTH = 108,
    AUTO_SIGN_HEIGHT = 30,
    FOUR_BUTTONS = 4, // the four-button flag while four first-turn buttons show
};

struct SeatPlate {
    char szName[SEAT_NAME_LENGTH];
    int highlighted;
    int ready;
    int marked;
    int markA; // card 39
    int markB; // card 50
};

// Where the special-card marks of a seat go; only those set are drawn.
struct SeatMarks {
    BOOL bA, bB;
    POINT a, b;
};

// One cell of the clock: the digit's left edge in the digit strip and where
// it goes.
struct ClockDigit {
    int nSourceX;
    POINT at;
};

// What one second of the game clock did.
struct ClockTick {
    BOOL bCounted; // the clock lost a second and is to be repainted
    UINT nSound;   // 0, or the countdown sound of my own turn
    BOOL bExpired; // it reached 0
};

class CSeatState : public CTablePart {
public:
    CSeatState();

    // Names by chair; seat 3 gets my chair's, seat 0 the next chair's and
    // so on. A null name is empty; longer names are cut.
    void LoadPlayers(const char* const* namesByChair);
    void SetSeatName(int seat, LPCSTR name);
    const SeatPlate& GetPlate(int seat) const { return m_aPlates[SeatOrClamp(seat)]; }

    // Marks cleared, highlighted := ready.
    void ResetSeats();
    // ResetSeats, no seat ready, all highlighted, the clock cleared.
    void Reset();
    void SetAllHighlight(BOOL bOn);
    // The chair's seat, or -1 (nothing changed) when the chair has none.
    int SetSeatReady(int chair);
    // The ready picture of a seat on or off; the name highlighted with it.
    void SetSeatReadyOfSeat(int seat, BOOL bReady);
    int SetSeatMarked(int chair, BOOL bOn);
    // The special-card code of a chair: 1 mark A, 2 mark B, 3 both.
    int SetSeatMarks(int chair, int code);
    void SetSeatMarksOfSeat(int seat, BOOL bA, BOOL bB);

    // Geometry on the pane.
    void GetSeatRect(int seat, CRect& out) const;
    void GetClockRect(int seat, CRect& out) const;
    void GetMarks(int seat, SeatMarks& out) const;
    void GetReadyRect(int seat, CRect& out) const;
    // Where the plate's text starts for a text of the given extent in the
    // seat's font, so that it is centred on the plate (the side seats' text
    // runs down on seat 0 and up on seat 2).
    POINT GetNameOrigin(int seat, SIZE extent) const;
    // "name(cards)" while the seat holds cards, else "name".
    void FormatPlateText(int seat, int cards, char* out, int size) const;
    void GetAutoSignRect(CRect& out) const;

    // The four-button flag of the pane moves my clock 30 pixels left.
    void SetFourButtons(int flag) { m_nFourButtons = flag; }

    // The clock.
    void ResetClock();
    void StartClock(int seat, int seconds);
    // The clock of a new round on the first player's seat: counting,
    // visible, countdown sounds and leading all on.
    void StartClockForCurrent(int seat, int seconds);
    void SetClock(int seat, int seconds, BOOL bLeading);
    int GetClockSeat() const { return m_nClockSeat; }
    int GetSeconds() const { return m_nSeconds; }
    void SetSeconds(int seconds) { m_nSeconds = seconds; }
    BOOL IsClockVisible() const { return m_bVisible; }
    BOOL IsCounting() const { return m_bCounting; }
    BOOL HasCountdownSounds() const { return m_bCountdownSounds; }
    BOOL IsLeading() const { return m_bLeading; }
    void SetLeading(BOOL bLeading) { m_bLeading = bLeading; }
    // One second of the game clock: counted only while the clock counts and
    // has seconds left; my own last 3 seconds and the 0 sound.
    ClockTick Tick();
    // The two digits of the seconds (two places, clamped to 0..99); FALSE
    // when the clock is not drawn.
    BOOL GetClockDigits(ClockDigit out[2]) const;

private:
    static int SeatOrClamp(int seat) { return seat >= 0 && seat < TABLE_SEATS ? seat : 0; }
    static BOOL IsSeat(int seat) { return seat >= 0 && seat < TABLE_SEATS; }

    SeatPlate m_aPlates[TABLE_SEATS];
    int m_nSeconds;
    int m_nClockSeat;
    BOOL m_bVisible;
    BOOL m_bCountdownSounds;
    BOOL m_bLeading;
    BOOL m_bCounting;
    int m_nFourButtons;
};
