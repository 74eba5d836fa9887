// The main frame's scenarios: the harness client entered at a table of the
// hall's, the server's requests as it received them, the client's boxes and
// the texts its panes hold.
#pragma once

#include "framework/HallRecords.h"
#include "tests/startup/HarnessScenario.h"

#include <doctest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace harness {
const int kTable = 12;
const int kMyUser = 1001;
const int kMyChair = 2;
const int kOtherUser = 2002;
const int kOtherChair = 0;
const char kServerTitle[] = "East";
const char kRoomTitle[] = "Room 3";
enum { ID_CHAT = 101, ID_PLAYERS = 102, ID_TABLE = 103 };

struct EnterSetup {
    int optionWord2 = 0;
    int pollSeconds = 0;
    std::string noticeHost;
    bool watcher = false;
    bool robots = false; // the server stand-in's robots at every other chair, not "Other" at chair 0
    // Me as the hall knows me, and more players or watchers it lists (a record's watcher flag decides).
    int myUser = kMyUser;
    std::string myName = "Tester";
    std::vector<PlayerRecord> others;
};

// The user id of the server stand-in's robot at a chair.
inline int RobotUser(int chair) { return 9000 + chair; }

inline PlayerRecord Record(int userId, int chair, bool watcher, const char* name)
{
    PlayerRecord r = {};
    r.userId = userId;
    r.carried4 = userId + 1;
    r.tableNo = kTable;
    r.chairNo = chair;
    r.watcher = watcher ? 1 : 0;
    std::strncpy(r.name, name, sizeof r.name - 1);
    return r;
}

// The hall's enter information: the other player at chair 0, and me seated
// at my chair or watching it.
inline std::vector<BYTE> EnterPayload(const EnterSetup& setup)
{
    HallEnterInfo info = {};
    info.noticeFileTag = 3;
    info.noticePollSeconds = setup.pollSeconds;
    info.optionWord2 = setup.optionWord2;
    info.enterValue = 77;
    std::strncpy(info.serverTitle, kServerTitle, sizeof info.serverTitle - 1);
    std::strncpy(info.roomTitle, kRoomTitle, sizeof info.roomTitle - 1);
    std::strncpy(info.noticeHost, setup.noticeHost.c_str(), sizeof info.noticeHost - 1);
    HallTableBlock block = {};
    block.tableNo = kTable;
    std::vector<PlayerRecord> seated;
    if (!setup.robots)
        seated.push_back(Record(kOtherUser, kOtherChair, false, "Other"));
    const char* robotNames[] = {"Robot0", "Robot1", "Robot2", "Robot3"};
    for (int chair = 0; setup.robots && chair < 4; ++chair)
        if (chair != kMyChair)
            seated.push_back(Record(RobotUser(chair), chair, false, robotNames[chair]));
    std::vector<PlayerRecord> watchers;
    (setup.watcher ? watchers : seated).push_back(Record(setup.myUser, kMyChair, setup.watcher, setup.myName.c_str()));
    for (const PlayerRecord& other : setup.others)
        (other.watcher ? watchers : seated).push_back(other);
    block.seatedCount = static_cast<i32>(seated.size());
    block.watcherCount = static_cast<i32>(watchers.size());
    std::vector<BYTE> out(HALL_ENTER_INFO_SIZE + HALL_TABLE_BLOCK_SIZE +
        PLAYER_RECORD_SIZE * (seated.size() + watchers.size()));
    REQUIRE(WriteHallEnterInfo(info, out.data(), HALL_ENTER_INFO_SIZE));
    REQUIRE(WriteHallTableBlock(block, out.data() + HALL_ENTER_INFO_SIZE, HALL_TABLE_BLOCK_SIZE));
    size_t at = HALL_ENTER_INFO_SIZE + HALL_TABLE_BLOCK_SIZE;
    for (const std::vector<PlayerRecord>* list : {&seated, &watchers}) {
        for (const PlayerRecord& r : *list) {
            REQUIRE(WritePlayerRecord(r, out.data() + at, PLAYER_RECORD_SIZE));
            at += PLAYER_RECORD_SIZE;
        }
    }
    return out;
}

struct FrameScenario : Scenario {
    std::string frame;

    explicit FrameScenario(const std::string& modules = "framework", int lifetimeSeconds = 0)
        : Scenario(modules, lifetimeSeconds)
    {
    }

    // The record with the option words after the port (fields 12 to 14).
    std::string FullRecord(bool watcher, int optionWord2, const std::string& hallWindow = "", int userId = kMyUser)
    {
        return "7|127.0.0.1|3|" + (hallWindow.empty() ? hall.Window() : hallWindow) + "|4|" +
            std::to_string(userId) + "|" + std::to_string(kTable) + "|" + std::to_string(kMyChair) + "|" +
            (watcher ? "1" : "0") + "|0|Harness|" + std::to_string(server.Port()) + "|0|" +
            std::to_string(optionWord2) + "|0";
    }
    void StartFrame(const std::string& record, const std::string& exe = HarnessExe())
    {
        Start(record, exe);
        const std::string registered = hall.WaitLog("\"0x9105\"", 0, 20000);
        REQUIRE_FALSE(registered.empty());
        frame = std::to_string(Number(registered, "wParam"));
    }
    std::string ChildText(int id) { return FromHex(hall.Child(frame, id).textHex); }
    bool WaitChildHas(int id, const std::string& text, DWORD timeoutMs = 10000)
    {
        const DWORD start = GetTickCount();
        while (ChildText(id).find(text) == std::string::npos) {
            if (GetTickCount() - start > timeoutMs)
                return false;
            Sleep(50);
        }
        return true;
    }
    void Enter(const EnterSetup& setup)
    {
        REQUIRE(hall.Ok("send - 1 " + HexOf(EnterPayload(setup))));
        REQUIRE(WaitChildHas(ID_CHAT, "entered"));
    }
    void HallData(const std::string& text)
    {
        REQUIRE(hall.Ok("send - 13 " + Hex(text)));
    }
    // A visible dialog of the client whose message is shown; "" when none came.
    std::string WaitBox(DWORD timeoutMs = 10000)
    {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < timeoutMs) {
            for (const std::string& w : Words(hall.Command("windows " + pid))) {
                const size_t colon = w.find(':');
                if (w.find(":1:#32770:") == colon && !hall.Child(w.substr(0, colon), 1010).window.empty())
                    return w.substr(0, colon);
            }
            Sleep(50);
        }
        return "";
    }
    void Shot(const std::string& window, const std::string& name)
    {
        const std::string path = std::string(RILO_TEST_OUTPUT) + "/" + name + ".png";
        CHECK(hall.Command("shot " + window + " " + WindowsPath(path)).compare(0, 3, "ok ") == 0);
    }
    bool FrameAlive() { return hall.Command("text " + frame).compare(0, 3, "ok ") == 0; }
};

inline std::string BoxText(FrameScenario& s, const std::string& box) { return FromHex(s.hall.Child(box, 1010).textHex); }
} // namespace harness
