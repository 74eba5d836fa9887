/*
 * Keeps the name and flags of each seat's plate and the state of one turn clock, and works out
 * from the view's size where plates, marks, signs, names and clock digits go. Methods that take a
 * chair first turn it into a seat as this player sees the table, and hand that seat back, negative
 * if there is none. The plate rectangle is the base for most other positions. The clock has to be
 * started as counting before ticks change it, and its digits are read from the same state.
 */
#include "game/SeatState.h"

#include "game/TableSounds.h"

#include <cstdio>
#include <cstring>

namespace {
// Distance from the middle of the view back to the start of a plate's long side, so a plate 220
// long is centred.
const int kPlateHalf = 110;
const int kClockSeatTopY = 102;
const int kLastSoundedSecond = 3;
} // namespace

CSeatState::CSeatState() : m_nFourButtons(0)
{
    memset(m_aPlates, 0, sizeof(m_aPlates));
    ResetClock();
}

void CSeatState::SetSeatName(int seat, LPCSTR name)
{
    if (!IsSeat(seat))
        return;
    // A null name is stored as empty, and one too long for the plate is cut but still terminated.
    snprintf(m_aPlates[seat].szName, sizeof(m_aPlates[seat].szName), "%s", name ? name : "");
}

void CSeatState::LoadPlayers(const char* const* namesByChair)
{
    const ITableView* view = GetTableView();
    const int myChair = view ? view->GetChairNo() : -1;
    for (int seat = 0; seat < TABLE_SEATS; ++seat) {
        const int chair = SeatToChairFor(myChair, seat);
        // A seat without a chair gets an empty name, so no earlier player's name stays on its
        // plate.
        SetSeatName(seat, chair >= 0 && namesByChair ? namesByChair[chair] : "");
    }
}

void CSeatState::ResetSeats()
{
    for (SeatPlate& plate : m_aPlates) {
        plate.marked = 0;
        plate.markA = 0;
        plate.markB = 0;
        // The highlight falls back to the ready flag, so seats already ready stay lit.
        plate.highlighted = plate.ready;
    }
}

void CSeatState::Reset()
{
    ResetSeats();
    for (SeatPlate& plate : m_aPlates)
        plate.ready = 0;
    // This must follow ResetSeats, which sets the highlight from ready; all plates end up lit
    // though none is ready.
    SetAllHighlight(TRUE);
    ResetClock();
}

void CSeatState::SetAllHighlight(BOOL bOn)
{
    for (SeatPlate& plate : m_aPlates)
        plate.highlighted = bOn ? 1 : 0;
}

int CSeatState::SetSeatReady(int chair)
{
    const int seat = ChairToSeat(chair);
    if (seat < 0)
        return -1;
    m_aPlates[seat].highlighted = 1;
    m_aPlates[seat].ready = 1;
    return seat;
}

void CSeatState::SetSeatReadyOfSeat(int seat, BOOL bReady)
{
    if (!IsSeat(seat))
        return;
    m_aPlates[seat].ready = bReady ? 1 : 0;
    // Taking ready back leaves the highlight as it was.
    if (bReady)
        m_aPlates[seat].highlighted = 1;
}

int CSeatState::SetSeatMarked(int chair, BOOL bOn)
{
    const int seat = ChairToSeat(chair);
    if (seat >= 0)
        m_aPlates[seat].marked = bOn ? 1 : 0;
    return seat;
}

int CSeatState::SetSeatMarks(int chair, int code)
{
    const int seat = ChairToSeat(chair);
    // Bit 0 is mark A and bit 1 mark B: code 2 shows B alone, 3 both, and 0 clears them.
    if (seat >= 0)
        SetSeatMarksOfSeat(seat, (code & 1) != 0, (code & 2) != 0);
    return seat;
}

void CSeatState::SetSeatMarksOfSeat(int seat, BOOL bA, BOOL bB)
{
    if (!IsSeat(seat))
        return;
    m_aPlates[seat].markA = bA ? 1 : 0;
    m_aPlates[seat].markB = bB ? 1 : 0;
}

// ---- geometry

