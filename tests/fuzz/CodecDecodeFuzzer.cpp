// The codec's decode path over received payloads. Three shapes of input:
// the payload as received (with and without a key); a payload enciphered here
// around the input, so that the compress stage and zlib see chosen bytes the
// cipher would otherwise scramble; and a record encoded with both stages,
// which must decode back unchanged.
#include "foundation/NetCodec.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
const BYTE kKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
const DWORD kMaxMessage = 1u << 20;

void Fill(CByteBuffer& buffer, const uint8_t* data, size_t size)
{
    buffer.Clear();
    if (size && buffer.Append(data, static_cast<u32>(size)) != size)
        std::abort();
}

// A decoded message is never longer than the input or the message limit.
void Decode(CByteBuffer& buffer, const BYTE* key)
{
    const u32 inputLength = buffer.GetLength();
    CNetCodec codec(key, 128, NET_CODEC_AES, 0);
    codec.SetMaxMessageLength(kMaxMessage);
    if (codec.Process(buffer, NET_CODEC_DECODE) && buffer.GetLength() > inputLength && buffer.GetLength() > kMaxMessage)
        std::abort();
}

void DecodeReceived(const uint8_t* data, size_t size)
{
    CByteBuffer buffer;
    Fill(buffer, data, size);
    Decode(buffer, kKey);
    Fill(buffer, data, size);
    Decode(buffer, nullptr);
}

void DecodeChosenPlainText(const uint8_t* data, size_t size)
{
    CByteBuffer buffer;
    Fill(buffer, data, size);
    CNetCodec codec(kKey, 128, NET_CODEC_AES, 0);
    if (!codec.EncryptStage(buffer, NET_CODEC_ENCODE))
        std::abort();
    Decode(buffer, kKey);
}

void RoundTrip(const uint8_t* data, size_t size)
{
    CByteBuffer buffer;
    Fill(buffer, data, size);
    CNetCodec codec(kKey, 128, NET_CODEC_AES, NET_CODEC_ZLIB);
    codec.SetMaxMessageLength(kMaxMessage);
    if (!codec.Process(buffer, NET_CODEC_ENCODE) || !codec.Process(buffer, NET_CODEC_DECODE))
        std::abort();
    if (buffer.GetLength() != size || (size && std::memcmp(buffer.GetData(), data, size) != 0))
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t shape = data[0] % 3;
    ++data;
    --size;
    if (shape == 0)
        DecodeReceived(data, size);
    else if (shape == 1)
        DecodeChosenPlainText(data, size);
    else
        RoundTrip(data, size);
    return 0;
}
