// The records on the wire: layouts, round trips through the bytes, readers
// that refuse short records, and what the game's fills put in them.
#include "tests/rules/GameFixtures.h"

#include <doctest.h>

#include <cstring>
#include <vector>

namespace {
// Every byte of the record a different value, the reserved fields zero.
template <class R>
R Patterned()
{
    // The value at offset i is (i * 7 + 3) cut to a byte: 3, 10, 17 and so on, with offset 36
    // giving 255 and offset 37 wrapping to 6. Because 7 is odd, no value repeats within 256 bytes;
    // a longer record starts the sequence again there. Neighbouring bytes differ, so a field read
    // back with its bytes swapped or shifted by one shows up.
    R record;
    // Writing through a BYTE pointer fills the object itself, padding included, which makes a
    // memcmp over the whole struct meaningful later.
    BYTE* bytes = reinterpret_cast<BYTE*>(&record);
    for (size_t i = 0; i < sizeof(R); ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + 3);
    return record;
}

TableStatusRecord StatusPattern()
{
    // The round trip compares whole structs with memcmp, reserved fields included, so those get
    // the fixed value zero in place of the pattern.
    TableStatusRecord r = Patterned<TableStatusRecord>();
    memset(r.anZero, 0, sizeof(r.anZero));
    return r;
}

GameResultRecord ResultPattern()
{
    GameResultRecord r = Patterned<GameResultRecord>();
    memset(r.anZero1, 0, sizeof(r.anZero1));
    memset(r.anZero2, 0, sizeof(r.anZero2));
    memset(r.anZero3, 0, sizeof(r.anZero3));
    return r;
}

RoundResultRecord RoundPattern()
{
    RoundResultRecord r = Patterned<RoundResultRecord>();
    // The nested result has reserved fields of its own. Assigning a ready pattern clears them in
    // one step, and the pattern then counts from the start of the nested record.
    r.result = ResultPattern();
    memset(r.anZero, 0, sizeof(r.anZero));
    return r;
}

TableInfoRecord InfoPattern()
{
    TableInfoRecord r = Patterned<TableInfoRecord>();
    r.nZero1 = 0;
    memset(r.anZero2, 0, sizeof(r.anZero2));
    memset(r.anZero3, 0, sizeof(r.anZero3));
    memset(r.anZero4, 0, sizeof(r.anZero4));
    // Each bid carries its own reserved bytes, so clearing the outer fields alone would leave
    // pattern bytes inside the array.
    for (BidRecord& bid : r.aBids)
        memset(bid.anZero, 0, sizeof(bid.anZero));
    return r;
}

bool HostIsLittleEndian()
{
    // Copies the byte at the lowest address of a DWORD holding 1. A little-endian host stores it
    // as 01 00 00 00 and gives 1; a big-endian host gives 0. The direct comparisons of struct and
    // wire bytes hold only in the first case.
    const DWORD one = 1;
    BYTE first = 0;
    memcpy(&first, &one, 1);
    return first == 1;
}

int IntAt(const std::vector<BYTE>& bytes, int offset)
{
    // Assembles a little-endian int by shifts, so the result does not depend on the host: 08 00 00
    // 00 gives 8 and FF FF FF FF gives -1. The top byte becomes a DWORD before its shift, because
    // shifting it as an int could run into the sign bit. Nothing checks the range; offset + 3 must
    // lie inside the vector.
    const size_t o = static_cast<size_t>(offset);
    return static_cast<int>(bytes[o] | bytes[o + 1] << 8 | bytes[o + 2] << 16 | static_cast<DWORD>(bytes[o + 3]) << 24);
}

// A running round: chair 2 (1, 5, 9, ..., 49) led the seven 5 after the
// deal of the identity order from chair 3.
void RunningRound(CGameTable& table)
{
    table.SeatAll();
    table.m_nRound = 3;
    table.m_nBaseScore = 8;
    table.m_nBaseDeposit = 50;
    // In the identity order card i lies at position i. The deal runs downwards through the chairs:
    // card 0 to chair 3, 1 to chair 2, 2 to chair 1, 3 to chair 0, then chair 3 again. Card 39
    // therefore ends up with chair 0, since 39 % 4 is 3.
    std::vector<int> order(52);
    for (int i = 0; i < 52; ++i)
        order[static_cast<size_t>(i)] = i;
    table.DealFrom(order, 3);
    table.AssignGroups();
    table.BeginPlaying();
    // A play is a list of card ids padded with -1, so every entry but the first must be -1 for
    // this to be a single card.
    std::vector<int> play(CARD_TABLE_SIZE, -1);
    play[0] = 5;
    table.SetCurrentChair(2);
    // Recording the play and taking its card from the hand are separate calls. The first supplies
    // the last chair, type and cards of the status record, the second brings chair 2 down to 12
    // cards. With one of them left out, the record would contradict itself.
    table.RecordPlay(2, play.data(), PLAY_SINGLE);
    table.RemovePlayedCards(2, play.data());
    table.SetStatus(TABLE_STATUS_FOLLOW);
    // The turn passes from chair 2 to chair 1, the same downward direction as the deal.
    table.SetCurrentChair(1);
    // Values other than zero, one of them negative, so that the checks can tell a copied field
    // from one that was merely zero-filled.
    table.m_anTotals[0] = -30;
    table.m_anLastRound[3] = 12;
}
} // namespace

