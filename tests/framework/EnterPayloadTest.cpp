/*
 * Feeds hand-built enter payloads to ApplyEnterPayload and compares the resulting tables and
 * titles with what was sent. PayloadBuilder collects player images and joins them in wire order:
 * information, table block, seated players, watchers and an optional title block. Valid payloads
 * are checked by writing records back to bytes. Damaged ones must give the right error code and
 * leave the tables and titles as they were. The last case looks players up in tables filled the
 * same way.
 */
#include "framework/EnterPayload.h"

#include "RecordImages.h"

#include <doctest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using test::Pattern;
using test::PutInt;
using test::PutText;

namespace {
// The known fields are written over the Pattern bytes, so they have to come after it. Offset 144
// is the chair, which a later test overwrites inside the finished payload.
std::vector<BYTE> PlayerImage(i32 userId, i32 chair, i32 watcher)
{
    std::vector<BYTE> image = Pattern(PLAYER_RECORD_SIZE, static_cast<BYTE>(userId));
    PutInt(image, 0, userId);
    PutText(image, 20, "player" + std::to_string(userId));
    PutText(image, 52, "");
    PutText(image, 88, "");
    PutInt(image, 144, chair);
    PutInt(image, 148, watcher);
    return image;
}

// An enter payload built byte by byte: the counts follow the records added
// unless a case overwrites them.
struct PayloadBuilder {
    // Two lists, so that the seated records go out before the watchers whatever the order of the
    // Seat and Watch calls.
    std::vector<std::vector<BYTE>> seated, watchers;
    // Kept apart from the text, so that a title block can be announced even when its text is
    // empty.
    bool withTitles = false;
    std::string titles;

    // Returns the builder itself so that calls can be chained; the order of the calls is the order
    // of the records in the payload.
    PayloadBuilder& Seat(i32 userId, i32 chair) { seated.push_back(PlayerImage(userId, chair, 0)); return *this; }
    PayloadBuilder& Watch(i32 userId, i32 chair) { watchers.push_back(PlayerImage(userId, chair, 1)); return *this; }
    PayloadBuilder& Titles(const std::string& text) { withTitles = true; titles = text; return *this; }

    std::vector<BYTE> InfoImage() const
    {
        std::vector<BYTE> info = Pattern(HALL_ENTER_INFO_SIZE, 21);
        for (size_t at : {20, 84, 148, 212})
            PutText(info, at, "text" + std::to_string(at));
        // This flag alone announces the title block; Bytes appends the block under the same
        // condition, so the two agree unless a test overwrites the flag.
        PutInt(info, 320, withTitles ? 1 : 0);
        return info;
    }
    std::vector<BYTE> BlockImage() const
    {
        std::vector<BYTE> block = Pattern(HALL_TABLE_BLOCK_SIZE, 23);
        PutInt(block, 0, 5);
        // The counts come from the lists, at 8 and 12 within the block. In the whole payload they
        // lie HALL_ENTER_INFO_SIZE further on.
        PutInt(block, 8, static_cast<i32>(seated.size()));
        PutInt(block, 12, static_cast<i32>(watchers.size()));
        return block;
    }
    std::vector<BYTE> Bytes() const
    {
        std::vector<BYTE> bytes = InfoImage();
        const std::vector<BYTE> block = BlockImage();
        bytes.insert(bytes.end(), block.begin(), block.end());
        for (const auto& r : seated)
            bytes.insert(bytes.end(), r.begin(), r.end());
        for (const auto& r : watchers)
            bytes.insert(bytes.end(), r.begin(), r.end());
        if (withTitles) {
            std::vector<BYTE> block360(LEVEL_TITLE_BLOCK_SIZE, 0);
            // A shorter text is ended by the zero fill. A text as long as the block fills it to
            // the last byte and leaves no NUL, which the title tests use.
            std::memcpy(block360.data(), titles.data(), titles.size() < block360.size() ? titles.size() : block360.size());
            bytes.insert(bytes.end(), block360.begin(), block360.end());
        }
        return bytes;
    }
};

// Turns a stored record back into its wire form, so that one comparison with the sent image covers
// the whole record.
std::vector<BYTE> Written(const PlayerRecord& record)
{
    std::vector<BYTE> out(PLAYER_RECORD_SIZE);
    WritePlayerRecord(record, out.data(), out.size());
    return out;
}

std::vector<std::string> Strings(const CStringArray& array)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        out.push_back(array[i].str());
    return out;
}

std::unique_ptr<HallTables> ZeroTables()
{
    std::unique_ptr<HallTables> tables(new HallTables);
    // Clears the object as raw bytes, padding included, so that a later memcmp of two tables has
    // no undefined bytes to trip over.
    std::memset(tables.get(), 0, sizeof *tables);
    return tables;
}
}

