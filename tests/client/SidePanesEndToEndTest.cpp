// The right column of the real client and its dialogs, as a user meets
// them: the operation pane's buttons as the column is dragged narrower, the
// player details from the hall, the settings dialog and what it leaves in
// the settings file.
#include "tests/client/SidePanesScenario.h"

#include "framework/HallRecords.h"

using namespace client;

namespace {
// The hall's player-details payload: the 320-byte record.
std::vector<BYTE> DetailsRecord(int wins, int losses, int draws, int disconnects, int friendMark)
{
    std::vector<BYTE> record(PLAYER_RECORD_SIZE);
    auto put = [&](size_t at, int value) { std::memcpy(record.data() + at, &value, 4); };
    auto text = [&](size_t at, const char* s) { std::memcpy(record.data() + at, s, std::strlen(s)); };
    put(0, kMyUser);
    text(20, "Tester");
    text(52, "Tee");
    put(72, 99999); // no such portrait: the program's icon
    put(80, 5000);
    text(88, "Knight");
    put(104, 321);
    put(108, 77);
    put(112, disconnects);
    put(116, 42);
    put(120, wins);
    put(124, losses);
    put(128, draws);
    put(140, kTable);
    put(144, kMyChair);
    put(160, friendMark);
    return record;
}

std::string Field(SidePanesScenario& s, HWND dialog, int id)
{
    return FromHex(s.hall.Child(std::to_string(reinterpret_cast<UINT_PTR>(dialog)), id).textHex);
}

// The operation pane's button lefts, in its client coordinates.
std::vector<int> ButtonLefts(HWND operate)
{
    std::vector<int> out;
    for (int id = ID_RULES_BUTTON; id <= ID_EXIT_BUTTON; ++id)
        out.push_back(RectInParent(GetDlgItem(operate, id)).left);
    return out;
}

// Drags the outer splitter's bar by the mouse until the operation pane is
// the width; true when it got there.
bool DragRightColumnTo(SidePanesScenario& s, int width)
{
    for (int attempt = 0; attempt < 3 && ClientWidth(s.Operate()) != width; ++attempt) {
        RECT table, right;
        GetWindowRect(s.TableWindow(), &table);
        GetWindowRect(s.RightColumn(), &right);
        const POINT bar = {(table.right + right.left) / 2, (right.top + right.bottom) / 2};
        const int delta = ClientWidth(s.Operate()) - width;
        Drag(bar, POINT{bar.x + delta, bar.y});
        WaitUntil([&] { return ClientWidth(s.Operate()) == width; }, 3000);
    }
    return ClientWidth(s.Operate()) == width;
}
} // namespace

