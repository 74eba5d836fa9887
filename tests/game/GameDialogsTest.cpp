// The game dialogs' and the score board's portable parts: the result rows,
// the player details with their rates, the score rows by chair and the
// board's tabs and timers.
#include "framework/FrameworkHelpers.h"
#include "game/PlayerDetails.h"
#include "game/ResultRows.h"
#include "game/ScoreBoard.h"
#include "resources/resource.h"

#include <doctest.h>

#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
// Checks result rows, player details, score rows and the board's tabs as plain data and logic,
// without opening a window. The details tests build a hall record as raw bytes in a zeroed buffer,
// let ReadPlayerDetails parse it and compare the texts by control id. The tab tests drive
// CScoreBoardTabs through CBoardPane, which carries out the returned actions and keeps a simulated
// clock, so five-second waits take no real time. An action has to be applied before the next event
// is sent, because the selected tab is passed back in with each tick.
void Put32(std::vector<BYTE>& bytes, size_t at, i32 value)
{
    // The unsigned copy gives a negative value fixed bits to shift: -17 is 0xFFFFFFEF and is
    // stored lowest byte first as EF FF FF FF.
    const u32 v = static_cast<u32>(value);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// Writes no terminating NUL. The zeroes already in the buffer end the text, and the caller must
// leave room for it.
void PutText(std::vector<BYTE>& bytes, size_t at, const std::string& text)
{
    std::memcpy(&bytes[at], text.data(), text.size());
}

// A hall record with every shown field set, at its wire offsets.
std::vector<BYTE> FixtureRecord()
{
    std::vector<BYTE> r(PLAYER_RECORD_SIZE, 0);
    Put32(r, 0, 4242);
    PutText(r, 20, "\xd5\xc5\xc8\xfd"); // the name
    PutText(r, 52, "Nick");
    Put32(r, 72, 9);       // portrait
    Put32(r, 80, 12345);   // silver
    PutText(r, 88, "\xb8\xdf\xca\xd6"); // the level title
    Put32(r, 104, -17);    // score
    Put32(r, 108, 360);    // experience
    Put32(r, 112, 3);      // disconnects
    Put32(r, 116, 88);     // speed
    Put32(r, 120, 30);     // wins
    Put32(r, 124, 12);     // losses
    Put32(r, 128, 6);      // draws
    Put32(r, 160, 1);      // a friend
    // The two flags differ on purpose: 1 at offset 160 must give a mark and 0 here an empty text,
    // so both outcomes are covered.
    Put32(r, 164, 0);      // welcome
    PutText(r, 192, "Watched");
    return r;
}

// Keys the texts by control id, so tests don't depend on the order of the fields. Comparing the
// whole map also catches a field that is missing or extra.
std::map<int, std::string> Fields(const PlayerDetails& details)
{
    std::map<int, std::string> texts;
    for (const DetailsField& f : details.fields)
        texts[f.nId] = static_cast<LPCSTR>(f.strText);
    return texts;
}
} // namespace

TEST_CASE("A result row shows a win with a leading space, a loss and a draw bare")
{
    CHECK(std::string(FormatResultScore(12)) == " 12");
    CHECK(std::string(FormatResultScore(-12)) == "-12");
    CHECK(std::string(FormatResultScore(0)) == "0");
    CHECK(std::string(FormatResultScore(INT_MAX)) == " 2147483647");
    // INT_MIN has no positive counterpart in an int, so formatting by negating the value first
    // would overflow here.
    CHECK(std::string(FormatResultScore(INT_MIN)) == "-2147483648");
}

