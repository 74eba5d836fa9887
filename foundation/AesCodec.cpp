/*
 * Checks the flags, builds a key schedule for this one call and passes the buffer to ECB; with
 * both direction flags set, encoding wins.
 */
#include "foundation/AesCodec.h"

#include "foundation/Aes.h"

BOOL CAesCodec::Run(const BYTE* key, int keyBits, const BYTE* data, DWORD length, BYTE* out, DWORD* outLength, int flags)
{
    if (!(flags & NET_CODEC_AES))
        return FALSE;
    CAes aes;
    if (!aes.SetKey(key, keyBits))
        return FALSE;
    if (flags & NET_CODEC_ENCODE)
        return aes.EncryptEcb(data, length, out, outLength);
    if (flags & NET_CODEC_DECODE)
        return aes.DecryptEcb(data, length, out, outLength);
    return FALSE;
}
