/*
 * Runs a message buffer through two reversible stages, each of which leaves its result in the same
 * buffer behind a 20-byte prefix. Encoding compresses and then encrypts, so the encrypt prefix
 * ends up in front and decoding strips it first. With both stages off, a 10-byte message grows to
 * 30 and then 50 bytes, and decoding takes it back to 30 and 10. When decoding, the flags in the
 * prefix, not the codec's settings, tell whether a stage was applied. File transfer uses the
 * encrypt stage alone, block by block.
 */
#include "foundation/NetCodec.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#ifdef _WIN32
#include <share.h>
#endif

namespace {
// Written byte by byte, so the order does not depend on the machine: 0x114 goes out as 14 01 00
// 00.
void PutU32(BYTE* p, u32 v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

// The casts come before the shifts because a BYTE promotes to int, where a top byte of 0x80 or
// more would reach the sign bit.
u32 GetU32(const BYTE* p) { return p[0] | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 | static_cast<u32>(p[3]) << 24; }

// The stage header and length word as they travel.
void PutPrefix(BYTE* prefix, u32 flags, u32 originalLength, u32 outputLength)
{
    // Clears the two reserved words, which nothing below sets.
    std::memset(prefix, 0, NET_STAGE_PREFIX_LENGTH);
    PutU32(prefix, flags);
    PutU32(prefix + 4, originalLength);
    PutU32(prefix + NET_STAGE_HEADER_LENGTH, outputLength);
}

// Reads the header and length word at the front; false when they are not all there.
bool GetPrefix(const CByteBuffer& buffer, NetStageHeader* header, u32* outputLength)
{
    if (buffer.GetLength() < NET_STAGE_PREFIX_LENGTH)
        return false;
    const BYTE* p = buffer.GetData();
    header->flags = GetU32(p);
    header->originalLength = GetU32(p + 4);
    header->reserved1 = GetU32(p + 8);
    header->reserved2 = GetU32(p + 12);
    *outputLength = GetU32(p + NET_STAGE_HEADER_LENGTH);
    return true;
}

// The stage not applied: its header and length in front of the data.
BOOL PutPlainStage(CByteBuffer& buffer)
{
    // Taken before Prepend makes the buffer longer; both lengths are n because the stage changed
    // nothing.
    const u32 n = buffer.GetLength();
    BYTE prefix[NET_STAGE_PREFIX_LENGTH];
    PutPrefix(prefix, 0, n, n);
    return buffer.Prepend(prefix, sizeof prefix) == sizeof prefix;
}

// The buffer becomes the stage's header, length word and output.
BOOL ReplaceWithStage(CByteBuffer& buffer, u32 flags, const BYTE* output, u32 outputLength)
{
    BYTE prefix[NET_STAGE_PREFIX_LENGTH];
    // The original length is read before Clear empties the buffer. For the same reason output must
    // lie outside the buffer.
    PutPrefix(prefix, flags, buffer.GetLength(), outputLength);
    buffer.Clear();
    return buffer.Append(prefix, sizeof prefix) == sizeof prefix
        && (outputLength == 0 || buffer.Append(output, outputLength) == outputLength);
}

BOOL ReplaceWith(CByteBuffer& buffer, const BYTE* data, u32 length)
{
    buffer.Clear();
    return length == 0 || buffer.Append(data, length) == length;
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
typedef std::unique_ptr<FILE, FileCloser> FilePtr;

// Others may read the files meanwhile, but not write them.
FILE* OpenShared(LPCSTR path, const char* mode)
{
#ifdef _WIN32
    return _fsopen(path, mode, _SH_DENYWR);
#else
    return std::fopen(path, mode);
#endif
}

// The next n bytes of the file into the buffer: 1 when they were all there,
// 0 at the end of the file, -1 when it ended early or failed.
int ReadExactly(FILE* in, u32 n, CByteBuffer& buffer)
{
    const std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[n ? n : 1]);
    if (!block)
        return -1;
    const size_t got = std::fread(block.get(), 1, n, in);
    // Reading nothing means the end of the file only when something was asked for: a stage with an
    // empty output has n = 0 and must answer 1.
    if (got == 0 && n != 0 && !std::ferror(in))
        return 0;
    return got == n && (n == 0 || buffer.Append(block.get(), n) == n) ? 1 : -1;
}

// Up to blockSize plain bytes, as the encoder takes them.
int ReadPlainBlock(FILE* in, u32 blockSize, CByteBuffer& buffer)
{
    buffer.Clear();
    const std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[blockSize]);
    if (!block)
        return -1;
    const size_t got = std::fread(block.get(), 1, blockSize, in);
    if (got == 0)
        return std::ferror(in) ? -1 : 0;
    return buffer.Append(block.get(), static_cast<u32>(got)) == got ? 1 : -1;
}

// One stage output as the encoder wrote it: header, length word, bytes.
int ReadStageBlock(FILE* in, DWORD maxLength, CByteBuffer& buffer)
{
    buffer.Clear();
    // An end of file before the first byte of a prefix is the normal end after the last block and
    // passes on as 0.
    const int got = ReadExactly(in, NET_STAGE_PREFIX_LENGTH, buffer);
    if (got <= 0)
        return got;
    const u32 m = GetU32(buffer.GetData(NET_STAGE_HEADER_LENGTH));
    // Checked before the read, because ReadExactly allocates all m bytes at once.
    if (m > maxLength)
        return -1;
    // The file may not end between a prefix and its output, so a 0 from ReadExactly becomes -1
    // here.
    return ReadExactly(in, m, buffer) == 1 ? 1 : -1;
}

bool WriteBuffer(FILE* out, const CByteBuffer& buffer)
{
    const size_t n = buffer.GetLength();
    return n == 0 || std::fwrite(buffer.GetData(), 1, n, out) == n;
}
}

