// The framework's notification handler in the application, with a main
// window whose panes record what they are told: the boxes it shows, the
// tables and panes it changes, the bodies it drops.
#include "foundation/Log.h"
#include "framework/FrameworkHelpers.h"
#include "framework/GameMessages.h"
#include "framework/GameNotifyRules.h"
#include "resources/resource.h"
#include "tests/framework/PanesTestSupport.h"
#include "tests/framework/RecordImages.h"
#include "tests/framework/TestAppServices.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <cstring>
#include <fstream>

using test::PutInt;
using test::PutText;

namespace {
const char kOK[] = "\xc8\xb7\xb6\xa8";
const char kCancel[] = "\xc8\xa1\xcf\xfb";

void Seat(PlayerRecord& r, int userId, int chair, const char* name)
{
    // The whole record is reset first, so nothing from an earlier case remains in the fields not
    // set here. The table is fixed at 3, to match the fixture's table.
    r = PlayerRecord();
    r.userId = userId;
    r.tableNo = 3;
    r.chairNo = chair;
    std::strcpy(r.name, name);
}

// Me (7) at chair 2 of table 3 with two others, and one watcher.
struct CHandlerFixture {
    CTestFrame frame;
    CHandlerFixture()
    {
        // The call list and the application are shared by all cases. The fixture empties them
        // first, because the tests compare the list as a whole, in order.
        g_calls.clear();
        g_app.sounds.clear();
        HallTables& t = g_app.GetTables();
        // Replacing all the tables leaves the chairs from 3 up empty, and the tests seat their
        // newcomers there.
        t = HallTables();
        t.block.tableNo = 3;
        Seat(t.seated[0], 5, 0, "p5");
        Seat(t.seated[1], 6, 1, "p6");
        Seat(t.seated[2], 7, 2, "me");
        Seat(t.watchers[0], 40, 0, "w40");
        t.watchers[0].watcher = 1;
        HandOffRecord& me = g_app.HandOff();
        me.userId = 7;
        me.tableNo = 3;
        me.chairNo = 2;
        me.watcher = 0;
        me.hallWindow = 0;
        REQUIRE(frame.Make());
        g_app.m_pMainWnd = &frame;
    }
    ~CHandlerFixture()
    {
        // The order matters: a box that ends closes the main window, so the boxes go while the
        // frame still exists and is still the main window.
        CloseBoxes();
        g_app.m_pMainWnd = nullptr;
        frame.DestroyWindow();
    }
    static void CloseBoxes()
    {
        // Each box is closed as if by Cancel and waited for before the next search, so FindBox
        // does not return one that is still closing.
        for (HWND box = FindBox(); box; box = FindBox()) {
            PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
            PumpUntil([&] { return !IsWindow(box); }, 3000);
        }
    }
    void Send(int code, const std::vector<BYTE>& body)
    {
        // An empty body is passed as a null pointer with length 0, as for NTF_TABLE_OVER.
        g_app.GetNotifyHandler()->OnNotification(code, body.empty() ? nullptr : body.data(), static_cast<int>(body.size()));
    }
    // The box the last notification showed, after the pump showed it.
    HWND WaitForBox()
    {
        HWND box = nullptr;
        // The search is repeated while messages are pumped, since the box appears only after the
        // notification has returned. After 3 seconds without one the result is null.
        PumpUntil([&] { return (box = FindBox()) != nullptr; }, 3000);
        return box;
    }
};

// Builds a zero-filled body and writes each pair as a byte offset and its value. {{0, 5}, {4, 0},
// {28, 3}} in 32 bytes is a leave record for user 5 at chair 0 of table 3.
std::vector<BYTE> IntBody(size_t size, std::initializer_list<std::pair<size_t, int>> fields)
{
    std::vector<BYTE> body(size);
    for (const auto& f : fields)
        PutInt(body, f.first, f.second);
    return body;
}

std::vector<BYTE> EntryBody(int userId, int chair, const char* name)
{
    std::vector<BYTE> body(PLAYER_ENTRY_SIZE);
    PutInt(body, 0, userId);
    PutInt(body, 12, 3);
    PutInt(body, 16, chair);
    // The portrait number is derived from the user id, so each entry has its own: user 8 gets 908,
    // which the tests look up later.
    PutInt(body, 24, 900 + userId);
    PutText(body, 36, name);
    PutInt(body, 84, 1234);
    return body;
}

std::vector<BYTE> RandomTableBody(int tableNo, const std::vector<int>& ids)
{
    std::vector<BYTE> body(NOTIFY_RANDOM_TABLE_HEAD);
    PutInt(body, 4, tableNo);
    PutInt(body, 8, static_cast<int>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) {
        // The head lists the user ids from offset 12, 4 bytes each, and the full entries follow
        // the head in the same order. With a head of 64 and entries of 136 bytes, three players
        // make 472 bytes and nine make 1288. The entries carry table 3 whatever tableNo is, so a
        // test can tell that the head's number is used.
        PutInt(body, 12 + 4 * i, ids[i]);
        const std::vector<BYTE> entry = EntryBody(ids[i], static_cast<int>(i), ("r" + std::to_string(ids[i])).c_str());
        body.insert(body.end(), entry.begin(), entry.end());
    }
    return body;
}

std::vector<BYTE> TextBody(size_t at, const std::string& text)
{
    // The extra byte stays zero and ends the text.
    std::vector<BYTE> body(at + text.size() + 1);
    PutText(body, at, text);
    return body;
}

int BoxHeight(HWND box)
{
    RECT r;
    GetWindowRect(box, &r);
    return r.bottom - r.top;
}
} // namespace

