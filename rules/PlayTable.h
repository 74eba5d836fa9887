// A table of a shedding game: the last play, the finishing order, and the
// classification of a set of cards into a play type and the comparison of
// two plays. The engine's own classification knows eleven play types and a
// search in which wild cards stand in; the game's class replaces
// classification and comparison but keeps the helpers.
#pragma once

#include "rules/CardTable.h"

// The result of a classification.
struct PlayInfo {
    int nType;  // a PLAY_ value, 0 for no play
    int nWild;  // 1 when wild cards stood in
    int nValue; // the comparison value
    int nExtra;
    int anUnused[3];
};

// Play types are bits, so a set of types fits one word.
enum {
    PLAY_NONE = 0,
    PLAY_SINGLE = 1,
    PLAY_PAIR = 2,
    PLAY_TRIPLE = 4,
    PLAY_RUN = 16,
    PLAY_PAIR_RUN = 32,
    PLAY_TRIPLE_RUN = 64,
    PLAY_BOMB = 256,
    PLAY_MULTI_RUN = 512,
    PLAY_JOKER_PAIR = 1024,
    PLAY_FULL_HOUSE = 4096,
    PLAY_FULL_HOUSE_RUN = 8192,
};

// Answers of the comparisons: does the new play beat the one on the table?
// 0 remains for two plays of equal value, in the game only the same cards.
enum {
    PLAY_BEATS = 1,
    PLAY_EQUAL = 0,
    PLAY_LOSES = -1,
    PLAY_NOT_COMPARABLE = -2,
};

class CPlayTable : public CCardTable {
public:
    CPlayTable(int recordTag, int grade, int levelScale, int chairCount, DWORD options, int kept, int actionLimit,
        int cardCount, int packCount, int handSize, int bottomCount, int kindCount, int kindsPerSuit, int rankCount,
        const int* runMin, int turnSeconds, int statusValue1, int statusValue2, int bidHigh, int bidLow,
        int defaultBid);
    ~CPlayTable() override;

    void Reset(BOOL bFull) override;
    BOOL IsRunOf(const int* kinds, int n, int width) const override;
    int GetTableInfoSize() const override;
    int GetResultSize() const override;
    DWORD BeginPlaying() override;
    DWORD EndPlaying() override;
    int OnTurnChange() override;
    // A single: the chair's first card. Writes only the entries of the
    // request's size; 0 for a request too short for one card.
    int FillAutoPlay(BYTE* request, int size) override;
    DWORD BeginPlayPhase() override;
    int RecordPlay(int chair, const int* ids, int type) override;
    int ClearLastPlay() override;
    // Books a chair that ran out of cards; a chair already booked is ignored.
    int RecordFinish(int chair) override;
    // The chair must hold the cards, they must be a play of the type, and
    // while following they must beat the last play.
    int CheckPlay(int chair, const int* ids, int n, int type, int* out) override;

    // Moves the turn after a play or a pass to the next chair that must play;
    // bNewLead := 1 when the turn came back to the last play's chair. -1
    // when no chair holds cards.
    virtual int FinishTurn(BOOL& bNewLead);
    virtual DWORD EndFollow();
    virtual int TakePendingPoints(int a);
    virtual int ReservedPlayQuery(int a) const;
    virtual int ResetLastPlay(int a);
    virtual BOOL IsPlayTimedOut(int a) const;

    // Counting and lookup. Rank-count tables have the jokers' row (kinds of
    // the fifth suit row and beyond) at kinds-per-suit + rank.
    virtual int SumCountsByRank(const int* kinds, int* counts) const;
    virtual int LowestRankPresent(const int* counts) const;
    virtual int HighestRankPresent(const int* counts) const;
    virtual int LowestRankOf(const int* kinds) const;
    virtual int FindHighestRankWithCount(const int* counts, int c) const;
    virtual int FindRankWithCount(const int* counts, int c) const;
    // The wild list holds kinds; a rank is wild when a listed kind has it.
    virtual BOOL IsWild(int rank) const;
    virtual int CountWildCards(const int* kinds) const;
    virtual int RemoveWildCards(int* kinds) const;
    // Appends at most outSize entries.
    virtual int ListMissingRanks(const int* counts, int width, int* out, int outSize) const;
    virtual int ValueOfCard(int id) const;
    virtual int CompareValues(int a, int b) const;
    virtual int HighestCard(const int* ids, int n) const;
    virtual BOOL CardBeatsHighest(int id, const int* ids, int n) const;
    virtual int CompareCards(int a, int b) const;
    // Does play A (the new one) beat play B? The lists have n entries.
    virtual int ComparePlays(int n, const int* idsA, const PlayInfo& infoA, const int* idsB,
        const PlayInfo& infoB) const;
    virtual int CompareCounts(const int* ids, int a, const int* otherIds, int b) const;
    // ids has 64 entries; count of them are used.
    virtual void SetWildList(const int* ids, int count);

