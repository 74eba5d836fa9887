// Shuffle, deal, the marker card, bidding, the hands' deck and the
// fixed-deal file of a tester's build.
#include "GameFixtures.h"

#include "rules/TestDealFile.h"

#include <doctest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {
// As a deck order this puts card i at position i, so the chair a card is dealt to can be worked
// out from its id.
std::vector<int> Identity()
{
    std::vector<int> order(52);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// True when one chair holds both special cards; finding them with two different chairs gives
// FALSE.
BOOL HoldsBoth(const CGameTable& table)
{
    for (int chair = 0; chair < 4; ++chair) {
        if (table.HoldsCard(chair, RILO_SPECIAL_1) && table.HoldsCard(chair, RILO_SPECIAL_2))
            return TRUE;
    }
    return FALSE;
}

// The fixed-deal section kept in memory.
class CMemoryStore : public CTestDealStore {
public:
    // A missing key gives the default, but stored text that is not a number gives 0, as atoi does.
    int ReadInt(const char* key, int defaultValue) override
    {
        const auto found = m_values.find(key);
        return found == m_values.end() ? defaultValue : atoi(found->second.c_str());
    }
    // Text longer than the buffer is cut to outSize - 1 characters and still terminated. On a
    // missing key the buffer is left untouched.
    BOOL ReadText(const char* key, char* out, int outSize) override
    {
        const auto found = m_values.find(key);
        if (found == m_values.end())
            return FALSE;
        snprintf(out, static_cast<size_t>(outSize), "%s", found->second.c_str());
        return TRUE;
    }
    BOOL WriteText(const char* key, const char* text) override
    {
        m_values[key] = text;
        return TRUE;
    }
    // Public so that a case can read what was recorded and plant its own entries, such as "Made".
    std::map<std::string, std::string> m_values;
};

// A bid request body: 16-byte head (chair in it at 12), pass flag, amount.
std::vector<BYTE> BidBody(int chair, int pass, int amount)
{
    // The chair is at 12, the pass flag at 16 and the amount at 20, each with its lowest byte
    // first. The amount 400 is stored as 0x90, 0x01, 0, 0. It ends before offset 24, so the last
    // four bytes stay zero.
    std::vector<BYTE> body(28, 0);
    const int fields[] = {chair, pass, amount};
    for (int f = 0; f < 3; ++f) {
        for (int b = 0; b < 4; ++b)
            body[static_cast<size_t>(12 + 4 * f + b)] = static_cast<BYTE>(static_cast<DWORD>(fields[f]) >> (8 * b));
    }
    return body;
}
} // namespace

// Card i goes to chair (d - i) mod 4, so the turn runs downwards. From d = 0, card 1 goes to chair
// 3, card 39 to chair 1 and card 50 to chair 2. The holder of card 1 plays first, and the holders
// of 39 and 50 form group 0.
TEST_CASE("The deal of the identity order from each deal chair")
{
    for (int d = 0; d < 4; ++d) {
        CAPTURE(d);
        CGameTable table;
        table.DealFrom(Identity(), d);
        for (int chair = 0; chair < 4; ++chair)
            CHECK(table.HasCards(chair) == 13);
        const std::vector<int> first = table.Hand(d);
        CHECK(first.front() == 0);
        CHECK(first[1] == 4);
        CHECK(first.back() == 48);
        CHECK(table.GetCardOwner(1) == (d + 3) % 4);
        CHECK(table.GetCardOwner(39) == (d + 1) % 4);
        CHECK(table.GetCardOwner(50) == (d + 2) % 4);
        CHECK(table.m_nCard1Holder == (d + 3) % 4);
        CHECK(table.m_nSpade2Holder == (d + 1) % 4);
        CHECK(table.m_nSpadeKHolder == (d + 2) % 4);
        CHECK_FALSE(HoldsBoth(table));
        CHECK(table.DecideFirstPlayer() == (d + 3) % 4);
        CHECK(table.SetFirstTurn() == (d + 3) % 4);
        table.AssignGroups();
        CHECK(table.m_anGroup[(d + 1) % 4] == 0);
        CHECK(table.m_anGroup[(d + 2) % 4] == 0);
        CHECK(table.m_anGroup[d] == 1);
        CHECK(table.m_anGroup[(d + 3) % 4] == 1);
    }
}

// A refused deal hands out nothing at all: no chair gets part of the deck, and the holder of card
// 1 stays -1.
TEST_CASE("A deal needs a whole deck and a deal chair")
{
    CGameTable table;
    std::vector<int> short51 = Identity();
    short51.pop_back();
    table.DealFrom(short51, 0);
    CHECK(table.HasCards(0) == 0);
    table.DealFrom(Identity(), -1);
    CHECK(table.HasCards(0) == 0);
    CHECK(table.m_nCard1Holder == -1);
}