TEST_CASE("Every table-ending code shows its modeless box with its text, whose end closes the main window")
{
    CHandlerFixture f;
    const std::string p6 = "p6";
    // The count of 2 is at offset 8. The periods start at 28 and 60, 32 bytes apart, and each
    // begins with its two numbers.
    std::vector<BYTE> hours = IntBody(92, {{8, 2}, {28, 830}, {32, 1400}, {60, 1200}, {64, 2230}});
    // The bodies hold only a user id, 6 or 5. The names p6 and p5 in the expected texts must come
    // from the seats the fixture filled.
    const struct { int code; std::vector<BYTE> body; std::string text; } cases[] = {
        {NTF_SILVER_SHORT, IntBody(4, {{0, 6}}), std::string(TableEndingText(NTF_SILVER_SHORT, "p6", 0))},
        {NTF_SCORE_SHORT, IntBody(4, {{0, 6}}), std::string(TableEndingText(NTF_SCORE_SHORT, "p6", 0))},
        {NTF_SCORE_OVER_LIMIT, IntBody(4, {{0, 5}}), std::string(TableEndingText(NTF_SCORE_OVER_LIMIT, "p5", 0))},
        {NTF_TOTAL_ROUNDS_OVER, IntBody(16, {{0, 6}, {12, 300}}),
            p6 + "\xb5\xc4\xd7\xdc\xbe\xd6\xca\xfd\xb3\xac\xb3\xf6\xcf\xde\xd6\xc6(300\xbe\xd6)\xa3\xac\xd5\xe2\xd2\xbb"
                 "\xd7\xc0\xd3\xce\xcf\xb7\xbd\xe1\xca\xf8\xa1\xa3"},
        {NTF_TABLE_ROUNDS_OVER, IntBody(12, {{8, 24}}), std::string(TableEndingText(NTF_TABLE_ROUNDS_OVER, "", 24))},
        {NTF_OUT_OF_HOURS, hours, std::string(OutOfHoursText(ReadOpeningHours(hours.data(), 92)))},
        {NTF_SERVER_TEXT, TextBody(8, "the room closes now"), "the room closes now"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.code);
        // One frame serves all the cases, so each compares with the count before it and expects
        // exactly one more.
        const int closes = f.frame.closes;
        f.Send(c.code, c.body);
        HWND box = f.WaitForBox();
        REQUIRE(box);
        CHECK(GetWindow(box, GW_OWNER) == f.frame.m_hWnd);
        CHECK(DialogItemText(box, IDC_MSGBOX_MESSAGE) == c.text);
        CHECK(DialogItemText(box, IDOK) == kOK);
        CHECK(DialogItemText(box, IDCANCEL).find(kCancel) == 0); // the countdown may follow
        CPixels shot;
        if (CaptureClient(box, shot))
            SavePng(shot, TestOutputPath(("notify-box-" + std::to_string(c.code)).c_str()));
        PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
        // The box must be gone before the next case, or WaitForBox would find the old one again.
        CHECK(PumpUntil([&] { return !IsWindow(box) && f.frame.closes == closes + 1; }, 3000));
    }
}

