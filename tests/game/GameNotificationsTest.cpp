// Every notification parser: a hand-built body read field by field, each cut
// length below its minimum rejected, and bad counts, chairs and ids rejected
// with the record untouched.
#include "game/GameNotifications.h"
#include "tests/game/GameWireImages.h"

#include <doctest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace gamewire;

namespace {
// One row of the truncation table. The body must parse both at its full size and at the minimum,
// which can be shorter: the look-granted body has 40 bytes but is accepted from 24. Lengths from 0
// up to the minimum less one must fail.
struct Parser {
    const char* name;
    Bytes body;     // a good body
    size_t minimum; // the shortest length accepted
    // Parses into a record filled with 0x5A first; answers the result and
    // whether the record is still all 0x5A.
    std::function<bool(const Bytes&, size_t, bool*)> parse;
};

// Hides the record type R behind one signature, so parsers with different output records can share
// a table. The parser pointer is captured by value, because the returned function outlives this
// call.
template <class R, class F>
std::function<bool(const Bytes&, size_t, bool*)> Wrap(F f)
{
    // The length comes in apart from the vector, so a cut body is the whole vector with a smaller
    // n. What a parser did with it is judged from its result and the fill pattern.
    return [f](const Bytes& b, size_t n, bool* untouched) {
        R r;
        // The fill needs R to be plain data. It is nonzero so that a parser which clears the
        // record before rejecting the body is also caught, not just one that stores a field early.
        std::memset(&r, 0x5A, sizeof r);
        const bool ok = f(b.data(), static_cast<int>(n), &r) != FALSE;
        const BYTE* p = reinterpret_cast<const BYTE*>(&r);
        *untouched = std::all_of(p, p + sizeof r, [](BYTE x) { return x == 0x5A; });
        return ok;
    };
}

// The body is always 136 bytes, 84 of header and 13 id slots, whatever n says. With n = 2 the ids
// are 5 and 18, and the shortest accepted length is 84 + 8 = 92. With n = 13 the ids repeat after
// four cards (5, 18, 31, 44, 5), so the parser has to accept duplicates.
Bytes CardsPlayedBody(int n = 2)
{
    Bytes b = Image(84 + 4 * 13, {{4, 1}, {8, 0}, {12, 1}, {20, 11}, {56, 1}, {60, 1}, {64, 0}, {80, n}});
    for (int i = 0; i < 13; ++i)
        PutWord(b, 84 + 4 * i, i < n ? (5 + 13 * i) % 52 : -1);
    return b;
}

// Three ids at 84, 88 and 92 end exactly at byte 96, so here the minimum length is the whole body.
Bytes CardsShownBody()
{
    Bytes b = Image(84 + 12, {{4, 3}, {80, 3}});
    PutIds(b, 84, {39, 50, 1});
    return b;
}

// The count sits at 8 and the ids start at 12, without the long header of the other card lists.
// Four ids fill the 28 bytes, so raising the count to 5 asks for 32 and must fail. Ids 0 and 51
// cover both ends of the valid range.
Bytes HandUpdatedBody()
{
    Bytes b = Image(12 + 16, {{4, 2}, {8, 4}});
    PutIds(b, 12, {0, 13, 26, 51});
    return b;
}

// Eleven words fill bytes 0 to 43 and the thirteen own cards fill 44 to 95. The solo chair at 40
// is -1, which is accepted there, while the same value as the deal chair at 16 is rejected.
Bytes StartBody()
{
    Bytes b = Image(96, {{0, 3}, {4, 100}, {8, 1}, {12, 2}, {16, 0}, {20, 2}, {24, 20}, {28, 4}, {32, 2}, {36, 0},
                            {40, -1}});
    for (int i = 0; i < 13; ++i)
        PutWord(b, 44 + 4 * i, 4 * i);
    return b;
}

// Chair c has its thirteen remaining-card slots at 604 + 52 * c, so the four blocks end at 812,
// where the next word is written. Only chair 3 still holds cards, 10 and 11; the other slots are
// -1, which this record accepts as empty.
Bytes ResultBody()
{
    Bytes b(928, 0);
    PutWord(b, 0, 1024);
    for (int c = 0; c < 4; ++c) {
        PutWord(b, 288 + 4 * c, c < 2 ? 1 : -1);
        for (int i = 0; i < 13; ++i)
            PutWord(b, 604 + 52 * c + 4 * i, c == 3 && i < 2 ? 10 + i : -1);
    }
    PutWord(b, 812, 2);
    return b;
}

// The text starts at 32 and the zero fill supplies its NUL. The minimum of 33 therefore means one
// byte of text, at which length just the "a" is inside the body.
Bytes AdvertBody()
{
    Bytes b(48, 0);
    PutText(b, 32, "about:blank");
    return b;
}

// For the card lists the minimum is header plus four bytes per claimed card, so it depends on the
// count stored in the body. Changing a builder's default count means changing its minimum here
// too.
std::vector<Parser> Parsers()
{
    return {
        {"ready", Image(16, {{0, 4242}, {12, 3}}), 16, Wrap<ReadyNotice>(ParseReadyNotice)},
        {"round start", StartBody(), 96, Wrap<StartInfoRecord>(ParseRoundStart)},
        {"round result", ResultBody(), 928, Wrap<RoundResultRecord>(ParseRoundResult)},
        {"advert text", AdvertBody(), 33, Wrap<AdvertTextNotice>(ParseAdvertText)},
        {"look ask", Image(4, {{0, 99}}), 4, Wrap<LookAskNotice>(ParseLookAsk)},
        {"look granted", Image(40, {{0, 4242}, {16, 99}, {20, 1}}), 24, Wrap<LookGrantedNotice>(ParseLookGranted)},
        {"cards played", CardsPlayedBody(), 84 + 8, Wrap<CardsPlayedNotice>(ParseCardsPlayed)},
        {"cards shown", CardsShownBody(), 84 + 12, Wrap<CardsShownNotice>(ParseCardsShown)},
        {"hand updated", HandUpdatedBody(), 12 + 16, Wrap<HandUpdatedNotice>(ParseHandUpdated)},
        {"passed", Image(16, {{4, 2}, {8, 1}, {12, 0}}), 16, Wrap<PassedNotice>(ParsePassed)},
        {"solo declared", Image(16, {{12, 1}}), 16, Wrap<SoloDeclaredNotice>(ParseSoloDeclared)},
        {"table over", Image(28, {{4, 2}, {8, 1}, {20, -5}, {24, -200}}), 28, Wrap<TableOverNotice>(ParseTableOver)},
    };
}
} // namespace

