/*
 * Converts table information, game results, bids and ready-player records between structs and
 * bytes. For the first two, one set of field templates serves both directions: a write passes
 * CFieldsOut with a const record, a read passes CFieldsIn with a mutable one, so the two cannot
 * drift apart. The public functions check the size, run the base part, then add the card and play
 * parts when the size reaches their thresholds. Bid requests and ready players are handled field
 * by field without templates, each in one direction only.
 */
#include "rules/TableRecords.h"

#include "rules/RecordFields.h"

#include <cstring>

namespace {
const int kChairs = TABLE_RECORD_CHAIRS;
const int kList = TABLE_RECORD_LIST;

// The order of calls is the byte layout, so it must follow the struct's member order; moving,
// adding or dropping a line shifts every later field for writer and reader alike. This part has to
// end at 444, where nCardCount starts.
template <class F, class R>
void InfoBaseFields(F& f, R& r)
{
    f.Int(r.nGrade);
    f.Int(r.nLevelScale);
    f.Int(r.nChairCount);
    f.Word(r.dwOptions);
    f.Int(r.nActionLimit);
    f.Ints(r.anChairValue, kChairs);
    f.Words(r.adwChairOptions, kChairs);
    f.Int(r.bAllOption2);
    f.Int(r.bDepositGame);
    f.Int(r.bAllOption4000);
    f.Ints(r.anParams, 5);
    // Zero takes a pointer and a count, hence the address of this single int.
    f.Zero(&r.nZero1, 1);
    f.Int(r.nStage);
    f.Int(r.nRound);
    f.Int(r.nBanker);
    f.Ints(r.anGroup, kChairs);
    f.Ints(r.anDice, 4);
    f.Word(r.dwStatus);
    f.Int(r.nCurrentChair);
    f.Ints(r.anTurnTime, kChairs);
    f.Ints(r.anChairV3, kChairs);
    f.Ints(r.anChairV4, kChairs);
    f.Ints(r.anChairMarks, kChairs);
    f.Int(r.nBaseScore);
    f.Int(r.nBaseDeposit);
    f.Int(r.nResultKind);
    f.Ints(r.anResultA, kChairs);
    f.Ints(r.anResultB, kChairs);
    f.Ints(r.anActionCount, kChairs);
    f.Int(r.nTurnElapsed);
    f.Word(r.dwPrevResultFlags);
    f.Int(r.bAnyChairFlag1);
    f.Zero(r.anZero2, 2);
}

template <class F, class B>
void BidFields(F& f, B& bid)
{
    f.Int(bid.nChair);
    f.Int(bid.nPass);
    f.Int(bid.nAmount);
    f.Zero(bid.anZero, 4);
}

template <class F, class R>
void InfoCardFields(F& f, R& r)
{
    f.Int(r.nCardCount);
    f.Int(r.nPackCount);
    f.Int(r.nHandSize);
    f.Int(r.nBottomCount);
    f.Int(r.nKindCount);
    f.Int(r.nKindsPerSuit);
    f.Int(r.nRankCount);
    f.Ints(r.anRunMin, 16);
    f.Int(r.nTurnSeconds);
    f.Int(r.nStatusValue1);
    f.Int(r.nStatusValue2);
    f.Int(r.nBidHigh);
    f.Int(r.nBidLow);
    f.Int(r.nDefaultBid);
    f.Int(r.nDealChair);
    f.Int(r.nFirstPlayer);
    f.Ints(r.anBottom, 32);
    // Eight lists of 64 ints take 2048 bytes, from offset 696 to nBidCount at 2744.
    for (int c = 0; c < kChairs; ++c)
        f.Ints(r.aanCards[c], kList);
    f.Int(r.nBidCount);
    // All 32 slots are passed whatever nBidCount says, which keeps the later fields at fixed
    // offsets: 2748 + 32 * 28 = 3644 for nWinningBid.
    for (int i = 0; i < TABLE_RECORD_BIDS; ++i)
        BidFields(f, r.aBids[i]);
    f.Int(r.nWinningBid);
    f.Int(r.nDealStart);
    f.Int(r.nMarkerIndex);
    f.Int(r.nMarkerCard);
    f.Int(r.nPointsTaken);
    for (int c = 0; c < kChairs; ++c)
        f.Ints(r.aanChairCards[c], kList);
    f.Ints(r.anChairCounts, kChairs);
    f.Int(r.nPlaysSinceLead);
    f.Zero(r.anZero3, 4);
}

// Continues at offset 5764, so it may run only after the base and card parts on the same writer or
// reader.
template <class F, class R>
void InfoPlayFields(F& f, R& r)
{
    f.Int(r.nLastPlayChair);
    f.Int(r.nLastPlayType);
    f.Ints(r.anLastPlay, kList);
    f.Ints(r.anFinishOrder, kChairs);
    f.Int(r.nFinishedCount);
    f.Zero(r.anZero4, 4);
}

template <class F, class R>
void ResultBaseFields(F& f, R& r)
{
    f.Int(r.nKind);
    f.Word(r.dwFlags);
    f.Int(r.nChairCount);
    f.Int(r.nRound);
    f.Int(r.nBanker);
    f.Ints(r.anGroup, kChairs);
    f.Int(r.nSide);
    f.Ints(r.anExtra, 8);
    f.Ints(r.anResultA, kChairs);
    f.Ints(r.anResultB, kChairs);
    f.Int(r.nBaseScore);
    f.Int(r.nBaseDeposit);
    f.Ints(r.anScoreBefore, kChairs);
    f.Ints(r.anDepositBefore, kChairs);
    f.Ints(r.anScoreUnits, kChairs);
    f.Ints(r.anDepositUnits, kChairs);
    f.Ints(r.anScoreChange, kChairs);
    f.Ints(r.anDepositChange, kChairs);
    f.Ints(r.anFee, kChairs);
    f.Ints(r.anLevel, kChairs);
    // Each title takes its full 16 bytes however short its text, 128 in all, which puts
    // nDepositUnit at 544.
    for (int c = 0; c < kChairs; ++c)
        f.Text(r.aszTitle[c], TABLE_TITLE_SIZE);
    f.Int(r.nDepositUnit);
    f.Zero(r.anZero1, 3);
}

template <class F, class R>
void ResultCardFields(F& f, R& r)
{
    f.Int(r.nStageAdvance);
    f.Zero(r.anZero2, 4);
}

template <class F, class R>
void ResultPlayFields(F& f, R& r)
{
    f.Int(r.nFirstFinisher);
    f.Int(r.nLastHolder);
    f.Zero(r.anZero3, 4);
}
} // namespace

