// CGameConnection under Wine against the server stand-in on 127.0.0.1 (with
// the client's own packet key and greeting, and its framework module), and
// through real proxies (tools/proxypeer).
#include "framework/GameConnection.h"
#include "framework/SharedValues.h"
#include "tests/net/NetWin32Support.h"
#include "tests/net/ProxyPeer.h"

#include <doctest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace nettest;

namespace {
// 31 characters and the terminator make 32 bytes; the enter head carries them at offsets 24 to 55.
const char kMachine[] = "00aa11bb22cc33dd44ee55ff6677889";

// The application's part, with what the connection asks of it counted.
struct FakeHost : IGameConnectionHost {
    HandOffRecord handOff = {};
    HallTables tables = {};
    BYTE status[TABLE_STATUS_SIZE + 4] = {};
    // The depth falls again with EndWaitCursor, so 0 at the end means balanced pairs; the count of
    // begins never falls and proves that the cursor was used at all.
    int cursorDepth = 0, cursorBegins = 0;
    // -1 means SetResumedGame was not called, which keeps a call with FALSE (0) apart from no
    // call.
    int resumed = -1;

    FakeHost()
    {
        // The ids and places differ from one another so that a swapped field shows up in the
        // packet bytes. User 42 in chair 2 must agree with seated[2] below, because entering the
        // game needs that record.
        handOff.gameId = 7;
        handOff.roomId = 3;
        handOff.tableNo = 5;
        handOff.chairNo = 2;
        handOff.userId = 42;
        PlayerRecord& me = tables.seated[2];
        me.userId = 42;
        me.carried4 = 77;
        std::strcpy(me.name, "me");
        me.chairNo = 2;
        me.tableNo = 5;
        me.seconds = 600;
        // A second player, 51 in chair 4, gives CallPlayer somebody to find.
        PlayerRecord& other = tables.seated[4];
        other.userId = 51;
        other.chairNo = 4;
        tables.info.enterValue = 123456;
    }
    void BeginWaitCursor() override
    {
        ++cursorDepth;
        ++cursorBegins;
    }
    void EndWaitCursor() override { --cursorDepth; }
    const HandOffRecord& GetHandOff() override { return handOff; }
    // Handed out by reference: what the connection stores, such as option word 1 after a status
    // query, can be read in tables by the test.
    HallTables& GetHallTables() override { return tables; }
    void GetMachineId(char* out) override { std::strcpy(out, kMachine); }
    int GetEnterExtra() override { return 0; }
    int GetVersionMajor() override { return 2; }
    int GetVersionMinor() override { return 0; }
    void SetResumedGame(BOOL r) override { resumed = r; }
    BYTE* GetTableStatus() override { return status; }
};

std::string GreetingHex()
{
    // The + 1 takes in the greeting's terminating zero, which is sent too.
    return Hex(reinterpret_cast<const BYTE*>(GetSharedValues().greeting), SHARED_GREETING_LENGTH + 1);
}

std::string IntsHex(std::initializer_list<int> values)
{
    // Lowest byte first, as the packets hold an int: 45 becomes 2d 00 00 00. The cast to unsigned
    // makes the shifts of a negative value well defined, so -1 becomes four ff bytes.
    std::vector<BYTE> out;
    for (int v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<BYTE>(static_cast<unsigned>(v) >> (8 * i)));
    return Hex(out);
}

// "ok SERIAL ID REPLY-EXPECTED BODY-HEX" of request n, as words.
std::vector<std::string> RequestWords(CStandIn& server, int n)
{
    // Requests count from 1 within the session. Word 0 is "ok", so the id is word 2, the reply
    // flag word 3 and the body word 4, with "-" for an empty body.
    return Words(server.Command("request " + std::to_string(n) + " 5000"));
}

std::string IniPath(const char* name)
{
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    // GetTempPathA ends its path with a backslash, so the name can follow directly.
    return std::string(folder) + name;
}

void WriteProxyIni(const std::string& path, int need, int port, int type, const char* user, const char* password)
{
    // Removes keys left by an earlier run; the first write below creates the file anew.
    DeleteFileA(path.c_str());
    WritePrivateProfileStringA("PROXY", "Need", std::to_string(need).c_str(), path.c_str());
    WritePrivateProfileStringA("PROXY", "Port", std::to_string(port).c_str(), path.c_str());
    WritePrivateProfileStringA("PROXY", "Sock", std::to_string(type).c_str(), path.c_str());
    WritePrivateProfileStringA("PROXY", "Host", "127.0.0.1", path.c_str());
    WritePrivateProfileStringA("PROXY", "User", user, path.c_str());
    WritePrivateProfileStringA("PROXY", "pwd", password, path.c_str());
}

// The order of the members matters: net is built with the address of host, and since destruction
// runs backwards, host is still there while net is torn down.
struct Game {
    FakeHost host;
    CStandIn server;
    CGameConnection net{&host};