// Parsing at the minimum and at full size comes first, so the later failures can only be due to
// the length.
TEST_CASE("Each notification is rejected whole at every length below its minimum")
{
    for (const Parser& p : Parsers()) {
        CAPTURE(std::string(p.name));
        bool untouched = false;
        CHECK(p.parse(p.body, p.minimum, &untouched));
        CHECK(p.parse(p.body, p.body.size(), &untouched));
        // Starts at 0, with a valid pointer but no bytes. For the played cards, cuts 84 to 91 hold
        // the whole header and the count but not both ids, so they test the bound that depends on
        // the count.
        for (size_t cut = 0; cut < p.minimum; ++cut) {
            CAPTURE(cut);
            CHECK_FALSE(p.parse(p.body, cut, &untouched));
            CHECK(untouched);
        }
    }
}

TEST_CASE("Card lists: 13 at most, within the body, ids 0..51")
{
    // A case overwrites one word of a good body. The offsets are in bytes: 88 is the second played
    // id, 44 + 48 = 92 the thirteenth own card, and 604 + 52 * 3 = 760 the first remaining card of
    // chair 3. An id of -1 inside a counted list is bad even though the remaining-card slots use
    // it for empty.
    struct Case {
        const char* name;
        size_t at;      // where the bad value goes
        int value;
        std::function<bool(const Bytes&, size_t, bool*)> parse;
        Bytes body;
    } cases[] = {
        {"played n = 14", 80, 14, Wrap<CardsPlayedNotice>(ParseCardsPlayed), CardsPlayedBody()},
        {"played n = -1", 80, -1, Wrap<CardsPlayedNotice>(ParseCardsPlayed), CardsPlayedBody()},
        {"played id 52", 84, 52, Wrap<CardsPlayedNotice>(ParseCardsPlayed), CardsPlayedBody()},
        {"played id -1 within n", 88, -1, Wrap<CardsPlayedNotice>(ParseCardsPlayed), CardsPlayedBody()},
        {"played chair 4", 4, 4, Wrap<CardsPlayedNotice>(ParseCardsPlayed), CardsPlayedBody()},
        {"played next chair 4", 8, 4, Wrap<CardsPlayedNotice>(ParseCardsPlayed), CardsPlayedBody()},
        {"played next chair -1", 8, -1, Wrap<CardsPlayedNotice>(ParseCardsPlayed), CardsPlayedBody()},
        {"played cards left 14", 20, 14, Wrap<CardsPlayedNotice>(ParseCardsPlayed), CardsPlayedBody()},
        {"played cards left -1", 20, -1, Wrap<CardsPlayedNotice>(ParseCardsPlayed), CardsPlayedBody()},
        {"shown n = 14", 80, 14, Wrap<CardsShownNotice>(ParseCardsShown), CardsShownBody()},
        {"shown chair 4", 4, 4, Wrap<CardsShownNotice>(ParseCardsShown), CardsShownBody()},
        {"shown id 60", 92, 60, Wrap<CardsShownNotice>(ParseCardsShown), CardsShownBody()},
        {"hand n = 14", 8, 14, Wrap<HandUpdatedNotice>(ParseHandUpdated), HandUpdatedBody()},
        {"hand n beyond the body", 8, 5, Wrap<HandUpdatedNotice>(ParseHandUpdated), HandUpdatedBody()},
        {"hand chair 4", 4, 4, Wrap<HandUpdatedNotice>(ParseHandUpdated), HandUpdatedBody()},
        {"ready chair 4", 12, 4, Wrap<ReadyNotice>(ParseReadyNotice), Image(16, {{12, 3}})},
        {"passed chair 4", 4, 4, Wrap<PassedNotice>(ParsePassed), Image(16, {{4, 2}, {8, 1}})},
        {"passed next chair 4", 8, 4, Wrap<PassedNotice>(ParsePassed), Image(16, {{4, 2}, {8, 1}})},
        {"solo chair 4", 12, 4, Wrap<SoloDeclaredNotice>(ParseSoloDeclared), Image(16, {{12, 1}})},
        {"solo chair -1", 12, -1, Wrap<SoloDeclaredNotice>(ParseSoloDeclared), Image(16, {{12, 1}})},
        {"table over chair 4", 4, 4, Wrap<TableOverNotice>(ParseTableOver), Image(28, {{4, 2}})},
        {"start current chair 4", 12, 4, Wrap<StartInfoRecord>(ParseRoundStart), StartBody()},
        {"start deal chair -1", 16, -1, Wrap<StartInfoRecord>(ParseRoundStart), StartBody()},
        {"start first player 4", 20, 4, Wrap<StartInfoRecord>(ParseRoundStart), StartBody()},
        {"start solo chair 4", 40, 4, Wrap<StartInfoRecord>(ParseRoundStart), StartBody()},
        {"start own card 52", 44 + 48, 52, Wrap<StartInfoRecord>(ParseRoundStart), StartBody()},
        {"result remaining card 52", 604 + 52 * 3, 52, Wrap<RoundResultRecord>(ParseRoundResult), ResultBody()},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        bool untouched = false;
        // The unchanged body must pass first, otherwise the rejection below could come from some
        // other field.
        REQUIRE(c.parse(c.body, c.body.size(), &untouched));
        Bytes bad = c.body;
        PutWord(bad, c.at, c.value);
        CHECK_FALSE(c.parse(bad, bad.size(), &untouched));
        CHECK(untouched);
    }
}

