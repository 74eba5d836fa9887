// The game's side panes on real windows in a frame of the test's own, with
// a CGameApp whose connection is the game's, connected to the server
// stand-in: the player list's look item and the answers it sends, the chat
// pane's three lines, the stand-by pane, and the advert pane's score board
// with its tabs, timers and the server's advert texts.
#include "afx/AfxStartup.h"
#include "controls/IconMenuText.h"
#include "controls/RichEditLibrary.h"
#include "foundation/net/NetSocket.h"
#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/GamePanes.h"
#include "game/AdvertView2.h"
#include "game/ChatView.h"
#include "game/ChatView2.h"
#include "game/Connection.h"
#include "game/PlayerView.h"
#include "resources/resource.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/net/NetTestSupport.h"
#include "tests/net/StandIn.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>
#include <psapi.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using nettest::IntAt;
using nettest::Unhex;

namespace {
const int kMe = 1001;      // chair 2
const int kAnn = 2001;     // chair 0
const int kEve = 2003;     // chair 3, her name a tag
const int kMine = 3001;    // watches my chair, his name a tag
const int kOther = 3002;   // watches Ann

BYTE g_tableStatus[RILO_TABLE_STATUS_SIZE];

class CTestApp : public CGameApp {
public:
    CTestApp() : CGameApp("RiloSidePanesTest", 31368, 2, 0) {}
    CGameConnection* GetConnection() override { return &m_connection; }
    BYTE* GetTableStatus() override { return g_tableStatus; }
    void SetSmallScreen(BOOL bSmall) { m_bSmallScreen = bSmall; }

private:
    CConnection m_connection{this};
};
CTestApp g_app;

class CTestPlayerView : public CPlayerView {
public:
    using CGamePlayerView::PreparePlayerMenu;
    void Select(int row)
    {
        m_nSelectedRow = row;
        m_nSelectedUserId = static_cast<int>(m_list.GetItemData(row));
    }
};

// The table pane as the player list sees it: only my hand's count.
class CTestTable : public IGameTablePane, public IMyHandCount {
public:
    int cards = 13;
    UINT GetGameClockId() const override { return 0; }
    UINT StartGameClock() override { return 0; }
    void StopGameClock() override {}
    void OnPlayerEnter(const PlayerRecord*) override {}
    void OnPlayerLeave(const PlayerRecord*) override {}
    void OnRandomTable() override {}
    void ResetTable() override {}
    int CountMyHand() const override { return cards; }
};

class CTestFrame : public CWnd, public IGameFramePanes {
public:
    CChatView* chat = nullptr;
    CTestPlayerView* players = nullptr;
    CTestTable table;
    IGameTablePane* GetTableView() override { return &table; }
    IGameChatPane* GetChatView() override { return chat; }
    IGamePlayerPane* GetPlayerView() override { return players; }
    void SetInGame(BOOL) override {}
    BOOL StartNotifyDownload() override { return FALSE; }
};


template <class T>
T* MakePane(CWnd& parent, const CRect& rect, UINT id)
{
    T* pane = new T;
    if (!pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, &parent, id, nullptr)) {
        delete pane;
        return nullptr;
    }
    pane->SendMessage(WM_INITIALUPDATE);
    return pane;
}

void SetPlayer(PlayerRecord& record, int userId, const char* name, int chair)
{
    record = PlayerRecord();
    record.userId = userId;
    std::strcpy(record.name, name);
    record.chairNo = chair;
    record.tableNo = 12;
    record.score = 100;
}

// Ann at chair 0, chair 1 empty, me at 2, Eve at 3; one watcher of mine, one of Ann's.
void SetTables()
{
    HallTables& tables = g_app.GetTables();
    for (PlayerRecord& r : tables.seated)
        r = PlayerRecord();
    for (PlayerRecord& r : tables.watchers)
        r = PlayerRecord();
    SetPlayer(tables.seated[0], kAnn, "Ann", 0);
    SetPlayer(tables.seated[2], kMe, "Me", 2);
    SetPlayer(tables.seated[3], kEve, "<c=255>Eve", 3);
    SetPlayer(tables.watchers[0], kMine, "<c=255>Wat", 2);
    tables.watchers[0].watcher = 1;
    SetPlayer(tables.watchers[1], kOther, "Other", 0);
    tables.watchers[1].watcher = 1;
}

