// CNetSocket under Wine against the Python stand-in on 127.0.0.1.
#include "foundation/net/NetSocket.h"
#include "tests/net/NetWin32Support.h"

#include <doctest.h>

#include <atomic>
#include <thread>

using namespace nettest;

TEST_CASE("the start block comes first; requests get their own replies; serials count per message and per frame")
{
    Connected c;
    CHECK(c.server.Command("start-block") == "ok " + Hex(Greeting(), kGreetingLength));
    CHECK(c.net.GetConnectionId() > 0);
    CHECK(c.net.IsConnected());
    // A request's last, short frame must not wait for the ACK of the one before.
    BOOL noDelay = FALSE;
    // Starts as FALSE above, so the check after the call passes only if the option was really read
    // as set.
    int size = sizeof noDelay;
    REQUIRE(getsockopt(c.net.GetSocket(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char*>(&noDelay), &size) == 0);
    CHECK(noDelay);

    CHECK(c.Ask(100, "first") == "100:first");
    const std::string big(10000, 'b'); // three frames
    CHECK(c.Ask(101, big) == "101:" + big);
    // The rule makes the answer to request 102 carry id 7 and the bytes 6f 6b, "ok". The request
    // still accepts it: a reply is matched by serial, not by message id.
    CHECK(c.server.Ok("rule 102 reply 7 6f6b"));
    CHECK(c.Ask(102, "third") == "7:ok");

    const auto frames = Words(c.server.Command("frames"));
    // Two leading words, "ok" and the count, then one word per frame: 1 for "first", 3 for the
    // 10000 bytes and 1 for "third".
    REQUIRE(frames.size() == 2 + 5);
    CHECK(frames[1] == "5");
    // TYPE:CHUNK-SERIAL:SERIAL:INDEX:LAST:REPLY-EXPECTED:CRC-FLAG:LENGTH
    const char* prefixes[] = {"1:1:1:1:1:1:1:", "1:2:2:1:0:1:1:4000", "1:3:2:2:0:1:1:4000", "1:4:2:3:1:1:1:",
        "1:5:3:1:1:1:1:"};
    for (int i = 0; i < 5; ++i) {
        CAPTURE(i);
        CHECK(frames[2 + i].compare(0, std::strlen(prefixes[i]), prefixes[i]) == 0);
    }
    CHECK(c.server.Command("errors") == "ok 0 ");
}

TEST_CASE("a request without the reply flag returns at once and leaves the reply untouched")
{
    Connected c;
    NetMessage reply = {};
    // A marker value: if the call wrote to the reply, 0xBEEF would be gone.
    reply.header[1] = 0xBEEF;
    int timedOut = -1;
    // The last argument turns the reply flag off, so the 5000 ms are not waited. timedOut still
    // changes from -1 to 0.
    CHECK(c.Request(55, Bytes("no answer"), &reply, &timedOut, 5000, 0));
    CHECK(timedOut == 0);
    CHECK(reply.header[1] == 0xBEEF);
    CHECK(reply.data == nullptr);
    // The server saw serial 1, id 55 and reply flag 0, followed by the body in hex.
    CHECK(c.server.Command("request 1 5000") == "ok 1 55 0 " + Hex(Bytes("no answer")));
    // The stand-in answered nothing: the next request gets its own reply.
    CHECK(c.Ask(56, "next") == "56:next");
}

TEST_CASE("after a time-out the late reply never answers the next request")
{
    Connected c;
    SUBCASE("a reply delayed past the wait")
    {
        REQUIRE(c.server.Ok("rule 100 delay 1500"));
        NetMessage reply = {};
        int timedOut = -1;
        const double t0 = Seconds();
        CHECK_FALSE(c.Request(100, Bytes("slow"), &reply, &timedOut, 500));
        const double waited = Seconds() - t0;
        CHECK(timedOut == 1);
        // The lower bound shows that the request really waited, with 0.05 s of slack, and the
        // upper one that the late reply did not end the wait.
        CHECK(waited >= 0.45);
        CHECK(waited < 1.4); // the late reply comes at 1.5 s
        // The late reply comes meanwhile and is dropped: nobody waits for it.
        Sleep(2500);
        CHECK(c.Ask(101, "mine") == "101:mine");
        // The late reply must not turn up as a posted server message either.
        CHECK(TakeAllPosted(100).empty());
    }
    SUBCASE("the late reply arrives right after the next request went out")
    {
        // The server keeps the reply to 200 back until the next request arrives, so each round
        // puts a stale reply right in front of the wanted one. Matching by order of arrival would
        // hand "held" to request 201.
        REQUIRE(c.server.Ok("rule 200 hold"));
        for (int i = 0; i < 40; ++i) {
            CAPTURE(i);
            NetMessage reply = {};
            int timedOut = -1;
            CHECK_FALSE(c.Request(200, Bytes("held"), &reply, &timedOut, 50));
            CHECK(timedOut == 1);
            CHECK(c.Ask(201, "own " + std::to_string(i)) == "201:own " + std::to_string(i));
        }
        CHECK(TakeAllPosted(100).empty());
    }
    SUBCASE("replies racing the time-out")
    {
        // Delay and wait are both about 15 ms, so either outcome is right in any round. What must
        // hold is that a reply that made it has its own body, and that the following request isn't
        // given the late one.
        REQUIRE(c.server.Ok("rule 300 delay 15 15"));
        int late = 0;
        for (int i = 0; i < 150; ++i) {
            CAPTURE(i);
            NetMessage reply = {};
            int timedOut = -1;
            const std::string body = "race " + std::to_string(i);
            if (c.Request(300, Bytes(body), &reply, &timedOut, 15)) {
                CHECK(std::string(reinterpret_cast<char*>(reply.data), reply.length) == body);
                // A successful request leaves the reply's data to the caller, who has to free it.
                FreeNetMessage(&reply);
            } else {
                ++late;
            }
            CHECK(c.Ask(301, "next " + std::to_string(i)) == "301:next " + std::to_string(i));
        }
        // Reported but not checked, since the number depends on how the threads are scheduled.
        MESSAGE(late << " of 150 replies came after their time-out");
    }
}

namespace {
// Stores the late reply of an earlier request the moment the next request's
// first frame is out: exactly while that request waits for its own.
class CLateReplySocket : public CNetSocket {
public:
    CLateReplySocket() : CNetSocket(Key(), 128, NET_CODEC_AES, 0, TRUE, NET_MAX_CHUNK_LENGTH) {}
    std::vector<BYTE> late; // a NetSourceInfo and the chunk list of the late reply

    // Builds what OnReply takes: a source record with the given serial, then the encoded chunk
    // list. It uses the same key and codec as the socket, so the reply would decode if it were
    // accepted. Call it after Create, because the record takes the live socket and connection id.
    void PrepareLate(DWORD serial, const std::string& body)
    {
        std::vector<BYTE> data = Bytes(body);
        NetMessage m = {};
        m.header[1] = 77;
        m.length = static_cast<LONG>(data.size());
        m.data = data.data();
        const NetCodecParams codec = {Key(), 128, NET_CODEC_AES, 0, NET_DEFAULT_MAX_MESSAGE_LENGTH};
        CByteBuffer list;
        REQUIRE(EncodeNetMessage(m, codec, NET_MAX_CHUNK_LENGTH, &list));
        // Makes room for the record as zeros first; WriteSourceInfo then fills those bytes in
        // place and the chunk list goes behind them.
        late.assign(NET_SOURCE_INFO_LENGTH, 0);
        const NetSourceInfo info = {static_cast<DWORD>(GetSocket()), serial, 1, GetConnectionId(), {0, 0}};
        WriteSourceInfo(late.data(), info);
        late.insert(late.end(), list.GetData(), list.GetData() + list.GetLength());
    }
    BOOL SendFrame(const BYTE* chunk, u32 n, const NetFrameHeader& header, int crcFlag, LPCSTR host, int port) override
    {
        // The real frame goes out first, so the request is already under way when the old reply is
        // handed in, still before this call returns.
        const BOOL sent = CNetSocket::SendFrame(chunk, n, header, crcFlag, host, port);
        if (!late.empty()) {
            OnReply(late.data(), static_cast<u32>(late.size()), GetFirstPeer(nullptr));
            // Emptied after use, so that a request of several frames gets the late reply once. The
            // test also reads the empty vector as proof that it was delivered.
            late.clear();
        }
        return sent;
    }
};
}

TEST_CASE("a request takes only the reply that carries its own serial")
{
    StartNetworking();
    MakeQueue();
    CStandIn server;
    REQUIRE(server.Start());
    CLateReplySocket net;
    REQUIRE(net.Create("127.0.0.1", server.Port(), 10, nullptr, GetCurrentThreadId(), FALSE, Greeting(),
        kGreetingLength, 0));
    REQUIRE(server.Ok("rule 1 silent"));
    NetSourceInfo source = {};
    source.replyExpected = 1;
    std::vector<BYTE> body = Bytes("first");
    NetMessage m = {};
    m.header[1] = 1;
    m.length = static_cast<LONG>(body.size());
    m.data = body.data();
    NetMessage reply = {};
    int timedOut = -1;
    // Uses up serial 1 with a request that times out. That makes serial 1 stale for the late reply
    // prepared next.
    CHECK_FALSE(net.SendRequest(&source, &m, &reply, &timedOut, 200, 0, 0, 1, nullptr, 0));
    CHECK(timedOut == 1);

    net.PrepareLate(1, "late reply to the first");
    // The message only points into body, so its length and data must be set again after the
    // assignment, which may move the bytes.
    body = Bytes("second");
    m.header[1] = 2;
    m.length = static_cast<LONG>(body.size());
    m.data = body.data();
    REQUIRE(net.SendRequest(&source, &m, &reply, &timedOut, 3000, 0, 0, 1, nullptr, 0));
    CHECK(net.late.empty());
    // The late reply carries id 77 and other text. Getting id 2 and "second" shows that serial 1
    // was turned away while serial 2 was awaited.
    CHECK(reply.header[1] == 2);
    CHECK(std::string(reinterpret_cast<char*>(reply.data), reply.length) == "second");
    FreeNetMessage(&reply);
    net.Close();
    // Takes what is still queued for this thread, which later test cases use as their notify
    // thread too.
    TakeAllPosted(0);
}

TEST_CASE("Close from another thread ends a waiting request at once")
{
    Connected c;
    REQUIRE(c.server.Ok("rule 100 silent"));
    std::thread closer([&] {
        Sleep(200);
        c.net.Close();
    });
    NetMessage reply = {};
    int timedOut = -1;
    const double t0 = Seconds();
    CHECK_FALSE(c.Request(100, Bytes("wait"), &reply, &timedOut, 5000));
    const double waited = Seconds() - t0;
    closer.join();
    // The caller sees a wait ended by Close as a time-out; timedOut does not tell the two apart.
    CHECK(timedOut == 1);
    CHECK(waited < 1.0); // Close came at 0.2 s; the wait was for 5 s
    CHECK(c.net.GetSocket() == INVALID_SOCKET);
    CHECK(c.net.GetConnectionId() == 0);
    // A request after Close is refused without a send.
    timedOut = -1;
    CHECK_FALSE(c.Request(101, Bytes("late"), &reply, &timedOut, 100));
    // Still -1, the value set just before: the refused request returns before it touches the flag,
    // unlike the one that was waiting.
    CHECK(timedOut == -1);
}

TEST_CASE("server messages are posted in order, whole, plain or compressed")
{
    Connected c;
    // Each item is kind:id:body with the body in hex, and "-" for an empty one. The pattern item
    // gives a length instead, and the server makes the bytes itself. Kinds are mixed in one write
    // so that plain, compressed and CRC-less messages share one stream.
    REQUIRE(c.server.Ok("write msg:1:" + Hex(Bytes("one")) + " msg:2:- plain:3:" + Hex(Bytes("three")) +
        " zlib:4:" + Hex(Pattern(30000)) + " nocrc:5:" + Hex(Bytes("five")) + " pattern:6:102400"));
    const auto posted = TakeAllPosted(2000);
    REQUIRE(Ids(posted) == "1 2 3 4 5 6");
    const DWORD ids[] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i) {
        CAPTURE(i);
        CHECK(posted[i].id == ids[i]);
        CHECK(posted[i].info.connectionId == c.net.GetConnectionId());
        CHECK(posted[i].info.socket == static_cast<DWORD>(c.net.GetSocket()));
        // The server numbers its messages from 1, and here the ids were chosen to run alike.
        CHECK(posted[i].info.serial == static_cast<DWORD>(i + 1));
    }
    CHECK(posted[0].data == Bytes("one"));
    CHECK(posted[1].length == 0);
    // An empty body arrives as length 0 with a null data pointer, so a receiver must look at the
    // length before it reads.
    CHECK(posted[1].nullData);
    CHECK(posted[2].data == Bytes("three"));
    CHECK(posted[3].data == Pattern(30000));
    CHECK(posted[4].data == Bytes("five"));
    CHECK(posted[5].data == Pattern(102400));
}

