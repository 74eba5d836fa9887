// The root of the rules engine: a table of up to eight chairs, the users on
// them and watching them, the status word and the current chair with its
// turn timing. It knows nothing of cards (CCardTable adds them).
#pragma once

#include "afx/afxtypes.h"
#include "foundation/SectionLock.h"
#include "rules/TableHelpers.h"
#include "rules/TableRecords.h"

#include <map>
#include <vector>

enum {
    TABLE_MAX_CHAIRS = 8,
};

enum {
    TABLE_STATUS_PLAYING = 0x1,
    TABLE_STATUS_BIDDING = 0x2,
    TABLE_STATUS_DEALT = 0x4,
    TABLE_STATUS_IN_PLAY = 0x100,
    TABLE_STATUS_FOLLOW = 0x200,
    TABLE_STATUS_HELD = 0x1000,
    TABLE_STATUS_SOLO = 0x8000,
};

// Option bits of the table.
enum {
    TABLE_OPTION_BOMB_WITH_LOOSE_CARD = 0x2,
    TABLE_OPTION_RUN_WRAPS_LOW = 0x4,
    TABLE_OPTION_NO_TOP_RANK_IN_RUN = 0x8,
    TABLE_OPTION_512 = 0x200,
    TABLE_OPTION_1024 = 0x400,
    TABLE_OPTION_80000 = 0x80000,
    TABLE_OPTION_BIDDING_ONE_ROUND = 0x100000,
    TABLE_OPTION_LOW_BIDDING = 0x200000,
    TABLE_OPTION_NO_DEPOSIT_CHECK = 0x400000,
    TABLE_OPTION_ALWAYS_100000 = 0x1000000,
    TABLE_OPTION_MAX_WIN = 0x2000000,
    TABLE_OPTION_OWN_DEPOSIT_LIMIT = 0x4000000,
};

// Bits of the per-chair option words.
enum {
    CHAIR_OPTION_2 = 0x2,
    CHAIR_OPTION_DEPOSIT = 0x4, // every chair has it: the game is played for deposit
    CHAIR_OPTION_4000 = 0x4000,
};

enum {
    CHAIR_MARK_READY = 0x1, // set by the owner; CollectReadyPlayers wants it on every chair
    CHAIR_MARK_2 = 0x2,     // MarkChair
};

enum {
    START_ERR_DEPOSIT_LOW = -10001,
    START_ERR_EMPTY_CHAIR = -10010,
    START_ERR_SCORE_LOW = -10100,
    START_ERR_SCORE_HIGH = -10200,
    START_ERR_PLAYER_GAMES = -10300,
    START_ERR_TABLE_GAMES = -10400,
};

// Result kinds the base sets (the game uses its own, see CRiloTable).
enum {
    RESULT_KIND_TWO = 2,
    RESULT_KIND_ALL = 4,
    RESULT_KIND_ALL_EIGHT = 8,
};

// Stake modes of the settlement.
enum {
    STAKE_MODE_PLAIN = 0,
    STAKE_MODE_CAP_FEE = 1,   // each chair pays the stake cap into the fees
    STAKE_MODE_PER_HUNDRED = 6, // fees per hundred won
    STAKE_MODE_ABOVE_CAP = 7, // only the deposit above the stake cap is at risk
};

enum { DEFAULT_TIME_LIMIT_MS = 60000 };

// A user at the table, created by the owner and deleted by the table.
struct TableUser {
    virtual ~TableUser() = default;
    int nUserId = 0;
    int anUnused[2] = {0, 0};
    int nVisitor = 0; // 0 = seated player
    int nScore = 0;
    int nDeposit = 0;
    int nLevel = 0;
    int nMinutes = 0;
    int nGames = 0;
    int nValue1 = 0;
    int nValue2 = 0;
};

typedef std::map<int, TableUser*> CTableUserMap;

// What StartGame keeps of its parameters.
struct TableGameParams {
    int nDepositParam;
    int nMinDeposit;
    int nFeeRate;
    int nLossCap;
    int nLossFeePercent;
    int nMaxWin;
    int nStakeMode;
    int nStakeCap;
    int nDepositCap;
    int nTimeLimit;
    int nScoreLow;
    int nScoreHigh;
};

