// The window layer's CAsyncSocket under Wine: notifications through the
// thread's socket window (a window of the layer), a loopback connection from
// listen to close, and notifications of a handle that was given up.
#include "afx/AfxAsyncSocket.h"
#include "afx/AfxSocketWnd.h"
#include "tests/afx/AfxTestSupport.h"

#include <doctest.h>

#include <string>
#include <vector>

namespace {
// The static's initializer runs WSAStartup once in the process, so a case may call this without
// knowing which case ran first. The outcome is kept: if the start failed, each later call stops
// its case at the REQUIRE too.
void StartWinsock()
{
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    REQUIRE(started);
}

// Address and port are stored in network byte order. The port must fit 16 bits, since the cast
// drops the rest.
sockaddr_in LoopbackAddress(int port)
{
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<u_short>(port));
    return a;
}

// Logs "<event> <error>" per notification, and keeps what it received.
class CLoggingSocket : public CAsyncSocket {
public:
    std::vector<std::string> log;
    std::string received;

    // Matches by prefix: Saw("close") holds whatever the error code, while Saw("send 0") also asks
    // for success.
    bool Saw(const std::string& event) const
    {
        for (const std::string& line : log) {
            if (line.compare(0, event.size(), event) == 0)
                return true;
        }
        return false;
    }

protected:
    void OnReceive(int e) override
    {
        // Logged before the read, so the notification is on record even when Receive brings
        // nothing. One call takes at most 256 bytes, and longer data adds up in received over
        // several notifications.
        Add("receive", e);
        char piece[256];
        const int n = Receive(piece, sizeof piece);
        if (n > 0)
            received.append(piece, static_cast<size_t>(n));
    }
    void OnSend(int e) override { Add("send", e); }
    void OnAccept(int e) override { Add("accept", e); }
    void OnConnect(int e) override { Add("connect", e); }
    void OnClose(int e) override { Add("close", e); }

private:
    void Add(const char* what, int e) { log.push_back(std::string(what) + " " + std::to_string(e)); }
};

// Gives the port the system chose for a socket created with port 0, in host byte order. The socket
// must be bound already.
int PortOf(CAsyncSocket& s)
{
    sockaddr_in a = {};
    int size = sizeof a;
    REQUIRE(s.GetSockName(reinterpret_cast<SOCKADDR*>(&a), &size));
    return ntohs(a.sin_port);
}

// A listener on 127.0.0.1 and a client whose connect to it is under way.
struct Pair {
    CLoggingSocket listener;
    CLoggingSocket client;
    // Stays without a handle until Establish, because Accept refuses a target that holds one.
    CLoggingSocket server;

    Pair()
    {
        StartWinsock();
        REQUIRE(listener.Create(0, SOCK_STREAM, CAsyncSocket::kAllEvents, "127.0.0.1"));
        REQUIRE(listener.Listen());
        REQUIRE(client.Create());
        // The port is known only once Create has bound the listener, and Listen comes before the
        // connect, which would otherwise be refused.
        const sockaddr_in to = LoopbackAddress(PortOf(listener));
        // The connect cannot finish at once on a non-blocking socket: FALSE with WSAEWOULDBLOCK
        // means it is under way, and its result comes later through OnConnect. The error is read
        // straight away, before another call can replace it.
        CHECK_FALSE(client.Connect(reinterpret_cast<const SOCKADDR*>(&to), sizeof to));
        CHECK(CAsyncSocket::GetLastError() == WSAEWOULDBLOCK);
    }
    void Establish()
    {
        // The two ends are notified in no fixed order, so the wait is for both: a connection ready
        // to accept and a client that may send.
        REQUIRE(PumpUntil([&] { return listener.Saw("accept") && client.Saw("send"); }, 5000));
        REQUIRE(listener.Accept(server));
    }
};
} // namespace

TEST_CASE("notifications come through the thread's socket window, a window of the layer")
{
    StartWinsock();
    PumpFor(50); // drains what earlier cases left
    {
        // The inner block destroys both sockets at its end, which the last check of this case
        // depends on.
        CLoggingSocket s;
        REQUIRE(s.Create());
        const HWND window = afx::SocketWindow();
        REQUIRE(window != nullptr);
        const bool layerProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == &AfxWndProc;
        CHECK(layerProc);
        CWnd* object = CWnd::FromHandlePermanent(window);
        REQUIRE(object != nullptr);
        CHECK(object->IsKindOf(RUNTIME_CLASS(CSocketWnd)));
        // A message-only window is found by a search under HWND_MESSAGE and not among the ordinary
        // top-level windows.
        CHECK(FindWindowExA(HWND_MESSAGE, nullptr, nullptr, "Socket Notification Sink") == window);
        CHECK_FALSE(IsWindowVisible(window));
        CLoggingSocket second;
        REQUIRE(second.Create());
        CHECK(afx::SocketWindow() == window); // one per thread
    }
    // With the last socket gone and its notifications drained, so is the window.
    CHECK(PumpUntil([] { return afx::SocketWindow() == nullptr; }, 2000));
}

