/*
 * Builds and frees a peer's state and makes its table key.
 */
#include "foundation/net/NetPeer.h"

NetPeer::NetPeer() : reply() {}

NetPeer::~NetPeer() { FreeNetMessage(&reply); }

CString MakePeerKey(LPCSTR host, int port)
{
    CString key;
    key.Format("%s:%d", host ? host : "", port);
    return key;
}
