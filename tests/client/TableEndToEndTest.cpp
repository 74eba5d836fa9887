// The card table of the real client, as a player at chair 2 sees it: after
// the deal, rebuilt from a status record (resumed and watching), the frame's
// columns and rows, and the settings file after exit.
#include "game/RiloRecords.h"
#include "tests/client/TableScenario.h"

#include <algorithm>

using namespace client;

namespace {
const int kDealChair = 0;

// My 13 cards (chair 2, holding card 1, so I lead the first turn): ranks
// run from 1 (the lowest) to 13 (the highest), suit = id / 13.
const std::vector<int> kMine = {1, 14, 27, 40, 2, 15, 28, 5, 6, 7, 20, 12, 13};
// The same hand high to low (rank, then suit, descending) and low to high.
const std::vector<int> kHighToLow = {13, 12, 20, 7, 6, 5, 28, 15, 2, 40, 27, 14, 1};
const std::vector<int> kLowToHigh = {1, 14, 27, 40, 2, 15, 28, 5, 6, 7, 20, 12, 13};

// The deal: mine at chair 2, the other cards dealt round the other chairs.
std::string DealCommand()
{
    std::vector<int> chairs[4];
    chairs[2] = kMine;
    const int others[3] = {0, 1, 3};
    int next = 0;
    for (int id = 0; id < 52; ++id)
        if (std::find(kMine.begin(), kMine.end(), id) == kMine.end())
            chairs[others[next++ % 3]].push_back(id);
    std::string command = "table-deal";
    for (const std::vector<int>& hand : chairs)
        for (int id : hand)
            command += " " + std::to_string(id);
    return command;
}

int Digits(int n) { return n < 10 ? 1 : 1 + Digits(n / 10); }

// The clock shows its seconds, or a second or two less on a slow machine.
bool ClockNear(int shown, int seconds) { return shown <= seconds && shown >= seconds - 2; }

struct TableShot : ClientScenario {
    CClientCopy copy;
    CPixels shot;
    int W = 0, H = 0;

