// A round of the real client against the server stand-in's robots: a deal
// the test chooses, my cards and buttons clicked by the mouse, the requests
// the stand-in received and its judgement of them.
#pragma once

#include "tests/client/ClientScenario.h"

#include <algorithm>
#include <string>
#include <vector>

namespace client {
enum {
    REQ_PLAY_CARDS = 221080,
    REQ_PASS = 223000,
    REQ_TABLE_STATUS = 201140,
    ID_AUTO_ON = 1087,
    ID_AUTO_OFF = 1088,
    ID_RESULT_LIST = 1090,
    PLAY_PAIR = 2,
    PLAY_SINGLE = 1,
    PLAY_FOUR_PLUS_ONE = 0x10000,
    MY_HAND_STEP = 15, // the offset between neighbouring cards of my hand
    CARD_RAISE_PIXELS = 14, // how much higher a selected card of my hand stands
    CARD_WIDTH_PIXELS = 71,
    CARD_HEIGHT_PIXELS = 96,
};

// Cards 0..51: suit id / 13 (diamonds, clubs, hearts, spades), rank id % 13
// with 0 read as 13, the two; ranks 1..13 are the faces 3 .. A, 2.
inline int CardRank(int id) { return id % 13 == 0 ? 13 : id % 13; }
// The order of my hand as the client lays it out: higher rank first, at an
// equal rank the higher suit.
inline std::vector<int> SortedHand(std::vector<int> hand)
{
    std::sort(hand.begin(), hand.end(), [](int a, int b) {
        return CardRank(a) != CardRank(b) ? CardRank(a) > CardRank(b) : a / 13 > b / 13;
    });
    return hand;
}

inline bool Holds(const std::vector<int>& hand, int card) { return std::find(hand.begin(), hand.end(), card) != hand.end(); }

// Deals of 13 cards per chair, chair 0 first.
// My 13 cards; the robots get the rest in turn, so that no robot holds a
// straight flush.
inline std::vector<std::vector<int>> DealAround(const std::vector<int>& mine)
{
    std::vector<std::vector<int>> hands(4);
    hands[kMyChair] = mine;
    const int robots[] = {0, 1, 3};
    int next = 0;
    for (int id = 0; id < 52; ++id)
        if (!Holds(mine, id))
            hands[robots[next++ % 3]].push_back(id);
    return hands;
}
// I lead: I hold the four twos, the aces, the king of diamonds and the
// threes (card 1 among them), so that the four twos with card 1 beat
// whatever the robots hold.
inline std::vector<std::vector<int>> MyLeadDeal() { return DealAround({0, 1, 11, 12, 13, 14, 25, 26, 27, 38, 39, 40, 51}); }
// Chair 3, the seat before mine, leads card 1 alone (it holds no other
// three, nothing of a run or a flush with it, no four of a kind); only it
// holds the two of spades. I hold the other twos and one three of clubs.
inline std::vector<std::vector<int>> RobotLeadsDeal()
{
    std::vector<std::vector<int>> hands(4);
    hands[3] = {1, 39, 5, 6, 7, 18, 19, 20, 21, 31, 32, 33, 34};
    hands[kMyChair] = {26, 14, 0, 13, 8, 9, 10, 11, 12, 22, 23, 24, 25};
    int next = 0;
    for (int id = 0; id < 52; ++id)
        if (!Holds(hands[3], id) && !Holds(hands[kMyChair], id))
            hands[next++ % 2].push_back(id);
    return hands;
}

// A play or pass request as the stand-in received it.
struct TurnRequest {
    int user, chair, forced, mine, type;
    std::vector<int> cards;
};
inline TurnRequest ReadTurn(const Request& r)
{
    TurnRequest t = {IntAt(r.body, 0), IntAt(r.body, 12), IntAt(r.body, 16), IntAt(r.body, 24), 0, {}};
    if (r.id == REQ_PLAY_CARDS) {
        t.type = IntAt(r.body, 80);
        for (int i = 0; i < IntAt(r.body, 100); ++i)
            t.cards.push_back(IntAt(r.body, 104 + 4 * static_cast<size_t>(i)));
    }
    return t;
}

struct RoundScenario : ClientScenario {
    std::vector<int> myHand; // in the order the client lays it out

