/*
 * Checks how a raw notification body is accepted, read and turned into texts, table changes and a
 * decision. The helpers build zeroed byte vectors and write integers or texts at fixed offsets, so
 * a field that is not set reads as 0. CheckNotification is the gate: it rejects a body by its
 * length, count or chair, and the cases that go on to apply or print a full body require its
 * acceptance first. The last case runs DecideNotification on one code, one body and the receiver's
 * own situation.
 */
#include "framework/GameNotifyRules.h"

#include "RecordImages.h"

#include <doctest.h>

#include <cstring>
#include <string>
#include <vector>

using test::PutInt;
using test::PutText;

namespace {
// A server player entry, laid out by hand.
void PutEntry(std::vector<BYTE>& body, size_t at, int userId, int chair, int level, const std::string& name)
{
    // Offsets count from the start of the entry, so the layout serves an entry anywhere in a body.
    // Values made from the id differ by field: id 7 gives portrait 507, silver 1007 and score 27,
    // so a read from a wrong offset shows.
    PutInt(body, at + 0, userId);
    PutInt(body, at + 12, 77); // table
    PutInt(body, at + 16, chair);
    PutInt(body, at + 24, 500 + userId); // portrait
    PutText(body, at + 36, name);
    PutInt(body, at + 84, 1000 + userId); // silver
    PutInt(body, at + 88, level);
    PutInt(body, at + 92, 20 + userId); // score
    PutInt(body, at + 116, 600); // seconds
}

std::vector<BYTE> RandomTableBody(int tableNo, const std::vector<int>& ids, size_t extra = 0)
{
    std::vector<BYTE> body(NOTIFY_RANDOM_TABLE_HEAD + PLAYER_ENTRY_SIZE * ids.size() + extra);
    PutInt(body, 4, tableNo);
    PutInt(body, 8, static_cast<int>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) {
        // Each id stands twice, in the head's list from offset 12 and in its own entry, and both
        // must keep the same order. Eight ids end at 12 + 32 = 44, still inside the 64-byte head.
        PutInt(body, 12 + 4 * i, ids[i]);
        PutEntry(body, NOTIFY_RANDOM_TABLE_HEAD + PLAYER_ENTRY_SIZE * i, ids[i], static_cast<int>(i),
            static_cast<int>(i), "p" + std::to_string(ids[i]));
    }
    return body;
}

NotifyCheck Check(int code, const std::vector<BYTE>& body) { return CheckNotification(code, body.data(), static_cast<int>(body.size())); }

// Writes one integer into a zero body. The offset is free, so the cases also use it for a chair:
// 16 for an entering player, 4 for a leaving one.
std::vector<BYTE> WithCount(size_t size, size_t countAt, int count)
{
    std::vector<BYTE> body(size);
    PutInt(body, countAt, count);
    return body;
}
} // namespace

TEST_CASE("Each framework code needs its fixed fields; one byte less drops it")
{
    // The minimum covers only what comes before repeated entries: a random table needs its 64-byte
    // head and a players update its 20 bytes even when the count is 0.
    const struct { int code; int minimum; } codes[] = {
        {NTF_CALL_PLAYER, 20}, {NTF_CHAT, 48}, {NTF_PLAYER_LEFT, 32}, {NTF_PLAYER_ENTERED, 136},
        {NTF_WATCHER_LEFT, 4}, {NTF_HALL_FORWARD, 4}, {NTF_RANDOM_TABLE, 64}, {NTF_PLAYERS_UPDATE, 20},
        {NTF_SILVER_SHORT, 4}, {NTF_SCORE_SHORT, 4}, {NTF_SCORE_OVER_LIMIT, 4}, {NTF_TOTAL_ROUNDS_OVER, 16},
        {NTF_TABLE_ROUNDS_OVER, 12}, {NTF_OUT_OF_HOURS, 28}, {NTF_SERVER_TEXT, 8}, {NTF_CHAT_MESSAGE, 36},
        {NTF_GAME_RESULT, 32},
    };
    for (const auto& c : codes) {
        CAPTURE(c.code);
        CHECK(NotifyMinimumLength(c.code) == c.minimum);
        // Zero counts and chairs: only the length decides.
        CHECK(Check(c.code, std::vector<BYTE>(c.minimum)) == NOTIFY_ACCEPTED);
        CHECK(Check(c.code, std::vector<BYTE>(c.minimum - 1)) == NOTIFY_SHORT);
        // A null body is short even when the given length would be enough, so the pointer is
        // tested as well as the length.
        CHECK(CheckNotification(c.code, nullptr, c.minimum) == NOTIFY_SHORT);
    }
    // The table's end carries nothing; the game's codes are not the framework's.
    CHECK(CheckNotification(NTF_TABLE_OVER, nullptr, 0) == NOTIFY_ACCEPTED);
    CHECK(CheckNotification(211040, nullptr, 0) == NOTIFY_NOT_FRAMEWORK);
    CHECK(NotifyMinimumLength(0) == -1);
}

