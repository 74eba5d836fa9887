// CProxySocket and CSyncProxySocket under Wine: against the scripted proxy
// (the requests byte for byte, every outcome, replies one byte per TCP
// segment, input refused before anything is sent, the blocking wait, the
// bind), and through dante, microsocks and tinyproxy to the game-server
// stand-in: handshake, hand-over to CNetSocket::Attach, start block,
// request and reply.
#include "afx/AfxSocketWnd.h"
#include "foundation/net/NetSocket.h"
#include "foundation/net/ProxySocket.h"
#include "foundation/net/SyncProxySocket.h"
#include "tests/net/NetWin32Support.h"
#include "tests/net/ProxyPeer.h"
#include "tests/net/ProxyTestSupport.h"

#include <doctest.h>

#include <string>

using namespace proxytest;

namespace {
const UINT kTargetPort = 31368; // 7a88

std::string Hex(const std::string& text) { return nettest::Hex(nettest::Bytes(text)); }

// Records how its handshake ended: "connected", "failed <operation> <error>",
// "bound", "accepted <error>".
class CRecordingProxy : public CProxySocket {
public:
    std::string events;
    u32 boundAddress = 0;
    UINT boundPort = 0;

protected:
    void OnSend(int e) override
    {
        CProxySocket::OnSend(e);
        if (IsProxyConnected() && events.find("connected") == std::string::npos)
            Add("connected");
    }
    void OnAccept(int e) override { Add("accepted " + std::to_string(e)); }
    void OnProxyFailed(int operation) override
    {
        Add("failed " + std::to_string(operation) + " " + std::to_string(GetProxyError()));
    }
    void OnProxyBound(u32 address, UINT port) override
    {
        boundAddress = address;
        boundPort = port;
        Add("bound");
    }

private:
    void Add(const std::string& e) { events += (events.empty() ? "" : " ") + e; }
};

// Keeps what it received.
class CReceivingSocket : public CAsyncSocket {
public:
    std::string received;

protected:
    void OnReceive(int) override
    {
        char piece[256];
        const int n = Receive(piece, sizeof piece);
        if (n > 0)
            received.append(piece, static_cast<size_t>(n));
    }
};

// The scripted proxy, and the resolver every socket of a case is given:
// it knows "known.test" and nothing else.
struct Scripted {
    CProxyPeer peer;
    CListResolver resolver;
    int clients = 0; // of the scripted proxy so far

    Scripted()
    {
        nettest::StartNetworking();
        nettest::MakeQueue();
        REQUIRE(peer.Start());
        resolver.names["known.test"] = Loopback();
    }
    void Prepare(CProxySocket& s, int type, const char* user = nullptr, const char* password = nullptr)
    {
        s.SetResolver(&resolver);
        if (user)
            s.SetProxy(type, "127.0.0.1", static_cast<UINT>(peer.ScriptedPort()), user, password);
        else
            s.SetProxy(type, "127.0.0.1", static_cast<UINT>(peer.ScriptedPort()));
    }
    std::string NextCaptured() { return peer.Captured(++clients); }
    int ClientCount()
    {
        const std::string reply = peer.Command("clients");
        return reply.compare(0, 3, "ok ") == 0 ? std::atoi(reply.c_str() + 3) : -1;
    }
};

// What the socket reads after the handshake, within the time.
std::string ReadAfter(CAsyncSocket& s, size_t n, DWORD timeoutMs = 3000)
{
    std::string data;
    PumpUntil(
        [&] {
            char piece[64];
            const int got = s.Receive(piece, sizeof piece);
            if (got > 0)
                data.append(piece, static_cast<size_t>(got));
            return data.size() >= n;
        },
        timeoutMs);
    return data;
}

const std::string kName = "gameserver.test";
const std::string kHttpRequest = "CONNECT 127.0.0.1:31368 HTTP/1.1\r\nHost: 127.0.0.1:31368\r\n\r\n";
const std::string kHttpEnd = "0d0a0d0a";
} // namespace