TEST_CASE("Every record goes through its bytes and back unchanged")
{
    const TableStatusRecord status = StatusPattern();
    std::vector<BYTE> bytes(RILO_TABLE_STATUS_SIZE);
    REQUIRE(WriteTableStatus(status, bytes.data(), RILO_TABLE_STATUS_SIZE) == RILO_TABLE_STATUS_SIZE);
    TableStatusRecord statusBack;
    REQUIRE(ReadTableStatus(bytes.data(), RILO_TABLE_STATUS_SIZE, statusBack));
    CHECK(memcmp(&status, &statusBack, sizeof(status)) == 0);
    if (HostIsLittleEndian())
        CHECK(memcmp(bytes.data(), &status, sizeof(status)) == 0); // the layout is the struct's

    const StartInfoRecord start = Patterned<StartInfoRecord>();
    // Clears the buffer as well as resizing it, so bytes left by the previous record cannot
    // satisfy the checks on this one.
    bytes.assign(RILO_START_INFO_SIZE, 0);
    REQUIRE(WriteStartInfo(start, bytes.data(), RILO_START_INFO_SIZE) == RILO_START_INFO_SIZE);
    StartInfoRecord startBack;
    REQUIRE(ReadStartInfo(bytes.data(), RILO_START_INFO_SIZE, startBack));
    CHECK(memcmp(&start, &startBack, sizeof(start)) == 0);
    if (HostIsLittleEndian())
        CHECK(memcmp(bytes.data(), &start, sizeof(start)) == 0);

    const RoundResultRecord round = RoundPattern();
    bytes.assign(RILO_RESULT_SIZE, 0);
    REQUIRE(WriteRoundResult(round, bytes.data(), RILO_RESULT_SIZE) == RILO_RESULT_SIZE);
    RoundResultRecord roundBack;
    REQUIRE(ReadRoundResult(bytes.data(), RILO_RESULT_SIZE, roundBack));
    CHECK(memcmp(&round, &roundBack, sizeof(round)) == 0);
    if (HostIsLittleEndian())
        CHECK(memcmp(bytes.data(), &round, sizeof(round)) == 0);

    const TableInfoRecord info = InfoPattern();
    bytes.assign(TABLE_INFO_PLAY_SIZE, 0);
    REQUIRE(WriteTableInfo(info, bytes.data(), TABLE_INFO_PLAY_SIZE) == TABLE_INFO_PLAY_SIZE);
    TableInfoRecord infoBack;
    // This reader returns the number of bytes it used, not a flag, so the result is compared with
    // the full size.
    REQUIRE(ReadTableInfo(bytes.data(), TABLE_INFO_PLAY_SIZE, infoBack) == TABLE_INFO_PLAY_SIZE);
    CHECK(memcmp(&info, &infoBack, sizeof(info)) == 0);
    if (HostIsLittleEndian())
        CHECK(memcmp(bytes.data(), &info, sizeof(info)) == 0);
}