TEST_CASE("Out of hours: the box grows by the 12-point height for each period")
{
    CHandlerFixture f;
    // A body with no periods gives the base height, in the same font and with the same buttons.
    f.Send(NTF_OUT_OF_HOURS, IntBody(28, {{8, 0}}));
    HWND plain = f.WaitForBox();
    REQUIRE(plain);
    const int plainHeight = BoxHeight(plain);
    // The first box is closed before the second notification, as WaitForBox takes whatever box it
    // finds.
    f.CloseBoxes();
    f.Send(NTF_OUT_OF_HOURS, IntBody(68, {{8, 2}, {28, 830}, {32, 1400}, {60, 1200}, {64, 2230}}));
    HWND taller = f.WaitForBox();
    REQUIRE(taller);
    // Comparing the difference keeps the check free of the base height: two periods add two times
    // the pixel height of 12 points.
    CHECK(BoxHeight(taller) - plainHeight == 2 * PointsToPixelsY(12));
}

TEST_CASE("The game result: its message in the box, OK opens the URL signed for a listed host only")
{
    CTestAppServices services;
    const struct { const char* url; const char* opened; } cases[] = {
        {"http://games.example/result?id=3", "http://games.example/result?id=3&uid=7&sign=s1gn"},
        {"http://elsewhere.example/result", "http://elsewhere.example/result"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.url);
        // A new fixture and a new log for each URL, so one close and the first line belong to this
        // case alone.
        CHandlerFixture f;
        CUrlRecorderLog log;
        // The text starts at offset 32 and is split at the bar: the part before it is the message,
        // the part after it the URL.
        f.Send(NTF_GAME_RESULT, TextBody(32, std::string("well played|") + c.url));
        HWND box = f.WaitForBox();
        REQUIRE(box);
        CHECK(DialogItemText(box, IDC_MSGBOX_MESSAGE) == "well played");
        CHECK(DialogItemText(box, IDOK) == "\xb2\xe9\xbf\xb4\xb3\xc9\xbc\xa8");
        CPixels shot;
        if (CaptureClient(box, shot))
            SavePng(shot, TestOutputPath("notify-box-game-result"));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        REQUIRE(log.WaitForLines(1, 10000));
        const std::string line = log.Lines()[0];
        CHECK_MESSAGE(line.size() > std::strlen(c.opened), line);
        // The end of the line is compared, not just searched, so the second case also proves that
        // nothing was added to its URL.
        CHECK_MESSAGE(line.compare(line.size() - std::strlen(c.opened), std::string::npos, c.opened) == 0, line);
        CHECK(PumpUntil([&] { return !IsWindow(box) && f.frame.closes == 1; }, 3000));
    }
}

