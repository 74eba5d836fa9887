// The server stand-in builds the framework's notifications on its own; what
// it pushes must pass our checks and read back as it was asked for.
#include "framework/GameNotifyRules.h"

#include "tests/support/StandInScript.h"

#include <doctest.h>

#include <string>

namespace {
using standin::Built;

// Runs the "notices" script anew for each call; the first word of the arguments picks the
// notification and the rest are its fields.
Built FromStandIn(const std::string& arguments) { return standin::RunScript("notices", arguments); }

int Length(const Built& b) { return b.Length(); }
const BYTE* Body(const Built& b) { return b.Body(); }
} // namespace

TEST_CASE("Every notification the stand-in pushes passes the check with the fields it was given")
{
    // The code is checked as well as the body, since CheckNotification applies the rules of
    // whatever code it is handed: a well-formed body under the wrong code could otherwise pass.
    const struct { const char* args; int code; } cases[] = {
        {"table-over", NTF_TABLE_OVER},
        {"player-left uid=5 chair=2 table=3", NTF_PLAYER_LEFT},
        {"player-entered uid=8 chair=3 table=3 name=7038", NTF_PLAYER_ENTERED},
        {"watcher-left uid=40", NTF_WATCHER_LEFT},
        {"hall-forward value=4321", NTF_HALL_FORWARD},
        {"random-table table=12 ids=30,7,31 data=abcd", NTF_RANDOM_TABLE},
        {"players-update entries=6:77:880:4:7469746c65,5:1:2:3:-", NTF_PLAYERS_UPDATE},
        {"silver-short uid=6", NTF_SILVER_SHORT},
        {"score-short uid=6", NTF_SCORE_SHORT},
        {"score-over-limit uid=6", NTF_SCORE_OVER_LIMIT},
        {"total-rounds-over uid=6 limit=300", NTF_TOTAL_ROUNDS_OVER},
        {"table-rounds-over limit=24", NTF_TABLE_ROUNDS_OVER},
        {"out-of-hours periods=830-1200,1400-2230", NTF_OUT_OF_HOURS},
        {"server-text text=b9d8", NTF_SERVER_TEXT},
        {"game-result text=617c68747470", NTF_GAME_RESULT},
        {"chat uid=5 text=6869", NTF_CHAT},
        {"chat-message uid=5 type=8 text=6869", NTF_CHAT_MESSAGE},
        {"call-player caller=5 callee=7", NTF_CALL_PLAYER},
    };
    for (const auto& c : cases) {
        // Names the failing notification in the test's output, as all of them share the same two
        // checks.
        CAPTURE(c.args);
        const Built b = FromStandIn(c.args);
        CHECK(b.code == c.code);
        CHECK(CheckNotification(b.code, Body(b), Length(b)) == NOTIFY_ACCEPTED);
    }
}

TEST_CASE("The stand-in's bodies read back field by field")
{
    // The three values differ, so fields read in the wrong order are noticed.
    const Built left = FromStandIn("player-left uid=5 chair=2 table=3");
    const PlayerLeftNotice l = ReadPlayerLeft(Body(left), Length(left));
    CHECK(l.userId == 5);
    CHECK(l.chair == 2);
    CHECK(l.tableNo == 3);

    const Built random = FromStandIn("random-table table=12 ids=30,7,31 data=abcd");
    const RandomTableNotice r = ReadRandomTable(Body(random), Length(random));
    CHECK(r.tableNo == 12);
    CHECK(r.count == 3);
    CHECK(r.userIds[1] == 7);
    // The data is given in hex, so "abcd" is two bytes. The length must hold before the first byte
    // is read.
    REQUIRE(r.gameDataLength == 2);
    CHECK(r.gameData[0] == 0xab);
    HallTables tables = {};
    int table = 0;
    int chair = 0;
    // User 7 is second in the list 30,7,31 and so gets chair 1. User 31, at index 2, shows up
    // under the name "r31", although the list of names passed in is empty.
    ApplyRandomTableNotice(r, 7, &table, &chair, &tables, CStringArray());
    CHECK(chair == 1);
    CHECK(std::string(tables.seated[2].name) == "r31");

    // Entries are separated by commas and their fields by colons, with the title in hex. Only
    // entry 0 is read back; the second one is there for the count.
    const Built update = FromStandIn("players-update entries=6:77:880:4:7469746c65,5:1:2:3:-");
    CHECK(PlayersUpdateCount(Body(update), Length(update)) == 2);
    const PlayerScoreUpdate u = ReadPlayersUpdateEntry(Body(update), Length(update), 0);
    CHECK(u.userId == 6);
    CHECK(u.score == 77);
    CHECK(u.silver == 880);
    CHECK(u.level == 4);
    CHECK(std::string(u.levelTitle) == "title");

    const Built hours = FromStandIn("out-of-hours periods=830-1200,1400-2230");
    const OpeningHours h = ReadOpeningHours(Body(hours), Length(hours));
    CHECK(h.count == 2);
    // The second period is the one read, which also tests the step from one period to the next.
    CHECK(h.start[1] == 1400);
    CHECK(h.end[1] == 2230);

    // The hex text is "a|http"; the bar separates the message from the address and appears in
    // neither.
    const Built result = FromStandIn("game-result text=617c68747470");
    CString message;
    CString url;
    SplitGameResult(NotifyText(Body(result), Length(result), NOTIFY_GAME_RESULT_AT), &message, &url);
    CHECK(std::string(message) == "a");
    CHECK(std::string(url) == "http");

    const Built total = FromStandIn("total-rounds-over uid=6 limit=300");
    // The limit is read straight from its place in the body, 12 bytes from the start.
    CHECK(NotifyInt(Body(total), Length(total), 12) == 300);
}
