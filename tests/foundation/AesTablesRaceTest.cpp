// Its own process, so that the first use of the cipher tables is by several
// threads at once, as when the socket thread decodes while the UI thread encodes.
#include "foundation/Aes.h"

#include "TestBytes.h"

#include <doctest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST_CASE("Threads that key the cipher first at the same moment all get FIPS-197 results")
{
    const Bytes key = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
    const Bytes cipher = FromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
    const int kThreads = 8;
    std::atomic<int> waiting{kThreads};
    std::atomic<int> right{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            --waiting;
            while (waiting.load() > 0) {
            }
            CAes aes;
            BYTE out[16];
            if (aes.SetKey(key.data(), 128) && aes.EncryptBlock(plain.data(), out) && Bytes(out, out + 16) == cipher)
                ++right;
        });
    }
    for (std::thread& t : threads)
        t.join();
    CHECK(right == kThreads);
}
