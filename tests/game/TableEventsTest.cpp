// The table's answers to the server's game notifications and the framework's
// hooks, against the card area and table state with the ports faked; the
// round result's texts and sounds; the reset for the next round.
#include "tests/game/TableFixture.h"

#include <doctest.h>

#include <cstring>

namespace {
// Sends the table controller one server notice or framework hook after another and checks what it
// leaves in the card area, the table state and the fake ports. A case builds a Table, sets up
// hands, played cards or a queued play reply, calls the handler and then reads the slots, the
// ports' fields and m_log, the list of port calls in the order they were made. Notices name chairs
// while the checks name seats: my chair is seat 3, so with my chair 0, chair 1 is seat 0. Several
// cases clear m_log halfway, so that a line from an earlier step cannot satisfy a later check.
CardsPlayedNotice Played(int chair, int next, BOOL bLead, int left, const std::vector<int>& ids)
{
    // Zeroing the notice leaves bNoTurn and bClearOthers FALSE, so a case sets only the flag it is
    // about.
    CardsPlayedNotice n = {};
    n.nChair = chair;
    n.nNextChair = next;
    n.bLead = bLead;
    n.nCardsLeft = left;
    // The comparison is stored as a number: 1 for exactly one card, else 0. The first case reads
    // this 1 back through GetLastPlayFlag.
    n.nPlayFlag = ids.size() == 1;
    n.nCount = static_cast<int>(ids.size());
    // Fill empties the whole list and then copies without checking a length, so ids may not hold
    // more cards than anCards has room for.
    Fill(ids, n.anCards);
    return n;
}

// A slot counts only when it is both used and face up; a faceUp flag left on an empty slot adds
// nothing.
int FaceUpCount(const CCardArea& area, int seat)
{
    int n = 0;
    for (int i = 0; i < 13; ++i)
        n += area.GetHandSlot(seat, i).used && area.GetHandSlot(seat, i).faceUp;
    return n;
}
} // namespace

// The notice comes from seat 0 and makes me next. The fixture gave seat 0 thirteen hidden cards,
// none of which can be matched with the card played, so the hand has to follow the count in the
// notice: 13 becomes 12.
TEST_CASE("Cards played by another chair: its hidden hand shrinks, the clock moves, my turn's buttons come")
{
    Table t; // chair 1 sits on seat 0
    // Laid down only so that its removal can be seen below: when the clock reaches a seat, the
    // cards that seat played last time leave the table.
    t.Played(SEAT_ME, {Id(9, DIAMONDS)});
    t.ctl.OnCardsPlayed(Played(1, 0, FALSE, 12, {Id(5, HEARTS)}));

    CHECK(t.area.CountHand(SEAT_LEFT) == 12);
    CHECK(t.PlayedBy(SEAT_LEFT) == std::vector<int>{Id(5, HEARTS)});
    CHECK(ListOf(t.area.GetLastPlay()) == std::vector<int>{Id(5, HEARTS)});
    CHECK(t.area.GetLastPlayFlag() == 1);
    CHECK(t.ctl.GetLastPlaySeat() == SEAT_LEFT);
    CHECK(t.ports.m_nClockSeat == SEAT_ME);
    // The 20 comes from nTurnSeconds in the fixture's record; the notice built here sets no time.
    CHECK(t.ports.m_nSeconds == 20);
    CHECK_FALSE(t.ports.m_bLeading);
    CHECK(t.PlayedBy(SEAT_ME).empty()); // the next seat's played cards go
    CHECK(t.ports.Shown() == std::vector<std::string>{"1048@410,417", "1049@319,417"});
    CHECK(t.ports.IsButtonEnabled(TABLE_BTN_PASS));
    CHECK_FALSE(t.ports.IsButtonEnabled(TABLE_BTN_PLAY));
    CHECK(t.ports.Has("auto-pass-check"));
    CHECK_FALSE(t.ports.Has("pause 500"));
    // These checks form one chain: the old clock is hidden before the new one starts, the cards
    // are painted before their sound is heard, and the automatic pass check waits until after
    // both. The seat's repaint closes the log.
    CHECK(t.ports.At("hide-clock 0") < t.ports.At("clock 3 20"));
    CHECK(t.ports.At("clock 3 20") < t.ports.At("paint-played 0"));
    CHECK(t.ports.At("paint-played 0") < t.ports.At("card-sound 31"));
    CHECK(t.ports.At("card-sound 31") < t.ports.At("auto-pass-check"));
    CHECK(t.ports.m_log.back() == "repaint-seat 0");
}