TEST_CASE("handshakes against the scripted proxy: the bytes sent and the outcome")
{
    Scripted sp;
    const std::string ok4 = "005a000000000000";
    const std::string ok5 = "050000017f0000017a88";
    const std::string ipv6Reply = "05000004" + std::string(30, '0') + "01" + "7a88";
    struct Case {
        const char* what;
        int type;
        const char* user;
        const char* password;
        std::string host;
        std::string script;
        std::string request; // hex, everything the proxy read
        std::string outcome;
        std::string after; // what the socket reads next: the peer's bytes
    };
    const std::string refused = std::to_string(PROXY_OP_CONNECT) + " ";
    const Case cases[] = {
        {"SOCKS4", PROXY_SOCKS4, nullptr, nullptr, "127.0.0.1", "recv:9 send:" + ok4 + Hex("GAME"),
            "04017a887f00000100", "connected", "GAME"},
        {"SOCKS4, the reply one byte per segment", PROXY_SOCKS4, nullptr, nullptr, "127.0.0.1",
            "recv:9 trickle:" + ok4 + " send:" + Hex("GAME"), "04017a887f00000100", "connected", "GAME"},
        {"SOCKS4 to a name found locally", PROXY_SOCKS4, nullptr, nullptr, "known.test", "recv:9 send:" + ok4,
            "04017a887f00000100", "connected", ""},
        {"SOCKS4 refused", PROXY_SOCKS4, nullptr, nullptr, "127.0.0.1", "recv:9 send:005b000000000000 silent",
            "04017a887f00000100", "failed " + refused + std::to_string(PROXY_ERR_REQUEST), ""},
        {"SOCKS4A passes an unknown name", PROXY_SOCKS4A, nullptr, nullptr, kName, "recv:9 recvto:00 trickle:" + ok4,
            "04017a8800000001 00" + Hex(kName) + "00", "connected", ""},
        {"SOCKS4A with a local address sends the SOCKS4 form", PROXY_SOCKS4A, nullptr, nullptr, "known.test",
            "recv:9 send:" + ok4, "04017a887f00000100", "connected", ""},
        {"SOCKS5 without credentials", PROXY_SOCKS5, nullptr, nullptr, "127.0.0.1",
            "recv:3 send:0500 recv:10 send:" + ok5 + Hex("GAME"), "050100 050100017f0000017a88", "connected", "GAME"},
        {"SOCKS5 name, IPv6 reply of 22 bytes one byte per segment", PROXY_SOCKS5, nullptr, nullptr, kName,
            "recv:3 trickle:0500 recv:22 trickle:" + ipv6Reply + " send:" + Hex("GAME"),
            "050100 050100030f" + Hex(kName) + "7a88", "connected", "GAME"},
        {"SOCKS5 user and password, a name reply", PROXY_SOCKS5, "u", "p", "127.0.0.1",
            "recv:4 send:0502 recv:5 send:0100 recv:10 trickle:050000030b" + Hex("proxy.local") + "7a88",
            "05020200 0101750170 050100017f0000017a88", "connected", ""},
        {"SOCKS5 asks for credentials that were not set", PROXY_SOCKS5, nullptr, nullptr, "127.0.0.1",
            "recv:3 send:0502 silent", "050100", "failed " + refused + std::to_string(PROXY_ERR_NO_CREDENTIALS), ""},
        {"SOCKS5 accepts none of the methods", PROXY_SOCKS5, "u", "p", "127.0.0.1", "recv:4 send:05ff silent",
            "05020200", "failed " + refused + std::to_string(PROXY_ERR_METHOD_REFUSED), ""},
        {"SOCKS5 chooses an unknown method", PROXY_SOCKS5, "u", "p", "127.0.0.1", "recv:4 send:0501 silent",
            "05020200", "failed " + refused + std::to_string(PROXY_ERR_METHOD_UNKNOWN), ""},
        {"SOCKS5 refuses the password", PROXY_SOCKS5, "u", "p", "127.0.0.1",
            "recv:4 send:0502 recv:5 send:0101 silent", "05020200 0101750170",
            "failed " + refused + std::to_string(PROXY_ERR_AUTH_FAILED), ""},
        {"SOCKS5 refuses the connect", PROXY_SOCKS5, nullptr, nullptr, "127.0.0.1",
            "recv:3 send:0500 recv:10 send:05050001" + std::string(12, '0') + " silent", "050100 050100017f0000017a88",
            "failed " + refused + std::to_string(PROXY_ERR_REQUEST), ""},
        {"SOCKS5 reply of an unknown address type", PROXY_SOCKS5, nullptr, nullptr, "127.0.0.1",
            "recv:3 send:0500 recv:10 send:05000009" + std::string(12, '0') + " silent", "050100 050100017f0000017a88",
            "failed " + refused + std::to_string(PROXY_ERR_REQUEST), ""},
        {"HTTP", PROXY_HTTP11, nullptr, nullptr, "127.0.0.1",
            "recvto:" + kHttpEnd + " send:" + Hex("HTTP/1.1 200 OK\r\n\r\nGAME"), Hex(kHttpRequest), "connected", "GAME"},
        {"HTTP with credentials, the reply one byte per segment", PROXY_HTTP11, "Aladdin", "open sesame", "127.0.0.1",
            "recvto:" + kHttpEnd + " trickle:" + Hex("HTTP/1.0 200 Connection established\r\nVia: x\r\n\r\n"),
            Hex("CONNECT 127.0.0.1:31368 HTTP/1.1\r\nHost: 127.0.0.1:31368\r\n"
                "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"
                "Proxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n"),
            "connected", ""},
        {"HTTP to a name", PROXY_HTTP11, nullptr, nullptr, "known.test",
            "recvto:" + kHttpEnd + " send:" + Hex("HTTP/1.1 200 OK\r\n\r\n"),
            Hex("CONNECT known.test:31368 HTTP/1.1\r\nHost: known.test:31368\r\n\r\n"), "connected", ""},
        {"HTTP 407", PROXY_HTTP11, nullptr, nullptr, "127.0.0.1",
            "recvto:" + kHttpEnd + " send:" + Hex("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n") + " silent",
            Hex(kHttpRequest), "failed " + refused + std::to_string(PROXY_ERR_REQUEST), ""},
        {"HTTP status line without a blank", PROXY_HTTP11, nullptr, nullptr, "127.0.0.1",
            "recvto:" + kHttpEnd + " send:" + Hex("HTTP/1.1200\r\n\r\n") + " silent", Hex(kHttpRequest),
            "failed " + refused + std::to_string(PROXY_ERR_REQUEST), ""},
        {"not HTTP", PROXY_HTTP11, nullptr, nullptr, "127.0.0.1", "recvto:" + kHttpEnd + " send:" + Hex("FTP") + " silent",
            Hex(kHttpRequest), "failed " + refused + std::to_string(PROXY_ERR_REQUEST), ""},
        {"HTTP, an endless header block", PROXY_HTTP11, nullptr, nullptr, "127.0.0.1", "recvto:" + kHttpEnd + " endless",
            Hex(kHttpRequest), "failed " + refused + std::to_string(PROXY_ERR_REQUEST), ""},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.what));
        REQUIRE(sp.peer.Ok("script " + c.script));
        CRecordingProxy s;
        sp.Prepare(s, c.type, c.user, c.password);
        REQUIRE(s.Create());
        s.Connect(c.host.c_str(), kTargetPort);
        CHECK(PumpUntil([&] { return !s.events.empty(); }, 8000));
        CHECK(s.events == c.outcome);
        std::string request;
        for (char ch : c.request) {
            if (ch != ' ')
                request += ch;
        }
        CHECK(sp.NextCaptured() == request);
        if (!c.after.empty())
            CHECK(ReadAfter(s, c.after.size()) == c.after);
        if (c.outcome.compare(0, 6, "failed") == 0)
            CHECK(s.m_hSocket == INVALID_SOCKET); // a failure closes the socket
    }
}

