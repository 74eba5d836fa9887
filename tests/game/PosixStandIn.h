// Starts the Python game-server stand-in (tools/standin) from a native test
// and talks to it over its control connection, one line per command (the
// commands are listed in tools/standin/__main__.py and in the loaded
// modules). It runs with the client's shared values (its packet key and
// greeting) and ends by itself after its lifetime in any case.
#pragma once

#include <string>
#include <sys/types.h>

class CPosixStandIn {
public:
    CPosixStandIn() = default;
    ~CPosixStandIn() { Stop(); }
    CPosixStandIn(const CPosixStandIn&) = delete;
    CPosixStandIn& operator=(const CPosixStandIn&) = delete;

    // extra: further arguments of "serve" (for example "--load table"). Its
    // output goes to logName under the test output folder.
    bool Start(const std::string& extra, int lifetimeSeconds, const std::string& logName);
    int Port() const { return m_port; }
    // The answer line ("ok ...", "err ..."), or "" when none came in time.
    std::string Command(const std::string& line, int timeoutMs = 20000);
    bool Ok(const std::string& line) { return Command(line).compare(0, 2, "ok") == 0; }
    // Sends quit and waits for the process to end.
    void Stop();

private:
    bool ReadLine(std::string* line, int timeoutMs);

    pid_t m_pid = -1;
    int m_control = -1;
    int m_port = 0;
    std::string m_pending;
};