TEST_CASE("Counts are bounded by their tables and by the body; chairs lie in 0..7")
{
    std::vector<BYTE> entered(136);
    std::vector<BYTE> left(32);
    // Each bad row breaks one rule. Two seats need 64 + 2 * 136 = 336 bytes, so 335 are short;
    // nine seats come with room for nine, so only the limit of 8 rejects them. The count
    // 0x7fffffff must be short: times 52 in 32 bits it would wrap to -52 and seem to fit in 20
    // bytes. Starts lie from offset 28 and ends from 60, eight of each, so two periods need 60 + 8
    // = 68 bytes and none needs just 28.
    const struct { const char* what; int code; std::vector<BYTE> body; NotifyCheck expected; } cases[] = {
        {"two seats", NTF_RANDOM_TABLE, RandomTableBody(3, {5, 6}), NOTIFY_ACCEPTED},
        {"two seats and the game's data", NTF_RANDOM_TABLE, RandomTableBody(3, {5, 6}, 9), NOTIFY_ACCEPTED},
        {"eight seats", NTF_RANDOM_TABLE, RandomTableBody(3, {1, 2, 3, 4, 5, 6, 7, 8}), NOTIFY_ACCEPTED},
        {"second entry cut", NTF_RANDOM_TABLE, WithCount(64 + 271, 8, 2), NOTIFY_SHORT},
        {"nine seats", NTF_RANDOM_TABLE, WithCount(64 + 136 * 9, 8, 9), NOTIFY_BAD_COUNT},
        {"negative seats", NTF_RANDOM_TABLE, WithCount(64, 8, -1), NOTIFY_BAD_COUNT},
        {"three updates", NTF_PLAYERS_UPDATE, WithCount(20 + 52 * 3, 0, 3), NOTIFY_ACCEPTED},
        {"third update cut", NTF_PLAYERS_UPDATE, WithCount(20 + 52 * 3 - 1, 0, 3), NOTIFY_SHORT},
        {"huge update count", NTF_PLAYERS_UPDATE, WithCount(20, 0, 0x7fffffff), NOTIFY_SHORT},
        {"negative update count", NTF_PLAYERS_UPDATE, WithCount(20, 0, -2), NOTIFY_BAD_COUNT},
        {"no periods", NTF_OUT_OF_HOURS, WithCount(28, 8, 0), NOTIFY_ACCEPTED},
        {"two periods", NTF_OUT_OF_HOURS, WithCount(68, 8, 2), NOTIFY_ACCEPTED},
        {"second end cut", NTF_OUT_OF_HOURS, WithCount(67, 8, 2), NOTIFY_SHORT},
        {"nine periods", NTF_OUT_OF_HOURS, WithCount(200, 8, 9), NOTIFY_BAD_COUNT},
        {"entered at chair 7", NTF_PLAYER_ENTERED, WithCount(136, 16, 7), NOTIFY_ACCEPTED},
        {"entered at chair 8", NTF_PLAYER_ENTERED, WithCount(136, 16, 8), NOTIFY_BAD_CHAIR},
        {"entered at chair -1", NTF_PLAYER_ENTERED, WithCount(136, 16, -1), NOTIFY_BAD_CHAIR},
        {"left chair 3", NTF_PLAYER_LEFT, WithCount(32, 4, 3), NOTIFY_ACCEPTED},
        {"left chair 8", NTF_PLAYER_LEFT, WithCount(32, 4, 8), NOTIFY_BAD_CHAIR},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        CHECK(Check(c.code, c.body) == c.expected);
    }
}

