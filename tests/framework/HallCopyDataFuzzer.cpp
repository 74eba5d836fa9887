// The hall's WM_COPYDATA payloads as any process could send them: the first
// byte picks the code, the rest is the payload. Whatever is taken holds at
// least the code's minimum and a buffer the cipher sized; an exit notice is
// read only from what was taken.
#include "framework/HallCopyData.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
void Require(bool holds)
{
    if (!holds)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const DWORD code = data[0] % 16;
    const size_t length = size - 1;
    // An exact copy, so a read past the payload is caught.
    std::unique_ptr<BYTE[]> payload(new BYTE[length ? length : 1]);
    std::memcpy(payload.get(), data + 1, length);
    CHallPayload taken;
    if (!taken.Decipher(code, length ? payload.get() : nullptr, static_cast<DWORD>(length)))
        return 0;
    const int minimum = HallPayloadMinimum(code);
    Require(minimum >= 0 && taken.Length() >= static_cast<DWORD>(minimum));
    Require(taken.Capacity() == length - length % 16 + 16);
    // The zero tail past the hall's bytes.
    for (DWORD i = (static_cast<DWORD>(length) + 15) / 16 * 16; i < taken.Capacity(); ++i)
        Require(taken.Data()[i] == 0);
    PlayerExitNotice notice;
    if (code == COPYDATA_PLAYER_EXITED)
        Require(ReadPlayerExitNotice(taken.Data(), taken.Length(), &notice));
    return 0;
}
