// Request/reply round trips of CNetSocket over loopback against the Python
// stand-in, under Wine: the start-up connect (Create -> greeting -> socket
// thread ready -> first reply) and 1000 requests per body size, with their
// percentiles.
#include "foundation/net/NetSocket.h"
#include "tests/net/NetTestSupport.h"
#include "tests/net/StandIn.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double Now()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// Succeeds only when a reply arrives with the same length as the request; its content is not
// compared. The reply starts zeroed and is freed on failure too, so repeated calls do not pile up
// payloads.
bool Ask(CNetSocket& net, std::vector<BYTE>& body)
{
    NetSourceInfo source = {};
    source.replyExpected = 1;
    NetMessage m = {};
    m.header[1] = 100;
    m.length = static_cast<LONG>(body.size());
    m.data = body.data();
    NetMessage reply = {};
    int timedOut = 0;
    const bool ok = net.SendRequest(&source, &m, &reply, &timedOut, 5000, 0, 0, 1, nullptr, 0) &&
        reply.length == m.length;
    FreeNetMessage(&reply);
    return ok;
}

bool Run(CNetSocket& net, size_t size, int count)
{
    std::vector<BYTE> body = nettest::Pattern(size);
    // Fifty unrecorded requests come first, so that one-time costs of a new body size stay out of
    // the percentiles.
    for (int i = 0; i < 50; ++i) {
        if (!Ask(net, body))
            return false;
    }
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t0 = Now();
        if (!Ask(net, body))
            return false;
        ms.push_back((Now() - t0) * 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    // Picks the nearest rank in the sorted times: with 1000 samples, 0.50 gives index 500 and 0.99
    // gives 989. A q from 0 to 1 stays within the array.
    const auto at = [&](double q) { return ms[static_cast<size_t>(q * (ms.size() - 1) + 0.5)]; };
    std::printf("round trip, %6u-byte body, %d requests: p50 %.3f ms  p99 %.3f ms  min %.3f  max %.3f  mean %.3f\n",
        static_cast<unsigned>(size), count, at(0.50), at(0.99), ms.front(), ms.back(), sum / ms.size());
    return true;
}
}

int main()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    RegisterSocketWindowClass();
    CStandIn server;
    if (!server.Start(300)) {
        std::fprintf(stderr, "net_roundtrip_bench: the stand-in did not start\n");
        return 1;
    }
    CNetSocket net(nettest::Key(), 128, NET_CODEC_AES, 0, TRUE, NET_MAX_CHUNK_LENGTH);
    // Twenty characters and the closing zero; sizeof passes all 21 bytes as the greeting.
    static const char greeting[21] = "rilo-bench-greeting1";
    std::vector<BYTE> first = nettest::Pattern(40);
    const double t0 = Now();
    if (!net.Create("127.0.0.1", server.Port(), 10, nullptr, GetCurrentThreadId(), FALSE,
            reinterpret_cast<const BYTE*>(greeting), sizeof greeting, 0)) {
        std::fprintf(stderr, "net_roundtrip_bench: Create failed\n");
        return 1;
    }
    // Taken before the first request, so the connect can be reported apart from the total, which
    // runs from t0 to the first reply.
    const double connected = Now();
    if (!Ask(net, first))
        return 1;
    std::printf("start-up: Create %.3f ms, Create + first reply %.3f ms\n", (connected - t0) * 1000.0,
        (Now() - t0) * 1000.0);
    // The && stops at the first size that fails, but the socket and the server are still shut down
    // below.
    const bool ok = Run(net, 40, 1000) && Run(net, 4000, 1000) && Run(net, 64 * 1024, 1000);
    net.Close();
    server.Stop();
    return ok ? 0 : 1;
}