    // With connect false the server runs but no session is opened, which leaves a case free to
    // load proxy settings first. A REQUIRE that fails in this body throws, so ~Game does not run,
    // though the members are still destroyed.
    explicit Game(bool connect = true)
    {
        StartNetworking();
        MakeQueue();
        REQUIRE(server.StartWithProductKey("framework"));
        net.SetCipherKey();
        net.SetEventThread(GetCurrentThreadId());
        if (connect) {
            int kind = 0;
            REQUIRE(net.Connect("", "127.0.0.1", server.Port(), &kind));
            REQUIRE(server.Command("session 1 5000") == "ok 1");
        }
    }
    ~Game()
    {
        // Several cases have closed the connection by now or never opened it, so Close has to
        // accept both. The queue belongs to the thread and outlives this object; it is emptied
        // after Close so that no message reaches the next case.
        net.Close();
        TakeAllPosted(0);
    }
};
}

TEST_CASE("the connect sends the shared greeting; the version check's outcomes against client 2.0")
{
    Game g;
    CHECK(g.server.Command("start-block") == "ok " + GreetingHex());
    CHECK(g.net.GetServerPort() == g.server.Port());
    CHECK(std::string(g.net.GetServerAddress()) == "127.0.0.1");
    struct Case {
        const char* name;
        const char* rule;
        BOOL match;
        int major, minor;
        const char* text;
    };
    // A reply holds major and minor as two little-endian ints, so 0200000001000000 is 2.1. The
    // numbers handed back name the part that is ahead of the client's 2.0: 3.0 gives major 3,
    // while 2.1 leaves major at 0 and gives minor 1. The older 1.5 gives neither. Four bytes
    // cannot hold both ints and are reported as a busy server.
    const Case cases[] = {
        {"2.0", nullptr, TRUE, 0, 0, ""},
        {"3.0", "reply 10 " "0300000000000000", FALSE, 3, 0, GAME_TEXT_CLIENT_TOO_OLD},
        {"2.1", "reply 10 " "0200000001000000", FALSE, 0, 1, GAME_TEXT_CLIENT_NEEDS_UPDATE},
        {"1.5", "reply 10 " "0100000005000000", FALSE, 0, 0, GAME_TEXT_SERVER_UPDATING},
        {"4 bytes", "reply 10 " "02000000", FALSE, 0, 0, GAME_TEXT_SERVER_BUSY},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // The first case has no rule and meets the server's own answer; it has to stay first,
        // before a rule is in force.
        if (c.rule)
            REQUIRE(g.server.Ok(std::string("rule 201001 ") + c.rule));
        CString text;
        int major = 0, minor = 0;
        CHECK(g.net.CheckVersion(&text, &major, &minor) == c.match);
        CHECK(major == c.major);
        CHECK(minor == c.minor);
        CHECK(text == c.text);
    }
    CHECK(g.host.cursorDepth == 0);
    CHECK(g.host.cursorBegins > 0);
    // One measurement for each of the five cases: a version that does not match was still an
    // answered request.
    CHECK(g.net.GetLatency().GetCount() == 5);
    // The body is empty, so the client does not send its version; the comparison happens on its
    // own side, with the numbers from the host.
    const auto first = RequestWords(g.server, 1);
    REQUIRE(first.size() == 5);
    CHECK(first[2] == "201001");
    CHECK(first[3] == "1");
    CHECK(first[4] == "-");
    // The answer is the number of errors followed by their text, hence the space at the end when
    // there are none.
    CHECK(g.server.Command("errors") == "ok 0 ");
}

