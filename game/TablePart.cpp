/*
 * Holds the process's single pointer to the table pane and answers size, layout and seat questions
 * through it. The pointer is read afresh on each call, so a change through the setter takes effect
 * at once and no instance keeps a stale pane. The chair mapping itself is static arithmetic on its
 * arguments; the member versions only supply my chair.
 */
#include "game/TablePart.h"

namespace {
ITableView* s_pTableView = nullptr;

BOOL IsSeatNumber(int value) { return value >= 0 && value < TABLE_SEATS; }
} // namespace

CTablePart::~CTablePart() = default;

ITableView* CTablePart::GetTableView() { return s_pTableView; }

void CTablePart::SetTableView(ITableView* pView) { s_pTableView = pView; }

int CTablePart::GetViewWidth() const
{
    const ITableView* view = GetTableView();
    return view ? view->GetWidth() : 0;
}

int CTablePart::GetViewHeight() const
{
    const ITableView* view = GetTableView();
    return view ? view->GetHeight() : 0;
}

BOOL CTablePart::IsSmallScreen() const
{
    const ITableView* view = GetTableView();
    return view && view->IsSmallScreen();
}

int CTablePart::ChairToSeat(int chair) const
{
    const ITableView* view = GetTableView();
    return view ? ChairToSeatFor(view->GetChairNo(), chair) : -1;
}

int CTablePart::SeatToChair(int seat) const
{
    const ITableView* view = GetTableView();
    return view ? SeatToChairFor(view->GetChairNo(), seat) : -1;
}

int CTablePart::ChairToSeatFor(int myChair, int chair)
{
    if (!IsSeatNumber(myChair) || !IsSeatNumber(chair))
        return -1;
    // Adding 3 equals subtracting 1 modulo 4 and keeps the left operand of % from going negative:
    // with my chair 2, chair 0 gives (0 - 2 + 3) % 4 = 1.
    return (chair - myChair + 3) % TABLE_SEATS;
}

int CTablePart::SeatToChairFor(int myChair, int seat)
{
    if (!IsSeatNumber(myChair) || !IsSeatNumber(seat))
        return -1;
    // The inverse of ChairToSeatFor: with my chair 2, seat 1 gives (1 + 1 + 2) % 4 = 0.
    return (seat + 1 + myChair) % TABLE_SEATS;
}

int CTablePart::NextSeat(int seat) { return IsSeatNumber(seat) ? (seat + 3) % TABLE_SEATS : -1; }

void CTablePart::GetOtherPair(int seat, int& a, int& b)
{
    if (seat == 0 || seat == 2) {
        a = 1;
        b = 3;
    } else if (seat == 1 || seat == 3) {
        a = 0;
        b = 2;
    }
}

int CTablePart::SeatOrZero(int value) { return value >= 1 && value <= 3 ? value : 0; }
