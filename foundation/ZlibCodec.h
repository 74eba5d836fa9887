// The compress stage's zlib work: deflate and inflate between sequential
// streams, every input piece flushed with Z_SYNC_FLUSH and the stream never
// finished, so that the peer can inflate each piece as it comes.
#pragma once

#include "afx/afxtypes.h"
#include "foundation/NetCodecFlags.h"
#include "foundation/SequentialStream.h"

class CZlibCodec {
public:
    CZlibCodec() = default;
    virtual ~CZlibCodec() = default;

    // flags: NET_CODEC_ZLIB with NET_CODEC_ENCODE or NET_CODEC_DECODE. On
    // success *out is a new block of *outLength bytes (free it with delete[]).
    // An output longer than maxOutput fails.
    BOOL Run(const BYTE* data, DWORD length, BYTE** out, DWORD* outLength, int flags,
        DWORD maxOutput = NET_DEFAULT_MAX_MESSAGE_LENGTH);
};

// FALSE, with *out null, on a zlib error, an empty result or a result longer
// than maxOutput.
BOOL ZlibCompress(const BYTE* data, DWORD length, BYTE** out, DWORD* outLength,
    DWORD maxOutput = NET_DEFAULT_MAX_MESSAGE_LENGTH);
BOOL ZlibDecompress(const BYTE* data, DWORD length, BYTE** out, DWORD* outLength,
    DWORD maxOutput = NET_DEFAULT_MAX_MESSAGE_LENGTH);

// The loops behind them. FALSE when zlib reports a real error (a buffer error
// without progress is not one) or the write stream refuses bytes.
BOOL DeflateStream(ISequentialStream* write, ISequentialStream* read);
BOOL InflateStream(ISequentialStream* write, ISequentialStream* read);