TEST_CASE("values a test puts in place reach the wire: the stand-in sees a greeting other than the shared one")
{
    const SharedValues& shared = GetSharedValues();
    // The greeting alone differs. With the packet key unchanged, the one error expected below can
    // be put down to the greeting.
    const SharedValues other = {shared.packetKey, "another-greeting-123", shared.hallKey, shared.whitelistKey};
    // Puts the shared values back even when a REQUIRE throws. Declared before g, it is destroyed
    // after it, so the connection is closed before the values change again.
    struct Restore {
        ~Restore() { SetSharedValues(nullptr); }
    } restore;
    // Has to come before Game, whose constructor already connects and sends the greeting.
    SetSharedValues(&other);
    Game g;
    CHECK(g.server.Command("start-block") == "ok " + Hex(Bytes(std::string("another-greeting-123") + '\0')));
    const std::string errors = g.server.Command("errors");
    CHECK(errors.compare(0, 5, "ok 1 ") == 0);
    CHECK(errors.find("not the shared greeting") != std::string::npos);
}

TEST_CASE("Request: a withheld reply gives 1030 after the code's time-out, a closed connection 1031, no wait returns at once")
{
    Game g;
    SUBCASE("a reply withheld past the status query's 5 s")
    {
        REQUIRE(g.server.Ok("rule 201130 silent"));
        BYTE body[STATUS_QUERY_SIZE] = {};
        CString text;
        int length = sizeof body, code = 0;
        void* data = reinterpret_cast<void*>(1);
        const double t0 = Seconds();
        CHECK_FALSE(g.net.Request(&text, REQ_QUERY_STATUS, &length, body, &code, &data, 1));
        // The lower bound sits slightly under 5 s to allow for clock granularity, the upper one
        // leaves room for a slow machine.
        const double waited = Seconds() - t0;
        CHECK(code == RES_TIMEOUT);
        CHECK(text == GAME_TEXT_TIMED_OUT);
        CHECK(waited > 4.9);
        CHECK(waited < 7.0);
        CHECK(g.net.GetLatency().GetCount() == 0); // only answered requests are measured
    }
    SUBCASE("a request without wait")
    {
        // The reply is held back for 3 s, so returning within 0.5 s shows that the call did not
        // wait for it.
        REQUIRE(g.server.Ok("rule 201001 delay 3000"));
        CString text("kept");
        // code and data start with values that are neither 0 nor null, so the checks below prove
        // that Request itself resets them.
        int length = 0, code = 77;
        void* data = reinterpret_cast<void*>(1);
        const double t0 = Seconds();
        CHECK(g.net.Request(&text, REQ_CHECK_VERSION, &length, nullptr, &code, &data, 0));
        CHECK(Seconds() - t0 < 0.5);
        CHECK(code == 0);
        CHECK(data == nullptr);
        CHECK(length == 0);
        CHECK(g.net.GetLatency().GetCount() == 0);
    }
    SUBCASE("a result code's text, and RES_OK leaving the text as it was")
    {
        // A result code that reports a failure still makes Request return true: the return value
        // says that an answer came, the code says what it was.
        REQUIRE(g.server.Ok("rule 200110 reply 210070 -"));
        BYTE body[ENTER_HEAD_SIZE] = {};
        CString text;
        int length = sizeof body, code = 0;
        void* data = nullptr;
        CHECK(g.net.Request(&text, REQ_ENTER_GAME, &length, body, &code, &data, 1));
        CHECK(code == 210070);
        CHECK(text == "\xBD\xF8\xC8\xEB\xD3\xCE\xCF\xB7\xCA\xA7\xB0\xDC\xA3\xAC\xC7\xEB\xD6\xD8\xD0\xC2\xBF\xAA\xCA\xBC\xA1\xA3");
        CHECK(data == nullptr);
        REQUIRE(g.server.Ok("rule 201125 reply 10 2a000000"));
        BYTE leave[LEAVE_REQUEST_SIZE] = {};
        CString empty;
        // length goes in as the size of the request body and comes back as the size of the reply,
        // here 4, so it must be set again before another call.
        length = sizeof leave;
        CHECK(g.net.Request(&empty, REQ_ASK_LEAVE, &length, leave, &code, &data, 1));
        CHECK(code == RES_OK);
        CHECK(empty.IsEmpty());
        REQUIRE(length == 4);
        CHECK(static_cast<BYTE*>(data)[0] == 0x2a);
        // The reply's data belongs to the caller and is released through the connection's own
        // function.
        CGameConnection::FreeReplyData(data);
        CHECK(g.net.GetLatency().GetCount() == 2);
    }
    SUBCASE("a request that cannot be sent whole: the send-failure text, the code untouched")
    {
        // Must come before the big request: if the server kept reading, the buffers would drain
        // and the send could succeed.
        REQUIRE(g.server.Ok("stall"));
        std::vector<BYTE> huge(48 * 1024 * 1024, 0x42); // more than the socket buffers of both ends hold
        CString text;
        int length = static_cast<int>(huge.size()), code = 77;
        void* data = nullptr;
        CHECK_FALSE(g.net.Request(&text, REQ_CHAT, &length, huge.data(), &code, &data, 0));
        // Still the 77 from above: no answer exists, so there is no code to report, unlike a
        // time-out or a closed connection, which set one.
        CHECK(code == 77);
        CHECK(text == GAME_TEXT_SEND_FAILED);
        CHECK(data == nullptr);
    }
    SUBCASE("after the connection is closed nothing is sent")
    {
        g.net.Close();
        CString text;
        int length = 0, code = 0;
        void* data = nullptr;
        const double t0 = Seconds();
        CHECK_FALSE(g.net.Request(&text, REQ_CHECK_VERSION, &length, nullptr, &code, &data, 1));
        CHECK(Seconds() - t0 < 0.5);
        CHECK(code == RES_NOT_CONNECTED);
        CHECK(text == GAME_TEXT_NOT_CONNECTED);
        CHECK(g.server.Command("requests") == "ok 0");
    }
}

