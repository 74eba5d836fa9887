// The chat pane, the player list and the advert pane on real windows, in a
// frame of the test's own that offers them as the game's frame will, with
// the test's CGameApp connected to the server stand-in.
#include "afx/AfxStartup.h"
#include "controls/IconMenuText.h"
#include "controls/RichEditLibrary.h"
#include "foundation/net/NetSocket.h"
#include "foundation/AesCodec.h"
#include "controls/ToastDlg.h"
#include "framework/AdvertView.h"
#include "framework/ChatLines.h"
#include "framework/FrameworkHelpers.h"
#include "framework/GameApp.h"
#include "framework/HallFiles.h"
#include "framework/GameChatView.h"
#include "framework/GameMessages.h"
#include "framework/GamePlayerView.h"
#include "framework/PlayerListRules.h"
#include "framework/UrlSchemeHandler.h"
#include "framework/UrlSchemes.h"
#include "resources/resource.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/net/NetTestSupport.h"
#include "tests/net/StandIn.h"
#include "tests/panes/HarnessPanes.h"
#include "tests/support/BitmapFile.h"
#include "tests/support/ProcessProbes.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>
#include <psapi.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using nettest::IntAt;
using nettest::Unhex;

namespace {
const int kMe = 1001;
const int kAnn = 2001;
const int kEve = 2003;
const int kWatcher = 3001;

class CTestApp : public CGameApp {
public:
    CTestApp() : CGameApp("RiloPanesTest", 31368, 2, 0) {}
    CGameConnection* GetConnection() override { return &m_connection; }

private:
    CGameConnection m_connection{this};
};
CTestApp g_app;


// The player list with what the tests look into.
class CPlayerPane : public CHarnessPlayerView {
    DECLARE_DYNCREATE(CPlayerPane)
public:
    using CGamePlayerView::PreparePlayerMenu;
    int menusOpened = 0;
    std::vector<std::pair<WPARAM, LPARAM>> lookAnswers;
    int SelectedUserId() const { return m_nSelectedUserId; }
    // As a right click on the row does before its menu opens.
    void Select(int row)
    {
        m_nSelectedRow = row;
        m_nSelectedUserId = static_cast<int>(m_list.GetItemData(row));
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_GAME_LOOK_ANSWER)
            lookAnswers.push_back({wParam, lParam});
        return CHarnessPlayerView::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CPlayerPane, CHarnessPlayerView)

// Closes any menu a moment after it opens, so a test never stays in one.
void CALLBACK EndAnyMenu(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

// Counts the menus the pane opens.
CPlayerPane* g_menuPane = nullptr;
LRESULT CALLBACK CountMenus(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_ENTERMENULOOP && g_menuPane && message->hwnd == g_menuPane->m_hWnd)
        ++g_menuPane->menusOpened;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The main window as the game's frame offers its panes.
class CTestFrame : public CWnd, public IGameFramePanes {
public:
    CHarnessChatView* chat = nullptr;
    CPlayerPane* players = nullptr;
    int downloads = 0;

    IGameTablePane* GetTableView() override { return nullptr; }
    IGameChatPane* GetChatView() override { return chat; }
    IGamePlayerPane* GetPlayerView() override { return players; }
    void SetInGame(BOOL) override {}
    BOOL StartNotifyDownload() override
    {
        ++downloads;
        return TRUE;
    }
};

// The hall's window: what the client posts to it.
class CHallWindow : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> shown;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_HALL_SHOW_PLAYER)
            shown.push_back({wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void Pump(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}

// Made by run-time class, as a splitter makes its panes.
template <class T>
T* MakePane(const CRuntimeClass* runtimeClass, CWnd& parent, const CRect& rect, UINT id)
{
    CObject* object = runtimeClass->CreateObject();
    if (!object || !object->IsKindOf(runtimeClass))
        return nullptr;
    T* pane = static_cast<T*>(object);
    if (!pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, &parent, id, nullptr)) {
        delete pane;
        return nullptr;
    }
    pane->SendMessage(WM_INITIALUPDATE);
    return pane;
}

void SetPlayer(PlayerRecord& record, int userId, const char* name, int chair, int score)
{
    record = PlayerRecord();
    record.userId = userId;
    std::strcpy(record.name, name);
    std::strcpy(record.levelTitle, "\xd0\xc2\xca\xd6");
    record.chairNo = chair;
    record.tableNo = 12;
    record.score = score;
    record.silver = score / 2;
}

// The application's table: Ann at chair 0, me at 2, Eve at 3; one watcher of Ann.
void SetTables()
{
    HallTables& tables = g_app.GetTables();
    for (PlayerRecord& r : tables.seated)
        r = PlayerRecord();
    for (PlayerRecord& r : tables.watchers)
        r = PlayerRecord();
    SetPlayer(tables.seated[0], kAnn, "Player2", 0, 1000);
    SetPlayer(tables.seated[2], kMe, "Player1", 2, 500);
    SetPlayer(tables.seated[3], kEve, "<c=255>Eve", 3, 300);
    SetPlayer(tables.watchers[0], kWatcher, "Onlooker", 0, 90);
    tables.watchers[0].watcher = 1;
    std::strcpy(tables.info.serverTitle, "Server One");
    std::strcpy(tables.info.roomTitle, "Room Two");
}

std::string HandOff(HWND hall, int port)
{
    return "\"7|127.0.0.1|3|" + std::to_string(reinterpret_cast<UINT_PTR>(hall)) + "|4|" + std::to_string(kMe) +
           "|12|2|0|0|caption|" + std::to_string(port) + "\"";
}

std::string TempFolder(const char* name)
{
    char base[MAX_PATH] = {};
    GetTempPathA(sizeof base, base);
    std::string path = std::string(base) + "rilo-panes-" + name + "-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

std::string ReadWholeFile(const std::string& path, bool* exists)
{
    std::ifstream in(path, std::ios::binary);
    *exists = static_cast<bool>(in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The hall's configuration file of the test's own (a hall folder without
// proxy settings), and what was there before put back at the end.
class CHallConfig {
public:
    CHallConfig() : m_path(static_cast<LPCSTR>(GetHallConfigPath()))
    {
        REQUIRE(!m_path.empty());
        m_saved = ReadWholeFile(m_path, &m_existed);
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out << "[SYSTEM]\r\nExePath=" << TempFolder("hall") << "hall.exe\r\n";
    }
    ~CHallConfig()
    {
        if (m_existed) {
            std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
            out << m_saved;
        } else {
            DeleteFileA(m_path.c_str());
        }
    }

private:
    std::string m_path;
    std::string m_saved;
    bool m_existed = false;
};

// The frame with the three panes where the game puts them; the hall window
// the hand-off names.
struct CPanesFixture {
    CHallConfig config;
    CTestFrame frame;
    CHallWindow hall;
    CAdvertView* advert = nullptr;

    CPanesFixture(int port = 0)
    {
        REQUIRE(hall.CreateEx(0, AfxRegisterWndClass(0), "hall", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        REQUIRE(g_app.ParseHandOff(HandOff(hall.m_hWnd, port ? port : ClosedPort()).c_str()));
        SetTables();
        REQUIRE(frame.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
            "panes", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 40, 40, 760, 480, nullptr, nullptr));
        g_app.m_pMainWnd = &frame;
        CRect client;
        frame.GetClientRect(&client);
        frame.players = MakePane<CPlayerPane>(RUNTIME_CLASS(CPlayerPane), frame, CRect(0, 0, 460, 180), 0xE900);
        frame.chat = MakePane<CHarnessChatView>(RUNTIME_CLASS(CHarnessChatView), frame, CRect(0, 180, 460, client.bottom), 0xE901);
        advert = MakePane<CAdvertView>(RUNTIME_CLASS(CAdvertView), frame, CRect(460, 0, client.right, client.bottom), 0xE902);
        REQUIRE(frame.players);
        REQUIRE(frame.chat);
        REQUIRE(advert);
        Pump(200);
    }
    ~CPanesFixture()
    {
        g_app.m_pMainWnd = nullptr;
        frame.DestroyWindow();
        hall.DestroyWindow();
        Pump(100);
    }
    CHarnessChatView& Chat() { return *frame.chat; }
    CPlayerPane& Players() { return *frame.players; }
    void Enter()
    {
        frame.chat->SendMessage(WM_GAME_ENTERED);
        frame.players->SendMessage(WM_GAME_ENTERED);
    }
};

// The chat control's text as the user sees it, in code page 936, lines
// ending in "\r\n".
std::string ChatText(CHarnessChatView& chat)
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

std::string WindowText(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

struct Request {
    int id = 0;
    std::vector<BYTE> body;
};

int RequestCount(CStandIn& server)
{
    const std::vector<std::string> words = Words(server.Command("requests"));
    return words.size() == 2 && words[0] == "ok" ? std::stoi(words[1]) : -1;
}

bool WaitRequest(CStandIn& server, int index, Request* request)
{
    const std::vector<std::string> words = Words(server.Command("request " + std::to_string(index) + " 5000"));
    if (words.size() != 5 || words[0] != "ok")
        return false;
    request->id = std::stoi(words[2]);
    request->body = Unhex(words[4]);
    return true;
}

std::string TextAt(const std::vector<BYTE>& body, size_t offset)
{
    return std::string(reinterpret_cast<const char*>(body.data() + offset));
}

void Connect(CStandIn& server, CPanesFixture& f)
{
    REQUIRE(server.StartWithProductKey("framework", 120));
    REQUIRE(g_app.ParseHandOff(HandOff(f.hall.m_hWnd, server.Port()).c_str()));
    REQUIRE(g_app.ConnectServer());
}

std::vector<BYTE> ChatBody(int userId, const std::string& text)
{
    std::vector<BYTE> body(128, 0);
    std::memcpy(body.data(), &userId, 4);
    std::memcpy(body.data() + NTF_CHAT_TEXT_OFFSET, text.data(), text.size());
    return body;
}

std::vector<BYTE> MessageBody(int userId, int type, const std::string& text)
{
    std::vector<BYTE> body(100, 0);
    std::memcpy(body.data(), &userId, 4);
    std::memcpy(body.data() + NTF_CHAT_MESSAGE_TYPE_OFFSET, &type, 4);
    std::memcpy(body.data() + NTF_CHAT_MESSAGE_TEXT_OFFSET, text.data(), text.size());
    return body;
}

int FindRow(CPlayerPane& pane, int userId) { return pane.GetList().FindItemByData(static_cast<DWORD>(userId)); }

std::string Cell(CPlayerPane& pane, int row, const char* column)
{
    const int col = pane.GetList().FindColumn(column);
    return col < 0 ? std::string() : std::string(static_cast<LPCSTR>(pane.GetList().GetItemText(row, col)));
}

std::vector<int> RowIds(CPlayerPane& pane)
{
    std::vector<int> ids;
    for (int i = 0; i < pane.GetList().GetItemCount(); ++i)
        ids.push_back(static_cast<int>(pane.GetList().GetItemData(i)));
    return ids;
}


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

TEST_CASE("The chat input: hidden until entered; Enter sends the cut text once in 2 s, with no local line")
{
    CPanesFixture f;
    CStandIn server;
    Connect(server, f);
    CComboBox& input = f.Chat().GetInputBox();
    CHECK_FALSE(input.IsWindowVisible());
    f.Enter();
    CHECK(input.IsWindowVisible());
    CHECK(f.frame.downloads == 1);
    const std::string welcome = ChatText(f.Chat());
    CHECK(welcome.find("Server One") != std::string::npos);
    CHECK(welcome.find("Room Two \xb5\xda" "13\xd7\xc0") != std::string::npos);

    // 35 Chinese characters, 70 bytes, typed and sent with Enter.
    std::string typed;
    for (int i = 0; i < 35; ++i)
        typed += "\xd6\xd0";
    HWND edit = GetWindow(input.m_hWnd, GW_CHILD);
    REQUIRE(edit);
    ::SetFocus(edit);
    // Put into the box as a whole: this Wine does not join the two halves of
    // a double-byte character that reach the box as separate key messages.
    input.SetWindowText(typed.c_str());
    REQUIRE(WindowText(input.m_hWnd) == typed);
    const int before = RequestCount(server);
    const std::string shownBefore = ChatText(f.Chat());
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    PumpUntil([&] { return RequestCount(server) > before; }, 5000);
    Request sent;
    REQUIRE(WaitRequest(server, before + 1, &sent));
    CHECK(sent.id == REQ_CHAT_NO_ECHO);
    REQUIRE(sent.body.size() == CHAT_REQUEST_SIZE);
    const std::string text = TextAt(sent.body, 48);
    CHECK(text == typed.substr(0, 60)); // 61 would split the 31st character
    CHECK(IntAt(sent.body, 0) == kMe);
    CHECK(WindowText(input.m_hWnd).empty());
    CHECK(input.GetCount() == 1);
    Pump(200);
    CHECK(ChatText(f.Chat()) == shownBefore);

    // Typed again and sent at once: nothing goes and the text stays.
    ::SetFocus(edit);
    for (char c : std::string("again"))
        PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    PumpUntil([&] { return WindowText(input.m_hWnd) == "again"; }, 3000);
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    Pump(600);
    CHECK(RequestCount(server) == before + 1);
    CHECK(WindowText(input.m_hWnd) == "again");
    CPixels pixels;
    REQUIRE(CaptureClient(f.frame.m_hWnd, pixels));
    SavePng(pixels, TestOutputPath("panes-frame"));
    g_app.CloseConnection();
}

TEST_CASE("Server, hall and framework lines appear as the chat lines; a name's tag shows as text")
{
    CPanesFixture f;
    CHarnessChatView& chat = f.Chat();
    const std::vector<BYTE> said = ChatBody(kEve, "hello all");
    chat.ShowPlayerChat(said.data(), static_cast<int>(said.size()));
    const std::vector<BYTE> system = MessageBody(0, CHAT_MESSAGE_SYSTEM, "<c=255>system notice\r\n");
    chat.ShowChatMessage(system.data(), static_cast<int>(system.size()));
    const std::vector<BYTE> mine = MessageBody(kMe, CHAT_MESSAGE_PLAYER, "my words");
    chat.ShowChatMessage(mine.data(), static_cast<int>(mine.size()));
    const std::vector<BYTE> other = MessageBody(kAnn, 5, "never shown");
    chat.ShowChatMessage(other.data(), static_cast<int>(other.size()));
    std::vector<BYTE> call(40, 0);
    std::memcpy(call.data(), &kAnn, 4);
    std::memcpy(call.data() + 16, &kEve, 4);
    chat.ShowCall(call.data(), static_cast<int>(call.size()));
    // Too short for what it must hold: nothing.
    chat.ShowCall(call.data(), 19);
    chat.ShowPlayerChat(said.data(), 47);
    chat.ShowWatcherEnter(&g_app.GetTables().watchers[0]);
    chat.ShowPlayerEnterTable(&g_app.GetTables().seated[0]);

    const std::string text = ChatText(chat);
    INFO(text);
    CHECK(text.find(" \xa3\xbc" "c=255>Eve\xcb\xb5\xa3\xbahello all\r\n") != std::string::npos);
    CHECK(text.find("system notice\r\n") != std::string::npos);
    CHECK(text.find("<c=255>system") == std::string::npos); // a system text's tags take effect
    // My typed message has no line break: the call line follows on the same line.
    CHECK(text.find(" \xce\xd2\xcb\xb5\xa3\xbamy words Player2\xba\xf4\xbd\xd0 \xa3\xbc" "c=255>Eve\r\n") !=
          std::string::npos);
    CHECK(text.find("never shown") == std::string::npos);
    CHECK(text.find(" Onlooker\xbd\xf8\xc8\xeb\xc5\xd4\xb9\xdb \r\n") != std::string::npos);
    CHECK(text.find(" Player2\xbd\xf8\xc8\xeb\xb5\xda" "13\xd7\xc0 \r\n") != std::string::npos);
    // Exactly one call line and one chat line.
    CHECK(text.find("\xba\xf4\xbd\xd0", text.find("\xba\xf4\xbd\xd0") + 1) == std::string::npos);
    CHECK(text.find("hello all", text.find("hello all") + 1) == std::string::npos);

    // The name's "<c=255>" is plain text: its characters keep the default colour.
    CHARFORMATA format = {};
    format.cbSize = sizeof format;
    CChatRichEdit& edit = chat.GetChatControl();
    FINDTEXTEXA find = {};
    find.chrg.cpMin = 0;
    find.chrg.cpMax = -1;
    find.lpstrText = "Eve\xcb\xb5";
    const LRESULT found = edit.SendMessage(EM_FINDTEXTEX, 1 /* FR_DOWN */, reinterpret_cast<LPARAM>(&find));
    REQUIRE(found >= 0);
    edit.SetSel(static_cast<long>(found), static_cast<long>(found) + 1);
    format.dwMask = CFM_COLOR;
    edit.GetSelectionCharFormat(format);
    CHECK((format.dwEffects & CFE_AUTOCOLOR) == 0);
    CHECK(format.crTextColor != RGB(255, 0, 0));
    CHECK(format.crTextColor != 255);

    CPixels pixels;
    REQUIRE(CaptureClient(chat.GetChatControl().m_hWnd, pixels));
    SavePng(pixels, TestOutputPath("chat-pane-lines"));

    // A system text may be large; a player's text is held to the small cap.
    chat.ShowSystemText("<s=2400>big notice\r\n");
    const std::vector<BYTE> loud = ChatBody(kAnn, "<s=2400>loud");
    chat.ShowPlayerChat(loud.data(), static_cast<int>(loud.size()));
    auto heightOf = [&](const char* word) {
        FINDTEXTEXA where = {};
        where.chrg.cpMin = 0;
        where.chrg.cpMax = -1;
        where.lpstrText = word;
        const LRESULT at = edit.SendMessage(EM_FINDTEXTEX, 1, reinterpret_cast<LPARAM>(&where));
        REQUIRE(at >= 0);
        edit.SetSel(static_cast<long>(at), static_cast<long>(at) + 1);
        CHARFORMATA size = {};
        size.cbSize = sizeof size;
        size.dwMask = CFM_SIZE;
        edit.GetSelectionCharFormat(size);
        return size.yHeight;
    };
    CHECK(heightOf("big") == 2400);
    CHECK(heightOf("loud") <= 300);
}

TEST_CASE("Face 7 from the picker goes as <><z=7> through the connection and its echo shows the picture")
{
    CPanesFixture f;
    CStandIn server;
    Connect(server, f);
    f.Enter();
    const COLORREF faceColour = RGB(200, 30, 160);
    const std::string folder = TempFolder("faces");
    for (int i = 1; i <= 12; ++i)
        REQUIRE(WriteBmpFile(folder + std::to_string(i) + ".bmp", 20, 20, i == 7 ? faceColour : RGB(20 * i, 90, 40)));
    f.Chat().SetFacePath(folder.c_str());

    const int before = RequestCount(server);
    f.Chat().GetFaceButton().SendMessage(BM_CLICK);
    CFacePickerWnd& picker = f.Chat().GetFacePicker();
    REQUIRE(PumpUntil([&] { return picker.GetSafeHwnd() && picker.IsWindowVisible(); }, 3000));
    CHECK(picker.GetFaceCount() == 12);
    // Its window has its grid's size (the test display's window manager
    // places top-level windows itself, so where it lands is not checked).
    CRect pickerClient;
    picker.GetWindowRect(&pickerClient);
    int gridWidth = 0, gridHeight = 0;
    picker.GetSize(gridWidth, gridHeight);
    CHECK(pickerClient.Width() == gridWidth);
    CHECK(pickerClient.Height() == gridHeight);

    HWND face7 = GetDlgItem(picker.m_hWnd, 7);
    REQUIRE(face7);
    SendMessageA(face7, BM_CLICK, 0, 0);
    Request sent;
    REQUIRE(WaitRequest(server, before + 1, &sent));
    CHECK(sent.id == REQ_CHAT);
    REQUIRE(sent.body.size() == CHAT_REQUEST_SIZE);
    CHECK(TextAt(sent.body, 48) == "<><z=7>");
    CHECK_FALSE(picker.IsWindowVisible());

    Pump(300);
    const std::string text = ChatText(f.Chat());
    CHECK(text.find(" \xce\xd2\xcb\xb5\xa3\xba") != std::string::npos);
    CHECK(text.find("<z=7>") == std::string::npos);
    CPixels pixels;
    REQUIRE(CaptureClient(f.Chat().GetChatControl().m_hWnd, pixels));
    SavePng(pixels, TestOutputPath("chat-pane-face"));
    int facePixels = 0;
    for (DWORD p : pixels.bgra)
        facePixels += (p & 0xFFFFFF) == ((GetRValue(faceColour) << 16) | (GetGValue(faceColour) << 8) | GetBValue(faceColour));
    CHECK(facePixels >= 300);

    // A second face at once is held back by the throttle.
    f.Chat().SendMessage(WM_GAME_FACE_CHOSEN, 3);
    Pump(400);
    CHECK(RequestCount(server) == before + 1);
    g_app.CloseConnection();
    for (int i = 1; i <= 12; ++i)
        DeleteFileA((folder + std::to_string(i) + ".bmp").c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST_CASE("Rows are keyed by user id through entries, departures and updates; my row is bold; a double click asks the hall")
{
    CPanesFixture f;
    CPlayerPane& pane = f.Players();
    HallTables& tables = g_app.GetTables();
    f.Enter();
    CHECK(RowIds(pane) == std::vector<int>{kAnn, kMe, kEve, kWatcher});
    CHECK(Cell(pane, 0, PLAYER_COLUMN_SCORE) == "1000");
    CHECK(Cell(pane, 3, PLAYER_COLUMN_WATCHED) == "Player2");
    CHECK(Cell(pane, 0, PLAYER_COLUMN_WATCHED).empty());
    CHECK(Cell(pane, 2, PLAYER_COLUMN_NAME) == "<c=255>Eve");

    // My row is drawn bold: more ink than the same-length name of the row above.
    f.frame.UpdateWindow();
    Pump(300);
    CPixels pixels;
    REQUIRE(CaptureClient(pane.GetList().m_hWnd, pixels));
    SavePng(pixels, TestOutputPath("player-pane"));
    auto ink = [&](int row) {
        CRect label;
        pane.GetList().GetItemRect(row, &label, LVIR_LABEL);
        int dark = 0;
        for (int y = label.top; y < label.bottom; ++y)
            for (int x = label.left; x < label.right && x < pixels.width; ++x) {
                const COLORREF c = pixels.At(x, y);
                dark += GetRValue(c) < 110 && GetGValue(c) < 110 && GetBValue(c) < 110;
            }
        return dark;
    };
    const int mine = ink(1), anns = ink(0);
    CAPTURE(mine);
    CAPTURE(anns);
    CHECK(anns > 20);
    CHECK(mine * 10 > anns * 12);

    // Ann leaves the table and comes back: her row goes to the end.
    pane.RemoveRow(&tables.seated[0]);
    CHECK(RowIds(pane) == std::vector<int>{kMe, kEve, kWatcher});
    pane.AddPlayer(&tables.seated[0]);
    pane.AddPlayer(&tables.seated[0]);
    CHECK(RowIds(pane) == std::vector<int>{kMe, kEve, kWatcher, kAnn});

    // Her update lands on her row, not on the first.
    tables.seated[0].score = 777;
    std::vector<BYTE> update(PLAYERS_UPDATE_HEAD + PLAYERS_UPDATE_ENTRY, 0);
    const int one = 1;
    std::memcpy(update.data(), &one, 4);
    std::memcpy(update.data() + PLAYERS_UPDATE_HEAD, &kAnn, 4);
    pane.UpdatePlayers(update.data(), static_cast<int>(update.size()));
    CHECK(Cell(pane, 3, PLAYER_COLUMN_SCORE) == "777");
    CHECK(Cell(pane, 0, PLAYER_COLUMN_SCORE) == "500");
    // A body shorter than its count: dropped whole.
    tables.seated[0].score = 1;
    pane.UpdatePlayers(update.data(), static_cast<int>(update.size()) - 1);
    CHECK(Cell(pane, 3, PLAYER_COLUMN_SCORE) == "777");

    // The round's result: chair 0 (Ann, the last row) 1000 - 50; a count of 1000 reads 8 chairs.
    std::vector<BYTE> result(RESULT_RECORD_MIN, 0);
    auto put = [&](size_t at, int v) { std::memcpy(result.data() + at, &v, 4); };
    put(RESULT_CHAIR_COUNT_OFFSET, 1000);
    put(RESULT_SCORE_BEFORE_OFFSET, 1000);
    put(RESULT_SCORE_CHANGE_OFFSET, -50);
    put(RESULT_SILVER_BEFORE_OFFSET, 40);
    put(RESULT_SILVER_CHANGE_OFFSET, 2);
    put(RESULT_SCORE_BEFORE_OFFSET + 8, 600);
    put(RESULT_SCORE_CHANGE_OFFSET + 8, 5);
    std::memcpy(result.data() + RESULT_TITLE_OFFSET, "\xb8\xdf\xca\xd6", 4);
    pane.UpdateScores(result.data(), static_cast<int>(result.size()));
    CHECK(tables.seated[0].score == 950);
    CHECK(Cell(pane, 3, PLAYER_COLUMN_SCORE) == "950");
    CHECK(Cell(pane, 3, PLAYER_COLUMN_SILVER) == "42");
    CHECK(Cell(pane, 3, PLAYER_COLUMN_LEVEL) == "\xb8\xdf\xca\xd6");
    CHECK(Cell(pane, 0, PLAYER_COLUMN_SCORE) == "605");
    CHECK(tables.seated[2].score == 605);

    // The watcher goes: his row, his mark and his record.
    pane.RemovePlayer(&tables.watchers[0]);
    CHECK(RowIds(pane) == std::vector<int>{kMe, kEve, kAnn});
    CHECK(tables.watchers[0].userId == 0);
    CHECK(tables.watchers[0].name[0] == '\0');

    // A click addresses the player in the chat input.
    CGameListCtrl& list = pane.GetList();
    const int ann = FindRow(pane, kAnn);
    list.SetItemState(ann, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    CRect label;
    list.GetItemRect(ann, &label, LVIR_LABEL);
    NMITEMACTIVATE click = {};
    click.hdr.hwndFrom = list.m_hWnd;
    click.hdr.idFrom = CGamePlayerView::IDC_PLAYER_LIST;
    click.hdr.code = NM_CLICK;
    click.iItem = ann;
    pane.SendMessage(WM_NOTIFY, CGamePlayerView::IDC_PLAYER_LIST, reinterpret_cast<LPARAM>(&click));
    CHECK(WindowText(f.Chat().GetInputBox().m_hWnd) == "Player2,");

    // A double click on her row asks the hall for her details.
    list.PostMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(label.left + 4, (label.top + label.bottom) / 2));
    REQUIRE(PumpUntil([&] { return !f.hall.shown.empty(); }, 3000));
    CHECK(f.hall.shown[0].first == reinterpret_cast<WPARAM>(f.frame.m_hWnd));
    CHECK(f.hall.shown[0].second == kAnn);
}

TEST_CASE("The player menu: its texts and greying; calling sends 201200 with 40 bytes and shows the call")
{
    CPanesFixture f;
    CStandIn server;
    Connect(server, f);
    f.Enter();
    CPlayerPane& pane = f.Players();

    auto callGreyed = [&](int userId) {
        pane.Select(FindRow(pane, userId));
        CIconMenu menu;
        CIconMenu* popup = pane.PreparePlayerMenu(menu, FindRow(pane, userId));
        REQUIRE(popup);
        const UINT state = popup->GetMenuState(ID_PLAYER_CALL, MF_BYCOMMAND);
        menu.DestroyMenu();
        return (state & MF_GRAYED) != 0;
    };
    CHECK_FALSE(callGreyed(kAnn));
    CHECK(callGreyed(kMe));
    CHECK(callGreyed(kWatcher));

    // The texts of Ann's menu.
    pane.Select(FindRow(pane, kAnn));
    CIconMenu menu;
    CIconMenu* popup = pane.PreparePlayerMenu(menu, FindRow(pane, kAnn));
    REQUIRE(popup);
    auto itemText = [&](UINT id) {
        int pos = -1;
        CIconMenu* holder = popup->FindMenuItem(id, pos);
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA;
        if (!holder || !holder->GetMenuItemInfo(static_cast<UINT>(pos), &info, TRUE) || !info.dwItemData)
            return std::string();
        return ToAnsi(reinterpret_cast<IconMenuItem*>(info.dwItemData)->text);
    };
    CHECK(itemText(ID_PLAYER_NAME) == "Player2");
    CHECK(itemText(ID_PLAYER_LEVEL) == "\xbc\xb6\xb1\xf0\xa3\xba\xd0\xc2\xca\xd6");
    CHECK(itemText(ID_PLAYER_SCORE) == "\xbb\xfd\xb7\xd6\xa3\xba" "1000\xb7\xd6");
    CHECK(itemText(ID_PLAYER_SILVER) == "\xd2\xf8\xd7\xd3\xa3\xba" "500\xc1\xbd");
    CHECK(itemText(ID_PLAYER_CALL) == "\xba\xf4\xbd\xd0\xcd\xe6\xbc\xd2");
    menu.DestroyMenu();

    // Calling her.
    const int before = RequestCount(server);
    pane.Select(FindRow(pane, kAnn));
    pane.SendMessage(WM_COMMAND, ID_PLAYER_CALL, 0);
    Request sent;
    REQUIRE(WaitRequest(server, before + 1, &sent));
    CHECK(sent.id == REQ_CALL_PLAYER);
    REQUIRE(sent.body.size() == 40);
    CHECK(IntAt(sent.body, 0) == kMe);
    CHECK(IntAt(sent.body, 4) == 3);
    CHECK(IntAt(sent.body, 8) == 12);
    CHECK(IntAt(sent.body, 12) == 2);
    CHECK(IntAt(sent.body, 16) == kAnn);
    CHECK(IntAt(sent.body, 20) == 0);
    CHECK(ChatText(f.Chat()).find(" Player1\xba\xf4\xbd\xd0 Player2\r\n") != std::string::npos);

    // Her name from the menu addresses her in the chat input.
    pane.SendMessage(WM_COMMAND, ID_PLAYER_NAME, 0);
    CHECK(WindowText(f.Chat().GetInputBox().m_hWnd) == "Player2,");
    g_app.CloseConnection();
}

TEST_CASE("The advert pane without a browser engine: made, sized, fed addresses and NULL, freed, nothing left")
{
    CPanesFixture f;
    CHECK(f.advert->IsWindowVisible());
    f.advert->MoveWindow(460, 0, 280, 300);
    auto heapText = [](size_t size, const char* head) {
        char* text = new char[size];
        std::memset(text, 'a', size - 1);
        text[size - 1] = '\0';
        std::memcpy(text, head, std::strlen(head));
        return text;
    };
    f.advert->SendMessage(WM_GAME_ENTERED, reinterpret_cast<WPARAM>(heapText(64, "http://127.0.0.1/advert?")));
    f.advert->SendMessage(WM_GAME_ENTERED, 0);
    f.advert->SendMessage(WM_GAME_ADVERT_TEXT, 0);
    Pump(200);
    CHECK(IsWindow(f.advert->m_hWnd));

    // Every text it is sent is freed: 400 blocks of 256 KB leave no trace.
    PROCESS_MEMORY_COUNTERS before = {};
    before.cb = sizeof before;
    REQUIRE(GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before));
    for (int i = 0; i < 400; ++i) {
        const UINT message = i % 2 ? WM_GAME_ENTERED : WM_GAME_ADVERT_TEXT;
        f.advert->SendMessage(message, reinterpret_cast<WPARAM>(heapText(256 * 1024, "about:blank#")));
    }
    Pump(200);
    PROCESS_MEMORY_COUNTERS after = {};
    after.cb = sizeof after;
    REQUIRE(GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after));
    CAPTURE(before.PagefileUsage);
    CAPTURE(after.PagefileUsage);
    CHECK(after.PagefileUsage < before.PagefileUsage + 32 * 1024 * 1024);

    // Made and ended again and again: windows, GDI objects and handles come back.
    const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    const UINT_PTR handles = HandleHighWater();
    for (int i = 0; i < 20; ++i) {
        CAdvertView* pane = MakePane<CAdvertView>(RUNTIME_CLASS(CAdvertView), f.frame, CRect(0, 0, 200, 150), 0xE910);
        REQUIRE(pane);
        pane->MoveWindow(0, 0, 220, 160);
        pane->SendMessage(WM_GAME_ENTERED, reinterpret_cast<WPARAM>(heapText(40, "http://127.0.0.1/x")));
        pane->DestroyWindow();
        Pump(20);
    }
    Pump(200);
    CAPTURE(gdi);
    CAPTURE(user);
    CHECK(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS) <= gdi + 4);
    CHECK(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS) <= user + 4);
    CHECK(HandleHighWater() <= handles + 8);
}

namespace {
// The application's services as the scheme test needs them: the hall's
// hosts and the user's signature.
class CSchemeServices : public CGameAppServices {
public:
    std::string listedHost;
    CSchemeServices() : m_previous(SetGameAppServices(this)) {}
    ~CSchemeServices() override { SetGameAppServices(m_previous); }
    CString GetCaption() override { return "panes"; }
    CString GetPlayerName(int userId) override { return g_app.GetPlayerName(userId); }
    CString GetPortraitFolder() override { return ""; }
    int GetPortraitId(int) override { return 0; }
    int LoadUrlWhitelist(CStringList& hosts) override
    {
        hosts.AddTail(listedHost.c_str());
        return static_cast<int>(hosts.GetCount());
    }
    CString AppendSignToUrl(const CString& url, BOOL bSign) override
    {
        return bSign ? AppendUrlQuery(url, "uid=1001&sign=s1gn") : url;
    }

private:
    CGameAppServices* m_previous;
};

// The in-game browser, logging every navigation it is asked about.
class CLoggingBrowser : public CGameHtmlCtrl {
public:
    std::vector<std::string> seen; // "<url> cancelled|allowed"
    void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
        LPCSTR lpszHeaders, BOOL* pbCancel) override
    {
        CGameHtmlCtrl::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
        seen.push_back(std::string(lpszURL) + (*pbCancel ? " cancelled" : " allowed"));
    }
};

std::vector<BYTE> WhitelistKey()
{
    std::vector<BYTE> key(WHITELIST_KEY_TABLE_SIZE);
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<BYTE>(0x33 ^ (i * 7));
    return key;
}

// The hall's whitelist file with one host.
std::string WriteWhitelist(const std::string& host)
{
    const std::vector<BYTE> key = WhitelistKey();
    BYTE plain[WHITELIST_RECORD_SIZE] = {};
    std::memcpy(plain, host.data(), host.size());
    BYTE cipher[WHITELIST_RECORD_SIZE + 16];
    DWORD length = sizeof cipher;
    CAesCodec codec;
    REQUIRE(codec.Run(key.data(), WHITELIST_KEY_BITS, plain, sizeof plain, cipher, &length, NET_CODEC_AES | NET_CODEC_ENCODE));
    const std::string path = TempFolder("whitelist") + "domain.dat";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(cipher), WHITELIST_RECORD_SIZE);
    return path;
}

std::vector<std::string> RecorderLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

BOOL Navigation(CLoggingBrowser& browser, const char* url)
{
    CByteArray post;
    BOOL cancel = FALSE;
    browser.OnBeforeNavigate2(url, 0, nullptr, post, nullptr, &cancel);
    return cancel;
}
} // namespace

TEST_CASE("The private schemes: claimed, checked in their http form against the whitelist, then signed and opened")
{
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string log = std::string(temp) + "panes-urlrecorder-" + std::to_string(GetCurrentProcessId()) + ".log";
    DeleteFileA(log.c_str());
    SetEnvironmentVariableA("RILO_URL_LOG", log.c_str());
    CSchemeServices services;
    const std::string listed = "127.0.0.1:" + std::to_string(ClosedPort());
    services.listedHost = listed;

    CWnd parent;
    REQUIRE(parent.CreateEx(0, AfxRegisterWndClass(0), "browser parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
        nullptr));
    REQUIRE(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, parent.m_hWnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_ADVERT_BROWSER)), nullptr, nullptr));
    CLoggingBrowser browser;
    REQUIRE(browser.CreateFromStatic(IDC_ADVERT_BROWSER, &parent));
    const std::vector<BYTE> key = WhitelistKey();
    browser.SetWhitelistKey(key.data(), static_cast<int>(key.size()));
    const std::string whitelist = WriteWhitelist(listed);
    browser.SetWhitelistFile(whitelist.c_str());
    browser.EnableUrlFilter(TRUE);

    // The old scheme in capitals: the browser goes to the signed http form.
    CHECK(Navigation(browser, ("VBQOLD://" + listed + "/rank?x=1").c_str()));
    const std::string signedRank = "http://" + listed + "/rank?x=1&uid=1001&sign=s1gn";
    REQUIRE(PumpUntil([&] { return browser.seen.size() >= 2; }, 5000));
    CHECK(browser.seen[1] == signedRank + " allowed");

    // The new scheme: the external browser gets the signed http form; the page stays.
    browser.seen.clear();
    CHECK(Navigation(browser, ("vbqnew://" + listed + "/pay").c_str()));
    REQUIRE(PumpUntil([&] { return !RecorderLines(log).empty(); }, 10000));
    const std::vector<std::string> opened = RecorderLines(log);
    REQUIRE(opened.size() == 1);
    CHECK(opened[0].find("http://" + listed + "/pay?uid=1001&sign=s1gn") != std::string::npos);
    Pump(300);
    CHECK(browser.seen.size() == 1);

    // A host off the list: claimed, and nothing opens, signed or not.
    browser.seen.clear();
    CHECK(Navigation(browser, "vbqnew://127.0.0.2:9/x"));
    CHECK(Navigation(browser, "vbqold://127.0.0.2:9/x"));
    Pump(1500);
    CHECK(RecorderLines(log).size() == 1);
    CHECK(browser.seen.size() == 2);

    // A handler the browser did not post, or no handler at all, is not acted
    // on (nor freed: the test still owns it): anyone on the desktop can post
    // the message.
    CUrlSchemeHandler* foreign = new CUrlSchemeHandler(&browser, ("vbqnew://" + listed + "/foreign").c_str());
    browser.PostMessage(WM_GAME_URL_ACTION, reinterpret_cast<WPARAM>(foreign));
    browser.PostMessage(WM_GAME_URL_ACTION, 0x1234);
    Pump(1500);
    CHECK(RecorderLines(log).size() == 1);
    delete foreign;

    // The application scheme and the blank page are not claimed: the gate refuses them.
    browser.seen.clear();
    CHECK(Navigation(browser, "vbqapp:run"));
    CHECK(Navigation(browser, "about:blank"));
    Pump(300);
    CHECK(browser.seen == std::vector<std::string>{"vbqapp:run cancelled", "about:blank cancelled"});
    // Without a document (no HTML engine here) there is nothing to click.
    CHECK(browser.ClickElement("\xcb\xa2\xd0\xc2\xc5\xc5\xc3\xfb") == 0);

    browser.DestroyWindow();
    parent.DestroyWindow();
    SetEnvironmentVariableA("RILO_URL_LOG", nullptr);
    DeleteFileA(log.c_str());
    DeleteFileA(whitelist.c_str());
}

TEST_CASE("A clicked chat link opens its target, signed when it asks, or its own text trimmed")
{
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string log = std::string(temp) + "panes-links-" + std::to_string(GetCurrentProcessId()) + ".log";
    DeleteFileA(log.c_str());
    SetEnvironmentVariableA("RILO_URL_LOG", log.c_str());
    CSchemeServices services;
    const std::string listed = "127.0.0.1:" + std::to_string(ClosedPort());
    services.listedHost = listed;
    CPanesFixture f;
    CHarnessChatView& chat = f.Chat();
    chat.ShowSystemText(("<e=lp,l=http://" + listed + "/news>read the news<>\r\n").c_str());
    chat.ShowSystemText(("<e=l>  http://" + listed + "/plain <>\r\n").c_str());

    CChatRichEdit& edit = chat.GetChatControl();
    auto click = [&](const char* text, int length) {
        FINDTEXTEXA find = {};
        find.chrg.cpMin = 0;
        find.chrg.cpMax = -1;
        find.lpstrText = text;
        const LRESULT at = edit.SendMessage(EM_FINDTEXTEX, 1, reinterpret_cast<LPARAM>(&find));
        REQUIRE(at >= 0);
        ENLINK link = {};
        link.nmhdr.hwndFrom = edit.m_hWnd;
        link.nmhdr.idFrom = IDC_CHAT_TEXT;
        link.nmhdr.code = EN_LINK;
        link.msg = WM_LBUTTONDOWN;
        link.chrg.cpMin = static_cast<LONG>(at);
        link.chrg.cpMax = static_cast<LONG>(at) + length;
        return chat.SendMessage(WM_NOTIFY, IDC_CHAT_TEXT, reinterpret_cast<LPARAM>(&link));
    };
    CHECK(click("read the news", 13) == 1);
    REQUIRE(PumpUntil([&] { return RecorderLines(log).size() >= 1; }, 10000));
    CHECK(RecorderLines(log)[0].find("http://" + listed + "/news?uid=1001&sign=s1gn") != std::string::npos);

    const std::string plain = "  http://" + listed + "/plain ";
    edit.SetSel(3, 5);
    CHECK(click(plain.c_str(), static_cast<int>(plain.size())) == 1);
    // The selection is where it was before the click.
    CHARRANGE selection = {};
    edit.SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    CHECK(selection.cpMin == 3);
    CHECK(selection.cpMax == 5);
    REQUIRE(PumpUntil([&] { return RecorderLines(log).size() >= 2; }, 10000));
    const std::string second = RecorderLines(log)[1];
    CHECK(second.find("http://" + listed + "/plain") != std::string::npos);
    CHECK(second.find("sign=") == std::string::npos);

    SetEnvironmentVariableA("RILO_URL_LOG", nullptr);
    DeleteFileA(log.c_str());
}

namespace {
struct CNoBrowserResult {
    bool made = false;
    bool browserless = false;
    bool placeholderKept = false;
    bool alive = false;
    SIZE_T grown = 0;
};

// The advert pane on a thread where OLE is multi-threaded: no browser can be made there.
DWORD WINAPI AdvertWithoutBrowser(LPVOID parameter)
{
    CNoBrowserResult& result = *static_cast<CNoBrowserResult*>(parameter);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CWnd parent;
    if (parent.CreateEx(0, AfxRegisterWndClass(0), "advert parent", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr,
            nullptr)) {
        CAdvertView* pane = MakePane<CAdvertView>(RUNTIME_CLASS(CAdvertView), parent, CRect(0, 0, 300, 200), 0xE920);
        result.made = pane != nullptr;
        if (pane) {
            result.browserless = pane->GetBrowser().GetSafeHwnd() == nullptr;
            result.placeholderKept = ::GetDlgItem(pane->m_hWnd, IDC_ADVERT_BROWSER) != nullptr;
            pane->MoveWindow(0, 0, 310, 220);
            PROCESS_MEMORY_COUNTERS before = {};
            before.cb = sizeof before;
            GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
            for (int i = 0; i < 200; ++i) {
                char* url = new char[256 * 1024];
                std::memset(url, 'u', 256 * 1024 - 1);
                url[256 * 1024 - 1] = '\0';
                std::memcpy(url, "http://127.0.0.1/", 17);
                pane->SendMessage(i % 2 ? WM_GAME_ENTERED : WM_GAME_ADVERT_TEXT, reinterpret_cast<WPARAM>(url));
            }
            pane->SendMessage(WM_GAME_ENTERED, 0);
            PROCESS_MEMORY_COUNTERS after = {};
            after.cb = sizeof after;
            GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after);
            result.grown = after.PagefileUsage > before.PagefileUsage ? after.PagefileUsage - before.PagefileUsage : 0;
            result.alive = ::IsWindow(pane->m_hWnd) != FALSE;
        }
        parent.DestroyWindow();
    }
    CoUninitialize();
    return 0;
}
} // namespace

