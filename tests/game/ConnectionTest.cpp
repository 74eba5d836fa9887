// CConnection under Wine against the server stand-in on 127.0.0.1 with the
// client's shared values: its table module for the road of a round (ready,
// a returned play, plays and passes), fixed replies for the outcomes the
// table does not produce.
#include "game/Connection.h"
#include "game/GameNotifications.h"
#include "tests/net/NetWin32Support.h"
#include "tests/net/StandIn.h"

#include <doctest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace nettest;

namespace {
// Thirty-one characters, so with the closing null the array is exactly the 32 bytes that
// MachineHex copies into its field. A longer text here would overrun that field.
const char kMachine[] = "00aa11bb22cc33dd44ee55ff6677889";
const int kMyChair = 2, kMyUser = 42, kRoom = 3, kTable = 5;

// Stands in for the application behind CConnection. The getters hand out references and pointers
// to the members, so a test can change handOff between two calls, or read what a reply wrote into
// status.
struct FakeHost : IGameConnectionHost {
    HandOffRecord handOff = {};
    HallTables tables = {};
    BYTE status[TABLE_STATUS_SIZE] = {};

    FakeHost()
    {
        handOff.roomId = kRoom;
        handOff.tableNo = kTable;
        handOff.chairNo = kMyChair;
        handOff.userId = kMyUser;
        // Each chair gets a distinct user id, since forced plays and passes carry the id of the
        // chair they act for: chair 1 is 9001, chair 3 is 9003 and my own chair 2 is 42.
        for (int chair = 0; chair < RILO_SEATS; ++chair)
            tables.seated[chair].userId = chair == kMyChair ? kMyUser : 9000 + chair; // the stand-in's robots
        // A recognisable fill rather than zeros, so a status that was wrongly overwritten, even
        // with zeros, shows up in the comparison.
        std::memset(status, 0x5a, sizeof status);
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    const HandOffRecord& GetHandOff() override { return handOff; }
    HallTables& GetHallTables() override { return tables; }
    void GetMachineId(char* out) override { std::strcpy(out, kMachine); }
    int GetEnterExtra() override { return 0; }
    int GetVersionMajor() override { return 2; }
    int GetVersionMinor() override { return 0; }
    void SetResumedGame(BOOL) override {}
    BYTE* GetTableStatus() override { return status; }
};

// Each int becomes four bytes, lowest first, as the request bodies hold them: 51 gives 33000000.
// The cast to unsigned keeps the shifts well defined for negative values.
std::string IntsHex(std::initializer_list<int> values)
{
    std::vector<BYTE> out;
    for (int v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<BYTE>(static_cast<unsigned>(v) >> (8 * i)));
    return Hex(out);
}

// The machine id as it appears in a forced play or pass: a 32-byte field, closing null included.
std::string MachineHex()
{
    std::vector<BYTE> field(32, 0);
    std::memcpy(field.data(), kMachine, sizeof kMachine);
    return Hex(field);
}

// A connected client and its server for one test. doctest runs the test body anew for each
// subcase, so each gets its own Game, with request numbers starting again at 1.
struct Game {
    FakeHost host;
    CStandIn server;
    // Declared after host because it keeps the host's address: members are destroyed in reverse
    // order, so the host outlives the connection.
    CConnection net{&host};

