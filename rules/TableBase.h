// The root of the rules engine: a table of up to eight chairs, the users on
// them and watching them, the status word and the current chair with its
// turn timing. It knows nothing of cards (CCardTable adds them).
#pragma once

#include "afx/afxtypes.h"
#include "foundation/SectionLock.h"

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

// Option bits of the table that the play rules test.
enum {
    TABLE_OPTION_BOMB_WITH_LOOSE_CARD = 0x2,
    TABLE_OPTION_RUN_WRAPS_LOW = 0x4,
    TABLE_OPTION_NO_TOP_RANK_IN_RUN = 0x8,
};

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

    // Clears the game state; the full form also deletes the users.
    virtual void Reset(BOOL bFull);
    virtual void ResetAll();
    // Clears the per-game state; users, chairs, groups and per-chair values stay.
    virtual void ResetGame();

    virtual BOOL IsValidChair(int chair) const;
    virtual int GetCurrentChair() const;
    // Books the running turn to the previous chair; -1 clears the current
    // chair. A chair outside the table changes nothing and answers -1.
    virtual int SetCurrentChair(int chair);
    virtual void StampTurn();
    // Turn order runs to the next lower chair: 3, 2, 1, 0, 3.
    virtual int GetNextChair(int chair) const;
    virtual int GetPrevChair(int chair) const;

    virtual DWORD SetStatus(DWORD bits);
    virtual DWORD ClearStatus(DWORD bits);
    virtual DWORD SetStatusWord(DWORD word);
    virtual BOOL IsIdle() const;
    virtual BOOL IsPlaying(int a, int b) const;
    virtual DWORD SetHeld();
    virtual DWORD ClearHeld();

    DWORD GetStatus() const { return m_dwStatus; }
    // Owners that share a table between threads lock around their calls with it.
    CSectionLock& GetSection() { return m_section; }

protected:
    BOOL HasOption(DWORD bit) const { return (m_dwOptions & bit) != 0; }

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
};
