/*
 * Keeps one table's seats, users, turn clock and result, and supplies the default rules that a
 * game's own table class builds on. StartGame checks the seated players, fixes the base score and
 * deposit, then picks the banker, first turn and groups. EndGame composes a result record from the
 * per-chair result arrays, settles the deposits, writes the outcome to the users and serialises
 * the record into the caller's buffer. ApplyPreviousResult then carries banker, stage and flags
 * over into the next game. Nearly everything is an array indexed by chair, of which the first
 * m_nChairCount entries take part.
 */
#include "rules/TableBase.h"

#include "foundation/Helpers.h"
#include "rules/RecordReader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

namespace {
// The array length is deduced from the argument, so the whole array is cleared and a plain pointer
// does not compile. T() makes numbers 0 and pointers null.
template <class T, size_t N>
void Clear(T (&values)[N])
{
    std::fill(values, values + N, T());
}
} // namespace

// The chair count is clamped to 1..TABLE_MAX_CHAIRS because the neighbour functions divide by it
// and loops up to it index arrays of TABLE_MAX_CHAIRS entries. A request for 0 chairs gives a
// table of one.
CTableBase::CTableBase(int recordTag, int grade, int levelScale, int chairCount, DWORD options, int kept,
    int actionLimit)
    : m_nRecordTag(recordTag), m_nGrade(grade), m_nLevelScale(levelScale),
      m_nChairCount(std::min(std::max(chairCount, 1), static_cast<int>(TABLE_MAX_CHAIRS))), m_dwOptions(options),
      m_nKept(kept), m_nActionLimit(actionLimit)
{
    // The qualified call runs this class's reset, since no derived part exists yet. It gives the
    // members missing from the initialiser list their first values.
    CTableBase::Reset(TRUE);
}

// The derived part is already gone here, so only the base reset can run; its full form deletes the
// users still in the map.
CTableBase::~CTableBase() { CTableBase::Reset(TRUE); }

// m_mapUsers owns the TableUser objects, while m_apPlayer and the visitor maps merely point at
// them. All three are emptied together so that no pointer outlives its user.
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

// The tag is -1 while no result is stored, and ReplayStoredResult takes the empty byte vector as
// its sign that there is nothing to replay.
void CTableBase::ClearStoredResult()
{
    m_aStoredResult.clear();
    m_nStoredResultTag = -1;
    m_nStoredResultExtra = 0;
}

// A full reset also deletes the users and clears groups, parameters, stage, round and banker. The
// partial form clears just what belongs to one game, so the same players can go on: the banker and
// stage that ApplyPreviousResult sets shortly before calling it survive.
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
    // -1 means that nobody has the turn. SetCurrentChair relies on it to know that there is no
    // earlier chair to charge time to.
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

// Unlike Reset(FALSE), this clears round, stage, banker and parameters but leaves users, groups
// and the per-chair arrays such as marks and turn times as they are.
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

// Hands the turn over and charges the elapsed ticks to the chair that had it. With chair 2 on turn
// since tick 1000 and a change at 4500, m_anTurnTime[2] grows by 3500. Passing -1 ends the turn
// without a successor; an invalid chair also returns -1 but changes nothing.
int CTableBase::SetCurrentChair(int chair)
{
    if (chair != -1 && !IsValidChair(chair))
        return -1;
    // Setting the same chair again must not restart its clock, so this returns before either tick
    // is touched.
    if (chair == m_nCurrentChair)
        return chair;
    const DWORD now = TableTickCount();
    // Unsigned subtraction gives the right span even if the tick counter wrapped during the turn.
    if (m_nCurrentChair != -1 && m_dwTurnStartTick != 0)
        m_anTurnTime[m_nCurrentChair] += static_cast<int>(now - m_dwTurnStartTick);
    m_nCurrentChair = chair;
    m_dwTurnTick = m_dwTurnStartTick = now;
    return chair;
}

// Renews just the tick that ResolveActingChair measures its timeout from. m_dwTurnStartTick stays,
// so the time charged to the chair still counts from the start of its turn.
void CTableBase::StampTurn() { m_dwTurnTick = TableTickCount(); }

// The next chair is the one with the lower number, wrapping at 0: with four chairs, 0 gives (0 + 8
// - 1) % 4 = 3. Adding 2n keeps the sum positive even when chair % n is negative.
int CTableBase::GetNextChair(int chair) const
{
    const int n = m_nChairCount;
    return (chair % n + 2 * n - 1) % n;
}

// The opposite step, towards higher numbers: with four chairs, 3 gives (3 + 4 + 1) % 4 = 0.
int CTableBase::GetPrevChair(int chair) const
{
    const int n = m_nChairCount;
    return (chair % n + n + 1) % n;
}

DWORD CTableBase::SetStatus(DWORD bits) { return SetStatusWord(m_dwStatus | bits); }

DWORD CTableBase::ClearStatus(DWORD bits) { return SetStatusWord(m_dwStatus & ~bits); }

// SetStatus and ClearStatus both end here, so m_dwStatusTick is renewed on each such call, even if
// the word comes out unchanged.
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

void CTableBase::Reserved() {}

// Empties everything kept for one chair but deletes no user: the object is owned by m_mapUsers and
// has to be removed there separately.
void CTableBase::ClearChair(int chair)
{
    if (!IsValidChair(chair))
        return;
    m_amapVisitors[chair].clear();
    m_apPlayer[chair] = nullptr;
    m_anGroup[chair] = -1;
    m_anChairValue[chair] = 0;
    m_adwChairOptions[chair] = m_adwChairFlags[chair] = 0;
    m_adwActionTick[chair] = 0;
    m_anChairV1[chair] = m_anTurnTime[chair] = m_anChairV2[chair] = 0;
    m_anChairV3[chair] = m_anChairV4[chair] = m_anChairMarks[chair] = 0;
    m_anResultA[chair] = m_anResultB[chair] = m_anActionCount[chair] = 0;
}

// The object is about to be deleted: no chair or visitor map may keep it.
void CTableBase::DropReferences(const TableUser* user)
{
    for (int chair = 0; chair < TABLE_MAX_CHAIRS; ++chair) {
        if (m_apPlayer[chair] == user)
            m_apPlayer[chair] = nullptr;
        CTableUserMap& visitors = m_amapVisitors[chair];
        // erase returns the iterator after the removed entry, so the loop advances either by that
        // or by std::next; incrementing an erased iterator would be undefined.
        for (auto it = visitors.begin(); it != visitors.end();)
            it = it->second == user ? visitors.erase(it) : std::next(it);
    }
}

