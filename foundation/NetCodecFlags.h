// Flag bits of every codec call, and the largest message the codec will make
// when it inflates. A stage's flags hold only its algorithm bit; each call
// adds the direction.
#pragma once

#include "afx/afxtypes.h"

enum {
    NET_CODEC_ENCODE = 1,
    NET_CODEC_DECODE = 2,
    NET_CODEC_AES = 0x100,
    NET_CODEC_ZLIB = 0x400,
};

// The server sends nothing near this; it only keeps a hostile stream from
// inflating without bound.
const DWORD NET_DEFAULT_MAX_MESSAGE_LENGTH = 8u * 1024 * 1024;