TEST_CASE("Fields past the body read as 0 and texts stop at their NUL or the body's end")
{
    std::vector<BYTE> body(12, 0);
    PutInt(body, 8, 42);
    CHECK(NotifyInt(body.data(), 12, 8) == 42);
    // The integer at 8 needs bytes 8 to 11. A length of 11 cuts it, and the whole field reads as 0
    // rather than as part of a number.
    CHECK(NotifyInt(body.data(), 11, 8) == 0);
    CHECK(NotifyInt(body.data(), 12, -4) == 0);

    std::vector<BYTE> text(16, 'x');
    PutText(text, 8, "hi");
    CHECK(std::string(NotifyText(text.data(), 16, 8)) == "hi");
    // No NUL in what the body holds: the text is cut at its end.
    CHECK(std::string(NotifyText(text.data(), 10, 8)) == "hi");
    // One byte is left from offset 8, so the text is "h": the limit is the length passed in, not
    // the vector's real size of 16.
    CHECK(std::string(NotifyText(text.data(), 9, 8)) == "h");
    CHECK(NotifyText(text.data(), 8, 8).IsEmpty());
    std::vector<BYTE> open(12, 'y');
    CHECK(NotifyText(open.data(), 12, 8).GetLength() == 4);
}

TEST_CASE("The table-ending texts, their countdowns and the watcher's end")
{
    const char* name = "\xd5\xc5\xc8\xfd";
    // Of these texts only the two round-limit ones contain the limit, 500 and 16. The text for
    // NTF_TABLE_ROUNDS_OVER leaves out the name although one is passed. The last four codes give
    // no text but still have a countdown.
    const struct { int code; int limit; std::string text; int seconds; } cases[] = {
        {NTF_SILVER_SHORT, 0,
            std::string(name) + "\xb5\xc4\xd2\xf8\xd7\xd3\xb2\xbb\xb9\xbb\xc1\xcb\xa3\xac\xd5\xe2\xd2\xbb\xd7\xc0\xd3\xce"
                                "\xcf\xb7\xbd\xe1\xca\xf8\xa1\xa3",
            30},
        {NTF_SCORE_SHORT, 0,
            std::string(name) + "\xb5\xc4\xbb\xfd\xb7\xd6\xb2\xbb\xb9\xbb\xc1\xcb\xa3\xac\xd5\xe2\xd2\xbb\xd7\xc0\xd3\xce"
                                "\xcf\xb7\xbd\xe1\xca\xf8\xa1\xa3",
            30},
        {NTF_SCORE_OVER_LIMIT, 0,
            std::string(name) + "\xb5\xc4\xbb\xfd\xb7\xd6\xb3\xac\xb3\xf6\xcf\xde\xd6\xc6\xa3\xac\xd5\xe2\xd2\xbb\xd7\xc0"
                                "\xd3\xce\xcf\xb7\xbd\xe1\xca\xf8\xa1\xa3",
            30},
        {NTF_TOTAL_ROUNDS_OVER, 500,
            std::string(name) + "\xb5\xc4\xd7\xdc\xbe\xd6\xca\xfd\xb3\xac\xb3\xf6\xcf\xde\xd6\xc6(500\xbe\xd6)\xa3\xac"
                                "\xd5\xe2\xd2\xbb\xd7\xc0\xd3\xce\xcf\xb7\xbd\xe1\xca\xf8\xa1\xa3",
            30},
        {NTF_TABLE_ROUNDS_OVER, 16,
            "\xd5\xe2\xd2\xbb\xd7\xc0\xb5\xc4\xbe\xd6\xca\xfd\xb3\xac\xb3\xf6\xcf\xde\xd6\xc6(16\xbe\xd6)\xa3\xac\xd3\xce"
            "\xcf\xb7\xbd\xe1\xca\xf8\xa1\xa3",
            30},
        {NTF_SERVER_TEXT, 0, "", 60},
        {NTF_OUT_OF_HOURS, 0, "", 60},
        {NTF_GAME_RESULT, 0, "", 60},
        {NTF_PLAYER_LEFT, 0, "", 30},
    };
    for (const auto& c : cases) {
        CAPTURE(c.code);
        CHECK(std::string(TableEndingText(c.code, name, c.limit)) == c.text);
        CHECK(TableEndingSeconds(c.code) == c.seconds);
    }
    CHECK(std::string(WatchEndedText(name)) ==
        std::string(name) + " \xd2\xd1\xbe\xad\xc0\xeb\xbf\xaa\xa3\xac\xc5\xd4\xb9\xdb\xbd\xe1\xca\xf8\xa1\xa3");
}