// Takes the user out of the table and deletes it. The visitor entry of the given chair is erased
// by id as well, which also covers an id that m_mapUsers does not know; an invalid chair skips
// that step.
void CTableBase::RemoveUser(int userId, int chair)
{
    const auto found = m_mapUsers.find(userId);
    if (found != m_mapUsers.end()) {
        TableUser* user = found->second;
        m_mapUsers.erase(found);
        // This has to come before the delete, while a seat or visitor map may still hold the
        // pointer.
        DropReferences(user);
        delete user;
    }
    if (IsValidChair(chair))
        m_amapVisitors[chair].erase(userId);
}

// Ends the user's visits at all chairs. Without bDelete the object stays in m_mapUsers and remains
// owned by the table.
void CTableBase::RemoveVisitor(int userId, BOOL bDelete)
{
    if (bDelete) {
        const auto found = m_mapUsers.find(userId);
        if (found != m_mapUsers.end()) {
            TableUser* user = found->second;
            m_mapUsers.erase(found);
            DropReferences(user);
            delete user;
        }
    }
    for (auto& visitors : m_amapVisitors)
        visitors.erase(userId);
}

// Frees the user's seat and returns its number, or -1 if the user had none. The user leaves
// m_mapUsers in either case; without bDelete the object is not destroyed, and the table gives up
// its ownership.
int CTableBase::LeaveChair(int userId, BOOL bDelete)
{
    int chair = -1;
    // The seat is looked up first because the comparison reads nUserId from the object, which may
    // be deleted further down. The search stops at the first match.
    for (int c = 0; c < TABLE_MAX_CHAIRS && chair < 0; ++c) {
        if (m_apPlayer[c] && m_apPlayer[c]->nUserId == userId) {
            m_apPlayer[c] = nullptr;
            chair = c;
        }
    }
    const auto found = m_mapUsers.find(userId);
    if (found != m_mapUsers.end()) {
        TableUser* user = found->second;
        m_mapUsers.erase(found);
        if (bDelete) {
            DropReferences(user);
            delete user;
        }
    }
    if (chair < 0)
        return -1;
    // Runs after the user is gone, which works because ClearChair overwrites the seat pointer
    // without following it.
    ClearChair(chair);
    return chair;
}

BOOL CTableBase::IsPlayer(int userId) const { return FindPlayer(userId) != nullptr; }

BOOL CTableBase::IsVisitor(int userId) const { return FindVisitor(userId) != nullptr; }

// Player or visitor is decided by the user's own nVisitor field, not by having a seat, so a user
// who is in the map but not seated still counts as a player when it is 0.
TableUser* CTableBase::FindPlayer(int userId) const
{
    const auto found = m_mapUsers.find(userId);
    return found != m_mapUsers.end() && found->second->nVisitor == 0 ? found->second : nullptr;
}

TableUser* CTableBase::FindVisitor(int userId) const
{
    const auto found = m_mapUsers.find(userId);
    return found != m_mapUsers.end() && found->second->nVisitor != 0 ? found->second : nullptr;
}

// ---- game start

int CTableBase::SetupRound()
{
    m_nBanker = DecideBanker();
    return m_nBanker;
}

int CTableBase::OnRoundSetUp() { return 1; }

int CTableBase::ThrowDice()
{
    RollDice(m_anDice[0], m_anDice[1], 0);
    RollDice(m_anDice[2], m_anDice[3], 1);
    return 1;
}

// Starts a game and returns 1, or a START_ERR code with failChair naming the chair at fault;
// failChair stays -1 when the table's own game limit is the reason. All seats must be taken, and
// the checks run in a fixed order: deposit, lowest score, highest score, games per player, games
// per table. Dice, banker and turn are touched only after all of them pass.
int CTableBase::StartGame(int& failChair, int depositParam, int minDeposit, int feeRate, int lossCap,
    int lossFeePercent, int maxWin, int stakeMode, int stakeCap, int depositCap, int timeLimit, int baseScore,
    int scoreLow, int scoreHigh, int playerGameLimit, int tableGameLimit)
{
    failChair = -1;
    const int n = m_nChairCount;
    // Later steps dereference m_apPlayer[chair] without a test, so an empty seat has to end the
    // start here.
    for (int chair = 0; chair < n; ++chair) {
        if (!m_apPlayer[chair]) {
            failChair = chair;
            return START_ERR_EMPTY_CHAIR;
        }
    }
    ++m_nRound;
    m_dwGameStartTick = TableTickCount();
    m_nBaseScore = GetBaseScore(baseScore);
    m_bAllOption2 = AllHaveBit2(m_adwChairOptions, n);
    m_bDepositGame = AllHaveBit4(m_adwChairOptions, n);
    m_bAllOption4000 = AllHaveBit4000(m_adwChairOptions, n);
    // Must be filled before ComputeBaseDeposit, which reads the stake mode and both caps from
    // m_params rather than from arguments.
    m_params = {depositParam, minDeposit, feeRate, lossCap, lossFeePercent, maxWin, stakeMode, stakeCap,
        depositCap, timeLimit, scoreLow, scoreHigh};

    // The first chair in chair order that fails a check is reported.
    auto fail = [&](int code, auto failing) {
        for (int chair = 0; chair < n; ++chair) {
            if (failing(*m_apPlayer[chair])) {
                failChair = chair;
                return code;
            }
        }
        return 0;
    };
    int code = 0;
    // Without a deposit game, or with the option that turns the check off, the base deposit is not
    // computed here and no deposit is compared.
    if (m_bDepositGame && !HasOption(TABLE_OPTION_NO_DEPOSIT_CHECK)) {
        m_nBaseDeposit = ComputeBaseDeposit(depositParam);
        code = fail(START_ERR_DEPOSIT_LOW, [&](const TableUser& u) { return u.nDeposit < minDeposit; });
    }
    if (code == 0)
        code = fail(START_ERR_SCORE_LOW, [&](const TableUser& u) { return u.nScore < scoreLow; });
    if (code == 0)
        code = fail(START_ERR_SCORE_HIGH, [&](const TableUser& u) { return u.nScore > scoreHigh; });
    // Counters raised before a failing chair stay raised.
    if (code == 0)
        code = fail(START_ERR_PLAYER_GAMES, [&](TableUser& u) { return ++u.nGames > playerGameLimit; });
    if (code != 0)
        return code;
    if (m_nRound > tableGameLimit)
        return START_ERR_TABLE_GAMES;

    // The order matters from here on: the dice lie ready before the banker is decided,
    // SetFirstTurn gives the turn to that banker, and GetStage looks at the round number raised
    // above.
    ThrowDice();
    SetupRound();
    OnRoundSetUp();
    BeginPlaying();
    SetFirstTurn();
    AssignGroups();
    GetStage();
    m_szGameId[0] = '\0';
    MakeRandomId(m_szGameId);
    return 1;
}

