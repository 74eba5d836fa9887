/*
 * Runs a helper server process and talks with it in text lines over one loopback connection, which
 * the helper opens back to a port picked here. Start has to succeed first: it launches the helper,
 * accepts that connection and reads the two HTTP ports from its first line. Serve, Poll and Stop
 * then read from the same stream, where request reports can arrive between replies, so each hands
 * the lines it was not waiting for to Take, which fills m_requests. Bytes read past the end of a
 * line wait in m_pending for the next ReadLine.
 */
#include "tests/controls/LoopbackHttp.h"

#include "tests/support/UnixProgram.h"

#include <windows.h>

#include <cstdio>
#include <sstream>

namespace {
const char kPython[] = "Z:\\usr\\bin\\python3";

// True also when the peer has closed: select reports that as readable, and the following recv
// returns 0. A timeout of 1500 ms becomes 1 s and 500000 us.
bool Readable(SOCKET s, DWORD timeoutMs)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval limit = {static_cast<long>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000};
    return select(0, &set, nullptr, nullptr, &limit) > 0;
}

// Two digits make one byte, so "4869" gives "Hi". A lone "-" stands for an empty body, because an
// empty word could not be read back with >>.
std::string FromHex(const std::string& hex)
{
    std::string out;
    if (hex == "-")
        return out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}
} // namespace

bool CLoopbackHttp::Start(int lifetimeSeconds)
{
    WSADATA data;
    m_wsa = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    if (!m_wsa)
        return false;
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    // The port stays 0, so the system assigns a free one and getsockname reads it back for the
    // command line.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof a;
    if (listener == INVALID_SOCKET || bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(listener, 1) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        if (listener != INVALID_SOCKET)
            closesocket(listener);
        return false;
    }
    char command[1024];
    std::snprintf(command, sizeof command, "\"%s\" %s/tests/controls/loopback_http.py --control %d --lifetime %d", kPython,
        RILO_ROOT, ntohs(a.sin_port), lifetimeSeconds);
    const bool started = StartUnixProgram(kPython, command);
    // Waiting with a limit first keeps accept from blocking forever when the helper never
    // connects.
    if (started && Readable(listener, 20000))
        m_control = accept(listener, nullptr, nullptr);
    closesocket(listener);
    std::string line;
    if (m_control == INVALID_SOCKET || !ReadLine(line, 20000) ||
        std::sscanf(line.c_str(), "ports %d %d", &m_ports[0], &m_ports[1]) != 2) {
        // Stop closes the control connection if there is one and balances WSAStartup, so Start can
        // be tried again.
        Stop();
        return false;
    }
    return true;
}

void CLoopbackHttp::Stop()
{
    if (m_control != INVALID_SOCKET) {
        send(m_control, "quit\n", 5, 0);
        // It says "ok" and closes the connection as the last thing it does.
        std::string line;
        // Reports still under way are kept too; the loop ends when the connection closes or 5 s
        // pass without a full line.
        while (ReadLine(line, 5000))
            Take(line);
        closesocket(m_control);
        m_control = INVALID_SOCKET;
    }
    if (m_wsa)
        WSACleanup();
    m_wsa = false;
}

bool CLoopbackHttp::ReadLine(std::string& line, DWORD timeoutMs)
{
    const DWORD since = GetTickCount();
    for (;;) {
        const size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            // One recv may bring half a line or several, so just the first line is cut off and the
            // rest stays for later calls.
            line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return true;
        }
        // The unsigned difference stays right when the tick count wraps around.
        const DWORD spent = GetTickCount() - since;
        if (m_control == INVALID_SOCKET || spent > timeoutMs || !Readable(m_control, timeoutMs - spent))
            return false;
        char piece[4096];
        const int n = recv(m_control, piece, sizeof piece, 0);
        if (n <= 0)
            return false;
        m_pending.append(piece, static_cast<size_t>(n));
    }
}

// A line that does not begin with "request" or lacks one of the five fields is dropped, which also
// disposes of replies such as "ok".
void CLoopbackHttp::Take(const std::string& line)
{
    std::istringstream in(line);
    std::string word, body;
    CHttpRequestSeen r;
    if (!(in >> word) || word != "request" || !(in >> r.port >> r.method >> r.path >> r.mark >> body))
        return;
    r.body = FromHex(body);
    m_requests.push_back(r);
}

bool CLoopbackHttp::Serve(const std::string& path, const std::string& body)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // Unsigned, so that a byte above 127 gives a table index from 0 to 15 and not a negative one.
    for (unsigned char c : body) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    const std::string command = "serve " + path + " " + (hex.empty() ? "-" : hex) + "\n";
    if (m_control == INVALID_SOCKET || send(m_control, command.data(), static_cast<int>(command.size()), 0) <= 0)
        return false;
    std::string line;
    // The 10 s count anew for each line, so reports coming in before the reply extend the wait.
    while (ReadLine(line, 10000)) {
        if (line == "served " + path)
            return true;
        Take(line);
    }
    return false;
}

void CLoopbackHttp::Poll()
{
    std::string line;
    while (ReadLine(line, 0))
        Take(line);
}

std::vector<CHttpRequestSeen> CLoopbackHttp::RequestsOn(int port) const
{
    std::vector<CHttpRequestSeen> out;
    for (const CHttpRequestSeen& r : m_requests)
        if (r.port == port)
            out.push_back(r);
    return out;
}
