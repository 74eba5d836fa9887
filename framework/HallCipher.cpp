/*
 * Runs the AES codec twice under the shared hall key: first without an output buffer to learn the
 * size, then into the array once it has that size.
 */
#include "framework/HallCipher.h"

#include "foundation/AesCodec.h"
#include "framework/SharedValues.h"

BOOL DecipherHallData(const BYTE* payload, DWORD length, CByteArray& out)
{
    out.RemoveAll();
    CAesCodec codec;
    const BYTE* key = GetSharedValues().hallKey;
    DWORD size = 0;
    if (!codec.Run(key, SHARED_KEY_BITS, payload, length, nullptr, &size, NET_CODEC_AES | NET_CODEC_DECODE) ||
        !out.SetSize(size))
        return FALSE;
    // A failed run may have written part of the text, so the array is emptied.
    if (!codec.Run(key, SHARED_KEY_BITS, payload, length, out.GetData(), &size, NET_CODEC_AES | NET_CODEC_DECODE)) {
        out.RemoveAll();
        return FALSE;
    }
    return TRUE;
}