TEST_CASE("bad frames: each is one error and the stream goes on, unless its length word is bad")
{
    Connected c;
    SUBCASE("a bad CRC, then a good message in the same write")
    {
        REQUIRE(c.server.Ok("write badcrc:1:" + Hex(Bytes("bad")) + " msg:2:" + Hex(Bytes("good"))));
        const auto posted = TakeAllPosted(800);
        // The first 2 is the error event for the bad frame and the second the id of the good
        // message, so the body to compare is in posted[1].
        REQUIRE(Ids(posted) == "2 2");
        CHECK(posted[1].data == Bytes("good"));
        CHECK(c.Ask(10, "still") == "10:still");
    }
    SUBCASE("a message that does not decode is dropped without an event")
    {
        // Valid frames around a payload whose stage lengths do not add up.
        const auto junk = Frame(NET_FRAME_MESSAGE, 1, 1, 1, Pattern(100), TRUE, 0, 1);
        // The frame itself is valid, so the stream goes on; it is the payload that fails to
        // decode, and that costs just this message.
        REQUIRE(c.server.Ok("write raw:" + Hex(junk) + " msg:2:" + Hex(Bytes("after"))));
        CHECK(Ids(TakeAllPosted(800)) == "2");
    }
    SUBCASE("a reply nobody waits for is dropped without an event")
    {
        // Reply serial 9 with id 9 and no body, while no request is waiting. Message 3 behind it
        // shows that the stream was not disturbed.
        REQUIRE(c.server.Ok("write reply:9:9:- msg:3:" + Hex(Bytes("after"))));
        CHECK(Ids(TakeAllPosted(800)) == "3");
        CHECK(c.Ask(12, "still") == "12:still");
    }
    SUBCASE("a garbage length word: one error, then nothing more is read")
    {
        REQUIRE(c.server.Ok("write msg:1:" + Hex(Bytes("before")) + " garbage msg:2:" + Hex(Bytes("lost"))));
        REQUIRE(c.server.Ok("write msg:3:" + Hex(Bytes("lost too"))));
        // Message 1 came before the garbage, and the 2 is the error event. Message 3, sent in a
        // later write, is missing because a lost stream does not recover.
        CHECK(Ids(TakeAllPosted(800)) == "1 2");
        NetMessage reply = {};
        int timedOut = -1;
        // After the loss no reply can be read any more, so the request runs into its 300 ms
        // time-out.
        CHECK_FALSE(c.Request(11, Bytes("unheard"), &reply, &timedOut, 300));
        CHECK(timedOut == 1);
    }
    SUBCASE("half a frame, then silence: nothing is posted")
    {
        REQUIRE(c.server.Ok("write half:1:" + Hex(Pattern(3000))));
        CHECK(TakeAllPosted(500).empty());
    }
    SUBCASE("a message over the size cap is refused, the next one comes")
    {
        // Lowered on a connection that is already open. 200000 bytes then exceed the cap and give
        // one error event, while the small message behind them still arrives as id 2.
        c.net.SetMaxMessageLength(20000);
        REQUIRE(c.server.Ok("write pattern:1:200000 msg:2:" + Hex(Bytes("small"))));
        CHECK(Ids(TakeAllPosted(1000)) == "2 2");
    }
}

