// The chat pane, the player list and the advert pane end to end under Wine:
// the hall stand-in starts the harness whose frame carries the framework's
// real panes, against the server stand-in on 127.0.0.1; the tests push the
// server's notifications and the hall's payloads, type into the client's
// windows, read them back through the hall stand-in's probe and check what
// the server and the hall are told.
#include "framework/GameMessages.h"
#include "framework/GameRequests.h"
#include "framework/HallRecords.h"
#include "resources/resource.h"
#include "tests/startup/HarnessScenario.h"
#include "tests/support/BitmapFile.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace harness;

namespace {
const int kTable = 12;
const int kMe = 1001;
const int kMyChair = 2;
const int kOther = 2002;
const int kOtherChair = 0;
enum { ID_PLAYERS = 0xE900, ID_CHAT = 0xE901, ID_ADVERT = 0xE902 };
enum { ID_CHAT_INPUT = 1, ID_CHAT_FACE = 2, ID_CHAT_TEXT = 1005, ID_PLAYER_LIST = 1 };

PlayerRecord Record(int userId, int chair, bool watcher, const char* name)
{
    PlayerRecord r = {};
    r.userId = userId;
    r.tableNo = kTable;
    r.chairNo = chair;
    r.watcher = watcher ? 1 : 0;
    r.score = 100;
    std::strncpy(r.name, name, sizeof r.name - 1);
    return r;
}

// The hall's enter information: the other player at chair 0 and me at mine.
std::vector<BYTE> EnterPayload(const char* otherName)
{
    HallEnterInfo info = {};
    std::strncpy(info.serverTitle, "East", sizeof info.serverTitle - 1);
    std::strncpy(info.roomTitle, "Room 3", sizeof info.roomTitle - 1);
    HallTableBlock block = {};
    block.tableNo = kTable;
    const PlayerRecord seated[] = {Record(kOther, kOtherChair, false, otherName), Record(kMe, kMyChair, false, "Tester")};
    block.seatedCount = 2;
    std::vector<BYTE> out(HALL_ENTER_INFO_SIZE + HALL_TABLE_BLOCK_SIZE + PLAYER_RECORD_SIZE * 2);
    REQUIRE(WriteHallEnterInfo(info, out.data(), HALL_ENTER_INFO_SIZE));
    REQUIRE(WriteHallTableBlock(block, out.data() + HALL_ENTER_INFO_SIZE, HALL_TABLE_BLOCK_SIZE));
    for (int i = 0; i < 2; ++i)
        REQUIRE(WritePlayerRecord(seated[i], out.data() + HALL_ENTER_INFO_SIZE + HALL_TABLE_BLOCK_SIZE + PLAYER_RECORD_SIZE * i,
            PLAYER_RECORD_SIZE));
    return out;
}

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 10000)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(50);
    }
    return true;
}

struct PanesScenario : Scenario {
    std::string frame, chatPane, playerPane, advert, chatText, input, list;