TEST_CASE("Result rows go by chair, skip empty chairs and leave no gaps")
{
    const CString names[RILO_SEATS] = {"A", "", "C", "D"};
    const int scores[RILO_SEATS] = {12, 99, -12, 0};
    ResultRow rows[RILO_SEATS];
    // Only three seats are named, so the last row is filled beforehand to show that unused rows
    // are emptied. Chair 1 has a score of 99 but no name, and that score must turn up nowhere.
    rows[3].strName = "stale";
    REQUIRE(BuildResultRows(names, scores, rows) == 3);
    const char* expected[3][2] = {{"A", " 12"}, {"C", "-12"}, {"D", "0"}};
    for (int i = 0; i < 3; ++i) {
        CHECK(std::string(rows[i].strName) == expected[i][0]);
        CHECK(std::string(rows[i].strScore) == expected[i][1]);
    }
    CHECK(rows[3].strName.IsEmpty());
    const CString none[RILO_SEATS];
    CHECK(BuildResultRows(none, scores, rows) == 0);
}

TEST_CASE("The player details show every field of the record")
{
    const std::vector<BYTE> bytes = FixtureRecord();
    PlayerDetails details;
    REQUIRE(ReadPlayerDetails(bytes.data(), bytes.size(), &details));
    CHECK(details.record.userId == 4242);
    CHECK(details.record.portraitId == 9);
    char wealth[64];
    // The expected title comes from the same function the details are compared with, so this test
    // fixes the pass-through and not the wording. The size check at the end rules out a match of
    // two empty titles.
    GetWealthTitle(12345, wealth, sizeof wealth);
    const std::map<int, std::string> expected = {
        {IDC_DETAILS_NAME, "\xd5\xc5\xc8\xfd"},
        {IDC_DETAILS_SECOND_NAME, "Nick"},
        {IDC_DETAILS_WEALTH, wealth},
        {IDC_DETAILS_SILVER, "12345\xc1\xbd"},
        {IDC_DETAILS_LEVEL, "\xb8\xdf\xca\xd6"},
        {IDC_DETAILS_SCORE, "-17"},
        {IDC_DETAILS_EXPERIENCE, "360"},
        {IDC_DETAILS_DISCONNECTS, "6.25%"}, // 3 of 48 games
        {IDC_DETAILS_SPEED, "88"},
        {IDC_DETAILS_WINS, "30"},
        {IDC_DETAILS_LOSSES, "12"},
        {IDC_DETAILS_DRAWS, "6"},
        {IDC_DETAILS_WIN_RATE, "62.50%"}, // 30 of 48
        {IDC_DETAILS_FRIEND, "\xca\xc7"},
        {IDC_DETAILS_UNWELCOME, ""},
        {IDC_DETAILS_WATCHING, "Watched"},
    };
    CHECK(Fields(details) == expected);
    CHECK(std::string(wealth).size() > 0);
}

TEST_CASE("The rates: no game played, a third, and counts from outside that make no sense")
{
    struct Case {
        i32 disconnects, wins, losses, draws;
        const char* disconnectRate;
        const char* winRate;
    };
    // Both rates divide by wins + losses + draws. A sum of zero or less counts as no game and
    // gives the fixed texts "0.00%" and "100%", while 4 wins of 4 give "100.00%". In the last case
    // the sum is 4294967296, which would wrap to 0 in 32 bits and wrongly look like no game.
    const Case cases[] = {
        {0, 0, 0, 0, "0.00%", "100%"},
        {7, 0, 0, 0, "0.00%", "100%"},
        {1, 1, 1, 1, "33.33%", "33.33%"},
        {0, 2, 1, 0, "0.00%", "66.67%"},
        {0, 0, 5, 0, "0.00%", "0.00%"},
        {2, 4, 0, 0, "50.00%", "100.00%"},
        {1, 1, -1, 0, "0.00%", "100%"},        // no game in sum
        {1, -5, 0, 0, "0.00%", "100%"},
        {0, INT_MAX, INT_MAX, 2, "0.00%", "50.00%"}, // summed without overflow
    };
    for (const Case& c : cases) {
        CAPTURE(c.wins);
        CAPTURE(c.losses);
        std::vector<BYTE> bytes(PLAYER_RECORD_SIZE, 0);
        Put32(bytes, 112, c.disconnects);
        Put32(bytes, 120, c.wins);
        Put32(bytes, 124, c.losses);
        Put32(bytes, 128, c.draws);
        PlayerDetails details;
        REQUIRE(ReadPlayerDetails(bytes.data(), bytes.size(), &details));
        const std::map<int, std::string> texts = Fields(details);
        CHECK(texts.at(IDC_DETAILS_DISCONNECTS) == c.disconnectRate);
        CHECK(texts.at(IDC_DETAILS_WIN_RATE) == c.winRate);
    }
}