TEST_CASE("what must not reach a proxy is refused at once, before anything is sent")
{
    Scripted sp;
    const std::string longName(256, 'n');
    struct Case {
        const char* what;
        int type;
        const char* user;
        std::string host;
        int error;
        bool lookedUp; // through the resolver first
    };
    const Case cases[] = {
        {"SOCKS4 with a name that has no local address", PROXY_SOCKS4, nullptr, kName, PROXY_ERR_UNRESOLVED, true},
        {"HTTP host with CR LF", PROXY_HTTP11, nullptr, "evil.test\r\nX-Injected: 1", PROXY_ERR_REQUEST, false},
        {"HTTP host with a control character", PROXY_HTTP11, nullptr, "evil\x01.test", PROXY_ERR_REQUEST, false},
        {"SOCKS4A name with LF", PROXY_SOCKS4A, nullptr, "a\nb", PROXY_ERR_REQUEST, false},
        {"SOCKS5 name over 255 bytes", PROXY_SOCKS5, nullptr, longName, PROXY_ERR_REQUEST, false},
        {"SOCKS5 user over 255 bytes", PROXY_SOCKS5, "long", "127.0.0.1", PROXY_ERR_REQUEST, false},
        {"an empty host", PROXY_SOCKS5, nullptr, "", PROXY_ERR_REQUEST, false},
    };
    const std::string longUser(256, 'u');
    for (const Case& c : cases) {
        INFO(std::string(c.what));
        CRecordingProxy s;
        if (c.user)
            sp.Prepare(s, c.type, longUser.c_str(), "p");
        else
            sp.Prepare(s, c.type);
        REQUIRE(s.Create());
        sp.resolver.asked.clear();
        WSASetLastError(0);
        CHECK_FALSE(s.Connect(c.host.c_str(), kTargetPort));
        CHECK(WSAGetLastError() == WSAEINVAL);
        CHECK(s.GetProxyError() == c.error);
        PumpFor(200);
        CHECK(s.events.empty());
        CHECK(sp.ClientCount() == sp.clients); // no connection to the proxy was made
        // A name with control characters is not even looked up.
        CHECK(sp.resolver.asked.size() == (c.lookedUp ? 1u : 0u));
    }
}