TEST_CASE("the server closing: a FIN is one close event, a reset one error event")
{
    const struct { const char* command; DWORD event; } cases[] = {{"fin", NET_EVENT_CLOSED}, {"reset", NET_EVENT_ERROR}};
    for (const auto& k : cases) {
        CAPTURE(k.command);
        Connected c;
        // Read before the server closes, so the event can be checked against the id the connection
        // had while it was alive.
        const int id = c.net.GetConnectionId();
        // A message that comes right before the FIN is still posted before the
        // close (a reset may discard what is unread, so it waits for the message).
        REQUIRE(c.server.Ok(std::string("write msg:1:") + Hex(Bytes("last words"))));
        if (k.event == NET_EVENT_ERROR)
            Sleep(200);
        REQUIRE(c.server.Ok(k.command));
        const auto posted = TakeAllPosted(1000);
        REQUIRE(Ids(posted) == "1 " + std::to_string(k.event));
        CHECK(posted[1].length == 0);
        // Close and error events use the same record as messages, with no body and with serial and
        // reply flag 0. The connection id is what tells a receiver which connection ended.
        CHECK(posted[1].nullData);
        CHECK(posted[1].info.connectionId == id);
        CHECK(posted[1].info.serial == 0);
        CHECK(posted[1].info.replyExpected == 0);
    }
}

