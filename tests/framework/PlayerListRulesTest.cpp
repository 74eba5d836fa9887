/*
 * Checks the rules behind the player list as plain functions, without a window. Column specs, menu
 * texts and row filters are compared with literal values, while the byte records are assembled
 * here with PutInt at the offsets the headers define and then handed to the readers. The builder
 * for the call record goes the other way and is read back with IntAt. The length and count checks
 * matter most, since the readers must refuse bodies that promise more than they hold.
 */
#include "framework/GameRequests.h"
#include "framework/PlayerListRules.h"
#include "controls/ColumnSpec.h"

#include <doctest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
std::string S(const CString& s) { return std::string(static_cast<LPCSTR>(s)); }

// Writes little-endian. The cast to unsigned gives a negative value its two's complement bytes:
// -50 is 0xFFFFFFCE and is stored as CE FF FF FF.
void PutInt(std::vector<BYTE>& bytes, size_t offset, int value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<BYTE>(static_cast<unsigned>(value) >> (8 * i));
}

int IntAt(const BYTE* bytes, size_t offset)
{
    // The top byte is widened to unsigned before the shift, because a byte of 0x80 or more moved
    // up by 24 would not fit in an int.
    return static_cast<int>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                            static_cast<unsigned>(bytes[offset + 3]) << 24);
}

// Flattens each column to "name:width", so one vector comparison covers order, names and widths
// together.
std::vector<std::string> ColumnNames(BOOL silverFirst)
{
    CColumnSpec spec;
    REQUIRE(spec.Parse(PlayerColumnSpec(silverFirst)));
    std::vector<std::string> names;
    for (int i = 0; i < spec.GetCount(); ++i)
        names.push_back(S(spec.GetAt(i).name) + ":" + std::to_string(spec.GetAt(i).width));
    return names;
}
} // namespace

TEST_CASE("The columns: silver second in silver-first mode, named as the list finds them")
{
    const std::string name = PLAYER_COLUMN_NAME, level = PLAYER_COLUMN_LEVEL, score = PLAYER_COLUMN_SCORE,
                      silver = PLAYER_COLUMN_SILVER, watched = PLAYER_COLUMN_WATCHED;
    CHECK(ColumnNames(FALSE) ==
          std::vector<std::string>{name + ":140", level + ":60", score + ":80", silver + ":60", watched + ":100"});
    // Moving silver forward changes widths too: silver grows from 60 to 80 and score shrinks from
    // 80 to 60, while level keeps 60.
    CHECK(ColumnNames(TRUE) ==
          std::vector<std::string>{name + ":140", silver + ":80", level + ":60", score + ":60", watched + ":100"});
    // Pinned as raw bytes, so a change in the constant or in the header's encoding shows up here.
    CHECK(name == "\xd3\xc3\xbb\xa7\xc3\xfb");
    CHECK(silver == "\xd2\xf8\xd7\xd3");
}

TEST_CASE("Only a record with a user id and a name becomes a row")
{
    PlayerRecord record = {};
    CHECK_FALSE(IsListablePlayer(record));
    record.userId = 9;
    CHECK_FALSE(IsListablePlayer(record));
    std::strcpy(record.name, "Ann");
    CHECK(IsListablePlayer(record));
    record.userId = 0;
    CHECK_FALSE(IsListablePlayer(record));
}

TEST_CASE("The menu's texts and the call item's greying")
{
    CHECK(S(AddressText("Ann")) == "Ann,");
    CHECK(S(MenuLevelText("\xd0\xc2\xca\xd6")) == "\xbc\xb6\xb1\xf0\xa3\xba\xd0\xc2\xca\xd6");
    // The literal is split because a hex escape swallows every hex digit that follows: \xba and
    // 950 written together would be read as one oversized escape.
    CHECK(S(MenuScoreText("950")) == "\xbb\xfd\xb7\xd6\xa3\xba" "950\xb7\xd6");
    CHECK(S(MenuSilverText("12")) == "\xd2\xf8\xd7\xd3\xa3\xba" "12\xc1\xbd");

    const struct {
        int me, selected;
        BOOL iWatch, selectedWatches, allowed;
    } cases[] = {
        {1, 2, FALSE, FALSE, TRUE},  // another seated player
        {1, 1, FALSE, FALSE, FALSE}, // my own row
        {1, 2, TRUE, FALSE, FALSE},  // I watch: every row
        {1, 1, TRUE, FALSE, FALSE},
        {1, 2, FALSE, TRUE, FALSE},  // a watcher's row
    };
    for (const auto& c : cases)
        CHECK(IsCallAllowed(c.me, c.selected, c.iWatch, c.selectedWatches) == c.allowed);
}