TEST_CASE("Details are read only from a whole record, and its texts end inside their fields")
{
    std::vector<BYTE> bytes = FixtureRecord();
    PlayerDetails details;
    // A marker value: both refused reads below must leave the caller's record untouched.
    details.record.userId = 77;
    CHECK_FALSE(ReadPlayerDetails(bytes.data(), PLAYER_RECORD_SIZE - 1, &details));
    CHECK_FALSE(ReadPlayerDetails(nullptr, PLAYER_RECORD_SIZE, &details));
    CHECK(details.record.userId == 77);

    // Every text field full to its end, without a NUL.
    std::memset(&bytes[20], 'N', 32);
    std::memset(&bytes[52], 'S', 16);
    std::memset(&bytes[88], 'L', 16);
    // This field runs to the last byte of the record, so a reader looking for a NUL without a
    // limit would leave the buffer.
    std::memset(&bytes[192], 'W', PLAYER_RECORD_SIZE - 192);
    REQUIRE(ReadPlayerDetails(bytes.data(), bytes.size(), &details));
    const std::map<int, std::string> texts = Fields(details);
    // The field has 32 bytes, but the last one is given up for the terminator, which leaves 31
    // characters. The 16-byte fields keep 15 in the same way.
    CHECK(texts.at(IDC_DETAILS_NAME) == std::string(31, 'N'));
    CHECK(texts.at(IDC_DETAILS_SECOND_NAME) == std::string(15, 'S'));
    CHECK(texts.at(IDC_DETAILS_LEVEL) == std::string(15, 'L'));
    CHECK(texts.at(IDC_DETAILS_WATCHING) == std::string(WATCHED_NAME_SIZE - 1, 'W'));
}

TEST_CASE("A watcher's record gets the name of the chair he watches, checked before it is used")
{
    const CString seats[4] = {"Zero", "One", "Two", "A name much longer than the watched field holds"};
    const std::vector<BYTE> bytes = FixtureRecord();
    PlayerDetails details;
    REQUIRE(ReadPlayerDetails(bytes.data(), bytes.size(), &details));
    PlayerRecord& r = details.record;

    r.watcher = 1;
    r.chairNo = 2;
    SetWatchedName(r, seats);
    CHECK(std::string(GetWatchedName(r)) == "Two");
    r.chairNo = 3;
    SetWatchedName(r, seats);
    CHECK(std::string(GetWatchedName(r)) == std::string(seats[3]).substr(0, WATCHED_NAME_SIZE - 1));
    // Valid chairs are 0 to 3, so 4 is the first one past the names. The long name from chair 3 is
    // still in the record when the loop starts, so the first pass shows that a bad chair clears
    // the old text and does not merely skip the copy.
    for (int bad : {-1, 4, 8, INT_MIN, INT_MAX}) {
        CAPTURE(bad);
        r.chairNo = bad;
        SetWatchedName(r, seats);
        CHECK(GetWatchedName(r).IsEmpty());
    }
    // A player's own record keeps what the hall sent.
    REQUIRE(ReadPlayerDetails(bytes.data(), bytes.size(), &details));
    // The record was read afresh because the loop had emptied its watched name. Chair 1 is valid,
    // so only the cleared watcher flag can be what keeps "Watched" in place.
    r.watcher = 0;
    r.chairNo = 1;
    SetWatchedName(r, seats);
    CHECK(std::string(GetWatchedName(r)) == "Watched");
}