TEST_CASE("connecting fails cleanly: refused port, full backlog, unknown host")
{
    StartNetworking();
    MakeQueue();
    CStandIn server;
    REQUIRE(server.Start());
    CNetSocket net(Key(), 128, NET_CODEC_AES, 0, TRUE, NET_MAX_CHUNK_LENGTH);

    SUBCASE("a port nobody listens on fails at once")
    {
        // A port that was free a moment ago.
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof a;
        // The zeroed port lets the system choose a free one, getsockname reads it back, and
        // closing the socket leaves a port without a listener.
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
        closesocket(s);
        const double t0 = Seconds();
        CHECK_FALSE(net.Create("127.0.0.1", ntohs(a.sin_port), 10, nullptr, GetCurrentThreadId(), FALSE, Greeting(),
            kGreetingLength, 0));
        // Create was allowed 10 s, so ending within 2 shows that the refusal itself was noticed.
        CHECK(Seconds() - t0 < 2.0);
    }
    SUBCASE("a listener whose backlog is full fails after the time-out")
    {
        const auto words = Words(server.Command("backlog"));
        REQUIRE(words.size() == 2);
        const double t0 = Seconds();
        // Here nothing refuses the connection, so the 2 s time-out has to end it. The bounds catch
        // both giving up early and waiting on.
        CHECK_FALSE(net.Create("127.0.0.1", std::stoi(words[1]), 2, nullptr, GetCurrentThreadId(), FALSE, Greeting(),
            kGreetingLength, 0));
        const double waited = Seconds() - t0;
        CHECK(waited > 1.8);
        CHECK(waited < 3.5);
    }
    SUBCASE("a host the resolver does not know")
    {
        // Stands in for name lookup and records each host asked for, so that the test can tell a
        // failed lookup from one that never took place.
        struct Resolver : CNetResolver {
            std::vector<std::string> asked;
            BOOL Lookup(LPCSTR host, u32* address) override
            {
                asked.push_back(host);
                if (std::string(host) != "gameserver.test")
                    return FALSE;
                *address = htonl(INADDR_LOOPBACK);
                return TRUE;
            }
        } resolver;
        net.SetResolver(&resolver);
        CHECK_FALSE(net.Create("nowhere.test", server.Port(), 10, nullptr, GetCurrentThreadId(), FALSE, Greeting(),
            kGreetingLength, 0));
        CHECK(resolver.asked == std::vector<std::string>{"nowhere.test"});
        const std::string longName(128, 'a');
        CHECK_FALSE(net.Create(longName.c_str(), server.Port(), 10, nullptr, GetCurrentThreadId(), FALSE, Greeting(),
            kGreetingLength, 0));
        CHECK(resolver.asked.size() == 1); // too long to be asked about
        CHECK(net.GetSocket() == INVALID_SOCKET);
        CHECK(net.GetConnectionId() == 0);

        REQUIRE(net.Create("gameserver.test", server.Port(), 10, nullptr, GetCurrentThreadId(), FALSE, Greeting(),
            kGreetingLength, 0));
        CHECK(server.Command("session 1 5000") == "ok 1");
        // The peer is filed under the name the caller gave, not under the address it resolved to.
        CHECK(net.FindPeer("gameserver.test", server.Port(), nullptr) != nullptr);
        net.Close();
    }
    // Runs after each of the three subcases: a failed Create has to leave neither socket nor
    // connection id behind.
    CHECK(net.GetSocket() == INVALID_SOCKET);
    CHECK(net.GetConnectionId() == 0);
    TakeAllPosted(0);
}