    void Start(bool watcher = false) { StartFrame(FullRecord(watcher, 0), copy.Exe()); }
    CPixels Take(const std::string& name)
    {
        shot = ShotTable(name);
        W = shot.width;
        H = shot.height;
        return shot;
    }
    RECT ControlRect(int id)
    {
        RECT r = {};
        HWND pane = ToWindow(TablePane());
        REQUIRE(GetWindowRect(ToWindow(TableControl(id)), &r));
        MapWindowPoints(nullptr, pane, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    void CheckControlAt(int id, int x, int y, int w, int h)
    {
        INFO("control " << id);
        REQUIRE(Visible(TableControl(id)));
        const RECT r = ControlRect(id);
        CHECK(r.left == x);
        CHECK(r.top == y);
        CHECK(r.right - r.left == w);
        CHECK(r.bottom - r.top == h);
    }

    // Cloth where nothing lies: between the left hand and the middle.
    void CheckCloth()
    {
        const CPixels cloth = FilePicture(copy.folder + "skins\\skin1\\tablecloth.bmp");
        const RECT free = {120, 120, 300, 280};
        CHECK(ClothMismatches(shot, free, cloth) == 0);
    }
    // The four plates at their places: the name and the number of cards,
    // centred, in the highlight colour on the table colour. Mine is the
    // watched chair's for a watcher (the hall seats nobody there in these
    // scenarios: no name).
    void CheckPlates(int cards, const char* mine = "Tester")
    {
        const char* names[4] = {"Robot3", "Robot0", "Robot1", mine}; // chairs 3, 0, 1 and mine
        const POINT at[4] = {{0, H / 2 - 130}, {W / 2 - 110, 0}, {W - 24, H / 2 - 130}, {W / 2 - 110, H - 24}};
        for (int seat = 0; seat < 4; ++seat) {
            INFO("seat " << seat);
            const std::string text = std::string(names[seat]) + "(" + std::to_string(cards) + ")";
            const CPixels want = ExpectedPlate(seat, text, kTableColour, kHighlight);
            CHECK(Mismatches(shot, at[seat].x, at[seat].y, want) == 0);
        }
    }
    // My 13 cards in one row at the bottom, in this order, face up (or my
    // backs when I watch); each shows its left strip under the next card.
    void CheckMyHand(const std::vector<int>& order, bool faceUp)
    {
        const CPixels mask = CardPicture(28597);
        const CPixels back = CardPicture(28788);
        for (int i = 0; i < 13; ++i) {
            INFO("card " << i);
            const CPixels face = faceUp ? CardPicture(28600 + order[i]) : back;
            CHECK(MaskedMismatches(shot, W / 2 - 125 + 15 * i, H - 24 - 110 + 14, face, mask, i == 12 ? 71 : 15) == 0);
        }
    }
    // The three backs stacks, each a tight stack of 13 whose top card lies
    // whole at the end of its hand rectangle.
    void CheckBacks()
    {
        const int e = 12 * 2 + 50;
        const struct {
            UINT back, mask;
            int x, y;
        } top[3] = {{28789, 28598, 24, H / 2 - e / 2 - 20 + 24},
            {28790, 28599, W / 2 - (12 * 2 + 71) / 2 + 10, 24},
            {28791, 28598, W - 24 - 68, H / 2 - e / 2 - 20}};
        for (int seat = 0; seat < 3; ++seat) {
            INFO("seat " << seat);
            const CPixels back = CardPicture(top[seat].back);
            CHECK(MaskedMismatches(shot, top[seat].x, top[seat].y, back, CardPicture(top[seat].mask), back.width) == 0);
            // The cards under it show their edges beyond it, not the cloth.
            const RECT under = seat == 0 ? RECT{24, top[seat].y - 24, 92, top[seat].y - 2}
                : seat == 1 ? RECT{top[seat].x + 52, 24, top[seat].x + 74, 92}
                : RECT{top[seat].x, top[seat].y + 52, top[seat].x + 68, top[seat].y + 74};
            CHECK(shot.CountOtherThan(under, shot.At(0, H / 2)) > 0);
        }
    }
    // The clock at a seat's place (0 left, 1 top, 2 right, 3 me).
    int ClockAt(int seat)
    {
        const POINT at[4] = {{102, H / 2 - 32}, {W / 2 - 110 + 95, 102}, {W - 132, H / 2 - 32}, {W / 2 - 177, H - 180}};
        return ClockValue(shot, at[seat].x, at[seat].y, ProgramPicture(copy.Exe(), IDB_CLOCK_DIGITS));
    }
    // The badge at the top left: the label, the digits of the base score
    // and the second label after them.
    void CheckBadge(int base)
    {
        const CPixels labels = ProgramPicture(copy.Exe(), IDB_BADGE_LABELS);
        const CPixels digits = ProgramPicture(copy.Exe(), IDB_BADGE_DIGITS);
        const int n = Digits(base);
        CHECK(KeyedMismatches(shot, 3, 6, labels, 0, 40, 17, kWhiteKey) == 0);
        CHECK(KeyedMismatches(shot, 12 * n + 30, 6, labels, 40, 34, 17, kWhiteKey) == 0);
        int value = base;
        for (int k = 0; k < n; ++k, value /= 10) {
            INFO("digit " << k);
            CHECK(KeyedMismatches(shot, 12 * n + 24 - 12 * k, 4, digits, 30 * (value % 10), 13, 21, kWhiteKey) == 0);
        }
    }
    // The automatic-play button bottom left and the sort and suit buttons
    // bottom right; for a watcher none of them.
    void CheckCornerButtons(bool shown, int sortMode)
    {
        if (!shown) {
            for (int id : {1087, 1088, 1075, 1076, 1077, 1072}) {
                INFO("control " << id);
                CHECK_FALSE(Visible(TableControl(id)));
            }
            return;
        }
        CheckControlAt(1087, 0, H - 28, 61, 28);
        CheckControlAt(sortMode == 1 ? 1076 : 1075, W - 77, H - 27, 24, 24);
        CHECK_FALSE(Visible(TableControl(sortMode == 1 ? 1075 : 1076)));
        CheckControlAt(1077, W - 53, H - 27, 24, 24);
        CheckControlAt(1072, W - 29, H - 27, 24, 24);
    }
    // Dealt with my hand, the clock of my first turn on my seat.
    void DealAndWait(int base)
    {
        REQUIRE(server.Command("table-config first-turn=30 turn=30 base=" + std::to_string(base)) == "ok");
        REQUIRE(server.Command(DealCommand()) == "ok");
        EnterWithRobots();
        PressStart();
        REQUIRE(WaitVisible(ID_PASS, 15000));
    }
    void CloseAndWaitExit()
    {
        REQUIRE(hall.Ok("close " + frame));
        const DWORD start = GetTickCount();
        std::string exited;
        while ((exited = hall.Command("exited " + pid)) == "ok running" && GetTickCount() - start < 15000) {
            const std::string box = WaitBox(200);
            if (!box.empty())
                hall.Ok("click " + hall.Child(box, IDOK).window);
        }
        REQUIRE(exited != "ok running");
    }
    // A player's table with 13 cards a seat and base score 5, the clock on
    // the seat with its seconds (or a second or two less on a slow machine).
    void CheckPlayersTable(const std::string& name, int clockSeat, int seconds)
    {
        Take(name);
        CheckCloth();
        CheckPlates(13);
        CheckMyHand(kHighToLow, true);
        CheckBacks();
        const int clock = ClockAt(clockSeat);
        INFO("the clock shows " << clock);
        CHECK(ClockNear(clock, seconds));
        CheckBadge(5);
        CheckCornerButtons(true, 0);
    }
    void CheckGameSet(const std::string& want)
    {
        std::string keys;
        for (const std::string& line : IniSection(copy.ReadIni(), "GAMESET"))
            keys += line + " ";
        INFO(copy.ReadIni());
        CHECK(keys == want);
    }
};

TableStatusRecord ResumedStatus(bool watching, int seconds)
{
    TableStatusRecord r = {};
    r.nRound = 1;
    r.nBaseScore = 5;
    r.nCurrentChair = 0; // the top seat for chair 2
    r.dwStatus = 0x101;
    r.nDealChair = kDealChair;
    r.nFirstPlayer = 2;
    r.nTurnSeconds = seconds;
    r.nStatusValue1 = 4;
    r.nStatusValue2 = 2;
    r.nLastPlayChair = -1;
    std::fill(r.anLastPlay, r.anLastPlay + RILO_HAND, -1);
    std::fill(r.anCardsLeft, r.anCardsLeft + RILO_SEATS, 13);
    for (int i = 0; i < RILO_HAND; ++i)
        r.anOwnCards[i] = watching ? -1 : kMine[i];
    r.nSoloChair = -1;
    for (int c = 0; c < RILO_SEATS; ++c) {
        r.aSeat[c].nChair = c;
        r.aSeat[c].nMinusOne = -1;
        r.aSeat[c].nFinishOrder = 255;
    }
    return r;
}

// The enter request (200110) answered with the table's status.
void AnswerEnterWith(TableShot& s, const TableStatusRecord& record)
{
    std::vector<BYTE> bytes(RILO_TABLE_STATUS_SIZE);
    REQUIRE(WriteTableStatus(record, bytes.data(), RILO_TABLE_STATUS_SIZE) == RILO_TABLE_STATUS_SIZE);
    REQUIRE(s.server.Command("rule 200110 reply 200500 " + HexOf(bytes)) == "ok");
}
} // namespace

TEST_CASE("After the deal the table shows plates, my sorted hand, the backs, the clock, the badge and the buttons")
{
    TableShot s;
    REQUIRE(s.copy.ReadIni().empty()); // a first run
    s.Start();
    s.DealAndWait(5);
    s.CheckPlayersTable("client_dealt_table", 3, 30);
    // The deal ended with the clock running: it counts down.
    const int first = s.ClockAt(3);
    const DWORD start = GetTickCount();
    while (s.ClockAt(3) >= first && GetTickCount() - start < 5000) {
        Sleep(200);
        s.shot = s.ShotTable("client_dealt_table_later");
    }
    CHECK(s.ClockAt(3) < first);
    CHECK(s.ClockAt(3) > 0);
    CHECK(s.server.Command("table-faults") == "ok 0 ");

    SUBCASE("the frame's columns and rows at a screen width of 1024, and a resize re-lays the buttons")
    {
        HWND pane = ToWindow(s.TablePane());
        HWND outer = GetParent(pane);
        RECT paneRect, outerRect;
        REQUIRE(GetWindowRect(pane, &paneRect));
        REQUIRE(GetWindowRect(outer, &outerRect));
        CHECK(paneRect.right - paneRect.left == 798);
        CHECK(paneRect.left == outerRect.left); // column 0 from 1 to 797
        const std::string right = s.hall.Child(s.frame, ID_RIGHT).window;
        RECT rightRect;
        REQUIRE(GetWindowRect(ToWindow(right), &rightRect));
        CHECK(rightRect.left >= paneRect.right); // the bar between the columns
        const int heights[3] = {50, 160, 200};
        for (int row = 0; row < 3; ++row) {
            INFO("row " << row);
            RECT r;
            REQUIRE(GetWindowRect(ToWindow(s.hall.Child(right, 0xE900 + 16 * row).window), &r));
            CHECK(r.bottom - r.top == heights[row] + 2);
        }
        RECT last;
        REQUIRE(GetWindowRect(ToWindow(s.hall.Child(right, 0xE930).window), &last));
        CHECK(last.bottom - last.top > 100);

        HWND frame = ToWindow(s.frame);
        CHECK(IsZoomed(frame)); // shown maximised
        ShowWindow(frame, SW_RESTORE);
        CHECK_FALSE(IsZoomed(frame));
        REQUIRE(SetWindowPos(frame, nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_NOACTIVATE));
        RECT client;
        const DWORD start = GetTickCount();
        do {
            Sleep(50);
            REQUIRE(GetClientRect(pane, &client));
        } while (client.bottom == s.H && GetTickCount() - start < 5000);
        const int w = client.right, h = client.bottom;
        REQUIRE(h != s.H);
        const DWORD moved = GetTickCount();
        while (s.ControlRect(1072).left != w - 29 && GetTickCount() - moved < 5000)
            Sleep(50);
        s.W = w;
        s.H = h;
        s.CheckControlAt(ID_PASS, w / 2 - 81, h - 184, 71, 30);
        s.CheckControlAt(ID_PLAY, w / 2 + 10, h - 184, 71, 30);
        s.CheckCornerButtons(true, 0);
        s.Take("client_table_resized");
    }
    SUBCASE("Rilo.ini holds the six settings in their order after exit, the banker colour's default on a first run")
    {
        s.CloseAndWaitExit();
        s.CheckGameSet("BankerColor=16512 Silence=0 SelectSame=0 RejectKanPaiAsk=0 SilenceForPass=0 SortFlag=0 ");
    }
}

TEST_CASE("Sorting low to high from Rilo.ini, and the badge of a four-digit base score")
{
    TableShot s;
    s.copy.WriteIni("[GAMESET]\r\nBankerColor=255\r\nSilence=1\r\nSelectSame=1\r\nRejectKanPaiAsk=1\r\n"
                    "SilenceForPass=1\r\nSortFlag=1\r\n");
    s.Start();
    s.DealAndWait(1234);
    s.Take("client_dealt_low_to_high");
    s.CheckMyHand(kLowToHigh, true);
    s.CheckBadge(1234);
    s.CheckCornerButtons(true, 1);
    s.CloseAndWaitExit();
    s.CheckGameSet("BankerColor=255 Silence=1 SelectSame=1 RejectKanPaiAsk=1 SilenceForPass=1 SortFlag=1 ");
}

TEST_CASE("A table rebuilt from the status record of the enter reply")
{
    TableShot s;
    const int seconds = 17;
    SUBCASE("a resumed player in play: the same table, the clock with the record's seconds on the top seat")
    {
        AnswerEnterWith(s, ResumedStatus(false, seconds));
        s.Start();
        s.EnterWithRobots();
        REQUIRE(s.WaitVisible(1087, 10000));
        s.CheckPlayersTable("client_resumed_table", 1, seconds);
        CHECK_FALSE(s.Visible(s.TableControl(ID_START)));
    }
    SUBCASE("a watcher: the watched hand face down, no sort or automatic-play buttons")
    {
        AnswerEnterWith(s, ResumedStatus(true, seconds));
        s.Start(true);
        EnterSetup watching;
        watching.watcher = true;
        s.EnterWithRobots(watching);
        const DWORD start = GetTickCount();
        do {
            Sleep(100);
            s.Take("client_watched_table");
        } while (s.ClockAt(1) < 0 && GetTickCount() - start < 10000);
        s.CheckPlates(13, "");
        s.CheckMyHand(kHighToLow, false);
        s.CheckBacks();
        CHECK(ClockNear(s.ClockAt(1), seconds));
        s.CheckCornerButtons(false, 0);
        CHECK_FALSE(s.Visible(s.TableControl(ID_START)));
    }
}

TEST_CASE("A failed start still writes the six settings")
{
    TableShot s;
    // The version check refused: the start fails before any window.
    REQUIRE(s.server.Command("rule 201001 reply 1010 -") == "ok");
    s.Scenario::Start(s.FullRecord(false, 0), s.copy.Exe());
    const std::string box = s.WaitBox(20000);
    if (!box.empty())
        s.hall.Ok("click " + s.hall.Child(box, IDOK).window);
    CHECK(s.WaitExit(20000) != "running");
    s.CheckGameSet("BankerColor=16512 Silence=0 SelectSame=0 RejectKanPaiAsk=0 SilenceForPass=0 SortFlag=0 ");
}