    explicit RoundScenario(const std::string& config = "turn=3", int lifetimeSeconds = 0)
        : ClientScenario(lifetimeSeconds)
    {
        REQUIRE(server.Command("table-config " + config) == "ok");
    }
    // The next deal: 13 cards for each chair, chair 0 first.
    void Deal(const std::vector<std::vector<int>>& hands)
    {
        REQUIRE(hands.size() == 4);
        std::string command = "table-deal";
        for (const std::vector<int>& hand : hands) {
            REQUIRE(hand.size() == 13);
            for (int id : hand)
                command += " " + std::to_string(id);
        }
        REQUIRE(server.Command(command) == "ok");
        myHand = SortedHand(hands[kMyChair]);
    }
    // Started, entered and dealt: my turn's buttons or another seat's clock.
    void StartRound()
    {
        StartClient();
        EnterWithRobots();
        PressStart();
    }
    // The deal of RobotLeadsDeal started: chair 3 led card 1 and my turn's
    // buttons show.
    void StartAfterRobotLead()
    {
        Deal(RobotLeadsDeal());
        StartRound();
        REQUIRE(WaitVisible(ID_PASS, 20000));
        REQUIRE(WaitVisible(ID_PLAY, 1000));
        const std::vector<std::string> plays = Plays();
        REQUIRE(plays.size() == 1);
        REQUIRE(plays[0] == "3:1:L:L:1");
    }
    RECT PaneRect()
    {
        RECT r;
        REQUIRE(GetClientRect(ToWindow(TablePane()), &r));
        return r;
    }
    // A point on the card in my hand's slot (the hand's rectangle at the
    // bottom centre, the later card on top; the last card shows whole).
    POINT HandPoint(int slot, bool last)
    {
        const RECT pane = PaneRect();
        const int left = pane.right / 2 - 125;
        const int top = pane.bottom - 24 - 110;
        POINT p = {left + MY_HAND_STEP * slot + (last ? 35 : MY_HAND_STEP / 2), top + 60};
        return p;
    }
    // My cards lie in order from slot (13 - n) / 2 on.
    void ClickCard(int card)
    {
        const auto at = std::find(myHand.begin(), myHand.end(), card);
        REQUIRE(at != myHand.end());
        const int index = static_cast<int>(at - myHand.begin());
        const int n = static_cast<int>(myHand.size());
        const POINT p = HandPoint((13 - n) / 2 + index, index == n - 1);
        ClickTable(p.x, p.y);
    }
    // My cards that went out leave my hand.
    void Played(const std::vector<int>& cards)
    {
        for (int card : cards)
            myHand.erase(std::remove(myHand.begin(), myHand.end(), card), myHand.end());
    }
    // A click on a visible button of the table pane, by the mouse.
    void ClickButton(int id)
    {
        REQUIRE(WaitVisible(id));
        RECT r;
        REQUIRE(GetWindowRect(ToWindow(TableControl(id)), &r));
        REQUIRE(hall.Ok("clickat " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2)));
    }
    bool Enabled(int id)
    {
        const std::string w = TableControl(id);
        return !w.empty() && IsWindowEnabled(ToWindow(w)) != 0;
    }
    bool WaitEnabled(int id, bool enabled, DWORD timeoutMs = 5000)
    {
        const DWORD start = GetTickCount();
        while (Enabled(id) != enabled)
            if (GetTickCount() - start > timeoutMs)
                return false;
            else
                Sleep(20);
        return true;
    }
    // Presses the play button once it is enabled; my turns once this play
    // went out, and when that was seen.
    // The times of the click and of the request seen at the stand-in: a
    // bound from below counts from the click, one from above from the request.
    std::vector<TurnRequest> PressPlay(DWORD* clickedAt = nullptr, DWORD* seenAt = nullptr);
    // My plays and passes (requests 221080 and 223000) in the order sent.
    std::vector<TurnRequest> Turns()
    {
        std::vector<TurnRequest> out;
        for (const Request& r : Requests())
            if (r.id == REQ_PLAY_CARDS || r.id == REQ_PASS) {
                out.push_back(ReadTurn(r));
                if (r.id == REQ_PASS)
                    out.back().type = -1;
            }
        return out;
    }
    std::vector<TurnRequest> WaitTurns(size_t count, DWORD timeoutMs = 10000, DWORD pollMs = 100)
    {
        const DWORD start = GetTickCount();
        std::vector<TurnRequest> got;
        while ((got = Turns()).size() < count && GetTickCount() - start < timeoutMs)
            Sleep(pollMs);
        return got;
    }
    // The stand-in's plays of a round: "CHAIR:TYPE:BEATS:REVERSE:IDS" each.
    std::vector<std::string> Plays(int round = 1)
    {
        std::vector<std::string> words = Words(server.Command("table-plays " + std::to_string(round)));
        REQUIRE(words.size() >= 2);
        return std::vector<std::string>(words.begin() + 2, words.end());
    }
    // "0" when the stand-in booked no fault, else the count and the faults.
    std::string Faults()
    {
        const std::string answer = server.Command("table-faults");
        return answer.compare(0, 5, "ok 0 ") == 0 || answer == "ok 0" ? "0" : answer;
    }
    // "ok ROUND OVER CURRENT LEAD"
    std::vector<std::string> RoundState() { return Words(server.Command("table-round")); }
    // The result dialog of the table pane, "" while none shows.
    std::string ResultDialog()
    {
        const auto list = hall.Child(TablePane(), ID_RESULT_LIST);
        if (list.window.empty() || !Visible(list.window))
            return "";
        return std::to_string(reinterpret_cast<UINT_PTR>(GetParent(ToWindow(list.window))));
    }
    std::string WaitResultDialog(DWORD timeoutMs)
    {
        const DWORD start = GetTickCount();
        std::string dialog;
        while ((dialog = ResultDialog()).empty() && GetTickCount() - start < timeoutMs)
            Sleep(100);
        return dialog;
    }
    bool WaitResultGone(DWORD timeoutMs)
    {
        const DWORD start = GetTickCount();
        while (!ResultDialog().empty())
            if (GetTickCount() - start > timeoutMs)
                return false;
            else
                Sleep(50);
        return true;
    }
    void PressResultOk(const std::string& dialog)
    {
        RECT r;
        REQUIRE(GetWindowRect(ToWindow(hall.Child(dialog, IDOK).window), &r));
        REQUIRE(hall.Ok("clickat " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2)));
    }
    // The first picture of the table whose rectangle differs from before's
    // (the box where it does, empty when none came in time) and when it came.
    RECT WaitChange(const CPixels& before, const RECT& within, const std::string& name, DWORD timeoutMs = 5000,
        DWORD* when = nullptr);
    // One round from the start button to its result in automatic play,
    // switched on by its button; the result dialog's window.
    std::string PlayRoundAutomatically()
    {
        PressStart();
        ClickButton(ID_AUTO_ON);
        REQUIRE(WaitVisible(ID_AUTO_OFF, 5000));
        const std::string dialog = WaitResultDialog(90000);
        REQUIRE_FALSE(dialog.empty());
        return dialog;
    }
};

