#include "tests/net/ProxyPeer.h"

#include <cstdio>
#include <cstdlib>

bool CProxyPeer::Start(int lifetimeSeconds)
{
    char arguments[512];
    std::snprintf(arguments, sizeof arguments, "%s/tools/proxypeer serve --control %%d --workdir %s/proxypeer --lifetime %d",
        RILO_ROOT, RILO_TEST_OUTPUT, lifetimeSeconds);
    std::string line;
    if (!Launch(arguments, &line) || line.compare(0, 5, "port ") != 0) {
        Stop();
        return false;
    }
    m_port = std::atoi(line.c_str() + 5);
    return m_port > 0;
}

int CProxyPeer::StartProxy(const std::string& kind, int allowedPort, const std::string& credentials)
{
    const std::string reply =
        Command("start " + kind + " " + std::to_string(allowedPort) + (credentials.empty() ? "" : " " + credentials));
    return reply.compare(0, 3, "ok ") == 0 ? std::atoi(reply.c_str() + 3) : 0;
}

std::string CProxyPeer::Captured(int client, DWORD timeoutMs)
{
    const std::string reply = Command("captured " + std::to_string(client) + " " + std::to_string(timeoutMs));
    if (reply.compare(0, 3, "ok ") != 0)
        return "";
    const size_t end = reply.find(' ', 3);
    return reply.substr(3, end == std::string::npos ? std::string::npos : end - 3);
}