class CTableBase {
public:
    // The chair count is kept within 1..8, the size of every per-chair array.
    CTableBase(int recordTag, int grade, int levelScale, int chairCount, DWORD options, int kept, int actionLimit);
    virtual ~CTableBase();
    CTableBase(const CTableBase&) = delete;
    CTableBase& operator=(const CTableBase&) = delete;

    virtual void Reserved();
    // Clears the game state; the full form also deletes the users.
    virtual void Reset(BOOL bFull);
    virtual void ResetAll();
    virtual void ClearChair(int chair);
    // Clears the per-game state; users, chairs, groups and per-chair values stay.
    virtual void ResetGame();

    // Users and visitors. A deleted user object leaves no pointer to it in
    // the chairs or in any visitor map.
    virtual void RemoveUser(int userId, int chair);
    virtual void RemoveVisitor(int userId, BOOL bDelete);
    // The chair the user sat on, or -1.
    virtual int LeaveChair(int userId, BOOL bDelete);
    virtual BOOL IsPlayer(int userId) const;
    virtual BOOL IsVisitor(int userId) const;
    virtual BOOL IsValidChair(int chair) const;
    virtual TableUser* FindPlayer(int userId) const;
    virtual TableUser* FindVisitor(int userId) const;

    // Game start (answers 1 or a START_ERR_ code, failChair the chair at fault
    // or -1) and the start of a following game from the previous result.
    virtual int SetupRound();
    virtual int OnRoundSetUp();
    virtual int ThrowDice();
    virtual int StartGame(int& failChair, int depositParam, int minDeposit, int feeRate, int lossCap,
        int lossFeePercent, int maxWin, int stakeMode, int stakeCap, int depositCap, int timeLimit, int baseScore,
        int scoreLow, int scoreHigh, int playerGameLimit, int tableGameLimit);
    virtual int ApplyPreviousResult(const BYTE* result, int size);
    virtual int MarkChair(int chair);

    // Record fills: a size below the record's writes nothing and answers 0.
    virtual int GetTableInfoSize() const;
    virtual int FillTableInfo(BYTE* out, int size, int chair, BOOL bNoCards) const;
    virtual int GetTableStatusSize() const;
    virtual int FillTableStatus(BYTE* out, int size, int chair, BOOL bNoCards) const;
    virtual int GetStartInfoSize() const;
    virtual int FillStartInfo(BYTE* out, int size, int chair, BOOL bNoCards);
    virtual int GetResultSize() const;
    virtual int FillResult(BYTE* out, int size, int param, int chair);
    virtual DWORD GetExtraResultFlags1(const GameResultRecord& out, int param) const;
    virtual DWORD GetExtraResultFlags2(const GameResultRecord& out, int param) const;
    virtual BOOL IsIdle() const;

    // Groups of chairs that play together; -1 is no group.
    virtual int CountGroups() const;
    virtual int CountGroupMembers(int group) const;
    virtual int CountChairsOutsideGroup(int group) const;
    // The next chair in turn order after chair, stopping before it, whose
    // group equals (or differs from) group; -1 when none.
    virtual int NextChairInGroup(int chair, int group) const;
    virtual int NextChairOutsideGroup(int chair, int group) const;
    virtual int AssignGroups();
    virtual int OnPreviousResult(const BYTE* result, int size);
    virtual BOOL GroupsEqual(int a, int b) const;
    virtual int GetStage();
    virtual int AdvanceStage(const BYTE* result, int size);

    virtual int GetCurrentChair() const;
    // Books the running turn to the previous chair; -1 clears the current
    // chair. A chair outside the table changes nothing and answers -1.
    virtual int SetCurrentChair(int chair);
    virtual void StampTurn();
    // Turn order runs to the next lower chair: 3, 2, 1, 0, 3.
    virtual int GetNextChair(int chair) const;
    virtual int GetPrevChair(int chair) const;
    virtual int SetFirstTurn();
    virtual int DecideBanker();
    virtual int DecideNextBanker(const BYTE* result, int size);
    // The first and second integers of a result record; 0 for a shorter one.
    virtual int GetResultKindOf(const BYTE* result, int size) const;
    virtual DWORD GetResultFlagsOf(const BYTE* result, int size) const;