TEST_CASE("an accepting server that never answers makes a request time out")
{
    Connected c;
    // The asterisk covers every message id. The server still accepts and reads; it just doesn't
    // answer.
    REQUIRE(c.server.Ok("rule * silent"));
    NetMessage reply = {};
    int timedOut = -1;
    const double t0 = Seconds();
    CHECK_FALSE(c.Request(1, Bytes("hello?"), &reply, &timedOut, 700));
    CHECK(timedOut == 1);
    CHECK(Seconds() - t0 >= 0.65);
}

TEST_CASE("peer keys: Attach without a host files the peer under \":0\", Create under host and port")
{
    Connected c(false);
    SUBCASE("Attach of a socket that is already connected")
    {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<u_short>(c.server.Port()));
        REQUIRE(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0);
        // No host and port 0 are given, so the peer's key is an empty host, a colon and 0. The
        // socket is taken over as it is and the start block is sent on it, as the server confirms
        // below.
        REQUIRE(c.net.Attach(s, nullptr, GetCurrentThreadId(), FALSE, Greeting(), kGreetingLength, 0, nullptr, 0, 10));
        CHECK(c.net.GetSocket() == s);
        CString key;
        CHECK(c.net.FindPeer(nullptr, 0, &key) != nullptr);
        CHECK(key == CString(":0"));
        CHECK(c.server.Command("session 1 5000") == "ok 1");
        CHECK(c.server.Command("start-block") == "ok " + Hex(Greeting(), kGreetingLength));
        CHECK(c.Ask(5, "attached") == "5:attached");
    }
    SUBCASE("Create with a dotted host")
    {
        c.Connect();
        CString key;
        CHECK(c.net.FindPeer("127.0.0.1", c.server.Port(), &key) != nullptr);
        CHECK(key == MakePeerKey("127.0.0.1", c.server.Port()));
        // Create filed its peer under host and port, so the lookup by ":0" finds nothing. Sending
        // is more lenient than FindPeer, as the next request shows.
        CHECK(c.net.FindPeer(nullptr, 0, nullptr) == nullptr);
        CHECK(c.Ask(6, "created") == "6:created"); // host null, port 0: the first peer
    }
}

TEST_CASE("wait-first: no start block, the first data is discarded, later data is posted")
{
    Connected c(false);
    // The bytes the server sends as soon as it is connected to; they are not a frame, so reading
    // them as one would lose the stream.
    REQUIRE(c.server.Ok("greet " + Hex(Bytes("server speaks first"))));
    REQUIRE(c.net.Create("127.0.0.1", c.server.Port(), 10, nullptr, GetCurrentThreadId(), TRUE, Greeting(),
        kGreetingLength, 3000));
    CHECK(c.server.Command("session 1 5000") == "ok 1");
    // A start block was passed to Create, yet in wait-first mode it is not sent.
    CHECK(c.server.Command("start-block") == "err none");
    // The greeting is swallowed whole: neither a message nor an error event comes of it.
    CHECK(TakeAllPosted(200).empty());
    REQUIRE(c.server.Ok("write msg:8:" + Hex(Bytes("later"))));
    Posted p;
    REQUIRE(TakePosted(&p, 2000));
    CHECK(p.id == 8);
    CHECK(c.Ask(9, "request") == "9:request");
    CHECK(c.server.Command("errors") == "ok 0 ");

    // A server that stays silent: Start fails after the first-data wait and leaves the closing to the owner.
    c.net.Close();
    REQUIRE(c.server.Ok("greet -"));
    REQUIRE(c.server.Ok("rule * silent"));
    const double t0 = Seconds();
    CHECK_FALSE(c.net.Create("127.0.0.1", c.server.Port(), 10, nullptr, GetCurrentThreadId(), TRUE, Greeting(),
        kGreetingLength, 500));
    CHECK(Seconds() - t0 >= 0.45);
    // Unlike a refused connection, this failure leaves the id set, so the owner still has
    // something to close before trying again.
    CHECK(c.net.GetConnectionId() != 0);
    c.net.Close();
    CHECK(c.net.GetConnectionId() == 0);
}