TEST_CASE("An enter payload fills the seats by chair and the watcher slots in order")
{
    PayloadBuilder payload;
    // The seats are sent as 3, 0, 1, 2, so storing them in order of arrival would fail. Watcher
    // 201 has chair 3 but belongs in slot 0, since watchers are placed by arrival.
    payload.Seat(103, 3).Seat(100, 0).Seat(101, 1).Seat(102, 2).Watch(201, 3).Watch(202, 0);
    payload.Titles("\xD0\xC2\xCA\xD6|beginner||master");
    const std::vector<BYTE> bytes = payload.Bytes();

    auto tables = ZeroTables();
    tables->seated[5].userId = 555; // the table is not cleared first
    tables->watchers[2].userId = 999;
    CStringArray titles;
    REQUIRE(ApplyEnterPayload(bytes.data(), bytes.size(), tables.get(), &titles) == ENTER_TAKEN);

    for (int chair = 0; chair < 4; ++chair)
        CHECK(tables->seated[chair].userId == 100 + chair);
    // The first record sent is user 103, which has to end up at chair 3.
    CHECK(Written(tables->seated[3]) == payload.seated[0]);
    CHECK(tables->seated[5].userId == 555);
    CHECK(Written(tables->watchers[0]) == payload.watchers[0]);
    CHECK(Written(tables->watchers[1]) == payload.watchers[1]);
    CHECK(tables->watchers[2].userId == 999);

    std::vector<BYTE> info(HALL_ENTER_INFO_SIZE), block(HALL_TABLE_BLOCK_SIZE);
    WriteHallEnterInfo(tables->info, info.data(), info.size());
    WriteHallTableBlock(tables->block, block.data(), block.size());
    CHECK(info == payload.InfoImage());
    CHECK(block == payload.BlockImage());
    // The empty piece between the two bars ends the list, so "master" is not in it.
    CHECK(Strings(titles) == std::vector<std::string>{"\xD0\xC2\xCA\xD6", "beginner"});
}

TEST_CASE("An enter payload that does not hold what it announces is not taken")
{
    PayloadBuilder valid;
    // Three records and a title block; each case below damages a copy of these bytes in one
    // respect.
    valid.Seat(100, 0).Seat(101, 1).Watch(201, 2).Titles("a|b");
    const std::vector<BYTE> good = valid.Bytes();
    const size_t seatedAt = HALL_ENTER_INFO_SIZE + 8;
    const size_t watchersAt = HALL_ENTER_INFO_SIZE + 12;
    // The chair of the second record, so that a valid record comes before the bad one. Storing
    // records while still checking them would leave the first one in the tables.
    const size_t secondChairAt = ENTER_PAYLOAD_HEAD_SIZE + PLAYER_RECORD_SIZE + 144;

    struct Case {
        const char* what;
        size_t length;           // of the good bytes
        size_t at;               // an int to overwrite, or 0
        i32 value;
        int result;
    };
    // Each count is tried just over its limit and below zero: 9 and -1 seated, 65 and -1 watchers.
    // Chairs run from 0 to 7, so 8 and -1 are refused. Announcing 3 watchers where 1 was sent asks
    // for two more records than the builder added.
    const Case cases[] = {
        {"no table block", ENTER_PAYLOAD_HEAD_SIZE - 1, 0, 0, ENTER_SHORT_HEAD},
        {"nine seated", good.size(), seatedAt, 9, ENTER_BAD_SEATED_COUNT},
        {"negative seated", good.size(), seatedAt, -1, ENTER_BAD_SEATED_COUNT},
        {"65 watchers", good.size(), watchersAt, 65, ENTER_BAD_WATCHER_COUNT},
        {"negative watchers", good.size(), watchersAt, -1, ENTER_BAD_WATCHER_COUNT},
        // The title flag cleared, so that only the records are short.
        {"a record cut short", ENTER_PAYLOAD_HEAD_SIZE + 3 * PLAYER_RECORD_SIZE - 1, 320, 0, ENTER_SHORT_RECORDS},
        {"more records than sent", good.size(), watchersAt, 3, ENTER_SHORT_RECORDS},
        {"title block cut short", good.size() - 1, 0, 0, ENTER_SHORT_RECORDS},
        {"chair 8", good.size(), secondChairAt, 8, ENTER_BAD_CHAIR},
        {"chair -1", good.size(), secondChairAt, -1, ENTER_BAD_CHAIR},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(c.length));
        // Offset 0 can serve as "no change" because no case needs to overwrite the first int of
        // the payload.
        if (c.at)
            PutInt(bytes, c.at, c.value);
        auto tables = ZeroTables();
        // A fill other than zero, so that clearing the tables before the refusal would be noticed
        // as well.
        std::memset(tables.get(), 0x3C, sizeof *tables);
        auto before = ZeroTables();
        std::memcpy(before.get(), tables.get(), sizeof *tables);
        CStringArray titles;
        // A refused payload must not empty the caller's title list either.
        titles.Add("kept");
        CHECK_MESSAGE(ApplyEnterPayload(bytes.data(), bytes.size(), tables.get(), &titles) == c.result, c.what);
        CHECK_MESSAGE(std::memcmp(tables.get(), before.get(), sizeof *tables) == 0, c.what);
        CHECK(Strings(titles) == std::vector<std::string>{"kept"});
    }

    auto tables = ZeroTables();
    // Null data counts as too short whatever length is claimed.
    CHECK(ApplyEnterPayload(nullptr, good.size(), tables.get(), nullptr) == ENTER_SHORT_HEAD);
    // The cipher's padding after the payload is no fault.
    std::vector<BYTE> padded = good;
    padded.resize(good.size() + 15, 0);
    // The payload has a title block, yet the caller may pass null for the titles.
    CHECK(ApplyEnterPayload(padded.data(), padded.size(), tables.get(), nullptr) == ENTER_TAKEN);
}