TEST_CASE("Connect's results, and Send and Receive while the handshake runs")
{
    Scripted sp;
    SUBCASE("an address: pending, as a plain connect")
    {
        REQUIRE(sp.peer.Ok("script recv:3 silent"));
        CRecordingProxy s;
        sp.Prepare(s, PROXY_SOCKS5);
        REQUIRE(s.Create());
        CHECK_FALSE(s.Connect("127.0.0.1", kTargetPort));
        CHECK(WSAGetLastError() == WSAEWOULDBLOCK);
        CHECK(s.GetProxyError() == PROXY_ERR_NONE);
        PumpFor(300); // the greeting goes out with the connect notification
        CHECK(sp.NextCaptured() == "050100");
        char byte = 0;
        CHECK(s.Send("x", 1) == SOCKET_ERROR);
        CHECK(WSAGetLastError() == WSAEWOULDBLOCK);
        CHECK(s.Receive(&byte, 1) == SOCKET_ERROR);
        CHECK(WSAGetLastError() == WSAEWOULDBLOCK);
    }
    SUBCASE("a name left to the proxy: TRUE while its connect is pending")
    {
        REQUIRE(sp.peer.Ok("script recv:3 silent"));
        CRecordingProxy s;
        sp.Prepare(s, PROXY_SOCKS5);
        REQUIRE(s.Create());
        CHECK(s.Connect(kName.c_str(), kTargetPort));
        PumpFor(300);
        CHECK(sp.NextCaptured() == "050100");
    }
    SUBCASE("HTTP to an address given as such names it in its dotted form")
    {
        REQUIRE(sp.peer.Ok("script recvto:" + kHttpEnd + " silent"));
        CRecordingProxy s;
        sp.Prepare(s, PROXY_HTTP11);
        REQUIRE(s.Create());
        const sockaddr_in target = LoopbackAddress(kTargetPort);
        CHECK_FALSE(s.Connect(reinterpret_cast<const SOCKADDR*>(&target), sizeof target));
        CHECK(WSAGetLastError() == WSAEWOULDBLOCK);
        PumpFor(300);
        CHECK(sp.NextCaptured() == Hex(kHttpRequest));
    }
    SUBCASE("a proxy host that cannot be resolved fails at once")
    {
        CRecordingProxy s;
        s.SetResolver(&sp.resolver);
        s.SetProxy(PROXY_SOCKS5, "no-such-proxy.test", 1080);
        REQUIRE(s.Create());
        CHECK(s.Connect(kName.c_str(), kTargetPort) == FALSE);
        CHECK(s.GetProxyError() == PROXY_ERR_PROXY_CONNECT);
        CHECK_FALSE(s.ListenViaProxy(Loopback()));
        CHECK(s.GetProxyError() == PROXY_ERR_PROXY_CONNECT);
    }
    SUBCASE("bind has no HTTP form")
    {
        CRecordingProxy s;
        sp.Prepare(s, PROXY_HTTP11);
        REQUIRE(s.Create());
        CHECK_FALSE(s.ListenViaProxy(Loopback()));
        CHECK(s.GetProxyError() == PROXY_ERR_REQUEST);
        PumpFor(100);
        CHECK(sp.ClientCount() == 0);
    }
}

