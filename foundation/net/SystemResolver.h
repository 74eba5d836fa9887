// The operating system's host lookup (Winsock); what a connection uses when
// it is given no resolver of its own.
#pragma once

#include "foundation/net/NetResolver.h"

class CSystemResolver : public CNetResolver {
public:
    BOOL Lookup(LPCSTR host, u32* address) override;
    // The one instance the connections share.
    static CSystemResolver* Get();
};
