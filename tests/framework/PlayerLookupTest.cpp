/*
 * Checks player lookup, a few display texts, the relay of network records and the hall's status
 * notice. The lookup tests fill a zeroed HallTables and compare the returned addresses, so finding
 * the right id in the wrong table still fails. The relay tests use Poster as the receiving end,
 * and there the point is ownership: each info and message pair must end with exactly one owner.
 * The notice is compared byte by byte with an image written out by hand.
 */
#include "framework/CommRelay.h"
#include "framework/PlayerLookup.h"
#include "framework/StartupTexts.h"

#include <doctest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {
// Zeroing the whole structure gives every seat and watcher slot user id 0, which the lookups must
// treat as empty.
std::unique_ptr<HallTables> Tables()
{
    auto tables = std::make_unique<HallTables>();
    std::memset(tables.get(), 0, sizeof *tables);
    return tables;
}

void Put(PlayerRecord& record, int userId, const char* name, const char* second, int chair)
{
    record.userId = userId;
    std::strcpy(record.name, name);
    std::strcpy(record.secondName, second);
    record.chairNo = chair;
}
} // namespace

TEST_CASE("a seated record is found before a watcher with the same user id")
{
    auto tables = Tables();
    Put(tables->seated[5], 77, "seated", "", 5);
    Put(tables->watchers[0], 77, "watching", "", 2);
    // Placed far into the watcher table, so a search that gives up at the first free slot would
    // miss it.
    Put(tables->watchers[63], 88, "last", "", 1);

    CHECK(FindPlayerRecord(*tables, 77) == &tables->seated[5]);
    CHECK_FALSE(IsWatcherRecord(*tables, 77)); // seated, though also a watcher
    CHECK(FindPlayerRecord(*tables, 88) == &tables->watchers[63]);
    CHECK(IsWatcherRecord(*tables, 88));
    CHECK(FindPlayerRecord(*tables, 99) == nullptr);
    CHECK_FALSE(IsWatcherRecord(*tables, 99));
    // Empty seats and free slots hold user id 0: it is nobody.
    CHECK(FindPlayerRecord(*tables, 0) == nullptr);
    CHECK_FALSE(IsWatcherRecord(*tables, 0));
}

TEST_CASE("the display name puts the second name in brackets only when there is one")
{
    PlayerRecord record = {};
    Put(record, 1, "\xd5\xc5\xc8\xfd", "", 0);
    CHECK(FormatDisplayName(record) == "\xd5\xc5\xc8\xfd");
    Put(record, 1, "\xd5\xc5\xc8\xfd", "abc", 0);
    CHECK(FormatDisplayName(record) == "\xd5\xc5\xc8\xfd[abc]");

    // Fields from outside that fill their whole size are cut inside them.
    std::memset(record.name, 'n', sizeof record.name);
    std::memset(record.secondName, 's', sizeof record.secondName);
    // With no NUL in either field the formatter has to bound its own reads. It keeps 31 and 15
    // characters, one less than each field holds.
    CString shown = FormatDisplayName(record);
    CHECK(shown == CString(std::string(31, 'n').c_str()) + "[" + std::string(15, 's').c_str() + "]");
}

TEST_CASE("the connect failure names the proxy host only when the proxy failed")
{
    // Code 1 alone brings in the host; codes 0 and 2 give the same server text, and a null host is
    // accepted there.
    CHECK(ConnectFailureText(1, "10.1.2.3") ==
        "\xce\xde\xb7\xa8\xc1\xac\xbd\xd3\xb4\xfa\xc0\xed\xb7\xfe\xce\xf1\xc6\xf7\xa1\xbe"
        "10.1.2.3"
        "\xa1\xbf\xa3\xac\xc7\xeb\xbc\xec\xb2\xe9\xc9\xe8\xd6\xc3\xca\xc7\xb7\xf1\xd5\xfd\xc8\xb7\xa1\xa3");
    const CString server = "\xce\xde\xb7\xa8\xc1\xac\xbd\xd3\xd3\xce\xcf\xb7\xb7\xfe\xce\xf1\xc6\xf7\xa3\xac\xc7\xeb"
                           "\xc9\xd4\xba\xf3\xd4\xd9\xca\xd4\xa1\xa3";
    CHECK(ConnectFailureText(0, "10.1.2.3") == server);
    CHECK(ConnectFailureText(2, nullptr) == server);
}