TEST_CASE("Score rows go by chair; an empty chair gives an empty row")
{
    const CString names[RILO_SEATS] = {"A", "", "C", "D"};
    const int last[RILO_SEATS] = {12, 5, -12, 0};
    // Chair 1 has a last round of 5 and a total of 7 but no name, so neither number may show.
    // Unlike the result rows, these rows keep the chair as their index and are not closed up.
    const int totals[RILO_SEATS] = {40, 7, -33, INT_MIN};
    ScoreRow rows[RILO_SEATS];
    rows[1].strTotal = "stale";
    BuildScoreRows(names, last, totals, rows);
    const char* expected[RILO_SEATS][3] = {{"A", "12", "40"}, {"", "", ""}, {"C", "-12", "-33"}, {"D", "0", "-2147483648"}};
    for (int chair = 0; chair < RILO_SEATS; ++chair) {
        CAPTURE(chair);
        CHECK(std::string(rows[chair].strName) == expected[chair][0]);
        CHECK(std::string(rows[chair].strLastRound) == expected[chair][1]);
        CHECK(std::string(rows[chair].strTotal) == expected[chair][2]);
    }
    int widths[3];
    // The two number columns are fixed and the name takes the rest: 230 - 2 * 50 = 130. In the
    // small layout the columns add up to 65 + 60 + 60 = 185, one less than the width passed in.
    ScoreColumnWidths(230, FALSE, widths);
    CHECK((widths[0] == 130 && widths[1] == 50 && widths[2] == 50));
    ScoreColumnWidths(186, TRUE, widths);
    CHECK((widths[0] == 65 && widths[1] == 60 && widths[2] == 60));
    CHECK(ScoreRowHeight(FALSE) == 28);
    CHECK(ScoreRowHeight(TRUE) == 18);
}

namespace {
// The advert pane as the board's tabs drive it, on a clock of its own: the
// 50-ms tick and the periodic return timer, as SetTimer would run them.
class CBoardPane {
public:
    // The body runs after the member initialisers below, so a return timer started by the set-up
    // is not overwritten by the -1 of m_nReturnDue.
    CBoardPane() { Apply(m_tabs.OnSetUp()); }

    void Apply(const ScoreBoardActions& a)
    {
        if (a.show == ScoreBoardActions::SHOW_PAGE)
            m_bBoardShown = false;
        else if (a.show == ScoreBoardActions::SHOW_BOARD)
            m_bBoardShown = true;
        // Stopping comes before starting, so actions that carry both restart the timer with a full
        // SCORE_RETURN_MS from now. A due time of -1 means that no timer runs.
        if (a.bKillReturn)
            m_nReturnDue = -1;
        if (a.bStartReturn)
            m_nReturnDue = m_nNow + SCORE_RETURN_MS;
        // A negative tab number means the selection stays as it is.
        if (a.nSelectTab >= 0)
            m_nTab = a.nSelectTab;
    }
    void MouseAt(int x, int y) { Apply(m_tabs.OnMouseMove(x, y, kStripHeight)); }
    // Runs the clock; every return that fired is counted.
    void Run(int milliseconds)
    {
        // Time moves in whole ticks, and at each moment the tick is handled before a return that
        // is due at the same time.
        for (int end = m_nNow + milliseconds; m_nNow < end;) {
            m_nNow += SCORE_TICK_MS;
            Apply(m_tabs.OnTick(m_nTab));
            if (m_nReturnDue >= 0 && m_nNow >= m_nReturnDue) {
                // The due time is moved on before the actions are applied. In the other order, a
                // timer stopped by bKillReturn would be set running again.
                ++m_nReturnFired;
                m_nReturnDue += SCORE_RETURN_MS; // a running timer goes on
                Apply(m_tabs.OnReturnTimer(m_nTab, m_bHover));
            }
        }
    }

    static const int kStripHeight = 22;
    CScoreBoardTabs m_tabs;
    int m_nNow = 0;
    int m_nTab = SCORE_TAB_PAGE;
    bool m_bBoardShown = false;
    bool m_bHover = false;
    int m_nReturnDue = -1;
    int m_nReturnFired = 0;
};
} // namespace

