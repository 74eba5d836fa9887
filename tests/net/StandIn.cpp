#include "tests/net/StandIn.h"

#include "tests/net/NetTestSupport.h"

#include <cstdio>
#include <cstdlib>

bool CStandIn::Start(int lifetimeSeconds)
{
    char arguments[512];
    std::snprintf(arguments, sizeof arguments, "%s/tools/standin serve --key %s --control %%d --lifetime %d", RILO_ROOT,
        nettest::KeyHex(), lifetimeSeconds);
    std::string line;
    if (!Launch(arguments, &line) || line.compare(0, 5, "port ") != 0) {
        Stop();
        return false;
    }
    m_port = std::atoi(line.c_str() + 5);
    return m_port > 0;
}