    explicit Game(const char* modules)
    {
        StartNetworking();
        MakeQueue();
        REQUIRE(server.StartWithProductKey(modules, 90));
        net.SetCipherKey();
        // Events are posted to the thread running the test, which is also the one that collects
        // them with TakePosted. This has to be set before Connect, and the queue made before that.
        net.SetEventThread(GetCurrentThreadId());
        int kind = 0;
        REQUIRE(net.Connect("", "127.0.0.1", server.Port(), &kind));
        // Waits until the server has the session too, so that later commands about the table or
        // its requests find it.
        REQUIRE(server.Command("session 1 5000") == "ok 1");
    }
    ~Game()
    {
        // Close comes before the drain: the other way round, an event posted during closing could
        // stay in the thread's queue and turn up in the next test.
        net.Close();
        TakeAllPosted(0);
    }
    // ROUND OVER CURRENT LEAD
    std::vector<std::string> Round() { return Words(server.Command("table-round")); }
    // "ok SERIAL ID REPLY-EXPECTED BODY-HEX" of request n, as words.
    std::vector<std::string> RequestWords(int n) { return Words(server.Command("request " + std::to_string(n) + " 5000")); }
};

// My chair holds the lowest cards, card 1 among them, so I lead first and
// the robots can beat my singles.
const int kMyCards[RILO_HAND] = {1, 14, 27, 40, 2, 15, 28, 41, 3, 16, 29, 42, 4};

// Builds a fixed deal: my chair gets kMyCards, and the other 39 ids go out in ascending order to
// the remaining chairs. Chair 0, for instance, gets 0, 5 to 13, 17, 18 and 19. The index next
// moves on for the other chairs alone, so no card is dealt twice.
std::string Deal()
{
    std::vector<int> others;
    for (int id = 0; id < 52; ++id)
        if (std::find(kMyCards, kMyCards + RILO_HAND, id) == kMyCards + RILO_HAND)
            others.push_back(id);
    std::string deal = "table-deal";
    size_t next = 0;
    for (int chair = 0; chair < RILO_SEATS; ++chair)
        for (int i = 0; i < RILO_HAND; ++i)
            deal += " " + std::to_string(chair == kMyChair ? kMyCards[i] : others[next++]);
    return deal;
}

// Card lists passed to the connection have 13 entries, with -1 for an empty one. A -1 may also
// stand in front: {-1, 1} leaves a gap before card 1.
std::vector<int> List13(std::initializer_list<int> ids)
{
    std::vector<int> list(ids);
    list.resize(RILO_HAND, -1);
    return list;
}
} // namespace

TEST_CASE("a round's requests against the stand-in's table: ready, a returned play, plays and a pass")
{
    Game g("table");
    REQUIRE(g.server.Ok(Deal()));

    BYTE ready[HEAD_REQUEST_SIZE] = {};
    GameRequestBody built;
    BuildReadyRequest(GameRequester{{kMyUser, kRoom, kTable, kMyChair}, {}}, &built);
    std::memcpy(ready, built.abData, sizeof ready);
    CString text;
    const double t0 = Seconds();
    REQUIRE(g.net.SendStart(&text, ready));
    // SendStart must not wait for an answer; the deal comes later as a posted notification.
    CHECK(Seconds() - t0 < 0.5);
    // The deal reaches me with my own cards.
    bool dealt = false;
    Posted p;
    // Other notifications may arrive first and are dropped. The loop ends at the first round start
    // that parses and holds my 13 cards in dealt order, or when no further event comes in time,
    // which leaves dealt false.
    while (!dealt && TakePosted(&p, 5000)) {
        StartInfoRecord start;
        dealt = p.id == NTF_ROUND_START && ParseRoundStart(p.data.data(), static_cast<int>(p.data.size()), &start) &&
            std::equal(kMyCards, kMyCards + RILO_HAND, start.anOwnCards);
    }
    CHECK(dealt);
    // Round 1, not over, chair 2 to play, and leading. Both subcases start from this state.
    REQUIRE(g.Round() == std::vector<std::string>{"ok", "1", "0", "2", "1"});

    SUBCASE("a play the table returns, then the same play accepted")
    {
        REQUIRE(g.server.Ok("table-return"));
        // 77 is no card id and 7 is neither TRUE nor FALSE, so an output the call did not write
        // can be told from one it did.
        std::vector<int> returned(RILO_HAND, 77);
        int next = -1;
        BOOL lead = 7;
        CHECK(g.net.SendPlayCards(List13({-1, 1}).data(), returned.data(), &next, &lead) == 0);
        // The card comes back in the first entry although it was sent in the second: the gap is
        // not kept.
        CHECK(returned == List13({1}));
        CHECK(next == -1);
        CHECK(lead == 7);
        CHECK(g.Round()[3] == "2"); // not applied: still my lead

        // The table can name cards other than those played. Here one card goes out and two come
        // back, so the list must be taken from the reply and not from the play.
        REQUIRE(g.server.Ok("table-return 1 14"));
        CHECK(g.net.SendPlayCards(List13({1}).data(), returned.data(), &next, &lead) == 0);
        CHECK(returned == List13({1, 14}));

        returned.assign(RILO_HAND, 77);
        // Each table-return holds for one play, so this third attempt is accepted. The turn passes
        // from chair 2 to chair 1, and the returned list stays as it was.
        CHECK(g.net.SendPlayCards(List13({1}).data(), returned.data(), &next, &lead) == 1);
        CHECK(next == 1);
        CHECK(lead == FALSE);
        CHECK(returned == std::vector<int>(RILO_HAND, 77));
        // The three plays were each measured because they waited for a reply; the start request
        // was not.
        CHECK(g.net.GetLatency().GetCount() == 3);
        // Requests are counted from 1 whatever their kind: the start is number 1 and the three
        // plays are 2 to 4.
        const auto w = g.RequestWords(4);
        REQUIRE(w.size() == 5);
        CHECK(w[2] == "221080");
        CHECK(w[3] == "1");
        CHECK(w[4].size() == 2 * (PLAY_REQUEST_SIZE + 4));
    }
    SUBCASE("my singles and passes until the round has seen both")
    {
        int played = 0, passes = 0;
        std::vector<int> hand(kMyCards, kMyCards + RILO_HAND);
        // Sorts by rank first, then by suit. The plain remainder is enough here because my hand
        // has no card with remainder 0, which is the highest rank, 13, and would otherwise sort to
        // the front.
        std::sort(hand.begin(), hand.end(), [](int a, int b) { return a % 13 < b % 13 || (a % 13 == b % 13 && a < b); });
        for (int turns = 0; turns < 12 && !(played >= 1 && passes >= 1); ++turns) {
            const auto r = g.Round();
            REQUIRE(r.size() == 5);
            REQUIRE(r[2] == "0");
            // By the time of this query the robots must have had their turns, so that it is chair
            // 2's turn again, although the previous reply named chair 1 as next.
            REQUIRE(r[3] == "2");
            int next = -1;
            BOOL lead = 7;
            if (r[4] == "1") {
                std::vector<int> returned(RILO_HAND, -1);
                const int card = hand.front();
                CHECK(g.net.SendPlayCards(List13({card}).data(), returned.data(), &next, &lead) == 1);
                hand.erase(hand.begin());
                ++played;
            } else {
                CHECK(g.net.SendPass(&next, &lead) == 1);
                ++passes;
            }
            CHECK(next == 1);
            CHECK((lead == FALSE || lead == TRUE));
        }
        CHECK(played >= 1);
        CHECK(passes >= 1);
    }
    CHECK(g.server.Command("table-faults") == "ok 0 ");
    CHECK(g.server.Command("errors") == "ok 0 ");
}

TEST_CASE("requests that are only sent return at once; the replies the table does not give")
{
    Game g("framework");
    SUBCASE("the send-only requests on the wire, none expecting a reply")
    {
        const double t0 = Seconds();
        CHECK(g.net.SendForcedPlay(1));
        CHECK(g.net.SendForcedPass(3));
        CHECK(g.net.SendSoloDecision(2));
        CHECK(g.net.SendLookRequest());
        CHECK(g.net.SendLookPermission(51, TRUE));
        CHECK(g.net.SendSoloResync());
        CHECK(Seconds() - t0 < 0.5);
        CHECK_FALSE(g.net.SendForcedPass(4)); // no such chair: nothing sent
        g.host.handOff.watcher = 1;
        CHECK(g.net.SendSoloDecision(1)); // a watcher sends nothing
        // Nothing was measured, as none of these requests waits for a reply.
        CHECK(g.net.GetLatency().GetCount() == 0);

        const std::string head = IntsHex({kMyUser, kRoom, kTable, kMyChair});
        struct Sent {
            const char* code;
            std::string body;
        };
        // The expected requests in sending order. The forced play and pass start with the absent
        // player's id and chair, then name my table, chair and user as the sender; the other four
        // start with my own head.
        const Sent sent[] = {
            {"221080", IntsHex({9001, kRoom, kTable, 1, 1, kTable, kMyChair, kMyUser}) + MachineHex() +
                    std::string(2 * 40, '0')},
            {"223000", IntsHex({9003, kRoom, kTable, 3, 1, kTable, kMyChair, kMyUser}) + MachineHex() +
                    std::string(2 * 32, '0')},
            {"401003", head + IntsHex({2})},
            {"221050", head + std::string(2 * 16, '0')},
            {"221052", head + IntsHex({51, 1}) + std::string(2 * 16, '0')},
            {"401005", head + IntsHex({0})},
        };
        for (int i = 0; i < 6; ++i) {
            CAPTURE(i);
            const auto w = g.RequestWords(i + 1);
            REQUIRE(w.size() == 5);
            CHECK(w[2] == sent[i].code);
            CHECK(w[3] == "0");
            CHECK(w[4] == sent[i].body);
        }
        // Allows time for a stray request to arrive before counting. Six means that neither the
        // call for chair 4 nor the watcher's call reached the server.
        TakeAllPosted(300);
        CHECK(g.server.Command("requests") == "ok 6");
    }
    SUBCASE("the table status: a whole record replaces mine, a bad one does not, a withheld one times out")
    {
        TableStatusRecord sent = {};
        sent.nRound = 7;
        sent.nCurrentChair = 3;
        sent.nTurnSeconds = 20;
        sent.nSoloChair = -1;
        // Card id 0 is a real card, so the unused entries of the last play have to be -1 and
        // cannot stay zero.
        for (int& id : sent.anLastPlay)
            id = -1;
        sent.anLastPlay[0] = 51;
        sent.anCardsLeft[3] = 13;
        std::vector<BYTE> whole(RILO_TABLE_STATUS_SIZE);
        std::memcpy(whole.data(), &sent, sizeof sent);
        TableStatusRecord parsed;
        // Makes sure the record passes the parser by itself, so a failure further down points to
        // the connection and not to the test data.
        REQUIRE(ParseTableStatusReply(whole.data(), static_cast<int>(whole.size()), &parsed));
        REQUIRE(g.server.Ok("rule 201140 reply 10 " + Hex(whole)));
        CHECK(g.net.RequestTableStatus() == 1);
        CHECK(Hex(g.host.status, sizeof g.host.status) == Hex(whole));
        const auto w = g.RequestWords(1);
        REQUIRE(w.size() == 5);
        CHECK(w[3] == "1");
        CHECK(w[4] == IntsHex({kMyUser, kRoom, kTable, kMyChair, 0, 0, 0, 0}));

        // From here each reply is rejected, and the status must stay equal to this copy of the
        // good one.
        const std::string kept = Hex(g.host.status, sizeof g.host.status);
        whole.pop_back();
        REQUIRE(g.server.Ok("rule 201140 reply 10 " + Hex(whole)));
        CHECK(g.net.RequestTableStatus() == 0); // 299 bytes
        REQUIRE(g.server.Ok("rule 201140 reply 10 -"));
        CHECK(g.net.RequestTableStatus() == 0); // no data
        // The added 00 brings the body back to 300 bytes, so the reply code is the one thing left
        // to reject it for.
        REQUIRE(g.server.Ok("rule 201140 reply 1010 " + Hex(whole) + "00"));
        CHECK(g.net.RequestTableStatus() == 0); // not RES_OK
        CHECK(Hex(g.host.status, sizeof g.host.status) == kept);

        REQUIRE(g.server.Ok("rule 201140 silent"));
        GameRequestBody body;
        BuildTableStatusRequest(GameRequester{{kMyUser, kRoom, kTable, kMyChair}, {}}, &body);
        CString text;
        int code = 0;
        void* data = nullptr;
        double t0 = Seconds();
        // Calls Request directly to see the code and text of a timeout, which RequestTableStatus
        // below reduces to a plain 0. Both give up after about ten seconds.
        CHECK_FALSE(g.net.Request(&text, REQ_GET_TABLE_STATUS, &body.nLength, body.abData, &code, &data, 1));
        double waited = Seconds() - t0;
        CHECK(code == RES_TIMEOUT);
        CHECK(text == GAME_TEXT_TIMED_OUT);
        CHECK(waited > 9.9);
        CHECK(waited < 12.5);
        t0 = Seconds();
        CHECK(g.net.RequestTableStatus() == 0);
        waited = Seconds() - t0;
        CHECK(waited > 9.9);
        CHECK(waited < 12.5);
        CHECK(Hex(g.host.status, sizeof g.host.status) == kept);
    }
    SUBCASE("a play's and a pass's replies that fail their checks fill nothing")
    {
        struct Case {
            const char* name;
            const char* rule;
            std::vector<int> returned;
        };
        const std::vector<int> untouched(RILO_HAND, 77);
        // A RES_OK body is two ints, the next chair and the lead flag. A returned play has its
        // count at byte 16 and its cards from byte 24, so two cards need 32 bytes. Count 0 passes
        // the check and clears the list to -1, while the other cases leave it untouched.
        const Case cases[] = {
            {"RES_OK without data", "reply 10 -", untouched},
            {"RES_OK with chair 4", "reply 10 0400000000000000", untouched},
            {"RES_OK with 4 bytes", "reply 10 01000000", untouched},
            {"returned, count 0", "reply 221100 0000000000000000000000000000000000000000", List13({})},
            {"returned, count 14", "reply 221100 000000000000000000000000000000000e000000", untouched},
            {"returned, count 2 in 28 bytes",
                "reply 221100 00000000000000000000000000000000020000000000000001000000", untouched},
            {"returned, card 52", "reply 221100 000000000000000000000000000000000100000000000000" "34000000", untouched},
            {"another code", "reply 1010 0100000000000000", untouched},
        };
        for (const Case& c : cases) {
            CAPTURE(c.name);
            // The same reply is set for plays and for passes, so each case goes through both
            // calls. They share next and lead, and neither may write them.
            REQUIRE(g.server.Ok(std::string("rule 221080 ") + c.rule));
            REQUIRE(g.server.Ok(std::string("rule 223000 ") + c.rule));
            std::vector<int> returned(untouched);
            int next = -1;
            BOOL lead = 7;
            CHECK(g.net.SendPlayCards(List13({5, 18}).data(), returned.data(), &next, &lead) == 0);
            CHECK(returned == c.returned);
            CHECK(g.net.SendPass(&next, &lead) == 0);
            CHECK(next == -1);
            CHECK(lead == 7);
        }
        // The pair goes out as a pair of two cards; an empty list is no play.
        const auto w = g.RequestWords(1);
        REQUIRE(w.size() == 5);
        // Each byte is two hex digits, so this reads the three ints from byte 100 on. Cards 5 and
        // 18 both have rank 5, which makes them a pair.
        CHECK(w[4].substr(2 * 100, 2 * 12) == IntsHex({2, 5, 18}));
        const std::string count = g.server.Command("requests");
        std::vector<int> returned(untouched);
        int next = -1;
        BOOL lead = 7;
        CHECK(g.net.SendPlayCards(List13({}).data(), returned.data(), &next, &lead) == 0);
        CHECK(g.server.Command("requests") == count);
    }
}

// Entering and taking the status are separate outcomes: EnterGame succeeds for all three replies,
// while the status is replaced by the last. The bad replies come first, so the host's initial fill
// is still there to compare with.
TEST_CASE("the enter reply's table status replaces the application's only when it passes its check")
{
    Game g("framework table");
    TableStatusRecord sent = {};
    sent.nRound = 3;
    sent.nCurrentChair = 1;
    sent.nSoloChair = -1;
    for (int& id : sent.anLastPlay)
        id = -1;
    std::vector<BYTE> whole(RILO_TABLE_STATUS_SIZE);
    std::memcpy(whole.data(), &sent, sizeof sent);
    const std::string before = Hex(g.host.status, sizeof g.host.status);
    CString text;

    std::vector<BYTE> cut(whole.begin(), whole.end() - 1);
    REQUIRE(g.server.Ok("rule 200110 reply 200500 " + Hex(cut)));
    CHECK(g.net.EnterGame(&text)); // entered, but the short status is not taken
    CHECK(Hex(g.host.status, sizeof g.host.status) == before);

    std::vector<BYTE> badChair = whole;
    // Changes the low byte of the chair from 1 to 9, which is no seat. The length is right, so
    // this reply tests the check of the contents, as the one before tested the length.
    badChair[offsetof(TableStatusRecord, nCurrentChair)] = 9;
    REQUIRE(g.server.Ok("rule 200110 reply 200500 " + Hex(badChair)));
    CHECK(g.net.EnterGame(&text));
    CHECK(Hex(g.host.status, sizeof g.host.status) == before);

    REQUIRE(g.server.Ok("rule 200110 reply 200500 " + Hex(whole)));
    CHECK(g.net.EnterGame(&text));
    CHECK(Hex(g.host.status, sizeof g.host.status) == Hex(whole));
}