// The records are not initialised here, so the values checked must come from the parser.
TEST_CASE("Fields of the notifications")
{
    CardsPlayedNotice played;
    Bytes b = CardsPlayedBody(13);
    REQUIRE(ParseCardsPlayed(b.data(), static_cast<int>(b.size()), &played));
    CHECK(played.nChair == 1);
    CHECK(played.nNextChair == 0);
    CHECK(played.bLead);
    CHECK(played.nCardsLeft == 11);
    CHECK(played.nPlayFlag == 1);
    CHECK(played.bClearOthers);
    CHECK_FALSE(played.bNoTurn);
    CHECK(played.nCount == 13);
    // (5 + 156) % 52 is 161 - 156 = 5, the same id as the first card.
    CHECK(played.anCards[12] == (5 + 13 * 12) % 52);
    b = CardsPlayedBody(1);
    PutWord(b, 60, 2); // only 1 clears
    // Unlike the word at 60, this one counts as true for a nonzero value such as 7.
    PutWord(b, 64, 7);
    // 88 is 84 + 4, just enough for one card. The record still holds the thirteen cards of the
    // first parse, with 18 in slot 1, so the -1 checked below shows that the unused slots are
    // written again.
    REQUIRE(ParseCardsPlayed(b.data(), 88, &played));
    CHECK_FALSE(played.bClearOthers);
    CHECK(played.bNoTurn);
    CHECK(played.nCount == 1);
    CHECK(played.anCards[0] == 5);
    CHECK(played.anCards[1] == -1);

    CardsShownNotice shown;
    b = CardsShownBody();
    REQUIRE(ParseCardsShown(b.data(), static_cast<int>(b.size()), &shown));
    CHECK(shown.nChair == 3);
    CHECK(shown.nCount == 3);
    CHECK(shown.anCards[1] == 50);
    CHECK(shown.anCards[3] == -1);

    HandUpdatedNotice hand;
    b = HandUpdatedBody();
    REQUIRE(ParseHandUpdated(b.data(), static_cast<int>(b.size()), &hand));
    CHECK(hand.nChair == 2);
    CHECK(hand.nCount == 4);
    CHECK(hand.anCards[3] == 51);

    PassedNotice passed;
    b = Image(16, {{4, 2}, {8, 1}, {12, 1}});
    REQUIRE(ParsePassed(b.data(), 16, &passed));
    CHECK(passed.nChair == 2);
    CHECK(passed.nNextChair == 1);
    CHECK(passed.bLead);

    StartInfoRecord start;
    b = StartBody();
    REQUIRE(ParseRoundStart(b.data(), 96, &start));
    CHECK(start.nRound == 3);
    CHECK(start.nTurnSeconds == 20);
    CHECK(start.nSoloChair == -1);
    CHECK(start.anOwnCards[12] == 48);

    LookGrantedNotice granted;
    // Uses the shortest accepted length and a flag of 2, so permission must not be tested as equal
    // to 1.
    b = Image(24, {{0, 4242}, {16, 99}, {20, 2}});
    REQUIRE(ParseLookGranted(b.data(), 24, &granted));
    CHECK(granted.nAnswerId == 4242);
    CHECK(granted.nWatcherId == 99);
    CHECK(granted.bAllowed);

    TableOverNotice over;
    b = Image(28, {{4, 2}, {8, 1}, {20, -5}, {24, -200}});
    REQUIRE(ParseTableOver(b.data(), 28, &over));
    CHECK(over.nChair == 2);
    CHECK(over.bForced);
    CHECK(over.nScoreChange == -5);
    CHECK(over.nSilverChange == -200);

    ReadyNotice ready;
    b = Image(16, {{0, 4242}, {12, 3}});
    REQUIRE(ParseReadyNotice(b.data(), 16, &ready));
    CHECK(ready.nUserId == 4242);
    CHECK(ready.nChair == 3);
}

TEST_CASE("The advert text is cut at its NUL, the body's end or 255 characters")
{
    AdvertTextNotice advert;
    Bytes b = AdvertBody();
    REQUIRE(ParseAdvertText(b.data(), static_cast<int>(b.size()), &advert));
    CHECK(std::string(advert.szText) == "about:blank");

    // The text ends with the body at 37 bytes, so the parser has to add the terminator itself and
    // must not look for a NUL beyond the length.
    b.assign(32, 0);
    b.insert(b.end(), 5, 'x'); // no NUL in the body
    REQUIRE(ParseAdvertText(b.data(), static_cast<int>(b.size()), &advert));
    CHECK(std::string(advert.szText) == "xxxxx");

    // 400 characters are offered and 255 kept, which with the NUL takes 256 bytes of the record.
    b.assign(32, 0);
    b.insert(b.end(), 400, 'y');
    REQUIRE(ParseAdvertText(b.data(), static_cast<int>(b.size()), &advert));
    CHECK(std::string(advert.szText) == std::string(255, 'y'));
}