std::string HandOff(int port)
{
    return "\"7|127.0.0.1|3|0|4|" + std::to_string(kMe) + "|12|2|0|0|caption|" + std::to_string(port) + "\"";
}

struct CSidePanesFixture {
    CTestFrame frame;
    CAdvertView2* advert = nullptr;

    CSidePanesFixture()
    {
        REQUIRE(g_app.ParseHandOff(HandOff(ClosedPort()).c_str()));
        SetTables();
        std::memset(g_tableStatus, 0, sizeof g_tableStatus);
        REQUIRE(frame.CreateEx(0, AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
            "side panes", WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE, 40, 40, 700, 460, nullptr, nullptr));
        g_app.m_pMainWnd = &frame;
        frame.players = MakePane<CTestPlayerView>(frame, CRect(0, 0, 400, 160), 0xE900);
        frame.chat = MakePane<CChatView>(frame, CRect(0, 160, 400, 460), 0xE901);
        advert = MakePane<CAdvertView2>(frame, CRect(400, 0, 700, 460), 0xE902);
        REQUIRE(frame.players);
        REQUIRE(frame.chat);
        REQUIRE(advert);
        frame.chat->SendMessage(WM_GAME_ENTERED);
        frame.players->SendMessage(WM_GAME_ENTERED);
        PumpFor(200);
    }
    ~CSidePanesFixture()
    {
        g_app.CloseConnection();
        g_app.m_pMainWnd = nullptr;
        frame.DestroyWindow();
        PumpFor(100);
    }
};

