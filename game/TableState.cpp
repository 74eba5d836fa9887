/*
 * Holds the table record and updates it in two ways: SetRecord swaps in a whole new one, while
 * ApplyRoundStart copies in single fields. StartPlayStatus and ResetStatus also write the status
 * word of the rules object, so the two agree after either call.
 */
#include "game/TableState.h"

#include <algorithm>
#include <cstring>

CTableState::CTableState() : m_nBadgeX(0), m_nBadgeY(0), m_nBadgeWidth(160), m_nClockOuts(0)
{
    memset(&m_record, 0, sizeof(m_record));
}

BOOL CTableState::SetRecord(const BYTE* data, int size)
{
    // Read into a local first, so a failed read cannot leave m_record half filled.
    TableStatusRecord record;
    if (!ReadTableStatus(data, size, record))
        return FALSE;
    m_record = record;
    return TRUE;
}

void CTableState::ApplyRoundStart(const StartInfoRecord& start)
{
    m_record.nRound = start.nRound;
    m_record.nBaseDeposit = start.nBaseDeposit;
    m_record.nBaseScore = start.nBaseScore;
    m_record.nCurrentChair = start.nCurrentChair;
    m_record.nDealChair = start.nDealChair;
    m_record.nFirstPlayer = start.nFirstPlayer;
    m_record.nTurnSeconds = start.nTurnSeconds;
    m_record.nStatusValue1 = start.nStatusValue1;
    m_record.nStatusValue2 = start.nStatusValue2;
    m_record.bOption4000 = start.bOption4000;
    m_record.nSoloChair = start.nSoloChair;
    std::copy(start.anOwnCards, start.anOwnCards + RILO_HAND, m_record.anOwnCards);
    // Or-ed in, so status bits that were already set survive the start of the round.
    m_record.dwStatus |= TABLE_STATUS_PLAYING;
    m_nClockOuts = 0;
}

void CTableState::StartPlayStatus()
{
    m_record.dwStatus = m_rules.SetStatus(TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY);
}

void CTableState::ResetStatus()
{
    m_rules.SetStatusWord(0);
    m_record.dwStatus = 0;
}

void CTableState::CountClockOut()
{
    ITableView* view = GetTableView();
    if (!view || view->IsWatching() || m_record.nStatusValue1 == 0)
        return;
    // The first clock-out makes the count 1 and posts nothing; the second makes it 2 and posts, as
    // does each later one.
    if (++m_nClockOuts > 1)
        view->PostCommand(TABLE_CMD_AUTO_PLAY_ON);
}

void CTableState::LayoutBadge(BadgeLayout& out)
{
    m_nBadgeY = 3;
    ::LayoutBadge(m_nBadgeX, m_nBadgeY, m_nBadgeWidth, m_record.nBaseScore, out);
}
