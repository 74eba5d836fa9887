// The values that the client, the game server and the hall must agree on:
// the packet key, the greeting the client sends first, the hall key and the
// whitelist key. Each key is a 128-byte table of which the cipher takes a
// 128-bit key. Everything that needs one asks here; a test puts its own
// values in place through SetSharedValues.
#pragma once

#include "afx/afxtypes.h"

enum {
    SHARED_KEY_TABLE_SIZE = 128,
    SHARED_KEY_BITS = 128,
    SHARED_GREETING_LENGTH = 20, // characters; it is sent with its NUL
};

struct SharedValues {
    const BYTE* packetKey;    // SHARED_KEY_TABLE_SIZE bytes
    const char* greeting;     // SHARED_GREETING_LENGTH characters and a NUL
    const BYTE* hallKey;
    const BYTE* whitelistKey;
};

const SharedValues& GetSharedValues();
// Values that outlive their use; null puts the built-in ones back.
void SetSharedValues(const SharedValues* values);