TEST_CASE("Where no browser can be made the advert pane lives on without it and still frees what it is sent")
{
    CNoBrowserResult result;
    HANDLE thread = CreateThread(nullptr, 0, AdvertWithoutBrowser, &result, 0, nullptr);
    REQUIRE(thread);
    REQUIRE(WaitForSingleObject(thread, 30000) == WAIT_OBJECT_0);
    CloseHandle(thread);
    CHECK(result.made);
    CHECK(result.browserless);
    CHECK(result.placeholderKept);
    CHECK(result.alive);
    CAPTURE(result.grown);
    CHECK(result.grown < 16 * 1024 * 1024); // 50 MB were sent
}

TEST_CASE("The context menu opens on a row, not on the header or below the rows; outside the list it clears the selection")
{
    CPanesFixture f;
    f.Enter();
    CPlayerPane& pane = f.Players();
    CGameListCtrl& list = pane.GetList();
    const UINT_PTR closer = SetTimer(nullptr, 0, 300, EndAnyMenu);
    g_menuPane = &pane;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, CountMenus, nullptr, GetCurrentThreadId());
    REQUIRE(hook);
    auto rightClick = [&](CPoint client) {
        CPoint screen = client;
        list.ClientToScreen(&screen);
        pane.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(screen.x, screen.y));
        Pump(50);
    };
    CRect annRow;
    list.GetItemRect(FindRow(pane, kAnn), &annRow, LVIR_LABEL);
    CRect lastRow;
    list.GetItemRect(list.GetItemCount() - 1, &lastRow, LVIR_BOUNDS);

    rightClick(CPoint(annRow.left + 5, 5)); // on the header
    CHECK(pane.menusOpened == 0);
    rightClick(CPoint(annRow.left + 5, lastRow.bottom + 20)); // below the rows
    CHECK(pane.menusOpened == 0);
    rightClick(CPoint(annRow.left + 5, (annRow.top + annRow.bottom) / 2));
    CHECK(pane.menusOpened == 1);
    CHECK(pane.SelectedUserId() == kAnn);

    // The menu key: with no row selected nothing opens; with one, its menu.
    list.ClearSelection();
    pane.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(-1, -1));
    Pump(50);
    CHECK(pane.menusOpened == 1);
    const int me = FindRow(pane, kMe);
    list.SetItemState(me, LVIS_SELECTED, LVIS_SELECTED);
    pane.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(-1, -1));
    Pump(50);
    CHECK(pane.menusOpened == 2);
    CHECK(pane.SelectedUserId() == kMe);

    // Outside the list: the selection goes and no menu opens.
    CRect listWindow;
    list.GetWindowRect(&listWindow);
    pane.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd),
        MAKELPARAM(listWindow.right + 30, listWindow.bottom + 30));
    Pump(50);
    CHECK(pane.menusOpened == 2);
    CHECK(list.GetNextItem(-1, LVNI_SELECTED) == -1);

    UnhookWindowsHookEx(hook);
    g_menuPane = nullptr;
    KillTimer(nullptr, closer);
}

