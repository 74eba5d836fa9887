/*
 * Checks the fixed byte layouts of the hall's records and the conversions between PlayerEntry and
 * PlayerRecord. A layout test typically builds a byte image from a pattern, puts known ints and
 * texts at their offsets, reads it into the struct, compares the fields and writes the struct
 * back, which must give the same image. One table of offset, value and field drives both the
 * building and the comparing. The conversion tests share a second table that pairs entry offsets
 * with record offsets and look at the written bytes, so they depend on the read and write
 * functions being right.
 */
#include "framework/HallRecords.h"

#include "RecordImages.h"

#include <doctest.h>

#include <cstring>
#include <string>
#include <vector>

using test::GetInt;
using test::Pattern;
using test::PutInt;
using test::PutText;
using test::Slice;

namespace {
// Ties an image offset to the struct member that must hold its value; the member pointer lets the
// same helpers serve different record types.
template <class R>
struct IntAt {
    size_t offset;
    i32 value;
    i32 R::*field;
};

template <class R>
std::vector<BYTE> WithInts(std::vector<BYTE> image, const std::vector<IntAt<R>>& ints)
{
    for (const auto& f : ints)
        PutInt(image, f.offset, f.value);
    return image;
}

template <class R>
void CheckInts(const R& record, const std::vector<IntAt<R>>& ints)
{
    for (const auto& f : ints)
        CHECK_MESSAGE(record.*f.field == f.value, "offset " << f.offset);
}

// Writing gives back the image the record was read from, byte for byte.
template <class R>
void CheckWritesBack(const R& record, const std::vector<BYTE>& image, BOOL (*write)(const R&, BYTE*, size_t))
{
    // One byte more than the image, kept at 0xEE, shows a write that runs past the size passed in.
    std::vector<BYTE> out(image.size() + 1, 0xEE);
    REQUIRE(write(record, out.data(), image.size()));
    CHECK(out.back() == 0xEE);
    out.pop_back();
    for (size_t i = 0; i < image.size(); ++i)
        CHECK_MESSAGE(out[i] == image[i], "byte " << i);
}

// A short input or output is refused and nothing is read or written.
template <class R>
void CheckBounds(const std::vector<BYTE>& image, BOOL (*read)(const BYTE*, size_t, R*), BOOL (*write)(const R&, BYTE*, size_t))
{
    R record;
    // The fill makes a field stored before the size check fails show up in the memcmp below.
    std::memset(&record, 0x5A, sizeof record);
    R untouched = record;
    CHECK_FALSE(read(image.data(), image.size() - 1, &record));
    CHECK(std::memcmp(&record, &untouched, sizeof record) == 0);
    CHECK_FALSE(read(nullptr, image.size(), &record));

    std::vector<BYTE> out(image.size(), 0xEE);
    // The record still holds 0x5A bytes and no valid texts, which does not matter, as the write
    // has to refuse before storing a byte.
    CHECK_FALSE(write(record, out.data(), image.size() - 1));
    CHECK(out == std::vector<BYTE>(image.size(), 0xEE));
}

const std::string kName = "\xD6\xD0\xCE\xC4Name";
const std::string kSecond = "\xB2\xE2";
}