TEST_CASE("A player who enters or leaves changes the seat and the panes, except while the game clock runs")
{
    CHandlerFixture f;
    f.Send(NTF_PLAYER_ENTERED, EntryBody(8, 3, "p8"));
    const PlayerRecord& seat = g_app.GetTables().seated[3];
    CHECK(seat.userId == 8);
    CHECK(std::string(seat.name) == "p8");
    CHECK(seat.silver == 1234);
    CHECK(g_app.GetPortraitIndex(908) >= 0);
    // The list is compared in order: chat first, then the player list, then the table. Each is
    // given the id and the name from the new entry.
    CHECK(g_calls == std::vector<std::string>{"chat enter 8 p8", "players add 8 p8", "table enter 8 p8"});

    g_calls.clear();
    f.Send(NTF_PLAYER_LEFT, IntBody(32, {{0, 5}, {4, 0}, {28, 3}}));
    // The calls still carry the name p5 although the seat is empty afterwards, so the panes must
    // be told with the record as it was before clearing.
    CHECK(g_calls == std::vector<std::string>{"chat leave 5 p5", "players row 5 p5", "table leave 5 p5"});
    CHECK(g_app.GetTables().seated[0].userId == 0);
    PumpFor(200);
    CHECK(FindBox() == nullptr); // I play: no box

    // Another table or chair than the record's: nothing.
    g_calls.clear();
    // User 6 sits at chair 1 of table 3. The first record has the right chair but table 4, the
    // second the right table but chair 2, so neither may clear the seat.
    f.Send(NTF_PLAYER_LEFT, IntBody(32, {{0, 6}, {4, 1}, {28, 4}}));
    f.Send(NTF_PLAYER_LEFT, IntBody(32, {{0, 6}, {4, 2}, {28, 3}}));
    CHECK(g_calls.empty());
    CHECK(g_app.GetTables().seated[1].userId == 6);

    // While this timer runs, both an entry and a leave are ignored completely: chair 4 stays
    // empty, user 6 stays seated, and no pane hears of either.
    REQUIRE(f.frame.m_pTable->StartGameClock() == TIMER_GAME_CLOCK);
    f.Send(NTF_PLAYER_ENTERED, EntryBody(9, 4, "p9"));
    f.Send(NTF_PLAYER_LEFT, IntBody(32, {{0, 6}, {4, 1}, {28, 3}}));
    CHECK(g_calls.empty());
    CHECK(g_app.GetTables().seated[4].userId == 0);
    CHECK(g_app.GetTables().seated[1].userId == 6);
    f.frame.m_pTable->StopGameClock();
}

TEST_CASE("A watcher whose player leaves sees the watch end with that player's name")
{
    CHandlerFixture f;
    g_app.HandOff().watcher = 1;
    // The watched chair is now 1, that of user 6, so only that player's leaving may end the watch.
    g_app.HandOff().chairNo = 1;
    std::strcpy(g_app.GetTables().seated[1].secondName, "nick");
    // Built before the leave is sent, because the seat that supplies the name is empty afterwards.
    const std::string expected = std::string(g_app.GetSeatDisplayName(1)) + " \xd2\xd1\xbe\xad\xc0\xeb\xbf\xaa\xa3\xac"
                                                                             "\xc5\xd4\xb9\xdb\xbd\xe1\xca\xf8\xa1\xa3";
    // Another player of the table: only the lists change.
    f.Send(NTF_PLAYER_LEFT, IntBody(32, {{0, 5}, {4, 0}, {28, 3}}));
    PumpFor(200);
    CHECK(FindBox() == nullptr);
    f.Send(NTF_PLAYER_LEFT, IntBody(32, {{0, 6}, {4, 1}, {28, 3}}));
    HWND box = f.WaitForBox();
    REQUIRE(box);
    CHECK(DialogItemText(box, IDC_MSGBOX_MESSAGE) == expected);
    CPixels shot;
    if (CaptureClient(box, shot))
        SavePng(shot, TestOutputPath("notify-box-watch-ended"));
    // The expected text came from GetSeatDisplayName itself, so its form, the name with the second
    // name in brackets, is checked here on its own.
    CHECK(expected.find("p6[nick]") == 0);
    CHECK(g_app.GetTables().seated[1].userId == 0);
}

