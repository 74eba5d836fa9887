// CRC-32 per frame (table built per frame, as the frame code does) and on
// 1 MiB, beside zlib's crc32; Base64 encode and decode.
#include "foundation/Base64.h"
#include "foundation/Crc32.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {
std::vector<BYTE> RandomBytes(size_t n)
{
    // A fixed seed, so that this code and zlib checksum the same bytes in every run.
    std::mt19937 rng(5);
    std::vector<BYTE> v(n);
    for (BYTE& b : v)
        b = static_cast<BYTE>(rng());
    return v;
}

void CrcFrameWithTable(benchmark::State& state)
{
    const auto data = RandomBytes(4000);
    for (auto _ : state) {
        CCrc32 crc; // builds its table, as every frame does
        // DoNotOptimize keeps the compiler from dropping a checksum nobody reads.
        benchmark::DoNotOptimize(crc.Compute(data.data(), 4000));
    }
    state.SetBytesProcessed(state.iterations() * 4000);
}

void CrcMiB(benchmark::State& state)
{
    const auto data = RandomBytes(1 << 20);
    // Built once outside the loop, so unlike the frame case this measures the checksum alone,
    // without the table.
    CCrc32 crc;
    for (auto _ : state)
        benchmark::DoNotOptimize(crc.Compute(data.data(), static_cast<DWORD>(data.size())));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}

void ZlibCrcFrame(benchmark::State& state)
{
    const auto data = RandomBytes(4000);
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, data.data(), 4000));
    state.SetBytesProcessed(state.iterations() * 4000);
}

void ZlibCrcMiB(benchmark::State& state)
{
    const auto data = RandomBytes(1 << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, data.data(), static_cast<uInt>(data.size())));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}

CByteArray RandomArray(size_t n)
{
    const auto v = RandomBytes(n);
    CByteArray a;
    // The size is set first, so that the copy below has elements to write into.
    a.SetSize(static_cast<INT_PTR>(n));
    std::copy(v.begin(), v.end(), a.GetData());
    return a;
}

void Base64EncodeText(benchmark::State& state)
{
    const CByteArray in = RandomArray(64 * 1024);
    CBase64 b64;
    for (auto _ : state) {
        // A new string for each pass, so the cost of creating and releasing the result is part of
        // the time.
        CString out;
        b64.Encode(in, out);
        benchmark::DoNotOptimize(out.GetLength());
    }
    // Counts the 65,536 raw bytes, not the longer text, which is at least 87,384 characters with
    // standard padding (21,846 groups of four).
    state.SetBytesProcessed(state.iterations() * in.GetSize());
}

void Base64DecodeText(benchmark::State& state)
{
    const CByteArray in = RandomArray(64 * 1024);
    CBase64 b64;
    CString text;
    // Encoded once before timing starts, so the loop measures decoding only.
    b64.Encode(in, text);
    for (auto _ : state) {
        CByteArray out;
        b64.Decode(text, out);
        benchmark::DoNotOptimize(out.GetSize());
    }
    // Raw bytes again rather than text length, so the decode rate compares directly with the
    // encode rate.
    state.SetBytesProcessed(state.iterations() * in.GetSize());
}
}

// Each CRC case is followed by zlib's on the same size, so the pairs stand together in the report.
BENCHMARK(CrcFrameWithTable);
BENCHMARK(ZlibCrcFrame);
BENCHMARK(CrcMiB);
BENCHMARK(ZlibCrcMiB);
BENCHMARK(Base64EncodeText);
BENCHMARK(Base64DecodeText);