TEST_CASE("PlayerRecord reads and writes its 320-byte layout")
{
    // The negative values show a lost sign, and 0x01020304 has four different bytes, so a wrong
    // byte order shows as well.
    const std::vector<IntAt<PlayerRecord>> ints = {
        {0, 1001, &PlayerRecord::userId}, {4, -2, &PlayerRecord::carried4}, {8, 0x01020304, &PlayerRecord::carried8},
        {68, 68, &PlayerRecord::carried68}, {72, 7, &PlayerRecord::portraitId}, {76, -76, &PlayerRecord::carried76},
        {80, 500000, &PlayerRecord::silver}, {84, 12, &PlayerRecord::level}, {104, -30, &PlayerRecord::score},
        {108, 59, &PlayerRecord::minutes}, {112, 112112, &PlayerRecord::carried112}, {116, 116, &PlayerRecord::carried116},
        {136, 3599, &PlayerRecord::seconds}, {140, 5, &PlayerRecord::tableNo}, {144, 2, &PlayerRecord::chairNo},
        {148, 1, &PlayerRecord::watcher}, {160, 1, &PlayerRecord::friendMark}, {164, 0x7FFFFFFF, &PlayerRecord::unwelcomeMark},
        {168, -1, &PlayerRecord::knownMark},
    };
    // The pattern also fills bytes that no field here names, such as 152 to 159 and 172 to 319.
    // CheckWritesBack wants those back too, so the record must carry them.
    std::vector<BYTE> image = WithInts(Pattern(PLAYER_RECORD_SIZE, 1), ints);
    for (int i = 0; i < 4; ++i)
        PutInt(image, 120 + 4 * i, 1200 + i);
    PutText(image, 20, kName);
    PutText(image, 52, kSecond);
    PutText(image, 88, "\xBC\xB6title");

    PlayerRecord r;
    REQUIRE(ReadPlayerRecord(image.data(), image.size(), &r));
    CheckInts(r, ints);
    for (int i = 0; i < 4; ++i)
        CHECK(r.carried120[i] == 1200 + i);
    CHECK(std::string(r.name) == kName);
    CHECK(std::string(r.secondName) == kSecond);
    CHECK(std::string(r.levelTitle) == "\xBC\xB6title");
    CheckWritesBack(r, image, WritePlayerRecord);
    CheckBounds(image, ReadPlayerRecord, WritePlayerRecord);
}

TEST_CASE("Texts from outside are terminated inside their fields when read")
{
    std::vector<BYTE> image = Pattern(PLAYER_RECORD_SIZE, 9);
    // Sixteen double-byte characters and no NUL in the name; no NUL in the second name.
    for (size_t i = 0; i < 32; i += 2) {
        // Of the 32 name bytes, 31 could be kept beside a NUL, but that would split the sixteenth
        // character, so the text ends after 30.
        image[20 + i] = 0xD6;
        image[21 + i] = 0xD0;
    }
    std::memset(&image[52], 'x', 16);
    PutText(image, 88, "");
    PlayerRecord r;
    REQUIRE(ReadPlayerRecord(image.data(), image.size(), &r));
    CHECK(std::string(r.name) == Slice(image, 20, 30));
    CHECK(std::strlen(r.secondName) == 15);

    std::vector<BYTE> expected = image;
    // The name starts at 20, so the dropped character sat at 50 and 51; the second name starts at
    // 52, and its sixteenth byte, at 67, becomes the NUL. The record is thus written back with the
    // shortened texts, not with the bytes it was read from.
    expected[50] = expected[51] = 0;
    expected[67] = 0;
    CheckWritesBack(r, expected, WritePlayerRecord);
}

TEST_CASE("PlayerEntry reads and writes its 136-byte layout")
{
    const std::vector<IntAt<PlayerEntry>> ints = {
        {0, 42, &PlayerEntry::userId}, {4, -4, &PlayerEntry::carried4}, {8, 8, &PlayerEntry::carried8},
        {12, 5, &PlayerEntry::tableNo}, {16, 3, &PlayerEntry::chairNo}, {20, 0x20202020, &PlayerEntry::carried20},
        {24, 24, &PlayerEntry::portraitId}, {28, -28, &PlayerEntry::carried28}, {32, 32, &PlayerEntry::carried32},
        {84, 84000, &PlayerEntry::silver}, {88, 88, &PlayerEntry::level}, {92, -92, &PlayerEntry::score},
        {96, 96, &PlayerEntry::carried96}, {116, 7200, &PlayerEntry::seconds},
    };
    std::vector<BYTE> image = WithInts(Pattern(PLAYER_ENTRY_SIZE, 3), ints);
    for (int i = 0; i < 4; ++i)
        PutInt(image, 100 + 4 * i, -100 - i);
    PutText(image, 36, kName);
    PutText(image, 68, kSecond);

    PlayerEntry e;
    REQUIRE(ReadPlayerEntry(image.data(), image.size(), &e));
    CheckInts(e, ints);
    for (int i = 0; i < 4; ++i)
        CHECK(e.carried100[i] == -100 - i);
    CHECK(std::string(e.name) == kName);
    CHECK(std::string(e.secondName) == kSecond);
    CheckWritesBack(e, image, WritePlayerEntry);
    CheckBounds(image, ReadPlayerEntry, WritePlayerEntry);
}