TEST_CASE("the framework requests on the wire, and what their replies change")
{
    Game g;
    // Enter with option word 2 bit 6 clear: the head only.
    CString text;
    CHECK(g.net.EnterGame(&text));
    // The host started at -1, so 0 means that the connection explicitly reported a game that is
    // not resumed.
    CHECK(g.host.resumed == 0);
    auto w = RequestWords(g.server, 1);
    REQUIRE(w.size() == 5);
    CHECK(w[2] == "200110");
    std::vector<BYTE> head(ENTER_HEAD_SIZE, 0);
    // Pairs of byte offset and value, written lowest byte first: 123456 is 0x1E240, so bytes 88 to
    // 91 are 40 e2 01 00. The rest of the head stays zero, so the comparison also requires zeros
    // in the places not listed.
    const int ints[][2] = {{0, 42}, {4, 77}, {8, 7}, {12, 3}, {16, 5}, {20, 2}, {88, 123456}};
    for (const auto& f : ints)
        for (int i = 0; i < 4; ++i)
            head[static_cast<size_t>(f[0] + i)] = static_cast<BYTE>(static_cast<unsigned>(f[1]) >> (8 * i));
    std::memcpy(&head[24], kMachine, sizeof kMachine);
    CHECK(w[4] == Hex(head));

    // With bit 6: the head and my entry; a 300-byte status while I play resumes the game.
    g.host.tables.info.optionWord2 = 1 << 6;
    std::string status;
    // A running pattern shows a shifted or shortened copy, which equal bytes would hide. The cast
    // wraps after 255, so byte 256 is 00 again and byte 299 is 2b.
    for (int i = 0; i < TABLE_STATUS_SIZE; ++i)
        status += Hex(std::vector<BYTE>{static_cast<BYTE>(i)});
    REQUIRE(g.server.Ok("rule 200110 reply 200500 " + status));
    CHECK(g.net.EnterGame(&text));
    CHECK(g.host.resumed == 1);
    CHECK(Hex(g.host.status, TABLE_STATUS_SIZE) == status);
    w = RequestWords(g.server, 2);
    REQUIRE(w.size() == 5);
    // Two hex digits stand for one byte, which is why sizes and offsets into the text are doubled
    // here and below.
    REQUIRE(w[4].size() == ENTER_REQUEST_SIZE * 2);
    CHECK(w[4].compare(0, ENTER_HEAD_SIZE * 2, Hex(head)) == 0);
    CHECK(w[4].compare(ENTER_HEAD_SIZE * 2, 8, IntsHex({42})) == 0); // the entry's user id

    // The status query: the reply's int becomes option word 1.
    REQUIRE(g.server.Ok("rule 201130 reply 210030 " + IntsHex({0x4004})));
    CHECK(g.net.QueryStatus());
    CHECK(g.host.tables.info.optionWord1 == 0x4004);
    // An answer without a body makes the query fail, and option word 1 keeps the value from the
    // query before.
    REQUIRE(g.server.Ok("rule 201130 reply 10 -"));
    CHECK_FALSE(g.net.QueryStatus());
    CHECK(g.host.tables.info.optionWord1 == 0x4004);
    // Two enters came first and then two queries, so number 4 is the second query. It names user
    // 42, room 3, table 5 and chair 2, followed by four zero ints.
    w = RequestWords(g.server, 4);
    REQUIRE(w.size() == 5);
    CHECK(w[4] == IntsHex({42, 3, 5, 2, 0, 0, 0, 0}));

    // Asking to leave: told to wait 45 s.
    REQUIRE(g.server.Ok("rule 201125 reply 210085 " + IntsHex({45})));
    CHECK(g.net.AskLeave(&text, 42, 2));
    CHECK(std::string(text).find(" 45 ") != std::string::npos);
    REQUIRE(g.server.Ok("rule 201125 reply 210085 2d00"));
    CHECK(g.net.AskLeave(&text, 42, 2));
    CHECK(std::string(text).find(" 0 ") != std::string::npos); // two bytes hold no int

    // The send-only requests: recorded, never answered, not measured.
    const DWORD measured = g.net.GetLatency().GetCount();
    CHECK(g.net.LeaveGame(51, 4));
    CHECK(g.net.SendChat("hello"));
    CHECK(g.net.SendChatNoEcho("again"));
    CHECK(g.net.CallPlayer(51));
    CHECK(g.net.CallPlayer(99));
    CHECK(g.net.GetLatency().GetCount() == measured);
    CHECK(g.net.ReportNetStats());
    CHECK(g.net.GetLatency().GetCount() == 0);
    // Numbering starts at 7 because two enters, two status queries and two requests to leave went
    // before. The lengths are in bytes.
    const struct {
        int n;
        const char* id;
        size_t length;
    } sent[] = {{7, "201120", 96}, {8, "201210", 128}, {9, "201211", 128}, {10, "201200", 40}, {11, "201200", 40},
        {12, "201020", 16}};
    for (const auto& s : sent) {
        CAPTURE(s.n);
        w = RequestWords(g.server, s.n);
        REQUIRE(w.size() == 5);
        CHECK(w[2] == std::string(s.id));
        CHECK(w[3] == "0");
        CHECK(w[4].size() == s.length * 2);
    }
    // 40 digits are the first five ints: the player given to LeaveGame (51), the room and table of
    // the hand-off, the chair given (4), and 1.
    CHECK(RequestWords(g.server, 7)[4].compare(0, 40, IntsHex({51, 3, 5, 4, 1})) == 0);
    // The chat text starts at byte 48, which is digit 96; the 12 digits compared are the five
    // letters and their terminating zero.
    CHECK(RequestWords(g.server, 8)[4].compare(96, 12, Hex(Bytes("hello")) + "00") == 0);
    // Bytes 16 to 23 hold the called user and that user's chair, looked up among the seated
    // players: 51 is found in chair 4. Nobody seated has id 99, so the next check expects -1, yet
    // the request is sent all the same.
    CHECK(RequestWords(g.server, 10)[4].compare(32, 16, IntsHex({51, 4})) == 0);
    CHECK(RequestWords(g.server, 11)[4].compare(32, 16, IntsHex({99, -1})) == 0);
    CHECK(RequestWords(g.server, 12)[4].compare(0, 8, IntsHex({42})) == 0);
    CHECK(g.server.Command("errors") == "ok 0 ");
    // Nothing came back for them; a waiting request still gets its own reply.
    CHECK(TakeAllPosted(200).empty());
    int major = 0, minor = 0;
    CHECK(g.net.CheckVersion(&text, &major, &minor));
}