// Prepares the next game from the bytes of the last result. Banker, stage and flags are read first
// and survive because Reset(FALSE) keeps them; a full reset at the end would wipe them along with
// the users.
int CTableBase::ApplyPreviousResult(const BYTE* result, int size)
{
    m_nBanker = DecideNextBanker(result, size);
    OnPreviousResult(result, size);
    AdvanceStage(result, size);
    m_dwPrevResultFlags = GetResultFlagsOf(result, size);
    Reset(FALSE);
    return 1;
}

// Adds its bit without disturbing the chair's other marks, such as the ready mark that
// CollectReadyPlayers tests. An invalid chair is returned unchanged and marks nothing.
int CTableBase::MarkChair(int chair)
{
    if (IsValidChair(chair))
        m_anChairMarks[chair] |= CHAIR_MARK_2;
    return chair;
}

// ---- records

int CTableBase::GetTableInfoSize() const { return TABLE_INFO_BASE_SIZE; }

// Returns 1 when the complete record was written and 0 otherwise. A buffer that is too small is
// left untouched; a larger one is zeroed over its full size, so the bytes behind the record are
// defined too.
int CTableBase::FillTableInfo(BYTE* out, int size, int chair, BOOL bNoCards) const
{
    const int bytes = GetTableInfoSize();
    if (!out || size < bytes)
        return 0;
    memset(out, 0, static_cast<size_t>(size));
    TableInfoRecord record;
    memset(&record, 0, sizeof(record));
    ComposeTableInfo(record, chair, bNoCards);
    return WriteTableInfo(record, out, bytes) == bytes ? 1 : 0;
}

void CTableBase::ComposeTableInfo(TableInfoRecord& out, int chair, BOOL bNoCards) const
{
    out.nGrade = m_nGrade;
    out.nLevelScale = m_nLevelScale;
    out.nChairCount = m_nChairCount;
    out.dwOptions = m_dwOptions;
    out.nActionLimit = m_nActionLimit;
    std::copy(m_anChairValue, m_anChairValue + TABLE_MAX_CHAIRS, out.anChairValue);
    std::copy(m_adwChairOptions, m_adwChairOptions + TABLE_MAX_CHAIRS, out.adwChairOptions);
    out.bAllOption2 = m_bAllOption2;
    out.bDepositGame = m_bDepositGame;
    out.bAllOption4000 = m_bAllOption4000;
    const int params[5] = {m_params.nDepositParam, m_params.nMinDeposit, m_params.nFeeRate, m_params.nLossCap,
        m_params.nLossFeePercent};
    std::copy(params, params + 5, out.anParams);
    out.nStage = m_nStage;
    out.nRound = m_nRound;
    out.nBanker = m_nBanker;
    std::copy(m_anGroup, m_anGroup + TABLE_MAX_CHAIRS, out.anGroup);
    std::copy(m_anDice, m_anDice + 4, out.anDice);
    out.dwStatus = m_dwStatus;
    out.nCurrentChair = m_nCurrentChair;
    std::copy(m_anTurnTime, m_anTurnTime + TABLE_MAX_CHAIRS, out.anTurnTime);
    std::copy(m_anChairV3, m_anChairV3 + TABLE_MAX_CHAIRS, out.anChairV3);
    std::copy(m_anChairV4, m_anChairV4 + TABLE_MAX_CHAIRS, out.anChairV4);
    std::copy(m_anChairMarks, m_anChairMarks + TABLE_MAX_CHAIRS, out.anChairMarks);
    out.nBaseScore = m_nBaseScore;
    out.nBaseDeposit = m_nBaseDeposit;
    out.nResultKind = m_nResultKind;
    std::copy(m_anResultA, m_anResultA + TABLE_MAX_CHAIRS, out.anResultA);
    std::copy(m_anResultB, m_anResultB + TABLE_MAX_CHAIRS, out.anResultB);
    std::copy(m_anActionCount, m_anActionCount + TABLE_MAX_CHAIRS, out.anActionCount);
    // m_anTurnTime is charged only when the turn changes, so the time of the running turn is sent
    // separately. It is 0 while nobody has the turn.
    const BOOL bTurnRuns = m_nCurrentChair != -1 && m_dwTurnStartTick != 0;
    out.nTurnElapsed = bTurnRuns ? static_cast<int>(TableTickCount() - m_dwTurnStartTick) : 0;
    out.dwPrevResultFlags = m_dwPrevResultFlags;
    out.bAnyChairFlag1 = AnyChairFlag1Bool();
}

int CTableBase::GetTableStatusSize() const { return 0; }

// At this level the record has no content: its size is 0, the buffer is zeroed and the return
// value 0 says that nothing was written.
int CTableBase::FillTableStatus(BYTE* out, int size, int chair, BOOL bNoCards) const
{
    if (out && size > 0)
        memset(out, 0, static_cast<size_t>(size));
    return 0;
}

int CTableBase::GetStartInfoSize() const { return 0; }

int CTableBase::FillStartInfo(BYTE* out, int size, int chair, BOOL bNoCards)
{
    if (out && size > 0)
        memset(out, 0, static_cast<size_t>(size));
    return 0;
}

int CTableBase::GetResultSize() const { return RESULT_BASE_SIZE; }

// The part of the result record that the engine's levels define.
int CTableBase::EngineResultSize() const { return std::min(GetResultSize(), static_cast<int>(RESULT_PLAY_SIZE)); }

// The buffer must hold the full GetResultSize, although only the engine's part is written. Bytes
// behind that part keep what the caller had in them.
int CTableBase::FillResult(BYTE* out, int size, int param, int chair)
{
    const int bytes = EngineResultSize();
    if (!out || size < GetResultSize())
        return 0;
    GameResultRecord record;
    memset(&record, 0, sizeof(record));
    ComposeResult(record, param, chair);
    return WriteGameResult(record, out, bytes) == bytes ? 1 : 0;
}

