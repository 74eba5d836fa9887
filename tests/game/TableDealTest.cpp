// The deal seat by seat, its sounds, the end-of-deal set-up, the play sounds,
// the hopeless-hand check and the table rebuilt from a status record.
#include "game/DealPile.h"
#include "game/SeatState.h"
#include "game/TableDeal.h"
#include "game/TableRebuild.h"
#include "game/TableSounds.h"
#include "game/TableState.h"
#include "tests/game/CardTestSupport.h"

#include <doctest.h>

#include <cstring>

namespace {
// Zeroing alone would not give a neutral record: 0 stands for a face-down card in a card list and
// is a real chair number, so the two lists and the solo chair are set to -1. The deal,
// first-player, current and last-play chairs stay at 0, which still names a chair, so a test that
// depends on them has to set them.
TableStatusRecord EmptyRecord()
{
    TableStatusRecord record;
    memset(&record, 0, sizeof(record));
    std::fill(record.anLastPlay, record.anLastPlay + RILO_HAND, -1);
    std::fill(record.anOwnCards, record.anOwnCards + RILO_HAND, -1);
    record.nSoloChair = -1;
    return record;
}

// Writes a card list in the form the records use: the ids first, then -1 up to RILO_HAND entries,
// so {39} becomes 39 followed by twelve -1. The buffer must hold RILO_HAND ints and the list may
// not be longer than that. An empty list gives all -1, which reads as no cards.
void List(int* out, std::initializer_list<int> ids)
{
    std::fill(out, out + RILO_HAND, -1);
    std::copy(ids.begin(), ids.end(), out);
}

// A 13-card hand of mine in no order: 2 of spades down to the 3s.
const int kMyHand[RILO_HAND] = {Id(5, HEARTS), Id(13, SPADES), Id(1, DIAMONDS), Id(9, CLUBS), Id(12, HEARTS),
    Id(3, SPADES), Id(7, DIAMONDS), Id(11, CLUBS), Id(2, HEARTS), Id(10, SPADES), Id(4, DIAMONDS), Id(8, CLUBS),
    Id(6, SPADES)};
} // namespace

// Each start seat gets a fresh pile that goes through ResetDeal and StartDeal before the first
// DealOne. The expected values come from the loop index alone: pile slot 5 must be hand index 5 /
// 4 = 1, and slot 51 must be the last step and leave the pile empty.
TEST_CASE("The deal starting at any seat gives every hand slot one card, 13 per seat, in deal order")
{
    CFakeTableView view;
    for (int start = 0; start < 4; ++start) {
        CAPTURE(start);
        CDealPile pile;
        pile.ResetDeal();
        REQUIRE(pile.StartDeal(start));
        // Counts the hits on each seat and slot. A doubled slot would show as 2 and a skipped one
        // as 0, even if the total were still 52.
        int given[4][13] = {};
        int sounds = 0;
        int expectedSeat = start;
        DealStep step;
        for (int i = 0; i < DEAL_CARDS; ++i) {
            CAPTURE(i);
            REQUIRE(pile.DealOne(step));
            CHECK(step.nPileSlot == i);
            CHECK(step.nSeat == expectedSeat);
            CHECK(step.nHandIndex == i / 4);
            CHECK(step.bLast == (i == DEAL_CARDS - 1));
            CHECK(pile.CountOnPile() == DEAL_CARDS - 1 - i);
            ++given[step.nSeat][step.nHandIndex];
            sounds += ChooseDealSound(step.nSeat) == SOUND_DEAL ? 1 : 0;
            // Adding 3 modulo 4 steps one seat back without going negative: from start 1 the order
            // is 1, 0, 3, 2.
            expectedSeat = (expectedSeat + 3) % 4; // bottom, right, top, left
        }
        // The 53rd call must report that nothing is left, since callers loop until DealOne returns
        // false.
        CHECK_FALSE(pile.DealOne(step));
        CHECK(sounds == 13);
        for (int seat = 0; seat < 4; ++seat)
            for (int slot = 0; slot < 13; ++slot)
                CHECK(given[seat][slot] == 1);
    }
    // On a pile with no deal running, start seats just outside 0 to 3 are refused, and DealOne
    // then has nothing to hand out.
    CDealPile pile;
    CHECK_FALSE(pile.StartDeal(-1));
    CHECK_FALSE(pile.StartDeal(4));
    DealStep step;
    CHECK_FALSE(pile.DealOne(step));
}

