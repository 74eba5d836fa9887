// Host name lookup for the code that connects: it takes a resolver instead
// of asking the system itself, so that tests never look a name up.
#pragma once

#include "afx/afxtypes.h"

class CNetResolver {
public:
    virtual ~CNetResolver() = default;
    // The IPv4 address of a host name, in network byte order.
    virtual BOOL Lookup(LPCSTR host, u32* address) = 0;
};

// A dotted IPv4 text ("127.0.0.1": four decimal parts of 0-255, nothing else)
// in network byte order.
BOOL ParseDottedAddress(LPCSTR text, u32* address);
