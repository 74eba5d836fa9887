// A table with cards: the deck, what each chair holds counted per kind, the
// bottom cards and bids, and the card queries the play rules build on.
// A kind is one suit and rank: kind = suit x kinds-per-suit + rank, rank 0
// unused. Kinds and rank-count tables are arrays of 64 integers.
#pragma once

#include "rules/TableBase.h"

#include <vector>

class CTestDealStore;

enum {
    CARD_TABLE_SIZE = 64, // entries of a kinds table, a rank-count table and an id list
    CARD_MAX_BOTTOM = 32,
    CARD_MAX_BIDS = 32,
    CARD_RUN_MIN_SIZE = 16,
};

enum {
    CARD_IN_DECK = 0,
    CARD_HELD = 1,
    CARD_PLAYED = -1,
    CARD_TAKEN = -2, // taken in a working copy of the deck
};

enum { CARD_STATE_UNKNOWN = -999999 };

struct CardRecord {
    int nId;
    int nSuit;
    int nRank;
    int nState;
    int nOwner;
    int nValue1;
    int nValue2;
};

// The body of the play request: the acting chair, the play type, the card
// count and the card ids at these byte offsets.
enum {
    PLAY_REQUEST_CHAIR = 12,
    PLAY_REQUEST_TYPE = 80,
    PLAY_REQUEST_COUNT = 100,
    PLAY_REQUEST_CARDS = 104,
};

class CCardTable : public CTableBase {
public:
    // The table sizes are kept within what a 64-entry table can index:
    // kinds and ranks at most 64, kinds per suit 1..32, bottom cards 0..32.
    CCardTable(int recordTag, int grade, int levelScale, int chairCount, DWORD options, int kept, int actionLimit,
        int cardCount, int packCount, int handSize, int bottomCount, int kindCount, int kindsPerSuit, int rankCount,
        const int* runMin, int turnSeconds, int statusValue1, int statusValue2, int bidHigh, int bidLow,
        int defaultBid);
    ~CCardTable() override;

    void Reset(BOOL bFull) override;
    int SetupRound() override;
    int ApplyPreviousResult(const BYTE* result, int size) override;
    int GetTableInfoSize() const override;
    int GetResultSize() const override;
    int AdvanceStage(const BYTE* result, int size) override;

    // Fills the play request of an automatic play (size bytes of it).
    virtual int FillAutoPlay(BYTE* request, int size);
    virtual int GroupBankerAgainstRest();
    virtual int GetDealStart() const;
    virtual int GetMarkerIndex() const;
    // -1 when the deck has no card at the marker index.
    virtual int GetMarkerCard() const;
    virtual int DecideDealChair();
    virtual int DecideFirstPlayer();
    virtual int DecideDealChairFromResult(const BYTE* result, int size);
    virtual int DecideFirstPlayerFromResult(const BYTE* result, int size);
    virtual BOOL IsLeading() const;
    // The next chair in turn order that holds cards; -1 when none before the
    // turn comes back to the chair.
    virtual int NextChairWithCards(int chair) const;
    // A new deck in random order; whatever an earlier deal left is dropped.
    virtual int Shuffle();
    virtual int BuildDeck(const std::vector<int>& ids);
    // With a test store attached: replays its deck into the permutation (or
    // records the permutation when the store holds none). The permutation
    // stays a permutation whatever the store holds.
    virtual int ApplyTestDeal(std::vector<int>& ids);
    virtual int ApplyTestValue(const char* key, int& value);
    virtual int GetCardsPerChair() const;
    virtual int Deal();
    virtual BOOL CheckDeck() const;
    virtual int IndexOfCard(int id) const;
    virtual int CardAt(int index) const;
    virtual int HasCards(int chair) const;
    virtual BOOL HoldsCard(int chair, int id) const;
    virtual BOOL HoldsCards(int chair, const int* ids) const;
    virtual BOOL HoldsCardList(int chair, const int* ids, int n) const;
    // Writes at most len ids (after filling len entries with -1).
    virtual int GetChairCards(int chair, int* out, int len) const;
    virtual int GetFirstCardOf(int chair) const;
    virtual int GetCardOwner(int id) const;
    virtual int GetCardState(int id) const;
    virtual int SetCardState(int id, int state);
    virtual int SetCardOwner(int id, int owner);
    // 0 for an id not in the deck, not held, or already the chair's.
    virtual BOOL MoveCard(int id, int chair);
    // Plays the chair's cards of the 64 ids; ids it does not hold are left
    // alone. Answers how many it played.
    virtual int RemovePlayedCards(int chair, const int* ids);
    virtual BOOL TakeKindOfCard(int chair, int id);
    virtual BOOL GiveKindOfCard(int chair, int id);
    virtual BOOL TakeKindAt(int chair, int index);
    virtual BOOL GiveKindAt(int chair, int index);
    virtual BOOL IsMarkerCard(int id) const;