// Runs the calls in the order a real deal needs: BeginDeal fills the pile and empties the hands,
// DealOne with ApplyDealStep moves the cards, and FinishDeal sorts, starts the clock and picks the
// buttons. My chair is 2, so a chair maps to seat (chair - 2 + 3) % 4: chair 3 is seat 0, chair 0
// is seat 1, chair 1 is seat 2 and my own is seat 3.
TEST_CASE("A whole deal on the models: my cards arrive one by one, then sorted by the sort flag, clock on the current chair")
{
    struct {
        int sortFlag;
        BOOL bWatching;
    } const kCases[] = {{0, FALSE}, {1, FALSE}, {2, FALSE}, {0, TRUE}};
    for (const auto& c : kCases) {
        CAPTURE(c.sortFlag);
        CAPTURE(c.bWatching);
        CFakeTableView view(796, 720);
        view.m_nChair = 2;
        view.m_bWatching = c.bWatching;
        CCardArea area;
        CDealPile pile;
        CSeatState seats;
        CTableState state;
        // A reference into the state, not a copy, so the fields set below are the ones FinishDeal
        // reads.
        TableStatusRecord& record = state.GetRecord();
        record = EmptyRecord();
        std::copy(kMyHand, kMyHand + RILO_HAND, record.anOwnCards);
        // The deal, first-player and current chairs all differ, so a mix-up between them shows:
        // the first card must go to seat 1 and the clock to seat 0.
        record.nDealChair = 0;    // seat 1
        record.nFirstPlayer = 1;  // seat 2
        record.nCurrentChair = 3; // seat 0
        // The clock is checked against FIRST_TURN_SECONDS after the deal, not against this field.
        record.nTurnSeconds = 20;
        record.nBaseScore = 1234;
        REQUIRE(BeginDeal(record, area, pile));
        CHECK(pile.CountOnPile() == 52);
        CHECK(area.CountHand(SEAT_ME) == 0);

        DealStep step;
        int mine = 0;
        int deals = 0;
        while (pile.DealOne(step)) {
            if (ApplyDealStep(step, area) == SOUND_DEAL)
                ++deals;
            // The counter rises only when the step is for my seat, so this checks that the hand
            // grows by exactly one card per step of mine.
            if (step.nSeat == SEAT_ME)
                CHECK(area.CountHand(SEAT_ME) == ++mine);
            if (step.nPileSlot == 0)
                CHECK(step.nSeat == 1);
        }
        CHECK(deals == 13);
        for (int seat = 0; seat < 4; ++seat)
            CHECK(area.CountHand(seat) == 13);

        const DealFinish finish = FinishDeal(state, c.sortFlag, area, seats, pile);
        CHECK(finish.nSound == SOUND_DEAL_END);
        CHECK(pile.CountOnPile() == 0);
        CHECK(finish.bSortAndAutoButtons == !c.bWatching);
        CHECK(finish.buttons == FIRST_TURN_NONE);
        // 4 digits: 12 x 4 + 80 = 128 against 288 - (48 + 64) = 176.
        CHECK(finish.nSlide == 128);
        CHECK(seats.GetClockSeat() == 0);
        CHECK(seats.GetSeconds() == FIRST_TURN_SECONDS);
        CHECK(seats.IsCounting());
        CHECK(seats.IsLeading());
        CHECK(seats.HasCountdownSounds());
        CHECK((state.GetRecord().dwStatus & TABLE_STATUS_IN_PLAY) != 0);

        const std::vector<int> hand = Mine(area);
        // A watcher gets thirteen face-down cards although the record holds real ids. The order
        // check is skipped because equal zeros have no order.
        if (c.bWatching) {
            CHECK(hand == std::vector<int>(13, 0));
            CHECK_FALSE(area.IsHandFaceUp(SEAT_ME));
            continue;
        }
        // Stops here on a wrong size, because the loop below would pass without checking anything
        // on an empty hand.
        REQUIRE(hand.size() == 13);
        for (size_t i = 1; i < hand.size(); ++i) {
            CAPTURE(i);
            const int order = CompareCardKeys(hand[i - 1], hand[i]);
            // Flag 1 gives low to high, so each card compares above the one after it; flags 0 and
            // 2 both give high to low for this hand, where no rank repeats.
            if (c.sortFlag == 1)
                CHECK(order > 0);
            else
                CHECK(order < 0); // all single ranks: by group size is high to low
        }
    }
}