TEST_CASE("The right column: every pane, the operation buttons by width, the details and settings dialogs")
{
    CClientCopy copy("panes");
    SidePanesScenario s;
    s.StartFrame(s.FullRecord(false, 0), copy.Exe());
    s.EnterWithRobots();

    // The whole frame: the table and the four panes of the right column, each showing something.
    for (HWND pane : {s.Operate(), s.Advert(), s.Players(), s.Chat()}) {
        REQUIRE(pane);
        CHECK(IsWindowVisible(pane));
    }
    Sleep(300);
    const CPixels whole = s.Shot(s.frame, "client_side_panes_frame");
    for (HWND pane : {s.Operate(), s.Advert(), s.Players(), s.Chat()}) {
        RECT r;
        GetClientRect(pane, &r);
        MapWindowPoints(pane, s.Frame(), reinterpret_cast<POINT*>(&r), 2);
        CAPTURE(GetDlgCtrlID(pane));
        CHECK(whole.CountOtherThan(r, whole.At(r.left + 1, r.bottom - 2)) > 50);
    }

    // The operation pane at 230 and at 100 pixels, by dragging the bar between table and column.
    REQUIRE(DragRightColumnTo(s, 230));
    CHECK(ButtonLefts(s.Operate()) == std::vector<int>{2, 59, 116, 173});
    RECT exitButton = RectInParent(GetDlgItem(s.Operate(), ID_EXIT_BUTTON));
    CHECK(exitButton.right - exitButton.left == 55);
    CHECK(exitButton.bottom - exitButton.top == 36);
    s.Shot(s.frame, "client_side_panes_operate_230");
    REQUIRE(DragRightColumnTo(s, 100));
    CHECK(ButtonLefts(s.Operate()) == std::vector<int>{110, 110, 110, 22});
    s.Shot(s.frame, "client_side_panes_operate_100");
    REQUIRE(DragRightColumnTo(s, 230));

    // The player details: a record without games, then one with games.
    std::vector<BYTE> fresh = DetailsRecord(0, 0, 0, 0, 0);
    REQUIRE(s.hall.Ok("send - 7 " + HexOf(fresh)));
    HWND details = s.WaitDialogWith(ID_DETAILS_NAME);
    REQUIRE(details);
    CHECK(Field(s, details, 1040) == "Tester");
    CHECK(Field(s, details, 1044) == "5000\xc1\xbd");
    CHECK(Field(s, details, 1047) == "Knight");
    CHECK(Field(s, details, 1049) == "321");
    CHECK(Field(s, details, 1045) == "77");
    CHECK(Field(s, details, 1046) == "42");
    CHECK(Field(s, details, 1048) == "0.00%");
    CHECK(Field(s, details, 1053) == "100%");
    CHECK(Field(s, details, 1054).empty());
    std::vector<BYTE> played = DetailsRecord(3, 1, 0, 1, 1);
    REQUIRE(s.hall.Ok("send - 7 " + HexOf(played)));
    REQUIRE(WaitUntil([&] { return Field(s, details, 1050) == "3"; }));
    CHECK(Field(s, details, 1051) == "1");
    CHECK(Field(s, details, 1052) == "0");
    CHECK(Field(s, details, 1048) == "25.00%");
    CHECK(Field(s, details, 1053) == "75.00%");
    CHECK(Field(s, details, 1054) == "\xca\xc7");
    CHECK(Field(s, details, 1055).empty());
    // Right of it the player pane, 5 px away; its top the table's.
    RECT box, players, table;
    GetWindowRect(details, &box);
    GetWindowRect(s.Players(), &players);
    GetWindowRect(s.TableWindow(), &table);
    CHECK(box.right == players.left - 5);
    CHECK(box.top == table.top);
    Sleep(300);
    const CPixels shown = s.ShotTopLevel(details, "client_side_panes_details");
    // White ground, the program's icon in the portrait's place.
    CHECK(shown.At(3, 2) == 0xFFFFFF);
    const RECT portrait = {10, 4, 42, 36};
    CHECK(shown.CountOtherThan(portrait, 0xFFFFFF) > 100);
    // "Refresh" asks the hall for me again.
    const size_t logged = s.hall.LogCount();
    // The link's click as its parent gets it: under this Wine the dialog
    // may lie below the topmost frame, where the mouse cannot reach it.
    REQUIRE(s.hall.Ok("post " + std::to_string(reinterpret_cast<UINT_PTR>(details)) + " " +
        std::to_string(WM_COMMAND) + " " + std::to_string(MAKEWPARAM(ID_DETAILS_REFRESH, STN_CLICKED))));
    const std::string asked = s.hall.WaitLog("\"0x9108\"", logged, 5000);
    REQUIRE_FALSE(asked.empty());
    CHECK(Number(asked, "lParam") == kMyUser);
    CHECK(std::to_string(Number(asked, "wParam")) == s.frame);
    REQUIRE(s.hall.Ok("post " + std::to_string(reinterpret_cast<UINT_PTR>(details)) + " " +
        std::to_string(WM_COMMAND) + " " + std::to_string(IDCANCEL)));
    REQUIRE(WaitUntil([&] { return !IsWindowVisible(details); }, 5000));

    // The settings dialog from the operation pane's button, by the mouse.
    s.ClickWindow(GetDlgItem(s.Operate(), ID_SETTINGS_BUTTON));
    HWND settings = s.WaitDialogWith(ID_SET_SILENCE);
    REQUIRE(settings);
    CHECK_FALSE(IsWindowVisible(GetDlgItem(settings, ID_SET_SELECT_SAME)));
    for (int id : {ID_SET_SILENCE, ID_SET_SILENCE_PASS, ID_SET_REJECT_LOOK})
        CHECK(SendMessageA(GetDlgItem(settings, id), BM_GETCHECK, 0, 0) == BST_UNCHECKED);
    Sleep(200);
    const CPixels before = s.ShotTopLevel(settings, "client_side_panes_settings_before");
    // The boxes by their click message: the dialog may lie below the topmost frame under this Wine.
    for (int id : {ID_SET_SILENCE, ID_SET_REJECT_LOOK})
        REQUIRE(s.hall.Ok("click " + std::to_string(reinterpret_cast<UINT_PTR>(GetDlgItem(settings, id)))));
    REQUIRE(WaitUntil([&] { return SendMessageA(GetDlgItem(settings, ID_SET_REJECT_LOOK), BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    CHECK(SendMessageA(GetDlgItem(settings, ID_SET_SILENCE), BM_GETCHECK, 0, 0) == BST_CHECKED);
    CHECK(SendMessageA(GetDlgItem(settings, ID_SET_SILENCE_PASS), BM_GETCHECK, 0, 0) == BST_UNCHECKED);
    Sleep(200);
    const CPixels after = s.ShotTopLevel(settings, "client_side_panes_settings_after");
    // The ticks are drawn in the boxes' squares: the pictures differ there only.
    RECT silence = RectInParent(GetDlgItem(settings, ID_SET_SILENCE));
    RECT pass = RectInParent(GetDlgItem(settings, ID_SET_SILENCE_PASS));
    auto differs = [&](const RECT& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.left + 16; ++x)
                n += before.At(x, y) != after.At(x, y) ? 1 : 0;
        return n;
    };
    CHECK(differs(silence) > 5);
    CHECK(differs(pass) == 0);
    REQUIRE(s.hall.Ok("click " + std::to_string(reinterpret_cast<UINT_PTR>(GetDlgItem(settings, IDOK)))));
    REQUIRE(WaitUntil([&] { return !IsWindow(settings); }));

    // The exit button ends the client; the choices are in its settings file.
    s.ClickWindow(GetDlgItem(s.Operate(), ID_EXIT_BUTTON));
    CHECK(s.WaitExit(15000) != "running");
    CHECK(copy.Setting("Silence") == 1);
    CHECK(copy.Setting("RejectKanPaiAsk") == 1);
    CHECK(copy.Setting("SilenceForPass") == 0);
    CHECK(copy.Setting("SelectSame") == 0);
    CHECK(copy.Setting("BankerColor") == 0x004080);
}