    // Started and entered: the hall's enter information, then the game entered with the server.
    explicit PanesScenario(const char* otherName)
    {
        Start(Record(server.Port()) + "|0|0|0", PanesHarnessExe());
        const std::string registered = hall.WaitLog("\"0x9105\"", 0, 20000);
        REQUIRE_FALSE(registered.empty());
        frame = std::to_string(Number(registered, "wParam"));
        chatPane = hall.Child(frame, ID_CHAT).window;
        playerPane = hall.Child(frame, ID_PLAYERS).window;
        advert = hall.Child(frame, ID_ADVERT).window;
        REQUIRE_FALSE(chatPane.empty());
        REQUIRE_FALSE(playerPane.empty());
        REQUIRE_FALSE(advert.empty());
        chatText = hall.Child(chatPane, ID_CHAT_TEXT).window;
        input = hall.Child(chatPane, ID_CHAT_INPUT).window;
        list = hall.Child(playerPane, ID_PLAYER_LIST).window;
        REQUIRE_FALSE(chatText.empty());
        REQUIRE_FALSE(input.empty());
        REQUIRE_FALSE(list.empty());
        CHECK_FALSE(IsWindowVisible(ToWindow(input)));
        REQUIRE(hall.Ok("send - 1 " + HexOf(EnterPayload(otherName))));
        // The input box shows once the game is entered.
        REQUIRE(WaitFor([&] { return IsWindowVisible(ToWindow(input)) != FALSE; }, 20000));
    }
    ~PanesScenario()
    {
        hall.Command("close " + frame);
        WaitExit(10000);
    }
    std::string Text(const std::string& window)
    {
        const std::string got = hall.Command("text " + window);
        return got.compare(0, 3, "ok ") == 0 ? FromHex(got.substr(3)) : "";
    }
    std::string Chat()
    {
        const std::string got = hall.Command("richtext " + chatText);
        return got.compare(0, 3, "ok ") == 0 ? FromHex(got.substr(3)) : "";
    }
    bool WaitChat(const std::string& text)
    {
        return WaitFor([&] { return Chat().find(text) != std::string::npos; });
    }
    void Notify(const std::string& line) { REQUIRE(server.Command("notify " + line).compare(0, 3, "ok ") == 0); }
    // The text typed into the input box whole, then Enter in its edit.
    void SendText(const std::string& text)
    {
        const HWND box = ToWindow(input);
        REQUIRE(SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())));
        const HWND edit = GetWindow(box, GW_CHILD);
        REQUIRE(edit);
        REQUIRE(hall.Ok("post " + std::to_string(reinterpret_cast<UINT_PTR>(edit)) + " " +
            std::to_string(WM_KEYDOWN) + " " + std::to_string(VK_RETURN)));
    }
    int Rows() { return static_cast<int>(SendMessageA(ToWindow(list), LVM_GETITEMCOUNT, 0, 0)); }
    // The row's cells, each followed by '|'.
    std::string RowText(int row)
    {
        std::string out;
        for (int column = 0; column < 6; ++column) {
            const std::string got = hall.Command("listtext " + list + " " + std::to_string(row) + " " + std::to_string(column));
            out += (got.compare(0, 3, "ok ") == 0 ? FromHex(got.substr(3)) : "") + "|";
        }
        return out;
    }
    int RowOf(const std::string& name)
    {
        for (int row = 0; row < Rows(); ++row)
            if (("|" + RowText(row)).find("|" + name + "|") != std::string::npos)
                return row;
        return -1;
    }
};

// The window's client area as the screen shows it (its own device context
// is not this process's to read).
bool CaptureFromScreen(HWND window, CPixels& out)
{
    RECT r;
    POINT origin = {0, 0};
    if (!GetClientRect(window, &r) || r.right <= 0 || r.bottom <= 0 || !ClientToScreen(window, &origin))
        return false;
    CDibCanvas canvas;
    if (!canvas.Create(r.right, r.bottom, RGB(0, 0, 0)))
        return false;
    HDC screen = GetDC(nullptr);
    const BOOL ok = BitBlt(canvas.dc, 0, 0, r.right, r.bottom, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    if (!ok)
        return false;
    canvas.CopyTo(out);
    return true;
}

// Rows of text in a list's picture: the runs of scan lines holding dark
// pixels between x0 and x1 (the name column, right of the row's picture).
struct Band {
    int top, bottom, ink;
};
std::vector<Band> InkBands(const CPixels& pixels, int x0, int x1)
{
    std::vector<Band> bands;
    bool inside = false;
    for (int y = 0; y < pixels.height; ++y) {
        int dark = 0;
        for (int x = x0; x < x1 && x < pixels.width; ++x) {
            const COLORREF c = pixels.At(x, y);
            dark += GetRValue(c) < 110 && GetGValue(c) < 110 && GetBValue(c) < 110;
        }
        if (dark && !inside)
            bands.push_back({y, y, 0});
        if (dark) {
            bands.back().bottom = y;
            bands.back().ink += dark;
        }
        inside = dark != 0;
    }
    return bands;
}
} // namespace

