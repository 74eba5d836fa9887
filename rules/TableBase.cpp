#include "rules/TableBase.h"

#include "rules/TableHelpers.h"

#include <algorithm>
#include <cstring>

namespace {
template <class T, size_t N>
void Clear(T (&values)[N])
{
    std::fill(values, values + N, T());
}
} // namespace

CTableBase::CTableBase(int recordTag, int grade, int levelScale, int chairCount, DWORD options, int kept,
    int actionLimit)
    : m_nRecordTag(recordTag), m_nGrade(grade), m_nLevelScale(levelScale),
      m_nChairCount(std::min(std::max(chairCount, 1), static_cast<int>(TABLE_MAX_CHAIRS))), m_dwOptions(options),
      m_nKept(kept), m_nActionLimit(actionLimit)
{
    CTableBase::Reset(TRUE);
}

CTableBase::~CTableBase() { CTableBase::Reset(TRUE); }

void CTableBase::ResetUsers()
{
    for (auto& entry : m_mapUsers)
        delete entry.second;
    m_mapUsers.clear();
    for (auto& visitors : m_amapVisitors)
        visitors.clear();
    Clear(m_apPlayer);
    Clear(m_anChairValue);
    Clear(m_adwChairOptions);
    Clear(m_adwChairFlags);
}

// What both the full reset and ResetGame clear of the game.
void CTableBase::ClearGameState()
{
    m_bAllOption2 = m_bDepositGame = m_bAllOption4000 = FALSE;
    Clear(m_anFurther);
    m_nBaseScore = m_nBaseDeposit = 0;
    memset(&m_params, 0, sizeof(m_params));
    m_nStage = m_nRound = m_nBanker = 0;
}

void CTableBase::ClearStoredResult()
{
    m_aStoredResult.clear();
    m_nStoredResultTag = -1;
    m_nStoredResultExtra = 0;
}

void CTableBase::Reset(BOOL bFull)
{
    const DWORD now = TableTickCount();
    if (bFull) {
        ResetUsers();
        ClearGameState();
        std::fill(m_anGroup, m_anGroup + TABLE_MAX_CHAIRS, -1);
        m_dwPrevResultFlags = 0;
        Clear(m_adwActionTick);
        m_dwResetTick = now;
    }
    Clear(m_szGameId);
    Clear(m_anDice);
    m_dwStatus = 0;
    m_dwStatusTick = now;
    m_nCurrentChair = -1;
    m_dwTurnTick = m_dwTurnStartTick = m_dwGameStartTick = 0;
    Clear(m_anChairV1);
    Clear(m_anTurnTime);
    Clear(m_anChairV2);
    Clear(m_anChairV3);
    Clear(m_anChairV4);
    Clear(m_anChairMarks);
    m_nResultKind = 0;
    Clear(m_anResultA);
    Clear(m_anResultB);
    Clear(m_anActionCount);
    ClearStoredResult();
}

void CTableBase::ResetAll() { Reset(TRUE); }

void CTableBase::ResetGame()
{
    const DWORD now = TableTickCount();
    ClearGameState();
    m_dwPrevResultFlags = 0;
    m_dwStatus = 0;
    m_dwStatusTick = now;
    m_nCurrentChair = -1;
    m_dwTurnTick = m_dwTurnStartTick = m_dwGameStartTick = 0;
    m_nResultKind = 0;
    ClearStoredResult();
    m_dwResetTick = now;
}

BOOL CTableBase::IsValidChair(int chair) const { return chair >= 0 && chair < m_nChairCount; }

int CTableBase::GetCurrentChair() const { return m_nCurrentChair; }

int CTableBase::SetCurrentChair(int chair)
{
    if (chair != -1 && !IsValidChair(chair))
        return -1;
    if (chair == m_nCurrentChair)
        return chair;
    const DWORD now = TableTickCount();
    if (m_nCurrentChair != -1 && m_dwTurnStartTick != 0)
        m_anTurnTime[m_nCurrentChair] += static_cast<int>(now - m_dwTurnStartTick);
    m_nCurrentChair = chair;
    m_dwTurnTick = m_dwTurnStartTick = now;
    return chair;
}

void CTableBase::StampTurn() { m_dwTurnTick = TableTickCount(); }

int CTableBase::GetNextChair(int chair) const
{
    const int n = m_nChairCount;
    return (chair % n + 2 * n - 1) % n;
}

int CTableBase::GetPrevChair(int chair) const
{
    const int n = m_nChairCount;
    return (chair % n + n + 1) % n;
}

DWORD CTableBase::SetStatus(DWORD bits) { return SetStatusWord(m_dwStatus | bits); }

DWORD CTableBase::ClearStatus(DWORD bits) { return SetStatusWord(m_dwStatus & ~bits); }

DWORD CTableBase::SetStatusWord(DWORD word)
{
    m_dwStatus = word;
    m_dwStatusTick = TableTickCount();
    return m_dwStatus;
}

BOOL CTableBase::IsIdle() const { return (m_dwStatus & TABLE_STATUS_PLAYING) == 0; }

BOOL CTableBase::IsPlaying(int a, int b) const { return (m_dwStatus & TABLE_STATUS_PLAYING) != 0; }

DWORD CTableBase::SetHeld() { return SetStatus(TABLE_STATUS_HELD); }

DWORD CTableBase::ClearHeld() { return ClearStatus(TABLE_STATUS_HELD); }