TEST_CASE("Out of hours: one line per period, each hhmm split into hours and minutes")
{
    const std::string closed = "\xd2\xd1\xb3\xac\xb3\xf6\xcf\xde\xb6\xa8\xca\xb1\xbc\xe4\xa3\xac\xb2\xbb\xc4\xdc\xbc\xcc"
                               "\xd0\xf8\xd3\xce\xcf\xb7\xa1\xa3";
    // 92 bytes hold all eight starts and all eight ends: 60 + 8 * 4. The start and end of one
    // period lie 32 bytes apart, so the first runs from the value at 28 to the one at 60.
    std::vector<BYTE> body = WithCount(92, 8, 2);
    PutInt(body, 28, 830);
    PutInt(body, 32, 1400);
    PutInt(body, 60, 1200);
    PutInt(body, 64, 2230);
    PutInt(body, 36, 999); // a third start that the count leaves out
    REQUIRE(Check(NTF_OUT_OF_HOURS, body) == NOTIFY_ACCEPTED);
    const OpeningHours hours = ReadOpeningHours(body.data(), static_cast<int>(body.size()));
    CHECK(hours.count == 2);
    // Hours have no leading zero but minutes keep two digits: 830 gives 8 and 30, 1200 gives 12
    // and 00. The literals are split because a hex escape takes in every hex digit after it, and
    // would swallow the minutes.
    CHECK(std::string(OutOfHoursText(hours)) ==
        closed + "\xcf\xc2\xc1\xd0\xca\xb1\xbc\xe4\xb6\xce\xbf\xaa\xb7\xc5\xa3\xba\r\n\r\n"
                 "8\xb5\xe3" "30\xb7\xd6 ~ 12\xb5\xe3" "00\xb7\xd6\r\n"
                 "14\xb5\xe3" "00\xb7\xd6 ~ 22\xb5\xe3" "30\xb7\xd6\r\n");

    const std::vector<BYTE> none = WithCount(28, 8, 0);
    const OpeningHours no = ReadOpeningHours(none.data(), 28);
    CHECK(no.count == 0);
    CHECK(std::string(OutOfHoursText(no)) == closed);
}