TEST_CASE("Readers refuse a record shorter than its size")
{
    // One row per reader. The lambdas capture nothing and so convert to plain function pointers;
    // each turns its reader's own result, a BOOL or a byte count, into a bool, and one loop can
    // drive them all.
    struct Reader {
        const char* name;
        int size;
        bool (*read)(const BYTE*, int);
    } readers[] = {
        {"table status", RILO_TABLE_STATUS_SIZE,
            [](const BYTE* in, int n) { TableStatusRecord r; return ReadTableStatus(in, n, r) != FALSE; }},
        {"start information", RILO_START_INFO_SIZE,
            [](const BYTE* in, int n) { StartInfoRecord r; return ReadStartInfo(in, n, r) != FALSE; }},
        {"round result", RILO_RESULT_SIZE,
            [](const BYTE* in, int n) { RoundResultRecord r; return ReadRoundResult(in, n, r) != FALSE; }},
        {"game result, base part", RESULT_BASE_SIZE,
            [](const BYTE* in, int n) { GameResultRecord r; return ReadGameResult(in, n, r) != 0; }},
        {"table information, base part", TABLE_INFO_BASE_SIZE,
            [](const BYTE* in, int n) { TableInfoRecord r; return ReadTableInfo(in, n, r) != 0; }},
    };
    for (const Reader& reader : readers) {
        CAPTURE(reader.name);
        // Exactly as long as asked for, so that a read past it is a sanitizer report.
        for (int n : {0, 1, reader.size / 2, reader.size - 4, reader.size - 1}) {
            CAPTURE(n);
            // The additional byte keeps data() from being null when n is 0, so that case tests the
            // length alone. The null pointer has its own check below, with a full length.
            std::vector<BYTE> exact(static_cast<size_t>(n) + 1, 0x5A);
            CHECK_FALSE(reader.read(exact.data(), n));
        }
        std::vector<BYTE> whole(static_cast<size_t>(reader.size), 0);
        CHECK(reader.read(whole.data(), reader.size));
        CHECK_FALSE(reader.read(nullptr, reader.size));
    }
    // The nested engine records read the parts the size holds.
    std::vector<BYTE> bytes(RESULT_PLAY_SIZE, 0);
    // The result grows in parts: base, card, play. The reader takes the largest part that fits
    // whole, so one byte less than the play size falls back to the card size.
    GameResultRecord result;
    CHECK(ReadGameResult(bytes.data(), RESULT_CARD_SIZE, result) == RESULT_CARD_SIZE);
    CHECK(ReadGameResult(bytes.data(), RESULT_PLAY_SIZE - 1, result) == RESULT_CARD_SIZE);
    CHECK(ReadGameResult(bytes.data(), RESULT_PLAY_SIZE, result) == RESULT_PLAY_SIZE);
}

TEST_CASE("Writers write nothing into a short buffer")
{
    // 0xEE marks untouched bytes. The four refused writes share this buffer, and the loop after
    // them would find a byte left by any of them.
    std::vector<BYTE> bytes(RILO_RESULT_SIZE, 0xEE);
    CHECK(WriteTableStatus(StatusPattern(), bytes.data(), RILO_TABLE_STATUS_SIZE - 1) == 0);
    CHECK(WriteStartInfo(Patterned<StartInfoRecord>(), bytes.data(), RILO_START_INFO_SIZE - 1) == 0);
    CHECK(WriteRoundResult(RoundPattern(), bytes.data(), RILO_RESULT_SIZE - 1) == 0);
    CHECK(WriteGameResult(ResultPattern(), bytes.data(), RESULT_BASE_SIZE - 1) == 0);
    for (BYTE b : bytes)
        REQUIRE(b == 0xEE);
    // Ten bytes beyond the card part do not hold the next part, so only the card part is written
    // and the byte right behind it keeps its mark.
    CHECK(WriteGameResult(ResultPattern(), bytes.data(), RESULT_CARD_SIZE + 10) == RESULT_CARD_SIZE);
    CHECK(bytes[RESULT_CARD_SIZE] == 0xEE);

    CGameTable table;
    for (int size : {0, 1, 95, 299}) {
        CAPTURE(size);
        // One byte more than the size passed on: it keeps data() usable for size 0 and reveals a
        // write just past the end.
        std::vector<BYTE> out(static_cast<size_t>(size) + 1, 0xEE);
        CHECK(table.FillTableStatus(out.data(), size, 0, FALSE) == 0);
        // The start information is shorter than the other two records, so it is asked to refuse
        // only the sizes that really are too short for it.
        if (size < RILO_START_INFO_SIZE)
            CHECK(table.FillStartInfo(out.data(), size, 0, FALSE) == 0);
        CHECK(table.FillResult(out.data(), size, 0, 0) == 0);
        for (BYTE b : out)
            CHECK(b == 0xEE);
    }
    CHECK(table.FillTableStatus(nullptr, 300, 0, FALSE) == 0);
}