    virtual DWORD SetStatus(DWORD bits);
    virtual DWORD ClearStatus(DWORD bits);
    virtual DWORD SetStatusWord(DWORD word);
    virtual DWORD BeginPlaying();
    virtual DWORD EndPlaying();
    virtual DWORD SetHeld();
    virtual DWORD ClearHeld();
    virtual int FillResultExtra(GameResultRecord& out, int param, int chair, int* extra);
    virtual int CompareSideWithBanker(const GameResultRecord& out, int param, int chair) const;
    virtual int OnTurnChange();
    virtual int AdjustScores();
    // 1 while the chair's action counter is below the action limit (and
    // raises it), else 0.
    virtual int CountChairAction(int chair);

    // Scoring and settlement.
    virtual int SetResultKindAll(int param, BOOL bEight);
    virtual int SetResultKindTwo(int param);
    virtual int GetBaseScore(int param) const;
    virtual int ComputeBaseDeposit(int param) const;
    virtual int LevelOfScore(int score, int scale) const;
    virtual int ComputeLevels(const int* scores, const int* changes, int* levels) const;
    virtual int LevelValueOfScores(const int* scores, int ignored) const;
    virtual int DepositFactor(const int* values, int n, int a) const;
    virtual int CollectTitles(GameResultRecord& out, int param, const CTitleMap& titles) const;
    virtual int StoreDepositUnit(GameResultRecord& out, int param, int chair) const;
    virtual int SumChairs(const int* values) const;
    // A loser pays at most its limit (option 0x4000000) or the lowest limit;
    // the winners give back the shortfall in proportion to their gains,
    // rounded up. Answers the sum of the changes.
    virtual int BalanceLosses(const int* limits, int* changes) const;
    // Takes the fees of the stake mode from the changes into fees; answers
    // the total taken.
    virtual int TakeFees(int* changes, int* fees) const;
    virtual int GetMaxFeePerHundred() const;
    virtual BOOL CheckSettlement(int* changes, int* fees, int total) const;
    virtual int ApplyResultToUsers(const GameResultRecord& out, int param);
    virtual int VoidResult(GameResultRecord& out, int param) const;
    virtual int FillUserRecords(const GameResultRecord& out, int param, UserResultRecord* records, int count) const;
    virtual int ElapsedGameTime(int& seconds, int& minutes) const;
    virtual int ComputeScores(GameResultRecord& out, int param, int* scores, int* deposits);
    virtual int AccumulateResult(const int* a, const int* b, int* sumA, int* sumB) const;
    virtual BOOL IsPlaying(int a, int b) const;
    virtual BOOL ActedRecently(int chair, int seconds) const;
    virtual int ResolveActingChair(int chair, int seconds) const;
    virtual int ScoreBetweenChairs(int chairA, int chairB, int value) const;
    virtual int Negate(int value) const;
    // units x base deposit, a loss not beyond the deposit nor the loss cap.
    virtual int CapLoss(int chair, int units, int& fee) const;
    // The chair's share of an amount the payer splits among the chairs
    // outside its group; 0 when there are none.
    virtual int SplitAmount(int ignored, int chair, int payer, int amount) const;
    // The chair count and one 52-byte record per chair into out, when every
    // chair is seated and marked ready; 0 otherwise or when size is too small.
    virtual int CollectReadyPlayers(BYTE* out, int size, const CTitleMap& titles) const;
    virtual BOOL AnyChairOption100000() const;
    virtual BOOL NotAllChairsOption4() const;
    virtual BOOL ReachedMaxWin(const GameResultRecord& result, int param) const;
    virtual BOOL HasOption1024() const;
    virtual BOOL HasOption80000() const;
    virtual BOOL HasOption512() const;
    virtual BOOL AnyChairFlag1() const;
    virtual BOOL HasUsers() const;
    virtual BOOL AnyChairFlag1Bool() const;
    virtual BOOL IsFirstRound() const;
    virtual int OnGameEnd();
    virtual int EndGame(BYTE* out, int size, int param, int chair, BOOL bVoid, const CTitleMap& titles);
    virtual int BuildGameSummary(const GameResultRecord& result, int param, int ignored, int value,
        GameSummary& summary, UserResultRecord* records, int count) const;
    virtual int AddPlayTime(const UserResultRecord* records, int count);
    // 0 when no result is stored or the records are not one per chair.
    virtual int ReplayStoredResult(UserResultRecord* records, int count, int param, const CTitleMap& titles);
    virtual int GetUserValue(int userId) const;
    virtual BOOL StartedWithin(int seconds) const;