TEST_CASE("The result text splits at its first bar; a bar byte inside a character is none")
{
    // A text without a bar is all url, with an empty message, and later bars stay in the url. In
    // the row that begins with byte 0x81 the first bar is the second half of a two-byte character;
    // a plain byte search would cut there, but the split belongs at the next bar.
    const struct { const char* text; const char* message; const char* url; } cases[] = {
        {"well played|http://games.example/r?id=1", "well played", "http://games.example/r?id=1"},
        {"http://games.example/only", "", "http://games.example/only"},
        {"a|b|c", "a", "b|c"},
        {"|http://x.example/", "", "http://x.example/"},
        {"\x81|\xb3\xc9|http://x.example/", "\x81|\xb3\xc9", "http://x.example/"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        CAPTURE(c.text);
        // Both start with old contents, so an expected empty string proves that the output was
        // written and not just left alone.
        CString message = "old";
        CString url = "old";
        SplitGameResult(c.text, &message, &url);
        CHECK(std::string(message) == c.message);
        CHECK(std::string(url) == c.url);
    }
}

TEST_CASE("A players update gives each entry's score, silver, level and a title cut to the record")
{
    // Entries of 52 bytes follow the 20-byte head. The first stays zero and the values go into the
    // second, at 72, so reading the wrong entry would show.
    std::vector<BYTE> body = WithCount(20 + 52 * 2, 0, 2);
    const size_t second = 20 + 52;
    PutInt(body, second + 0, 9);
    PutInt(body, second + 4, 123456); // not read
    PutInt(body, second + 8, 950);
    PutInt(body, second + 12, 4000);
    PutInt(body, second + 16, 6);
    // The title has 29 bytes and a NUL, which fit in the 32 bytes the entry has left. The cut to
    // 15 bytes checked below therefore comes from the record's field, not from the body.
    PutText(body, second + 20, "\xb4\xf3\xca\xa6 and a long tail of title");
    REQUIRE(Check(NTF_PLAYERS_UPDATE, body) == NOTIFY_ACCEPTED);
    CHECK(PlayersUpdateCount(body.data(), static_cast<int>(body.size())) == 2);
    // A body that holds fewer entries than it counts (one its check drops) reads as many as it holds.
    CHECK(PlayersUpdateCount(body.data(), static_cast<int>(body.size()) - 1) == 1);
    const std::vector<BYTE> negative = WithCount(20 + 52, 0, -3);
    CHECK(PlayersUpdateCount(negative.data(), 72) == 0);
    const PlayerScoreUpdate u = ReadPlayersUpdateEntry(body.data(), static_cast<int>(body.size()), 1);
    CHECK(u.userId == 9);
    CHECK(u.score == 950);
    CHECK(u.silver == 4000);
    CHECK(u.level == 6);

    PlayerRecord record = {};
    record.userId = 9;
    record.portraitId = 31;
    // An update carries no portrait, so the record's own 31 has to survive this call.
    ApplyScoreUpdate(&record, u);
    CHECK(record.score == 950);
    CHECK(record.silver == 4000);
    CHECK(record.level == 6);
    CHECK(std::string(record.levelTitle) == "\xb4\xf3\xca\xa6 and a long");
    CHECK(record.portraitId == 31);
}

TEST_CASE("A random table: my chair is my id's place, the seats are the entries, the rest is the game's")
{
    CStringArray titles;
    titles.Add("novice");
    titles.Add("second");
    titles.Add("third");
    std::vector<BYTE> body = RandomTableBody(41, {500, 7, 900}, 5);
    // The game's 5 bytes begin at 64 + 3 * 136 = 472 in a body of 477. The marker goes into the
    // first of them.
    body[body.size() - 5] = 0xAB;
    REQUIRE(Check(NTF_RANDOM_TABLE, body) == NOTIFY_ACCEPTED);
    const RandomTableNotice notice = ReadRandomTable(body.data(), static_cast<int>(body.size()));
    CHECK(notice.tableNo == 41);
    CHECK(notice.count == 3);
    CHECK(notice.gameDataLength == 5);
    // The pointer leads into the body itself and nothing is copied, so the body has to outlive the
    // notice.
    CHECK(notice.gameData == body.data() + 64 + 3 * 136);
    CHECK(notice.gameData[0] == 0xAB);

    // State from an earlier table, with other values for the table, the chair and a seat, so that
    // each change made by the notice can be seen.
    HallTables tables = {};
    tables.block.tableNo = 2;
    tables.seated[5].userId = 66; // from the old table
    int myTable = 2;
    int myChair = 5;
    // Id 7 is second in the list {500, 7, 900}, which makes its chair 1. Titles go by level: entry
    // 1 has level 1 and gets "second". The 600 seconds of its entry become 10 minutes.
    ApplyRandomTableNotice(notice, 7, &myTable, &myChair, &tables, titles);
    CHECK(myChair == 1);
    CHECK(myTable == 41);
    CHECK(tables.block.tableNo == 41);
    CHECK(tables.block.seatedCount == 3);
    CHECK(tables.seated[0].userId == 500);
    CHECK(tables.seated[1].userId == 7);
    CHECK(std::string(tables.seated[1].name) == "p7");
    CHECK(std::string(tables.seated[1].levelTitle) == "second");
    CHECK(tables.seated[1].silver == 1007);
    CHECK(tables.seated[1].minutes == 10);
    CHECK(tables.seated[2].userId == 900);
    // Seats past the notice's count are emptied, or a player of the old table would still seem to
    // sit here.
    CHECK(tables.seated[5].userId == 0);

    // Not in the list: my chair stays; the table moves all the same.
    myChair = 3;
    ApplyRandomTableNotice(notice, 8, &myTable, &myChair, &tables, titles);
    CHECK(myChair == 3);
    CHECK(myTable == 41);
}

namespace {
// Me (7) playing at chair 2 of table 3, beside 5 and 6 ("six" with a second
// name), and a watcher 40.
HallTables SampleTables()
{
    HallTables t = {};
    const struct { int chair; int userId; const char* name; } seats[] = {{0, 5, "five"}, {1, 6, "six"}, {2, 7, "me"}};
    for (const auto& s : seats) {
        PlayerRecord& r = t.seated[s.chair];
        r.userId = s.userId;
        r.tableNo = 3;
        r.chairNo = s.chair;
        std::strcpy(r.name, s.name);
    }
    // With a second name the watch-ended text shows "six[nick]", while the table-ending texts use
    // "six" alone.
    std::strcpy(t.seated[1].secondName, "nick");
    t.watchers[0].userId = 40;
    t.watchers[0].tableNo = 3;
    return t;
}

std::vector<BYTE> Ints(size_t size, std::initializer_list<std::pair<size_t, int>> fields)
{
    std::vector<BYTE> body(size);
    for (const auto& f : fields)
        PutInt(body, f.first, f.second);
    return body;
}

std::vector<BYTE> Text(size_t at, const std::string& text)
{
    std::vector<BYTE> body(at + text.size() + 1);
    PutText(body, at, text);
    return body;
}
} // namespace

TEST_CASE("The handler's decisions: what each code and body leads to, for a player and a watcher, idle and in a round")
{
    const HallTables tables = SampleTables();
    // The facts point at the tables, which must live as long as they do. Then come the receiver's
    // id and chair, whether he watches, and whether a round is running.
    const NotifyFacts idle = {&tables, 7, 2, FALSE, FALSE};
    const NotifyFacts running = {&tables, 7, 2, FALSE, TRUE};
    // User 50 watches at chair 1, where six sits. A leave by six therefore ends the watching, and
    // one by five does not.
    const NotifyFacts watchingSix = {&tables, 50, 1, TRUE, FALSE};
    std::vector<BYTE> entered(PLAYER_ENTRY_SIZE);
    PutInt(entered, 16, 4);
    // Expected texts are made with functions whose bytes the earlier cases check. Here it matters
    // which text the decision picks and which name and limit it fills in.
    const std::string watchEnded = WatchEndedText("six[nick]").GetString();
    const std::string outOfHours = OutOfHoursText(ReadOpeningHours(Ints(68, {{8, 2}}).data(), 68)).GetString();
    // A leave changes the tables only if id, chair and table all match a seated player: for user
    // 5, chair 0 of table 3. In a round, entering and leaving are accepted but not applied, while
    // a lack of silver and the table's end still are. Rows that fail the check expect no change,
    // no box and empty texts. The limit is read at offset 12 for NTF_TOTAL_ROUNDS_OVER and at 8
    // for NTF_TABLE_ROUNDS_OVER.
    const struct Row {
        const char* what;
        int code;
        std::vector<BYTE> body;
        const NotifyFacts* facts;
        NotifyCheck check;
        BOOL apply;
        BOOL box;
        std::string text;
        int seconds;
        int periods;
        // A call sounds only when the id at offset 16 is the receiver's own, 7. A call for 6 is
        // applied in silence.
        BOOL sound;
        // Filled by the game result alone: the part after the bar goes here, the part before it
        // into the box.
        std::string url;
    } rows[] = {
        {"a player enters", NTF_PLAYER_ENTERED, entered, &idle, NOTIFY_ACCEPTED, TRUE, FALSE, "", 0, 0, FALSE, ""},
        {"a player enters in a round", NTF_PLAYER_ENTERED, entered, &running, NOTIFY_ACCEPTED, FALSE, FALSE, "", 0, 0,
            FALSE, ""},
        {"an entry one byte short", NTF_PLAYER_ENTERED, std::vector<BYTE>(135), &idle, NOTIFY_SHORT, FALSE, FALSE, "", 0,
            0, FALSE, ""},
        {"five leaves", NTF_PLAYER_LEFT, Ints(32, {{0, 5}, {4, 0}, {28, 3}}), &idle, NOTIFY_ACCEPTED, TRUE, FALSE, "", 0,
            0, FALSE, ""},
        {"five leaves in a round", NTF_PLAYER_LEFT, Ints(32, {{0, 5}, {4, 0}, {28, 3}}), &running, NOTIFY_ACCEPTED,
            FALSE, FALSE, "", 0, 0, FALSE, ""},
        {"five leaves another table", NTF_PLAYER_LEFT, Ints(32, {{0, 5}, {4, 0}, {28, 4}}), &idle, NOTIFY_ACCEPTED,
            FALSE, FALSE, "", 0, 0, FALSE, ""},
        {"five leaves another chair", NTF_PLAYER_LEFT, Ints(32, {{0, 5}, {4, 1}, {28, 3}}), &idle, NOTIFY_ACCEPTED,
            FALSE, FALSE, "", 0, 0, FALSE, ""},
        {"a stranger leaves", NTF_PLAYER_LEFT, Ints(32, {{0, 99}, {4, 0}, {28, 3}}), &idle, NOTIFY_ACCEPTED, FALSE,
            FALSE, "", 0, 0, FALSE, ""},
        {"the player I watch leaves", NTF_PLAYER_LEFT, Ints(32, {{0, 6}, {4, 1}, {28, 3}}), &watchingSix,
            NOTIFY_ACCEPTED, TRUE, TRUE, watchEnded, 30, 0, FALSE, ""},
        {"another player leaves while I watch", NTF_PLAYER_LEFT, Ints(32, {{0, 5}, {4, 0}, {28, 3}}), &watchingSix,
            NOTIFY_ACCEPTED, TRUE, FALSE, "", 0, 0, FALSE, ""},
        {"a leave 31 bytes long", NTF_PLAYER_LEFT, std::vector<BYTE>(31), &idle, NOTIFY_SHORT, FALSE, FALSE, "", 0, 0,
            FALSE, ""},
        {"the watcher leaves", NTF_WATCHER_LEFT, Ints(4, {{0, 40}}), &idle, NOTIFY_ACCEPTED, TRUE, FALSE, "", 0, 0,
            FALSE, ""},
        {"an unknown watcher leaves", NTF_WATCHER_LEFT, Ints(4, {{0, 41}}), &idle, NOTIFY_ACCEPTED, FALSE, FALSE, "", 0,
            0, FALSE, ""},
        {"a call for me", NTF_CALL_PLAYER, Ints(40, {{0, 5}, {16, 7}}), &idle, NOTIFY_ACCEPTED, TRUE, FALSE, "", 0, 0,
            TRUE, ""},
        {"a call for six", NTF_CALL_PLAYER, Ints(40, {{0, 5}, {16, 6}}), &idle, NOTIFY_ACCEPTED, TRUE, FALSE, "", 0, 0,
            FALSE, ""},
        {"six is short of silver", NTF_SILVER_SHORT, Ints(4, {{0, 6}}), &running, NOTIFY_ACCEPTED, TRUE, TRUE,
            TableEndingText(NTF_SILVER_SHORT, "six", 0).GetString(), 30, 0, FALSE, ""},
        {"six is over the total rounds", NTF_TOTAL_ROUNDS_OVER, Ints(16, {{0, 6}, {12, 300}}), &idle, NOTIFY_ACCEPTED,
            TRUE, TRUE, TableEndingText(NTF_TOTAL_ROUNDS_OVER, "six", 300).GetString(), 30, 0, FALSE, ""},
        {"the table's rounds are over", NTF_TABLE_ROUNDS_OVER, Ints(12, {{8, 24}}), &idle, NOTIFY_ACCEPTED, TRUE, TRUE,
            TableEndingText(NTF_TABLE_ROUNDS_OVER, "", 24).GetString(), 30, 0, FALSE, ""},
        {"out of hours with two periods", NTF_OUT_OF_HOURS, Ints(68, {{8, 2}}), &idle, NOTIFY_ACCEPTED, TRUE, TRUE,
            outOfHours, 60, 2, FALSE, ""},
        {"out of hours with nine periods", NTF_OUT_OF_HOURS, Ints(100, {{8, 9}}), &idle, NOTIFY_BAD_COUNT, FALSE, FALSE,
            "", 0, 0, FALSE, ""},
        {"a server text", NTF_SERVER_TEXT, Text(8, "closing"), &idle, NOTIFY_ACCEPTED, TRUE, TRUE, "closing", 60, 0,
            FALSE, ""},
        {"the game result", NTF_GAME_RESULT, Text(32, "done|http://games.example/r"), &idle, NOTIFY_ACCEPTED, TRUE,
            TRUE, "done", 60, 0, FALSE, "http://games.example/r"},
        {"a game result without its text", NTF_GAME_RESULT, std::vector<BYTE>(31), &idle, NOTIFY_SHORT, FALSE, FALSE,
            "", 0, 0, FALSE, ""},
        {"a players update cut short", NTF_PLAYERS_UPDATE, Ints(20 + 51, {{0, 1}}), &idle, NOTIFY_SHORT, FALSE, FALSE,
            "", 0, 0, FALSE, ""},
        {"the table is over", NTF_TABLE_OVER, {}, &running, NOTIFY_ACCEPTED, TRUE, FALSE, "", 0, 0, FALSE, ""},
        {"a game code", 211040, Ints(64, {}), &idle, NOTIFY_NOT_FRAMEWORK, FALSE, FALSE, "", 0, 0, FALSE, ""},
    };
    for (const Row& r : rows) {
        CAPTURE(r.what);
        // An empty body goes in as a null pointer with length 0, because data() of an empty vector
        // need not be null. NTF_TABLE_OVER has to be accepted in that form.
        const NotifyDecision d = DecideNotification(r.code, r.body.empty() ? nullptr : r.body.data(),
            static_cast<int>(r.body.size()), *r.facts);
        CHECK(d.check == r.check);
        CHECK(d.apply == r.apply);
        CHECK(d.box == r.box);
        CHECK(std::string(d.boxText) == r.text);
        CHECK(d.boxSeconds == r.seconds);
        CHECK(d.boxPeriods == r.periods);
        CHECK(d.callSound == r.sound);
        CHECK(std::string(d.url) == r.url);
    }
}
