// AES-ECB over a whole buffer under a given key, for the codec's encrypt
// stage and for callers that decipher data on their own (the hall's
// payloads, the host whitelist file).
#pragma once

#include "afx/afxtypes.h"
#include "foundation/NetCodecFlags.h"

class CAesCodec {
public:
    CAesCodec() = default;
    virtual ~CAesCodec() = default;

    // flags: NET_CODEC_AES with NET_CODEC_ENCODE or NET_CODEC_DECODE.
    // With out null, sets *outLength to length - length % 16 + 16 (the size to
    // allocate) and returns TRUE. With out given, *outLength is the capacity of
    // out on entry; the call enciphers (writing the whole output, which ends in
    // a zero-padded block) or deciphers (writing the input's blocks, a partial
    // last block zero-filled) and sets *outLength as above. It fails, writing
    // nothing and leaving *outLength as it was, without NET_CODEC_AES or a
    // direction, for a null key or key bits outside 97-128, 161-192, 225-256,
    // null data with a length, or when out is too small. out may equal data.
    BOOL Run(const BYTE* key, int keyBits, const BYTE* data, DWORD length, BYTE* out, DWORD* outLength, int flags);
};
