// The proxy handshakes without a socket: the wire bytes of every request,
// each error code from a scripted reply, and replies taken whole or one
// byte at a time.
#include "foundation/net/ProxyHandshake.h"

#include <doctest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
typedef std::vector<BYTE> Bytes;

// Hex digits; blanks between them are for the reader.
Bytes Unhex(const std::string& text)
{
    std::string digits;
    for (char c : text) {
        if (c != ' ')
            digits += c;
    }
    Bytes v;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        v.push_back(static_cast<BYTE>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return v;
}

std::string Hex(const BYTE* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}
std::string Hex(const Bytes& v) { return Hex(v.data(), v.size()); }
std::string Hex(const std::string& text) { return Hex(reinterpret_cast<const BYTE*>(text.data()), text.size()); }
std::string Outgoing(const CProxyHandshake& h) { return Hex(h.GetOutgoing().GetData(), h.GetOutgoing().GetLength()); }
std::string Text(const CProxyHandshake& h)
{
    return std::string(reinterpret_cast<const char*>(h.GetOutgoing().GetData()), h.GetOutgoing().GetLength());
}

const u32 kLoopback = 0x0100007F; // 127.0.0.1 in network order on this little-endian host
const u16 kPort31368 = 0x887A;    // 31368 = 0x7A88, in network order

struct Setup {
    int type;
    const char* user; // null: no credentials
    const char* password;
    int operation;
    const char* name;
    u32 address;
};

void Prepare(CProxyHandshake& h, const Setup& s)
{
    h.SetType(s.type);
    h.SetCredentials(s.user, s.password);
    h.SetTarget(s.operation, s.name, s.address, kPort31368);
}

// What a handshake did with a scripted stream of replies: each step's
// outcome, each message sent (hex) and where it stopped.
struct Run {
    std::string events;
    int error = PROXY_ERR_NONE;
    size_t used = 0; // reply bytes taken before it stopped
    u32 boundAddress = 0;
    UINT boundPort = 0;
};

Run Drive(const Setup& s, const Bytes& replies, size_t piece)
{
    CProxyHandshake h;
    Prepare(h, s);
    Run run;
    REQUIRE(h.Start());
    run.events = Outgoing(h);
    while (run.used < replies.size()) {
        REQUIRE(h.GetBytesWanted() > 0);
        size_t n = replies.size() - run.used;
        n = n < piece ? n : piece;
        u32 used = 0;
        const ProxyStep step = h.OnBytes(replies.data() + run.used, static_cast<u32>(n), &used);
        REQUIRE(used <= n);
        run.used += used;
        switch (step) {
        case PROXY_STEP_WAIT:
            CHECK(used == n);
            continue;
        case PROXY_STEP_SEND:
            run.events += " " + Outgoing(h);
            continue;
        case PROXY_STEP_BOUND:
            run.events += " bound";
            run.boundAddress = h.GetBoundAddress();
            run.boundPort = h.GetBoundPort();
            continue;
        case PROXY_STEP_CONNECTED:
            run.events += " connected";
            break;
        case PROXY_STEP_ACCEPTED:
            run.events += " accepted";
            break;
        case PROXY_STEP_FAILED:
            run.events += " failed";
            break;
        }
        CHECK(h.GetOperation() == PROXY_OP_NONE);
        CHECK(h.GetStep() == 0);
        run.error = h.GetError();
        return run;
    }
    run.events += " waiting";
    return run;
}

const Setup kSocks4{PROXY_SOCKS4, nullptr, nullptr, PROXY_OP_CONNECT, "127.0.0.1", kLoopback};
const Setup kSocks4AName{PROXY_SOCKS4A, nullptr, nullptr, PROXY_OP_CONNECT, "gameserver.test", 0};
const Setup kSocks5{PROXY_SOCKS5, nullptr, nullptr, PROXY_OP_CONNECT, "", kLoopback};
const Setup kSocks5Name{PROXY_SOCKS5, nullptr, nullptr, PROXY_OP_CONNECT, "gameserver.test", 0};
const Setup kSocks5User{PROXY_SOCKS5, "u", "p", PROXY_OP_CONNECT, "", kLoopback};
const Setup kHttp{PROXY_HTTP11, nullptr, nullptr, PROXY_OP_CONNECT, "127.0.0.1", kLoopback};
const Setup kSocks4Bind{PROXY_SOCKS4, nullptr, nullptr, PROXY_OP_BIND, "", kLoopback};
const Setup kSocks5Bind{PROXY_SOCKS5, nullptr, nullptr, PROXY_OP_BIND, "", kLoopback};

const std::string kSocks5Ok = "05 00 00 01 7f000001 7a88";
const std::string kHttpRequest = "CONNECT 127.0.0.1:31368 HTTP/1.1\r\nHost: 127.0.0.1:31368\r\n\r\n";
} // namespace

