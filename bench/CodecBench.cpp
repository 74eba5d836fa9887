// AES-128-ECB of CAes on 4000-byte blocks beside OpenSSL's EVP aes-128-ecb in
// its three code paths (tables, vector permute, AES-NI), and the codec's
// encode and decode per message with the client's settings (AES-128, no
// compression). OpenSSL chooses its path from OPENSSL_ia32cap once per
// process, so each OpenSSL form is measured in a child run of this program.
#include "foundation/Aes.h"
#include "foundation/NetCodec.h"

#include <openssl/evp.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {
const BYTE kKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
// A multiple of the 16-byte AES block (250 blocks), so ECB can encrypt it whole with padding off.
const size_t kBlock = 4000;

std::vector<BYTE> RandomBytes(size_t n)
{
    // The fixed seed gives the parent and each child run the same input bytes.
    std::mt19937 rng(9);
    std::vector<BYTE> v(n);
    for (BYTE& b : v)
        b = static_cast<BYTE>(rng());
    return v;
}

// MB/s (10^6 bytes) of bytesPerCall: the median of five timed runs of at
// least 0.3 s each, after a warm-up.
double Rate(const std::function<void()>& call, size_t bytesPerCall)
{
    typedef std::chrono::steady_clock Clock;
    for (int i = 0; i < 100; ++i)
        call();
    std::vector<double> rates;
    for (int trial = 0; trial < 5; ++trial) {
        long calls = 0;
        const Clock::time_point start = Clock::now();
        double seconds = 0;
        // The clock is read once per 64 calls, so that reading it adds little to the time of short
        // calls. A trial therefore ends on a whole batch, at or just past 0.3 s.
        do {
            for (int i = 0; i < 64; ++i)
                call();
            calls += 64;
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        } while (seconds < 0.3);
        // For example, 6400 calls of 4000 bytes in 0.32 s are 25.6 million bytes, or 80 MB/s.
        rates.push_back(static_cast<double>(calls) * static_cast<double>(bytesPerCall) / seconds / 1e6);
    }
    std::sort(rates.begin(), rates.end());
    return rates[2];
}

double CAesRate()
{
    const std::vector<BYTE> in = RandomBytes(kBlock);
    std::vector<BYTE> out(kBlock + 16);
    CAes aes;
    aes.SetKey(kKey, 128);
    return Rate(
        [&] {
            // Set again before each call, because EncryptEcb gets its address and a value changed
            // by one call would otherwise carry over to the next.
            DWORD n = static_cast<DWORD>(out.size());
            aes.EncryptEcb(in.data(), kBlock, out.data(), &n);
        },
        kBlock);
}

double OpenSslRate()
{
    const std::vector<BYTE> in = RandomBytes(kBlock);
    std::vector<BYTE> out(kBlock + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // The key is expanded here once, outside the timed calls. With padding off and whole blocks as
    // input, no bytes stay buffered between updates, so one context serves all the calls without a
    // final step. A failed setup gives a rate of 0.
    if (!ctx || !EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, kKey, nullptr) || !EVP_CIPHER_CTX_set_padding(ctx, 0))
        return 0;
    const double rate = Rate(
        [&] {
            int n = 0;
            EVP_EncryptUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(kBlock));
        },
        kBlock);
    EVP_CIPHER_CTX_free(ctx);
    return rate;
}

// The OpenSSL figure of a child run with the given capability mask (empty: none).
double OpenSslRateWith(const char* mask)
{
    char self[4096];
    // readlink adds no terminator, so one byte of the buffer is kept back for it.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 0;
    self[n] = '\0';
    // The variable is read when the child's OpenSSL starts, so it has to be in the child's
    // environment. The quotes keep the shell from expanding the leading ~. An empty mask removes
    // the variable, so that a value inherited from the caller cannot limit the unmasked form.
    std::string command = mask[0] ? std::string("OPENSSL_ia32cap='") + mask + "' " : std::string("env -u OPENSSL_ia32cap ");
    command += std::string("'") + self + "' --openssl-child";
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return 0;
    double rate = 0;
    // The child prints a single number; if none can be read, the rate is 0 and the table shows a
    // ratio of 0.
    if (std::fscanf(child, "%lf", &rate) != 1)
        rate = 0;
    pclose(child);
    return rate;
}