TEST_CASE("HallEnterInfo reads and writes its 444-byte layout")
{
    const std::vector<IntAt<HallEnterInfo>> ints = {
        {12, 1212, &HallEnterInfo::noticeFileTag}, {16, 0x4004, &HallEnterInfo::optionWord1},
        {280, 300, &HallEnterInfo::noticePollSeconds}, {292, 0x42, &HallEnterInfo::optionWord2},
        {304, -304, &HallEnterInfo::enterValue}, {308, 308308, &HallEnterInfo::handOffField14},
        {320, 1, &HallEnterInfo::levelTitleFlag},
    };
    std::vector<BYTE> image = WithInts(Pattern(HALL_ENTER_INFO_SIZE, 5), ints);
    PutText(image, 20, "\xB7\xFE\xCE\xF1server");
    PutText(image, 84, "http://127.0.0.1:8080");
    PutText(image, 148, "127.0.0.1:8081");
    PutText(image, 212, "\xB7\xBF\xBC\xE4room");

    HallEnterInfo info;
    REQUIRE(ReadHallEnterInfo(image.data(), image.size(), &info));
    CheckInts(info, ints);
    CHECK(std::string(info.serverTitle) == "\xB7\xFE\xCE\xF1server");
    CHECK(std::string(info.webBase) == "http://127.0.0.1:8080");
    CHECK(std::string(info.noticeHost) == "127.0.0.1:8081");
    CHECK(std::string(info.roomTitle) == "\xB7\xBF\xBC\xE4room");
    CheckWritesBack(info, image, WriteHallEnterInfo);
    CheckBounds(image, ReadHallEnterInfo, WriteHallEnterInfo);
}

