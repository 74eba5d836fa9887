/*
 * Compresses or inflates a memory block by pumping it through zlib in pieces. CZlibCodec::Run
 * picks the direction from the flags, and RunLoop wraps the input in a read stream and a growing
 * array in a write stream that enforces maxOutput. The chosen loop then moves the data, and
 * CopyOut hands the caller a block of its own. The loops know only the two stream interfaces, so a
 * refused write is how the output limit stops them.
 */
#include "foundation/ZlibCodec.h"

#include "afx/AfxArray.h"
#include "foundation/ByteArrayWriteStream.h"
#include "foundation/MemoryReadStream.h"

#include <zlib.h>

#include <cstring>
#include <new>

namespace {
// Plain data moves in large pieces and packed data in small ones, in both directions. kDeflateIn
// also sets how often the output is flushed: 100000 bytes read in full pieces make four flushes.
const ULONG kDeflateIn = 32768;
const ULONG kDeflateOut = 4096;
const ULONG kInflateIn = 4096;
const ULONG kInflateOut = 32768;

// Reads the next piece; 0 at the end or when the stream fails.
ULONG ReadPiece(ISequentialStream* read, BYTE* piece, ULONG size)
{
    ULONG got = 0;
    return SUCCEEDED(read->Read(piece, size, &got)) ? got : 0;
}

bool WriteAll(ISequentialStream* write, const BYTE* bytes, ULONG count)
{
    if (count == 0)
        return true;
    ULONG written = 0;
    return SUCCEEDED(write->Write(bytes, count, &written)) && written == count;
}

// zlib's answer when it could make no progress: not an error of the data.
bool IsRealError(int rc) { return rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR; }

BOOL CopyOut(const CByteArray& array, BYTE** out, DWORD* outLength)
{
    // An empty result counts as failure, so a caller that gets TRUE always has a block with at
    // least one byte to free.
    if (array.IsEmpty())
        return FALSE;
    const size_t n = static_cast<size_t>(array.GetSize());
    BYTE* block = new (std::nothrow) BYTE[n];
    if (!block)
        return FALSE;
    std::memcpy(block, array.GetData(), n);
    *out = block;
    *outLength = static_cast<DWORD>(n);
    return TRUE;
}

typedef BOOL (*StreamLoop)(ISequentialStream* write, ISequentialStream* read);

BOOL RunLoop(StreamLoop loop, const BYTE* data, DWORD length, BYTE** out, DWORD* outLength, DWORD maxOutput)
{
    if (!out || !outLength)
        return FALSE;
    *out = nullptr;
    if (!data && length)
        return FALSE;
    CByteArray array;
    CMemoryReadStream read(data, length);
    CByteArrayWriteStream write(array, maxOutput);
    return loop(&write, &read) && CopyOut(array, out, outLength);
}
}

BOOL DeflateStream(ISequentialStream* write, ISequentialStream* read)
{
    z_stream z;
    // Zeroed allocator fields make zlib use its own allocation functions.
    std::memset(&z, 0, sizeof z);
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        return FALSE;
    BYTE in[kDeflateIn];
    BYTE out[kDeflateOut];
    BOOL ok = TRUE;
    for (ULONG got; ok && (got = ReadPiece(read, in, kDeflateIn)) != 0;) {
        z.next_in = in;
        z.avail_in = got;
        do {
            z.next_out = out;
            z.avail_out = kDeflateOut;
            // A full output block may mean that more is waiting, so the call repeats with the same
            // input. If the output happened to fit exactly, the next call answers Z_BUF_ERROR with
            // nothing written, and that ends the piece.
            const int rc = deflate(&z, Z_SYNC_FLUSH);
            if (IsRealError(rc) || !WriteAll(write, out, kDeflateOut - z.avail_out))
                ok = FALSE;
            else if (rc == Z_BUF_ERROR)
                break;
        } while (ok && z.avail_out == 0);
    }
    deflateEnd(&z);
    return ok;
}

BOOL InflateStream(ISequentialStream* write, ISequentialStream* read)
{
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK)
        return FALSE;
    BYTE in[kInflateIn];
    BYTE out[kInflateOut];
    BOOL ok = TRUE;
    bool ended = false;
    for (ULONG got; ok && !ended && (got = ReadPiece(read, in, kInflateIn)) != 0;) {
        z.next_in = in;
        z.avail_in = got;
        do {
            z.next_out = out;
            z.avail_out = kInflateOut;
            const int rc = inflate(&z, Z_SYNC_FLUSH);
            if (IsRealError(rc) || !WriteAll(write, out, kInflateOut - z.avail_out))
                ok = FALSE;
            else if (rc == Z_BUF_ERROR)
                break;
            // The deflate loop above never finishes its stream, so for its output this stays false
            // and the loop ends when the input runs out.
            ended = rc == Z_STREAM_END;
        } while (ok && !ended && z.avail_out == 0);
    }
    inflateEnd(&z);
    // Input that stops early is no error here; CNetCodec::CompressStage finds it by comparing the
    // inflated length with the header's.
    return ok;
}

BOOL ZlibCompress(const BYTE* data, DWORD length, BYTE** out, DWORD* outLength, DWORD maxOutput)
{
    return RunLoop(DeflateStream, data, length, out, outLength, maxOutput);
}

BOOL ZlibDecompress(const BYTE* data, DWORD length, BYTE** out, DWORD* outLength, DWORD maxOutput)
{
    return RunLoop(InflateStream, data, length, out, outLength, maxOutput);
}

BOOL CZlibCodec::Run(const BYTE* data, DWORD length, BYTE** out, DWORD* outLength, int flags, DWORD maxOutput)
{
    // Nonzero flags without the zlib bit are refused, which makes a compress header carrying them
    // fail to decode.
    if (!(flags & NET_CODEC_ZLIB))
        return FALSE;
    if (flags & NET_CODEC_ENCODE)
        return ZlibCompress(data, length, out, outLength, maxOutput);
    if (flags & NET_CODEC_DECODE)
        return ZlibDecompress(data, length, out, outLength, maxOutput);
    return FALSE;
}
