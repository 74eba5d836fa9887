// The hall's proxy settings: section "PROXY" of its settings file, which the
// game connection reads before it connects.
#pragma once

#include "afx/afxtypes.h"
#include "foundation/Profile.h"

enum {
    PROXY_TEXT_SIZE = 32, // each text at most 31 characters
    PROXY_DEFAULT_PORT = 1080,
    PROXY_DEFAULT_TYPE = 3, // SOCKS5
};

struct ProxySettings {
    int need;                        // "Need": 0 connects directly
    int port;                        // "Port"
    int type;                        // "Sock": 0 none, 1 SOCKS4, 2 SOCKS4A, 3 SOCKS5, 4 HTTP CONNECT
    char host[PROXY_TEXT_SIZE];      // "Host"
    char user[PROXY_TEXT_SIZE];      // "User"
    char password[PROXY_TEXT_SIZE];  // "pwd": never logged nor shown
};

// Missing keys take their defaults: Need 0, Port 1080, Sock 3, empty texts.
void ReadProxySettings(const CProfile& profile, ProxySettings* settings);