TEST_CASE("HallTableBlock and RequestHead layouts")
{
    const std::vector<IntAt<HallTableBlock>> blockInts = {
        {0, 5, &HallTableBlock::tableNo}, {8, 4, &HallTableBlock::seatedCount}, {12, 64, &HallTableBlock::watcherCount},
    };
    const std::vector<BYTE> blockImage = WithInts(Pattern(HALL_TABLE_BLOCK_SIZE, 7), blockInts);
    HallTableBlock block;
    REQUIRE(ReadHallTableBlock(blockImage.data(), blockImage.size(), &block));
    CheckInts(block, blockInts);
    CheckWritesBack(block, blockImage, WriteHallTableBlock);
    CheckBounds(blockImage, ReadHallTableBlock, WriteHallTableBlock);

    const RequestHead head = {42, 3, 5, -1};
    // Written out by hand as four little-endian ints: 3 is 3, 0, 0, 0 and -1 is four bytes of
    // 0xFF.
    const BYTE expected[REQUEST_HEAD_SIZE] = {42, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    CheckWritesBack(head, std::vector<BYTE>(expected, expected + sizeof expected), WriteRequestHead);
    RequestHead read;
    REQUIRE(ReadRequestHead(expected, sizeof expected, &read));
    CHECK(std::memcmp(&read, &head, sizeof head) == 0);
    CheckBounds(std::vector<BYTE>(expected, expected + sizeof expected), ReadRequestHead, WriteRequestHead);
}

namespace {
// Where each field of the server's entry lives in the record.
const struct { size_t entry, record, length; } kEntryInRecord[] = {
    {0, 0, 4}, {4, 4, 4}, {8, 8, 4}, {12, 140, 4}, {16, 144, 4}, {20, 68, 4}, {24, 72, 4}, {28, 116, 4},
    {32, 76, 4}, {36, 20, 32}, {68, 52, 16}, {84, 80, 4}, {88, 84, 4}, {92, 104, 4}, {96, 112, 4},
    {100, 120, 16}, {116, 136, 4},
};

// The seconds are a parameter because PlayerEntryToRecord derives the record's minutes from them.
std::vector<BYTE> EntryImage(i32 seconds)
{
    std::vector<BYTE> image = Pattern(PLAYER_ENTRY_SIZE, 11);
    PutText(image, 36, kName);
    PutText(image, 68, kSecond);
    PutInt(image, 116, seconds);
    return image;
}

// The old texts differ from the entry's, so a text that was not copied over stays visible.
std::vector<BYTE> RecordImage()
{
    std::vector<BYTE> image = Pattern(PLAYER_RECORD_SIZE, 13);
    PutText(image, 20, "old");
    PutText(image, 52, "");
    PutText(image, 88, "old title");
    return image;
}
}

TEST_CASE("PlayerEntryToRecord copies the entry's fields and nothing else")
{
    // Minutes are seconds / 60 cut toward zero: 3599 gives 59, and -61 gives -1 where rounding
    // down would give -2.
    const struct { i32 seconds, minutes; } times[] = {{3599, 59}, {60, 1}, {0, 0}, {-61, -1}};
    for (const auto& t : times) {
        const std::vector<BYTE> entryImage = EntryImage(t.seconds);
        const std::vector<BYTE> before = RecordImage();
        PlayerEntry entry;
        PlayerRecord record;
        REQUIRE(ReadPlayerEntry(entryImage.data(), entryImage.size(), &entry));
        REQUIRE(ReadPlayerRecord(before.data(), before.size(), &record));
        // A title longer than the field is cut before its last whole character.
        PlayerEntryToRecord(&record, entry, "\xBC\xB6\xB1\xF0\xBC\xB6\xB1\xF0\xBC\xB6\xB1\xF0\xBC\xB6\xB1\xF0");

        std::vector<BYTE> after(PLAYER_RECORD_SIZE);
        REQUIRE(WritePlayerRecord(record, after.data(), after.size()));
        // Marks the record bytes the conversion may change; what stays false is compared with the
        // old record at the end of the loop.
        std::vector<bool> written(PLAYER_RECORD_SIZE, false);
        for (const auto& m : kEntryInRecord) {
            CHECK_MESSAGE(Slice(after, m.record, m.length) == Slice(entryImage, m.entry, m.length), "record +" << m.record);
            std::fill(written.begin() + m.record, written.begin() + m.record + m.length, true);
        }
        CHECK(GetInt(after, 108) == t.minutes);
        // The title passed in has 16 bytes and the field needs a NUL; 15 would split a character,
        // so 14 remain, followed by two zeros. The length 16 is given because the literal itself
        // holds NULs.
        CHECK(Slice(after, 88, 16) == std::string("\xBC\xB6\xB1\xF0\xBC\xB6\xB1\xF0\xBC\xB6\xB1\xF0\xBC\xB6\0\0", 16));
        // Covers the title at 88 to 103, the score at 104, already marked above, and the minutes
        // at 108 to 111.
        std::fill(written.begin() + 88, written.begin() + 112, true);
        for (size_t i = 0; i < PLAYER_RECORD_SIZE; ++i)
            if (!written[i])
                CHECK_MESSAGE(after[i] == before[i], "byte " << i);
    }
}

TEST_CASE("PlayerRecordToEntry fills the whole entry")
{
    const std::vector<BYTE> recordImage = RecordImage();
    PlayerRecord record;
    REQUIRE(ReadPlayerRecord(recordImage.data(), recordImage.size(), &record));
    PlayerEntry entry;
    // The fill makes an entry byte that is never stored stand out from a stored zero.
    std::memset(&entry, 0xA5, sizeof entry);
    PlayerRecordToEntry(&entry, record);

    std::vector<BYTE> out(PLAYER_ENTRY_SIZE);
    REQUIRE(WritePlayerEntry(entry, out.data(), out.size()));
    // The same table read the other way; its rows cover entry bytes 0 to 119 without a gap.
    for (const auto& m : kEntryInRecord)
        CHECK_MESSAGE(Slice(out, m.entry, m.length) == Slice(recordImage, m.record, m.length), "entry +" << m.entry);
    // The last 16 bytes have no row in the table and must come out as zeros, not as the 0xA5 fill.
    CHECK(Slice(out, 120, 16) == std::string(16, '\0'));
}
