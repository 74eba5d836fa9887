// A scripted client built from the game's request and notification code and
// the portable wire code plays against the stand-in's table of robots on
// 127.0.0.1. The stand-in judges every play with its own rules; ours must
// agree with it on every play's type and on which of two plays beats the
// other.
#include "game/GameNotifications.h"
#include "tests/game/PosixStandIn.h"
#include "tests/game/ScriptedPlayer.h"

#include <doctest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <sstream>
#include <thread>

namespace {
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// The struct is zeroed first and then filled with fixed values, so two requesters differ only in
// their chair. That lets a test that plays chair 0 use Me(2) to ask for another chair with all
// else unchanged.
GameRequester Me(int chair)
{
    GameRequester me = {};
    me.head = {4242, 7, 12, chair};
    std::strcpy(me.szMachineId, "00-1A-2B-3C-4D-5E");
    return me;
}

// The stand-in's judgements of a round, as "chair:type:beats:reverse:ids" lines.
std::vector<std::string> TablePlays(CPosixStandIn& server, int round)
{
    std::vector<std::string> words = Words(server.Command("table-plays " + std::to_string(round)));
    REQUIRE(words.size() >= 2);
    REQUIRE(words[0] == "ok");
    // The answer is "ok", a count and then that many items. A mismatch would mean an item broken
    // up by a blank or a list cut short, and the callers compare the items one by one.
    REQUIRE(std::to_string(words.size() - 2) == words[1]);
    return std::vector<std::string>(words.begin() + 2, words.end());
}

// Holds one server and one connection for the length of a test. The constructor's order matters:
// the client needs the port of a running server, and the configuration is in place before it
// connects. A failed REQUIRE throws out of the constructor, and then the destructor with its check
// does not run.
struct Table {
    CPosixStandIn server;
    CWireClient wire;

    explicit Table(const std::string& config, const char* log)
    {
        REQUIRE(server.Start("--load table", 120, log));
        REQUIRE(server.Ok("table-config " + config));
        REQUIRE(wire.Connect(server.Port()));
    }
    // The body runs before the members are destroyed, so the connection can still be asked for its
    // faults. After that wire goes before server, in reverse order of declaration.
    ~Table() { CHECK(wire.Faults().empty()); }
};
} // namespace