CNetCodec::CNetCodec(const BYTE* key, int keyBits, int encryptFlags, int compressFlags)
    : m_key(key), m_keyBits(keyBits), m_encryptFlags(encryptFlags), m_compressFlags(compressFlags)
{
}

CNetCodec::~CNetCodec() = default;

BOOL CNetCodec::SetParams(const BYTE* key, int keyBits, int encryptFlags, int compressFlags)
{
    m_key = key;
    m_keyBits = keyBits;
    m_encryptFlags = encryptFlags;
    m_compressFlags = compressFlags;
    return TRUE;
}

BOOL CNetCodec::Process(CByteBuffer& buffer, int type)
{
    if (type == NET_CODEC_ENCODE)
        return CompressStage(buffer, NET_CODEC_ENCODE) && EncryptStage(buffer, NET_CODEC_ENCODE);
    if (type == NET_CODEC_DECODE)
        return EncryptStage(buffer, NET_CODEC_DECODE) && CompressStage(buffer, NET_CODEC_DECODE);
    return FALSE;
}

BOOL CNetCodec::CompressStage(CByteBuffer& buffer, int direction)
{
    if (direction == NET_CODEC_ENCODE) {
        BYTE* packed = nullptr;
        DWORD packedLength = 0;
        // Compression switched off and compression failed leave the same way, with the buffer
        // still untouched. An empty message also goes out plain, since CopyOut refuses an empty
        // result.
        if (!m_compressFlags
            || !m_zlib.Run(buffer.GetData(), buffer.GetLength(), &packed, &packedLength, m_compressFlags | NET_CODEC_ENCODE, m_maxMessageLength))
            return PutPlainStage(buffer);
        const std::unique_ptr<BYTE[]> owner(packed);
        return ReplaceWithStage(buffer, static_cast<u32>(m_compressFlags), packed, packedLength);
    }
    if (direction != NET_CODEC_DECODE)
        return FALSE;
    NetStageHeader header;
    u32 m;
    if (!GetPrefix(buffer, &header, &m))
        return FALSE;
    buffer.Discard(NET_STAGE_PREFIX_LENGTH);
    if (header.flags == 0)
        return TRUE;
    if (buffer.GetLength() != m || header.originalLength > m_maxMessageLength)
        return FALSE;
    BYTE* plain = nullptr;
    DWORD plainLength = 0;
    // The claimed length is also the output limit: with 1000 in the header, a 1001st byte fails
    // the run, and a shorter result fails the comparison below.
    if (!m_zlib.Run(buffer.GetData(), m, &plain, &plainLength, static_cast<int>(header.flags) | NET_CODEC_DECODE, header.originalLength))
        return FALSE;
    const std::unique_ptr<BYTE[]> owner(plain);
    return plainLength == header.originalLength && ReplaceWith(buffer, plain, plainLength);
}

