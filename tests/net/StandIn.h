// Starts the Python game-server stand-in (tools/standin) on 127.0.0.1 from a
// Win32 test and talks to it over its control connection (the commands are
// listed in tools/standin/__main__.py).
#pragma once

#include "tests/support/PeerProcess.h"

#include <string>

class CStandIn : public CPeerProcess {
public:
    // Launches it with the test key, or without one (the client's packet
    // key) and with the given modules loaded; true once it has reported its port.
    bool Start(int lifetimeSeconds = 60);
    bool StartWithProductKey(const std::string& modules, int lifetimeSeconds = 60);
    int Port() const { return m_port; }

private:
    bool Launched(const std::string& arguments);
    int m_port = 0;
};