// The expected results follow a priority: watching gives no buttons at all, then being the solo
// chair decides, with play added if it is also my turn. Otherwise the current chair decides, so
// someone else's solo still leaves me pass and play on my turn.
TEST_CASE("The first turn's buttons by the solo chair, the current chair and mine")
{
    struct {
        int solo, current, me;
        BOOL bWatching;
        FirstTurnButtons expected;
    } const kCases[] = {
        {2, 1, 2, FALSE, FIRST_TURN_SOLO},
        {2, 2, 2, FALSE, FIRST_TURN_SOLO_AND_PLAY},
        {-1, 2, 2, FALSE, FIRST_TURN_PASS_PLAY},
        {0, 2, 2, FALSE, FIRST_TURN_PASS_PLAY},
        {-1, 1, 2, FALSE, FIRST_TURN_NONE},
        {1, 1, 2, FALSE, FIRST_TURN_NONE},
        {2, 2, 2, TRUE, FIRST_TURN_NONE},
        {-1, 2, 2, TRUE, FIRST_TURN_NONE},
    };
    for (const auto& c : kCases) {
        CAPTURE(c.solo);
        CAPTURE(c.current);
        CAPTURE(c.bWatching);
        CHECK(ChooseFirstTurnButtons(c.solo, c.current, c.me, c.bWatching) == c.expected);
    }
}

// The start is 12 per digit plus 80, capped at the pane width less 12 per digit and 64. The minus
// sign is not a digit, so -77 gives 2 x 12 + 80 = 104. For 99999 in a pane of 180 the uncapped 140
// gives way to 56.
TEST_CASE("The banner's slide value starts by the base score's digits and its timer always ends")
{
    CHECK(BannerSlideStart(5, 288) == 92);
    CHECK(BannerSlideStart(1234, 288) == 128);
    CHECK(BannerSlideStart(-77, 288) == 104);
    CHECK(BannerSlideStart(99999, 180) == 180 - (60 + 64)); // a narrow pane caps it
    // Includes starts already under 10, zero and a negative one, which must end the timer too.
    for (int start : {128, 92, 15, 10, 9, 1, 0, -5}) {
        CAPTURE(start);
        int value = start;
        int ticks = 0;
        int last = value;
        // The tick limit turns a value that stops shrinking into a failed check instead of a hang.
        // Each step that returns true must also lower the value, or the banner would stand still
        // while its timer runs.
        while (BannerSlideStep(value) && ticks < 1000) {
            CHECK(value < last);
            last = value;
            ++ticks;
        }
        CHECK(ticks < 1000);
        CHECK(value < 10);
    }
    int value = 20;
    REQUIRE(BannerSlideStep(value));
    CHECK(value == 18);
}

// The special-card check comes before the count: five cards from 46 to 50 give the special sound,
// not the five-card one, and card 39 gives it alone or beside another card.
TEST_CASE("Play sounds: none, fewer than five, five or more, the special cards instead")
{
    struct {
        std::initializer_list<int> cards;
        UINT sound;
    } const kCases[] = {
        {{}, SOUND_NONE},
        {{Id(5, HEARTS)}, SOUND_PLAY},
        {{Id(5, HEARTS), Id(5, SPADES), Id(5, CLUBS), Id(5, DIAMONDS)}, SOUND_PLAY},
        {{Id(1, HEARTS), Id(2, HEARTS), Id(3, HEARTS), Id(4, HEARTS), Id(5, HEARTS)}, SOUND_PLAY_FIVE},
        {{39}, SOUND_SPECIAL_CARD},
        {{50, 49, 48, 47, 46}, SOUND_SPECIAL_CARD},
        {{Id(3, CLUBS), 39}, SOUND_SPECIAL_CARD},
    };
    for (const auto& c : kCases) {
        int cards[RILO_HAND];
        // Pads with -1, so the empty case reaches ChoosePlaySound as a list with no cards and must
        // be silent.
        List(cards, c.cards);
        CAPTURE(Describe(ListOf(cards)));
        CHECK(ChoosePlaySound(cards) == c.sound);
    }
    CHECK(ChooseDealSound(SEAT_ME) == SOUND_DEAL);
    for (int seat : {0, 1, 2, -1})
        CHECK(ChooseDealSound(seat) == SOUND_NONE);
}

