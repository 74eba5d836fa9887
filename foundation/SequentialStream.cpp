#include "foundation/SequentialStream.h"

#ifndef _WIN32
// The interface id the system gives ISequentialStream.
const IID IID_ISequentialStream = {0x0c733a30, 0x2a1c, 0x11ce, {0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3a}};
#endif
