/*
 * Exercises the two streams through the COM interface they share. CheckOnlySequentialStream
 * verifies the common identity rules, then each test follows the position or fill level from call
 * to call, so the order of reads and writes matters.
 */
#include "foundation/ByteArrayWriteStream.h"
#include "foundation/MemoryReadStream.h"

#include <doctest.h>

#include <cstring>

namespace {
// IStream's id: a different interface that neither stream may answer.
const IID kOtherIid = {0x0000000c, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

void CheckOnlySequentialStream(ISequentialStream* stream)
{
    // Starts non-null so that the failed query must visibly clear it.
    void* object = &object;
    CHECK(stream->QueryInterface(kOtherIid, &object) == E_NOINTERFACE);
    CHECK(object == nullptr);
    CHECK(stream->QueryInterface(IID_ISequentialStream, &object) == S_OK);
    CHECK(object == stream);
    // The count stays at 1 through AddRef and Release: the streams are locals here, and releasing
    // must not delete them.
    CHECK(stream->AddRef() == 1);
    CHECK(stream->AddRef() == 1);
    CHECK(stream->Release() == 1);
}
}

TEST_CASE("The memory read stream hands out its block piece by piece")
{
    const BYTE data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    CMemoryReadStream read(data, sizeof data);
    ISequentialStream* stream = &read;
    CheckOnlySequentialStream(stream);

    BYTE piece[8] = {};
    ULONG got = 99;
    CHECK(stream->Read(piece, 4, &got) == S_OK);
    CHECK(got == 4);
    CHECK(std::memcmp(piece, data, 4) == 0);
    // Six bytes are left of the eight asked for. With no count to report that, the result is
    // S_FALSE; the short read further down has a count and returns S_OK.
    CHECK(stream->Read(piece, 8, nullptr) == S_FALSE); // no count asked for, still advances
    CHECK(stream->Read(piece, 8, &got) == S_OK);
    CHECK(got == 0);
    CHECK(stream->Write(data, 1, &got) == E_ACCESSDENIED);
    CHECK(got == 0);

    CMemoryReadStream partial(data, sizeof data);
    partial.Read(piece, 7, &got);
    CHECK(partial.Read(piece, 8, &got) == S_OK);
    CHECK(got == 3);
    CHECK(std::memcmp(piece, data + 7, 3) == 0);
}

TEST_CASE("The byte array write stream appends up to its limit")
{
    CByteArray array;
    CByteArrayWriteStream write(array, 10);
    ISequentialStream* stream = &write;
    CheckOnlySequentialStream(stream);

    const BYTE data[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    ULONG done = 0;
    CHECK(stream->Write(data, 6, &done) == S_OK);
    CHECK(done == 6);
    // Reaches the limit exactly, 6 + 4 = 10, which is still allowed.
    CHECK(stream->Write(data, 4, &done) == S_OK);
    REQUIRE(array.GetSize() == 10);
    CHECK(std::memcmp(array.GetData(), data, 6) == 0);
    CHECK(std::memcmp(array.GetData() + 6, data, 4) == 0);

    CHECK(stream->Write(data, 1, &done) == STG_E_MEDIUMFULL);
    CHECK(done == 0);
    CHECK(array.GetSize() == 10);
    // Added to 10 in 32 bits this length wraps to 9, which would pass a simple comparison with the
    // limit.
    CHECK(stream->Write(data, 0xFFFFFFFFu, &done) == STG_E_MEDIUMFULL);
    CHECK(stream->Write(data, 0, &done) == S_OK);

    BYTE piece[4];
    done = 5;
    CHECK(stream->Read(piece, 4, &done) == E_ACCESSDENIED);
    CHECK(done == 0);
}