// Builds the record in dependent steps: units, changes, game extras, settlement, levels, flags.
// The change arrays must come in zeroed, because AccumulateResult adds to them. Levels are
// computed after ComputeScores so that they reflect the final score changes.
void CTableBase::ComposeResult(GameResultRecord& out, int param, int chair)
{
    const int n = m_nChairCount;
    out.nKind = m_nResultKind;
    out.nChairCount = n;
    out.nRound = m_nRound;
    out.nBanker = m_nBanker;
    std::copy(m_anGroup, m_anGroup + TABLE_MAX_CHAIRS, out.anGroup);
    std::copy(m_anResultA, m_anResultA + TABLE_MAX_CHAIRS, out.anResultA);
    std::copy(m_anResultB, m_anResultB + TABLE_MAX_CHAIRS, out.anResultB);
    out.nBaseScore = m_nBaseScore;
    out.nBaseDeposit = m_nBaseDeposit;
    for (int c = 0; c < n; ++c) {
        if (!m_apPlayer[c])
            continue;
        out.anScoreBefore[c] = m_apPlayer[c]->nScore;
        out.anDepositBefore[c] = m_apPlayer[c]->nDeposit;
        // The unit is the base times the chair's result count: a base score of 5 and a result of
        // -3 give -15.
        out.anScoreUnits[c] = m_nBaseScore * m_anResultB[c];
        out.anDepositUnits[c] = m_anResultB[c] * m_nBaseDeposit;
    }
    AccumulateResult(out.anScoreUnits, out.anDepositUnits, out.anScoreChange, out.anDepositChange);
    FillResultExtra(out, param, chair, out.anExtra);
    out.nSide = CompareSideWithBanker(out, param, chair);
    ComputeScores(out, param, out.anScoreChange, out.anDepositChange);
    if (IsDepositSettled())
        SettleDeposits(out);
    ComputeLevels(out.anScoreBefore, out.anScoreChange, out.anLevel);
    // The flag functions run last so that they can judge the finished record; OR keeps the flags
    // set by earlier steps.
    out.dwFlags |= GetExtraResultFlags1(out, param) | GetExtraResultFlags2(out, param);
}

// Losers pay no more than they can, winners share the shortfall, fees are
// taken; a settlement that would create deposit is cancelled.
void CTableBase::SettleDeposits(GameResultRecord& out) const
{
    int* changes = out.anDepositChange;
    int* fees = out.anFee;
    int total = 0;
    if (m_params.nStakeMode == STAKE_MODE_ABOVE_CAP) {
        int limits[TABLE_MAX_CHAIRS] = {0};
        for (int c = 0; c < m_nChairCount; ++c) {
            // In this mode each chair pays the stake cap up front, and only the rest can be lost.
            // A deposit of 500 with a cap of 100 gives a fee of 100 and a limit of 400, so the
            // change is at worst -400 - 100 = -500.
            fees[c] = std::min(out.anDepositBefore[c], m_params.nStakeCap);
            limits[c] = out.anDepositBefore[c] - fees[c];
        }
        BalanceLosses(limits, changes);
        for (int c = 0; c < m_nChairCount; ++c) {
            changes[c] -= fees[c];
            total += fees[c];
        }
    } else {
        BalanceLosses(out.anDepositBefore, changes);
        total = TakeFees(changes, fees);
    }
    CheckSettlement(changes, fees, total);
}

DWORD CTableBase::GetExtraResultFlags1(const GameResultRecord& out, int param) const { return 0; }

DWORD CTableBase::GetExtraResultFlags2(const GameResultRecord& out, int param) const { return 0; }

// ---- groups

int CTableBase::CountGroups() const
{
    int seen[TABLE_MAX_CHAIRS];
    int count = 0;
    for (int c = 0; c < m_nChairCount; ++c) {
        const int group = m_anGroup[c];
        if (group != -1 && std::find(seen, seen + count, group) == seen + count)
            seen[count++] = group;
    }
    return count;
}

int CTableBase::CountGroupMembers(int group) const
{
    return static_cast<int>(std::count(m_anGroup, m_anGroup + m_nChairCount, group));
}

// Chairs without a group count as outside too, because their -1 differs from any real group
// number.
int CTableBase::CountChairsOutsideGroup(int group) const { return m_nChairCount - CountGroupMembers(group); }

// Walks in GetNextChair order and never returns the starting chair itself; -1 means that no other
// chair belongs to the group.
int CTableBase::NextChairInGroup(int chair, int group) const
{
    int c = chair;
    for (int step = 0; step < m_nChairCount; ++step) {
        c = GetNextChair(c);
        if (c == chair)
            break;
        if (m_anGroup[c] == group)
            return c;
    }
    return -1;
}

int CTableBase::NextChairOutsideGroup(int chair, int group) const
{
    int c = chair;
    for (int step = 0; step < m_nChairCount; ++step) {
        c = GetNextChair(c);
        if (c == chair)
            break;
        if (m_anGroup[c] != group)
            return c;
    }
    return -1;
}

// By default each chair forms a group of its own, so all others are opponents.
int CTableBase::AssignGroups()
{
    for (int c = 0; c < m_nChairCount; ++c)
        m_anGroup[c] = c;
    return m_nChairCount;
}

int CTableBase::OnPreviousResult(const BYTE* result, int size) { return 0; }

BOOL CTableBase::GroupsEqual(int a, int b) const { return a == b; }

// Also sets the stage: the first round puts it to 1, and later rounds keep what AdvanceStage or an
// earlier call left.
int CTableBase::GetStage()
{
    if (m_nRound == 1)
        m_nStage = 1;
    return m_nStage;
}

int CTableBase::AdvanceStage(const BYTE* result, int size) { return m_nStage; }

// ---- turns

int CTableBase::SetFirstTurn()
{
    SetCurrentChair(m_nBanker);
    return m_nCurrentChair;
}

int CTableBase::DecideBanker() { return RandomBelow(m_nChairCount); }

int CTableBase::DecideNextBanker(const BYTE* result, int size) { return RandomBelow(m_nChairCount); }