// The case above brings me both buttons and the pass check. The subcases take away one condition
// at a time: my turn, a play to follow, my chair being next, and a chair that has a seat.
TEST_CASE("Cards played: the no-turn flag keeps my buttons away; a lead brings no automatic pass check")
{
    SUBCASE("no turn")
    {
        Table t;
        CardsPlayedNotice n = Played(1, 0, FALSE, 12, {Id(5, HEARTS)});
        n.bNoTurn = TRUE;
        t.ctl.OnCardsPlayed(n);
        CHECK(t.ports.Shown().empty());
        CHECK_FALSE(t.ports.Has("auto-pass-check"));
    }
    SUBCASE("I lead next")
    {
        Table t;
        t.ctl.OnCardsPlayed(Played(1, 0, TRUE, 12, {Id(5, HEARTS)}));
        CHECK(t.ports.IsButtonVisible(TABLE_BTN_PLAY));
        // A leader has nothing to follow and may not pass, so Pass is disabled and no automatic
        // pass is considered.
        CHECK_FALSE(t.ports.IsButtonEnabled(TABLE_BTN_PASS));
        CHECK_FALSE(t.ports.Has("auto-pass-check"));
    }
    SUBCASE("another chair is next")
    {
        Table t;
        t.ctl.OnCardsPlayed(Played(2, 1, FALSE, 12, {Id(5, HEARTS)}));
        // With my chair 0, next chair 1 is seat 0, so the clock goes left and my buttons stay
        // away.
        CHECK(t.ports.m_nClockSeat == SEAT_LEFT);
        CHECK(t.ports.Shown().empty());
    }
    SUBCASE("a bad chair is dropped")
    {
        // The bad chair is my own: 7 is outside 0 to 3, so the notice's valid chairs cannot be
        // turned into seats. The empty log shows that the handler gives up before its first port
        // call.
        Table t(7);
        t.ctl.OnCardsPlayed(Played(1, 0, FALSE, 12, {Id(5, HEARTS)}));
        CHECK(t.ports.m_log.empty());
    }
}

