// Starts tools/proxypeer on 127.0.0.1 from a Win32 test: the scripted proxy
// of the proxy-socket tests and, on demand, the real proxies (dante,
// microsocks, tinyproxy) with configurations of their own under the build
// tree (commands listed in tools/proxypeer/__main__.py). It stops the real
// proxies by pid when it ends.
#pragma once

#include "tests/support/PeerProcess.h"

#include <string>

class CProxyPeer : public CPeerProcess {
public:
    // Launches it; true once it has reported the scripted proxy's port.
    bool Start(int lifetimeSeconds = 120);
    int ScriptedPort() const { return m_port; }
    // A real proxy that may reach 127.0.0.1:allowedPort; its port, or 0.
    int StartProxy(const std::string& kind, int allowedPort, const std::string& credentials = "");
    // What scripted client n (from 1) sent during its recv steps, in hex
    // ("-" for nothing), once they are done; "" on time-out.
    std::string Captured(int client, DWORD timeoutMs = 5000);

private:
    int m_port = 0;
};