TEST_CASE("the first message of each handshake, byte for byte")
{
    struct Case {
        const char* what;
        Setup setup;
        std::string bytes;
    };
    const Case cases[] = {
        {"SOCKS4 connect", kSocks4, "04 01 7a88 7f000001 00"},
        {"SOCKS4 bind", {PROXY_SOCKS4, nullptr, nullptr, PROXY_OP_BIND, "", kLoopback}, "04 02 7a88 7f000001 00"},
        {"SOCKS4A with a name", kSocks4AName, "04 01 7a88 00000001 00" + Hex(std::string("gameserver.test")) + "00"},
        {"SOCKS4A with a local address sends the SOCKS4 form",
            {PROXY_SOCKS4A, nullptr, nullptr, PROXY_OP_CONNECT, "gameserver.test", kLoopback}, "04 01 7a88 7f000001 00"},
        {"SOCKS5 without credentials", kSocks5, "05 01 00"},
        {"SOCKS5 with credentials", kSocks5User, "05 02 02 00"},
        {"SOCKS5 with an empty user still offers user/password",
            {PROXY_SOCKS5, "", "", PROXY_OP_CONNECT, "", kLoopback}, "05 02 02 00"},
        {"HTTP without credentials", kHttp, Hex(kHttpRequest)},
        {"HTTP to an address alone uses its dotted form",
            {PROXY_HTTP11, nullptr, nullptr, PROXY_OP_CONNECT, "", kLoopback}, Hex(kHttpRequest)},
        {"HTTP to a name", {PROXY_HTTP11, nullptr, nullptr, PROXY_OP_CONNECT, "gameserver.test", 0},
            Hex(std::string("CONNECT gameserver.test:31368 HTTP/1.1\r\nHost: gameserver.test:31368\r\n\r\n"))},
        {"HTTP with credentials", {PROXY_HTTP11, "Aladdin", "open sesame", PROXY_OP_CONNECT, "127.0.0.1", kLoopback},
            Hex(std::string("CONNECT 127.0.0.1:31368 HTTP/1.1\r\nHost: 127.0.0.1:31368\r\n"
                            "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"
                            "Proxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n"))},
        {"HTTP with an empty user", {PROXY_HTTP11, "", "pw", PROXY_OP_CONNECT, "127.0.0.1", kLoopback},
            Hex(std::string("CONNECT 127.0.0.1:31368 HTTP/1.1\r\nHost: 127.0.0.1:31368\r\n"
                            "Authorization: Basic OnB3\r\nProxy-Authorization: Basic OnB3\r\n\r\n"))},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.what));
        CProxyHandshake h;
        Prepare(h, c.setup);
        REQUIRE(h.Start());
        CHECK(h.GetStep() == 1);
        CHECK(Outgoing(h) == Hex(Unhex(c.bytes)));
    }
}

