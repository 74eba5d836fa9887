// The card-table pane on real windows at 796 x 720, driven as the client
// drives it: the game's connection to the server stand-in on 127.0.0.1 with
// its table of robots, every notification through the game's handler, the
// user's clicks posted as mouse messages. Read back by screenshots at the
// table's coordinates and by the requests the stand-in received.
#include "framework/GameApp.h"
#include "framework/ResourceLibrary.h"
#include "game/Connection.h"
#include "game/GameNotifications.h"
#include "game/NotifyHandler.h"
#include "game/TableView.h"
#include "resources/resource.h"
#include "tests/net/NetWin32Support.h"
#include "tests/net/StandIn.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace nettest;

namespace {
const int kW = 796;
const int kH = 720;
const COLORREF kCloth = 0x004000;
const char kMachine[] = "00aa11bb22cc33dd44ee55ff6677889";
const int kMyChair = 2, kMyUser = 42, kRoom = 3, kTable = 5;
// The lowest cards, card 1 among them: I lead the first turn.
const int kMyCards[RILO_HAND] = {1, 14, 27, 40, 2, 15, 28, 41, 3, 16, 29, 42, 4};

class CTestApp : public CGameApp {
public:
    CTestApp() : CGameApp("RiloTableViewTest", 31368, 2, 0) {}
    CGameNotifyHandler* GetNotifyHandler() override { return &m_handler; }
    CGameConnection* GetConnection() override { return pConnection; }
    BYTE* GetTableStatus() override { return status; }
    void GetMachineId(char* out) override { std::strcpy(out, kMachine); }
    void PlayGameSound(int nSoundId, int nFlag) override { sounds.push_back(nSoundId); }
    HandOffRecord& HandOff() { return m_handOff; }

    CConnection* pConnection = nullptr;
    BYTE status[RILO_TABLE_STATUS_SIZE] = {};
    std::vector<int> sounds;

private:
    CNotifyHandler m_handler;
};
CTestApp g_app;

// The main window: a frame whose only pane is the table, 796 x 720.
class CTestFrame : public CWnd, public IGameFramePanes {
public:
    BOOL Make()
    {
        if (!CreateEx(0, nullptr, "table test", WS_POPUP | WS_CLIPCHILDREN, 0, 0, kW, kH, nullptr, nullptr))
            return FALSE;
        ShowWindow(SW_SHOWNOACTIVATE);
        CTableView* table = new CTableView;
        // The pane deletes itself with its window.
        // The form view grows by a pixel on each side, as in the frame's column.
        if (!table->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(1, 1, kW - 1, kH - 1), this, 1)) {
            delete table;
            return FALSE;
        }
        m_pTable = table;
        table->SendMessage(WM_INITIALUPDATE);
        return TRUE;
    }
    IGameTablePane* GetTableView() override { return m_pOther ? m_pOther : static_cast<IGameTablePane*>(m_pTable); }
    IGameChatPane* GetChatView() override { return nullptr; }
    IGamePlayerPane* GetPlayerView() override { return nullptr; }
    void SetInGame(BOOL) override {}
    BOOL StartNotifyDownload() override { return FALSE; }

    CTableView* m_pTable = nullptr;
    // Another table pane handed out instead, when set.
    IGameTablePane* m_pOther = nullptr;
};

// A table pane that is not the game's.
class CPlainTablePane : public CGameTableView {
public:
    CPlainTablePane() : CGameTableView(IDD_TABLE_VIEW) {}
};