// The hand is passed as a count only, so the answer rests on that count and the last play. An
// empty hand or an empty last play gives FALSE, even where zero cards are fewer than the five
// played.
TEST_CASE("A hopeless hand: fewer cards than the last play, card 39 under five cards, a straight flush with card 50")
{
    // Spades 9 10 J Q K: card 50 is the spade king.
    const std::initializer_list<int> kFlushWith50 = {Id(7, SPADES), Id(8, SPADES), Id(9, SPADES), Id(10, SPADES),
        Id(11, SPADES)};
    // A straight flush without card 50. Against it, 5 cards in hand are enough and 3 are not,
    // which separates the count rule from the card 50 rule.
    const std::initializer_list<int> kFlushWithout50 = {Id(2, HEARTS), Id(3, HEARTS), Id(4, HEARTS),
        Id(5, HEARTS), Id(6, HEARTS)};
    const std::initializer_list<int> kFiveWith50 = {Id(11, SPADES), Id(11, HEARTS), Id(11, CLUBS),
        Id(4, HEARTS), Id(4, CLUBS)};
    struct {
        int hand;
        std::initializer_list<int> last;
        BOOL hopeless;
    } const kCases[] = {
        {3, kFlushWithout50, TRUE},          // 3 cards left, 5 played
        {5, kFlushWithout50, FALSE},
        {2, {Id(13, SPADES), Id(13, HEARTS)}, TRUE}, // a pair holding card 39, under five cards
        {13, {39}, TRUE},
        {13, {Id(12, SPADES)}, FALSE},
        {13, kFlushWith50, TRUE},
        {13, kFiveWith50, FALSE},            // card 50 in a full house
        {0, kFlushWithout50, FALSE},         // an empty hand passes nothing
        {13, {}, FALSE},                     // no last play
    };
    // The tables mix raw ids with Id(), so the numbering is pinned first; if it changed, the cases
    // below would test other cards than they name.
    REQUIRE(Id(13, SPADES) == 39);
    REQUIRE(Id(11, SPADES) == 50);
    for (const auto& c : kCases) {
        int last[RILO_HAND];
        List(last, c.last);
        CAPTURE(c.hand);
        CAPTURE(Describe(ListOf(last)));
        CHECK(IsHandHopeless(c.hand, last) == c.hopeless);
    }
}

