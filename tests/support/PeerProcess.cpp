/*
 * Starts a peer program and talks to it in lines over one loopback TCP connection. The test side
 * listens first and passes its port on the command line; the peer connects back and sends a
 * greeting. From then on Command writes a line and ReadLine takes the next one from m_pending, the
 * bytes received but not yet used. The socket calls need Winsock started in the process
 * beforehand.
 */
#include "tests/support/PeerProcess.h"

#include "tests/support/UnixProgram.h"

#include <windows.h>

#include <cstdio>

namespace {
const char kPython[] = "Z:\\usr\\bin\\python3";

SOCKET Listen(int* port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // The port stays 0, which lets bind pick a free one; getsockname then tells which it was.
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof a;
    if (s == INVALID_SOCKET || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 1) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        if (s != INVALID_SOCKET)
            closesocket(s);
        return INVALID_SOCKET;
    }
    *port = ntohs(a.sin_port);
    return s;
}

bool Readable(SOCKET s, DWORD timeoutMs)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // Whole seconds and the rest in microseconds: 20500 ms becomes 20 and 500000.
    timeval limit = {static_cast<long>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000};
    return select(0, &set, nullptr, nullptr, &limit) > 0;
}
} // namespace

bool CPeerProcess::Launch(const std::string& argumentsFormat, std::string* greeting)
{
    return Start(kPython, false, argumentsFormat, greeting);
}

bool CPeerProcess::LaunchWin32(const std::string& program, const std::string& argumentsFormat, std::string* greeting)
{
    return Start(program.c_str(), true, argumentsFormat, greeting);
}

bool CPeerProcess::Start(const char* program, bool win32, const std::string& argumentsFormat, std::string* greeting)
{
    int controlPort = 0;
    SOCKET listener = Listen(&controlPort);
    if (listener == INVALID_SOCKET)
        return false;
    char arguments[1024];
    std::snprintf(arguments, sizeof arguments, argumentsFormat.c_str(), controlPort);
    std::string command = std::string("\"") + program + "\" " + arguments;
    bool started = false;
    if (win32) {
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        started = CreateProcessA(program, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) != 0;
        if (started) {
            // Closing these handles does not end the program; it runs on and is reached only
            // through the control connection.
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
    } else {
        started = StartUnixProgram(program, command.c_str());
    }
    // accept alone would block for good if the program never connected, so the wait is bounded
    // first.
    if (started && Readable(listener, 20000))
        m_control = accept(listener, nullptr, nullptr);
    // One peer connects per start, so the listener goes whether or not it came; the accepted
    // socket is independent of it.
    closesocket(listener);
    if (m_control == INVALID_SOCKET || !ReadLine(greeting, 20000)) {
        Stop();
        return false;
    }
    return true;
}

bool CPeerProcess::ReadLine(std::string* line, DWORD timeoutMs)
{
    const DWORD since = GetTickCount();
    for (;;) {
        // One recv may bring several lines or a part of one. After "ok 1\nok 2\n" the first call
        // returns "ok 1" and the next finds "ok 2" here without touching the socket.
        const size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            *line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return true;
        }
        const DWORD spent = GetTickCount() - since;
        // The time left shrinks with each piece, so a peer that sends slowly cannot stretch the
        // wait. On a timeout the part of a line received so far stays in m_pending.
        if (m_control == INVALID_SOCKET || spent > timeoutMs || !Readable(m_control, timeoutMs - spent))
            return false;
        char piece[65536];
        const int n = recv(m_control, piece, sizeof piece, 0);
        if (n <= 0)
            return false;
        m_pending.append(piece, static_cast<size_t>(n));
    }
}

std::string CPeerProcess::Command(const std::string& line, DWORD timeoutMs)
{
    if (m_control == INVALID_SOCKET)
        return "";
    const std::string out = line + "\n";
    // send may take only part of the data, so the loop goes on from the first unsent byte.
    for (size_t at = 0; at < out.size();) {
        const int n = send(m_control, out.data() + at, static_cast<int>(out.size() - at), 0);
        if (n <= 0)
            return "";
        at += static_cast<size_t>(n);
    }
    std::string reply;
    return ReadLine(&reply, timeoutMs) ? reply : "";
}

void CPeerProcess::Stop()
{
    if (m_control == INVALID_SOCKET)
        return;
    send(m_control, "quit\n", 5, 0);
    // It answers "ok" and closes the connection as the last thing it does.
    std::string line;
    // Lines still under way are dropped until the connection closes or 5 seconds pass without a
    // full line.
    while (ReadLine(&line, 5000)) {
    }
    closesocket(m_control);
    m_control = INVALID_SOCKET;
    // Leftover bytes would otherwise be read as the greeting of a peer started later with this
    // object.
    m_pending.clear();
}

// Two blanks in a row give an empty word between them, a blank at the end adds none, and an empty
// line gives no words.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    for (size_t at = 0; at < line.size();) {
        const size_t end = line.find(' ', at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? line.size() : end + 1;
    }
    return words;
}

int ClosedPort()
{
    // The socket is bound but never listens. Closing it frees the port that the system had just
    // picked as unused.
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int size = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    closesocket(s);
    return ntohs(a.sin_port);
}