// Dispatches window messages; the connection's records for this thread
// are kept in arrival order instead.
void Pump(std::vector<Posted>& arrived)
{
    MSG msg;
    while (PeekMessageA(&msg, reinterpret_cast<HWND>(-1), WM_NET_MESSAGE, WM_NET_MESSAGE, PM_REMOVE)) {
        NetSourceInfo* info = reinterpret_cast<NetSourceInfo*>(msg.wParam);
        NetMessage* message = reinterpret_cast<NetMessage*>(msg.lParam);
        // The same number without records comes at the window's end: not ours.
        if (!info || !message)
            continue;
        Posted p;
        p.info = *info;
        p.id = message->header[1];
        p.length = message->length;
        p.nullData = message->data == nullptr;
        p.data.assign(message->data, message->data + (message->data ? message->length : 0));
        FreeNetMessage(message);
        delete message;
        delete info;
        arrived.push_back(p);
    }
    while (PeekMessageA(&msg, nullptr, 0, WM_NET_MESSAGE - 1, PM_REMOVE)
        || PeekMessageA(&msg, nullptr, WM_NET_MESSAGE + 1, 0xFFFF, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool PumpUntil(std::vector<Posted>& arrived, const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        Pump(arrived);
        if (done())
            return true;
        if (GetTickCount() - start > timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// A click of the left button at a point of the window's client area.
void Click(HWND window, int x, int y)
{
    const LPARAM at = MAKELPARAM(x, y);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(window, WM_LBUTTONUP, 0, at);
}

void ClickButton(CTableView* table, UINT id)
{
    CWnd* button = table->GetDlgItem(id);
    REQUIRE(button != nullptr);
    CRect r;
    button->GetClientRect(&r);
    Click(button->GetSafeHwnd(), r.Width() / 2, r.Height() / 2);
}

CPixels LibraryBitmap(UINT id)
{
    HBITMAP bitmap = nullptr;
    REQUIRE(LoadLibraryBitmaps(RILO_CARD_LIBRARY, &id, 1, &bitmap));
    CPixels out;
    REQUIRE(PixelsOfBitmap(bitmap, out));
    DeleteObject(bitmap);
    return out;
}

CPixels ProgramBitmap(UINT id)
{
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    REQUIRE(bitmap != nullptr);
    CPixels out;
    REQUIRE(PixelsOfBitmap(bitmap, out));
    DeleteObject(bitmap);
    return out;
}

int CountMismatches(const CPixels& table, int x, int y, const CPixels& picture, int sx, int sy, int w, int h,
    COLORREF key = CLR_INVALID)
{
    int bad = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const COLORREF want = picture.At(sx + i, sy + j);
            const COLORREF got = table.At(x + i, y + j);
            bad += (key != CLR_INVALID && want == key) ? (got != kCloth) : (got != want);
        }
    return bad;
}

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

// The client at chair 2 of the stand-in's table, its main window and its
// table pane, entered into the game.
struct CTableClient {
    CStandIn server;
    CConnection net{&g_app};
    CTestFrame frame;
    CTableView* table = nullptr;
    std::vector<Posted> arrived;
    size_t handled = 0;

    CTableClient()
    {
        HandOffRecord& me = g_app.HandOff();
        me = {};
        me.roomId = kRoom;
        me.tableNo = kTable;
        me.chairNo = kMyChair;
        me.userId = kMyUser;
        me.watcher = 0;
        HallTables& tables = g_app.GetTables();
        const char* const names[RILO_SEATS] = {"north", "east", "me", "west"};
        for (int chair = 0; chair < RILO_SEATS; ++chair) {
            tables.seated[chair] = {};
            tables.seated[chair].userId = chair == kMyChair ? kMyUser : 9000 + chair; // the stand-in's robots
            std::strcpy(tables.seated[chair].name, names[chair]);
        }
        g_app.sounds.clear();
        StartNetworking();
        MakeQueue();
        REQUIRE(server.StartWithProductKey("table", 90));
        net.SetCipherKey();
        net.SetEventThread(GetCurrentThreadId());
        int kind = 0;
        REQUIRE(net.Connect("", "127.0.0.1", server.Port(), &kind));
        REQUIRE(server.Command("session 1 5000") == "ok 1");
        REQUIRE(server.Ok(Deal()));
        g_app.pConnection = &net;

        REQUIRE(frame.Make());
        g_app.m_pMainWnd = &frame;
        table = frame.m_pTable;
        REQUIRE(table->GetWidth() == kW);
        REQUIRE(table->GetHeight() == kH);
        REQUIRE(table->LoadCards(RILO_CARD_LIBRARY));
        table->Controller().OnGameEntered();
        Pump(arrived);
    }
    ~CTableClient()
    {
        g_app.pConnection = nullptr;
        net.Close();
        if (frame.GetSafeHwnd())
            frame.DestroyWindow();
        g_app.m_pMainWnd = nullptr;
        Pump(arrived);
    }

    // Hands each notification that arrived to the game's handler, in order,
    // until one with the code went through.
    bool HandleUntil(DWORD code, DWORD timeoutMs)
    {
        bool seen = false;
        PumpUntil(arrived, [&] {
            while (!seen && handled < arrived.size()) {
                const Posted& p = arrived[handled++];
                g_app.GetNotifyHandler()->OnNotification(static_cast<int>(p.id), p.data.data(),
                    static_cast<int>(p.data.size()));
                seen = p.id == code;
            }
            return seen;
        }, timeoutMs);
        return seen;
    }
    CPixels Screen()
    {
        PumpUntil(arrived, [] { return false; }, 100);
        CPixels out;
        REQUIRE(CaptureClient(table->GetSafeHwnd(), out));
        return out;
    }
    // The point of my hand's slot: the middle of its visible strip.
    CPoint CardPoint(int slot) const { return CPoint(273 + 15 * slot + 7, 650); }
    int SlotOf(int card)
    {
        for (int slot = 0; slot < RILO_HAND; ++slot)
            if (table->Area().GetHandSlot(SEAT_ME, slot).card == card)
                return slot;
        return -1;
    }
};

bool IsWithin(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

RECT WindowRectIn(CTableView* table, UINT id)
{
    CRect r;
    table->GetDlgItem(id)->GetWindowRect(&r);
    table->ScreenToClient(&r);
    return r;
}
} // namespace

TEST_CASE("The table's pictures come with the message the pane posts itself while it is made, not before")
{
    std::vector<Posted> arrived;
    CTestFrame frame;
    REQUIRE(frame.Make()); // made and initially updated, as the frame makes it before it shows
    CTableView* table = frame.m_pTable;
    CHECK_FALSE(table->Painter().HasPictures());
    Pump(arrived);
    CHECK(table->Painter().HasPictures());
    // A skin applied later keeps them.
    table->LoadSkin();
    CHECK(table->Painter().HasPictures());
    frame.DestroyWindow();
    Pump(arrived);
}

TEST_CASE("Start pressed, the round start through the handler deals and paints; clicks select; play goes to the server")
{
    CTableClient c;
    CTableView* table = c.table;
    // Entered as a player: the start button, nothing else.
    REQUIRE(table->IsButtonVisible(IDC_TABLE_START));
    CHECK_FALSE(table->IsButtonVisible(IDC_TABLE_PLAY));
    ClickButton(table, IDC_TABLE_START);
    REQUIRE(c.HandleUntil(NTF_ROUND_START, 10000));
    CHECK_FALSE(table->IsDealing());

    // The deal: 52 steps, my 13 cards each with the deal sound, then the
    // end-of-deal sound; play is running with the clock.
    CHECK(std::count(g_app.sounds.begin(), g_app.sounds.end(), 2000) == 13);
    CHECK(std::count(g_app.sounds.begin(), g_app.sounds.end(), 2009) == 1);
    CHECK(table->GetGameClockId() != 0);
    CHECK(table->State().IsInPlay());

    const CPixels shot = c.Screen();
    SavePng(shot, TestOutputPath("table_view_dealt"));
    CHECK(shot.At(150, 100) == kCloth);
    CHECK(shot.At(600, 450) == kCloth);

    // My 13 cards in one row at the bottom, high to low by rank (sort flag
    // 0), each strip the card's face from the card library.
    int previousRank = 99;
    for (int i = 0; i < 13; ++i) {
        CAPTURE(i);
        const int card = table->Area().GetHandSlot(SEAT_ME, i).card;
        CHECK(std::find(kMyCards, kMyCards + RILO_HAND, card) != kMyCards + RILO_HAND);
        CHECK(card % 13 <= previousRank);
        previousRank = card % 13;
        const int width = i == 12 ? 71 : 15;
        CHECK(CountMismatches(shot, 273 + 15 * i, 610, LibraryBitmap(28600 + card), 0, 10, width, 70) == 0);
    }
    // The three backs stacks, each with its last card whole.
    CHECK(CountMismatches(shot, 24, 303 + 24 + 5, LibraryBitmap(28789), 0, 5, 68, 40) == 0);
    CHECK(CountMismatches(shot, 361 + 5, 24, LibraryBitmap(28790), 5, 0, 40, 68) == 0);
    CHECK(CountMismatches(shot, 704, 303 + 5, LibraryBitmap(28791), 0, 5, 68, 40) == 0);

    // The clock "30" on my seat (I lead), digits from bitmap 160.
    ClockDigit digits[2];
    REQUIRE(table->Seats().GetClockDigits(digits));
    CHECK(table->GetClockSeat() == SEAT_ME);
    CHECK(table->GetClockSeconds() >= 29);
    const CPixels strip = ProgramBitmap(160);
    if (table->GetClockSeconds() == 30) {
        CHECK(digits[0].nSourceX == 13 * 3);
        CHECK(digits[1].nSourceX == 0);
        for (const ClockDigit& d : digits)
            CHECK(CountMismatches(shot, d.at.x, d.at.y, strip, d.nSourceX, 0, 13, 23, RGB(0, 255, 0)) == 0);
    }
    // The badge top left: its label from bitmap 271.
    CHECK(CountMismatches(shot, 3, 6, ProgramBitmap(271), 0, 0, 33, 17, RGB(255, 255, 255)) == 0);

    // Buttons: automatic play bottom left, the sort buttons bottom right,
    // pass and play above my hand; the start button gone.
    const RECT bottomLeft = {0, kH - 40, 100, kH};
    const RECT bottomRight = {kW - 100, kH - 40, kW, kH};
    CHECK(table->IsButtonVisible(IDC_TABLE_AUTO_ON));
    CHECK(IsWithin(bottomLeft, WindowRectIn(table, IDC_TABLE_AUTO_ON)));
    for (UINT id : {IDC_TABLE_LOW_TO_HIGH, IDC_TABLE_BY_GROUP_SIZE, IDC_TABLE_NEXT_SUIT}) {
        CAPTURE(id);
        CHECK(table->IsButtonVisible(id));
        CHECK(IsWithin(bottomRight, WindowRectIn(table, id)));
    }
    CHECK_FALSE(table->IsButtonVisible(IDC_TABLE_HIGH_TO_LOW));
    CHECK_FALSE(table->IsButtonVisible(IDC_TABLE_START));
    REQUIRE(table->IsButtonVisible(IDC_TABLE_PLAY));
    CHECK(table->IsButtonVisible(IDC_TABLE_PASS));
    CHECK_FALSE(table->IsButtonEnabled(IDC_TABLE_PASS)); // I lead
    CHECK_FALSE(table->IsButtonEnabled(IDC_TABLE_PLAY)); // nothing selected

    // A click on card 14 selects it, but a first lead without card 1 is
    // refused: play stays disabled. A second click unselects it; card 1
    // alone may be played.
    const int slot14 = c.SlotOf(14);
    const int slot1 = c.SlotOf(1);
    REQUIRE(slot14 >= 0);
    REQUIRE(slot1 >= 0);
    Click(table->GetSafeHwnd(), c.CardPoint(slot14).x, c.CardPoint(slot14).y);
    REQUIRE(PumpUntil(c.arrived, [&] { return table->Area().IsSelected(SEAT_ME, slot14) != FALSE; }, 2000));
    CHECK_FALSE(table->IsButtonEnabled(IDC_TABLE_PLAY));
    const CPixels raised = c.Screen();
    SavePng(raised, TestOutputPath("table_view_selected"));
    // The selected card stands 14 pixels higher: cloth left where it lay.
    CHECK(CountMismatches(raised, 273 + 15 * slot14, 610 - 14, LibraryBitmap(28600 + 14), 0, 10, 15, 70) == 0);
    Click(table->GetSafeHwnd(), c.CardPoint(slot14).x, c.CardPoint(slot14).y);
    REQUIRE(PumpUntil(c.arrived, [&] { return !table->Area().IsSelected(SEAT_ME, slot14); }, 2000));
    Click(table->GetSafeHwnd(), c.CardPoint(slot1).x, c.CardPoint(slot1).y);
    REQUIRE(PumpUntil(c.arrived, [&] { return table->IsButtonEnabled(IDC_TABLE_PLAY) != FALSE; }, 2000));
    CHECK(table->Area().IsSelected(SEAT_ME, slot1));

    // Play: the stand-in receives my play of card 1 alone; the card lies on
    // the table, my hand holds 12, the clock moved on.
    ClickButton(table, IDC_TABLE_PLAY);
    REQUIRE(PumpUntil(c.arrived, [&] { return table->Area().CountHand(SEAT_ME) == 12; }, 5000));
    const auto w = Words(c.server.Command("request 2 5000"));
    REQUIRE(w.size() == 5);
    CHECK(w[2] == "221080");
    // One card after the play's fixed part: card 1.
    REQUIRE(w[4].size() == 2 * (PLAY_REQUEST_SIZE + 4));
    CHECK(w[4].substr(2 * PLAY_REQUEST_SIZE) == "01000000");
    CHECK(table->GetClockSeat() != SEAT_ME);
    CHECK_FALSE(table->IsButtonVisible(IDC_TABLE_PLAY));
    const CPixels played = c.Screen();
    SavePng(played, TestOutputPath("table_view_played"));
    CRect playedRect;
    table->Area().GetPlayedRect(SEAT_ME, playedRect);
    CHECK(played.CountOtherThan(playedRect, kCloth) > 1000);
    CHECK(c.server.Command("table-faults") == "ok 0 ");
    CHECK(c.server.Command("errors") == "ok 0 ");
}

namespace {
std::vector<BYTE> RoundStartBody()
{
    StartInfoRecord s = {};
    s.nRound = 1;
    s.nBaseScore = 1234;
    s.nCurrentChair = 0; // the top seat for chair 2
    s.nFirstPlayer = 0;
    s.nDealChair = 1;
    s.nTurnSeconds = 20;
    s.nSoloChair = -1;
    std::copy(kMyCards, kMyCards + RILO_HAND, s.anOwnCards);
    std::vector<BYTE> body(RILO_START_INFO_SIZE);
    REQUIRE(WriteStartInfo(s, body.data(), static_cast<int>(body.size())) == RILO_START_INFO_SIZE);
    return body;
}

void Notify(int code, const std::vector<BYTE>& body, size_t length)
{
    g_app.GetNotifyHandler()->OnNotification(code, body.data(), static_cast<int>(length));
}

void CheckAt(CTableView* table, UINT id, int x, int y, int cx, int cy)
{
    CAPTURE(id);
    const RECT r = WindowRectIn(table, id);
    CHECK(r.left == x);
    CHECK(r.top == y);
    CHECK(r.right - r.left == cx);
    CHECK(r.bottom - r.top == cy);
}
} // namespace

TEST_CASE("The handler: a round start failing its check is dropped, another pane takes no step; a resize re-lays the buttons")
{
    HandOffRecord& me = g_app.HandOff();
    me = {};
    me.chairNo = kMyChair;
    me.userId = kMyUser;
    g_app.sounds.clear();
    g_app.pConnection = nullptr;
    CTestFrame frame;
    REQUIRE(frame.Make());
    g_app.m_pMainWnd = &frame;
    CTableView* table = frame.m_pTable;
    REQUIRE(table->LoadCards(RILO_CARD_LIBRARY));
    table->Controller().OnGameEntered();
    std::vector<Posted> arrived;
    const std::vector<BYTE> body = RoundStartBody();

    // Cut by a byte: nothing dealt, nothing sounds, no clock.
    Notify(NTF_ROUND_START, body, body.size() - 1);
    CHECK(g_app.sounds.empty());
    CHECK(table->GetGameClockId() == 0);
    CHECK(table->Area().CountHand(SEAT_ME) == 0);

    // A table pane that is not the game's is not written to.
    CPlainTablePane* other = new CPlainTablePane;
    REQUIRE(other->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &frame, 2));
    frame.m_pOther = other;
    Notify(NTF_ROUND_START, body, body.size());
    CHECK(g_app.sounds.empty());
    CHECK(table->State().GetRecord().nBaseScore != 1234);
    frame.m_pOther = nullptr;

    // The game's pane deals: the clock "30" on the top seat, the first
    // player's, with the Part's digits at (383, 102); not my turn, so no
    // pass or play.
    Notify(NTF_ROUND_START, body, body.size());
    CHECK(std::count(g_app.sounds.begin(), g_app.sounds.end(), 2000) == 13);
    CHECK(table->GetClockSeat() == SEAT_TOP);
    CHECK_FALSE(table->IsButtonVisible(IDC_TABLE_PLAY));
    CHECK_FALSE(table->IsButtonVisible(IDC_TABLE_PASS));
    PumpUntil(arrived, [] { return false; }, 100);
    CPixels shot;
    REQUIRE(CaptureClient(table->GetSafeHwnd(), shot));
    SavePng(shot, TestOutputPath("table_view_other_leads"));
    if (table->GetClockSeconds() == 30) {
        const CPixels strip = ProgramBitmap(160);
        CHECK(CountMismatches(shot, 383, 102, strip, 13 * 3, 0, 13, 23, RGB(0, 255, 0)) == 0);
        CHECK(CountMismatches(shot, 397, 102, strip, 0, 0, 13, 23, RGB(0, 255, 0)) == 0);
    }

    // At 796 x 720: automatic play (0, h - 28), the arrows (w - 77, h - 27),
    // the group size (w - 53), the next suit (w - 29), 24 x 24 each.
    CheckAt(table, IDC_TABLE_AUTO_ON, 0, kH - 28, 61, 28);
    CheckAt(table, IDC_TABLE_LOW_TO_HIGH, kW - 77, kH - 27, 24, 24);
    CheckAt(table, IDC_TABLE_BY_GROUP_SIZE, kW - 53, kH - 27, 24, 24);
    CheckAt(table, IDC_TABLE_NEXT_SUIT, kW - 29, kH - 27, 24, 24);
    // Resized, they follow the new size.
    table->SetWindowPos(nullptr, 1, 1, 640, 560, SWP_NOZORDER | SWP_NOACTIVATE);
    PumpUntil(arrived, [] { return false; }, 50);
    const int w = table->GetWidth();
    const int h = table->GetHeight();
    CHECK(w == 642);
    CHECK(h == 562);
    CheckAt(table, IDC_TABLE_AUTO_ON, 0, h - 28, 61, 28);
    CheckAt(table, IDC_TABLE_LOW_TO_HIGH, w - 77, h - 27, 24, 24);
    CheckAt(table, IDC_TABLE_BY_GROUP_SIZE, w - 53, h - 27, 24, 24);
    CheckAt(table, IDC_TABLE_NEXT_SUIT, w - 29, h - 27, 24, 24);

    frame.DestroyWindow();
    g_app.m_pMainWnd = nullptr;
    Pump(arrived);
}

namespace {
// A frame with the game's table pane for chair 2, no connection.
struct CLocalTable {
    CTestFrame frame;
    CTableView* table = nullptr;
    std::vector<Posted> arrived;

    explicit CLocalTable(BOOL bWatching)
    {
        HandOffRecord& me = g_app.HandOff();
        me = {};
        me.chairNo = kMyChair;
        me.userId = kMyUser;
        me.watcher = bWatching;
        g_app.sounds.clear();
        g_app.pConnection = nullptr;
        REQUIRE(frame.Make());
        g_app.m_pMainWnd = &frame;
        table = frame.m_pTable;
        REQUIRE(table->LoadCards(RILO_CARD_LIBRARY));
    }
    ~CLocalTable()
    {
        frame.DestroyWindow();
        g_app.m_pMainWnd = nullptr;
        Pump(arrived);
    }
    std::vector<int> SelectedCards()
    {
        std::vector<int> out;
        for (int slot = 0; slot < RILO_HAND; ++slot)
            if (table->Area().IsSelected(SEAT_ME, slot))
                out.push_back(table->Area().GetHandSlot(SEAT_ME, slot).card);
        std::sort(out.begin(), out.end());
        return out;
    }
    // One click of the next-suit button, handled.
    void NextSuit()
    {
        ClickButton(table, IDC_TABLE_NEXT_SUIT);
        PumpUntil(arrived, [] { return false; }, 60);
    }
};
} // namespace

TEST_CASE("Next suit: hearts (suit 2) then spades (suit 3), then nothing, then hearts again; without a flush the banner fades once")
{
    CLocalTable t(FALSE);
    // 5 hearts (26..30), 6 spades (39..44), and two diamonds.
    StartInfoRecord s = {};
    s.nCurrentChair = kMyChair;
    s.nFirstPlayer = kMyChair;
    s.nSoloChair = -1;
    const int hand[RILO_HAND] = {26, 27, 28, 29, 30, 39, 40, 41, 42, 43, 44, 0, 1};
    std::copy(hand, hand + RILO_HAND, s.anOwnCards);
    std::vector<BYTE> body(RILO_START_INFO_SIZE);
    REQUIRE(WriteStartInfo(s, body.data(), static_cast<int>(body.size())) == RILO_START_INFO_SIZE);
    Notify(NTF_ROUND_START, body, body.size());
    REQUIRE(t.table->IsButtonVisible(IDC_TABLE_NEXT_SUIT));

    const std::vector<int> hearts = {26, 27, 28, 29, 30};
    const std::vector<int> spades = {39, 40, 41, 42, 43, 44};
    t.NextSuit();
    CHECK(t.SelectedCards() == hearts);
    t.NextSuit();
    CHECK(t.SelectedCards() == spades);
    t.NextSuit();
    CHECK(t.SelectedCards().empty());
    t.NextSuit();
    CHECK(t.SelectedCards() == hearts);
    CHECK(t.table->Area().GetBannerState() == -1);

    // My hand now without five of a suit: the banner starts at 255, fades by
    // 10 a tick, and a press while it fades starts nothing again.
    const int plain[RILO_HAND] = {0, 1, 2, 3, 13, 14, 15, 16, 26, 27, 28, 39, 40};
    std::copy(plain, plain + RILO_HAND, s.anOwnCards);
    REQUIRE(WriteStartInfo(s, body.data(), static_cast<int>(body.size())) == RILO_START_INFO_SIZE);
    Notify(NTF_ROUND_START, body, body.size());
    ClickButton(t.table, IDC_TABLE_NEXT_SUIT);
    REQUIRE(PumpUntil(t.arrived, [&] { return t.table->Area().GetBannerState() >= 0; }, 1000));
    CHECK(t.table->Area().GetBannerState() > 200);
    REQUIRE(PumpUntil(t.arrived, [&] { return t.table->Area().GetBannerState() < 200; }, 2000));
    const int fading = t.table->Area().GetBannerState();
    t.NextSuit();
    CHECK(t.table->Area().GetBannerState() <= fading);
    CHECK(t.SelectedCards().empty());
    CHECK(PumpUntil(t.arrived, [&] { return t.table->Area().GetBannerState() == -1; }, 4000));
}

TEST_CASE("A watcher's table rebuilt from a status record in play: the watched hand face down, no sort or automatic-play buttons")
{
    CLocalTable t(TRUE);
    TableStatusRecord record = {};
    record.nRound = 3;
    record.nBaseScore = 5;
    record.nCurrentChair = 1;
    record.dwStatus = TABLE_STATUS_PLAYING | TABLE_STATUS_IN_PLAY;
    record.nTurnSeconds = 17;
    record.nSoloChair = -1;
    for (int& id : record.anLastPlay)
        id = -1;
    for (int& id : record.anOwnCards)
        id = -1;
    for (int& left : record.anCardsLeft)
        left = 13;
    REQUIRE(t.table->State().SetRecord(reinterpret_cast<const BYTE*>(&record), RILO_TABLE_STATUS_SIZE));
    t.table->ShowTableState();
    PumpUntil(t.arrived, [] { return false; }, 100);
    CPixels shot;
    REQUIRE(CaptureClient(t.table->GetSafeHwnd(), shot));
    SavePng(shot, TestOutputPath("table_view_watcher_rebuilt"));

    const CPixels back = LibraryBitmap(28788);
    CHECK(CountMismatches(shot, 273 + 15 * 12, 610, back, 0, 10, 71, 70) == 0);
    CHECK(CountMismatches(shot, 273, 610, back, 0, 10, 15, 70) == 0);
    for (UINT id : {IDC_TABLE_LOW_TO_HIGH, IDC_TABLE_HIGH_TO_LOW, IDC_TABLE_BY_GROUP_SIZE, IDC_TABLE_NEXT_SUIT,
             IDC_TABLE_AUTO_ON, IDC_TABLE_AUTO_OFF, IDC_TABLE_PLAY, IDC_TABLE_PASS}) {
        CAPTURE(id);
        CHECK_FALSE(t.table->IsButtonVisible(id));
    }
    // The record's clock on chair 1's seat (the right one, seen from chair 2).
    CHECK(t.table->GetClockSeat() == SEAT_RIGHT);
    CHECK(t.table->GetClockSeconds() >= 16);
    CHECK(t.table->GetGameClockId() != 0);
}