namespace {
BOOL CALLBACK FindLookCard(HWND window, LPARAM found)
{
    if (GetDlgItem(window, IDC_LOOK_AGREE) && IsWindowVisible(window))
        *reinterpret_cast<HWND*>(found) = window;
    return TRUE;
}
} // namespace

TEST_CASE("A request to see my cards opens the look-card pop-up, whose answer reaches the player list")
{
    CSchemeServices services;
    CPanesFixture f;
    f.Enter();
    CPlayerPane& pane = f.Players();
    const int before = CToastDlg::GetOpenCount();
    pane.ShowLookCardRequest(kAnn);
    CHECK(CToastDlg::GetOpenCount() == before + 1);
    HWND popup = nullptr;
    REQUIRE(PumpUntil([&] {
        EnumThreadWindows(GetCurrentThreadId(), FindLookCard, reinterpret_cast<LPARAM>(&popup));
        return popup != nullptr;
    }, 3000));
    // Once it has slid in, it has its size.
    CRect rect;
    PumpUntil([&] {
        GetWindowRect(popup, &rect);
        return rect.Height() >= PointsToPixelsY(80);
    }, 5000);
    CHECK(rect.Width() == PointsToPixelsX(160));
    CHECK(rect.Height() == PointsToPixelsY(80));
    CHECK(WindowText(GetDlgItem(popup, IDC_LOOK_NAME)) == "Player2");

    SendMessageA(popup, WM_COMMAND, MAKEWPARAM(IDC_LOOK_AGREE, STN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(popup, IDC_LOOK_AGREE)));
    REQUIRE(PumpUntil([&] { return !pane.lookAnswers.empty(); }, 3000));
    CHECK(pane.lookAnswers[0].first == static_cast<WPARAM>(kAnn));
    CHECK(pane.lookAnswers[0].second == 1);
    CHECK(PumpUntil([&] { return CToastDlg::GetOpenCount() == before; }, 10000));
}

