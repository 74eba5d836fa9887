// Helpers of the CAsyncSocket and proxy-socket tests under Wine: a message
// pump with a time limit, a resolver that knows a fixed list of names, and
// a blocking loopback client for the far side of a connection.
#pragma once

#include "foundation/net/NetResolver.h"

#include <winsock2.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace proxytest {

// Dispatches this thread's messages until done() holds; false when
// timeoutMs passed first.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD since = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done())
            return true;
        const DWORD spent = GetTickCount() - since;
        if (spent >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - spent, QS_ALLINPUT);
    }
}

inline void PumpFor(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}

// Knows only its own names; counts every lookup.
class CListResolver : public CNetResolver {
public:
    std::map<std::string, u32> names;
    std::vector<std::string> asked;

    BOOL Lookup(LPCSTR host, u32* address) override
    {
        asked.push_back(host);
        const auto it = names.find(host);
        if (it == names.end())
            return FALSE;
        *address = it->second;
        return TRUE;
    }
};

inline u32 Loopback() { return htonl(INADDR_LOOPBACK); }

inline sockaddr_in LoopbackAddress(int port)
{
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = Loopback();
    a.sin_port = htons(static_cast<u_short>(port));
    return a;
}

// A plain blocking socket on 127.0.0.1, for the far end of a connection.
class CBlockingClient {
public:
    CBlockingClient() = default;
    ~CBlockingClient()
    {
        if (m_socket != INVALID_SOCKET)
            closesocket(m_socket);
    }
    CBlockingClient(const CBlockingClient&) = delete;
    CBlockingClient& operator=(const CBlockingClient&) = delete;

    bool Connect(u32 address, UINT port)
    {
        m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = address;
        a.sin_port = htons(static_cast<u_short>(port));
        const DWORD limit = 5000;
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limit), sizeof limit);
        return m_socket != INVALID_SOCKET && connect(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    bool Send(const std::string& data)
    {
        return send(m_socket, data.data(), static_cast<int>(data.size()), 0) == static_cast<int>(data.size());
    }
    // Exactly n bytes, or what came before the receive time-out.
    std::string Receive(size_t n)
    {
        std::string data;
        char piece[4096];
        while (data.size() < n) {
            const int got = recv(m_socket, piece, static_cast<int>(n - data.size() < sizeof piece ? n - data.size() : sizeof piece), 0);
            if (got <= 0)
                break;
            data.append(piece, static_cast<size_t>(got));
        }
        return data;
    }

private:
    SOCKET m_socket = INVALID_SOCKET;
};

} // namespace proxytest
