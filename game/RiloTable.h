// The rules of this game: four players, one 52-card deck, 13 cards each.
// Card ids 0..51: suit = id / 13 (diamonds, clubs, hearts, spades), rank =
// id % 13 with 0 read as 13, so ranks 1..13 are the faces 3..K, A, 2.
#pragma once

#include "rules/PlayTable.h"
#include "game/RiloRecords.h"

// The game's own play types beside the engine's single, pair, triple, bomb,
// full house and run.
enum {
    PLAY_FLUSH = 0x4000,
    PLAY_STRAIGHT_FLUSH = 0x8000,
    PLAY_FOUR_PLUS_ONE = 0x10000,
};

enum { RILO_CHAIRS = 4 };

// Result kinds of the game.
enum {
    RILO_RESULT_NONE = 0,
    RILO_RESULT_SPADE2_LOSES = 256, // the holder of card 39 loses alone
    RILO_RESULT_SOLO = 512,
    RILO_RESULT_TEAMS = 1024,
};

// Cards with a role: the first play of a round holds card 1; the holders of
// the two special cards form one side.
enum {
    RILO_CARD_1 = 1,
    RILO_SPECIAL_1 = 39,
    RILO_SPECIAL_2 = 50,
    RILO_SOLO_MULTIPLIER = 4,
};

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
    int SetupRound() override;

    // The game's records (see RiloRecords.h). FillStartInfo sets status bit
    // 0x8000 when one chair holds both special cards.
    int GetTableStatusSize() const override;
    int FillTableStatus(BYTE* out, int size, int chair, BOOL bNoCards) const override;
    int GetStartInfoSize() const override;
    int FillStartInfo(BYTE* out, int size, int chair, BOOL bNoCards) override;
    int GetResultSize() const override;
    // The running totals gain a decided round once, however often it is filled.
    int FillResult(BYTE* out, int size, int param, int chair) override;

    int AssignGroups() override;
    int SetFirstTurn() override;
    int DecideBanker() override;
    int DecideNextBanker(const BYTE* result, int size) override;
    int DecideDealChair() override;
    int DecideFirstPlayer() override;
    int CompareSideWithBanker(const GameResultRecord& out, int param, int chair) const override;
    int AdjustScores() override;
    int ComputeScores(GameResultRecord& out, int param, int* scores, int* deposits) override;
    int ScoreBetweenChairs(int chairA, int chairB, int value) const override;
    // Card 1 while it has not been played.
    int FillAutoPlay(BYTE* request, int size) override;
    // Also books the holders of cards 1, 39 and 50.
    int Deal() override;
    int RecordPlay(int chair, const int* ids, int type) override;
    int SumCardPoints(int chair, const int* ids, int extra) const override;
    // Books the finish and decides the round: 0 while it goes on, else the
    // result kind.
    int RecordFinish(int chair) override;
    // While card 1 has not been played, the play must hold it.
    int CheckPlay(int chair, const int* ids, int n, int type, int* out) override;
    int FinishTurn(BOOL& bNewLead) override;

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
    // Appends a deck record for every card of four 13-card hands (hands has
    // 52 entries, hand j at 13 x j), card by card across the hands.
    virtual int BuildHandRecords(const int* hands);
    // Rewrites every seat's win byte: 1 for the winners, 0 for the others.
    virtual int DecideRoundResult();

protected:
    BOOL IsSeat(int chair) const { return IsValidChair(chair) && chair < RILO_CHAIRS; }
    // The chair holding both special cards, else -1.
    int SoloHolder() const;
    int TeamOf(int chair) const { return m_aSeat[chair].nTeam; }
    // Two against two reads kind 1024 before the round is decided; such a
    // round, or one of no kind, has no scores yet.
    BOOL IsRoundOpen() const;
    int DecideWinners();
    void SetWinners(int team);
    void SoloScores(int solo, int b, int* values) const;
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
    BOOL m_bDecided;      // DecideRoundResult ended the round
    BOOL m_bTotalsBooked; // the decided round is in the running totals

private:
    void ResetRound();
};
