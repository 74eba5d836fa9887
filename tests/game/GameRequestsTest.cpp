// The game's request bodies byte for byte against hand-built images, and the
// reply parsers with short, over-long and out-of-range data.
#include "game/GameRequests.h"
#include "game/RiloTable.h"
#include "tests/game/GameWireImages.h"

#include <doctest.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace gamewire;

namespace {
// User 4242, room 7, table 12, chair 2.
GameRequester Me(const char* machineId = "00-1A-2B-3C-4D-5E")
{
    GameRequester me = {};
    me.head = {4242, 7, 12, 2};
    // strncpy pads a short id with zeros but adds no NUL when the id fills the field. The default
    // id has 17 characters and ends well before that.
    std::strncpy(me.szMachineId, machineId, sizeof me.szMachineId);
    return me;
}

// Copies just the nLength bytes that would be sent, so one comparison checks both the length and
// the contents.
Bytes Of(const GameRequestBody& body) { return Bytes(body.abData, body.abData + body.nLength); }

// The 64 bytes a play and a pass share.
Bytes TurnImage(size_t size, int userId, int chair, int forced, const std::string& machineId)
{
    // Words 0 and 12 name the player being acted for, while 20, 24 and 28 keep the requester's own
    // table, chair and user. The two differ in a forced turn. The machine id starts at 32 and has
    // room up to byte 63, whose zero ends it.
    Bytes b = Image(size, {{0, userId}, {4, 7}, {8, 12}, {12, chair}, {16, forced}, {20, 12}, {24, 2}, {28, 4242}});
    PutText(b, 32, machineId);
    return b;
}
} // namespace

TEST_CASE("Bodies of the head-only requests")
{
    const GameRequester me = Me();
    // Sixteen bytes of head and sixteen of zeros. The same body object is used for all the
    // builders, so each must set its own length and leave nothing from the request before.
    const Bytes head32 = Image(32, {{0, 4242}, {4, 7}, {8, 12}, {12, 2}});
    GameRequestBody body;
    BuildReadyRequest(me, &body);
    CHECK(Of(body) == head32);
    BuildLookRequest(me, &body);
    CHECK(Of(body) == head32);
    BuildTableStatusRequest(me, &body);
    CHECK(Of(body) == head32);

    // The choice is the fifth word and is sent as given.
    for (int choice : {1, 2, 0}) {
        CAPTURE(choice);
        BuildSoloRequest(me, choice, &body);
        CHECK(Of(body) == Image(20, {{0, 4242}, {4, 7}, {8, 12}, {12, 2}, {16, choice}}));
    }
    BuildSoloResyncRequest(me, &body);
    // The same 20 bytes as a solo request with choice 0, so the two can't be told apart by their
    // bodies.
    CHECK(Of(body) == Image(20, {{0, 4242}, {4, 7}, {8, 12}, {12, 2}}));

    BuildAllowLookRequest(me, 777, TRUE, &body);
    CHECK(Of(body) == Image(40, {{0, 4242}, {4, 7}, {8, 12}, {12, 2}, {16, 777}, {20, 1}}));
    BuildAllowLookRequest(me, 777, 5, &body); // any true value goes out as 1
    CHECK(Of(body) == Image(40, {{0, 4242}, {4, 7}, {8, 12}, {12, 2}, {16, 777}, {20, 1}}));
    BuildAllowLookRequest(me, 778, FALSE, &body);
    CHECK(Of(body) == Image(40, {{0, 4242}, {4, 7}, {8, 12}, {12, 2}, {16, 778}}));
}