TEST_CASE("enter without my record sends nothing")
{
    Game g;
    // Chair 2 is still occupied, but by user 42. The record has to match the user id as well, so
    // EnterGame gives up before anything is sent.
    g.host.handOff.userId = 43;
    CString text;
    CHECK_FALSE(g.net.EnterGame(&text));
    CHECK(text == "\xB6\xD4\xCF\xF3\xB2\xBB\xB4\xE6\xD4\xDA\xA1\xA3");
    CHECK(g.server.Command("requests") == "ok 0");
}

TEST_CASE("the proxy settings: defaults without the file, the road through real proxies, and a proxy that is not there")
{
    SUBCASE("no [PROXY]: the defaults, and a direct connect")
    {
        Game g(false);
        // No such file may exist in the temp folder, since the checks below rely on the defaults.
        g.net.LoadProxySettings(IniPath("rilo-no-such-hall.ini").c_str());
        CHECK(g.net.GetProxySettings().need == 0);
        CHECK(g.net.GetProxySettings().port == 1080);
        CHECK(g.net.GetProxySettings().type == 3);
        CHECK(std::string(g.net.GetProxyHost()).empty());
        int kind = 0;
        CHECK(g.net.Connect("", "127.0.0.1", g.server.Port(), &kind));
        CHECK(kind == 0);
        CHECK(g.server.Command("session 1 5000") == "ok 1");
    }
    SUBCASE("a closed port, directly: failure of kind 0")
    {
        Game g(false);
        int kind = 0;
        CHECK_FALSE(g.net.Connect("", "127.0.0.1", ClosedPort(), &kind));
        // A direct failure leaves kind at 0, which lets a caller tell it from the proxy failure in
        // the next subcase.
        CHECK(kind == 0);
    }
    SUBCASE("Need=1 with no proxy listening: kind 1 and no direct attempt")
    {
        Game g(false);
        const std::string ini = IniPath("rilo-proxy-absent.ini");
        WriteProxyIni(ini, 1, ClosedPort(), 3, "", "");
        g.net.LoadProxySettings(ini.c_str());
        int kind = 0;
        CHECK_FALSE(g.net.Connect("", "127.0.0.1", g.server.Port(), &kind));
        CHECK(kind == CONNECT_ERROR_PROXY);
        CHECK(std::string(g.net.GetProxyHost()) == "127.0.0.1");
        // The server itself is up and reachable, so a fallback to a direct connection would have
        // shown up here as session 1.
        CHECK(g.server.Command("session 1 1000") == "err timeout");
        DeleteFileA(ini.c_str());
    }
    SUBCASE("through dante (SOCKS5) and microsocks (SOCKS5 with user and password)")
    {
        CProxyPeer proxies;
        REQUIRE(proxies.Start());
        const struct {
            const char* kind;
            const char* credentials;
            const char* user;
            const char* password;
        } cases[] = {{"dante", "", "", ""}, {"microsocks", "alice s3cret", "alice", "s3cret"}};
        for (const auto& c : cases) {
            CAPTURE(c.kind);
            // A new Game for each proxy brings its own server, so the session and request numbers
            // start at 1 again.
            Game g(false);
            const int port = proxies.StartProxy(c.kind, g.server.Port(), c.credentials);
            REQUIRE(port > 0);
            const std::string ini = IniPath("rilo-proxy.ini");
            WriteProxyIni(ini, 1, port, 3, c.user, c.password);
            g.net.LoadProxySettings(ini.c_str());
            // The settings are held by the connection once loaded; Connect does not need the file
            // any more.
            DeleteFileA(ini.c_str());
            int kind = 0;
            REQUIRE(g.net.Connect("", "127.0.0.1", g.server.Port(), &kind));
            CHECK(kind == 0);
            REQUIRE(g.server.Command("session 1 5000") == "ok 1");
            // The first bytes to reach the server are the greeting, just as without a proxy:
            // nothing of the SOCKS negotiation leaks into the stream.
            CHECK(g.server.Command("start-block") == "ok " + GreetingHex());
            CString text;
            int major = 0, minor = 0;
            CHECK(g.net.CheckVersion(&text, &major, &minor));
            // The handle is closed once, by the connection's close.
            const SOCKET handle = g.net.GetSocket();
            g.net.Close();
            CHECK(closesocket(handle) == SOCKET_ERROR);
            CHECK(WSAGetLastError() == WSAENOTSOCK);
        }
    }
}

