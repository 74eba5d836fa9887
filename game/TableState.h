// The application's copy of the table as the server last described it: the
// status record, a rules object whose status word follows the round, my
// clock-outs in the round, and where the base-score badge goes.
#pragma once

#include "game/BadgeLayout.h"
#include "game/RiloTable.h"
#include "game/TablePart.h"

class CTableState : public CTablePart {
public:
    CTableState();

    const TableStatusRecord& GetRecord() const { return m_record; }
    TableStatusRecord& GetRecord() { return m_record; }
    // Replaces the record whole; FALSE (record unchanged) for a short one.
    BOOL SetRecord(const BYTE* data, int size);

    // A round starts: the start record's fields go to their places in the
    // status record, which gains TABLE_STATUS_PLAYING; every other field
    // stays. The clock-out count starts again.
    void ApplyRoundStart(const StartInfoRecord& start);

    BOOL IsIdle() const { return m_record.dwStatus == 0; }
    BOOL IsFollowing() const { return HasStatus(TABLE_STATUS_FOLLOW); }
    BOOL IsDealtNotStarted() const { return HasStatus(TABLE_STATUS_DEALT) && !HasStatus(TABLE_STATUS_IN_PLAY); }
    BOOL IsInPlay() const { return HasStatus(TABLE_STATUS_IN_PLAY) && !HasStatus(TABLE_STATUS_DEALT); }

    int GetCurrentChair() const { return m_record.nCurrentChair; }
    int GetFirstPlayer() const { return m_record.nFirstPlayer; }
    int GetTurnSeconds() const { return m_record.nTurnSeconds; }
    // Non-zero: repeated clock-outs switch automatic play on.
    int GetClockOutRule() const { return m_record.nStatusValue1; }
    int GetStatusValue2() const { return m_record.nStatusValue2; }
    // No play since the last lead: the turn leads.
    BOOL IsLeadTurn() const { return m_record.nPlaysSinceLead == 0; }

    // The deal ended: play runs.
    void StartPlayStatus();
    // The table is cleared for the next round.
    void ResetStatus();
    // My turn clock reached 0. Unless I watch or the record's clock-out rule
    // is 0, the count grows; from the second clock-out of the round on the
    // pane is told to switch automatic play on.
    void CountClockOut();
    int GetClockOutCount() const { return m_nClockOuts; }

    // The badge with the record's base score; the badge counts as drawn from
    // here on (its y becomes 3).
    void LayoutBadge(BadgeLayout& out);
    int GetBadgeY() const { return m_nBadgeY; }

private:
    BOOL HasStatus(DWORD bit) const { return (m_record.dwStatus & bit) != 0; }

    TableStatusRecord m_record;
    CRiloTable m_rules;
    int m_nBadgeX;
    int m_nBadgeY;
    int m_nBadgeWidth;
    int m_nClockOuts;
};
