// The server stand-in builds the game's notifications on its own; what a
// scenario pushes with it must read back through our parsers as it was asked
// for, or be refused where the body is malformed on purpose.
#include "game/GameNotifications.h"
#include "tests/support/StandInScript.h"

#include <doctest.h>

#include <cstring>
#include <string>

namespace {
standin::Built Pushed(const std::string& arguments) { return standin::RunScript("table", arguments); }
} // namespace

TEST_CASE("The stand-in's cards-shown and hand-updated bodies read back card by card")
{
    const standin::Built shown = Pushed("cards-shown chair=2 ids=5,6,44");
    CHECK(shown.code == NTF_CARDS_SHOWN);
    CardsShownNotice s;
    REQUIRE(ParseCardsShown(shown.Body(), shown.Length(), &s));
    CHECK(s.nChair == 2);
    REQUIRE(s.nCount == 3);
    CHECK(s.anCards[2] == 44);
    CHECK(s.anCards[3] == -1);

    const struct {
        const char* args;
        bool parsed;
        int count;
    } hands[] = {
        {"hand-updated chair=1 ids=0,13,26,39,51", true, 5},
        {"hand-updated chair=3 ids=-", true, 0},
        // A count that the ids do not fill is malformed, not merely another count.
        {"hand-updated chair=1 ids=1,2 count=5", false, 0},
        {"hand-updated chair=1 ids=1,2 count=14", false, 0},
        {"hand-updated chair=4 ids=1", false, 0},
    };
    for (const auto& c : hands) {
        CAPTURE(c.args);
        const standin::Built hand = Pushed(c.args);
        CHECK(hand.code == NTF_HAND_UPDATED);
        HandUpdatedNotice h;
        REQUIRE(ParseHandUpdated(hand.Body(), hand.Length(), &h) == (c.parsed ? TRUE : FALSE));
        if (c.parsed)
            CHECK(h.nCount == c.count);
    }
    const standin::Built five = Pushed("hand-updated chair=1 ids=0,13,26,39,51");
    HandUpdatedNotice h;
    REQUIRE(ParseHandUpdated(five.Body(), five.Length(), &h));
    CHECK(h.nChair == 1);
    CHECK(h.anCards[3] == 39);
    CHECK(h.anCards[4] == 51);
}

TEST_CASE("The stand-in's table-over, advert text and seat-marks-clear read back as asked")
{
    const struct {
        const char* args;
        TableOverNotice want;
    } overs[] = {
        {"table-over chair=1 forced=1 score=-5 silver=-200", {1, TRUE, -5, -200}},
        {"table-over chair=3", {3, FALSE, 0, 0}},
    };
    for (const auto& c : overs) {
        CAPTURE(c.args);
        const standin::Built over = Pushed(c.args);
        CHECK(over.code == 211000);
        TableOverNotice t;
        REQUIRE(ParseTableOver(over.Body(), over.Length(), &t));
        CHECK(t.nChair == c.want.nChair);
        CHECK(t.bForced == c.want.bForced);
        CHECK(t.nScoreChange == c.want.nScoreChange);
        CHECK(t.nSilverChange == c.want.nSilverChange);
    }

    const standin::Built advert = Pushed("advert-text text=61626f7574"); // "about"
    CHECK(advert.code == NTF_ADVERT_TEXT);
    AdvertTextNotice a;
    REQUIRE(ParseAdvertText(advert.Body(), advert.Length(), &a));
    CHECK(std::strcmp(a.szText, "about") == 0);

    const standin::Built clear = Pushed("seat-marks-clear");
    CHECK(clear.code == NTF_SEAT_MARKS_CLEAR);
    CHECK(clear.body.empty());
}
