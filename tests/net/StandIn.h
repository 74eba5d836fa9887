// Starts the Python game-server stand-in (tools/standin) on 127.0.0.1 from a
// Win32 test and talks to it over its control connection, one line per
// command (the commands are listed in tools/standin/__main__.py). Wine hands
// back no handle for a Unix process, so the stand-in ends by itself: on
// "quit", when the control connection closes, or after its lifetime.
#pragma once

#include <winsock2.h>

#include <string>

class CStandIn {
public:
    CStandIn() = default;
    ~CStandIn() { Stop(); }
    CStandIn(const CStandIn&) = delete;
    CStandIn& operator=(const CStandIn&) = delete;

    // Launches it with the test key; true once it has reported its port.
    bool Start(int lifetimeSeconds = 60);
    int Port() const { return m_port; }
    // The reply line ("ok ...", "err ..."), or "" when none came in time.
    std::string Command(const std::string& line, DWORD timeoutMs = 20000);
    bool Ok(const std::string& line) { return Command(line).compare(0, 2, "ok") == 0; }
    // Sends quit and waits for the stand-in to close the control connection.
    void Stop();

private:
    bool ReadLine(std::string* line, DWORD timeoutMs);

    SOCKET m_control = INVALID_SOCKET;
    int m_port = 0;
    std::string m_pending;
};