TEST_CASE("the SOCKS5 messages after the method reply")
{
    SUBCASE("no authentication: the IPv4 request")
    {
        CHECK(Drive(kSocks5, Unhex("0500" + kSocks5Ok), 64).events == "050100 050100017f0000017a88 connected");
    }
    SUBCASE("no authentication: the name request")
    {
        CHECK(Drive(kSocks5Name, Unhex("0500" + kSocks5Ok), 64).events ==
            "050100 050100030f" + Hex(std::string("gameserver.test")) + "7a88 connected");
    }
    SUBCASE("the 5-byte user/password step for one-character credentials, then the request")
    {
        CHECK(Drive(kSocks5User, Unhex("0502 0100" + kSocks5Ok), 64).events ==
            "05020200 0101750170 050100017f0000017a88 connected");
    }
    SUBCASE("the proxy may choose no authentication although credentials were offered")
    {
        CHECK(Drive(kSocks5User, Unhex("0500" + kSocks5Ok), 64).events == "05020200 050100017f0000017a88 connected");
    }
    SUBCASE("255-byte credentials go out whole")
    {
        const std::string user(255, 'u'), password(255, 'p');
        const Setup s{PROXY_SOCKS5, user.c_str(), password.c_str(), PROXY_OP_CONNECT, "", kLoopback};
        const Run run = Drive(s, Unhex("0502"), 64);
        CHECK(run.events == "05020200 01ff" + Hex(user) + "ff" + Hex(password) + " waiting");
    }
}

TEST_CASE("every error code that a reply can cause")
{
    struct Case {
        const char* what;
        Setup setup;
        std::string replies;
        int error;
    };
    const std::string status407 = "HTTP/1.1 407 Proxy Authentication Required\r\n\r\n";
    const Case cases[] = {
        {"SOCKS4 refused (91)", kSocks4, "005b 7a88 7f000001", PROXY_ERR_REQUEST},
        {"SOCKS4 reply version not 0", kSocks4, "045a 7a88 7f000001", PROXY_ERR_REQUEST},
        {"SOCKS4A refused", kSocks4AName, "005c 0000 00000000", PROXY_ERR_REQUEST},
        {"SOCKS5 no acceptable method", kSocks5, "05ff", PROXY_ERR_METHOD_REFUSED},
        {"SOCKS5 method reply of another version", kSocks5, "0400", PROXY_ERR_METHOD_REFUSED},
        {"SOCKS5 GSSAPI chosen", kSocks5User, "0501", PROXY_ERR_METHOD_UNKNOWN},
        {"SOCKS5 user/password asked, none set", kSocks5, "0502", PROXY_ERR_NO_CREDENTIALS},
        {"SOCKS5 user/password refused", kSocks5User, "0502 0101", PROXY_ERR_AUTH_FAILED},
        {"SOCKS5 connect refused", kSocks5, "0500 0505 0001 7f", PROXY_ERR_REQUEST},
        {"SOCKS5 reply of another version", kSocks5, "0500 0400 0001 7f", PROXY_ERR_REQUEST},
        {"SOCKS5 reply of an unknown address type", kSocks5, "0500 0500 0002 00", PROXY_ERR_REQUEST},
        {"SOCKS5 bind answered with a name", kSocks5Bind, "0500 0500 0003 01 61 0000", PROXY_ERR_REQUEST},
        {"SOCKS5 bind: the peer's connect refused", kSocks5Bind, "0500 " + kSocks5Ok + " 0501 0001 7f", PROXY_ERR_REQUEST},
        {"SOCKS4 bind: the peer's connect refused", kSocks4Bind, "005a 1234 7f000001 005b 0000 00000000",
            PROXY_ERR_REQUEST},
        {"HTTP 407", kHttp, Hex(status407), PROXY_ERR_REQUEST},
        {"HTTP status line without a blank", kHttp, Hex(std::string("HTTP/1.1200\r\n\r\n")), PROXY_ERR_REQUEST},
        {"HTTP first blank after the status line", kHttp, Hex(std::string("HTTP/1.1\r\nX: 200\r\n\r\n")),
            PROXY_ERR_REQUEST},
        {"HTTP blank right before the line end", kHttp, Hex(std::string("HTTP/1.1 \r\n\r\n")), PROXY_ERR_REQUEST},
        {"not HTTP", kHttp, Hex(std::string("FTP/1.0 200 OK\r\n\r\n")), PROXY_ERR_REQUEST},
    };
    for (const Case& c : cases) {
        for (size_t piece : {size_t(1), size_t(3), size_t(1000)}) {
            INFO(std::string(c.what));
            CAPTURE(piece);
            const Run run = Drive(c.setup, Unhex(c.replies), piece);
            CHECK(run.events.substr(run.events.size() - 7) == " failed");
            CHECK(run.error == c.error);
        }
    }
}