    DWORD GetStatus() const { return m_dwStatus; }
    // Owners that share a table between threads lock around their calls with it.
    CSectionLock& GetSection() { return m_section; }

protected:
    BOOL HasOption(DWORD bit) const { return (m_dwOptions & bit) != 0; }
    BOOL IsDepositSettled() const { return m_bDepositGame && m_nBaseDeposit != 0; }
    // Composes the game result; each level adds its part.
    virtual void ComposeResult(GameResultRecord& out, int param, int chair);
    virtual void ComposeTableInfo(TableInfoRecord& out, int chair, BOOL bNoCards) const;
    int EngineResultSize() const;

    int m_nRecordTag;
    CSectionLock m_section;
    int m_nGrade;
    int m_nLevelScale;
    int m_nChairCount;
    DWORD m_dwOptions;
    int m_nKept;
    int m_nActionLimit;
    // Seating has no engine operation: the owner fills these itself.
    CTableUserMap m_mapUsers;
    CTableUserMap m_amapVisitors[TABLE_MAX_CHAIRS];
    TableUser* m_apPlayer[TABLE_MAX_CHAIRS];
    int m_anChairValue[TABLE_MAX_CHAIRS];
    DWORD m_adwChairOptions[TABLE_MAX_CHAIRS];
    DWORD m_adwChairFlags[TABLE_MAX_CHAIRS];
    BOOL m_bAllOption2;
    BOOL m_bDepositGame;
    BOOL m_bAllOption4000;
    int m_anFurther[4]; // the third is the switch ActedRecently reads
    TableGameParams m_params;
    int m_nStage;
    int m_nRound;
    int m_nBanker;
    int m_anGroup[TABLE_MAX_CHAIRS];
    DWORD m_dwPrevResultFlags;
    DWORD m_adwActionTick[TABLE_MAX_CHAIRS];
    char m_szGameId[32];
    int m_anDice[4];
    DWORD m_dwStatus;
    DWORD m_dwStatusTick;
    int m_nCurrentChair;
    DWORD m_dwTurnTick;
    DWORD m_dwTurnStartTick;
    DWORD m_dwGameStartTick;
    int m_anChairV1[TABLE_MAX_CHAIRS];
    int m_anTurnTime[TABLE_MAX_CHAIRS]; // accumulated, milliseconds
    int m_anChairV2[TABLE_MAX_CHAIRS];
    int m_anChairV3[TABLE_MAX_CHAIRS];
    int m_anChairV4[TABLE_MAX_CHAIRS];
    int m_anChairMarks[TABLE_MAX_CHAIRS];
    int m_nBaseScore;
    int m_nBaseDeposit;
    int m_nResultKind;
    int m_anResultA[TABLE_MAX_CHAIRS];
    int m_anResultB[TABLE_MAX_CHAIRS];
    int m_anActionCount[TABLE_MAX_CHAIRS];
    DWORD m_dwResetTick;
    std::vector<BYTE> m_aStoredResult;
    int m_nStoredResultTag;
    int m_nStoredResultExtra;

private:
    void ResetUsers();
    void ClearGameState();
    void ClearStoredResult();
    void DropReferences(const TableUser* user);
    void SettleDeposits(GameResultRecord& out) const;
};