TEST_CASE("connection ids count up per connection; Close is harmless when idle or repeated")
{
    Connected c(false);
    CHECK(c.net.Close() == 0);
    CHECK(c.net.GetSocket() == INVALID_SOCKET);
    c.Connect(1);
    const int first = c.net.GetConnectionId();
    c.net.Close();
    c.net.Close();
    c.Connect(2);
    // Closing twice uses up no id: the next connection gets exactly the next number.
    CHECK(c.net.GetConnectionId() == first + 1);
    CNetSocket other(Key(), 128, NET_CODEC_AES, 0, TRUE, NET_MAX_CHUNK_LENGTH);
    REQUIRE(other.Create("127.0.0.1", c.server.Port(), 10, nullptr, GetCurrentThreadId(), FALSE, Greeting(),
        kGreetingLength, 0));
    // The count is shared by all CNetSocket objects, so a second object continues it instead of
    // starting its own.
    CHECK(other.GetConnectionId() == first + 2);
    other.Close();
    c.net.Close();
    CHECK(c.net.GetConnectionId() == 0);
}

namespace {
// A socket thread that fails its first step, or never answers the probe.
class CNoWindowSocket : public CNetSocket {
public:
    CNoWindowSocket() : CNetSocket(Key(), 128, NET_CODEC_AES, 0, TRUE, NET_MAX_CHUNK_LENGTH) {}
    HWND CreateSocketWindow() override { return nullptr; }
};

class CDeafSocket : public CNetSocket {
public:
    CDeafSocket() : CNetSocket(Key(), 128, NET_CODEC_AES, 0, TRUE, NET_MAX_CHUNK_LENGTH) {}
    // Messages are taken off the queue but not dispatched, so the probe goes nowhere while the
    // thread stays alive. That is the case where Start has to rely on its own time limit.
    DWORD ThreadProc() override
    {
        // Probes can be posted, but nobody answers them; Close's WM_QUIT ends it.
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        }
        return 0;
    }
};
}

TEST_CASE("Start succeeds only when the socket thread answers its probe")
{
    StartNetworking();
    CStandIn server;
    REQUIRE(server.Start());
    SUBCASE("a thread that ends at once is noticed at once")
    {
        CNoWindowSocket net;
        const double t0 = Seconds();
        CHECK_FALSE(net.Create("127.0.0.1", server.Port(), 10, nullptr, GetCurrentThreadId(), FALSE, Greeting(),
            kGreetingLength, 0));
        // Start must watch the thread as well as the answer; waiting for the answer alone would
        // take the full 5 s.
        CHECK(Seconds() - t0 < 1.0);
        CHECK(net.GetSocket() == INVALID_SOCKET);
    }
    SUBCASE("a thread that never answers fails after about 5 s")
    {
        CDeafSocket net;
        const double t0 = Seconds();
        CHECK_FALSE(net.Create("127.0.0.1", server.Port(), 10, nullptr, GetCurrentThreadId(), FALSE, Greeting(),
            kGreetingLength, 0));
        const double waited = Seconds() - t0;
        CHECK(waited > 4.5);
        CHECK(waited < 7.0);
    }
}

TEST_CASE("with a notify window and a notify thread each gets records of its own")
{
    Connected c(false);
    // A message-only window: it is not shown, but messages can be posted to it, which is all that
    // is needed here.
    const HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    REQUIRE(window);
    REQUIRE(c.net.Create("127.0.0.1", c.server.Port(), 10, window, GetCurrentThreadId(), FALSE, Greeting(),
        kGreetingLength, 0));
    REQUIRE(c.server.Ok("write msg:4:" + Hex(Bytes("twice"))));
    MSG toWindow = {}, toThread = {};
    const DWORD since = GetTickCount();
    // Unsigned subtraction gives the right elapsed time even if the tick count wraps to 0 during
    // the wait.
    while ((!toWindow.message || !toThread.message) && GetTickCount() - since < 3000) {
        MSG m;
        // The first filter sees messages for the window, and a handle of -1 sees those posted to
        // the thread without a window. Peeking with a null handle would take both and hide which
        // way a record came.
        if (PeekMessageA(&m, window, WM_NET_MESSAGE, WM_NET_MESSAGE, PM_REMOVE))
            toWindow = m;
        else if (PeekMessageA(&m, reinterpret_cast<HWND>(-1), WM_NET_MESSAGE, WM_NET_MESSAGE, PM_REMOVE))
            toThread = m;
        else
            Sleep(5);
    }
    REQUIRE(toWindow.message == WM_NET_MESSAGE);
    REQUIRE(toThread.message == WM_NET_MESSAGE);
    CHECK(toWindow.wParam != toThread.wParam);
    // With a shared record, the first receiver to free it would leave the other with a dangling
    // pointer.
    CHECK(toWindow.lParam != toThread.lParam);
    for (const MSG* m : {&toWindow, &toThread}) {
        NetMessage* message = reinterpret_cast<NetMessage*>(m->lParam);
        CHECK(message->header[1] == 4);
        CHECK(std::string(reinterpret_cast<char*>(message->data), message->length) == "twice");
        CHECK(message->data != nullptr);
        // The receiver owns all three parts: the body, freed first because the message holds its
        // pointer, then the message and its source record.
        FreeNetMessage(message);
        delete message;
        delete reinterpret_cast<NetSourceInfo*>(m->wParam);
    }
    // Closed before the window goes, so that nothing is still posting to a destroyed window.
    c.net.Close();
    DestroyWindow(window);
}