TEST_CASE("Cards played: the clear flag, a spread hand at 10 cards, a face-up hand raised and paused")
{
    SUBCASE("clear flag")
    {
        Table t;
        // Seats 1 and 2 are neither playing nor next, so only the flag can take their cards away.
        // The card just played by seat 0 has to survive that clearing.
        t.Played(SEAT_TOP, {Id(7, HEARTS)});
        t.Played(SEAT_RIGHT, {Id(8, HEARTS)});
        CardsPlayedNotice n = Played(1, 0, FALSE, 12, {Id(5, HEARTS)});
        n.bClearOthers = TRUE;
        t.ctl.OnCardsPlayed(n);
        CHECK(t.PlayedBy(SEAT_TOP).empty());
        CHECK(t.PlayedBy(SEAT_RIGHT).empty());
        CHECK(t.PlayedBy(SEAT_LEFT) == std::vector<int>{Id(5, HEARTS)});
    }
    SUBCASE("spread at 10 or fewer")
    {
        for (int left : {11, 10}) {
            CAPTURE(left);
            Table t;
            // The hand starts two cards above the count in the notice because two are played: 13
            // goes to 11, 12 goes to 10. At 11 the offset is 12 * 2 + 50 = 74, at 10 it widens to
            // 12 * 12 + 50 = 194, so the limit lies exactly between the two runs.
            t.Hand(SEAT_LEFT, std::vector<int>(static_cast<size_t>(left + 2), 0));
            t.ctl.OnCardsPlayed(Played(1, 0, FALSE, left, {Id(5, HEARTS), Id(5, CLUBS)}));
            CHECK(t.area.CountHand(SEAT_LEFT) == left);
            CHECK(t.area.GetSeatHandOffset(SEAT_LEFT) == (left <= 10 ? 12 * 12 + 50 : 12 * 2 + 50));
        }
    }
    SUBCASE("a hand drawn face up")
    {
        Table t;
        t.Hand(SEAT_LEFT, {Id(5, HEARTS), Id(9, SPADES), Id(2, CLUBS)});
        // With the hand drawn face up, the played card can be found in it by its id, so exactly
        // that card has to leave, not just any one. Chair 2 is next, which keeps my buttons out of
        // this log.
        t.area.SetHandHidden(SEAT_LEFT, FALSE);
        t.ctl.OnCardsPlayed(Played(1, 2, FALSE, 2, {Id(5, HEARTS)}));
        const int raised = t.ports.At("redraw-area 0");
        // Checked on its own first, so that the order below compares a line that is really in the
        // log. The redraw has to come before the half-second pause, or the raised card would not
        // be seen during it.
        CHECK(raised >= 0);
        CHECK(raised < t.ports.At("pause 500"));
        int hand[13];
        t.area.GetHand(SEAT_LEFT, hand);
        CHECK(SetOf(ListOf(hand)) == std::set<int>{Id(9, SPADES), Id(2, CLUBS)});
        CHECK(FaceUpCount(t.area, SEAT_LEFT) == 2);
    }
    SUBCASE("a special card marks the playing chair")
    {
        Table t;
        // The special card marks seat 0 before its effect is shown there. Only the effect numbered
        // 39 may appear, so the second check guards against both being played for one card.
        t.ctl.OnCardsPlayed(Played(1, 2, FALSE, 12, {RILO_SPECIAL_1}));
        CHECK(t.ports.At("mark-seat 0") < t.ports.At("special 0 39"));
        CHECK_FALSE(t.ports.Has("special 0 50"));
    }
}

// Both runs get the same single and make me next with one card in hand; only my card's rank
// differs. Rank 9 beats rank 5 and is sent without a click, rank 2 does not and must be neither
// sent nor left selected.
TEST_CASE("With one card left after a single, mine goes at once when it beats, else stays")
{
    for (bool bBeats : {true, false}) {
        CAPTURE(bBeats);
        Table t;
        const int mine = bBeats ? Id(9, CLUBS) : Id(2, CLUBS);
        t.Mine({mine});
        // The answer to my play is queued beforehand, since the controller may send the card while
        // OnCardsPlayed is still running. In the losing run it stays unused.
        t.Reply(3, FALSE);
        t.ctl.OnCardsPlayed(Played(1, 0, FALSE, 12, {Id(5, HEARTS)}));
        if (bBeats) {
            CHECK(t.ports.Lines("send-play") == std::vector<std::string>{"send-play " + std::to_string(mine)});
            CHECK(t.area.CountHand(SEAT_ME) == 0);
        } else {
            CHECK(t.ports.Lines("send-play").empty());
            CHECK(Selected(t.area).empty());
        }
    }
}

// A pass lays no cards, so the sound comes first in the log, but the turn then moves as after a
// play: my old card goes and my buttons come. The second table gets the same notice as a watcher,
// who may see the turn move but has nothing to press.
TEST_CASE("A pass of another chair: the pass sound, the clock moves, my turn's buttons and the automatic pass check")
{
    Table t;
    t.Played(SEAT_ME, {Id(9, DIAMONDS)});
    PassedNotice n = {1, 0, FALSE};
    t.ctl.OnPassed(n);
    CHECK(t.ports.m_log.front() == "sound 2012");
    CHECK(t.ports.m_nClockSeat == SEAT_ME);
    CHECK(t.PlayedBy(SEAT_ME).empty());
    CHECK(t.ports.IsButtonVisible(TABLE_BTN_PASS));
    CHECK(t.ports.Has("auto-pass-check"));

    Table w;
    w.ports.m_bWatching = TRUE;
    w.ctl.OnPassed(n);
    CHECK(w.ports.Shown().empty());
    CHECK_FALSE(w.ports.Has("auto-pass-check"));
}