    // Counts the ids of the first n entries whose kind lies in the table; ids
    // of no kind (see KindOf) are skipped. Adds to kinds without clearing it.
    virtual int CountCardsByKind(const int* ids, int n, int* kinds) const;
    virtual int SelectByKinds(const int* wanted, const int* ids, int n, int* out) const;
    // Appends at most outSize ids of the chair's cards, counts[k] of each kind k.
    virtual int PickCardsByKindCounts(const int* counts, int* out, int outSize, int chair) const;
    virtual int TakeCardOfKind(std::vector<CardRecord>& deck, int chair, int kind) const;
    virtual int FindCardOfKind(int kind) const;
    // -1 for an id whose suit and rank give no kind inside the table.
    virtual int KindOf(int id) const;
    virtual int CountNonZeroKinds(const int* kinds) const;
    virtual int CountNonZeroRanks(const int* counts) const;
    virtual int SumKinds(const int* kinds) const;
    virtual int SumRankCounts(const int* counts) const;
    virtual int FirstNonZeroKind(const int* kinds) const;
    virtual int FirstNonZeroRank(const int* counts) const;
    virtual int GetCardSuit(int id) const;
    virtual int GetCardRank(int id) const;
    virtual int ReservedQuery(int a, int b) const;
    virtual BOOL EqualUnderMask(DWORD a, DWORD b, DWORD mask) const;
    virtual BOOL IsRunOf(const int* kinds, int n, int width) const;
    virtual DWORD BeginPlayPhase();
    // Moves the turn to the next chair that holds cards; -1 (after one full
    // circle) when no chair holds any.
    virtual int AdvanceTurn();
    virtual int RecordPlay(int chair, const int* ids, int type);
    virtual int ClearLastPlay();
    virtual int SumCardPoints(int chair, const int* ids, int extra) const;
    virtual int PointsHook1(int a, int b, int c);
    virtual int AddPoints(int chair, const int* ids, int extra);
    virtual int PointsHook2(int a, int b, int c);
    virtual int GetCardPoints(int id) const;
    virtual int RecordFinish(int chair);
    // A bid request body (chair at 12, pass flag at 16, amount at 20). 0 for
    // a short body, a chair outside the table, or when the bids are full.
    virtual int Bid(const BYTE* bid, int size, BOOL& done);
    virtual int EndBidding();
    virtual int OnBidHook(int a);
    virtual BOOL IsTurnTimedOut(int a) const;
    virtual int CheckPlay(int chair, const int* ids, int n, int type, int* out);

    // A tester's build attaches the fixed-deal store; the table does not own it.
    void SetTestDealStore(CTestDealStore* store) { m_pTestDeal = store; }

protected:
    void ComposeTableInfo(TableInfoRecord& out, int chair, BOOL bNoCards) const override;

    BOOL IsHeldBy(const CardRecord& card, int chair) const { return card.nState == CARD_HELD && card.nOwner == chair; }

    int m_nCardCount;
    int m_nPackCount;
    int m_nHandSize;
    int m_nBottomCount;
    int m_nKindCount;
    int m_nKindsPerSuit;
    int m_nRankCount;
    int m_anRunMin[CARD_RUN_MIN_SIZE];
    int m_nTurnSeconds;
    int m_nStatusValue2;
    int m_nStatusValue1;
    int m_nBidHigh;
    int m_nBidLow;
    int m_nDefaultBid;
    int m_nDealChair;
    int m_nFirstPlayer;
    std::vector<CardRecord> m_aDeck;
    int m_anKinds[TABLE_MAX_CHAIRS][CARD_TABLE_SIZE];
    int m_anBottom[CARD_MAX_BOTTOM];
    int m_nBidCount;
    BidRecord m_aBids[CARD_MAX_BIDS];
    int m_nWinningBid;
    int m_nDealStart;
    int m_nMarkerIndex;
    int m_nMarkerCard;
    int m_nPointsTaken;
    int m_anChairCards[TABLE_MAX_CHAIRS][CARD_TABLE_SIZE];
    int m_anChairCounts[TABLE_MAX_CHAIRS];
    DWORD m_dwLastPlayTick;
    int m_nPlaysSinceLead;

private:
    CTestDealStore* m_pTestDeal = nullptr;
};