TEST_CASE("Shuffles are permutations of the deck, and differ")
{
    CGameTable table;
    TableUser* first = table.Seat(0, 1);
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 300; ++i) {
        // The values of the player on chair 0 feed the seed. nValue1 is different in each pass, so
        // no two passes use the same pair.
        first->nValue1 = i;
        first->nValue2 = i % 7;
        table.Shuffle();
        REQUIRE(table.CheckDeck());
        std::vector<int> order;
        for (const CardRecord& card : table.m_aDeck) {
            order.push_back(card.nId);
            // The pass before has dealt these cards, so this also shows that a shuffle takes every
            // card back from its owner.
            CHECK(card.nState == CARD_IN_DECK);
            CHECK(card.nOwner == -1);
        }
        REQUIRE(order.size() == 52);
        seen.insert(order);
        // Moving the deal chair through 0 to 3 checks the even split of 13 cards from each of
        // them.
        table.m_nDealChair = i % 4;
        table.Deal();
        for (int chair = 0; chair < 4; ++chair)
            REQUIRE(table.HasCards(chair) == 13);
    }
    // The set keeps equal orders once, so a size of 300 means that no order came up twice.
    CHECK(seen.size() == 300);
    // Without a player on chair 0 the seed offset is 0; the deck is still whole.
    CGameTable empty;
    empty.Shuffle();
    CHECK(empty.CheckDeck());
}

// In round 1 the banker is chosen by the setup and also becomes the deal chair. The marker is the
// card at index 26, the first of the deck's second half, and the first player is the holder of
// card 1.
TEST_CASE("SetupRound: banker, deal chair, marker and first player")
{
    CGameTable table;
    table.SeatAll();
    table.m_nRound = 1;
    CHECK(table.SetupRound() == table.m_nCard1Holder);
    CHECK(table.IsValidChair(table.m_nBanker));
    CHECK(table.m_nDealChair == table.m_nBanker);
    CHECK(table.m_nMarkerIndex == 26);
    CHECK(table.m_nMarkerCard == table.CardAt(26));
    const int marker = table.m_nMarkerCard;
    CHECK(table.IsMarkerCard(marker));
    // Picks a card that is certainly not the marker: 5, or 6 when the marker happens to be 5.
    CHECK_FALSE(table.IsMarkerCard(marker == 5 ? 6 : 5));
    CHECK_FALSE(table.IsMarkerCard(-1));
    CHECK(table.HoldsCard(table.m_nFirstPlayer, 1));

    table.m_nRound = 2;
    table.m_nBanker = 1;
    table.SetupRound();
    CHECK(table.m_nBanker == 1); // later rounds keep the banker
    CHECK(table.m_nDealChair == 1);

    CGameTable bare;
    CHECK(bare.GetMarkerCard() == -1); // no deck, no marker
    CHECK_FALSE(bare.IsMarkerCard(5));
}

// The input is four hands of 13 in a row, and deck position 4 * i + j takes card i of hand j.
// Position 7 is therefore card 1 of hand 3, which is hands[39 + 1].
TEST_CASE("The deck rebuilt from four hands")
{
    CGameTable dealt;
    dealt.SeatAll();
    dealt.m_nRound = 1;
    dealt.SetupRound();
    std::vector<int> hands;
    for (int chair = 0; chair < 4; ++chair) {
        const std::vector<int> hand = dealt.Hand(chair);
        REQUIRE(hand.size() == 13);
        hands.insert(hands.end(), hand.begin(), hand.end());
    }
    CGameTable rebuilt;
    CHECK(rebuilt.BuildHandRecords(hands.data()) == 52);
    CHECK(rebuilt.CheckDeck());
    CHECK(rebuilt.m_aDeck[1].nId == hands[13]); // card by card across the hands
    CHECK(rebuilt.m_aDeck[4].nId == hands[1]);
    CHECK(rebuilt.m_aDeck[7].nSuit == CardSuit(hands[39 + 1]));
    CHECK(rebuilt.m_aDeck[7].nValue1 == 0);
    // Dealt from chair 0 the deck gives hand j to chair (0 - j) mod 4.
    rebuilt.m_nDealChair = 0;
    rebuilt.Deal();
    for (int j = 0; j < 4; ++j) {
        const std::vector<int> want(hands.begin() + 13 * j, hands.begin() + 13 * (j + 1));
        // Dealing runs downwards from chair 0, so hand 1 lands on chair 3 and hand 3 on chair 1.
        // Both sides are sorted because only the set of cards matters here.
        std::vector<int> got = rebuilt.Hand((4 - j) % 4);
        std::vector<int> sortedWant = want;
        std::sort(sortedWant.begin(), sortedWant.end());
        std::sort(got.begin(), got.end());
        CHECK(got == sortedWant);
    }
}