double CodecRate(size_t messageLength, bool encode)
{
    const std::vector<BYTE> message = RandomBytes(messageLength);
    CByteBuffer buffer;
    std::vector<BYTE> payload;
    {
        // One untimed encode produces the payload that the decode runs take as input.
        CNetCodec codec(kKey, 128, NET_CODEC_AES, 0);
        buffer.Append(message.data(), static_cast<u32>(message.size()));
        codec.Process(buffer, NET_CODEC_ENCODE);
        payload.assign(buffer.GetData(), buffer.GetData() + buffer.GetLength());
    }
    const std::vector<BYTE>& input = encode ? message : payload;
    return Rate(
        [&] {
            // A new codec for each message, so its construction, key setup included, counts in the
            // time, as do the buffer's clearing and refilling.
            CNetCodec codec(kKey, 128, NET_CODEC_AES, 0);
            // Process leaves its result in this same buffer, so the last output must go before the
            // next input is appended.
            buffer.Clear();
            buffer.Append(input.data(), static_cast<u32>(input.size()));
            codec.Process(buffer, encode ? NET_CODEC_ENCODE : NET_CODEC_DECODE);
        },
        messageLength);
}

void PrintCipherTable()
{
    struct Form {
        const char* name;
        const char* mask;
    } forms[] = {
        {"OpenSSL EVP, tables (AES-NI, SSSE3 masked)", "~0x200020200000000"},
        {"OpenSSL EVP, vector permute (AES-NI masked)", "~0x200000200000000"},
        {"OpenSSL EVP, AES-NI", ""},
    };
    const double ours = CAesRate();
    std::printf("AES-128-ECB encrypt, 4000-byte blocks       MB/s    CAes / it\n");
    std::printf("%-44s %8.1f\n", "CAes", ours);
    double rates[3];
    for (int i = 0; i < 3; ++i) {
        // The rates keep the order of forms: the targets below read index 0 as the table path and
        // index 1 as vector permute, so reordering the forms would change what they test.
        rates[i] = OpenSslRateWith(forms[i].mask);
        std::printf("%-44s %8.1f    %6.3f\n", forms[i].name, rates[i], rates[i] > 0 ? ours / rates[i] : 0.0);
    }
    // For example, 300 MB/s against 400 for vector permute is a ratio of 0.75 and meets the
    // target, since 300 * 1.5 = 450 is at least 400.
    std::printf("targets: at least the table path (>= 1.0): %s; within 1.5x of vector permute (>= 0.667): %s\n",
        ours >= rates[0] ? "met" : "NOT met", ours * 1.5 >= rates[1] ? "met" : "NOT met");
}

void PrintCodecTable()
{
    std::printf("\nCNetCodec, AES-128 and no compression        MB/s of message bytes\n");
    for (size_t length : {size_t(4000), size_t(64 * 1024)}) {
        std::printf("encode, %6zu-byte message                  %8.1f\n", length, CodecRate(length, true));
        std::printf("decode, %6zu-byte message                  %8.1f\n", length, CodecRate(length, false));
    }
}
}

int main(int argc, char** argv)
{
    // Child mode prints the bare number and leaves before the tables, because the parent's fscanf
    // expects a number first. It also keeps a child from starting children of its own.
    if (argc > 1 && std::strcmp(argv[1], "--openssl-child") == 0) {
        std::printf("%.3f\n", OpenSslRate());
        return 0;
    }
    // Other arguments (the benchmark runner passes its own) are ignored.
    PrintCipherTable();
    PrintCodecTable();
    return 0;
}