TEST_CASE("The chat pane's settings: the face button hidden gives the input the full width; phrases; clearing")
{
    CPanesFixture f;
    f.Enter();
    CHarnessChatView& chat = f.Chat();
    CRect pane, input, button;
    chat.GetClientRect(&pane);
    chat.GetInputBox().GetWindowRect(&input);
    chat.GetFaceButton().GetWindowRect(&button);
    CHECK(input.Width() == pane.Width() - input.Height());
    CHECK(button.Width() == input.Height());
    CHECK(button.Height() == input.Height());

    chat.ShowFaceButton(FALSE);
    chat.GetInputBox().GetWindowRect(&input);
    chat.GetFaceButton().GetWindowRect(&button);
    CHECK(input.Width() == pane.Width());
    CHECK(button.Width() == 0);
    chat.ShowFaceButton(TRUE);
    chat.GetInputBox().GetWindowRect(&input);
    CHECK(input.Width() == pane.Width() - input.Height());

    const std::string phrases = TempFolder("phrases") + "phrases.txt";
    {
        std::ofstream out(phrases, std::ios::binary | std::ios::trunc);
        out << "  hello there \r\n\r\n\xc4\xe3\xba\xc3\r\n";
    }
    chat.LoadPhrases(phrases.c_str());
    chat.LoadPhrases((phrases + ".missing").c_str());
    REQUIRE(chat.GetInputBox().GetCount() == 3);
    CString item;
    chat.GetInputBox().GetLBText(0, item);
    CHECK(std::string(item) == "hello there");
    chat.GetInputBox().GetLBText(2, item);
    CHECK(std::string(item) == "\xc4\xe3\xba\xc3");
    DeleteFileA(phrases.c_str());

    CHECK_FALSE(ChatText(chat).empty());
    chat.SendMessage(WM_GAME_CLEAR_CHAT);
    CHECK(ChatText(chat).empty());
    // Still read-only for the user afterwards.
    CHECK((chat.GetChatControl().GetStyle() & ES_READONLY) != 0);
}