// Bidding starts at chair 3 and runs downwards, so the fourth bid comes from chair 0 and the sixth
// from chair 2 again. That is where the expected bankers come from.
TEST_CASE("Bidding")
{
    enum { kOneRound = TABLE_OPTION_BIDDING_ONE_ROUND, kLow = TABLE_OPTION_LOW_BIDDING };
    struct Bid {
        int pass, amount;
    };
    struct Case {
        const char* name;
        DWORD options;
        std::vector<Bid> bids;
        size_t doneAfter; // 0: never done
        int winning;
        int bankerAfter;  // the chair of the winning bid, -1: unchanged
    } cases[] = {
        {"the high limit wins at once", 0, {{0, 400}}, 1, 400, 3},
        {"one round: the last of equal bids", kOneRound, {{0, 150}, {0, 200}, {1, 0}, {0, 200}}, 4, 200, 0},
        {"one round of passes: the default", kOneRound, {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, 4, 100, -1},
        {"without one round it goes on", 0, {{0, 150}, {0, 200}, {1, 0}, {0, 200}, {0, 300}, {0, 410}}, 6, 410, 2},
        {"low bidding: the low limit wins", kLow, {{0, 50}, {0, 0}}, 2, 0, 2},
        {"low bidding, one round", kLow | kOneRound, {{0, 80}, {0, 50}, {1, 0}, {0, 50}}, 4, 50, 0},
        {"a pass at the limit does not win", 0, {{1, 400}, {0, 400}}, 2, 400, 2},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CGameTable table;
        // The options are added to those the table already has, so a case states only what it
        // changes.
        table.m_dwOptions |= c.options;
        table.m_nBanker = 1;
        table.SetCurrentChair(3);
        size_t doneAt = 0;
        for (size_t i = 0; i < c.bids.size() && doneAt == 0; ++i) {
            // The bidder is read from the table each time, so the bids follow the table's own turn
            // order.
            const int chair = table.GetCurrentChair();
            const std::vector<BYTE> body = BidBody(chair, c.bids[i].pass, c.bids[i].amount);
            BOOL done = FALSE;
            // The return value says that the bid was accepted; whether the bidding is over comes
            // back separately in done. The turn moves on only while it is not over.
            REQUIRE(table.Bid(body.data(), static_cast<int>(body.size()), done) == 1);
            if (done)
                doneAt = i + 1;
            else
                CHECK(table.GetCurrentChair() == table.GetNextChair(chair));
        }
        CHECK(doneAt == c.doneAfter);
        CHECK(table.m_nWinningBid == c.winning);
        CHECK(table.m_nBanker == (c.bankerAfter < 0 ? 1 : c.bankerAfter));
    }
}

TEST_CASE("Bids are bounded: 32 stored, bad bodies and chairs refused")
{
    CGameTable table;
    table.SetCurrentChair(3);
    int accepted = 0;
    // At 150 no bid reaches the limit and the one-round option is not set, so the bidding never
    // ends by itself. Bids 33 to 40 return 0 and are not stored.
    for (int i = 0; i < 40; ++i) {
        const std::vector<BYTE> body = BidBody(table.GetCurrentChair(), 0, 150);
        BOOL done = FALSE;
        accepted += table.Bid(body.data(), static_cast<int>(body.size()), done);
        CHECK_FALSE(done);
    }
    CHECK(accepted == 32);
    CHECK(table.m_nBidCount == 32);

    CGameTable fresh;
    BOOL done = FALSE;
    // Chairs run from 0 to 3, so chair 4 is refused even though its amount would win at once.
    const std::vector<BYTE> foreign = BidBody(4, 0, 400);
    CHECK(fresh.Bid(foreign.data(), 28, done) == 0);
    const std::vector<BYTE> body = BidBody(2, 0, 400);
    CHECK(fresh.Bid(body.data(), 23, done) == 0); // too short for the amount
    CHECK(fresh.Bid(nullptr, 28, done) == 0);
    CHECK(fresh.m_nBidCount == 0);
    // The amount takes bytes 20 to 23, so 24 is the shortest length accepted; the bytes after it
    // are not needed.
    CHECK(fresh.Bid(body.data(), 24, done) == 1);
    CHECK(done);

    // Two status bits are set to show that ending the bidding clears its own and leaves the other.
    // The winner, chair 2, gets the turn and is alone in group 0.
    fresh.SetStatus(TABLE_STATUS_BIDDING | TABLE_STATUS_PLAYING);
    CHECK(fresh.EndBidding() == 1);
    CHECK(fresh.GetStatus() == TABLE_STATUS_PLAYING);
    CHECK(fresh.GetCurrentChair() == 2);
    const int groups[] = {1, 1, 0, 1};
    for (int c = 0; c < 4; ++c)
        CHECK(fresh.m_anGroup[c] == groups[c]);
}

// Without a store nothing changes. With a store but no "Made", the order and values are written
// out; once "Made" is 1 they are read back in place of the caller's.
TEST_CASE("The fixed deal: recorded, replayed, and always a permutation")
{
    std::vector<int> order = Identity();
    std::reverse(order.begin(), order.end());

    CGameTable table;
    CHECK(table.ApplyTestDeal(order) == 0); // the product's tables have no store
    CHECK(order.front() == 51);
    int value = 9;
    CHECK(table.ApplyTestValue("Seat", value) == 9);

    CMemoryStore store;
    table.SetTestDealStore(&store);
    CHECK(table.ApplyTestDeal(order) == 1); // "Made" missing: the order is recorded
    CHECK(store.m_values["Total"].substr(0, 9) == "51|50|49|");
    // Each card takes its digits and a bar: 42 ids of two digits and 10 of one digit give 126 + 20
    // = 146 characters.
    CHECK(store.m_values["Total"].size() == 52 * 3 - 10);
    CHECK(table.ApplyTestValue("Seat", value) == 9);
    CHECK(store.m_values["Seat"] == "9");

    store.m_values["Made"] = "1";
    struct Case {
        const char* total;
        // The first cards of the expected order. Stored ids lead, and the cards they leave out
        // follow in the order passed in, here 51, 50 and so on.
        std::vector<int> front;
    } cases[] = {
        {"5|9|", {5, 9, 51, 50}},
        {"5|99|5|-1|abc||7|3x|", {5, 7, 51, 50}},
        {"", {51, 50, 49}},
        {"0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|26|27|28|29|30|31|32|33|34|35|36|"
         "37|38|39|40|41|42|43|44|45|46|47|48|49|50|51|7|",
            {0, 1, 2}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.total);
        store.m_values["Total"] = c.total;
        std::vector<int> deck = order;
        CHECK(table.ApplyTestDeal(deck) == 1);
        REQUIRE(deck.size() == 52);
        CHECK(std::vector<int>(deck.begin(), deck.begin() + static_cast<long>(c.front.size())) == c.front);
        // Whatever the stored text says, sorting must give each of the 52 ids exactly once.
        std::vector<int> sorted = deck;
        std::sort(sorted.begin(), sorted.end());
        CHECK(sorted == Identity());
    }
    store.m_values["Total"] = "5|9|";
    value = 9;
    CHECK(table.ApplyTestValue("Seat", value) == 9);
    // When replaying, a name that is not stored sets the value to 0 and does not keep the caller's
    // 9.
    CHECK(table.ApplyTestValue("Missing", value) == 0);
    CHECK(value == 0);

    // A shuffle of a tester's table deals the stored deck.
    table.Shuffle();
    CHECK(table.CheckDeck());
    CHECK(table.m_aDeck[0].nId == 5);
    CHECK(table.m_aDeck[1].nId == 9);
}

TEST_CASE("The fixed-deal file lies beside the executable")
{
    CTestDealFile file;
    const std::string path = file.GetPath();
    CHECK(path.size() > 8);
    CHECK(path.substr(path.size() - 8) == "test.ini");
    // A file left by an earlier run would hide the missing-file answers checked next, and its
    // "Made" entry could turn recording into replay.
    remove(path.c_str());

    // The buffer starts as "x" so that the check for an empty string shows the failed read has
    // cleared it.
    char text[64] = "x";
    CHECK(file.ReadInt("Made", 5) == 5);
    CHECK_FALSE(file.ReadText("Total", text, sizeof(text)));
    CHECK(text[0] == '\0');

    CGameTable table;
    table.SetTestDealStore(&file);
    std::vector<int> order = Identity();
    CHECK(table.ApplyTestDeal(order) == 1);
    int value = -3;
    table.ApplyTestValue("Extra", value);
    // A size of 8 leaves room for seven characters and the terminator, so the stored list is cut
    // after "0|1|2|3".
    CHECK(file.ReadText("Total", text, 8));
    CHECK(std::string(text) == "0|1|2|3");
    CHECK(file.ReadInt("Extra", 0) == -3);

    // Written in lower case and read back as "Made", this entry switches the same file from
    // recording to replay.
    CHECK(file.WriteText("made", "1")); // names compare without case
    CHECK(file.ReadInt("Made", 0) == 1);
    CHECK(file.WriteText("Total", "12|13|"));
    std::vector<int> deck = Identity();
    CHECK(table.ApplyTestDeal(deck) == 1);
    CHECK(deck[0] == 12);
    CHECK(deck[1] == 13);
    // After the stored 12 and 13 comes 0, the first card of the passed order not yet used.
    CHECK(deck[2] == 0);
    remove(path.c_str());
}