// Seat 1's older cards go although the notice says nothing about that seat, so the opened cards
// lie alone on the table. The pause comes last, after the paint and the sound, so that the cards
// stay in view while it lasts.
TEST_CASE("Cards laid open: shown as the seat's played cards, the lay-open sound, a 2-s pause")
{
    Table t;
    t.Played(SEAT_TOP, {Id(7, HEARTS)});
    CardsShownNotice n = {};
    n.nChair = 1;
    n.nCount = 3;
    Fill({Id(1, HEARTS), Id(2, HEARTS), Id(3, HEARTS)}, n.anCards);
    t.ctl.OnCardsShown(n);
    CHECK(t.PlayedBy(SEAT_LEFT) == std::vector<int>{Id(1, HEARTS), Id(2, HEARTS), Id(3, HEARTS)});
    CHECK(t.PlayedBy(SEAT_TOP).empty());
    CHECK(t.ports.At("paint-played 0") < t.ports.At("sound 2005"));
    CHECK(t.ports.m_log.back() == "pause 2000");
}

TEST_CASE("Cards laid open or played: the seat's earlier cards are taken off the screen before the new ones")
{
    // Five cards are laid first because three or one take less room: without an erase, the ends of
    // the wider row would stay on the screen next to the new cards.
    const std::vector<int> five = {Id(7, HEARTS), Id(8, HEARTS), Id(9, HEARTS), Id(10, HEARTS), Id(11, HEARTS)};
    for (int seat : {SEAT_LEFT, SEAT_TOP}) {
        CAPTURE(seat);
        Table t; // chair 1 on seat 0, chair 2 on seat 1
        CRect origin;
        // The expected erase line is built from the card area's own origin for the seat, so the
        // case does not depend on fixed coordinates.
        t.area.GetPlayedOrigin(seat, origin);
        const std::string erase = "repaint " + std::to_string(origin.left) + "," + std::to_string(origin.top);
        const std::string paint = "paint-played " + std::to_string(seat);

        t.Played(seat, five);
        CardsShownNotice shown = {};
        shown.nChair = seat + 1;
        shown.nCount = 3;
        Fill({Id(1, HEARTS), Id(2, HEARTS), Id(3, HEARTS)}, shown.anCards);
        t.ctl.OnCardsShown(shown);
        CHECK(t.ports.At(erase) >= 0);
        CHECK(t.ports.At(erase) < t.ports.At(paint));
        CHECK(t.PlayedBy(seat) == std::vector<int>{Id(1, HEARTS), Id(2, HEARTS), Id(3, HEARTS)});

        // The first half logged the same erase and paint lines; kept, they would answer for the
        // second half too.
        t.ports.m_log.clear();
        t.Played(seat, five);
        // Chair 3 is seat 2, which is neither of the seats tested. The erase seen here therefore
        // belongs to the seat that plays, not to the clearing of the next seat's cards.
        t.ctl.OnCardsPlayed(Played(seat + 1, 3, FALSE, 12, {Id(12, CLUBS)}));
        CHECK(t.ports.At(erase) >= 0);
        CHECK(t.ports.At(erase) < t.ports.At(paint));
        CHECK(t.PlayedBy(seat) == std::vector<int>{Id(12, CLUBS)});
    }
}