TEST_CASE("The table status of a running round")
{
    CGameTable table;
    RunningRound(table);
    // Twenty bytes more than the record, all marked, to show that the fill clears everything it is
    // given and not just the record.
    std::vector<BYTE> bytes(RILO_TABLE_STATUS_SIZE + 20, 0xEE);
    REQUIRE(table.FillTableStatus(bytes.data(), static_cast<int>(bytes.size()), 2, FALSE) == 1);
    CHECK(bytes[RILO_TABLE_STATUS_SIZE + 19] == 0); // the whole given size is zero-filled
    TableStatusRecord r;
    REQUIRE(ReadTableStatus(bytes.data(), static_cast<int>(bytes.size()), r));
    CHECK(r.nRound == 3);
    CHECK(r.nBaseDeposit == 50);
    CHECK(r.nBaseScore == 8);
    // Reading the raw offset as well as the field fixes the layout. A writer and a reader sharing
    // one wrong offset would still pass the field check.
    CHECK(IntAt(bytes, 8) == 8);
    CHECK(r.nCurrentChair == 1);
    CHECK(r.dwStatus == (TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY | TABLE_STATUS_FOLLOW));
    CHECK(r.nDealChair == 3);
    CHECK(r.nTurnSeconds == 20);
    CHECK(r.nStatusValue1 == 4);
    CHECK(r.nStatusValue2 == 2);
    CHECK(r.nPlaysSinceLead == 1);
    CHECK(r.nLastPlayChair == 2);
    CHECK(r.nLastPlayType == PLAY_SINGLE);
    CHECK(r.anLastPlay[0] == 5);
    CHECK(r.anLastPlay[1] == -1);
    CHECK(IntAt(bytes, 56) == 5);
    const int left[] = {13, 13, 12, 13};
    for (int c = 0; c < 4; ++c)
        CHECK(r.anCardsLeft[c] == left[c]);
    // Chair 2 was dealt 1, 5, 9, ..., 49. With 5 played the list closes up: 9 moves to index 1, 49
    // to index 11, and the last entry is padding.
    CHECK(r.anOwnCards[0] == 1);
    CHECK(r.anOwnCards[1] == 9);
    CHECK(r.anOwnCards[11] == 49);
    CHECK(r.anOwnCards[12] == -1);
    CHECK(r.nSoloChair == -1);
    CHECK(r.anTotals[0] == -30);
    CHECK(r.anLastRound[3] == 12);
    CHECK(r.aSeat[2].nChair == 2);
    CHECK(r.aSeat[2].nMinusOne == -1);
    CHECK(r.aSeat[2].nFinishOrder == 255);
    CHECK(r.aSeat[0].nTeam == 0); // chair 0 holds card 39
    // The seats begin at offset 236 and take 16 bytes each, with the finish order at byte 13. For
    // chair 2 that is 236 + 32 + 13 = 281.
    CHECK(bytes[236 + 16 * 2 + 13] == 255);

    // A watcher sees no cards.
    REQUIRE(table.FillTableStatus(bytes.data(), RILO_TABLE_STATUS_SIZE, 2, TRUE) == 1);
    REQUIRE(ReadTableStatus(bytes.data(), RILO_TABLE_STATUS_SIZE, r));
    for (int id : r.anOwnCards)
        CHECK(id == -1);
}

TEST_CASE("Before the first lead there is no play on the table")
{
    CGameTable table;
    table.SeatAll();
    REQUIRE(table.Start() == 1);
    std::vector<BYTE> bytes(RILO_TABLE_STATUS_SIZE);
    REQUIRE(table.FillTableStatus(bytes.data(), RILO_TABLE_STATUS_SIZE, 0, FALSE) == 1);
    TableStatusRecord r;
    REQUIRE(ReadTableStatus(bytes.data(), RILO_TABLE_STATUS_SIZE, r));
    CHECK(r.nLastPlayChair == -1);
    CHECK(r.nLastPlayType == 0);
    for (int id : r.anLastPlay)
        CHECK(id == -1);
    // No turn has ended yet, so the first player is still the current one. The two fields are
    // compared with each other because the test does not fix which chair it is.
    CHECK(r.nFirstPlayer == r.nCurrentChair);
    CHECK(CountNonNegative(r.anOwnCards, RILO_HAND) == 13);
}

