/*
 * Checks how the hall's quoted, bar-separated record is parsed, carried into the enter information
 * and written back for a relaunch. Expected results are mostly compared through Describe, so one
 * string covers all fifteen fields. The relaunch cases feed the line from FormatRelaunchRecord
 * back into ParseHandOffRecord, so a disagreement between writer and parser shows up as a
 * differing field.
 */
#include "framework/HandOff.h"

#include "RecordImages.h"

#include <doctest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Expected wherever the record's port is 0 or left out; a port such as 4000 or -1 is kept as
// given.
const int kDefaultPort = 31368;

// Every field of a record, in field order, comma-separated.
std::string Describe(const HandOffRecord& r)
{
    // The longest description is 314 characters: twelve signed numbers of 11, one unsigned of 10,
    // texts of 31 and 127, and 14 commas.
    char text[512];
    std::snprintf(text, sizeof text, "%d,%s,%d,%u,%d,%d,%d,%d,%d,%d,%s,%d,%d,%d,%d", r.gameId, r.serverAddress, r.roomId,
                  static_cast<unsigned>(r.hallWindow), r.field4, r.userId, r.tableNo, r.chairNo, r.watcher, r.relaunchMarker,
                  r.caption, r.serverPort, r.optionWord1, r.optionWord2, r.field14);
    return text;
}

std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}
}

TEST_CASE("ParseHandOffRecord reads the hall's command line")
{
    // The caption holds 127 bytes, which would end inside the 64th character, so the case below
    // expects 126.
    const std::string gbk200 = Repeat("\xD6\xD0", 100);
    // Nine fields are the fewest that parse: eight give FALSE, while eight bars alone make nine
    // empty fields and parse as zeros. Missing later fields become 0 or empty, and those after the
    // fifteenth are ignored.
    const struct { std::string line; BOOL parsed; std::string fields; } cases[] = {
        {"\"7|10.0.0.5|3|1234|0|42|5|2|0|0|Table|0|4|64|0\"", TRUE, "7,10.0.0.5,3,1234,0,42,5,2,0,0,Table,31368,4,64,0"},
        {"\"7|10.0.0.5|3|1234|9|42|5|2|1\"", TRUE, "7,10.0.0.5,3,1234,9,42,5,2,1,0,,31368,0,0,0"},
        {"\"7|10.0.0.5|3|1234|0|42|5|2\"", FALSE, ""},
        {"\"", FALSE, ""},
        {"", FALSE, ""},
        {"\"\"", FALSE, ""},
        // Not quoted: split as it is, the last character kept.
        {"7|h|3|1|0|42|5|2|0|1|Cap|4000", TRUE, "7,h,3,1,0,42,5,2,0,1,Cap,4000,0,0,0"},
        {"\"||||||||\"", TRUE, "0,,0,0,0,0,0,0,0,0,,31368,0,0,0"},
        {"\"1|s|2|3|4|5|6|7|8|9|c|11|12|13|14|15|16|17|18|19\"", TRUE, "1,s,2,3,4,5,6,7,8,9,c,11,12,13,14"},
        {"\"1|s|2|3000000000|4|5|6|7|8|9|c|-1|-2147483648|2147483647|-14\"", TRUE,
         "1,s,2,3000000000,4,5,6,7,8,9,c,-1,-2147483648,2147483647,-14"},
        // Texts are cut to their fields, never inside a double-byte character.
        {"\"1|" + std::string(40, 'a') + "|2|3|4|5|6|7|8|9|" + std::string(200, 'c') + "\"", TRUE,
         "1," + std::string(31, 'a') + ",2,3,4,5,6,7,8,9," + std::string(127, 'c') + ",31368,0,0,0"},
        {"\"1|" + Repeat("\xD6\xD0", 20) + "|2|3|4|5|6|7|8|9|" + gbk200 + "\"", TRUE,
         "1," + Repeat("\xD6\xD0", 15) + ",2,3,4,5,6,7,8,9," + gbk200.substr(0, 126) + ",31368,0,0,0"},
    };
    for (const auto& c : cases) {
        HandOffRecord r;
        // A field the parser forgets to write would show this pattern instead of passing as a
        // lucky 0.
        std::memset(&r, 0x5A, sizeof r);
        CHECK_MESSAGE(ParseHandOffRecord(c.line.c_str(), kDefaultPort, &r) == c.parsed, c.line);
        if (c.parsed)
            CHECK(Describe(r) == c.fields);
    }
    HandOffRecord r;
    CHECK_FALSE(ParseHandOffRecord(nullptr, kDefaultPort, &r));
    // Nine fields would parse, so only the null record can cause the failure.
    CHECK_FALSE(ParseHandOffRecord("\"1|2|3|4|5|6|7|8|9\"", kDefaultPort, nullptr));
}