TEST_CASE("an HTTP reply that is not HTTP fails at its first wrong byte")
{
    struct Case {
        const char* reply;
        size_t taken; // up to and with the first byte that disagrees with "HTTP/"
    };
    const Case cases[] = {{"FTP/1.0 200", 1}, {"HTTQ/1.1 200", 4}, {"http/1.1 200 OK\r\n\r\n", 1},
        {"HTTP:1.1 200", 5}, {"\r\n\r\n", 1}};
    for (const Case& c : cases) {
        INFO(std::string(c.reply));
        const Run run = Drive(kHttp, Unhex(Hex(std::string(c.reply))), 1);
        CHECK(run.error == PROXY_ERR_REQUEST);
        CHECK(run.used == c.taken);
    }
}

TEST_CASE("the HTTP response is taken up to its empty line and no further, with a cap")
{
    const std::string ok = "HTTP/1.0 200 Connection established\r\nProxy-agent: x\r\n\r\n";
    SUBCASE("the game's first bytes stay in the stream")
    {
        const Run run = Drive(kHttp, Unhex(Hex(ok + "GAME")), 1000);
        CHECK(run.events == Hex(kHttpRequest) + " connected");
        CHECK(run.used == ok.size());
    }
    SUBCASE("a header block of the cap's size is taken")
    {
        std::string reply = "HTTP/1.1 200 OK\r\n";
        while (reply.size() + 4 + 2 < PROXY_MAX_HTTP_RESPONSE)
            reply += "X: y\r\n";
        reply += std::string(PROXY_MAX_HTTP_RESPONSE - 4 - reply.size(), 'z') + "\r\n\r\n";
        REQUIRE(reply.size() == PROXY_MAX_HTTP_RESPONSE);
        CHECK(Drive(kHttp, Unhex(Hex(reply)), 512).events == Hex(kHttpRequest) + " connected");
    }
    SUBCASE("an endless header block fails at the cap")
    {
        std::string reply = "HTTP/1.1 200 OK\r\n";
        while (reply.size() < 100000)
            reply += "X-Filler: more and more\r\n";
        const Run run = Drive(kHttp, Unhex(Hex(reply)), 777);
        CHECK(run.error == PROXY_ERR_REQUEST);
        CHECK(run.used == PROXY_MAX_HTTP_RESPONSE + 1);
    }
}

