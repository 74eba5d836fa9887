// CAesCodec::Run with any flags, key bits, length and out capacity. The out
// block is exactly its capacity on the heap, so that any write past it is
// caught. The call must succeed exactly when its inputs allow, change nothing
// when it fails, and agree with OpenSSL's AES-ECB on the zero-padded input.
#include "foundation/AesCodec.h"

#include <openssl/evp.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
const int kFlagChoices[] = {NET_CODEC_AES | NET_CODEC_ENCODE, NET_CODEC_AES | NET_CODEC_DECODE, NET_CODEC_AES,
    NET_CODEC_ENCODE, NET_CODEC_DECODE, NET_CODEC_ZLIB | NET_CODEC_DECODE, 0, NET_CODEC_AES | NET_CODEC_ENCODE | 0x8000};

int KeyBytes(int bits)
{
    if (bits >= 97 && bits <= 128)
        return 16;
    if (bits >= 161 && bits <= 192)
        return 24;
    if (bits >= 225 && bits <= 256)
        return 32;
    return 0;
}

// OpenSSL's ECB over whole blocks, without padding of its own.
std::vector<BYTE> Reference(const BYTE* key, int keyBytes, const std::vector<BYTE>& in, bool encrypt)
{
    const EVP_CIPHER* cipher = keyBytes == 16 ? EVP_aes_128_ecb() : keyBytes == 24 ? EVP_aes_192_ecb() : EVP_aes_256_ecb();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::vector<BYTE> out(in.size() + 16);
    int n = 0;
    if (!ctx || !EVP_CipherInit_ex(ctx, cipher, nullptr, key, nullptr, encrypt ? 1 : 0) || !EVP_CIPHER_CTX_set_padding(ctx, 0)
        || !EVP_CipherUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size())))
        std::abort();
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<size_t>(n));
    return out;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const int flags = kFlagChoices[data[0] % 8];
    const int bits = data[1] + ((data[2] & 1) << 8) - 4; // -4 to 507
    const bool nullKey = (data[2] & 2) != 0;
    const bool nullOut = (data[2] & 4) != 0;
    const unsigned capacityChoice = data[3];
    data += 4;
    size -= 4;
    BYTE key[32] = {};
    const size_t keyTaken = size < sizeof key ? size : sizeof key;
    std::memcpy(key, data, keyTaken);
    data += keyTaken;
    size -= keyTaken;
    const DWORD length = static_cast<DWORD>(size);

    const bool encrypt = (flags & NET_CODEC_ENCODE) != 0;
    const DWORD reported = length - length % 16 + 16;
    const DWORD written = encrypt ? reported : (length + 15) / 16 * 16;
    // Mostly near what the call writes, sometimes any small size.
    const long nearWritten = static_cast<long>(written) + static_cast<long>(capacityChoice % 64) - 32;
    const DWORD capacity = (capacityChoice & 0x80) ? capacityChoice & 0x7F : static_cast<DWORD>(nearWritten < 0 ? 0 : nearWritten);
    const int keyBytes = nullKey ? 0 : KeyBytes(bits);
    const bool direction = (flags & (NET_CODEC_ENCODE | NET_CODEC_DECODE)) != 0;
    const bool allowed = (flags & NET_CODEC_AES) && keyBytes && direction && (nullOut || capacity >= written);

    BYTE* out = nullOut ? nullptr : static_cast<BYTE*>(std::malloc(capacity ? capacity : 1));
    if (out)
        std::memset(out, 0xA5, capacity);
    DWORD n = capacity;
    CAesCodec codec;
    const BOOL ok = codec.Run(nullKey ? nullptr : key, bits, length ? data : nullptr, length, out, &n, flags);
    if (static_cast<bool>(ok) != allowed)
        std::abort();
    if (!ok) {
        for (DWORD i = 0; out && i < capacity; ++i)
            if (out[i] != 0xA5)
                std::abort();
        if (n != capacity)
            std::abort();
    } else if (n != reported) {
        std::abort();
    } else if (out) {
        std::vector<BYTE> padded(data, data + length);
        padded.resize(encrypt ? reported : written);
        const std::vector<BYTE> expected = Reference(key, keyBytes, padded, encrypt);
        if (expected.size() != (encrypt ? reported : written) || std::memcmp(out, expected.data(), expected.size()) != 0)
            std::abort();
    }
    std::free(out);
    return 0;
}