TEST_CASE("a frame sent only in part breaks the connection: one error, and later sends fail")
{
    Connected c;
    // Makes the server stop reading, so the 48 MiB request fills the buffers and gets stuck
    // partway.
    REQUIRE(c.server.Ok("stall"));
    // More than the socket buffers of both ends hold.
    const std::vector<BYTE> huge(48 * 1024 * 1024, 0x42);
    NetMessage reply = {};
    int timedOut = -1;
    CHECK_FALSE(c.Request(1, huge, &reply, &timedOut, 1000, 0));
    // The request asked for no reply, so this failure is one of sending and not a reply time-out.
    CHECK(timedOut == 0);
    // The single 2 is the error event. The peer would take whatever is sent next for the rest of
    // the unfinished frame, so the connection can't be used further.
    CHECK(Ids(TakeAllPosted(500)) == "2");
    const double t0 = Seconds();
    CHECK_FALSE(c.Request(2, Bytes("after"), &reply, &timedOut, 1000, 0));
    CHECK(Seconds() - t0 < 0.5); // refused at once, not after a wait for writability
    // The refused second request must not report the same breakage again.
    CHECK(TakeAllPosted(200).empty());
}

TEST_CASE("Close while another thread keeps sending frees nothing under it")
{
    Connected c;
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread sender([&] {
        while (!stop) {
            NetMessage reply = {};
            int timedOut = 0;
            if (c.Request(3, Bytes("busy"), &reply, &timedOut, 1000))
                ++sent;
            // Called whether or not the request succeeded; the reply is zeroed anew in each round,
            // so there is no stale pointer in it after a failure.
            FreeNetMessage(&reply);
        }
    });
    Sleep(300);
    c.net.Close();
    // Lets the sender go on calling Request on the closed socket for a while, the stretch in which
    // memory freed by Close would be touched.
    Sleep(100);
    stop = true;
    sender.join();
    CHECK(sent > 0);
    CHECK(c.net.GetSocket() == INVALID_SOCKET);
}

TEST_CASE("the handle probe sees a leak planted on purpose")
{
    const UINT_PTR before = HandleHighWater();
    HANDLE leaked[16];
    for (HANDLE& h : leaked)
        h = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const UINT_PTR during = HandleHighWater();
    // Windows handle values go up in steps of 4, so 16 open handles must raise the highest one by
    // at least 64.
    CHECK(during >= before + 16 * 4);
    for (HANDLE h : leaked)
        CloseHandle(h);
    // The figure has to drop back once the handles are closed; the cycle test below compares it
    // for equality.
    CHECK(HandleHighWater() == before);
}

TEST_CASE("200 connect, request, close cycles leave threads and handles as they were")
{
    Connected c(false);
    // One warm-up cycle: first-use allocations of Winsock and the window class are not leaks.
    c.Connect(1);
    CHECK(c.Ask(1, "warm") == "1:warm");
    c.net.Close();
    // Both baselines are taken with the connection closed, the same state in which they are
    // compared at the end.
    const int threads = ThreadCount();
    const UINT_PTR handles = HandleHighWater();
    REQUIRE(threads > 0);
    for (int i = 0; i < 200; ++i) {
        CAPTURE(i);
        REQUIRE(c.net.Create("127.0.0.1", c.server.Port(), 10, nullptr, GetCurrentThreadId(), FALSE, Greeting(),
            kGreetingLength, 0));
        REQUIRE(c.Ask(2, "cycle") == "2:cycle");
        c.net.Close();
    }
    // Closing from this side posts no close event; those are for a connection that the server
    // ended.
    CHECK(TakeAllPosted(0).empty());
    CHECK(ThreadCount() == threads);
    CHECK(HandleHighWater() == handles);
}

