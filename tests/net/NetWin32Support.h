// Win32 helpers of the connection tests: Winsock start-up, the records that
// the connection posts to this thread, and the thread and handle probes.
#pragma once

#include "foundation/net/NetSocket.h"
#include "tests/net/NetTestSupport.h"
#include "tests/net/StandIn.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/ProcessProbes.h"

#include <windows.h>

#include <doctest.h>

#include <string>
#include <vector>

namespace nettest {

// Once per test process, as the application does at start.
inline void StartNetworking()
{
    static const bool started = [] {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        RegisterSocketWindowClass();
        return true;
    }();
    (void)started;
}

// The 21-byte greeting the client sends first.
inline const BYTE* Greeting() { return reinterpret_cast<const BYTE*>("rilo-test-greeting-1"); }
const int kGreetingLength = 21;

struct Posted {
    NetSourceInfo info;
    DWORD id;
    LONG length;
    bool nullData;
    std::vector<BYTE> data;
};

// Takes one WM_NET_MESSAGE for this thread (or for the window) within the
// time, copies and frees its records.
inline bool TakePosted(Posted* out, DWORD timeoutMs, HWND window = nullptr)
{
    const DWORD since = GetTickCount();
    for (;;) {
        MSG msg;
        const HWND filter = window ? window : reinterpret_cast<HWND>(-1);
        if (PeekMessageA(&msg, filter, WM_NET_MESSAGE, WM_NET_MESSAGE, PM_REMOVE)) {
            NetSourceInfo* info = reinterpret_cast<NetSourceInfo*>(msg.wParam);
            NetMessage* message = reinterpret_cast<NetMessage*>(msg.lParam);
            out->info = *info;
            out->id = message->header[1];
            out->length = message->length;
            out->nullData = message->data == nullptr;
            out->data.assign(message->data, message->data + (message->data ? message->length : 0));
            FreeNetMessage(message);
            delete message;
            delete info;
            return true;
        }
        const DWORD spent = GetTickCount() - since;
        if (spent >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - spent, QS_POSTMESSAGE);
    }
}

// Everything posted until nothing more comes for quietMs.
inline std::vector<Posted> TakeAllPosted(DWORD quietMs, HWND window = nullptr)
{
    std::vector<Posted> all;
    Posted p;
    while (TakePosted(&p, quietMs, window))
        all.push_back(p);
    return all;
}

// The message ids of posted records, "2 1 ...", for comparisons that show what came.
inline std::string Ids(const std::vector<Posted>& posted)
{
    std::string out;
    for (const Posted& p : posted)
        out += (out.empty() ? "" : " ") + std::to_string(p.id);
    return out;
}

inline void MakeQueue()
{
    MSG msg;
    PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
}

inline double Seconds()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// A client connection to a fresh stand-in, notifying this thread.
struct Connected {
    CStandIn server;
    CNetSocket net{Key(), 128, NET_CODEC_AES, 0, TRUE, NET_MAX_CHUNK_LENGTH};

    explicit Connected(bool connect = true)
    {
        StartNetworking();
        MakeQueue();
        REQUIRE(server.Start());
        if (connect)
            Connect();
    }
    ~Connected()
    {
        net.Close();
        TakeAllPosted(0);
    }
    void Connect(int session = 1)
    {
        REQUIRE(net.Create("127.0.0.1", server.Port(), 10, nullptr, GetCurrentThreadId(), FALSE, Greeting(),
            kGreetingLength, 0));
        REQUIRE(server.Command("session " + std::to_string(session) + " 5000") == "ok " + std::to_string(session));
    }
    BOOL Request(DWORD id, const std::vector<BYTE>& body, NetMessage* reply, int* timedOut, int waitMs,
        DWORD replyExpected = 1)
    {
        NetSourceInfo source = {};
        source.replyExpected = replyExpected;
        NetMessage m = {};
        m.header[1] = id;
        m.length = static_cast<LONG>(body.size());
        m.data = const_cast<BYTE*>(body.data());
        return net.SendRequest(&source, &m, reply, timedOut, waitMs, 0, 0, 1, nullptr, 0);
    }
    // A request with a reply: the reply's id and data, or "" on failure.
    std::string Ask(DWORD id, const std::string& body, int waitMs = 5000)
    {
        NetMessage reply = {};
        int timedOut = -1;
        if (!Request(id, Bytes(body), &reply, &timedOut, waitMs))
            return "";
        std::string out = std::to_string(reply.header[1]) + ":" +
            std::string(reinterpret_cast<const char*>(reply.data), reply.data ? reply.length : 0);
        FreeNetMessage(&reply);
        return out;
    }
};

} // namespace nettest