TEST_CASE("Chat end to end: Enter sends the cut text once in 2 s; the server's lines show, a name's tag as text")
{
    PanesScenario s("<c=255>Other");
    // 35 Chinese characters, 70 bytes.
    std::string typed;
    for (int i = 0; i < 35; ++i)
        typed += "\xd6\xd0";
    s.SendText(typed);
    const std::vector<Request> sent = s.WaitRequests(REQ_CHAT_NO_ECHO, 1);
    REQUIRE(sent.size() == 1);
    REQUIRE(sent[0].body.size() == 128);
    CHECK(IntAt(sent[0].body, 0) == kMe);
    const std::string text(sent[0].body.c_str() + 48);
    CHECK(text == typed.substr(0, 60)); // 61 would split the 31st character
    CHECK(WaitFor([&] { return s.Text(s.input).empty(); }, 3000));

    // Again at once: nothing goes and the text stays in the box.
    s.SendText("again");
    Sleep(800);
    CHECK(s.RequestsOf(REQ_CHAT_NO_ECHO).size() == 1);
    CHECK(s.Text(s.input) == "again");

    s.Notify("chat uid=2002 text=" + Hex("hello all"));
    s.Notify("chat-message uid=0 type=2 text=" + Hex("<c=255>system notice\r\n"));
    s.Notify("chat-message uid=1001 type=8 text=" + Hex("my words"));
    s.Notify("chat-message uid=2002 type=5 text=" + Hex("never shown"));
    s.Notify("call-player caller=2002 callee=1001");
    CHECK(s.WaitChat("\xba\xf4\xbd\xd0"));
    const std::string chat = s.Chat();
    INFO(chat);
    CHECK(chat.find(" \xa3\xbc" "c=255>Other\xcb\xb5\xa3\xbahello all\r") != std::string::npos);
    CHECK(chat.find("system notice\r") != std::string::npos);
    CHECK(chat.find("<c=255>system") == std::string::npos); // a system text's tags take effect
    // My message has no line break: the call line follows on its line.
    CHECK(chat.find(" \xce\xd2\xcb\xb5\xa3\xbamy words \xa3\xbc" "c=255>Other\xba\xf4\xbd\xd0 Tester") != std::string::npos);
    CHECK(chat.find("never shown") == std::string::npos);

    // Face 7 from the picker: "<><z=7>" with the local echo showing its picture.
    const COLORREF faceColour = RGB(200, 30, 160);
    for (int i = 1; i <= 12; ++i)
        REQUIRE(WriteBmpFile("C:\\rilo-hall\\Share\\Image\\face\\" + std::to_string(i) + ".bmp", 20, 20,
            i == 7 ? faceColour : RGB(20 * i, 90, 40)));
    Sleep(2000); // past the throttle of the last Enter
    REQUIRE(s.hall.Ok("click " + s.hall.Child(s.chatPane, ID_CHAT_FACE).window));
    std::string face7;
    REQUIRE(WaitFor([&] {
        for (const std::string& w : Words(s.hall.Command("windows " + s.pid))) {
            const size_t colon = w.find(':');
            if (colon != std::string::npos && w.compare(colon, 3, ":1:") == 0 && w.substr(0, colon) != s.frame && !(face7 = s.hall.Child(w.substr(0, colon), 7).window).empty())
                return true;
        }
        return false;
    }));
    REQUIRE(s.hall.Ok("click " + face7));
    const std::vector<Request> faces = s.WaitRequests(REQ_CHAT, 1);
    REQUIRE(faces.size() == 1);
    REQUIRE(faces[0].body.size() == 128);
    CHECK(std::string(faces[0].body.c_str() + 48) == "<><z=7>");
    CHECK(s.WaitChat(" \xce\xd2\xcb\xb5\xa3\xba"));
    Sleep(300);
    CPixels chatPixels;
    REQUIRE(CaptureFromScreen(ToWindow(s.chatText), chatPixels));
    SavePng(chatPixels, TestOutputPath("panes-harness-face"));
    int facePixels = 0;
    for (int y = 0; y < chatPixels.height; ++y)
        for (int x = 0; x < chatPixels.width; ++x)
            facePixels += chatPixels.At(x, y) == faceColour;
    CHECK(facePixels >= 300);

    // The advert pane without a browser engine: made in its place, sized,
    // sent its address on entering and now NULL, and still there.
    RECT advert = {}, players = {};
    REQUIRE(GetWindowRect(ToWindow(s.advert), &advert));
    REQUIRE(GetWindowRect(ToWindow(s.playerPane), &players));
    CHECK(advert.left == players.left);
    CHECK(advert.right == players.right);
    CHECK(advert.bottom <= players.top + 2);
    CHECK(advert.bottom - advert.top >= 100);
    REQUIRE(s.hall.Ok("post " + s.advert + " " + std::to_string(WM_GAME_ENTERED) + " 0"));
    Sleep(200);
    CHECK(IsWindow(ToWindow(s.advert)));
    CHECK(s.hall.Command("text " + s.frame).compare(0, 3, "ok ") == 0);
    CHECK(s.hall.Command("shot " + s.frame + " " + WindowsPath(std::string(RILO_TEST_OUTPUT) + "/panes-harness-chat.png"))
              .compare(0, 3, "ok ") == 0);
}

