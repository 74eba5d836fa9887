// A table with cards: the deck, what each chair holds counted per kind, the
// bottom cards and bids, and the card queries the play rules build on.
// A kind is one suit and rank: kind = suit x kinds-per-suit + rank, rank 0
// unused. Kinds and rank-count tables are arrays of 64 integers.
#pragma once

#include "rules/TableBase.h"

#include <vector>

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

struct BidRecord {
    int nChair;
    int nPass;
    int nAmount;
    int anZero[4];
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

    virtual int GetCardsPerChair() const;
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
    virtual BOOL IsRunOf(const int* kinds, int n, int width) const;

protected:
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
};