// The kind is the first integer of the serialised record. A buffer too short to hold it gives 0.
int CTableBase::GetResultKindOf(const BYTE* result, int size) const
{
    CRecordReader reader(result, size);
    const int kind = reader.Int();
    return reader.Failed() ? 0 : kind;
}

// The flags lie directly behind the four bytes of the kind. A record that ends before them gives
// 0.
DWORD CTableBase::GetResultFlagsOf(const BYTE* result, int size) const
{
    CRecordReader reader(result, size);
    reader.Skip(4);
    const DWORD flags = reader.Word();
    return reader.Failed() ? 0 : flags;
}

DWORD CTableBase::BeginPlaying() { return SetStatus(TABLE_STATUS_PLAYING); }

DWORD CTableBase::EndPlaying()
{
    m_dwStatusTick = TableTickCount();
    return m_dwStatus;
}

int CTableBase::FillResultExtra(GameResultRecord& out, int param, int chair, int* extra) { return 0; }

// Tells whether the given chair is on the side favoured by the result kind: the banker's side for
// a kind with bit 1, the other side for the two ALL kinds. Any other kind, or an invalid chair or
// banker, gives 0.
int CTableBase::CompareSideWithBanker(const GameResultRecord& out, int param, int chair) const
{
    if (!IsValidChair(chair) || !IsValidChair(m_nBanker))
        return 0;
    const BOOL bSameSide = m_anGroup[chair] == m_anGroup[m_nBanker];
    if (m_nResultKind & 1)
        return bSameSide;
    if (m_nResultKind & (RESULT_KIND_ALL | RESULT_KIND_ALL_EIGHT))
        return !bSameSide;
    return 0;
}

int CTableBase::OnTurnChange() { return 1; }

int CTableBase::AdjustScores() { return 1; }

// Grants an action while the chair is below the limit and counts it. With a limit of 3, three
// calls return 1 and the fourth returns 0 without counting.
int CTableBase::CountChairAction(int chair)
{
    if (!IsValidChair(chair) || m_anActionCount[chair] >= m_nActionLimit)
        return 0;
    ++m_anActionCount[chair];
    return 1;
}

// ---- scoring and settlement

int CTableBase::SetResultKindAll(int param, BOOL bEight)
{
    m_nResultKind = bEight ? RESULT_KIND_ALL_EIGHT : RESULT_KIND_ALL;
    return m_nResultKind;
}

int CTableBase::SetResultKindTwo(int param)
{
    m_nResultKind = RESULT_KIND_TWO;
    return m_nResultKind;
}

// A positive argument is used as it is; otherwise the base follows from the players' scores, with
// an empty chair entering as 0.
int CTableBase::GetBaseScore(int param) const
{
    if (param > 0)
        return param;
    int scores[TABLE_MAX_CHAIRS] = {0};
    for (int c = 0; c < m_nChairCount; ++c)
        scores[c] = m_apPlayer[c] ? m_apPlayer[c]->nScore : 0;
    return LevelValueOfScores(scores, 0);
}

// Multiplies param by a factor derived from the seated players' deposits, then applies the deposit
// cap according to the stake mode. When the stake cap is taken up front, it is subtracted first,
// so the factor rests on what each player can still lose.
int CTableBase::ComputeBaseDeposit(int param) const
{
    int values[TABLE_MAX_CHAIRS];
    int n = 0;
    const BOOL bAboveCap = m_params.nStakeMode == STAKE_MODE_ABOVE_CAP && m_params.nStakeCap > 0;
    for (int c = 0; c < m_nChairCount; ++c) {
        if (m_apPlayer[c])
            values[n++] = m_apPlayer[c]->nDeposit - (bAboveCap ? m_params.nStakeCap : 0);
    }
    const int grade = AllHaveBit2(m_adwChairOptions, m_nChairCount) ? 0 : m_nGrade;
    // The product is formed in 64 bits and clamped to the int range, so a large factor cannot wrap
    // into a negative base.
    const long long product = static_cast<long long>(param) * DepositFactor(values, n, grade);
    const int a = static_cast<int>(std::min<long long>(std::max<long long>(product, INT_MIN), INT_MAX));
    const int cap = m_params.nDepositCap;
    switch (m_params.nStakeMode) {
    case STAKE_MODE_PLAIN:
    case STAKE_MODE_CAP_FEE:
        // Here the cap is a plain ceiling: 500 with a cap of 300 gives 300, while a cap of 0 means
        // none.
        return cap > 0 && cap < a ? cap : a;
    case STAKE_MODE_ABOVE_CAP:
        // In this mode the cap replaces the product once even the poorest player has that much
        // left: with a cap of 300 and a lowest remainder of 350 the base is 300, whatever the
        // product was.
        return cap > 0 && n > 0 && *std::min_element(values, values + n) >= cap ? cap : a;
    default:
        return a;
    }
}

int CTableBase::LevelOfScore(int score, int scale) const { return LevelOf(score, scale); }

int CTableBase::ComputeLevels(const int* scores, const int* changes, int* levels) const
{
    for (int c = 0; c < m_nChairCount; ++c)
        levels[c] = LevelOfScore(scores[c] + changes[c], m_nLevelScale);
    return 1;
}

int CTableBase::LevelValueOfScores(const int* scores, int ignored) const
{
    return LevelValue(scores, ignored, m_nChairCount, m_nLevelScale);
}

// The last two arguments change places in the call: DepositUnitFactor takes the grade before the
// count.
int CTableBase::DepositFactor(const int* values, int n, int a) const { return DepositUnitFactor(values, a, n); }

// Looks titles up by the levels in the record, so those must be final. If a chair carries flag 1,
// the titles are left as they are and 0 is returned.
int CTableBase::CollectTitles(GameResultRecord& out, int param, const CTitleMap& titles) const
{
    if (AnyChairFlag1())
        return 0;
    for (int c = 0; c < m_nChairCount; ++c)
        FindTitle(titles, out.anLevel[c], out.aszTitle[c], TABLE_TITLE_SIZE);
    return 1;
}

int CTableBase::StoreDepositUnit(GameResultRecord& out, int param, int chair) const
{
    out.nDepositUnit = ComputeBaseDeposit(m_params.nDepositParam);
    return out.nDepositUnit;
}

int CTableBase::SumChairs(const int* values) const { return SumValues(values, m_nChairCount); }