TEST_CASE("Pointing at the second tab opens the board; five seconds later the page is back")
{
    CBoardPane pane;
    pane.Run(6000); // the set-up's return timer runs out on the page and stops
    CHECK(pane.m_nReturnDue == -1);
    CHECK(pane.m_nTab == SCORE_TAB_PAGE);

    // Four points just outside the second tab: one pixel to the left, one past the right edge, one
    // below the 22-pixel strip and one above it. None of them may select the tab, while x 63 does.
    pane.MouseAt(62, 5);
    pane.MouseAt(125, 5);
    pane.MouseAt(90, 23);
    pane.MouseAt(90, -1);
    CHECK(pane.m_nTab == SCORE_TAB_PAGE);
    pane.MouseAt(63, 0);
    CHECK(pane.m_nTab == SCORE_TAB_BOARD);

    // Pointing only selects the tab; this tick, at 6050 ms, shows the board and starts its five
    // seconds. The runs below reach 10950 ms, still open, and then 11050 ms, when the page is
    // back.
    pane.Run(50);
    CHECK(pane.m_bBoardShown);
    CHECK(pane.m_tabs.IsReturnArmed());
    const int openedAt = pane.m_nNow;
    pane.MouseAt(124, 22); // pointing again does not restart the five seconds
    pane.Run(4900);
    CHECK(pane.m_nTab == SCORE_TAB_BOARD);
    CHECK(pane.m_bBoardShown);
    pane.Run(100);
    CHECK(pane.m_nNow - openedAt == 5000);
    CHECK(pane.m_nTab == SCORE_TAB_PAGE);
    CHECK_FALSE(pane.m_bBoardShown);
    CHECK_FALSE(pane.m_tabs.IsReturnArmed());
    CHECK(pane.m_nReturnDue == -1);

    // The next visit gets its own five seconds.
    pane.Run(1000);
    pane.MouseAt(100, 10);
    // The board opens at the first tick of this run, not at the mouse move, so after 4950 ms it
    // has been open for only 4900.
    pane.Run(4950);
    CHECK(pane.m_bBoardShown);
    pane.Run(100);
    CHECK_FALSE(pane.m_bBoardShown);
}

TEST_CASE("The board stays while the mouse rests on it and goes at the first return after it left")
{
    CBoardPane pane;
    pane.Run(6000);
    pane.MouseAt(80, 10);
    pane.Run(50);
    pane.m_bHover = true;
    // The set-up's return has already been counted, so the test compares with this starting value.
    const int fired = pane.m_nReturnFired;
    pane.Run(12000);
    CHECK(pane.m_nReturnFired == fired + 2); // the timer kept running
    CHECK(pane.m_nTab == SCORE_TAB_BOARD);
    CHECK(pane.m_bBoardShown);
    pane.m_bHover = false;
    const int leftAt = pane.m_nNow;
    // The board opened at 6050 ms, so returns fall at 11050, 16050 and 21050. The mouse leaves at
    // 18050 and the board goes 3000 ms later. The 10000 ms limit keeps a failure from looping for
    // ever.
    while (pane.m_bBoardShown && pane.m_nNow - leftAt < 10000)
        pane.Run(50);
    CHECK_FALSE(pane.m_bBoardShown);
    CHECK(pane.m_nTab == SCORE_TAB_PAGE);
    CHECK(pane.m_nNow - leftAt <= SCORE_RETURN_MS);
    CHECK(pane.m_nNow % SCORE_RETURN_MS == (50 + 6000) % SCORE_RETURN_MS); // at a tick of the running timer
}

TEST_CASE("A tab chosen on the strip is followed at the next tick")
{
    CBoardPane pane;
    pane.m_nTab = SCORE_TAB_BOARD; // clicked
    pane.Run(50);
    CHECK(pane.m_bBoardShown);
    pane.m_nTab = SCORE_TAB_PAGE; // clicked back before the return
    pane.Run(50);
    CHECK_FALSE(pane.m_bBoardShown);
    CHECK_FALSE(pane.m_tabs.IsReturnArmed());
    // A return timer that is still running on the page only stops.
    pane.Run(5000);
    // The clock now stands at 5100 ms, past the due time of a timer started at set-up (5000) or
    // when the board opened at the first tick (5050).
    CHECK(pane.m_nTab == SCORE_TAB_PAGE);
    CHECK(pane.m_nReturnDue == -1);
}
