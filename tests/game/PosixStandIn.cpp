#include "tests/game/PosixStandIn.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
// Port 0 in the zeroed address lets the system pick a free port, which getsockname reads back. The
// caller owns the returned socket; on -1 nothing stays open.
int Listen(int* port)
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 1) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
        if (s >= 0)
            close(s);
        return -1;
    }
    *port = ntohs(a.sin_port);
    return s;
}
} // namespace

bool CPosixStandIn::Start(const std::string& extra, int lifetimeSeconds, const std::string& logName)
{
    int controlPort = 0;
    const int listener = Listen(&controlPort);
    if (listener < 0)
        return false;
    // exec replaces the shell with Python, so m_pid is the interpreter itself and the signal in
    // Stop reaches it.
    const std::string command = "exec /usr/bin/python3 " RILO_ROOT "/tools/standin serve --control " +
        std::to_string(controlPort) + " --lifetime " + std::to_string(lifetimeSeconds) + " " + extra + " >" RILO_TEST_OUTPUT "/" + logName + " 2>&1";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    if (posix_spawn(&m_pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        m_pid = -1;
        close(listener);
        return false;
    }
    // The wait bounds accept4, which would otherwise block for good if the child never connects;
    // m_control then stays -1.
    pollfd p = {listener, POLLIN, 0};
    if (poll(&p, 1, 10000) == 1)
        m_control = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    close(listener);
    std::string line;
    if (m_control < 0 || !ReadLine(&line, 10000) || line.compare(0, 5, "port ") != 0) {
        Stop();
        return false;
    }
    m_port = std::atoi(line.c_str() + 5);
    return m_port > 0;
}

bool CPosixStandIn::ReadLine(std::string* line, int timeoutMs)
{
    // Fixed once, so a line that trickles in cannot stretch the timeout.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            *line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p = {m_control, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) != 1)
            return false;
        char buf[65536];
        const ssize_t n = recv(m_control, buf, sizeof buf, 0);
        if (n <= 0)
            return false;
        m_pending.append(buf, static_cast<size_t>(n));
    }
}

std::string CPosixStandIn::Command(const std::string& line, int timeoutMs)
{
    if (m_control < 0)
        return "";
    const std::string out = line + "\n";
    // MSG_NOSIGNAL turns a vanished peer into an error return; a SIGPIPE would end the test
    // program.
    if (send(m_control, out.data(), out.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(out.size()))
        return "";
    std::string answer;
    return ReadLine(&answer, timeoutMs) ? answer : "";
}

void CPosixStandIn::Stop()
{
    if (m_control >= 0) {
        const char quit[] = "quit\n";
        send(m_control, quit, sizeof quit - 1, MSG_NOSIGNAL);
        std::string line;
        ReadLine(&line, 5000);
        close(m_control);
        m_control = -1;
    }
    if (m_pid > 0) {
        // It ends on quit; the lifetime bounds it anyway, and a stuck one is ended here.
        for (int i = 0; i < 100; ++i) {
            // Zero means still running. 100 tries of 50 ms give it about five seconds.
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(m_pid, SIGKILL);
        // Collects the killed child, so no zombie stays behind.
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}