// The seat holds 13 face-down cards, so an update of 12 does not fit and has to leave no trace: no
// port call, no face turned up, all 13 slots still 0. The update of 13 replaces the hand, turns it
// up, sorts it and enables the sort buttons.
TEST_CASE("A hand update is taken only with the seat's own count of cards")
{
    for (int count : {12, 13}) {
        CAPTURE(count);
        Table t;
        t.ports.m_bWatching = TRUE;
        t.area.InitHandSlots();
        t.Mine(std::vector<int>(13, 0));
        HandUpdatedNotice n = {};
        n.nChair = 0;
        n.nCount = count;
        Fill(std::vector<int>(kHand13.begin(), kHand13.begin() + count), n.anCards);
        t.ctl.OnHandUpdate(n);
        if (count == 13) {
            CHECK(SetOf(Mine(t.area)) == SetOf(kHand13));
            CHECK(t.area.IsHandFaceUp(SEAT_ME));
            CHECK(Mine(t.area).front() == Id(11, CLUBS)); // sorted, the highest first
            CHECK(t.ports.Has("sort-buttons 1"));
        } else {
            CHECK(t.ports.m_log.empty());
            CHECK_FALSE(t.area.IsHandFaceUp(SEAT_ME));
            CHECK(Mine(t.area) == std::vector<int>(13, 0));
        }
    }
}