// Cuts each loss to what the loser can pay and takes the missing amount back from the winners in
// proportion to their gains. With a limit of 100, the changes -151, -49, 120, 80 leave 51 unpaid;
// the winners give back 31 and 21, and the result is -100, -49, 89, 59. The return value is the
// sum afterwards, here -1.
int CTableBase::BalanceLosses(const int* limits, int* changes) const
{
    const int n = m_nChairCount;
    long long gains = 0;
    int before[TABLE_MAX_CHAIRS];
    for (int c = 0; c < n; ++c) {
        // The shares are weighed by the original changes. Reading the already reduced ones would
        // make the split depend on the order in which losers are handled.
        before[c] = changes[c];
        gains += std::max(changes[c], 0);
    }
    const BOOL bOwnLimit = HasOption(TABLE_OPTION_OWN_DEPOSIT_LIMIT);
    const int lowest = *std::min_element(limits, limits + n);
    for (int c = 0; c < n; ++c) {
        // Without the option, the smallest limit at the table bounds all losers, so nobody loses
        // more than the poorest chair could.
        const int limit = bOwnLimit ? limits[c] : lowest;
        if (before[c] >= 0 || static_cast<long long>(before[c]) + limit >= 0)
            continue;
        const long long shortfall = -(static_cast<long long>(before[c]) + limit);
        changes[c] = -limit;
        if (gains == 0)
            continue; // nobody won: nobody gives anything back
        for (int w = 0; w < n; ++w) {
            if (before[w] <= 0)
                continue;
            // Rounds up, so the winners together give back at least the shortfall and rounding
            // cannot create deposit. In the example above, 51 x 120 / 200 = 30.6 becomes 31.
            const long long cut = (shortfall * before[w] + gains - 1) / gains;
            changes[w] = static_cast<int>(std::max<long long>(changes[w] - cut, 0));
        }
    }
    return SumChairs(changes);
}

// Moves fees out of the changes and returns their total. Whatever a chair's change loses is added
// to its fee, so changes and fees together keep their sum. Stake modes other than the two handled
// here take nothing.
int CTableBase::TakeFees(int* changes, int* fees) const
{
    const int n = m_nChairCount;
    int total = 0;
    if (m_params.nStakeMode == STAKE_MODE_PER_HUNDRED) {
        for (int c = 0; c < n; ++c) {
            const int x = changes[c];
            // Losers and winners of up to 100 pay nothing; above that, only full hundreds count.
            if (x <= 100)
                continue;
            long long fee = static_cast<long long>(m_params.nFeeRate) * (x / 100);
            if (x > 10000)
                fee *= x > 100000 ? 5 : (x + 19999) / 20000; // ceil (x x 0.00005)
            // The ceiling is a share of the win: at rate 2, a win of 50000 has 500 hundreds and a
            // multiplier of 69999 / 20000 = 3, giving 3000, which GetMaxFeePerHundred's 5 x 500
            // reduces to 2500.
            fee = std::min<long long>(std::max<long long>(fee, 0), static_cast<long long>(GetMaxFeePerHundred()) * (x / 100));
            changes[c] -= static_cast<int>(fee);
            fees[c] += static_cast<int>(fee);
            total += static_cast<int>(fee);
        }
    } else if (m_params.nStakeMode == STAKE_MODE_CAP_FEE) {
        long long shortfall = 0;
        for (int c = 0; c < n; ++c) {
            if (!m_apPlayer[c])
                continue;
            const long long t = static_cast<long long>(changes[c]) + m_apPlayer[c]->nDeposit;
            // Each seated player owes the stake cap but pays no more than is left after the game.
            // With a cap of 50, a deposit of 120 and a change of -100, 20 is left and paid, and 30
            // goes into the shortfall.
            const int paid = static_cast<int>(std::max<long long>(std::min<long long>(t, m_params.nStakeCap), 0));
            changes[c] -= paid;
            fees[c] += paid;
            total += paid;
            shortfall += m_params.nStakeCap - paid;
        }
        // Winners cover what others could not pay, in chair order and not in proportion: the first
        // winner pays until the change reaches 0 or the shortfall is gone.
        for (int c = 0; c < n && shortfall > 0; ++c) {
            if (changes[c] <= 0)
                continue;
            const int paid = static_cast<int>(std::min<long long>(changes[c], shortfall));
            changes[c] -= paid;
            fees[c] += paid;
            total += paid;
            shortfall -= paid;
        }
    }
    return total;
}

int CTableBase::GetMaxFeePerHundred() const { return 5; }

// Changes plus fees may not exceed 0, or the table would pay out more than it took in. Changes of
// -300 and 280 with a fee of 20 sum to 0 and pass; 290 in place of 280 would leave 10, and all
// changes and fees become 0.
BOOL CTableBase::CheckSettlement(int* changes, int* fees, int total) const
{
    if (static_cast<long long>(total) + SumChairs(changes) <= 0)
        return TRUE;
    for (int c = 0; c < m_nChairCount; ++c)
        changes[c] = fees[c] = 0;
    return FALSE;
}

// Values are set from the record's before and change fields, not added to the user's current ones,
// so applying the same record twice has the same effect as once. Deposits change only in a deposit
// game and do not fall below 0.
int CTableBase::ApplyResultToUsers(const GameResultRecord& out, int param)
{
    for (int c = 0; c < m_nChairCount; ++c) {
        TableUser* user = m_apPlayer[c];
        if (!user)
            continue;
        user->nScore = out.anScoreBefore[c] + out.anScoreChange[c];
        user->nLevel = out.anLevel[c];
        if (m_bDepositGame)
            user->nDeposit = std::max(0, out.anDepositBefore[c] + out.anDepositChange[c]);
    }
    return 1;
}

// Besides the changes, the level has to be put back, because ComposeResult computed it from the
// score after the game.
int CTableBase::VoidResult(GameResultRecord& out, int param) const
{
    for (int c = 0; c < m_nChairCount; ++c) {
        if (!m_apPlayer[c])
            continue;
        out.anScoreChange[c] = out.anDepositChange[c] = 0;
        out.anLevel[c] = m_apPlayer[c]->nLevel;
    }
    return 1;
}