namespace {
// The blocking connect's view of the thread while it waits: the timers it
// dispatches, and writable notifications slipped in between that do not
// mean the handshake is done.
struct WaitProbe {
    int ticks = 0;
    SOCKET socket = INVALID_SOCKET;
    bool injectWrites = false;
    int quitAfterTicks = -1;
};
WaitProbe g_probe;

VOID CALLBACK OnProbeTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_probe.ticks;
    if (g_probe.injectWrites && g_probe.socket != INVALID_SOCKET)
        PostMessageA(afx::SocketWindow(), WM_SOCKET_NOTIFY, static_cast<WPARAM>(g_probe.socket),
            WSAMAKESELECTREPLY(FD_WRITE, 0));
    if (g_probe.ticks == g_probe.quitAfterTicks)
        PostQuitMessage(7);
}

struct TimedWait {
    BOOL result = FALSE;
    double seconds = 0;
};

TimedWait ConnectWithProbe(CSyncProxySocket& s, Scripted& sp, LPCSTR host, int type, LPCSTR user, LPCSTR password,
    int timeoutSeconds)
{
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, OnProbeTimer);
    REQUIRE(timer != 0);
    s.SetResolver(&sp.resolver);
    const double t0 = nettest::Seconds();
    TimedWait w;
    w.result = s.ConnectWithProxy(host, kTargetPort, type, "127.0.0.1", static_cast<UINT>(sp.peer.ScriptedPort()),
        user, password, timeoutSeconds);
    w.seconds = nettest::Seconds() - t0;
    KillTimer(nullptr, timer);
    return w;
}

// The probe's socket is known once the connect has begun; the first tick
// after that finds it.
class CProbedSyncSocket : public CSyncProxySocket {
protected:
    void OnConnect(int e) override
    {
        g_probe.socket = m_hSocket;
        CSyncProxySocket::OnConnect(e);
    }
};
} // namespace

TEST_CASE("the blocking connect through the scripted proxy")
{
    Scripted sp;
    g_probe = WaitProbe();
    SUBCASE("success: the socket stays open and the peer's bytes follow")
    {
        REQUIRE(sp.peer.Ok("script recv:9 recvto:00 trickle:005a000000000000 send:" + Hex("GAME")));
        CSyncProxySocket s;
        const TimedWait w = ConnectWithProbe(s, sp, kName.c_str(), PROXY_SOCKS4A, nullptr, nullptr, 10);
        CHECK(w.result);
        CHECK(w.seconds < 5);
        CHECK(s.m_hSocket != INVALID_SOCKET);
        CHECK(sp.NextCaptured() == "04017a880000000100" + Hex(kName) + "00");
        CHECK(ReadAfter(s, 4) == "GAME");
    }
    SUBCASE("a silent proxy: FALSE after the time-out while messages and extra writable notifications flow")
    {
        REQUIRE(sp.peer.Ok("script recv:3 silent"));
        g_probe.injectWrites = true;
        CProbedSyncSocket s;
        const TimedWait w = ConnectWithProbe(s, sp, "127.0.0.1", PROXY_SOCKS5, nullptr, nullptr, 2);
        CHECK_FALSE(w.result);
        CHECK(w.seconds >= 1.95);
        CHECK(w.seconds < 3.0);
        CHECK(g_probe.ticks >= 25);
        CHECK(s.m_hSocket == INVALID_SOCKET);
        CHECK(sp.NextCaptured() == "050100");
    }
    SUBCASE("a reply not yet complete while writable notifications come is no success")
    {
        // The method reply, then nothing: the request went out, its reply is unread.
        REQUIRE(sp.peer.Ok("script recv:3 send:0500 recv:10 silent"));
        g_probe.injectWrites = true;
        CProbedSyncSocket s;
        const TimedWait w = ConnectWithProbe(s, sp, "127.0.0.1", PROXY_SOCKS5, nullptr, nullptr, 1);
        CHECK_FALSE(w.result);
        CHECK(sp.NextCaptured() == "050100050100017f0000017a88");
    }
    SUBCASE("a WM_QUIT during the wait ends it and is posted again")
    {
        REQUIRE(sp.peer.Ok("script recv:3 silent"));
        g_probe.quitAfterTicks = 4;
        CSyncProxySocket s;
        const TimedWait w = ConnectWithProbe(s, sp, "127.0.0.1", PROXY_SOCKS5, nullptr, nullptr, 10);
        CHECK_FALSE(w.result);
        CHECK(w.seconds < 2);
        CHECK(s.m_hSocket == INVALID_SOCKET);
        MSG msg;
        REQUIRE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        CHECK(msg.wParam == 7);
    }
    SUBCASE("a refused handshake shows as the time-out, with its error")
    {
        REQUIRE(sp.peer.Ok("script recv:4 send:0502 recv:5 send:0101 silent"));
        CSyncProxySocket s;
        const TimedWait w = ConnectWithProbe(s, sp, "127.0.0.1", PROXY_SOCKS5, "u", "p", 1);
        CHECK_FALSE(w.result);
        CHECK(w.seconds >= 0.95);
        CHECK(s.GetProxyError() == PROXY_ERR_AUTH_FAILED);
    }
    SUBCASE("an unknown proxy type is refused without a socket")
    {
        CSyncProxySocket s;
        CHECK_FALSE(s.ConnectWithProxy("127.0.0.1", kTargetPort, 5, "127.0.0.1", 1080, nullptr, nullptr, 1));
        CHECK(s.m_hSocket == INVALID_SOCKET);
    }
    SUBCASE("type 0 connects directly")
    {
        CAsyncSocket listener;
        REQUIRE(listener.Create(0, SOCK_STREAM, CAsyncSocket::kAllEvents, "127.0.0.1"));
        REQUIRE(listener.Listen());
        sockaddr_in a = {};
        int size = sizeof a;
        REQUIRE(listener.GetSockName(reinterpret_cast<SOCKADDR*>(&a), &size));
        CSyncProxySocket s;
        CHECK(s.ConnectWithProxy("127.0.0.1", ntohs(a.sin_port), PROXY_NONE, nullptr, 0, nullptr, nullptr, 5));
    }
}