// Five conditions decide together, and each row after the first changes one of them. The id 4242
// is mine, as the row with 4243 shows by changing nothing.
TEST_CASE("The look permission taken back: only for me as the watcher of a face-up hand")
{
    struct Case {
        const char* what;
        BOOL bWatching;
        int watcher;
        BOOL bAllowed;
        BOOL bFaceUp;
        bool bHidden;
    } cases[] = {
        {"forbidden to me", TRUE, 4242, FALSE, TRUE, true},
        {"allowed", TRUE, 4242, TRUE, TRUE, false},
        {"another watcher", TRUE, 4243, FALSE, TRUE, false},
        {"a player", FALSE, 4242, FALSE, TRUE, false},
        {"already face down", TRUE, 4242, FALSE, FALSE, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Table t;
        t.Mine(kHand13);
        t.area.SetHandHidden(SEAT_ME, !c.bFaceUp);
        // A card is selected beforehand because hiding the hand must drop the selection too; in
        // the four other rows it has to stay selected.
        t.Select({Id(1, DIAMONDS)});
        t.ports.m_bWatching = c.bWatching;
        LookGrantedNotice n = {77, c.watcher, c.bAllowed};
        t.ctl.OnLookReply(n);
        // The hand is face up afterwards only if it was so before and was not hidden now, which
        // also covers the row that starts face down.
        CHECK(t.area.IsHandFaceUp(SEAT_ME) == (c.bFaceUp && !c.bHidden));
        CHECK(t.ports.Has("sound 2009") == c.bHidden);
        CHECK(t.ports.Has("sort-buttons 0") == c.bHidden);
        CHECK(Selected(t.area).empty() == c.bHidden);
    }
}

// The three hooks run on one table, with the log cleared between them so that each is judged by
// its own calls.
TEST_CASE("Ready, solo and round start")
{
    Table t(2); // chair 0 sits on seat 1
    ReadyNotice ready = {9000, 0};
    t.ctl.OnPlayerReady(ready);
    CHECK(t.ports.m_abReady[SEAT_TOP]);
    CHECK(t.ports.At("ready 1 1") < t.ports.At("repaint-seat-rect 1"));

    SoloDeclaredNotice solo = {0};
    t.ports.m_log.clear();
    t.ctl.OnSoloDeclared(solo);
    // The whole log is compared, so an extra call fails as surely as a missing or misplaced one.
    // Here both effects, 39 and 50, follow the mark, unlike a single special card played.
    CHECK(t.ports.m_log
        == std::vector<std::string>{"mark-seat 1", "special 1 39", "special 1 50", "sound 2016", "repaint-all"});

    t.ports.m_log.clear();
    // Shown first so that its hiding can be seen. Neither step writes a log line, which is why the
    // four lines expected below hold nothing about the button.
    t.ctl.ShowStartButton(TRUE);
    t.ctl.OnRoundStart();
    CHECK_FALSE(t.ports.IsButtonVisible(TABLE_BTN_START));
    for (int seat = 0; seat < 4; ++seat)
        CHECK(t.area.CountHand(seat) == 0);
    CHECK(t.ports.m_log == std::vector<std::string>{"solo-wait 0", "reset-deal-pile", "seats-reset", "start-deal"});
}

// The score's sign picks the sound, and sign and kind together pick the text. A score of 0 gives
// the same text for every kind tried, even 9, while a score other than 0 with a kind outside 1, 2
// and 4 gives an empty text but still its sound.
TEST_CASE("Round result texts: the score's sign by the multiplier, with the sound of the sign")
{
    struct Case {
        int score, kind;
        const char* text;
        int sound;
    } cases[] = {
        {0, 1, "\xb4\xf2\xc6\xbd", 2017},
        {0, 2, "\xb4\xf2\xc6\xbd", 2017},
        {0, 4, "\xb4\xf2\xc6\xbd", 2017},
        {0, 9, "\xb4\xf2\xc6\xbd", 2017},
        {3, 1, "\xd3\xae\xd2\xbb\xb0\xeb", 2014},
        {6, 2, "\xd3\xae\xc8\xab\xba\xec", 2014},
        {30, 4, "\xb6\xc0\xca\xb3\xb0\xda\xc5\xc6\xd3\xae\xc8\xab\xba\xec", 2014},
        {-3, 1, "\xca\xe4\xd2\xbb\xb0\xeb", 2013},
        {-6, 2, "\xca\xe4\xc8\xab\xba\xec", 2013},
        {-30, 4, "\xb6\xc0\xca\xb3\xb0\xda\xc5\xc6\xca\xe4\xc8\xab\xba\xec", 2013},
        {5, 0, "", 2014},
        {-5, 3, "", 2013},
    };
    for (const Case& c : cases) {
        CAPTURE(c.score);
        CAPTURE(c.kind);
        CHECK(std::string(RoundResultText(c.score, c.kind)) == c.text);
        CHECK(RoundResultSound(c.score) == c.sound);
    }
    CString title;
    FormatRoundResultTitle(7, -30, 4, &title);
    // The literal is split before the 7 because a hex escape takes in every hex digit that
    // follows: written together, \xda7 would be read as one escape.
    CHECK(std::string(title.GetString())
        == "\xb5\xda" "7\xbe\xd6\xbd\xe1\xb9\xfb:\xb6\xc0\xca\xb3\xb0\xda\xc5\xc6\xca\xe4\xc8\xab\xba\xec");
}

TEST_CASE("The round result: every hand face up and spread, the score board, the dialog with my chair's text")
{
    // With my chair 2, chair 0 is seat 1, chair 1 seat 2 and chair 3 seat 0. The record below is
    // filled by chair, the hands are checked by seat.
    Table t(2); // my seat 3 is chair 2
    t.state.GetRecord().nRound = 5;
    // Turned on only so that the result has something to switch off; automatic play may not run on
    // into the next round.
    t.ctl.OnAutoPlayOn();
    RoundResultRecord r = {};
    for (int c = 0; c < 4; ++c) {
        // An empty list is not all zeros, since 0 stands for a face-down card, so the lists are
        // cleared before single cards are put in. Chair 3's list stays empty, and seat 0 has to go
        // from 13 cards to none.
        CCardArea::ClearCards(r.aanRemaining[c]);
        r.result.anScoreChange[c] = c == 2 ? -6 : 2;
        r.anLastRound[c] = 10 + c;
        r.anTotals[c] = 20 + c;
    }
    r.aanRemaining[0][0] = Id(12, SPADES);
    r.aanRemaining[2][0] = Id(4, HEARTS);
    r.aanRemaining[2][1] = RILO_SPECIAL_1;
    r.nMultiplier = 2;
    t.ports.m_log.clear();
    t.ctl.OnRoundResult(r);

    CHECK_FALSE(t.ctl.IsAutoPlay());
    CHECK(t.area.CountHand(SEAT_TOP) == 1); // chair 0
    CHECK(FaceUpCount(t.area, SEAT_TOP) == 1);
    CHECK(SetOf(Mine(t.area)) == std::set<int>{Id(4, HEARTS), RILO_SPECIAL_1});
    CHECK(FaceUpCount(t.area, SEAT_ME) == 2);
    CHECK(t.area.CountHand(SEAT_LEFT) == 0);
    // The special card left in my hand brings its effect at seat 3, though it was never played.
    CHECK(t.ports.Has("special 3 39"));
    CHECK(t.ports.Has("advert 10,11,12,13 / 20,21,22,23"));
    CHECK(t.ports.m_resultTitle == "\xb5\xda" "5\xbe\xd6\xbd\xe1\xb9\xfb:\xca\xe4\xc8\xab\xba\xec");
    // The dialog's scores stay in chair order, so my -6 is at index 2. With multiplier 2 it gives
    // the losing text in the title and the losing sound at the end.
    CHECK(t.ports.m_anResultScores[2] == -6);
    CHECK(t.ports.At("stop-game-clock") < t.ports.At("refresh-scores"));
    CHECK(t.ports.At("refresh-scores") < t.ports.At("result-dialog"));
    CHECK(t.ports.m_log.back() == "sound 2013");
}

TEST_CASE("Reset for the next round: nothing while the game clock runs; else the record's seat entries and the start button")
{
    for (BOOL bRunning : {TRUE, FALSE}) {
        CAPTURE(bRunning);
        Table t;
        t.ports.m_bGameRunning = bRunning;
        TableStatusRecord& rec = t.state.GetRecord();
        // The record is filled with values that the reset has to replace, and bWin with one that
        // it must keep, so a reset that wiped the whole entry would fail as well.
        rec.anZero[0] = 5;
        rec.anZero[1] = 6;
        for (int c = 0; c < 4; ++c) {
            rec.aSeat[c].nChair = c;
            rec.aSeat[c].nMinusOne = 3;
            rec.aSeat[c].nZero = 9;
            rec.aSeat[c].bWin = 1;
        }
        t.Mine(kHand13);
        t.ctl.OnAutoPlayOn();
        t.ports.m_log.clear();
        t.ctl.ResetForNextRound();
        if (bRunning) {
            CHECK(t.ports.m_log.empty());
            CHECK(rec.anZero[0] == 5);
            CHECK(t.state.IsInPlay());
            CHECK(t.ctl.IsAutoPlay());
            // While the clock runs the call must change nothing at all; the checks below are for
            // the other run.
            continue;
        }
        // The field names do not tell the values: anZero goes to -1, while in the seat entries
        // nMinusOne goes to -1 and nZero to 0.
        CHECK(rec.anZero[0] == -1);
        CHECK(rec.anZero[1] == -1);
        for (int c = 0; c < 4; ++c) {
            CAPTURE(c);
            CHECK(rec.aSeat[c].nChair == -1);
            CHECK(rec.aSeat[c].nMinusOne == -1);
            CHECK(rec.aSeat[c].nZero == 0);
            CHECK(rec.aSeat[c].bWin == 1); // the rest of the entry stays
        }
        CHECK(t.state.IsIdle());
        CHECK_FALSE(t.ctl.IsAutoPlay());
        CHECK(t.area.CountHand(SEAT_ME) == 0);
        CHECK(t.ports.Shown() == std::vector<std::string>{"1046@365,417"});
        CHECK(t.ports.At("hide-badge") < t.ports.At("seats-reset"));
        CHECK(t.ports.m_log.back() == "repaint-all");

        // A watcher goes through the same reset, but gets no start button, as starting is up to
        // the players.
        Table w;
        w.ports.m_bGameRunning = FALSE;
        w.ports.m_bWatching = TRUE;
        w.ctl.ResetForNextRound();
        CHECK(w.ports.Shown().empty());
    }
}

TEST_CASE("Seat marks cleared only while no round is played, then the waiting animation")
{
    for (BOOL bRunning : {TRUE, FALSE}) {
        Table t;
        t.ports.m_bGameRunning = bRunning;
        t.ports.m_abReady[1] = TRUE;
        t.ctl.OnSeatMarksClear();
        // The mark set above survives exactly when a round runs, and the animation starts exactly
        // when it does not, so the two checks are opposites.
        CHECK(t.ports.m_abReady[1] == bRunning);
        CHECK(t.ports.Has("solo-wait 1") == !bRunning);
    }
}

TEST_CASE("Entering the game, players coming and going, a random table")
{
    SUBCASE("a fresh table: the start button, or the waiting animation with the hall's option")
    {
        // Variant 0 has the option off, variant 1 has it on with m_nField9 at 0, variant 2 has it
        // on with m_nField9 at 1. Only variant 1 waits; a non-zero m_nField9 cancels the option
        // and brings the start button back.
        for (int variant = 0; variant < 3; ++variant) {
            CAPTURE(variant);
            Table t;
            t.ports.m_bOption2Bit1 = variant != 0;
            t.ports.m_nField9 = variant == 2 ? 1 : 0;
            t.ctl.OnGameEntered();
            const bool bWaiting = variant == 1;
            CHECK(t.ports.Has("solo-wait 1") == bWaiting);
            CHECK(t.ports.IsButtonVisible(TABLE_BTN_START) == !bWaiting);
            CHECK_FALSE(t.ports.Has("show-table-state"));
            CHECK(t.ports.m_log.front() == "load-players");
            CHECK(t.ports.m_log.back() == "repaint-all");
        }
    }
    SUBCASE("resumed or watching: the table rebuilt; a watcher gets the look button")
    {
        for (bool bWatching : {true, false}) {
            Table t;
            // Exactly one of the two flags is set in each run, so each is shown to lead to the
            // rebuilt table by itself.
            t.ports.m_bWatching = bWatching;
            t.ports.m_bResumed = !bWatching;
            t.ctl.OnGameEntered();
            CHECK(t.ports.Has("show-table-state"));
            CHECK_FALSE(t.ports.IsButtonVisible(TABLE_BTN_START));
            CHECK(t.ports.IsButtonVisible(TABLE_BTN_ASK_LOOK) == bWatching);
            if (bWatching)
                CHECK(t.ports.Shown() == std::vector<std::string>{"1056@1,568"});
        }
    }
    SUBCASE("a player enters and leaves")
    {
        Table t(1);
        t.ports.m_bOption2Bit1 = TRUE;
        PlayerRecord p = {};
        // Three bytes are copied without a terminator; the zeroed record supplies it.
        std::memcpy(p.name, "Bob", 3);
        p.chairNo = 3; // seat 1 for my chair 1
        t.ctl.OnPlayerEnter(p);
        CHECK(t.ports.m_names[SEAT_TOP] == "Bob");
        // No ready notice was sent: with the option set above, entering is enough to mark the seat
        // ready.
        CHECK(t.ports.m_abReady[SEAT_TOP]);
        CHECK(t.ports.Has("advert-clear"));
        t.ctl.OnPlayerLeave(p);
        CHECK(t.ports.m_names[SEAT_TOP].empty());
        // The name is dropped by seat, but this port call carries the chair, 3 and not 1.
        CHECK(t.ports.Has("clear-seated 3"));
        // Chair 9 has no seat, so the same record must now pass without a single port call.
        p.chairNo = 9;
        t.ports.m_log.clear();
        t.ctl.OnPlayerEnter(p);
        CHECK(t.ports.m_log.empty());
    }
    SUBCASE("a random table")
    {
        Table t;
        t.ctl.OnRandomTable();
        CHECK(t.ports.m_log
            == std::vector<std::string>{"badge-flag 1", "load-players", "chat start solo", "solo-wait 0", "refresh-scores"});
    }
}