// PlanTableRebuild turns a record, my chair and the watching flag into a plan without touching the
// models. All cases share one base record, so a difference between plans comes from the status
// bits or the watching flag.
TEST_CASE("The rebuild plan for each status of the record")
{
    TableStatusRecord base = EmptyRecord();
    base.anCardsLeft[0] = 9;  // seat 1 for my chair 2
    base.anCardsLeft[1] = 12; // seat 2
    base.anCardsLeft[3] = 11; // seat 0
    // Deliberately different from the three valid ids in my own list. A player's count must come
    // from the list, giving 3, while a watcher sees only backs and takes this 4.
    base.anCardsLeft[2] = 4;  // mine, as the server counts it
    List(base.anOwnCards, {Id(3, CLUBS), Id(13, SPADES), Id(6, HEARTS), 77});
    // Mark value 1 sets abMarkA and 2 sets abMarkB, indexed by seat: chair 3 is seat 0 and chair 1
    // is seat 2.
    base.anSpecialMarks[3] = 1;
    base.anSpecialMarks[1] = 2;
    base.nCurrentChair = 2;
    base.nTurnSeconds = 17;
    base.nLastPlayChair = 0;
    base.nLastPlayType = 6;
    List(base.anLastPlay, {Id(9, HEARTS), Id(9, CLUBS)});

    struct {
        DWORD status;
        BOOL bWatching;
        int stage;
        BOOL bPlayed, bLeading, bMyTurn, bSort;
    } const kCases[] = {
        {0, FALSE, REBUILD_IDLE, FALSE, FALSE, FALSE, FALSE},
        {TABLE_STATUS_PLAYING | TABLE_STATUS_DEALT, FALSE, REBUILD_DEAL_FINISHED, FALSE, FALSE, FALSE, TRUE},
        {TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY, FALSE, REBUILD_IN_PLAY, FALSE, TRUE, TRUE, TRUE},
        {TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY | TABLE_STATUS_FOLLOW, FALSE, REBUILD_IN_PLAY, TRUE, FALSE,
            TRUE, TRUE},
        {TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY | TABLE_STATUS_FOLLOW, TRUE, REBUILD_IN_PLAY, TRUE, FALSE,
            FALSE, FALSE},
        {TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY | TABLE_STATUS_DEALT, FALSE, REBUILD_OTHER, FALSE, FALSE,
            FALSE, TRUE},
    };
    for (const auto& c : kCases) {
        CAPTURE(c.status);
        CAPTURE(c.bWatching);
        TableStatusRecord record = base;
        record.dwStatus = c.status;
        TableRebuildPlan plan;
        PlanTableRebuild(record, 2, c.bWatching, plan);
        CHECK(plan.nStage == c.stage);
        CHECK(plan.abMarkA[0] == TRUE);
        CHECK(plan.abMarkB[2] == TRUE);
        CHECK(plan.abMarkA[2] == FALSE);
        CHECK(plan.anHandCount[0] == 11);
        CHECK(plan.anHandCount[1] == 9);
        CHECK(plan.anHandCount[2] == 12);
        // The record holds a last play in every case, so only the FOLLOW status may bring it into
        // the plan. With IN_PLAY but no FOLLOW the current player leads instead.
        CHECK((plan.nPlayedSeat == 1) == c.bPlayed);
        if (c.bPlayed) {
            CHECK(ListOf(plan.anPlayed) == std::vector<int>{Id(9, HEARTS), Id(9, CLUBS)});
            CHECK(plan.nLastPlayFlag == 6);
        }
        if (c.bWatching) {
            CHECK(plan.anHandCount[3] == 4);
            CHECK(ListOf(plan.anMyCards) == std::vector<int>(4, 0));
            CHECK_FALSE(plan.bMyCardsFaceUp);
        } else {
            // The id outside the deck is dropped.
            CHECK(ListOf(plan.anMyCards) == std::vector<int>{Id(3, CLUBS), Id(13, SPADES), Id(6, HEARTS)});
            CHECK(plan.anHandCount[3] == 3);
        }
        CHECK(plan.bLeading == c.bLeading);
        CHECK(plan.bMyTurnButtons == c.bMyTurn);
        CHECK(plan.bSortButtons == c.bSort);
        CHECK_FALSE(plan.bSendSoloResync);
        if (c.stage == REBUILD_IN_PLAY) {
            CHECK(plan.nClockSeat == 3);
            CHECK(plan.nClockSeconds == 17);
        }
        // Nine cards spread a hand while 11 and 12 do not. When idle, the same nine cards stay
        // unspread.
        if (c.stage != REBUILD_IDLE) {
            CHECK(plan.abSpread[1]);
            CHECK_FALSE(plan.abSpread[2]);
            CHECK_FALSE(plan.abSpread[0]);
        } else {
            CHECK_FALSE(plan.abSpread[1]);
        }
    }

    // My hand empty, both special cards marked somewhere: the solo
    // resynchronisation is asked for, but not by a watcher.
    TableStatusRecord record = base;
    record.dwStatus = TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY;
    List(record.anOwnCards, {});
    // One plan object is reused for the calls below, so each call must overwrite what the last one
    // left; the resync flag has to go from true back to false.
    TableRebuildPlan plan;
    PlanTableRebuild(record, 2, FALSE, plan);
    CHECK(plan.bSendSoloResync);
    PlanTableRebuild(record, 2, TRUE, plan);
    CHECK_FALSE(plan.bSendSoloResync);
    // Leaves only the mark of value 1, so one special card marked is not enough.
    record.anSpecialMarks[1] = 0;
    PlanTableRebuild(record, 2, FALSE, plan);
    CHECK_FALSE(plan.bSendSoloResync);

    // Counts from outside are clamped; a bad chair of mine gives no seats.
    record = base;
    record.anCardsLeft[0] = 500;
    record.anCardsLeft[1] = -3;
    PlanTableRebuild(record, 2, FALSE, plan);
    CHECK(plan.anHandCount[1] == 13);
    CHECK(plan.anHandCount[2] == 0);
    // Both bits would normally give a played seat and a clock seat, so the -1 results come from
    // chair 7 being outside 0 to 3.
    record.dwStatus = TABLE_STATUS_FOLLOW | TABLE_STATUS_IN_PLAY;
    PlanTableRebuild(record, 7, FALSE, plan);
    CHECK(plan.nPlayedSeat == -1);
    CHECK(plan.nClockSeat == -1);
}