TEST_CASE("replies complete the handshake whole or one byte at a time, taking only their own bytes")
{
    struct Case {
        const char* what;
        Setup setup;
        std::string replies;
        std::string events; // after the first message
        std::string rest;   // bytes after the last reply, left in the stream
    };
    const Case cases[] = {
        {"SOCKS4", kSocks4, "005a 0000 00000000", " connected", "0102"},
        {"SOCKS4A", kSocks4AName, "005a 7a88 7f000001", " connected", "01"},
        {"SOCKS5 IPv4", kSocks5, "0500" + kSocks5Ok, " 050100017f0000017a88 connected", "0a0b0c"},
        {"SOCKS5 name", kSocks5, "0500 05000003 0b" + Hex(std::string("proxy.local")) + "7a88",
            " 050100017f0000017a88 connected", "ff"},
        {"SOCKS5 IPv6 (22 bytes)", kSocks5, "0500 05000004 00000000000000000000000000000001 7a88",
            " 050100017f0000017a88 connected", "050000017f000001"},
        {"SOCKS5 user/password", kSocks5User, "0502 0100" + kSocks5Ok, " 0101750170 050100017f0000017a88 connected",
            "00"},
        {"SOCKS4 bind", kSocks4Bind, "005a 1f90 00000000 005a 4e20 7f000001", " bound accepted", "aa"},
        {"SOCKS5 bind", kSocks5Bind, "0500 05000001 7f000002 1f90 05000001 7f000001 4e20",
            " 050200017f0000017a88 bound accepted", "bb"},
        {"HTTP", kHttp, Hex(std::string("HTTP/1.1 200 OK\r\nVia: a\r\n\r\n")), " connected", "cc"},
    };
    for (const Case& c : cases) {
        const Bytes replies = Unhex(c.replies);
        Bytes stream = replies;
        const Bytes rest = Unhex(c.rest);
        stream.insert(stream.end(), rest.begin(), rest.end());
        for (size_t piece : {size_t(1), size_t(2), size_t(5), stream.size()}) {
            INFO(std::string(c.what));
            CAPTURE(piece);
            const Run run = Drive(c.setup, stream, piece);
            CHECK(run.events.substr(run.events.find(' ')) == c.events);
            CHECK(run.error == PROXY_ERR_NONE);
            CHECK(run.used == replies.size());
        }
    }
}

TEST_CASE("bind reports the proxy's address and port from its first reply")
{
    const Run four = Drive(kSocks4Bind, Unhex("005a 1f90 0a000001"), 1);
    CHECK(four.events == "04027a887f00000100 bound waiting");
    CHECK(four.boundAddress == 0x0100000A); // 10.0.0.1
    CHECK(four.boundPort == 8080);
    const Run five = Drive(kSocks5Bind, Unhex("0500 05000001 c0a80001 0050"), 1);
    CHECK(five.boundAddress == 0x0100A8C0); // 192.168.0.1
    CHECK(five.boundPort == 80);
}

TEST_CASE("what must not be sent is refused before the first message")
{
    const std::string longName(256, 'n'), name255(255, 'n'), long256(256, 'x');
    struct Case {
        const char* what;
        Setup setup;
        bool refused;
    };
    const Case cases[] = {
        {"HTTP name with CR LF", {PROXY_HTTP11, nullptr, nullptr, PROXY_OP_CONNECT, "a\r\nX-Injected: 1", 0}, true},
        {"HTTP name with a TAB", {PROXY_HTTP11, nullptr, nullptr, PROXY_OP_CONNECT, "a\tb", kLoopback}, true},
        {"HTTP name with DEL", {PROXY_HTTP11, nullptr, nullptr, PROXY_OP_CONNECT, "a\x7f", kLoopback}, true},
        {"SOCKS4A name with LF", {PROXY_SOCKS4A, nullptr, nullptr, PROXY_OP_CONNECT, "a\nb", 0}, true},
        {"SOCKS5 name with CR", {PROXY_SOCKS5, nullptr, nullptr, PROXY_OP_CONNECT, "a\rb", 0}, true},
        {"SOCKS5 name of 256 bytes", {PROXY_SOCKS5, nullptr, nullptr, PROXY_OP_CONNECT, longName.c_str(), 0}, true},
        {"SOCKS5 name of 255 bytes", {PROXY_SOCKS5, nullptr, nullptr, PROXY_OP_CONNECT, name255.c_str(), 0}, false},
        {"SOCKS5 long name not sent (address known)",
            {PROXY_SOCKS5, nullptr, nullptr, PROXY_OP_CONNECT, longName.c_str(), kLoopback}, false},
        {"SOCKS5 user of 256 bytes", {PROXY_SOCKS5, long256.c_str(), "p", PROXY_OP_CONNECT, "", kLoopback}, true},
        {"SOCKS5 password of 256 bytes", {PROXY_SOCKS5, "u", long256.c_str(), PROXY_OP_CONNECT, "", kLoopback}, true},
        {"HTTP long credentials", {PROXY_HTTP11, long256.c_str(), long256.c_str(), PROXY_OP_CONNECT, "h", 0}, false},
        {"HTTP has no bind", {PROXY_HTTP11, nullptr, nullptr, PROXY_OP_BIND, "", kLoopback}, true},
        {"no proxy type", {PROXY_NONE, nullptr, nullptr, PROXY_OP_CONNECT, "", kLoopback}, true},
        {"no operation", {PROXY_SOCKS5, nullptr, nullptr, PROXY_OP_NONE, "", kLoopback}, true},
        {"GB name", {PROXY_HTTP11, nullptr, nullptr, PROXY_OP_CONNECT, "\xD6\xD0\xCE\xC4", 0}, false},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.what));
        CProxyHandshake h;
        Prepare(h, c.setup);
        CHECK((h.CheckTarget() == PROXY_ERR_REQUEST) == c.refused);
        CHECK(h.Start() == !c.refused);
        if (c.refused) {
            CHECK(h.GetError() == PROXY_ERR_REQUEST);
            CHECK(h.GetOutgoing().GetLength() == 0);
            CHECK(h.GetBytesWanted() == 0);
        }
    }
    CHECK_FALSE(CProxyHandshake::IsSafeName(""));
    CHECK_FALSE(CProxyHandshake::IsSafeName(nullptr));
    CHECK(CProxyHandshake::IsSafeName("game.example"));
}