inline RECT Rect(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }
inline bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Where two pictures differ inside a rectangle: their bounding box, empty
// when they agree.
inline RECT DifferenceBox(const CPixels& a, const CPixels& b, const RECT& within)
{
    RECT box = {within.right, within.bottom, within.left, within.top};
    for (int y = std::max(0L, within.top); y < within.bottom && y < a.height && y < b.height; ++y)
        for (int x = std::max(0L, within.left); x < within.right && x < a.width && x < b.width; ++x) {
            const size_t i = static_cast<size_t>(y) * a.width + x;
            const size_t j = static_cast<size_t>(y) * b.width + x;
            if ((a.bgra[i] & 0xFFFFFF) != (b.bgra[j] & 0xFFFFFF)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
    return box;
}

inline RECT RoundScenario::WaitChange(const CPixels& before, const RECT& within, const std::string& name,
    DWORD timeoutMs, DWORD* when)
{
    const DWORD start = GetTickCount();
    RECT box;
    CPixels now;
    do {
        now = Picture(TablePane());
        box = DifferenceBox(before, now, within);
        if (when)
            *when = GetTickCount();
    } while (Empty(box) && GetTickCount() - start < timeoutMs);
    CHECK(SavePng(now, TestOutputPath(name.c_str())));
    return box;
}

inline std::vector<TurnRequest> RoundScenario::PressPlay(DWORD* clickedAt, DWORD* seenAt)
{
    const size_t before = Turns().size();
    REQUIRE(WaitEnabled(ID_PLAY, true));
    if (clickedAt)
        *clickedAt = GetTickCount();
    ClickButton(ID_PLAY);
    std::vector<TurnRequest> turns = WaitTurns(before + 1, 5000, 10);
    if (seenAt)
        *seenAt = GetTickCount();
    REQUIRE(turns.size() == before + 1);
    return turns;
}
} // namespace client