TEST_CASE("SeedEnterInfo puts fields 12 to 14 at +16, +292 and +308")
{
    HandOffRecord r;
    REQUIRE(ParseHandOffRecord("\"7|h|3|1|0|42|5|2|0|0|T|0|4|64|99\"", kDefaultPort, &r));
    HallEnterInfo info = {};
    SeedEnterInfo(r, &info);
    // The offsets are checked in the written image, so a mistake in either SeedEnterInfo or
    // WriteHallEnterInfo fails here.
    std::vector<BYTE> image(HALL_ENTER_INFO_SIZE);
    REQUIRE(WriteHallEnterInfo(info, image.data(), image.size()));
    CHECK(test::GetInt(image, 16) == 4);
    CHECK(test::GetInt(image, 292) == 64);
    CHECK(test::GetInt(image, 308) == 99);
}

TEST_CASE("The relaunch record parses back as a player's record with the current options")
{
    // A caption holding a quote and double-byte characters, one of them with a
    // trail byte that looks like a backslash.
    const std::string caption = "Tab\"le \xD6\xD0\x95\x5C";
    const std::string hall = "\"7|10.0.0.5|3|1234|11|42|5|2|1|0|" + caption + "|0|4|64|0\"";
    HandOffRecord first;
    REQUIRE(ParseHandOffRecord(hall.c_str(), kDefaultPort, &first));
    HallEnterInfo info = {};
    SeedEnterInfo(first, &info);
    // The status reply and the hall's enter information have replaced the options since.
    info.optionWord1 = 0x4004;
    info.optionWord2 = 66;
    info.handOffField14 = 9;

    CString line;
    REQUIRE(FormatRelaunchRecord(first, info, &line));
    // The watcher flag goes from 1 to 0 and the relaunch marker from 0 to 1, the port is written
    // as the resolved 31368, and the last three fields come from info (0x4004 is 16388). The quote
    // inside the caption is not escaped.
    CHECK(std::string(line) == "\"7|10.0.0.5|3|1234|11|42|5|2|0|1|" + caption + "|31368|16388|66|9\"");

    HandOffRecord again;
    REQUIRE(ParseHandOffRecord(line, kDefaultPort, &again));
    HandOffRecord expected = first;
    expected.watcher = 0;
    expected.relaunchMarker = 1;
    expected.optionWord1 = 0x4004;
    expected.optionWord2 = 66;
    expected.field14 = 9;
    CHECK(Describe(again) == Describe(expected));
}

TEST_CASE("The longest relaunch record round-trips")
{
    HandOffRecord r;
    std::memset(&r, 0, sizeof r);
    // INT_MIN has the longest text an int can have, 11 characters with its sign.
    r.gameId = r.roomId = r.field4 = r.userId = r.tableNo = r.chairNo = INT_MIN;
    r.hallWindow = 0x80000000u;
    r.serverPort = INT_MIN;
    std::memset(r.serverAddress, '9', sizeof r.serverAddress - 1);
    std::memset(r.caption, '\xB2', sizeof r.caption - 1);
    // The caption is 63 pairs of \xB2 and then a lone lead byte. The bar written after it could be
    // taken for its trail byte, which would join two fields.
    r.caption[126] = '\xE2';
    HallEnterInfo info = {};
    info.optionWord1 = info.optionWord2 = info.handOffField14 = INT_MIN;

    CString line;
    REQUIRE(FormatRelaunchRecord(r, info, &line));
    HandOffRecord again;
    REQUIRE(ParseHandOffRecord(line, kDefaultPort, &again));
    // From here r is the expected result: the marker and the three values from info are the only
    // differences from what was formatted.
    r.relaunchMarker = 1;
    r.optionWord1 = r.optionWord2 = r.field14 = INT_MIN;
    CHECK(Describe(again) == Describe(r));
}

TEST_CASE("A text holding a bar is not written into a relaunch record")
{
    HandOffRecord r;
    REQUIRE(ParseHandOffRecord("\"7|h|3|1|0|42|5|2|0|0|T\"", kDefaultPort, &r));
    const HallEnterInfo info = {};
    const struct { const char* server; const char* caption; } cases[] = {
        {"h|x", "T"},
        {"h", "a|b"},
        // A double-byte character whose trail byte is a bar: the hall's split cuts there too.
        {"h", "\x81\x7C"},
    };
    for (const auto& c : cases) {
        HandOffRecord bad = r;
        std::strcpy(bad.serverAddress, c.server);
        std::strcpy(bad.caption, c.caption);
        // Starts non-empty to show that a refused record also clears the output.
        CString line("stale");
        CHECK_FALSE(FormatRelaunchRecord(bad, info, &line));
        CHECK(line.IsEmpty());
    }
}