TEST_CASE("long credentials stay on one header line")
{
    const std::string user(31, 'u'), password(31, 'p');
    CProxyHandshake h;
    Prepare(h, {PROXY_HTTP11, user.c_str(), password.c_str(), PROXY_OP_CONNECT, "127.0.0.1", kLoopback});
    REQUIRE(h.Start());
    const std::string text = Text(h);
    // 63 bytes are 84 Base64 characters: more than one line of the text form.
    const size_t at = text.find("Proxy-Authorization: Basic ");
    REQUIRE(at != std::string::npos);
    const size_t value = at + std::strlen("Proxy-Authorization: Basic ");
    CHECK(text.find("\r\n", value) == value + 84);
    CHECK(text.find("\r\n\r\n") == text.size() - 4);
    CHECK(text.find("\n\r\n") == text.size() - 3);
    size_t lines = 0;
    for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2))
        ++lines;
    CHECK(lines == 5); // request line, Host, two credentials, the empty line
    CHECK(text.find('\n') == text.find("\r\n") + 1);
}

TEST_CASE("a failed read is an authentication failure only in the user/password step")
{
    CProxyHandshake h;
    Prepare(h, kSocks5User);
    REQUIRE(h.Start());
    CHECK(h.GetReadError() == PROXY_ERR_REQUEST);
    u32 used = 0;
    const Bytes method = Unhex("0502");
    REQUIRE(h.OnBytes(method.data(), 2, &used) == PROXY_STEP_SEND);
    CHECK(h.GetReadError() == PROXY_ERR_AUTH_FAILED);
    const Bytes auth = Unhex("0100");
    REQUIRE(h.OnBytes(auth.data(), 2, &used) == PROXY_STEP_SEND);
    CHECK(h.GetReadError() == PROXY_ERR_REQUEST);
}

TEST_CASE("bytes while no reply is awaited fail")
{
    CProxyHandshake h;
    Prepare(h, kSocks4);
    u32 used = 7;
    const BYTE b = 0;
    CHECK(h.OnBytes(&b, 1, &used) == PROXY_STEP_FAILED); // before the request went out
    CHECK(used == 0);
    CHECK(h.GetError() == PROXY_ERR_REQUEST);
}