TEST_CASE("A players update is read only as far as its body holds entries")
{
    std::vector<BYTE> body(PLAYERS_UPDATE_HEAD + 2 * PLAYERS_UPDATE_ENTRY, 0);
    PutInt(body, 0, 2);
    PutInt(body, PLAYERS_UPDATE_HEAD, 31);
    // Entry i starts at PLAYERS_UPDATE_HEAD + i * PLAYERS_UPDATE_ENTRY and begins with its user
    // id.
    PutInt(body, PLAYERS_UPDATE_HEAD + PLAYERS_UPDATE_ENTRY, 32);
    int count = -1;
    REQUIRE(CheckPlayersUpdate(body.data(), static_cast<int>(body.size()), &count));
    CHECK(count == 2);
    CHECK(PlayersUpdateUserId(body.data(), 0) == 31);
    CHECK(PlayersUpdateUserId(body.data(), 1) == 32);
    // One byte short of the second entry, a count that lies, a negative one, no head: dropped whole.
    CHECK_FALSE(CheckPlayersUpdate(body.data(), static_cast<int>(body.size()) - 1, &count));
    // The largest int: multiplied by the entry size it would overflow 32 bits, so the refusal must
    // not rest on such a product.
    PutInt(body, 0, 0x7FFFFFFF);
    CHECK_FALSE(CheckPlayersUpdate(body.data(), static_cast<int>(body.size()), &count));
    PutInt(body, 0, -1);
    CHECK_FALSE(CheckPlayersUpdate(body.data(), static_cast<int>(body.size()), &count));
    CHECK_FALSE(CheckPlayersUpdate(body.data(), PLAYERS_UPDATE_HEAD - 1, &count));
    // A head alone with count 0 is a valid, empty update, unlike the refused bodies above.
    PutInt(body, 0, 0);
    REQUIRE(CheckPlayersUpdate(body.data(), PLAYERS_UPDATE_HEAD, &count));
    CHECK(count == 0);
}

TEST_CASE("A round's result: before plus change, the level and its title, at most 8 chairs")
{
    std::vector<BYTE> record(RESULT_RECORD_MIN, 0);
    PutInt(record, RESULT_CHAIR_COUNT_OFFSET, 4);
    // The numeric fields are arrays of ints indexed by chair, so chair 2 sits 4 * 2 bytes in;
    // titles take 16 bytes per chair.
    PutInt(record, RESULT_SCORE_BEFORE_OFFSET + 4 * 2, 1000);
    PutInt(record, RESULT_SCORE_CHANGE_OFFSET + 4 * 2, -50);
    PutInt(record, RESULT_SILVER_BEFORE_OFFSET + 4 * 2, 300);
    PutInt(record, RESULT_SILVER_CHANGE_OFFSET + 4 * 2, 25);
    PutInt(record, RESULT_LEVEL_OFFSET + 4 * 2, 6);
    std::memcpy(record.data() + RESULT_TITLE_OFFSET + 16 * 2, "\xb8\xdf\xca\xd6", 4);
    // Chair 3's title fills its field without a NUL.
    std::memset(record.data() + RESULT_TITLE_OFFSET + 16 * 3, 'T', 16);

    ChairResult results[RESULT_MAX_CHAIRS] = {};
    REQUIRE(ReadChairResults(record.data(), static_cast<int>(record.size()), results) == 4);
    CHECK(results[2].score == 950);
    CHECK(results[2].silver == 325);
    CHECK(results[2].level == 6);
    CHECK(std::string(results[2].levelTitle) == "\xb8\xdf\xca\xd6");
    // Sixteen T's were stored but 15 come back, since the last place in the result has to hold the
    // NUL.
    CHECK(std::string(results[3].levelTitle) == std::string(15, 'T'));

    PlayerRecord player = {};
    player.userId = 77;
    player.score = 1000;
    std::strcpy(player.name, "Ann");
    // The result already holds the sum (1000 - 50 = 950), so applying it replaces the player's
    // 1000 instead of adding the change again. User id and name must survive.
    ApplyChairResult(&player, results[2]);
    CHECK(player.score == 950);
    CHECK(player.silver == 325);
    CHECK(player.level == 6);
    CHECK(std::string(player.levelTitle) == "\xb8\xdf\xca\xd6");
    CHECK(player.userId == 77);
    CHECK(std::string(player.name) == "Ann");

    // Whatever the count says, 8 chairs at most; negative is none; a short record none.
    PutInt(record, RESULT_CHAIR_COUNT_OFFSET, 1000);
    CHECK(ReadChairResults(record.data(), static_cast<int>(record.size()), results) == RESULT_MAX_CHAIRS);
    PutInt(record, RESULT_CHAIR_COUNT_OFFSET, -3);
    CHECK(ReadChairResults(record.data(), static_cast<int>(record.size()), results) == 0);
    PutInt(record, RESULT_CHAIR_COUNT_OFFSET, 4);
    CHECK(ReadChairResults(record.data(), RESULT_RECORD_MIN - 1, results) == 0);
}

TEST_CASE("The call record: my head, then the callee and his chair, 40 bytes")
{
    BYTE record[CALL_PLAYER_SIZE];
    // The non-zero fill proves that the four trailing zero ints are written by the builder and are
    // not leftovers.
    std::memset(record, 0xEE, sizeof record);
    BuildCallPlayer(RequestHead{11, 22, 3, 1}, 44, 2, record);
    const int expected[] = {11, 22, 3, 1, 44, 2, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        CHECK(IntAt(record, 4 * i) == expected[i]);
    CHECK(CALL_PLAYER_SIZE == 40);
}