TEST_CASE("a loopback connection from connect to close")
{
    Pair p;
    p.Establish();
    // The result of the connect must be the first thing logged, ahead of the send notification.
    CHECK(p.client.log.front() == "connect 0");
    CHECK(p.client.Saw("send 0"));
    CHECK(p.listener.log.front() == "accept 0");

    REQUIRE(p.server.Send("ping", 4) == 4);
    // TCP keeps no message boundaries, so the wait compares the text gathered so far instead of
    // counting receive notifications.
    REQUIRE(PumpUntil([&] { return p.client.received == "ping"; }, 5000));
    REQUIRE(p.client.Send("pong!", 5) == 5);
    REQUIRE(PumpUntil([&] { return p.server.received == "pong!"; }, 5000));

    sockaddr_in peer = {};
    int size = sizeof peer;
    REQUIRE(p.client.GetPeerName(reinterpret_cast<SOCKADDR*>(&peer), &size));
    CHECK(ntohs(peer.sin_port) == PortOf(p.listener));

    p.server.Close();
    CHECK(p.server.m_hSocket == INVALID_SOCKET);
    REQUIRE(PumpUntil([&] { return p.client.Saw("close"); }, 5000));
    char byte;
    // After the peer's orderly close a read returns 0; SOCKET_ERROR would mean a failure instead.
    CHECK(p.client.Receive(&byte, 1) == 0);
}

TEST_CASE("a refused connect reports its error in OnConnect")
{
    StartWinsock();
    int port = 0;
    {
        // The probe lives until the end of the block and holds its port, so no other program can
        // start listening there while the client tries it.
        CAsyncSocket probe;
        REQUIRE(probe.Create(0, SOCK_STREAM, CAsyncSocket::kAllEvents, "127.0.0.1"));
        port = PortOf(probe); // bound, never listening
        CLoggingSocket client;
        REQUIRE(client.Create());
        const sockaddr_in to = LoopbackAddress(port);
        CHECK_FALSE(client.Connect(reinterpret_cast<const SOCKADDR*>(&to), sizeof to));
        REQUIRE(PumpUntil([&] { return client.Saw("connect"); }, 5000));
        // The first entry must be the failed connect with its code, and no send notification may
        // follow, since nothing was established.
        CHECK(client.log.front() == "connect " + std::to_string(WSAECONNREFUSED));
        CHECK_FALSE(client.Saw("send"));
    }
}

TEST_CASE("what was queued for a handle that was given up never reaches its next holder")
{
    StartWinsock();
    SUBCASE("closed, and the same handle value made again")
    {
        CLoggingSocket first;
        REQUIRE(first.Create());
        // Kept before Close, which resets m_hSocket.
        const SOCKET h = first.m_hSocket;
        // Queued, not yet dispatched, when the handle is closed.
        REQUIRE(PostMessageA(afx::SocketWindow(), WM_SOCKET_NOTIFY, static_cast<WPARAM>(h),
            WSAMAKESELECTREPLY(FD_CONNECT, WSAECONNREFUSED)));
        first.Close();
        CLoggingSocket next;
        REQUIRE(next.Create());
        if (next.m_hSocket != h)
            MESSAGE("the handle value was not reused; the check still holds");
        // Gives the stale message time to be dispatched. The second socket never began a connect,
        // so an entry in its log could only come from the message meant for the first.
        PumpFor(200);
        CHECK(first.log.empty());
        CHECK(next.log.empty());
    }
    SUBCASE("detached, then attached to another object")
    {
        Pair p;
        p.Establish();
        REQUIRE(PostMessageA(afx::SocketWindow(), WM_SOCKET_NOTIFY, static_cast<WPARAM>(p.client.m_hSocket),
            WSAMAKESELECTREPLY(FD_CLOSE, 0)));
        // Detach hands over the handle without closing it, so the connection to the server lives
        // on and can still carry data to the next holder.
        const SOCKET h = p.client.Detach();
        CHECK(p.client.m_hSocket == INVALID_SOCKET);
        CLoggingSocket taker;
        REQUIRE(taker.Attach(h));
        REQUIRE(p.server.Send("after", 5) == 5);
        // Real data must arrive, which shows that Attach turned notifications on again and that
        // the silence about the close is not a dead socket.
        REQUIRE(PumpUntil([&] { return taker.received == "after"; }, 5000));
        CHECK_FALSE(taker.Saw("close")); // the queued one was stale
        CHECK(p.client.received.empty());
    }
}

TEST_CASE("a socket holds one handle: Create and Attach refuse a second, Accept an occupied target")
{
    Pair p;
    p.Establish();
    // The client has held a handle since Pair's constructor, so both calls must fail.
    CHECK_FALSE(p.client.Create());
    CHECK_FALSE(p.client.Attach(p.server.m_hSocket));
    CLoggingSocket occupied;
    REQUIRE(occupied.Create());
    CHECK_FALSE(p.listener.Accept(occupied));
    CLoggingSocket fresh;
    // Text that is no address makes Create fail, and the object must then be left without a
    // handle.
    CHECK_FALSE(fresh.Create(0, SOCK_STREAM, CAsyncSocket::kAllEvents, "not-an-address"));
    CHECK(fresh.m_hSocket == INVALID_SOCKET);
}
