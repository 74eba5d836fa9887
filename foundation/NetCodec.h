// The two stages a message record passes before it is cut into chunks, and
// in reverse after the chunks of a received message are joined: compress
// (zlib), then encrypt (AES-ECB). Each stage puts a NetStageHeader and a u32
// length in front of its output. Made on the stack for each message.
#pragma once

#include "afx/afxtypes.h"
#include "foundation/AesCodec.h"
#include "foundation/ByteBuffer.h"
#include "foundation/NetCodecFlags.h"
#include "foundation/ZlibCodec.h"

// On the wire as four u32 little-endian words, followed by the u32 length m
// of the stage's output and its m bytes.
struct NetStageHeader {
    u32 flags;          // NET_CODEC_AES or NET_CODEC_ZLIB as applied, 0 when not applied
    u32 originalLength; // bytes that went into the stage
    u32 reserved1;
    u32 reserved2;
};

const u32 NET_STAGE_HEADER_LENGTH = 16;
// Header and length word.
const u32 NET_STAGE_PREFIX_LENGTH = NET_STAGE_HEADER_LENGTH + 4;

class CNetCodec {
public:
    // The key is not copied: it must outlive the codec. encryptFlags is 0 or
    // NET_CODEC_AES, compressFlags 0 or NET_CODEC_ZLIB.
    CNetCodec(const BYTE* key, int keyBits, int encryptFlags, int compressFlags);
    virtual ~CNetCodec();
    CNetCodec(const CNetCodec&) = delete;
    CNetCodec& operator=(const CNetCodec&) = delete;

    // type NET_CODEC_ENCODE: compress stage, then encrypt stage; type
    // NET_CODEC_DECODE: the reverse. FALSE for any other type or as soon as a
    // stage fails; the buffer's contents are then undefined.
    virtual BOOL Process(CByteBuffer& buffer, int type);
    virtual BOOL SetParams(const BYTE* key, int keyBits, int encryptFlags, int compressFlags);
    // Encoding never fails for want of compression: the stage is then marked
    // not applied. Decoding fails on any length that does not add up and on
    // an inflated length other than the header's original length.
    virtual BOOL CompressStage(CByteBuffer& buffer, int direction);
    // Encoding fails without a usable key; decoding fails when the cipher
    // text is not exactly the rest of the buffer or is shorter than the
    // original length.
    virtual BOOL EncryptStage(CByteBuffer& buffer, int direction);
    // Runs the encrypt stage over a file: encoding reads blockSize bytes at a
    // time and writes each block's stage output; decoding reads those stage
    // outputs back and writes the plain blocks. FALSE when a file cannot be
    // opened or a block fails.
    virtual BOOL TransformFile(LPCSTR source, LPCSTR target, int blockSize, int direction);

    // Largest inflated message (default NET_DEFAULT_MAX_MESSAGE_LENGTH); a
    // compress header that claims more fails to decode.
    void SetMaxMessageLength(DWORD length) { m_maxMessageLength = length; }
    DWORD GetMaxMessageLength() const { return m_maxMessageLength; }

private:
    const BYTE* m_key;
    int m_keyBits;
    int m_encryptFlags;
    int m_compressFlags;
    CZlibCodec m_zlib;
    CAesCodec m_aes;
    DWORD m_maxMessageLength = NET_DEFAULT_MAX_MESSAGE_LENGTH;
};