TEST_CASE("bind through the scripted proxy: OnProxyBound, the peer's connect, OnAccept(0), Accept")
{
    Scripted sp;
    struct Case {
        const char* what;
        int type;
        std::string script;
        std::string request;
    };
    const Case cases[] = {
        {"SOCKS4, the proxy's own address given as 0.0.0.0", PROXY_SOCKS4,
            "recv:9 listen bound4:00000000 peer4 relaypeer", "040200007f00000100"},
        {"SOCKS5", PROXY_SOCKS5, "recv:3 send:0500 recv:10 listen bound5:7f000001 peer5 relaypeer",
            "050100050200017f0000010000"},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.what));
        REQUIRE(sp.peer.Ok("script " + c.script));
        CRecordingProxy s;
        sp.Prepare(s, c.type);
        REQUIRE(s.Create());
        CHECK(s.ListenViaProxy(Loopback()));
        REQUIRE(PumpUntil([&] { return !s.events.empty(); }, 5000));
        REQUIRE(s.events == "bound");
        CHECK(s.boundAddress == Loopback());
        CHECK(s.boundPort != 0);
        CBlockingClient peer;
        REQUIRE(peer.Connect(s.boundAddress, s.boundPort));
        REQUIRE(PumpUntil([&] { return s.events != "bound"; }, 5000));
        CHECK(s.events == "bound accepted 0");
        CHECK(sp.NextCaptured() == c.request);

        CReceivingSocket target;
        REQUIRE(s.Accept(target));
        CHECK(s.m_hSocket == INVALID_SOCKET);
        REQUIRE(peer.Send("from the peer"));
        CHECK(PumpUntil([&] { return target.received == "from the peer"; }, 5000));
        REQUIRE(target.Send("to the peer", 11) == 11);
        CHECK(peer.Receive(11) == "to the peer");
    }
}

namespace {
// The game connection's road: the blocking connect through a proxy, then
// the connected socket handed to CNetSocket::Attach.
struct Road {
    CStandIn server;
    CNetSocket net{nettest::Key(), 128, NET_CODEC_AES, 0, TRUE, NET_MAX_CHUNK_LENGTH};