TEST_CASE("Level titles are read through a terminated copy")
{
    std::string many;
    // Seventy titles take 10 * 3 + 60 * 4 = 270 bytes; the expected list stops after t59, as no
    // more than sixty are taken.
    for (int i = 0; i < 70; ++i)
        many += "t" + std::to_string(i) + "|";
    std::vector<std::string> sixty;
    for (int i = 0; i < 60; ++i)
        sixty.push_back("t" + std::to_string(i));
    // An empty piece ends the list wherever it stands: "a|b||d" gives two titles and "|a" gives
    // none. The last row fills the block completely, so the title ends with the block instead of a
    // NUL.
    const struct { std::string text; std::vector<std::string> titles; } cases[] = {
        {"a|b||d", {"a", "b"}},
        {"", {}},
        {"|a", {}},
        {"one", {"one"}},
        {many, sixty},
        {std::string(LEVEL_TITLE_BLOCK_SIZE, 'x'), {std::string(LEVEL_TITLE_BLOCK_SIZE, 'x')}},
    };
    for (const auto& c : cases) {
        // Exactly the block, so that reading past its end is caught.
        std::vector<BYTE> block(LEVEL_TITLE_BLOCK_SIZE, 0);
        std::memcpy(block.data(), c.text.data(), c.text.size() < block.size() ? c.text.size() : block.size());
        CStringArray titles;
        // Parsing replaces the list instead of adding to it, even when the block yields no title.
        titles.Add("stale");
        ParseLevelTitles(block.data(), &titles);
        CHECK_MESSAGE(Strings(titles) == c.titles, c.text.substr(0, 20));
    }

    // A title block without a NUL at the very end of the payload.
    PayloadBuilder payload;
    payload.Seat(100, 0).Titles(std::string(LEVEL_TITLE_BLOCK_SIZE, 'y'));
    const std::vector<BYTE> bytes = payload.Bytes();
    auto tables = ZeroTables();
    CStringArray titles;
    REQUIRE(ApplyEnterPayload(bytes.data(), bytes.size(), tables.get(), &titles) == ENTER_TAKEN);
    CHECK(Strings(titles) == std::vector<std::string>{std::string(LEVEL_TITLE_BLOCK_SIZE, 'y')});

    // Without the flag, bytes after the records are no titles.
    PayloadBuilder plain;
    plain.Seat(100, 0);
    std::vector<BYTE> extra = plain.Bytes();
    extra.insert(extra.end(), {'a', '|', 'b', 0});
    // The old title has to go although the payload announces none: a payload that is taken always
    // settles the list.
    titles.Add("stale");
    REQUIRE(ApplyEnterPayload(extra.data(), extra.size(), tables.get(), &titles) == ENTER_TAKEN);
    CHECK(titles.IsEmpty());
}

TEST_CASE("The enter information names me when my record sits where the hand-off says")
{
    PayloadBuilder payload;
    payload.Seat(42, 2).Seat(43, 3).Watch(50, 1);
    const std::vector<BYTE> bytes = payload.Bytes();
    auto tables = ZeroTables();
    REQUIRE(ApplyEnterPayload(bytes.data(), bytes.size(), tables.get(), nullptr) == ENTER_TAKEN);

    // User, chair and watcher flag must all match. User 42 is seated at chair 2, so the same user
    // with chair 3, or as a watcher, is not me.
    const struct { i32 userId, chair, watcher; BOOL namesMe; } cases[] = {
        {42, 2, 0, TRUE},
        {42, 3, 0, FALSE},
        {42, 2, 1, FALSE},
        {50, 1, 1, TRUE},
        {50, 1, 0, FALSE},
        {77, 2, 0, FALSE},
        // An empty seat (user id 0, chair 0, playing) is nobody.
        {0, 0, 0, FALSE},
    };
    for (const auto& c : cases) {
        // Zeroes the fields that are not set below.
        HandOffRecord me = {};
        me.userId = c.userId;
        me.chairNo = c.chair;
        me.watcher = c.watcher;
        CHECK_MESSAGE(EnterInfoNamesMe(*tables, me) == c.namesMe, "user " << c.userId);
    }

    // A seated record is found before a watcher record of the same user.
    tables->watchers[5].userId = 43;
    tables->watchers[5].chairNo = 6;
    const PlayerRecord* found = FindPlayerRecord(*tables, 43);
    REQUIRE(found);
    CHECK(found == &tables->seated[3]);
    CHECK(FindPlayerRecord(*tables, 50) == &tables->watchers[0]);
    // Unused places have user id 0 in these tables, so a plain search for 0 would return an empty
    // seat.
    CHECK(FindPlayerRecord(*tables, 0) == nullptr);
}