// Plans and applies in two steps, as the table does. The hand slots, played slots and pile are
// initialised first, so what is checked afterwards was put there by the rebuild.
TEST_CASE("A rebuild applied to the models: backs by count with their spacing, my sorted hand, the clock, the pile")
{
    CFakeTableView view(796, 720);
    view.m_nChair = 2;
    CCardArea area;
    area.InitHandSlots();
    area.InitPlayedSlots();
    CSeatState seats;
    CDealPile pile;
    pile.Clear();

    TableStatusRecord record = EmptyRecord();
    record.dwStatus = TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY | TABLE_STATUS_FOLLOW;
    record.anCardsLeft[0] = 9;  // seat 1
    record.anCardsLeft[1] = 12; // seat 2
    record.anCardsLeft[3] = 13; // seat 0
    List(record.anOwnCards, {Id(3, CLUBS), Id(13, SPADES), Id(6, HEARTS)});
    // Value 3 carries both mark bits, so the plate of my seat 3 must show both marks.
    record.anSpecialMarks[2] = 3;
    record.nCurrentChair = 1;
    record.nTurnSeconds = 12;
    record.nLastPlayChair = 3;
    List(record.anLastPlay, {Id(9, HEARTS), Id(9, CLUBS)});
    TableRebuildPlan plan;
    PlanTableRebuild(record, 2, FALSE, plan);
    ApplyTableRebuild(plan, area, seats, pile);

    CHECK(area.CountHand(1) == 9);
    CHECK(area.CountHand(2) == 12);
    CHECK(area.CountHand(0) == 13);
    CHECK_FALSE(area.IsHandFaceUp(1));
    // Seat 1 with 9 cards is spread wide (12), seat 2 with 12 stays tight (2).
    CHECK(area.GetSeatHandOffset(1) == 12 * 12 + 71);
    CHECK(area.GetSeatHandOffset(2) == 12 * 2 + 50);
    // The record lists these cards out of order; applying the plan sorts them high to low.
    CHECK(Mine(area) == std::vector<int>{Id(13, SPADES), Id(6, HEARTS), Id(3, CLUBS)});
    CHECK(area.IsHandFaceUp(SEAT_ME));
    CHECK(area.CountPlayed(0) == 2);
    CHECK(ListOf(area.GetLastPlay()) == std::vector<int>{Id(9, HEARTS), Id(9, CLUBS)});
    CHECK(seats.GetPlate(3).markA == 1);
    CHECK(seats.GetPlate(3).markB == 1);
    CHECK(seats.GetClockSeat() == 2);
    CHECK(seats.GetSeconds() == 12);
    CHECK_FALSE(seats.IsLeading());
    CHECK(seats.IsCounting());
    // Seat 0 made the last play, while the clock runs at seat 2.
    CHECK(seats.GetPlate(0).highlighted == 1);
    CHECK(pile.CountOnPile() == 0);

    // Idle: the full pile, the clock untouched.
    seats.ResetClock();
    // The record still names a current chair and 12 seconds, so only the idle status keeps the
    // clock hidden after the reset.
    record.dwStatus = 0;
    PlanTableRebuild(record, 2, FALSE, plan);
    ApplyTableRebuild(plan, area, seats, pile);
    CHECK(pile.CountOnPile() == 52);
    CHECK_FALSE(seats.IsClockVisible());
}