TEST_CASE("The holder of both special cards: start information and table status")
{
    CGameTable table;
    table.SeatAll();
    DealHolders(table, 1, 1);
    std::vector<BYTE> start(RILO_START_INFO_SIZE);
    std::vector<BYTE> status(RILO_TABLE_STATUS_SIZE);
    REQUIRE(table.FillTableStatus(status.data(), RILO_TABLE_STATUS_SIZE, 1, FALSE) == 1);
    CHECK(IntAt(status, 200) == -1); // the bit is not set before the start information
    // Filling the start information also changes the table: it sets the solo bit, and the table
    // status names the chair only after that. The order of these two fills is what the test is
    // about.
    REQUIRE(table.FillStartInfo(start.data(), RILO_START_INFO_SIZE, 1, FALSE) == 1);
    CHECK((table.GetStatus() & TABLE_STATUS_SOLO) != 0);
    StartInfoRecord info;
    REQUIRE(ReadStartInfo(start.data(), RILO_START_INFO_SIZE, info));
    CHECK(info.nSoloChair == 1);
    CHECK(IntAt(start, 40) == 1);
    CHECK(CountNonNegative(info.anOwnCards, RILO_HAND) == 13);
    REQUIRE(table.FillStartInfo(start.data(), RILO_START_INFO_SIZE, 1, TRUE) == 1);
    REQUIRE(ReadStartInfo(start.data(), RILO_START_INFO_SIZE, info));
    CHECK(CountNonNegative(info.anOwnCards, RILO_HAND) == 0);

    REQUIRE(table.FillTableStatus(status.data(), RILO_TABLE_STATUS_SIZE, 1, FALSE) == 1);
    CHECK(IntAt(status, 200) == 1);
    // The turn that ends has to be the holder's own, so the current chair is set first. Ending it
    // removes both the bit and the chair from the next status.
    table.SetCurrentChair(1);
    BOOL bNewLead = FALSE;
    table.FinishTurn(bNewLead); // the holder's first turn ends
    REQUIRE(table.FillTableStatus(status.data(), RILO_TABLE_STATUS_SIZE, 1, FALSE) == 1);
    CHECK(IntAt(status, 200) == -1);
    CHECK((IntAt(status, 16) & TABLE_STATUS_SOLO) == 0);

    // Different holders: no chair named, no bit.
    CGameTable pair;
    DealHolders(pair, 1, 2);
    REQUIRE(pair.FillStartInfo(start.data(), RILO_START_INFO_SIZE, 1, FALSE) == 1);
    CHECK(IntAt(start, 40) == -1);
    CHECK((pair.GetStatus() & TABLE_STATUS_SOLO) == 0);
}

TEST_CASE("The round result of a drawn round, and the remaining cards")
{
    CGameTable table;
    table.SeatAll(500);
    table.m_nBaseScore = 5;
    // Chairs 3 and 1 hold the special cards and form group 0; chairs 2 and 0 are group 1.
    // Finishing in the order 2, 3, 1 leaves chair 0 with its cards, so group 1 has both the first
    // finisher and the last holder. The multiplier is then 0 and no score moves.
    DealHolders(table, 3, 1);
    table.RunOut(2);
    table.RunOut(3);
    REQUIRE(table.RunOut(1) == RILO_RESULT_TEAMS); // the first finisher is on the losing side
    std::vector<BYTE> bytes(RILO_RESULT_SIZE);
    REQUIRE(table.FillResult(bytes.data(), RILO_RESULT_SIZE, 0, 0) == 1);
    RoundResultRecord r;
    REQUIRE(ReadRoundResult(bytes.data(), RILO_RESULT_SIZE, r));
    CHECK(r.nMultiplier == 0);
    CHECK(IntAt(bytes, 812) == 0);
    for (int c = 0; c < 4; ++c) {
        CHECK(r.result.anScoreChange[c] == 0);
        CHECK(r.anLastRound[c] == 0);
        CHECK(r.result.anScoreBefore[c] == 500);
    }
    CHECK(r.result.nKind == RILO_RESULT_TEAMS);
    CHECK(r.result.nChairCount == 4);
    CHECK(r.result.nBaseScore == 5);
    CHECK(r.result.anGroup[3] == 0);
    CHECK(r.result.anGroup[2] == 1);
    // The group list has more entries than the table has chairs; those beyond chair 3 hold -1,
    // since 0 is a real group.
    CHECK(r.result.anGroup[4] == -1);
    CHECK(r.result.nFirstFinisher == 2);
    CHECK(r.result.nLastHolder == 0);
    CHECK(CountNonNegative(r.aanRemaining[0], RILO_HAND) == 13);
    CHECK(CountNonNegative(r.aanRemaining[2], RILO_HAND) == 0);
    CHECK(r.aanRemaining[0][0] == table.Hand(0).front());
    CHECK(r.aSeat[2].nFinishOrder == 0);
    CHECK(r.aSeat[1].nFinishOrder == 2);
    // The win byte follows the side, not the finishing place: chair 1 came out third and wins,
    // chair 2 came out first and does not.
    CHECK(r.aSeat[1].bWin == 1);
    CHECK(r.aSeat[2].bWin == 0);
    CHECK(r.aSeat[2].bFinished == 1);
    // Seats start at offset 848 here, again 16 bytes each, with the win byte at 12: 848 + 16 + 12
    // = 876 for chair 1.
    CHECK(bytes[848 + 16 * 1 + 12] == 1);
}
