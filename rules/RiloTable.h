// The rules of this game: four players, one 52-card deck, 13 cards each.
// Card ids 0..51: suit = id / 13 (diamonds, clubs, hearts, spades), rank =
// id % 13 with 0 read as 13, so ranks 1..13 are the faces 3..K, A, 2.
#pragma once

#include "rules/PlayTable.h"

// The game's own play types beside the engine's single, pair, triple, bomb,
// full house and run.
enum {
    PLAY_FLUSH = 0x4000,
    PLAY_STRAIGHT_FLUSH = 0x8000,
    PLAY_FOUR_PLUS_ONE = 0x10000,
};

enum { RILO_CHAIRS = 4 };

// One per chair, also on the wire.
struct SeatRecord {
    int nChair;
    int nMinusOne;
    int nZero;
    BYTE bWin;         // 1 = this chair's team won
    BYTE nFinishOrder; // 0 for the first chair out, 255 for none yet
    BYTE nTeam;        // 0 = the side of the special cards
    BYTE bFinished;
};
static_assert(sizeof(SeatRecord) == 16, "SeatRecord is 16 bytes on the wire");

// -1 and 0 for an id outside 0..51.
int CardSuit(int id);
int CardRank(int id);

class CRiloTable : public CPlayTable {
public:
    // The game's fixed arguments.
    CRiloTable();
    CRiloTable(int recordTag, int grade, int levelScale, int chairCount, DWORD options, int kept, int actionLimit,
        int cardCount, int packCount, int handSize, int bottomCount, int kindCount, int kindsPerSuit, int rankCount,
        const int* runMin, int turnSeconds, int statusValue1, int statusValue2, int bidHigh, int bidLow,
        int defaultBid);
    ~CRiloTable() override;

    void Reset(BOOL bFull) override;
    void ResetGame() override;

    int GetCardSuit(int id) const override;
    int GetCardRank(int id) const override;

    // Five-card types need exactly five cards; the two stands below the three
    // only in 2-3-4-5-6 and the ace never stands in a run.
    int Classify(int n, const int* ids, PlayInfo& info) const override;
    // Singles, pairs, triples and bombs meet only their own type; among five
    // cards run < flush < full house < four plus one < straight flush. Two
    // flushes of one suit never beat each other.
    int ComparePlays(int n, const int* idsA, const PlayInfo& infoA, const int* idsB,
        const PlayInfo& infoB) const override;
    int CompareCounts(const int* ids, int a, const int* otherIds, int b) const override;
    // Five consecutive ranks without the ace; value rank x 10 + suit of the
    // highest card other than the two.
    int DetectRun(const int* kinds, PlayInfo& info, int min) const override;
    // The highest rank whose count is c.
    int FindRankWithCount(const int* counts, int c) const override;
    int GetPlayValue(const int* counts, int type) const override;

    virtual int CountRanks(const int* counts, int type) const;
    virtual int GetTypeExtra(const int* counts, int type) const;

protected:
    int DetectFourPlusOne(const int* kinds, PlayInfo& info) const;
    BOOL IsFlush(const int* kinds) const;
    int TopKind(const int* kinds) const;

    int m_nCard1Holder;
    int m_nSpade2Holder;
    int m_nSpadeKHolder;
    BOOL m_bCard1Played;
    int m_nMultiplier;
    int m_anSpecialMarks[RILO_CHAIRS];
    int m_anLastRound[RILO_CHAIRS];
    int m_anTotals[RILO_CHAIRS];
    SeatRecord m_aSeat[RILO_CHAIRS];

private:
    void ResetRound();
};