TEST_CASE("A random table seats its entries, gives me my place in its list and tells every pane")
{
    // Records what the hook gets, so the test can see which part of the body is handed on.
    struct CAfterHandler : CGameNotifyHandler {
        std::string data;
        void OnAfterRandomTable(const BYTE* pData, int nLength) override
        {
            data.assign(reinterpret_cast<const char*>(pData), static_cast<size_t>(nLength));
        }
    };
    CHandlerFixture f;
    // My id 7 is second in the list, so my chair must change from 2 to 1, and my table from 3 to
    // 12.
    std::vector<BYTE> body = RandomTableBody(12, {30, 7, 31});
    const std::string game = "game's own";
    // Bytes behind the last entry belong to the game. The three entries end at 472, and the 10
    // bytes after that must reach the hook unchanged.
    body.insert(body.end(), game.begin(), game.end());
    // The test's own handler gets the body in place of the application's. Both work on the same
    // tables and panes, so the checks read g_app.
    CAfterHandler handler;
    handler.OnNotification(NTF_RANDOM_TABLE, body.data(), static_cast<int>(body.size()));
    CHECK(g_app.GetChairNo() == 1);
    CHECK(g_app.GetTableNo() == 12);
    CHECK(g_app.GetTables().block.tableNo == 12);
    CHECK(g_app.GetTables().block.seatedCount == 3);
    CHECK(g_app.GetSeatUserId(0) == 30);
    CHECK(g_app.GetSeatUserId(1) == 7);
    CHECK(g_app.GetSeatUserId(2) == 31);
    CHECK(std::string(g_app.GetSeatName(2)) == "r31");
    CHECK(g_app.GetPortraitIndex(931) >= 0);
    CHECK(g_calls == std::vector<std::string>{"chat random", "players reset", "table random"});
    CHECK(handler.data == game);

    // Nine entries: dropped whole.
    g_calls.clear();
    f.Send(NTF_RANDOM_TABLE, RandomTableBody(13, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    CHECK(g_calls.empty());
    CHECK(g_app.GetTableNo() == 12);
    // Three entries need 472 bytes and 471 are given, so the body is refused and seat 0 keeps user
    // 30.
    CHECK_FALSE(g_app.ApplyRandomTable(body.data(), 64 + 136 * 3 - 1));
    CHECK(g_app.GetSeatUserId(0) == 30);
}

TEST_CASE("Scores, chat, calls, watchers, the hall and the table's end reach their panes; short bodies are dropped")
{
    CHandlerFixture f;
    CWnd hall;
    REQUIRE(hall.CreateEx(0, nullptr, "hall", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The hand-off record holds the window as 32 bits. That is enough, as window handles keep to
    // 32 significant bits even in 64-bit programs.
    g_app.HandOff().hallWindow = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(hall.m_hWnd));

    // After a head of 20 bytes come records of 52. The first, at 20, is for user 6, with score,
    // silver and level at 28, 32 and 36 and the title at 40. The second, at 72, names user 99, who
    // has no seat, yet the player list is still told of all 124 bytes.
    std::vector<BYTE> update = IntBody(20 + 52 * 2, {{0, 2}, {20, 6}, {28, 77}, {32, 880}, {36, 4}, {72, 99}});
    PutText(update, 40, "title six");
    f.Send(NTF_PLAYERS_UPDATE, update);
    const PlayerRecord& six = g_app.GetTables().seated[1];
    CHECK(six.score == 77);
    CHECK(six.silver == 880);
    CHECK(six.level == 4);
    CHECK(std::string(six.levelTitle) == "title six");
    // One byte short for its count of 2. The record of user 5 is complete, but the body is dropped
    // whole and the score stays 0.
    f.Send(NTF_PLAYERS_UPDATE, IntBody(20 + 52 * 2 - 1, {{0, 2}, {20, 5}, {28, 1}}));
    CHECK(g_app.GetTables().seated[0].score == 0);

    f.Send(NTF_CHAT, std::vector<BYTE>(60));
    // At 47 bytes this one is too short. It must be missing from the list below, where only the
    // chat of 60 bytes appears.
    f.Send(NTF_CHAT, std::vector<BYTE>(47));
    f.Send(NTF_CHAT_MESSAGE, std::vector<BYTE>(40));
    // User 5 calls user 6, not me: the chat shows the call, but there is no sound. The next body
    // calls 7, which is me, and plays one.
    f.Send(NTF_CALL_PLAYER, IntBody(40, {{0, 5}, {16, 6}}));
    CHECK(g_app.sounds.empty());
    f.Send(NTF_CALL_PLAYER, IntBody(40, {{0, 5}, {16, 7}}));
    CHECK(g_app.sounds == std::vector<int>{29012});
    f.Send(NTF_WATCHER_LEFT, IntBody(4, {{0, 40}}));
    CHECK(g_app.GetTables().watchers[0].userId == 0);
    // No watcher has the id 41, so this adds no entry to the list.
    f.Send(NTF_WATCHER_LEFT, IntBody(4, {{0, 41}}));
    f.Send(NTF_TABLE_OVER, {});
    // One ordered list covers all the steps since the start, so a dropped body that still reached
    // a pane would show up as an extra entry.
    CHECK(g_calls == std::vector<std::string>{"players update 124", "chat player 60", "chat message 40", "chat call 40",
                         "chat call 40", "chat watcher leave 40 w40", "players remove 40 w40", "frame in-game 0",
                         "table reset"});

    f.Send(NTF_HALL_FORWARD, IntBody(4, {{0, 4321}}));
    MSG msg = {};
    // The message is taken straight from the hall's queue and not dispatched, with the filter set
    // to this one message. It carries the frame's handle and the number from the body.
    CHECK(PeekMessageA(&msg, hall.m_hWnd, WM_HALL_FORWARD_NOTIFY, WM_HALL_FORWARD_NOTIFY, PM_REMOVE));
    CHECK(reinterpret_cast<HWND>(msg.wParam) == f.frame.m_hWnd);
    CHECK(msg.lParam == 4321);
    // Reset before the window is destroyed, so the shared record does not keep a dead handle.
    g_app.HandOff().hallWindow = 0;
    hall.DestroyWindow();
}

TEST_CASE("Without panes the steps that need them are skipped, and the tables still change")
{
    CHandlerFixture f;
    f.frame.m_bNoPanes = TRUE;
    f.Send(NTF_PLAYER_ENTERED, EntryBody(8, 3, "p8"));
    f.Send(NTF_WATCHER_LEFT, IntBody(4, {{0, 40}}));
    f.Send(NTF_CHAT, std::vector<BYTE>(60));
    // The table is still told of the entry, but the chat and the player list are not. The watcher
    // who left and the chat text therefore leave no call at all.
    CHECK(g_calls == std::vector<std::string>{"table enter 8 p8"});
    CHECK(g_app.GetTables().seated[3].userId == 8);
}

namespace {
// A fixed clock makes the date in the log's file name known: 20010203.
void FixedDay(LogTime* now) { *now = LogTime{2001, 2, 3, 4, 5, 6}; }
} // namespace

TEST_CASE("A body that fails its check changes nothing and leaves one log line")
{
    CHandlerFixture f;
    const std::string log = std::string(g_app.GetExeFolder()) + "PanesTestLog20010203.log";
    // A file left by an earlier run would add its lines to the four counted below.
    DeleteFileA(log.c_str());
    // Set before LogInit, so that the log is opened under the fixed date.
    LogSetClock(FixedDay);
    LogInit("PanesTestLog", LOG_DEFAULT_FLAGS);
    // Four bodies follow that each fail one check: nine entries at a table, 71 bytes where 72 are
    // needed, chair 8, and a text body that ends before its text at offset 8.
    f.Send(NTF_RANDOM_TABLE, RandomTableBody(13, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    f.Send(NTF_PLAYERS_UPDATE, IntBody(20 + 52 - 1, {{0, 1}, {20, 5}, {28, 99}}));
    f.Send(NTF_PLAYER_ENTERED, EntryBody(8, 8, "p8"));
    f.Send(NTF_SERVER_TEXT, std::vector<BYTE>(7));
    f.Send(211040, std::vector<BYTE>(3)); // the game's: not the framework's to judge
    // The log is closed before it is read, so its lines are complete. The clock is then put back
    // for the cases that follow.
    LogClose();
    LogSetClock(nullptr);
    CHECK(g_calls.empty());
    CHECK(g_app.GetTables().seated[0].score == 0);
    PumpFor(200);
    CHECK(FindBox() == nullptr);

    std::ifstream in(log, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    DeleteFileA(log.c_str());
    // Stops the case if a line is missing, since the checks below index all four. The game's own
    // code 211040 must not have added a fifth.
    REQUIRE(lines.size() == 4);
    CHECK(lines[0].find("Notification 211028 of 1288 bytes dropped: bad count") != std::string::npos);
    CHECK(lines[1].find("Notification 211030 of 71 bytes dropped: too short") != std::string::npos);
    CHECK(lines[2].find("Notification 211011 of 136 bytes dropped: bad chair") != std::string::npos);
    CHECK(lines[3].find("Notification 211138 of 7 bytes dropped: too short") != std::string::npos);
}