TEST_CASE("connect, version check and close, directly and through the proxy, leave threads and handles as they were")
{
    CProxyPeer proxies;
    REQUIRE(proxies.Start());
    Game g(false);
    const int port = proxies.StartProxy("dante", g.server.Port());
    REQUIRE(port > 0);
    const std::string ini = IniPath("rilo-proxy-cycles.ini");
    // The same Game serves both rounds, direct with need 0 and through the proxy with need 1, so
    // the connection must also be reusable after Close and after new settings.
    for (int need : {0, 1}) {
        CAPTURE(need);
        WriteProxyIni(ini, need, port, 3, "", "");
        g.net.LoadProxySettings(ini.c_str());
        const auto cycle = [&] {
            int kind = 0;
            CString text;
            int major = 0, minor = 0;
            REQUIRE(g.net.Connect("", "127.0.0.1", g.server.Port(), &kind));
            REQUIRE(g.net.CheckVersion(&text, &major, &minor));
            g.net.Close();
        };
        cycle(); // first-use allocations are not leaks
        const int threads = CountProcessThreads();
        const UINT_PTR handles = HandleHighWater();
        // Twenty rounds against a count taken after the first one: something left behind by a
        // cycle would add up to a clear difference.
        for (int i = 0; i < 20; ++i) {
            CAPTURE(i);
            cycle();
        }
        CHECK(CountProcessThreads() == threads);
        CHECK(HandleHighWater() == handles);
    }
    DeleteFileA(ini.c_str());
    CHECK(TakeAllPosted(0).empty());
}

