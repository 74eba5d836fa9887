// The hall's WM_COPYDATA payloads are enciphered with AES-ECB under the hall
// key (SharedValues.h).
#pragma once

#include "afx/AfxArray.h"
#include "afx/afxtypes.h"

// Deciphers length bytes of payload into out, which is sized as the codec
// writes (the length rounded up to whole blocks, and more): its first length
// bytes are the payload's. FALSE, with out empty, when it cannot be done.
BOOL DecipherHallData(const BYTE* payload, DWORD length, CByteArray& out);