// Records are indexed by chair and not packed: an empty seat leaves its slot untouched, so the
// returned number is a count and not an end index. The tag and value fields are left to
// BuildGameSummary.
int CTableBase::FillUserRecords(const GameResultRecord& out, int param, UserResultRecord* records, int count) const
{
    int seconds = 0;
    int minutes = 0;
    ElapsedGameTime(seconds, minutes);
    int written = 0;
    for (int c = 0; c < m_nChairCount && c < count; ++c) {
        const TableUser* user = m_apPlayer[c];
        if (!user)
            continue;
        UserResultRecord& r = records[c];
        r.nUserId = user->nUserId;
        r.nGrade = m_nGrade;
        r.nChair = c;
        r.nBaseScore = out.nBaseScore;
        r.nBaseDeposit = out.nBaseDeposit;
        r.nScoreBefore = out.anScoreBefore[c];
        r.nDepositBefore = out.anDepositBefore[c];
        r.nMinutes = minutes;
        r.nSeconds = seconds;
        r.nOne = 1;
        r.nZero = 0;
        const int change = out.anScoreChange[c];
        r.bWon = change > 0;
        r.bLost = change < 0;
        r.bDrawn = change == 0;
        r.nScoreChange = change;
        r.nDepositChange = out.anDepositChange[c];
        r.nLevel = out.anLevel[c];
        memcpy(r.szTitle, out.aszTitle[c], TABLE_TITLE_SIZE);
        // The copy takes the full field, so the last byte is forced to zero to keep the title
        // terminated.
        r.szTitle[TABLE_TITLE_SIZE - 1] = '\0';
        r.nFee = out.anFee[c];
        memset(r.anZero, 0, sizeof(r.anZero));
        ++written;
    }
    return written;
}

int CTableBase::ElapsedGameTime(int& seconds, int& minutes) const
{
    // A time limit of 0 or less selects the default one.
    const int limit = m_params.nTimeLimit > 0 ? m_params.nTimeLimit : DEFAULT_TIME_LIMIT_MS;
    return ElapsedSince(m_dwGameStartTick, seconds, minutes, limit);
}

int CTableBase::ComputeScores(GameResultRecord& out, int param, int* scores, int* deposits) { return 0; }

// Adds to the sums already present. In a game without deposit settlement the deposit sums stay
// untouched, so a fresh record shows no deposit change.
int CTableBase::AccumulateResult(const int* a, const int* b, int* sumA, int* sumB) const
{
    for (int c = 0; c < m_nChairCount; ++c) {
        sumA[c] += a[c];
        if (IsDepositSettled())
            sumB[c] += b[c];
    }
    return 1;
}

// Applies only before the first round, while the table is idle and m_anFurther[2] is set. A tick
// of 0 stands for a chair that has not acted and never counts as recent.
BOOL CTableBase::ActedRecently(int chair, int seconds) const
{
    if (!IsValidChair(chair) || !IsIdle() || m_nRound != 0 || m_anFurther[2] == 0)
        return FALSE;
    const DWORD tick = m_adwActionTick[chair];
    return tick != 0 && TableTickCount() - tick < static_cast<DWORD>(seconds) * 1000u;
}

// Once the current turn has lasted longer than the given seconds since its last stamp, an action
// sent by another chair is taken as one for the chair on turn. Before that, the sender's own chair
// is returned.
int CTableBase::ResolveActingChair(int chair, int seconds) const
{
    if (chair != m_nCurrentChair && TableTickCount() - m_dwTurnTick > static_cast<DWORD>(seconds) * 1000u)
        return m_nCurrentChair;
    return chair;
}

// Gives the units chairA gets when chairB pays: the payer itself gets -value, a chair of another
// group 1, one of the same group 0. With four single groups and value 3, the chairs get -3, 1, 1
// and 1.
int CTableBase::ScoreBetweenChairs(int chairA, int chairB, int value) const
{
    if (chairA == chairB)
        return -value;
    if (!IsValidChair(chairA) || !IsValidChair(chairB))
        return 0;
    return m_anGroup[chairA] != m_anGroup[chairB] ? 1 : 0;
}

int CTableBase::Negate(int value) const { return -value; }

// Turns units into a deposit amount, with a loss limited first by the player's deposit and then by
// the loss cap. For -8 units at a base of 50 the loss is -400; a deposit of 300 makes it -300 and
// a cap of 200 makes it -200. At 5 percent the fee is -200 x 5 / -100 = 10.
int CTableBase::CapLoss(int chair, int units, int& fee) const
{
    fee = 0;
    if (!IsValidChair(chair) || !m_apPlayer[chair])
        return 0;
    long long loss = static_cast<long long>(units) * m_nBaseDeposit;
    if (loss < 0) {
        loss = std::max<long long>(loss, -static_cast<long long>(std::max(m_apPlayer[chair]->nDeposit, 0)));
        if (m_params.nLossCap > 0)
            loss = std::max<long long>(loss, -static_cast<long long>(m_params.nLossCap));
    }
    const int capped = static_cast<int>(std::min<long long>(loss, INT_MAX));
    fee = static_cast<int>(static_cast<long long>(capped) * m_params.nLossFeePercent / -100);
    return capped;
}

// Returns one chair's share of what the payer gives to the chairs outside its group. The division
// remainder goes to the first such chair after the payer, so the shares add up to the amount: 100
// among three gives 34, 33 and 33, and with payer 0 of four chairs the 34 goes to chair 3.
int CTableBase::SplitAmount(int ignored, int chair, int payer, int amount) const
{
    if (chair == payer || !IsValidChair(chair) || !IsValidChair(payer))
        return 0;
    const int group = m_anGroup[payer];
    const int sharers = CountChairsOutsideGroup(group);
    if (sharers == 0 || m_anGroup[chair] == group)
        return 0;
    const int share = amount / sharers;
    return chair == NextChairOutsideGroup(payer, group) ? share + amount % sharers : share;
}

// All or nothing: one empty seat or one chair without the ready mark returns 0 before anything is
// written to the buffer.
int CTableBase::CollectReadyPlayers(BYTE* out, int size, const CTitleMap& titles) const
{
    const int n = m_nChairCount;
    ReadyPlayerRecord records[TABLE_MAX_CHAIRS];
    memset(records, 0, sizeof(records));
    for (int c = 0; c < n; ++c) {
        const TableUser* user = m_apPlayer[c];
        if (!user || (m_anChairMarks[c] & CHAIR_MARK_READY) == 0)
            return 0;
        ReadyPlayerRecord& r = records[c];
        r.nUserId = user->nUserId;
        r.nChair = c;
        r.nScore = user->nScore;
        r.nDeposit = user->nDeposit;
        r.nLevel = user->nLevel;
        FindTitle(titles, user->nLevel, r.szTitle, TABLE_TITLE_SIZE);
    }
    return WriteReadyPlayers(records, n, out, size) > 0 ? 1 : 0;
}