TEST_CASE("200 rounds against three robots: legal plays, agreed judgements, scores that sum to zero")
{
    Table table("seed=20 turn=3 robot-solo=0.5", "table-200-rounds.log");
    const int myChair = 2;
    // The player works on the table's own connection, so table must outlive it; declaring it after
    // table ensures that.
    CScriptedPlayer me(&table.wire, Me(myChair), 20);
    int returnsAsked = 0, solo = 0, draws = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 1; round <= 200; ++round) {
        CAPTURE(round);
        REQUIRE_MESSAGE(me.StartRound(), me.Failure());
        CHECK(me.Round() == round);
        CHECK(me.Start().nTurnSeconds == 3);
        CHECK(me.Start().nBaseScore == 1);
        // Now and then the stand-in hands my next play back once (in a
        // round without an own play, the next one).
        if (round % 25 == 1) {
            // Sent once the round has started and before its plays are made, in rounds 1, 26, 51
            // and so on up to 176, eight times in all. The last request leaves 24 more rounds in
            // which an own play can use it up, which the check of me.Returned() after the loop
            // relies on.
            REQUIRE(table.server.Ok("table-return"));
            ++returnsAsked;
        }
        REQUIRE_MESSAGE(me.FinishRound(), me.Failure() << "; the stand-in: " << table.server.Command("table-faults"));
        const std::vector<std::string> theirs = TablePlays(table.server, round);
        // This has to stop the test on failure, since the loop below reads both lists with the
        // same index.
        REQUIRE(theirs.size() == me.Judgements().size());
        for (size_t i = 0; i < theirs.size(); ++i) {
            CAPTURE(i);
            CHECK(theirs[i] == me.Judgements()[i]);
        }
        // A multiplier of 4 is counted as a solo round and one of 0 as a draw. Both sums feed the
        // printed summary only; no check depends on them.
        solo += me.Result().nMultiplier == 4;
        draws += me.Result().nMultiplier == 0;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    CHECK(table.server.Command("table-faults") == "ok 0 ");
    CHECK(table.server.Command("errors") == "ok 0 ");
    CHECK(me.Returned() == returnsAsked);
    // It kept every request: the ready ones, the plays (returned ones too), the passes, the solo choices.
    CHECK(table.server.Command("requests") ==
        "ok " + std::to_string(200 + me.OwnPlays() + me.Returned() + me.Passes() + me.SoloChoices()));
    // Turns the pairs {1, 20} and {2, 5} into " 1x20 2x5". Each entry brings its own leading
    // blank, so the text can follow the colon in the formats below directly, and an empty list
    // gives " none".
    const auto listed = [](const std::vector<std::pair<int, int>>& counts) {
        std::string out;
        for (const auto& t : counts)
            out += " " + std::to_string(t.first) + "x" + std::to_string(t.second);
        return out.empty() ? std::string(" none") : out;
    };
    std::printf("200 rounds in %.1f s: %d own plays, %d own passes, %d returned, %d solo rounds, %d draws;"
                " plays by type:%s\n", seconds, me.OwnPlays(), me.Passes(), me.Returned(), solo, draws,
        listed(me.TypeCounts()).c_str());
    std::printf("no hint though the last play could be beaten, by its type: only by other types:%s;"
                " also by its own type:%s\n", listed(me.Misses()).c_str(), listed(me.SameTypeMisses()).c_str());
    // Every type came up, so the agreement covers them all.
    for (int type : {int(PLAY_SINGLE), int(PLAY_PAIR), int(PLAY_TRIPLE), int(PLAY_BOMB), int(PLAY_RUN), int(PLAY_FLUSH),
             int(PLAY_FULL_HOUSE), int(PLAY_FOUR_PLUS_ONE), int(PLAY_STRAIGHT_FLUSH)}) {
        CAPTURE(type);
        // Being listed is not enough: an entry with a count of zero still fails the check.
        CHECK(std::any_of(me.TypeCounts().begin(), me.TypeCounts().end(),
            [type](const std::pair<int, int>& t) { return t.first == type && t.second > 0; }));
    }
}