std::string ChatText(CChatView& chat)
{
    HWND edit = chat.GetChatControl().m_hWnd;
    GETTEXTLENGTHEX length = {GTL_USECRLF | GTL_NUMBYTES, CP_ACP};
    const LRESULT n = SendMessageA(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
    std::string text(static_cast<size_t>(n) + 16, '\0');
    GETTEXTEX get = {static_cast<DWORD>(text.size()), GT_USECRLF, CP_ACP, nullptr, nullptr};
    const LRESULT got = SendMessageA(edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

int RequestCount(CStandIn& server)
{
    const std::vector<std::string> words = Words(server.Command("requests"));
    return words.size() == 2 && words[0] == "ok" ? std::stoi(words[1]) : -1;
}

bool WaitRequest(CStandIn& server, int index, int* id, std::vector<BYTE>* body)
{
    const std::vector<std::string> words = Words(server.Command("request " + std::to_string(index) + " 5000"));
    if (words.size() != 5 || words[0] != "ok")
        return false;
    *id = std::stoi(words[2]);
    *body = Unhex(words[4]);
    return true;
}

void Connect(CStandIn& server)
{
    REQUIRE(server.StartWithProductKey("framework", 120));
    REQUIRE(g_app.ParseHandOff(HandOff(server.Port()).c_str()));
    REQUIRE(g_app.ConnectServer());
}

// The look item of the selected row's menu: its text, and whether it is grey.
struct LookItem {
    std::string text;
    bool grey = false;
};

LookItem LookItemFor(CTestPlayerView& pane, int userId)
{
    const int row = pane.GetList().FindItemByData(static_cast<DWORD>(userId));
    REQUIRE(row >= 0);
    pane.Select(row);
    CIconMenu menu;
    CIconMenu* popup = pane.PreparePlayerMenu(menu, row);
    REQUIRE(popup);
    LookItem item;
    item.grey = (popup->GetMenuState(ID_PLAYER_ALLOW_LOOK, MF_BYCOMMAND) & MF_GRAYED) != 0;
    int pos = -1;
    CIconMenu* holder = popup->FindMenuItem(ID_PLAYER_ALLOW_LOOK, pos);
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    if (holder && holder->GetMenuItemInfo(static_cast<UINT>(pos), &info, TRUE) && info.dwItemData)
        item.text = ToAnsi(reinterpret_cast<IconMenuItem*>(info.dwItemData)->text);
    menu.DestroyMenu();
    return item;
}

const std::string kAllow = "\xd4\xca\xd0\xed";
const std::string kForbid = "\xbd\xfb\xd6\xb9";
const std::string kSee = "\xbf\xb4\xc5\xc6";
const std::string kWat = "\xa3\xbc" "c=255>Wat"; // the tag in his name shown as text

struct CTestSetup {
    CTestSetup()
    {
        OleInitialize(nullptr);
        AfxSocketInit();
        RegisterSocketWindowClass();
        InitRichEdit20();
    }
};
CTestSetup g_setup;
} // namespace

TEST_CASE("The look item: grey but for a watcher of my chair while I hold cards; its text follows his mark")
{
    CSidePanesFixture f;
    CTestPlayerView& pane = *f.frame.players;

    struct Case {
        const char* what;
        int userId;
        int cards;
        bool grey;
        std::string text;
    };
    const std::string untouched = kAllow + kSee; // the resource's own text
    const Case cases[] = {
        {"my watcher", kMine, 13, false, kAllow + "<c=255>Wat" + kSee},
        {"my watcher, no cards in my hand", kMine, 0, true, untouched},
        {"a watcher of Ann", kOther, 13, true, kAllow + "Other" + kSee},
        {"a seated player", kAnn, 13, true, untouched},
        {"myself", kMe, 13, true, untouched},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        f.frame.table.cards = c.cards;
        const LookItem item = LookItemFor(pane, c.userId);
        CHECK(item.grey == c.grey);
        CHECK(item.text == c.text);
    }

    // Marked (allowed now): the item forbids.
    f.frame.table.cards = 13;
    CStandIn server;
    Connect(server);
    pane.SendMessage(WM_GAME_LOOK_ANSWER, kMine, 1);
    REQUIRE(pane.IsMarked(kMine));
    const LookItem allowed = LookItemFor(pane, kMine);
    CHECK_FALSE(allowed.grey);
    CHECK(allowed.text == kForbid + "<c=255>Wat" + kSee);

    // As a watcher myself I have no hand to show.
    REQUIRE(g_app.ParseHandOff(("\"7|127.0.0.1|3|0|4|" + std::to_string(kMe) + "|12|2|1|0|caption|" +
                                   std::to_string(server.Port()) + "\"").c_str()));
    REQUIRE(g_app.IsWatching());
    CHECK(LookItemFor(pane, kMine).grey);
}

TEST_CASE("The look answer goes to the server first; the mark and the chat line follow; a failed send changes nothing")
{
    CSidePanesFixture f;
    CTestPlayerView& pane = *f.frame.players;
    CStandIn server;
    Connect(server);

    // The menu item toggles the selected watcher: allow, then forbid.
    pane.Select(pane.GetList().FindItemByData(kMine));
    for (int allow : {1, 0}) {
        CAPTURE(allow);
        const int before = RequestCount(server);
        const std::string chatBefore = ChatText(*f.frame.chat);
        pane.SendMessage(WM_COMMAND, ID_PLAYER_ALLOW_LOOK, 0);
        int id = 0;
        std::vector<BYTE> body;
        REQUIRE(WaitRequest(server, before + 1, &id, &body));
        CHECK(id == REQ_ALLOW_LOOK);
        CHECK(body.size() == ALLOW_LOOK_REQUEST_SIZE);
        CHECK(IntAt(body, 0) == kMe);
        CHECK(IntAt(body, 12) == 2);
        CHECK(IntAt(body, 16) == kMine);
        CHECK(IntAt(body, 20) == allow);
        CHECK(pane.IsMarked(kMine) == (allow == 1));
        const std::string added = ChatText(*f.frame.chat).substr(chatBefore.size());
        CHECK(added == " Me" + (allow ? kAllow : kForbid) + kWat + kSee + " \r\n");
    }

    // The toast's answer for a watcher of another chair takes the same road.
    const int before = RequestCount(server);
    pane.SendMessage(WM_GAME_LOOK_ANSWER, kOther, 7);
    int id = 0;
    std::vector<BYTE> body;
    REQUIRE(WaitRequest(server, before + 1, &id, &body));
    CHECK(IntAt(body, 16) == kOther);
    CHECK(IntAt(body, 20) == 1);
    CHECK(pane.IsMarked(kOther));

    CPixels pixels;
    REQUIRE(CaptureClient(f.frame.m_hWnd, pixels));
    SavePng(pixels, TestOutputPath("game_side_panes_look"));

    // Without the connection nothing goes, and neither the marks nor the chat change.
    g_app.CloseConnection();
    PumpFor(100);
    const std::string chatBefore = ChatText(*f.frame.chat);
    pane.SendMessage(WM_GAME_LOOK_ANSWER, kMine, 1);
    pane.SendMessage(WM_GAME_LOOK_ANSWER, kOther, 0);
    PumpFor(100);
    CHECK_FALSE(pane.IsMarked(kMine));
    CHECK(pane.IsMarked(kOther));
    CHECK(ChatText(*f.frame.chat) == chatBefore);
    CHECK(RequestCount(server) == before + 1);
}

TEST_CASE("The chat pane's own lines: the round start, a player started, a look answer; names stay text")
{
    CSidePanesFixture f;
    CChatView& chat = *f.frame.chat;
    const int round = 7;
    const int base = 250;
    std::memcpy(g_tableStatus, &round, 4);
    std::memcpy(g_tableStatus + 8, &base, 4);

    std::string before = ChatText(chat);
    chat.ShowRoundStart();
    CHECK(ChatText(chat).substr(before.size()) == "\xa1\xbe\xb5\xda" "7" "\xbe\xd6\xa1\xbf\xbb\xf9\xb4\xa1\xb7\xd6" "250" "\xb7\xd6\r\n");

    before = ChatText(chat);
    chat.ShowPlayerStarted(kEve);
    CHECK(ChatText(chat).substr(before.size()) == " \xa3\xbc" "c=255>Eve \xd2\xd1\xbe\xad\xbf\xaa\xca\xbc\r\n");

    // An answer laid out as the allow-look request: Ann refuses my watcher.
    BYTE answer[ALLOW_LOOK_REQUEST_SIZE] = {};
    std::memcpy(answer, &kAnn, 4);
    std::memcpy(answer + 16, &kMine, 4);
    before = ChatText(chat);
    chat.ShowLookPermission(answer, sizeof answer);
    CHECK(ChatText(chat).substr(before.size()) == " Ann" + kForbid + kWat + kSee + " \r\n");
    // Too short to hold the allow flag: nothing.
    before = ChatText(chat);
    chat.ShowLookPermission(answer, 23);
    CHECK(ChatText(chat) == before);

    CPixels pixels;
    REQUIRE(CaptureClient(chat.m_hWnd, pixels));
    SavePng(pixels, TestOutputPath("game_chat_lines"));
}

TEST_CASE("The stand-by chat pane is an empty white form")
{
    CSidePanesFixture f;
    CChatView2* standby = MakePane<CChatView2>(f.frame, CRect(0, 160, 400, 460), 0xE903);
    REQUIRE(standby);
    ::SetWindowPos(standby->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The frame's other panes stay out of the picture (their children, a
    // blinking caret among them, are not clipped by a sibling on top).
    for (HWND w = ::GetWindow(f.frame.m_hWnd, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (w != standby->m_hWnd)
            ::ShowWindow(w, SW_HIDE);
    standby->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpFor(100);
    CHECK(GetWindow(standby->m_hWnd, GW_CHILD) == nullptr);
    CHECK_FALSE(standby->IsKindOf(RUNTIME_CLASS(CGameChatView)));
    CPixels pixels;
    REQUIRE(CaptureClient(standby->m_hWnd, pixels));
    // Inside the form's one-pixel edge.
    CHECK(pixels.CountOtherThan(CRect(1, 1, pixels.width - 1, pixels.height - 1), RGB(255, 255, 255)) == 0);
    SavePng(pixels, TestOutputPath("game_chat_standby"));
    standby->DestroyWindow();
}

namespace {
struct ScoreRowText {
    std::string name, last, total;
    bool operator==(const ScoreRowText& o) const { return name == o.name && last == o.last && total == o.total; }
};

std::vector<ScoreRowText> ScoreRows(CAdvertView2& advert)
{
    std::vector<ScoreRowText> rows;
    CNoResizeListCtrl& list = advert.GetScoreList();
    for (int i = 0; i < list.GetItemCount(); ++i)
        rows.push_back({std::string(list.GetItemText(i, 0)), std::string(list.GetItemText(i, 1)), std::string(list.GetItemText(i, 2))});
    return rows;
}

// The pointer to a point of the window, sent again until done() holds.
bool PointAt(HWND window, POINT client, const std::function<bool()>& done)
{
    ClientToScreen(window, &client);
    for (int attempt = 0; attempt < 5; ++attempt) {
        SetCursorPos(client.x, client.y);
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dx = MulDiv(client.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        in.mi.dy = MulDiv(client.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
        SendInput(1, &in, sizeof in);
        if (PumpUntil(done, 300))
            return true;
    }
    return false;
}

void ParkPointer() { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2); }

int StripHeight(CAdvertView2& advert)
{
    CRect strip;
    advert.GetTabs().GetWindowRect(&strip);
    return strip.Height();
}
} // namespace

TEST_CASE("The score board: a row per chair with the last round and the total, empty chairs empty; rebuilt on resize")
{
    CSidePanesFixture f;
    CAdvertView2& advert = *f.advert;
    CCustomTabCtrl& tabs = advert.GetTabs();
    REQUIRE(tabs.GetItemCount() == 2);
    CString label;
    CHECK((tabs.GetItemText(0, label) == TRUE && label == "Kealo"));
    CHECK((tabs.GetItemText(1, label) == TRUE && label == "\xd5\xbd\xbc\xa8\xb0\xf1"));
    CHECK(tabs.GetItemData(0) == 4);
    CHECK(tabs.GetItemData(1) == 5);
    CHECK(tabs.GetCurSel() == 0);

    // A round's result as the table pane hands it over.
    const int last[RILO_SEATS] = {12, 99, -12, 0};
    const int totals[RILO_SEATS] = {30, 99, -30, 0};
    for (int chair = 0; chair < RILO_SEATS; ++chair) {
        advert.SetLastRound(chair, last[chair]);
        advert.SetTotal(chair, totals[chair]);
    }
    advert.SetTotal(RILO_SEATS, 5); // no such chair: nothing
    advert.SetLastRound(-1, 5);
    advert.RefreshScoreList();
    const std::vector<ScoreRowText> expected = {
        {"Ann", "12", "30"}, {"", "", ""}, {"Me", "-12", "-30"}, {"<c=255>Eve", "0", "0"}};
    CHECK(ScoreRows(advert) == expected);

    // Its columns and rows.
    CNoResizeListCtrl& list = advert.GetScoreList();
    CRect listRect;
    list.GetClientRect(&listRect);
    LVCOLUMNA column = {};
    column.mask = LVCF_WIDTH;
    REQUIRE(list.GetColumn(0, &column));
    CHECK(column.cx == 130);
    CRect client;
    advert.GetClientRect(&client);
    REQUIRE(list.GetColumn(1, &column));
    CHECK(column.cx == (client.Width() - 130) / 2);
    REQUIRE(list.GetColumn(2, &column));
    CHECK(column.cx == (client.Width() - 130) / 2);
    // 28 from the image list; the grid line may add one.
    CRect row;
    REQUIRE(list.GetItemRect(0, &row, LVIR_BOUNDS));
    CHECK(row.Height() >= 28);
    CHECK(row.Height() <= 29);
    CRect listWindow;
    list.GetWindowRect(&listWindow);
    advert.ScreenToClient(&listWindow);
    CHECK(listWindow.top == StripHeight(advert));
    CHECK(listWindow.bottom == client.bottom);

    // A resize builds a new list, over the new size, with the same rows.
    const HWND before = list.m_hWnd;
    advert.MoveWindow(400, 0, 260, 400);
    REQUIRE(PumpUntil([&] { return list.m_hWnd && list.m_hWnd != before; }, 2000));
    advert.GetClientRect(&client);
    REQUIRE(list.GetColumn(1, &column));
    CHECK(column.cx == (client.Width() - 130) / 2);
    CHECK(ScoreRows(advert) == expected);
    // The rows keep their height in the new list.
    REQUIRE(list.GetItemRect(0, &row, LVIR_BOUNDS));
    CHECK(row.Height() >= 28);
    CHECK(row.Height() <= 29);

    // A player entering the table zeroes the values.
    advert.ClearScores();
    advert.RefreshScoreList();
    CHECK(ScoreRows(advert) == std::vector<ScoreRowText>{{"Ann", "0", "0"}, {"", "", ""}, {"Me", "0", "0"}, {"<c=255>Eve", "0", "0"}});
}

TEST_CASE("The compact screen layout makes the board's first column and its rows smaller")
{
    g_app.SetSmallScreen(TRUE);
    CSidePanesFixture f;
    g_app.SetSmallScreen(FALSE);
    CNoResizeListCtrl& list = f.advert->GetScoreList();
    REQUIRE(PumpUntil([&] { return list.GetItemCount() == RILO_SEATS; }, 2000));
    LVCOLUMNA column = {};
    column.mask = LVCF_WIDTH;
    REQUIRE(list.GetColumn(0, &column));
    CHECK(column.cx == 65);
    CRect client;
    f.advert->GetClientRect(&client);
    REQUIRE(list.GetColumn(2, &column));
    CHECK(column.cx == (client.Width() - 65) / 2);
    CRect row;
    REQUIRE(list.GetItemRect(0, &row, LVIR_BOUNDS));
    CHECK(row.Height() >= 18);
    CHECK(row.Height() <= 19);
}

TEST_CASE("Pointing at the board's tab opens the board; it stays while the mouse rests on it and returns 5 s after")
{
    CSidePanesFixture f;
    CAdvertView2& advert = *f.advert;
    advert.SetLastRound(0, 12);
    advert.SetTotal(0, 30);
    advert.RefreshScoreList();
    CCustomTabCtrl& tabs = advert.GetTabs();
    CNoResizeListCtrl& list = advert.GetScoreList();
    const int strip = StripHeight(advert);
    ParkPointer();
    PumpFor(300);
    REQUIRE(tabs.GetCurSel() == 0);
    CHECK_FALSE(list.IsWindowVisible());

    // Over the board's tab: tab 1, and the next tick shows the board.
    REQUIRE(PointAt(advert.m_hWnd, POINT{90, strip / 2}, [&] { return tabs.GetCurSel() == 1 && list.IsWindowVisible(); }));
    // Resting on the board keeps it beyond the five seconds.
    REQUIRE(PointAt(advert.m_hWnd, POINT{60, strip + 70}, [&] { return list.IsHovering(); }));
    PumpFor(6500);
    CHECK(tabs.GetCurSel() == 1);
    CHECK(list.IsWindowVisible());
    CPixels pixels;
    REQUIRE(CaptureClient(f.frame.m_hWnd, pixels));
    SavePng(pixels, TestOutputPath("game_score_board"));

    // Left: back to the page at the next return timer, within five seconds.
    const DWORD left = GetTickCount();
    ParkPointer();
    REQUIRE(PumpUntil([&] { return tabs.GetCurSel() == 0; }, 6000));
    CHECK(GetTickCount() - left <= 5600);
    PumpFor(100);
    CHECK_FALSE(list.IsWindowVisible());

    // Opened and left at once: the board stays about five seconds, then returns.
    REQUIRE(PointAt(advert.m_hWnd, POINT{90, strip / 2}, [&] { return tabs.GetCurSel() == 1 && list.IsWindowVisible(); }));
    const DWORD opened = GetTickCount();
    ParkPointer();
    REQUIRE(PumpUntil([&] { return tabs.GetCurSel() == 0; }, 8000));
    const DWORD stayed = GetTickCount() - opened;
    CAPTURE(stayed);
    CHECK(stayed >= 4000);
    CHECK(stayed <= 6500);
}

TEST_CASE("Advert texts and set-ups are freed whether or not the page takes them; the pane lives on")
{
    CSidePanesFixture f;
    CAdvertView2& advert = *f.advert;
    auto heapText = [](size_t size, const char* head) {
        char* text = new char[size];
        std::memset(text, 'a', size - 1);
        text[size - 1] = '\0';
        std::memcpy(text, head, std::strlen(head));
        return text;
    };
    PROCESS_MEMORY_COUNTERS before = {};
    before.cb = sizeof before;
    REQUIRE(GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before));
    for (int i = 0; i < 300; ++i) {
        advert.SendMessage(WM_GAME_ADVERT_TEXT, reinterpret_cast<WPARAM>(heapText(256 * 1024, "http://127.0.0.1/")));
        advert.SendMessage(WM_GAME_ADVERT_TEXT, reinterpret_cast<WPARAM>(heapText(64, "javascript:")));
    }
    advert.SendMessage(WM_GAME_ADVERT_TEXT, 0);
    PumpFor(200);
    PROCESS_MEMORY_COUNTERS after = {};
    after.cb = sizeof after;
    REQUIRE(GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after));
    CHECK(after.PagefileUsage < before.PagefileUsage + 32 * 1024 * 1024);
    CHECK(IsWindow(advert.m_hWnd));
    CHECK(advert.GetScoreList().GetItemCount() == RILO_SEATS);
}
