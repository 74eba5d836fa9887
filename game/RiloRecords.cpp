/*
 * Converts the three game records between structs and wire bytes. One template per record lists
 * its fields in wire order and serves both directions, with CFieldsOut writing and CFieldsIn
 * reading, so the two cannot drift apart. Write and Read wrap such a list with the size checks,
 * and the public functions pair each record with its list and size. The round result also has a
 * leading part that WriteGameResult and ReadGameResult handle.
 */
#include "game/RiloRecords.h"

#include "rules/RecordFields.h"

#include <cstring>

namespace {
template <class F, class S>
void SeatFields(F& f, S& seat)
{
    f.Int(seat.nChair);
    f.Int(seat.nMinusOne);
    f.Int(seat.nZero);
    f.Byte(seat.bWin);
    f.Byte(seat.nFinishOrder);
    f.Byte(seat.nTeam);
    f.Byte(seat.bFinished);
}

// The order of the calls is the wire layout, so a field moved here changes the format for both
// sides. In the matching struct 14 four-byte fields fill the first 56 bytes, anLastPlay begins
// there, and the four seats of 16 bytes end the record at 300.
template <class F, class R>
void StatusFields(F& f, R& r)
{
    f.Int(r.nRound);
    f.Int(r.nBaseDeposit);
    f.Int(r.nBaseScore);
    f.Int(r.nCurrentChair);
    f.Word(r.dwStatus);
    f.Int(r.nDealChair);
    f.Int(r.nFirstPlayer);
    f.Int(r.nTurnSeconds);
    f.Int(r.nStatusValue1);
    f.Int(r.nStatusValue2);
    f.Int(r.bOption4000);
    f.Int(r.nPlaysSinceLead);
    f.Int(r.nLastPlayChair);
    f.Int(r.nLastPlayType);
    f.Ints(r.anLastPlay, RILO_HAND);
    f.Ints(r.anCardsLeft, RILO_SEATS);
    f.Ints(r.anOwnCards, RILO_HAND);
    f.Ints(r.anSpecialMarks, RILO_SEATS);
    f.Zero(r.anZero, 2);
    f.Int(r.nSoloChair);
    f.Ints(r.anLastRound, RILO_SEATS);
    f.Ints(r.anTotals, RILO_SEATS);
    for (int c = 0; c < RILO_SEATS; ++c)
        SeatFields(f, r.aSeat[c]);
}

// Unlike the table status this has no status word and no last play: 11 four-byte fields and 13
// card ids make 44 + 52 = 96 bytes.
template <class F, class R>
void StartFields(F& f, R& r)
{
    f.Int(r.nRound);
    f.Int(r.nBaseDeposit);
    f.Int(r.nBaseScore);
    f.Int(r.nCurrentChair);
    f.Int(r.nDealChair);
    f.Int(r.nFirstPlayer);
    f.Int(r.nTurnSeconds);
    f.Int(r.nStatusValue1);
    f.Int(r.nStatusValue2);
    f.Int(r.bOption4000);
    f.Int(r.nSoloChair);
    f.Ints(r.anOwnCards, RILO_HAND);
}

// The game's part after the play table's result.
template <class F, class R>
void RoundFields(F& f, R& r)
{
    for (int c = 0; c < RILO_SEATS; ++c)
        f.Ints(r.aanRemaining[c], RILO_HAND);
    f.Int(r.nMultiplier);
    f.Ints(r.anLastRound, RILO_SEATS);
    f.Ints(r.anTotals, RILO_SEATS);
    for (int c = 0; c < RILO_SEATS; ++c)
        SeatFields(f, r.aSeat[c]);
    f.Zero(r.anZero, 4);
}

// The writer is bounded by recordSize and not by the buffer's size, so bytes behind the record
// stay as they were. A failure on the way answers 0 even though some fields may already be in the
// buffer.
template <class R, class Fields>
int Write(const R& record, BYTE* out, int size, int recordSize, Fields fields)
{
    if (!out || size < recordSize)
        return 0;
    CRecordWriter writer(out, recordSize);
    CFieldsOut f {writer};
    fields(f, record);
    return writer.Failed() ? 0 : writer.Position();
}

template <class R, class Fields>
BOOL Read(const BYTE* in, int size, R& record, int recordSize, Fields fields)
{
    if (!in || size < recordSize)
        return FALSE;
    // A short input has returned before this and leaves the record untouched; from here on the old
    // contents are gone, even if the reader fails later.
    memset(&record, 0, sizeof(record));
    CRecordReader reader(in, recordSize);
    CFieldsIn f {reader};
    fields(f, record);
    return !reader.Failed();
}
} // namespace

int WriteTableStatus(const TableStatusRecord& record, BYTE* out, int size)
{
    return Write(record, out, size, RILO_TABLE_STATUS_SIZE, [](CFieldsOut& f, const TableStatusRecord& r) {
        StatusFields(f, r);
    });
}

BOOL ReadTableStatus(const BYTE* in, int size, TableStatusRecord& record)
{
    return Read(in, size, record, RILO_TABLE_STATUS_SIZE, [](CFieldsIn& f, TableStatusRecord& r) {
        StatusFields(f, r);
    });
}

int WriteStartInfo(const StartInfoRecord& record, BYTE* out, int size)
{
    return Write(record, out, size, RILO_START_INFO_SIZE, [](CFieldsOut& f, const StartInfoRecord& r) {
        StartFields(f, r);
    });
}

BOOL ReadStartInfo(const BYTE* in, int size, StartInfoRecord& record)
{
    return Read(in, size, record, RILO_START_INFO_SIZE, [](CFieldsIn& f, StartInfoRecord& r) {
        StartFields(f, r);
    });
}

int WriteRoundResult(const RoundResultRecord& record, BYTE* out, int size)
{
    if (!out || size < RILO_RESULT_SIZE || WriteGameResult(record.result, out, RESULT_PLAY_SIZE) != RESULT_PLAY_SIZE)
        return 0;
    const int gamePart = Write(record, out + RESULT_PLAY_SIZE, RILO_RESULT_SIZE - RESULT_PLAY_SIZE,
        RILO_RESULT_SIZE - RESULT_PLAY_SIZE, [](CFieldsOut& f, const RoundResultRecord& r) { RoundFields(f, r); });
    return gamePart > 0 ? RESULT_PLAY_SIZE + gamePart : 0;
}

BOOL ReadRoundResult(const BYTE* in, int size, RoundResultRecord& record)
{
    if (!in || size < RILO_RESULT_SIZE)
        return FALSE;
    // Read clears the whole RoundResultRecord, its result member included. The first part is
    // therefore read into a local and copied in after the second part has succeeded.
    GameResultRecord result;
    if (ReadGameResult(in, RESULT_PLAY_SIZE, result) != RESULT_PLAY_SIZE)
        return FALSE;
    if (!Read(in + RESULT_PLAY_SIZE, RILO_RESULT_SIZE - RESULT_PLAY_SIZE, record, RILO_RESULT_SIZE - RESULT_PLAY_SIZE,
            [](CFieldsIn& f, RoundResultRecord& r) { RoundFields(f, r); }))
        return FALSE;
    record.result = result;
    return TRUE;
}