namespace {
// Waits until the stand-in has booked count faults; its answer.
std::string WaitFaults(CPosixStandIn& server, int count)
{
    std::string answer;
    // Forced requests are sent without a reply to wait for, so the fault list has to be polled. A
    // hundred tries 20 ms apart give about two seconds; after that the last answer is returned as
    // it is, and the caller's comparison shows what was booked.
    for (int i = 0; i < 100; ++i) {
        answer = server.Command("table-faults");
        // Only the start of the answer is compared: for a count of 4 that is the four characters
        // "ok 4", whatever fault texts follow.
        if (answer.compare(0, 3 + std::to_string(count).size(), "ok " + std::to_string(count)) == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return answer;
}
} // namespace

TEST_CASE("Forced requests: refused before the time runs out and off the conditions; the first one wins")
{
    Table table("seed=3 turn=1 robot-solo=0", "table-forced.log");
    // Chair 3 holds card 1 and leads; its robot does nothing.
    std::string deal = "table-deal";
    // The command takes 13 cards per chair, beginning with chair 0. The blocks 1, 2, 3, 0
    // therefore give chair 0 the ids 13 to 25 and chair 3 the ids 0 to 12.
    for (int c : {1, 2, 3, 0})
        for (int i = 0; i < 13; ++i)
            deal += " " + std::to_string(13 * c + i);
    REQUIRE(table.server.Ok(deal));
    REQUIRE(table.server.Ok("table-idle 3"));
    const GameRequester mine = Me(0);
    CScriptedPlayer me(&table.wire, mine, 3);
    REQUIRE_MESSAGE(me.StartRound(), me.Failure());
    REQUIRE(me.CurrentChair() == 3);

    GameRequestBody body;
    // User 9003 acts for chair 3 here. The same body sent again after the wait is accepted, so at
    // this point the time is the sole obstacle.
    BuildForcedPlayRequest(mine, 9003, 3, &body);
    REQUIRE(table.wire.Send(REQ_PLAY_CARDS, body.abData, body.nLength, false));
    CHECK(WaitFaults(table.server, 1) == "ok 1 refused forced play for chair 3: its time has not run out");

    // The configuration sets turns of one second; the extra 100 ms put the next requests clearly
    // past the limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // Time is no longer an obstacle from here on. The pass fails because chair 3 leads, the play
    // by user 9002 because that user does not match the chair, and the play by 9003 goes through.
    // Its repetition then fails because the turn has moved on.
    BuildForcedPassRequest(mine, 9003, 3, &body);
    REQUIRE(table.wire.Send(REQ_PASS, body.abData, body.nLength, false));
    BuildForcedPlayRequest(mine, 9002, 3, &body);
    REQUIRE(table.wire.Send(REQ_PLAY_CARDS, body.abData, body.nLength, false));
    BuildForcedPlayRequest(mine, 9003, 3, &body);
    REQUIRE(table.wire.Send(REQ_PLAY_CARDS, body.abData, body.nLength, false));
    REQUIRE(table.wire.Send(REQ_PLAY_CARDS, body.abData, body.nLength, false)); // too late
    // The list is cumulative, so the early refusal comes first and the accepted play leaves no
    // entry. Waiting for the fourth fault also ensures that the last request has been handled.
    CHECK(WaitFaults(table.server, 4) ==
        "ok 4 refused forced play for chair 3: its time has not run out|"
        "refused forced pass for chair 3: it leads|"
        "refused forced play for chair 3: not its turn (user 9002)|"
        "refused forced play for chair 3: not its turn (user 9003)");

    // Chair 3 still holds twelve cards, and its robot must act again for the round to reach its
    // end.
    REQUIRE(table.server.Ok("table-idle -"));
    REQUIRE_MESSAGE(me.FinishRound(), me.Failure());
    REQUIRE_FALSE(me.Judgements().empty());
    CHECK(me.Judgements()[0] == "3:1:L:L:1"); // it led with card 1 for the chair
    CHECK(TablePlays(table.server, 1) == me.Judgements());
    CHECK(table.server.Command("errors") == "ok 0 ");
}

TEST_CASE("The stand-in refuses what a client must not send, and says why")
{
    Table table("seed=5 turn=20 robot-solo=0", "table-refusals.log");
    // My chair 0 holds card 1 and leads.
    std::string deal = "table-deal";
    for (int id = 0; id < 52; ++id)
        deal += " " + std::to_string(id);
    REQUIRE(table.server.Ok(deal));
    const GameRequester mine = Me(0);
    CScriptedPlayer me(&table.wire, mine, 5);
    REQUIRE_MESSAGE(me.StartRound(), me.Failure());
    REQUIRE(me.CurrentChair() == 0);

    GameRequestBody body;
    WireMessage reply;
    BuildPassRequest(mine, &body);
    // Here the request waits for its reply. A refused pass is answered with id 1010, while the
    // refused plays below come back as RES_CARDS_RETURNED with their cards.
    REQUIRE(table.wire.Request(REQ_PASS, body.abData, body.nLength, &reply));
    CHECK(reply.id == 1010);

    struct Case {
        int card;
        int typeOnWire; // 0: as built
        const char* why;
    } cases[] = {
        {2, 0, "chair 0: the first play lacks card 1"},
        {13, 0, "chair 0: cards [13] not in the hand"},
        {1, PLAY_PAIR, "chair 0: play type 2, the cards are type 1"},
    };
    std::string faults = "chair 0 passes out of turn or on a lead";
    for (const Case& c : cases) {
        CAPTURE(c.why);
        const int list[13] = {c.card, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        BuildPlayRequest(mine, list, &body);
        // The builder sets the type that fits the cards, so a wrong one has to be written into the
        // finished body, at byte 80. Card 1 is a single, type 1, and is announced as a pair, type
        // 2.
        if (c.typeOnWire)
            body.abData[80] = static_cast<BYTE>(c.typeOnWire);
        REQUIRE(table.wire.Request(REQ_PLAY_CARDS, body.abData, body.nLength, &reply));
        CHECK(reply.id == RES_CARDS_RETURNED);
        ReturnedCards back;
        REQUIRE(ParseReturnedCards(reply.body.data(), static_cast<int>(reply.body.size()), &back));
        CHECK(back.nCount == 1);
        CHECK(back.anCards[0] == c.card);
        faults += std::string("|") + c.why;
    }
    // A forced request that waits for a reply is none.
    BuildForcedPassRequest(mine, 9001, 1, &body);
    REQUIRE(table.wire.Request(REQ_PASS, body.abData, body.nLength, &reply));
    CHECK(reply.id == 1010);
    faults += "|forced turn request expects a reply";
    CHECK(table.server.Command("table-faults") == "ok 5 " + faults);

    // Asked to, it hands a good play back with no cards at all.
    REQUIRE(table.server.Ok("table-return -"));
    const int one[13] = {1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    BuildPlayRequest(mine, one, &body);
    REQUIRE(table.wire.Request(REQ_PLAY_CARDS, body.abData, body.nLength, &reply));
    CHECK(reply.id == RES_CARDS_RETURNED);
    CHECK(reply.body.size() == 24);
    ReturnedCards none;
    REQUIRE(ParseReturnedCards(reply.body.data(), static_cast<int>(reply.body.size()), &none));
    CHECK(none.nCount == 0);

    REQUIRE_MESSAGE(me.FinishRound(), me.Failure());
    // The refused and returned plays went out past the scripted player, so the two lists agree
    // only if the server left them out of its record.
    CHECK(TablePlays(table.server, 1) == me.Judgements());
}

TEST_CASE("The table status for a resync, refused on request; a play handed back as often as asked")
{
    Table table("seed=7 turn=20 robot-solo=0", "table-status.log");
    // My chair 0 holds cards 0..12 and leads.
    std::string deal = "table-deal";
    for (int id = 0; id < 52; ++id)
        deal += " " + std::to_string(id);
    REQUIRE(table.server.Ok(deal));
    const GameRequester mine = Me(0);
    CScriptedPlayer me(&table.wire, mine, 7);
    REQUIRE_MESSAGE(me.StartRound(), me.Failure());

    GameRequestBody body;
    WireMessage reply;
    TableStatusRecord status;
    // Reply and status are shared with the test body, so checks after a call see its reply. After
    // a refusal the parser is not reached, and status keeps the values of the last successful
    // call.
    auto askStatus = [&](const GameRequester& who) {
        BuildTableStatusRequest(who, &body);
        REQUIRE(table.wire.Request(REQ_GET_TABLE_STATUS, body.abData, body.nLength, &reply));
        return reply.id == RES_OK
            && ParseTableStatusReply(reply.body.data(), static_cast<int>(reply.body.size()), &status);
    };
    REQUIRE(askStatus(mine));
    CHECK(reply.body.size() == RILO_TABLE_STATUS_SIZE);
    CHECK(status.nRound == 1);
    CHECK(status.nCurrentChair == 0);
    CHECK(status.dwStatus == 0x8101u); // chair 3 holds cards 39 and 50 and has not had its turn
    CHECK(status.nSoloChair == 3);
    CHECK(status.nTurnSeconds == 20);
    CHECK(status.nPlaysSinceLead == 0);
    for (int c = 0; c < 4; ++c)
        CHECK(status.anCardsLeft[c] == 13);
    for (int i = 0; i < 13; ++i)
        CHECK(status.anOwnCards[i] == i);

    // Handed back twice, taken the third time; the robots then play round to me.
    REQUIRE(table.server.Ok("table-return times=2"));
    const int one[13] = {1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    BuildPlayRequest(mine, one, &body);
    // The same body goes out three times unchanged, which works only if a returned play leaves the
    // hand and the turn as they were.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        CAPTURE(attempt);
        REQUIRE(table.wire.Request(REQ_PLAY_CARDS, body.abData, body.nLength, &reply));
        if (attempt < 3) {
            CHECK(reply.id == RES_CARDS_RETURNED);
            ReturnedCards back;
            REQUIRE(ParseReturnedCards(reply.body.data(), static_cast<int>(reply.body.size()), &back));
            CHECK(back.nCount == 1);
            CHECK(back.anCards[0] == 1);
        } else {
            CHECK(reply.id == RES_OK);
        }
    }
    REQUIRE(askStatus(mine));
    CHECK(status.anCardsLeft[0] == 12);
    // With card 1 gone from 0 to 12, the later cards close up: 0, 2, 3 and so on to 12, and the
    // freed last slot reads -1.
    CHECK(status.anOwnCards[0] == 0);
    CHECK(status.anOwnCards[1] == 2);
    CHECK(status.anOwnCards[12] == -1);
    CHECK(status.nCurrentChair == 0); // the robots answered at once

    REQUIRE(table.server.Ok("table-status fail"));
    CHECK_FALSE(askStatus(mine));
    CHECK(reply.id == 1010);
    REQUIRE(table.server.Ok("table-status ok"));
    CHECK(askStatus(mine));
    // A chair that is not mine gets nothing, and the stand-in says so.
    CHECK_FALSE(askStatus(Me(2)));
    CHECK(reply.id == 1010);
    // One fault only: neither the two returned plays nor the refusal ordered by "table-status
    // fail" is booked against the client.
    CHECK(table.server.Command("table-faults") == "ok 1 table status asked for chair 2");
}

TEST_CASE("The first turn's own limit: a forced request before it ends is refused")
{
    Table table("seed=3 turn=1 first-turn=3 robot-solo=0", "table-first-turn.log");
    std::string deal = "table-deal";
    for (int c : {1, 2, 3, 0})
        for (int i = 0; i < 13; ++i)
            deal += " " + std::to_string(13 * c + i);
    REQUIRE(table.server.Ok(deal));
    REQUIRE(table.server.Ok("table-idle 3"));
    const GameRequester mine = Me(0);
    CScriptedPlayer me(&table.wire, mine, 3);
    REQUIRE_MESSAGE(me.StartRound(), me.Failure());
    // 1.1 seconds exceed the normal turn of one second but not the first turn's three, so a server
    // that applied the normal limit would accept the request here.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    GameRequestBody body;
    BuildForcedPlayRequest(mine, 9003, 3, &body);
    REQUIRE(table.wire.Send(REQ_PLAY_CARDS, body.abData, body.nLength, false));
    CHECK(WaitFaults(table.server, 1) == "ok 1 refused forced play for chair 3: its time has not run out");
    // Brings the wait to 3.1 seconds in all, past the first turn's limit, and the same body is
    // then accepted.
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    REQUIRE(table.wire.Send(REQ_PLAY_CARDS, body.abData, body.nLength, false));
    WireMessage push;
    bool played = false;
    // Other pushes may arrive first and are skipped. The size is tested before bytes 4 and 84 are
    // read, and the loop also ends when Next delivers nothing more.
    while (!played && table.wire.Next(&push, 5000))
        played = push.id == NTF_CARDS_PLAYED && push.body.size() >= 88 && push.body[4] == 3 && push.body[84] == 1;
    CHECK(played); // chair 3 led with card 1
    CHECK(table.server.Command("table-faults") == "ok 1 refused forced play for chair 3: its time has not run out");
    REQUIRE(table.server.Ok("table-idle -"));
}