TEST_CASE("replies that no waiting request asked for are dropped and the connection goes on")
{
    Connected c;
    SUBCASE("a reply while no request waits")
    {
        REQUIRE(c.server.Ok("write reply:1:70:6f6b"));
        CHECK(TakeAllPosted(300).empty());
        CHECK(c.Ask(71, "next") == "71:next");
    }
    SUBCASE("a reply to a send-only request after a waiting one timed out")
    {
        REQUIRE(c.server.Ok("rule 80 silent"));
        NetMessage reply = {};
        int timedOut = -1;
        CHECK_FALSE(c.Request(80, Bytes("unanswered"), &reply, &timedOut, 100)); // serial 1
        CHECK(timedOut == 1);
        CHECK(c.Request(81, Bytes("chat"), &reply, &timedOut, 0, 0)); // serial 2
        REQUIRE(c.server.Command("request 2 3000") == "ok 2 81 0 " + Hex(Bytes("chat")));
        // A server may answer it, as it may answer the timed-out one late.
        REQUIRE(c.server.Ok("write reply:2:81:6f6b reply:1:80:-"));
        CHECK(TakeAllPosted(300).empty());
        CHECK(c.Ask(82, "still connected") == "82:still connected");
    }
}

namespace {
// Counts its server messages; while `block` is set the first one it sees
// holds the socket thread for blockMs, as a slow handler would.
class CSlowHandlerSocket : public CNetSocket {
public:
    CSlowHandlerSocket() : CNetSocket(Key(), 128, NET_CODEC_AES, 0, TRUE, NET_MAX_CHUNK_LENGTH) {}
    // Pointers to the test's own atomics rather than members, because the test reads handlerLeft
    // after the socket object has been deleted. When blockMs is set, inHandler and handlerLeft
    // must be set too, as they are used unchecked.
    std::atomic<int>* messages = nullptr;
    std::atomic<bool>* inHandler = nullptr;
    std::atomic<bool>* handlerLeft = nullptr;
    DWORD blockMs = 0;

    BOOL OnMessage(const BYTE* data, u32 length, NetPeer* peer) override
    {
        if (messages)
            ++*messages;
        if (blockMs) {
            const DWORD ms = blockMs;
            // Cleared before the sleep, so one message is held up and the rest of the flood passes
            // at normal speed.
            blockMs = 0;
            *inHandler = true;
            Sleep(ms);
            *handlerLeft = true;
        }
        // The base class handles the message in either case; this class only counts and delays.
        return CNetSocket::OnMessage(data, length, peer);
    }
};
}

TEST_CASE("Close during a flood of server data: the stop comes before the queued reads")
{
    StartNetworking();
    CStandIn server;
    REQUIRE(server.Start());
    std::atomic<int> messages{0};
    CSlowHandlerSocket net;
    net.messages = &messages;
    // Neither a notify window nor a notify thread is given, so the thousands of messages don't
    // pile up in this thread's queue.
    REQUIRE(net.Create("127.0.0.1", server.Port(), 10, nullptr, 0, FALSE, Greeting(), kGreetingLength, 0));
    REQUIRE(server.Command("session 1 5000") == "ok 1");
    REQUIRE(server.Ok("flood 5 3000 20"));
    const double t0 = Seconds();
    while (messages < 2000 && Seconds() - t0 < 10)
        Sleep(10);
    // Makes sure that data is really streaming when Close is called; if the loop above had run out
    // its 10 s, the time measured would mean nothing.
    REQUIRE(messages >= 2000);
    const double c0 = Seconds();
    net.Close();
    const double closing = Seconds() - c0;
    MESSAGE("Close during the flood took " << closing * 1000 << " ms");
    // If Close had to wait until the queued reads were done, its time would grow with the flood.
    CHECK(closing < 0.5);
    CHECK(net.GetSocket() == INVALID_SOCKET);
}

TEST_CASE("a socket thread that outlives Close's wait keeps its object until it has ended")
{
    StartNetworking();
    CStandIn server;
    REQUIRE(server.Start());
    std::atomic<bool> inHandler{false}, handlerLeft{false};
    // On the heap because the moment of destruction is what the test is about: it is deleted by
    // hand between two checks.
    auto* net = new CSlowHandlerSocket;
    net->inHandler = &inHandler;
    net->handlerLeft = &handlerLeft;
    net->blockMs = 6500; // past Close's 5-s wait for the thread
    REQUIRE(net->Create("127.0.0.1", server.Port(), 10, nullptr, 0, FALSE, Greeting(), kGreetingLength, 0));
    REQUIRE(server.Command("session 1 5000") == "ok 1");
    REQUIRE(server.Ok("flood 6 3000 20"));
    const double t0 = Seconds();
    // Close must not start until the thread is inside the handler, or it would find an idle thread
    // and end at once.
    while (!inHandler && Seconds() - t0 < 5)
        Sleep(5);
    REQUIRE(inHandler);
    net->Close();
    const double closed = Seconds() - t0;
    // Measured from just before the handler began. Close waits its 5 s and returns, with the
    // handler still asleep for about another 1.5 s.
    CHECK(closed > 4.5);
    CHECK_FALSE(handlerLeft); // Close gave up on the thread: it still runs
    // The destructor has to wait out that remainder, as the thread is still running a member
    // function of this object.
    delete net;
    CHECK(handlerLeft); // the object went only after the thread had ended
    CHECK(Seconds() - t0 > 6.4);
}