void CSeatState::GetSeatRect(int seat, CRect& out) const
{
    const int w = GetViewWidth();
    const int h = GetViewHeight();
    const int pw = GetPlateWidth();
    const int ph = GetPlateHeight();
    const int sideTop = h / 2 - kPlateHalf - GetMarginB();
    switch (seat) {
    case SEAT_LEFT:
        // The side plates stand upright, so the plate's height is the width here and its width
        // runs down the screen.
        out.SetRect(0, sideTop, ph, sideTop + pw);
        break;
    case SEAT_TOP:
        out.SetRect(w / 2 - kPlateHalf, 0, w / 2 - kPlateHalf + pw, ph);
        break;
    case SEAT_RIGHT:
        out.SetRect(w - ph, sideTop, w, sideTop + pw);
        break;
    case SEAT_ME:
        out.SetRect(w / 2 - kPlateHalf, h - ph, w / 2 - kPlateHalf + pw, h);
        break;
    default:
        out.SetRectEmpty();
        break;
    }
}

void CSeatState::GetClockRect(int seat, CRect& out) const
{
    const int w = GetViewWidth();
    const int h = GetViewHeight();
    const int c = GetMarginC();
    const int sideTop = h / 2 - GetMarginB() - 12;
    int left = 0;
    int top = 0;
    switch (seat) {
    case SEAT_LEFT:
        left = c + 92;
        top = sideTop;
        break;
    case SEAT_TOP: {
        CRect plate;
        GetSeatRect(SEAT_TOP, plate);
        left = plate.left + 95;
        top = kClockSeatTopY;
        break;
    }
    case SEAT_RIGHT:
        left = w - c - 92 - CLOCK_WIDTH;
        top = sideTop;
        break;
    case SEAT_ME:
        // A fourth button needs room, so the clock moves 30 further left: in a view 800 wide it
        // starts at 193 instead of 223.
        left = w / 2 - 177 - (m_nFourButtons == FOUR_BUTTONS ? 30 : 0);
        top = h - 180;
        break;
    default:
        out.SetRectEmpty();
        return;
    }
    out.SetRect(left, top, left + CLOCK_WIDTH, top + CLOCK_HEIGHT);
}

void CSeatState::GetMarks(int seat, SeatMarks& out) const
{
    out = SeatMarks();
    if (!IsSeat(seat))
        return;
    const SeatPlate& plate = m_aPlates[seat];
    CRect r;
    GetSeatRect(seat, r);
    POINT first = {0, 0};
    switch (seat) {
    case SEAT_LEFT:
        first = {r.right, r.top - MARK_HEIGHT};
        break;
    case SEAT_TOP:
        first = {r.right, r.bottom + 10};
        break;
    case SEAT_RIGHT:
        // These marks lie left of the plate, so the start moves another 60 away when B is shown
        // too.
        first = {r.left - (plate.markB ? 120 : 60), r.top - MARK_HEIGHT};
        break;
    default:
        first = {r.left - (plate.markB ? 140 : 80), r.bottom - MARK_HEIGHT};
        break;
    }
    out.bA = plate.markA != 0;
    out.bB = plate.markB != 0;
    out.a = first;
    out.b = first;
    // B stands 55 right of A when both show. Without A, the right and own seats undo the extra 60
    // taken for B: on the right, r.left - 120 + 60 puts B at r.left - 60, just where A alone would
    // be. The other two seats put B in A's place.
    if (out.bA)
        out.b.x = first.x + 55;
    else if (seat == SEAT_RIGHT || seat == SEAT_ME)
        out.b.x = first.x + 60;
}

void CSeatState::GetReadyRect(int seat, CRect& out) const
{
    CRect r;
    GetSeatRect(seat, r);
    const int centre = r.left + r.Width() / 2;
    const int middle = r.top + r.Height() / 2 - 17;
    POINT at = {0, 0};
    switch (seat) {
    case SEAT_LEFT:
        at = {r.right + 40, middle};
        break;
    case SEAT_TOP:
        at = {centre - 40, r.bottom + 68};
        break;
    case SEAT_RIGHT:
        at = {r.left - 121, middle};
        break;
    case SEAT_ME:
        // The sign sits closer to the plate on a small screen.
        at = {centre - 40, r.top - (IsSmallScreen() ? 97 : 165)};
        break;
    default:
        out.SetRectEmpty();
        return;
    }
    out.SetRect(at.x, at.y, at.x + READY_WIDTH, at.y + READY_HEIGHT);
}