int WriteTableInfo(const TableInfoRecord& record, BYTE* out, int size)
{
    if (size < TABLE_INFO_BASE_SIZE)
        return 0;
    CRecordWriter writer(out, size);
    CFieldsOut f {writer};
    InfoBaseFields(f, record);
    // A size between two thresholds falls back to the smaller form: 1000 gives the 444-byte base
    // part alone. As the play threshold is above the card one, the play part never goes without
    // the card part.
    if (size >= TABLE_INFO_CARD_SIZE)
        InfoCardFields(f, record);
    if (size >= TABLE_INFO_PLAY_SIZE)
        InfoPlayFields(f, record);
    // On failure the answer is 0 even though out may already hold some fields.
    return writer.Failed() ? 0 : writer.Position();
}

int ReadTableInfo(const BYTE* in, int size, TableInfoRecord& record)
{
    if (!in || size < TABLE_INFO_BASE_SIZE)
        return 0;
    // Parts the input is too short for stay zero. An unread card list therefore holds 0 and not
    // the -1 used for hidden cards, so the returned byte count is what tells which parts are
    // present. When the check above fails, record is left untouched.
    memset(&record, 0, sizeof(record));
    CRecordReader reader(in, size);
    CFieldsIn f {reader};
    InfoBaseFields(f, record);
    if (size >= TABLE_INFO_CARD_SIZE)
        InfoCardFields(f, record);
    if (size >= TABLE_INFO_PLAY_SIZE)
        InfoPlayFields(f, record);
    return reader.Failed() ? 0 : reader.Position();
}

int WriteGameResult(const GameResultRecord& record, BYTE* out, int size)
{
    if (size < RESULT_BASE_SIZE)
        return 0;
    CRecordWriter writer(out, size);
    CFieldsOut f {writer};
    ResultBaseFields(f, record);
    if (size >= RESULT_CARD_SIZE)
        ResultCardFields(f, record);
    if (size >= RESULT_PLAY_SIZE)
        ResultPlayFields(f, record);
    return writer.Failed() ? 0 : writer.Position();
}

int ReadGameResult(const BYTE* in, int size, GameResultRecord& record)
{
    if (!in || size < RESULT_BASE_SIZE)
        return 0;
    // A base-only result leaves nLastHolder at 0, which looks like chair 0; the returned count
    // tells the difference.
    memset(&record, 0, sizeof(record));
    CRecordReader reader(in, size);
    CFieldsIn f {reader};
    ResultBaseFields(f, record);
    if (size >= RESULT_CARD_SIZE)
        ResultCardFields(f, record);
    if (size >= RESULT_PLAY_SIZE)
        ResultPlayFields(f, record);
    return reader.Failed() ? 0 : reader.Position();
}

BOOL ReadBidRequest(const BYTE* in, int size, BidRecord& bid)
{
    // 24 is the 12 skipped bytes plus three 4-byte ints. Longer bodies are accepted and the rest
    // is ignored.
    if (!in || size < 24)
        return FALSE;
    memset(&bid, 0, sizeof(bid));
    CRecordReader reader(in, size);
    reader.Skip(12);
    bid.nChair = reader.Int();
    bid.nPass = reader.Int();
    bid.nAmount = reader.Int();
    return !reader.Failed();
}

int WriteReadyPlayers(const ReadyPlayerRecord* records, int count, BYTE* out, int size)
{
    // Four players need 4 + 52 * 4 = 212 bytes. A count of 0 is valid: only the count is written
    // and records is not touched.
    if (count < 0 || size < 4 + READY_PLAYER_SIZE * count)
        return 0;
    CRecordWriter writer(out, size);
    writer.Int(count);
    for (int i = 0; i < count; ++i) {
        const ReadyPlayerRecord& r = records[i];
        // The argument is in bytes here: 16 for the four ints of anZero, whose contents are not
        // read. With five ints and the 16-byte title this makes 52.
        writer.Zero(16);
        writer.Int(r.nUserId);
        writer.Int(r.nChair);
        writer.Int(r.nScore);
        writer.Int(r.nDeposit);
        writer.Int(r.nLevel);
        writer.Bytes(r.szTitle, TABLE_TITLE_SIZE);
    }
    return writer.Failed() ? 0 : writer.Position();
}