TEST_CASE("Player list end to end: rows follow entries, departures and watchers; my row bold; a double click asks the hall")
{
    PanesScenario s("Player");
    REQUIRE(WaitFor([&] { return s.Rows() == 2; }));
    CHECK(s.RowOf("Player") == 0);
    CHECK(s.RowOf("Tester") == 1);

    // My row is drawn bold: more ink than the same-length name above it.
    Sleep(300);
    CPixels pixels;
    REQUIRE(CaptureFromScreen(ToWindow(s.list), pixels));
    SavePng(pixels, TestOutputPath("panes-harness-players"));
    const std::vector<Band> bands = InkBands(pixels, 30, 140);
    REQUIRE(bands.size() >= 3); // the header, then the two rows
    CAPTURE(bands[1].ink);
    CAPTURE(bands[2].ink);
    CHECK(bands[1].ink > 20);
    CHECK(bands[2].ink * 10 > bands[1].ink * 12);
    const int otherRowY = (bands[1].top + bands[1].bottom) / 2;

    // A double click on his row makes the hall show him.
    const size_t logged = s.hall.LogCount();
    const LPARAM at = MAKELPARAM(60, otherRowY);
    const HWND list = ToWindow(s.list);
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
    PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
    const std::string shown = s.hall.WaitLog("\"0x9108\"", logged, 5000);
    REQUIRE_FALSE(shown.empty());
    CHECK(Number(shown, "lParam") == kOther);
    CHECK(std::to_string(Number(shown, "wParam")) == s.frame);

    // His row's menu opens where the right button is; "call" then sends 201200 for him.
    POINT onRow = {60, otherRowY};
    REQUIRE(ClientToScreen(list, &onRow));
    PostMessageA(ToWindow(s.playerPane), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(onRow.x, onRow.y));
    std::string menu;
    REQUIRE(WaitFor([&] { return !(menu = s.VisibleWindow("#32768")).empty(); }, 5000));
    REQUIRE(s.hall.Ok("post " + menu + " " + std::to_string(WM_KEYDOWN) + " " + std::to_string(VK_ESCAPE)));
    REQUIRE(WaitFor([&] { return s.VisibleWindow("#32768").empty(); }, 5000));
    REQUIRE(s.hall.Ok("post " + s.playerPane + " " + std::to_string(WM_COMMAND) + " " + std::to_string(ID_PLAYER_CALL)));
    const std::vector<Request> calls = s.WaitRequests(REQ_CALL_PLAYER, 1);
    REQUIRE(calls.size() == 1);
    REQUIRE(calls[0].body.size() == 40);
    CHECK(IntAt(calls[0].body, 0) == kMe);
    CHECK(IntAt(calls[0].body, 16) == kOther);

    // A newcomer, a departure, and the departed back: keyed by user id.
    s.Notify("player-entered uid=3003 chair=1 table=12 score=40 name=" + Hex("Newman"));
    REQUIRE(WaitFor([&] { return s.Rows() == 3; }));
    CHECK(s.RowOf("Newman") == 2);
    s.Notify("player-left uid=2002 chair=0 table=12");
    REQUIRE(WaitFor([&] { return s.Rows() == 2; }));
    CHECK(s.RowOf("Player") == -1);
    s.Notify("player-entered uid=2002 chair=0 table=12 score=100 name=" + Hex("Player"));
    REQUIRE(WaitFor([&] { return s.Rows() == 3; }));
    const int back = s.RowOf("Player");
    CHECK(back == 2);
    // His score update lands on his row, not on the first.
    s.Notify("players-update entries=2002:777:5:0:-");
    CHECK(WaitFor([&] { return s.RowText(back).find("|777|") != std::string::npos; }, 5000));
    CHECK(s.RowText(0).find("|777|") == std::string::npos);

    // A watcher from the hall gets his row.
    std::vector<BYTE> watcher(PLAYER_RECORD_SIZE);
    REQUIRE(WritePlayerRecord(Record(3004, kOtherChair, true, "Looker"), watcher.data(), PLAYER_RECORD_SIZE));
    REQUIRE(s.hall.Ok("send - 4 " + HexOf(watcher)));
    REQUIRE(WaitFor([&] { return s.Rows() == 4; }));
    CHECK(s.RowOf("Looker") == 3);
}
