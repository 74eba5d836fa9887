/*
 * Looks up an IPv4 address through Winsock for connections without their own resolver.
 */
#include "foundation/net/SystemResolver.h"

#include <winsock2.h>

#include <cstring>

BOOL CSystemResolver::Lookup(LPCSTR host, u32* address)
{
    const hostent* entry = gethostbyname(host);
    if (!entry || entry->h_addrtype != AF_INET || entry->h_length != 4 || !entry->h_addr_list[0])
        return FALSE;
    // Copied out because Winsock owns the entry; the bytes stay in network order.
    std::memcpy(address, entry->h_addr_list[0], 4);
    return TRUE;
}

CSystemResolver* CSystemResolver::Get()
{
    static CSystemResolver resolver;
    return &resolver;
}