BOOL CNetCodec::EncryptStage(CByteBuffer& buffer, int direction)
{
    if (direction == NET_CODEC_ENCODE) {
        if (!m_encryptFlags)
            return PutPlainStage(buffer);
        const int flags = m_encryptFlags | NET_CODEC_ENCODE;
        DWORD size = 0;
        // The call without an output block obtains the size for the allocation; the second call
        // fills the block. The buffer keeps its plain bytes until both have succeeded.
        if (!m_aes.Run(m_key, m_keyBits, buffer.GetData(), buffer.GetLength(), nullptr, &size, flags))
            return FALSE;
        const std::unique_ptr<BYTE[]> cipher(new (std::nothrow) BYTE[size]);
        if (!cipher || !m_aes.Run(m_key, m_keyBits, buffer.GetData(), buffer.GetLength(), cipher.get(), &size, flags))
            return FALSE;
        return ReplaceWithStage(buffer, static_cast<u32>(m_encryptFlags), cipher.get(), size);
    }
    if (direction != NET_CODEC_DECODE)
        return FALSE;
    NetStageHeader header;
    u32 m;
    if (!GetPrefix(buffer, &header, &m))
        return FALSE;
    buffer.Discard(NET_STAGE_PREFIX_LENGTH);
    if (header.flags == 0)
        return TRUE;
    // Checked before any decrypting: an original length of 10 with m = 16 passes, 20 with m = 16
    // does not.
    if (buffer.GetLength() != m || m < header.originalLength)
        return FALSE;
    const int flags = static_cast<int>(header.flags) | NET_CODEC_DECODE;
    DWORD size = 0;
    if (!m_aes.Run(m_key, m_keyBits, buffer.GetData(), m, nullptr, &size, flags) || size == 0)
        return FALSE;
    const std::unique_ptr<BYTE[]> plain(new (std::nothrow) BYTE[size]);
    if (!plain || !m_aes.Run(m_key, m_keyBits, buffer.GetData(), m, plain.get(), &size, flags))
        return FALSE;
    // Keeps only the original length, so that padding added by the cipher does not become part of
    // the message.
    return ReplaceWith(buffer, plain.get(), header.originalLength);
}

BOOL CNetCodec::TransformFile(LPCSTR source, LPCSTR target, int blockSize, int direction)
{
    if (!source || !target || blockSize <= 0 || (direction != NET_CODEC_ENCODE && direction != NET_CODEC_DECODE))
        return FALSE;
    const FilePtr in(OpenShared(source, "rb"));
    if (!in)
        return FALSE;
    const FilePtr out(OpenShared(target, "wb"));
    if (!out)
        return FALSE;
    // The buffer holds one block at a time. Encoding 2500 bytes in blocks of 1000 with encryption
    // off writes 1020, 1020 and 520 bytes. Decoding takes each block's length from its prefix, not
    // from blockSize.
    CByteBuffer buffer;
    for (;;) {
        const int got = direction == NET_CODEC_ENCODE ? ReadPlainBlock(in.get(), static_cast<u32>(blockSize), buffer)
                                                      : ReadStageBlock(in.get(), m_maxMessageLength, buffer);
        // An empty source therefore succeeds with an empty target. The flush brings out write
        // errors still pending in the stream, which FileCloser would not report.
        if (got <= 0)
            return got == 0 && std::fflush(out.get()) == 0;
        if (!EncryptStage(buffer, direction) || !WriteBuffer(out.get(), buffer))
            return FALSE;
    }
}