TEST_CASE("Bodies of plays and passes, my own and forced")
{
    const GameRequester me = Me();
    GameRequestBody body;

    BuildPassRequest(me, &body);
    CHECK(Of(body) == TurnImage(96, 4242, 2, 0, "00-1A-2B-3C-4D-5E"));
    // User 5150 at chair 1 goes into words 0 and 12 with the forced word set to 1, while the
    // requester's words still say chair 2 and user 4242.
    BuildForcedPassRequest(me, 5150, 1, &body);
    CHECK(Of(body) == TurnImage(96, 5150, 1, 1, "00-1A-2B-3C-4D-5E"));
    // A forced play carries no cards: its 104 bytes end right after the zero count at 100.
    BuildForcedPlayRequest(me, 5151, 3, &body);
    CHECK(Of(body) == TurnImage(104, 5151, 3, 1, "00-1A-2B-3C-4D-5E"));

    // The list has thirteen slots with gaps, and the ids in 0..51 are sent packed together in the
    // caller's order. Rank is id % 13 and suit id / 13: 44 and 31 both have rank 5, so they are a
    // pair, and 14 to 22 all have suit 1, so they are a flush. 5, 43, 29, 15, 1 have ranks 5 down
    // to 1 in mixed suits, a run. Cards that form no play are still sent, with type 0.
    struct Case {
        const char* name;
        std::vector<int> list; // the 13 entries as the caller passes them
        int type;
        std::vector<int> sent;
    } cases[] = {
        {"single", {1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, PLAY_SINGLE, {1}},
        {"pair with a hole before it", {-1, -1, 44, -1, 31, -1, -1, -1, -1, -1, -1, -1, -1}, PLAY_PAIR, {44, 31}},
        {"five-card flush spread over the list", {14, -1, 16, -1, 18, -1, 20, -1, 22, -1, -1, -1, -1}, PLAY_FLUSH,
            {14, 16, 18, 20, 22}},
        {"run in the caller's order", {5, 43, 29, 15, 1, -1, -1, -1, -1, -1, -1, -1, -1}, PLAY_RUN, {5, 43, 29, 15, 1}},
        {"two cards of different ranks", {1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0, {1, 2}},
        {"entries that are no card", {52, 3, -7, 16, -1, -1, -1, -1, -1, -1, -1, -1, 99}, PLAY_PAIR, {3, 16}},
        {"nothing selected", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        REQUIRE(c.list.size() == 13);
        // The return value is the number of cards sent, 0 when nothing is selected, and the body
        // is built in that case too.
        CHECK(BuildPlayRequest(me, c.list.data(), &body) == static_cast<int>(c.sent.size()));
        // The size grows by four bytes per card, so a pair makes 104 + 8 = 112. The type goes at
        // 80 and the count at 100, just before the ids.
        Bytes want = TurnImage(104 + 4 * c.sent.size(), 4242, 2, 0, "00-1A-2B-3C-4D-5E");
        PutWord(want, 80, c.type);
        PutWord(want, 100, static_cast<int>(c.sent.size()));
        for (size_t i = 0; i < c.sent.size(); ++i)
            PutWord(want, 104 + 4 * i, c.sent[i]);
        CHECK(Of(body) == want);
    }
    const int five[13] = {27, 28, 29, 30, 31, -1, -1, -1, -1, -1, -1, -1, -1};
    BuildPlayRequest(me, five, &body);
    // 104 + 4 * 5, the length of a five-card play.
    CHECK(body.nLength == 124);
}

TEST_CASE("The machine id goes out cut to 31 characters and NUL-terminated")
{
    GameRequester me = Me();
    // With no terminator in the field, the builder has to stop at its own limit instead of
    // searching for the end.
    std::memset(me.szMachineId, 'M', sizeof me.szMachineId); // no NUL at all
    GameRequestBody body;
    BuildPassRequest(me, &body);
    CHECK(Of(body) == TurnImage(96, 4242, 2, 0, std::string(31, 'M')));
    // 32 + 31 = 63, the last byte of the id field.
    CHECK(body.abData[63] == 0);
}

TEST_CASE("The turn reply: next chair and leading flag")
{
    struct Case {
        const char* name;
        Bytes data;
        bool ok;
        int next;
        BOOL lead;
    } cases[] = {
        {"follow", Image(8, {{0, 1}, {4, 0}}), true, 1, FALSE},
        {"lead", Image(8, {{0, 3}, {4, 1}}), true, 3, TRUE},
        {"longer data", Image(20, {{0, 0}, {4, 1}, {8, 99}}), true, 0, TRUE},
        {"no data", Bytes(), false, 0, FALSE},
        {"7 bytes", Image(7, {{0, 1}}), false, 0, FALSE},
        {"chair 4", Image(8, {{0, 4}}), false, 0, FALSE},
        {"chair -1", Image(8, {{0, -1}}), false, 0, FALSE},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // Neither value can come from a good reply: -7 is no chair and 5 is neither TRUE nor
        // FALSE. A field that was skipped, or written on failure, therefore shows.
        TurnReply reply = {-7, 5};
        CHECK(ParseTurnReply(c.data.data(), static_cast<int>(c.data.size()), &reply) == c.ok);
        if (c.ok) {
            CHECK(reply.nNextChair == c.next);
            CHECK(reply.bLead == c.lead);
        } else {
            CHECK(reply.nNextChair == -7); // untouched
        }
    }
    // The length alone would pass, so the null pointers have to be refused before anything is read
    // or written.
    CHECK_FALSE(ParseTurnReply(nullptr, 8, nullptr));
}

TEST_CASE("Returned cards: counts bounded by 13 and by the data")
{
    auto returned = [](int count, std::initializer_list<int> ids, size_t size) {
        // Builds the larger of the two sizes so that all ids fit, then cuts to the size asked for.
        // For two ids and size 31 it makes 32 bytes and drops the last, leaving the second id one
        // byte short.
        Bytes full = Image(std::max<size_t>(size, 24 + 4 * ids.size()), {{16, count}});
        PutIds(full, 24, ids);
        full.resize(size);
        return full;
    };
    // With a count of 0 the data may end at 20, right after the count, though ids would start at
    // 24. A fourth id in longer data is ignored when the count says three. 0x40000000 times four
    // wraps to 0 in 32 bits, so the count must be limited before it is turned into a length.
    struct Case {
        const char* name;
        Bytes data;
        bool ok;
        std::vector<int> cards;
    } cases[] = {
        {"one card", returned(1, {1}, 28), true, {1}},
        {"three cards, longer data", returned(3, {5, 18, 31, 44}, 40), true, {5, 18, 31}},
        {"thirteen", returned(13, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 76), true,
            {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"none", returned(0, {}, 24), true, {}},
        {"none, count ends the data", returned(0, {}, 20), true, {}},
        {"count cut", returned(0, {}, 19), false, {}},
        {"ids cut", returned(2, {5, 18}, 31), false, {}},
        {"fourteen", returned(14, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 80), false, {}},
        {"negative count", returned(-1, {}, 24), false, {}},
        {"huge count", returned(0x40000000, {}, 24), false, {}},
        {"id 52", returned(1, {52}, 28), false, {}},
        {"id -1 among them", returned(2, {3, -1}, 32), false, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        ReturnedCards cards = {};
        cards.nCount = -9;
        CHECK(ParseReturnedCards(c.data.data(), static_cast<int>(c.data.size()), &cards) == c.ok);
        if (!c.ok) {
            CHECK(cards.nCount == -9);
            continue;
        }
        // Stops the test on a wrong count, because the loop below uses nCount to decide how far it
        // may index the expected cards.
        REQUIRE(cards.nCount == static_cast<int>(c.cards.size()));
        // Goes over all thirteen slots, so the ones after the count must be set to -1 as well.
        for (int i = 0; i < 13; ++i)
            CHECK(cards.anCards[i] == (i < cards.nCount ? c.cards[i] : -1));
    }
}

TEST_CASE("The table-status reply: whole, with chairs, counts and cards in range")
{
    Bytes good(300, 0);
    // Puts the highest valid chair in the five chair words; the one at 12 is then replaced by 1 so
    // that it can be told from the rest.
    for (size_t at : {12, 20, 24, 48, 200})
        PutWord(good, at, 3);
    PutWord(good, 0, 17);
    PutWord(good, 12, 1);
    // The last play takes 56 to 107, the four cards-left counts 108 to 123, and the own cards 124
    // to 175. The last play holds 40 and 41 and then -1 in its empty slots.
    for (size_t i = 0; i < 13; ++i) {
        PutWord(good, 56 + 4 * i, i < 2 ? static_cast<int>(i + 40) : -1);
        PutWord(good, 124 + 4 * i, static_cast<int>(i));
    }
    PutWord(good, 108, 13);
    TableStatusRecord status = {};
    REQUIRE(ParseTableStatusReply(good.data(), 300, &status));
    CHECK(status.nRound == 17);
    CHECK(status.nCurrentChair == 1);
    CHECK(status.anLastPlay[1] == 41);
    CHECK(status.anLastPlay[2] == -1);
    CHECK(status.anOwnCards[12] == 12);
    CHECK(status.anCardsLeft[0] == 13);

    Bytes longer = good;
    // The extra bytes are not zero, so reading them as fields would give values out of range.
    longer.resize(400, 0xEE);
    CHECK(ParseTableStatusReply(longer.data(), 400, &status));

    // Offsets reach the ends of the arrays: 108 + 12 is chair 3's count and 124 + 48 the
    // thirteenth own card. Ids of -2 are rejected, although -1 in the last play means an empty
    // slot.
    struct Bad {
        const char* name;
        size_t at;
        int value;
    } bads[] = {
        {"current chair 4", 12, 4}, {"deal chair -2", 20, -2}, {"first player 4", 24, 4},
        {"last play chair 9", 48, 9}, {"solo chair 4", 200, 4}, {"cards left 14", 108 + 12, 14},
        {"cards left -1", 108, -1}, {"last play id 52", 56 + 8, 52}, {"own card -2", 124 + 48, -2},
    };
    for (const Bad& b : bads) {
        CAPTURE(std::string(b.name));
        Bytes bad = good;
        PutWord(bad, b.at, b.value);
        // Earlier parses left 17 here, so without a new marker a record written by a failed parse
        // would look unchanged.
        status.nRound = -5;
        CHECK_FALSE(ParseTableStatusReply(bad.data(), 300, &status));
        CHECK(status.nRound == -5);
    }
    // 299 is one byte short of the whole record.
    for (int cut : {0, 1, 200, 299})
        CHECK_FALSE(ParseTableStatusReply(good.data(), cut, &status));
}