TEST_CASE("the opening text shows the URL's first 32 characters; the sign query")
{
    CHECK(OpeningUrlText("http://a/b") == "\xd5\xfd\xd4\xda\xb4\xf2\xbf\xaa" "http://a/b...");
    // The part up to "/lon" is exactly 32 characters. The dots are added even when nothing was
    // cut, as the short URL above shows.
    CHECK(OpeningUrlText("http://127.0.0.1:8080/a/very/long/path") ==
        "\xd5\xfd\xd4\xda\xb4\xf2\xbf\xaa" "http://127.0.0.1:8080/a/very/lon...");
    CHECK(SignQuery(42, "ab12") == "uid=42&sign=ab12");
}

namespace {
// Stands for the frame that receives relayed records: it either takes the pair and remembers it,
// or refuses.
struct Poster {
    BOOL accept = TRUE;
    std::vector<std::pair<NetSourceInfo*, NetMessage*>> taken;
};

// TRUE means the pointers now belong to the receiver, FALSE that they stay with the relay, which
// must then free them.
BOOL Post(void* context, NetSourceInfo* info, NetMessage* message)
{
    Poster& poster = *static_cast<Poster*>(context);
    if (!poster.accept)
        return FALSE;
    poster.taken.emplace_back(info, message);
    return TRUE;
}

NetMessage* NewMessage(LONG length)
{
    NetMessage* message = new NetMessage();
    message->length = length;
    // The trailing parentheses zero the buffer. Length 0 leaves data null, so the relay's cleanup
    // is also run on a message without a body.
    message->data = length ? new BYTE[static_cast<size_t>(length)]() : nullptr;
    return message;
}
} // namespace

// The sanitizers see a record that is freed twice or never.
TEST_CASE("each record is either passed on once or freed once")
{
    Poster poster;
    NetSourceInfo* info = new NetSourceInfo();
    NetMessage* message = NewMessage(40);
    CHECK(RelayNetRecord(info, message, Post, &poster));
    REQUIRE(poster.taken.size() == 1);
    CHECK(poster.taken[0].first == info);
    CHECK(poster.taken[0].second == message);
    FreeNetRecord(info, message); // the frame's part

    poster.accept = FALSE; // no frame yet, or the post failed
    // No pointer to these objects is kept here, so nobody but the relay can free them. The second
    // call covers a missing post function.
    CHECK_FALSE(RelayNetRecord(new NetSourceInfo(), NewMessage(16), Post, &poster));
    CHECK_FALSE(RelayNetRecord(new NetSourceInfo(), NewMessage(0), nullptr, nullptr));
    CHECK(poster.taken.size() == 1);
}

#include "framework/HallStatusNotice.h"

TEST_CASE("the hall's status notice against a hand-built image")
{
    HandOffRecord record = {};
    record.gameId = 7;
    record.userId = 1001;
    record.tableNo = 12;
    record.chairNo = 3;
    record.watcher = 1;
    const HallStatusFacts facts = {0x00120034, 3, 1, TRUE};
    // One byte longer than the notice, to catch a write past its end; the 0xEE fill also exposes
    // bytes the formatter leaves unset.
    std::vector<BYTE> notice(HALL_STATUS_NOTICE_SIZE + 1, 0xEE);
    FormatHallStatusNotice(record, facts, notice.data());

    std::vector<BYTE> expected(HALL_STATUS_NOTICE_SIZE + 1, 0);
    // Little-endian ints: 0x00120034 becomes 34 00 12 00, and user id 1001 (0x3E9) becomes E9 03
    // 00 00. Everything after these 36 bytes must be zero.
    const BYTE head[] = {0x34, 0, 0x12, 0, 0xE9, 0x03, 0, 0, 12, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0,
        1, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0};
    std::memcpy(expected.data(), head, sizeof head);
    expected[HALL_STATUS_NOTICE_SIZE] = 0xEE; // nothing past the notice
    CHECK(notice == expected);
}
