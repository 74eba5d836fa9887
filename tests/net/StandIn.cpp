#include "tests/net/StandIn.h"

#include "tests/net/NetTestSupport.h"

#include <cstdio>
#include <cstdlib>

bool CStandIn::Start(int lifetimeSeconds)
{
    char arguments[512];
    std::snprintf(arguments, sizeof arguments, "%s/tools/standin serve --key %s --control %%d --lifetime %d", RILO_ROOT,
        nettest::KeyHex(), lifetimeSeconds);
    return Launched(arguments);
}

bool CStandIn::StartWithProductKey(const std::string& modules, int lifetimeSeconds)
{
    char arguments[512];
    std::snprintf(arguments, sizeof arguments, "%s/tools/standin serve --control %%d --lifetime %d", RILO_ROOT,
        lifetimeSeconds);
    std::string all = arguments;
    for (size_t at = 0; at < modules.size();) {
        const size_t end = modules.find(' ', at);
        all += " --load " + modules.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? modules.size() : end + 1;
    }
    return Launched(all);
}

bool CStandIn::Launched(const std::string& arguments)
{
    std::string line;
    if (!Launch(arguments, &line) || line.compare(0, 5, "port ") != 0) {
        Stop();
        return false;
    }
    m_port = std::atoi(line.c_str() + 5);
    return m_port > 0;
}