    std::string Ask(DWORD id, const std::string& body)
    {
        NetSourceInfo source = {};
        source.replyExpected = 1;
        NetMessage m = {};
        m.header[1] = id;
        m.length = static_cast<LONG>(body.size());
        m.data = reinterpret_cast<BYTE*>(const_cast<char*>(body.data()));
        NetMessage reply = {};
        int timedOut = -1;
        if (!net.SendRequest(&source, &m, &reply, &timedOut, 5000, 0, 0, 1, nullptr, 0))
            return "";
        std::string out = std::to_string(reply.header[1]) + ":" +
            std::string(reinterpret_cast<const char*>(reply.data), reply.data ? reply.length : 0);
        FreeNetMessage(&reply);
        return out;
    }
};
} // namespace

TEST_CASE("through real proxies to the stand-in: handshake, hand-over, start block, request and reply")
{
    Scripted sp;
    struct Case {
        const char* what;
        const char* kind;
        const char* credentials; // of the proxy
        int type;
        const char* user;
        const char* password;
        const char* host;
    };
    const Case cases[] = {
        {"dante, SOCKS4", "dante", "", PROXY_SOCKS4, nullptr, nullptr, "127.0.0.1"},
        {"dante, SOCKS4 to a name looked up locally", "dante", "", PROXY_SOCKS4, nullptr, nullptr, "known.test"},
        {"dante, SOCKS5", "dante", "", PROXY_SOCKS5, nullptr, nullptr, "127.0.0.1"},
        {"microsocks, SOCKS5 with user and password", "microsocks", "alice s3cret", PROXY_SOCKS5, "alice", "s3cret",
            "127.0.0.1"},
        {"tinyproxy, HTTP CONNECT with Basic credentials", "tinyproxy", "alice s3cret", PROXY_HTTP11, "alice",
            "s3cret", "127.0.0.1"},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.what));
        Road road;
        REQUIRE(road.server.Start());
        const int proxyPort = sp.peer.StartProxy(c.kind, road.server.Port(), c.credentials);
        REQUIRE(proxyPort > 0);
        CSyncProxySocket proxy;
        proxy.SetResolver(&sp.resolver);
        REQUIRE(proxy.ConnectWithProxy(c.host, static_cast<UINT>(road.server.Port()), c.type, "127.0.0.1",
            static_cast<UINT>(proxyPort), c.user, c.password, 10));
        const SOCKET handle = proxy.m_hSocket;
        REQUIRE(road.net.Attach(handle, nullptr, GetCurrentThreadId(), FALSE, nettest::Greeting(),
            nettest::kGreetingLength, 10000, nullptr, 0, 5));
        REQUIRE(road.server.Command("session 1 5000") == "ok 1");
        CHECK(road.server.Command("start-block") ==
            "ok " + nettest::Hex(nettest::Greeting(), nettest::kGreetingLength));
        CHECK(road.Ask(100, "through the proxy") == "100:through the proxy");
        CHECK(road.Ask(101, std::string(9000, 'p')) == "101:" + std::string(9000, 'p'));
        // The game connection's close: the proxy socket lets go, the connection closes the handle once.
        CHECK(proxy.Detach() == handle);
        road.net.Close();
        CHECK(closesocket(handle) == SOCKET_ERROR);
        CHECK(WSAGetLastError() == WSAENOTSOCK);
        nettest::TakeAllPosted(0);
    }
}

TEST_CASE("real proxies refuse a wrong password with the right error")
{
    Scripted sp;
    struct Case {
        const char* what;
        const char* kind;
        int type;
        int error;
    };
    const Case cases[] = {
        {"microsocks, SOCKS5", "microsocks", PROXY_SOCKS5, PROXY_ERR_AUTH_FAILED},
        {"tinyproxy, HTTP", "tinyproxy", PROXY_HTTP11, PROXY_ERR_REQUEST},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.what));
        CStandIn server;
        REQUIRE(server.Start());
        const int proxyPort = sp.peer.StartProxy(c.kind, server.Port(), "alice s3cret");
        REQUIRE(proxyPort > 0);
        CSyncProxySocket proxy;
        proxy.SetResolver(&sp.resolver);
        CHECK_FALSE(proxy.ConnectWithProxy("127.0.0.1", static_cast<UINT>(server.Port()), c.type, "127.0.0.1",
            static_cast<UINT>(proxyPort), "alice", "wrong", 2));
        CHECK(proxy.GetProxyError() == c.error);
        CHECK(proxy.m_hSocket == INVALID_SOCKET);
        CHECK(server.Command("session 1 100") == "err timeout"); // the stand-in never saw a client
    }
}