// Either the table's own option or a single chair's option is enough.
BOOL CTableBase::AnyChairOption100000() const
{
    return HasOption(TABLE_OPTION_ALWAYS_100000)
        || AnyHasFlags(m_adwChairOptions, m_nChairCount, TABLE_OPTION_BIDDING_ONE_ROUND);
}

BOOL CTableBase::NotAllChairsOption4() const { return !AllHaveBit4(m_adwChairOptions, m_nChairCount); }

// A limit of 0 or less switches the test off, as does a missing option. Reaching the limit exactly
// counts.
BOOL CTableBase::ReachedMaxWin(const GameResultRecord& result, int param) const
{
    if (!HasOption(TABLE_OPTION_MAX_WIN) || m_params.nMaxWin <= 0)
        return FALSE;
    for (int c = 0; c < m_nChairCount; ++c) {
        if (result.anDepositChange[c] >= m_params.nMaxWin)
            return TRUE;
    }
    return FALSE;
}

BOOL CTableBase::HasOption1024() const { return AnyHasFlags(m_adwChairOptions, m_nChairCount, TABLE_OPTION_1024); }

BOOL CTableBase::HasOption80000() const
{
    return AnyHasFlags(m_adwChairOptions, m_nChairCount, TABLE_OPTION_80000);
}

BOOL CTableBase::HasOption512() const { return AnyHasFlags(m_adwChairOptions, m_nChairCount, TABLE_OPTION_512); }

BOOL CTableBase::AnyChairFlag1() const { return AnyHasFlags(m_adwChairFlags, m_nChairCount, 1); }

BOOL CTableBase::HasUsers() const { return !m_mapUsers.empty(); }

BOOL CTableBase::AnyChairFlag1Bool() const { return AnyChairFlag1() ? 1 : 0; }

BOOL CTableBase::IsFirstRound() const { return m_nRound == 0; }

int CTableBase::OnGameEnd() { return 1; }

// Finishes a game in the caller's buffer. The bytes are written, read back, completed and written
// again, so the steps in between work on what FillResult really put there. If filling or reading
// fails, 0 is returned before any user is changed.
int CTableBase::EndGame(BYTE* out, int size, int param, int chair, BOOL bVoid, const CTitleMap& titles)
{
    if (!FillResult(out, size, param, chair))
        return 0;
    GameResultRecord record;
    if (!ReadGameResult(out, EngineResultSize(), record))
        return 0;
    if (bVoid)
        VoidResult(record, param);
    else
        ApplyResultToUsers(record, param);
    CollectTitles(record, param, titles);
    // Runs after the users have been updated, so the stored unit follows from their new deposits
    // and not from those the game was played with.
    StoreDepositUnit(record, param, chair);
    WriteGameResult(record, out, EngineResultSize());
    return 1;
}

// Fills the summary and the user records together. Tag and value go into all count records,
// including those of empty seats, which FillUserRecords then skips.
int CTableBase::BuildGameSummary(const GameResultRecord& result, int param, int ignored, int value,
    GameSummary& summary, UserResultRecord* records, int count) const
{
    memset(&summary, 0, sizeof(summary));
    summary.nChairCount = m_nChairCount;
    summary.nRecordTag = m_nRecordTag;
    summary.nValue = value;
    summary.dwFlags = (NotAllChairsOption4() ? SUMMARY_NOT_ALL_OPTION4 : 0)
        | (ReachedMaxWin(result, param) ? SUMMARY_REACHED_MAX_WIN : 0);
    summary.dwResetTick = m_dwResetTick;
    for (int c = 0; c < count; ++c) {
        records[c].nRecordTag = m_nRecordTag;
        records[c].nValue = value;
    }
    FillUserRecords(result, param, records, count);
    return 1;
}

// Expects the records in chair order, as FillUserRecords leaves them, and adds to the total; a
// second call with the same records counts the time twice.
int CTableBase::AddPlayTime(const UserResultRecord* records, int count)
{
    for (int c = 0; c < m_nChairCount && c < count; ++c) {
        if (m_apPlayer[c])
            m_apPlayer[c]->nMinutes += records[c].nMinutes;
    }
    return 1;
}

// Applies a stored result again with the before and change values taken from the given records.
// Exactly one record per chair is required. Returns 0 without changing anything if no readable
// result is stored or the count differs; otherwise the updated result replaces the stored bytes.
int CTableBase::ReplayStoredResult(UserResultRecord* records, int count, int param, const CTitleMap& titles)
{
    GameResultRecord result;
    const int size = static_cast<int>(m_aStoredResult.size());
    if (size == 0 || !ReadGameResult(m_aStoredResult.data(), size, result))
        return 0;
    if (!records || count != m_nChairCount)
        return 0;
    for (int c = 0; c < count; ++c) {
        const UserResultRecord& r = records[c];
        result.anScoreBefore[c] = r.nScoreBefore;
        result.anDepositBefore[c] = r.nDepositBefore;
        result.anScoreChange[c] = r.nScoreChange;
        result.anDepositChange[c] = r.nDepositChange;
        result.anLevel[c] = r.nLevel;
        result.anFee[c] = r.nFee;
    }
    ApplyResultToUsers(result, param);
    result.dwFlags |= GetExtraResultFlags1(result, param) | GetExtraResultFlags2(result, param);
    FillUserRecords(result, param, records, count);
    ComputeLevels(result.anScoreBefore, result.anScoreChange, result.anLevel);
    CollectTitles(result, param, titles);
    WriteGameResult(result, m_aStoredResult.data(), size);
    return 1;
}

// An unknown user gives 0, the same as a user whose value is 0.
int CTableBase::GetUserValue(int userId) const
{
    const auto found = m_mapUsers.find(userId);
    return found != m_mapUsers.end() ? found->second->nValue2 : 0;
}

// The limit is formed in 64 bits because seconds x 1000 leaves the 32-bit range early: 5000000
// seconds are already 5000000000 ticks. Zero or negative seconds give false.
BOOL CTableBase::StartedWithin(int seconds) const
{
    return seconds > 0
        && static_cast<unsigned long long>(TableTickCount() - m_dwGameStartTick) < 1000ull * static_cast<unsigned>(seconds);
}