TEST_CASE("a connection through the proxy that is destroyed without Close ends its thread and closes its handle")
{
    CProxyPeer proxies;
    REQUIRE(proxies.Start());
    Game g(false);
    const int port = proxies.StartProxy("dante", g.server.Port());
    REQUIRE(port > 0);
    const std::string ini = IniPath("rilo-proxy-unclosed.ini");
    WriteProxyIni(ini, 1, port, 3, "", "");
    // Counted with the proxy and the server already running, so a later difference comes from the
    // new connection.
    const int threads = CountProcessThreads();
    // On the heap so that the case decides when the destructor runs. It borrows the host of g,
    // which outlives it; the connection inside g stays unopened.
    auto* net = new CGameConnection(&g.host);
    net->LoadProxySettings(ini.c_str());
    DeleteFileA(ini.c_str());
    // Game's constructor does this for its own connection only, so this one needs its key set
    // before it connects.
    net->SetCipherKey();
    int kind = 0;
    REQUIRE(net->Connect("", "127.0.0.1", g.server.Port(), &kind));
    const SOCKET handle = net->GetSocket();
    // Shows that the open connection does have a thread of its own; without this, the equal count
    // after the delete would prove nothing.
    CHECK(CountProcessThreads() > threads);
    delete net; // as at the end of the process: nobody closed it
    CHECK(closesocket(handle) == SOCKET_ERROR);
    CHECK(WSAGetLastError() == WSAENOTSOCK);
    CHECK(CountProcessThreads() == threads);
}