    // Run tests over rank counts.
    virtual BOOL IsGroupsOf(const int* counts, int n, int width) const;
    virtual BOOL IsConsecutive(const int* counts, int n, int width, int start) const;
    // pWrap receives -1 or -2 when the one or two highest ranks stood below
    // the lowest (option 4), else 0.
    virtual BOOL MatchRun(const int* counts, int n, int width, int* pWrap = nullptr) const;
    virtual BOOL MatchRunWrapped(const int* counts, int n, int width, BOOL bStartedLow) const;
    virtual int GetRunStart(const int* counts, int width) const;

    // Shape tests over rank counts: the play type or 0.
    virtual int IsSingleShape(const int* counts) const;
    virtual int IsPairShape(const int* counts) const;
    virtual int IsTripleShape(const int* counts) const;
    virtual int IsRunShape(const int* counts, int min) const;
    virtual int IsPairRunShape(const int* counts, int min) const;
    virtual int IsTripleRunShape(const int* counts, int min) const;
    virtual int IsBombShape(const int* counts, int& rank, int min) const;
    virtual int BombSize(const int* counts) const;
    virtual int IsMultiRunShape(const int* counts, int min, int width) const;
    virtual int CountAtLowestRank(const int* counts) const;
    virtual int IsJokerPairShape(const int* counts) const;
    virtual int IsFullHouseShape(const int* counts) const;
    virtual int IsFullHouseRunShape(const int* counts, int min) const;

    // Detectors over a kinds table: on success they set the type and value.
    virtual int DetectSingle(const int* kinds, PlayInfo& info) const;
    virtual int DetectPair(const int* kinds, PlayInfo& info) const;
    virtual int DetectTriple(const int* kinds, PlayInfo& info) const;
    virtual int DetectRun(const int* kinds, PlayInfo& info, int min) const;
    virtual int DetectPairRun(const int* kinds, PlayInfo& info, int min) const;
    virtual int DetectTripleRun(const int* kinds, PlayInfo& info, int min) const;
    virtual int DetectBomb(const int* kinds, PlayInfo& info, int min) const;
    virtual int DetectMultiRun(const int* kinds, PlayInfo& info, int min, int width) const;
    virtual int DetectJokerPair(const int* kinds, PlayInfo& info) const;
    virtual int DetectFullHouse(const int* kinds, PlayInfo& info) const;
    virtual int DetectFullHouseRun(const int* kinds, PlayInfo& info, int min) const;

    // Wild detectors: nothing while the wild list is empty.
    virtual int DetectWildPair(const int* kinds, PlayInfo& info) const;
    virtual int DetectWildTriple(const int* kinds, PlayInfo& info) const;
    virtual int DetectWildBomb(const int* kinds, PlayInfo& info, int min) const;
    virtual int DetectWildFullHouse(const int* kinds, PlayInfo& info) const;
    virtual int DetectWildRun(const int* kinds, PlayInfo& info, int min) const;
    virtual int DetectWildPairRun(const int* kinds, PlayInfo& info, int min) const;
    virtual int DetectWildTripleRun(const int* kinds, PlayInfo& info, int min) const;
    // Tries every placement of the wild cards on distinct entries of the
    // missing list; value is the best of the placements that make a run.
    virtual BOOL FillWithWild(int wilds, int width, int* counts, const int* missing, int nMissing,
        int& value) const;
    virtual BOOL TestFilledShape(int width, const int* counts, int& value) const;

    // Classifies the first n entries of ids (-1 entries are padding). A list
    // holding an id of no kind, or one id twice, is no play.
    virtual int Classify(int n, const int* ids, PlayInfo& info) const;
    virtual int GetPlayValue(const int* counts, int type) const;

protected:
    void ComposeResult(GameResultRecord& out, int param, int chair) override;
    void ComposeTableInfo(TableInfoRecord& out, int chair, BOOL bNoCards) const override;
    BOOL HasFinished(int chair) const;
    // The chair of a play request; -1 for a request too short to name one.
    static int RequestChair(const BYTE* request, int size);
    int WriteAutoPlay(BYTE* request, int size, int card) const;

    // Counts the cards of a play into kinds; -1 when an entry other than the
    // padding is no card of the table or an id repeats.
    int CountPlay(int n, const int* ids, int* kinds) const;
    void FoldRanks(const int* kinds, int* counts) const;
    int RankIndexOfKind(int kind) const;
    BOOL HasRankCount(const int* counts, int c) const;
    int Detected(const int* counts, int type, PlayInfo& info) const;

    int m_anWild[CARD_TABLE_SIZE];
    int m_nWildCount;
    int m_nLastPlayChair;
    int m_nLastPlayType;
    int m_anLastPlay[CARD_TABLE_SIZE];
    int m_anFinishOrder[TABLE_MAX_CHAIRS];
    int m_nFinishedCount;

private:
    int SplitWild(const int* kinds, int* restCounts, int& total) const;
    int DetectWildRunOf(const int* kinds, PlayInfo& info, int min, int width, int type) const;
    int WildValue(int rank) const;
};