POINT CSeatState::GetNameOrigin(int seat, SIZE extent) const
{
    const int w = GetViewWidth();
    const int h = GetViewHeight();
    const int ph = GetPlateHeight();
    CRect r;
    GetSeatRect(seat, r);
    switch (seat) {
    case SEAT_LEFT:
        // Names on the side plates run along the vertical, so extent.cx shifts y and extent.cy
        // shifts x. The left name starts above the plate's middle and the right one below it,
        // which suits text turned a quarter in opposite directions. With ph 40 and extent.cy 16, x
        // is 28, the far edge of a band from 12 to 28 centred across the plate.
        return {(ph + extent.cy) / 2, r.bottom - kPlateHalf - extent.cx / 2};
    case SEAT_TOP:
        return {r.left + (GetPlateWidth() - extent.cx) / 2, r.top + (ph - extent.cy) / 2};
    case SEAT_RIGHT:
        return {w - (ph + extent.cy) / 2, r.bottom - kPlateHalf + extent.cx / 2};
    case SEAT_ME:
        return {(w - extent.cx) / 2, h - (ph + extent.cy) / 2};
    default:
        return {0, 0};
    }
}

void CSeatState::FormatPlateText(int seat, int cards, char* out, int size) const
{
    if (!out || size <= 0)
        return;
    const char* name = GetPlate(seat).szName;
    if (!IsSeat(seat))
        name = "";
    // The count is added only while cards are held: 13 cards give "name(13)", 0 just the name.
    // Text beyond size is cut.
    if (cards > 0)
        snprintf(out, size, "%s(%d)", name, cards);
    else
        snprintf(out, size, "%s", name);
}

void CSeatState::GetAutoSignRect(CRect& out) const
{
    const int left = (GetViewWidth() - AUTO_SIGN_WIDTH) / 2;
    const int top = (GetViewHeight() - AUTO_SIGN_HEIGHT) / 2;
    out.SetRect(left, top, left + AUTO_SIGN_WIDTH, top + AUTO_SIGN_HEIGHT);
}

// ---- the clock

void CSeatState::ResetClock()
{
    m_nSeconds = 0;
    m_nClockSeat = 0;
    m_bVisible = FALSE;
    m_bCountdownSounds = FALSE;
    m_bLeading = FALSE;
    m_bCounting = FALSE;
}

void CSeatState::StartClock(int seat, int seconds)
{
    // The counting flag is left alone: after ResetClock this clock stands still, while a countdown
    // already running goes on with the new seat and seconds.
    m_bVisible = TRUE;
    m_nClockSeat = seat;
    m_nSeconds = seconds;
}

void CSeatState::StartClockForCurrent(int seat, int seconds)
{
    m_bCounting = TRUE;
    m_bVisible = TRUE;
    m_bCountdownSounds = TRUE;
    m_bLeading = TRUE;
    m_nClockSeat = seat;
    m_nSeconds = seconds;
}

void CSeatState::SetClock(int seat, int seconds, BOOL bLeading)
{
    StartClockForCurrent(seat, seconds);
    // StartClockForCurrent sets the flag to TRUE, so the caller's value has to be stored after it.
    m_bLeading = bLeading;
}

ClockTick CSeatState::Tick()
{
    ClockTick tick = {FALSE, SOUND_NONE, FALSE};
    // A clock at 0 is no longer counted, so expiry is reported once, by the tick that goes from 1
    // to 0.
    if (!m_bCounting || m_nSeconds <= 0)
        return tick;
    --m_nSeconds;
    tick.bCounted = TRUE;
    // The seconds are already lowered here: a clock started at 5 stays silent at 4, then sounds at
    // 3, 2, 1 and 0, each with its own sound id, and only on the player's own turn.
    if (m_bCountdownSounds && m_nClockSeat == SEAT_ME && m_nSeconds <= kLastSoundedSecond)
        tick.nSound = SOUND_COUNTDOWN + m_nSeconds;
    tick.bExpired = m_nSeconds == 0;
    return tick;
}

BOOL CSeatState::GetClockDigits(ClockDigit out[2]) const
{
    if (!m_bVisible)
        return FALSE;
    // Two digits are all there is room for, so 120 seconds show as 99 while the count itself is
    // unchanged.
    const int seconds = m_nSeconds < 0 ? 0 : m_nSeconds > 99 ? 99 : m_nSeconds;
    CRect r;
    GetClockRect(m_nClockSeat, r);
    const int digits[2] = {seconds / 10, seconds % 10};
    for (int i = 0; i < 2; ++i) {
        // The digit images lie side by side in the source, so a 7 begins seven digit widths in.
        out[i].nSourceX = CLOCK_DIGIT_WIDTH * digits[i];
        out[i].at = {r.left + 14 * i, r.top};
    }
    return TRUE;
}
