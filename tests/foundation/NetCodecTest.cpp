/*
 * Builds payloads with the codec and by hand and checks that each route agrees on the bytes. A
 * payload is two nested stages, each a header of five little-endian words followed by data: the
 * inner stage holds the record, plain or deflated, and the outer stage holds the inner one, plain
 * or enciphered. Encode and Decode run a fresh codec through one buffer, which Process rewrites in
 * place. Stage and Encipher assemble the same layout without the codec, so that single header
 * fields can be falsified before decoding.
 */
#include "foundation/Aes.h"
#include "foundation/NetCodec.h"

#include "TestBytes.h"

#include <doctest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// The 128-bit key shared by the helpers and tests; code that passes it by data() must state the
// bit count separately, since the pointer carries no length.
const Bytes kKey = FromHex("2b7e151628aed2a6abf7158809cf4f3c");

CByteBuffer& Fill(CByteBuffer& buffer, const Bytes& bytes)
{
    // Clearing first lets tests reuse one buffer across calls, whatever an earlier Process left in
    // it.
    buffer.Clear();
    // data() of an empty vector may be null, so an empty input stops at the cleared buffer.
    if (!bytes.empty())
        REQUIRE(buffer.Append(bytes.data(), static_cast<u32>(bytes.size())) == bytes.size());
    return buffer;
}

Bytes Contents(const CByteBuffer& buffer) { return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength()); }

void PutWord(Bytes& b, u32 v)
{
    // Low byte first whatever the host's byte order: 0x100 becomes 00 01 00 00.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// The top byte is widened to unsigned before its shift; promoted to a plain int, a byte of 0x80 or
// more would be shifted into the sign bit. The caller must ensure that at + 3 lies inside b.
u32 Word(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<u32>(b[at + 3]) << 24; }

// A stage as it travels: {flags, original, 0, 0}, m, then the bytes.
Bytes Stage(u32 flags, u32 original, const Bytes& bytes, u32 m)
{
    Bytes out;
    PutWord(out, flags);
    PutWord(out, original);
    PutWord(out, 0);
    PutWord(out, 0);
    // m is written as given and not measured, so a test can announce a length that differs from
    // the bytes that follow.
    PutWord(out, m);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

// The honest form: m is the true count of the bytes appended.
Bytes Stage(u32 flags, u32 original, const Bytes& bytes) { return Stage(flags, original, bytes, static_cast<u32>(bytes.size())); }

Bytes Encode(const Bytes& record, int encryptFlags, int compressFlags, const BYTE* key = kKey.data())
{
    CNetCodec codec(key, 128, encryptFlags, compressFlags);
    CByteBuffer buffer;
    REQUIRE(codec.Process(Fill(buffer, record), NET_CODEC_ENCODE));
    return Contents(buffer);
}

bool Decode(const Bytes& payload, Bytes* record = nullptr, const BYTE* key = kKey.data(), int keyBits = 128)
{
    // The codec is set up for the cipher and no compression, yet the tests also decode plain and
    // compressed payloads with it: the flags in each header choose the work, not these arguments.
    CNetCodec codec(key, keyBits, NET_CODEC_AES, 0);
    CByteBuffer buffer;
    const bool ok = codec.Process(Fill(buffer, payload), NET_CODEC_DECODE);
    // The record is handed over only on success; after a failure the caller's vector keeps its old
    // content.
    if (ok && record)
        *record = Contents(buffer);
    return ok;
}

// The outer stage enciphered under kKey around the given plain text.
Bytes Encipher(const Bytes& plain, u32 original)
{
    CAes aes;
    REQUIRE(aes.SetKey(kKey.data(), 128));
    // ECB output is a whole number of 16-byte blocks, so the buffer is sized from the rounded
    // length: 88 bytes of plain text need 96.
    Bytes cipher(CAes::EcbLength(static_cast<DWORD>(plain.size())));
    DWORD n = static_cast<DWORD>(cipher.size());
    REQUIRE(aes.EncryptEcb(plain.data(), static_cast<DWORD>(plain.size()), cipher.data(), &n));
    // The stage states the length before padding as original and the cipher length as m, which is
    // how a reader can drop the padding again.
    return Stage(NET_CODEC_AES, original, cipher);
}

Bytes Encipher(const Bytes& plain) { return Encipher(plain, static_cast<u32>(plain.size())); }

Bytes Compressible(size_t n)
{
    Bytes out(n);
    // An 11-byte phrase repeated end to end, which deflate shrinks well once n is large.
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<BYTE>("seat plate "[i % 11]);
    return out;
}

void WriteFile(const std::string& path, const Bytes& data)
{
    // Binary mode matters on Windows, where text mode would insert a byte before each 0x0A of
    // random data.
    FILE* f = std::fopen(path.c_str(), "wb");
    REQUIRE(f);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

Bytes ReadFile(const std::string& path)
{
    Bytes out;
    FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened reads as empty, so callers who need content must check the
    // size.
    if (!f)
        return out;
    BYTE piece[4096];
    for (size_t n; (n = std::fread(piece, 1, sizeof piece, f)) > 0;)
        out.insert(out.end(), piece, piece + n);
    std::fclose(f);
    return out;
}

Bytes SyncFlushStream(const Bytes& in)
{
    z_stream z = {};
    REQUIRE(deflateInit(&z, 6) == Z_OK);
    // deflateBound covers the data; the extra 64 bytes leave room for the empty block a sync flush
    // appends, so that one deflate call takes all of the input.
    Bytes out(deflateBound(&z, static_cast<uLong>(in.size())) + 64);
    z.next_in = const_cast<BYTE*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    REQUIRE(deflate(&z, Z_SYNC_FLUSH) == Z_OK);
    out.resize(z.total_out);
    // Frees the state of a stream that was deliberately left unfinished. zlib reports that as a
    // data error, hence no check of the result.
    deflateEnd(&z);
    return out;
}
}

TEST_CASE("A 68-byte record enciphered and not compressed")
{
    const Bytes record = RandomBytes(68, 21);
    const Bytes payload = Encode(record, NET_CODEC_AES, 0);
    // 68 bytes plus the inner header make 88, padded to 96 for the cipher; the outer header adds
    // 20, giving 116.
    REQUIRE(payload.size() == 20 + 96);
    CHECK(Word(payload, 0) == 0x100);
    CHECK(Word(payload, 4) == 88);
    CHECK(Word(payload, 8) == 0);
    CHECK(Word(payload, 12) == 0);
    CHECK(Word(payload, 16) == 96);

    CAes aes;
    REQUIRE(aes.SetKey(kKey.data(), 128));
    Bytes plain(96);
    DWORD n = 96;
    REQUIRE(aes.DecryptEcb(payload.data() + 20, 96, plain.data(), &n));
    // Rebuilds the inner stage by hand: 20 + 68 = 88 bytes, with 8 zeros added to reach the cipher
    // length. Comparing it whole also pins the value of the padding.
    Bytes expected = Stage(0, 68, record);
    expected.resize(96); // zero padding
    CHECK(plain == expected);

    Bytes back;
    REQUIRE(Decode(payload, &back));
    CHECK(back == record);
}

TEST_CASE("Both stages off: the record follows the two headers unchanged")
{
    const Bytes record = RandomBytes(40, 22);
    const Bytes payload = Encode(record, 0, 0);
    // The inner stage is 20 + 40 = 60 bytes, and the outer header states 60 both as original and
    // as m, for 80 bytes in all.
    CHECK(payload == Stage(0, 60, Stage(0, 40, record)));
    Bytes back;
    REQUIRE(Decode(payload, &back));
    CHECK(back == record);
}

TEST_CASE("Every combination of stages round-trips")
{
    for (int encrypt : {0, int(NET_CODEC_AES)}) {
        for (int compress : {0, int(NET_CODEC_ZLIB)}) {
            // Zero checks that an empty record still travels as a stage with nothing in it; the
            // other sizes run from less than a header to far more than one.
            for (size_t n : {size_t(0), size_t(1), size_t(68), size_t(4000), size_t(100000)}) {
                CAPTURE(encrypt);
                CAPTURE(compress);
                CAPTURE(n);
                const Bytes record = Compressible(n);
                const Bytes payload = Encode(record, encrypt, compress);
                Bytes back;
                REQUIRE(Decode(payload, &back));
                CHECK(back == record);
                if (!encrypt) {
                    // A compressible record goes compressed; nothing does not.
                    const u32 applied = Word(payload, 20);
                    CHECK(applied == (compress && n > 0 ? u32(NET_CODEC_ZLIB) : 0u));
                    // Two headers cost 40 bytes and deflate has overhead of its own, so a one-byte
                    // record goes out marked compressed although it grew. A saving is expected
                    // only from 4000 bytes up.
                    if (applied && n >= 4000)
                        CHECK(payload.size() < n);
                }
            }
        }
    }
}

TEST_CASE("A compressed stage that another zlib made with sync flush decodes")
{
    const Bytes record = Compressible(30000);
    // 30000 is the inflated length; the stage's own length word counts the deflated bytes.
    const Bytes inner = Stage(NET_CODEC_ZLIB, 30000, SyncFlushStream(record));
    Bytes back;
    REQUIRE(Decode(Encipher(inner), &back));
    CHECK(back == record);
    REQUIRE(Decode(Stage(0, static_cast<u32>(inner.size()), inner), &back));
    CHECK(back == record);
}

TEST_CASE("Encoding sends the record uncompressed when compressing fails")
{
    const Bytes record = RandomBytes(3000, 23);
    CNetCodec codec(kKey.data(), 128, 0, NET_CODEC_ZLIB);
    codec.SetMaxMessageLength(1000); // no room for the compressed form
    CByteBuffer buffer;
    REQUIRE(codec.Process(Fill(buffer, record), NET_CODEC_ENCODE));
    // The fallback marks the stage 0 and keeps the record as it is, so the outer stage holds 20 +
    // 3000 = 3020 bytes. The limit of 1000 stops the compressing but not the sending.
    CHECK(Contents(buffer) == Stage(0, 3020, Stage(0, 3000, record)));

    // A cipher flag given in the compression argument selects no compressor, and takes the same
    // fallback. The outer stage is plain here, so the inner flags can be read at offset 20.
    CNetCodec wrongFlag(kKey.data(), 128, 0, NET_CODEC_AES);
    REQUIRE(wrongFlag.Process(Fill(buffer, record), NET_CODEC_ENCODE));
    CHECK(Word(Contents(buffer), 20) == 0);
}

TEST_CASE("Payloads that do not add up fail to decode")
{
    const Bytes record = RandomBytes(68, 24);
    const Bytes good = Encode(record, NET_CODEC_AES, 0);
    const Bytes inner = Stage(0, 68, record);
    const Bytes compressed = Stage(NET_CODEC_ZLIB, 30000, SyncFlushStream(Compressible(30000)));
    Bytes oneShort = good;
    oneShort[16] = 95; // the length word one less than the bytes that follow
    Bytes oneLong = good;
    oneLong[16] = 97;
    Bytes tooLong = good;
    tooLong[4] = 97; // an original length above the cipher text's
    // Ten bytes behind a header, later enciphered with an original length of 10: after decryption
    // only 10 bytes count, fewer than the 20 a header takes.
    Bytes plainShort = Stage(0, 10, Bytes(10, 0x42));
    Bytes zlibShort = compressed;
    zlibShort.pop_back();
    Bytes zlibWrongLength = compressed;
    // 30000 is 0x7530, so flipping the lowest bit claims 30001 bytes for a stream that inflates to
    // 30000.
    zlibWrongLength[4] ^= 1; // the inflated length is not the original's
    Bytes notZlib = compressed;
    notZlib[0] = 0x00;
    notZlib[1] = 0x01; // marked with the cipher's flag

    struct Case {
        const char* name;
        Bytes payload;
    } cases[] = {
        {"length word one short", oneShort},
        {"length word one long", oneLong},
        {"original longer than the cipher text", tooLong},
        {"inner stage shorter than its header", Encipher(plainShort, 10)},
        {"plain inner stage shorter than its header", Stage(0, 10, Bytes(10, 0))},
        {"compressed stage one byte short", Encipher(zlibShort)},
        {"inflated length other than the original", Encipher(zlibWrongLength)},
        {"compress stage marked with another algorithm", Encipher(notZlib)},
        {"corrupt zlib data", Encipher(Stage(NET_CODEC_ZLIB, 68, Bytes(40, 0x55)))},
        {"claims more than the message limit", Encipher(Stage(NET_CODEC_ZLIB, NET_DEFAULT_MAX_MESSAGE_LENGTH + 1, SyncFlushStream(Compressible(10))))},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK_FALSE(Decode(c.payload));
    }
    // The undamaged sources must still decode, otherwise the refusals above could come from a
    // fault common to all cases.
    CHECK(Decode(good));
    CHECK(Decode(Encipher(compressed)));

    // Every cut of a good payload, the empty one included, is too short for
    // a header or for its length words.
    for (size_t n = 0; n < good.size(); ++n) {
        CAPTURE(n);
        CHECK_FALSE(Decode(Bytes(good.begin(), good.begin() + static_cast<long>(n))));
    }
    // Here both length words claim 20 bytes while 0 to 19 follow, so the outer header is whole and
    // its claim is what fails.
    for (size_t n = 0; n < 20; ++n)
        CHECK_FALSE(Decode(Stage(0, 20, Bytes(n, 0), 20)));
}

TEST_CASE("A message marked enciphered fails to decode without a usable key")
{
    const Bytes payload = Encode(RandomBytes(68, 25), NET_CODEC_AES, 0);
    CHECK_FALSE(Decode(payload, nullptr, nullptr));
    // 128 is the length that fits the key; none of these is an AES key size, and the message must
    // fail, not pass through undeciphered.
    for (int bits : {0, 64, 129, 257})
        CHECK_FALSE(Decode(payload, nullptr, kKey.data(), bits));
    CNetCodec noKey(nullptr, 0, NET_CODEC_AES, 0);
    CByteBuffer buffer;
    // Encoding fails as well: a codec asked to encipher does not fall back to plain text, unlike
    // one whose compressing fails.
    CHECK_FALSE(noKey.Process(Fill(buffer, RandomBytes(68, 26)), NET_CODEC_ENCODE));
}

TEST_CASE("A small zlib bomb is refused within the limit")
{
    const Bytes zeros(16u << 20, 0);
    const Bytes stream = SyncFlushStream(zeros);
    REQUIRE(stream.size() < 64 * 1024);
    // 1000 and 4 MiB understate the 16 MiB that the stream yields, while the last claim is true,
    // so there the refusal must come from the message limit.
    for (u32 claimed : {u32(1000), u32(4u << 20), u32(16u << 20)}) {
        CAPTURE(claimed);
        CHECK_FALSE(Decode(Encipher(Stage(NET_CODEC_ZLIB, claimed, stream))));
    }
    CNetCodec small(kKey.data(), 128, NET_CODEC_AES, 0);
    small.SetMaxMessageLength(1 << 20);
    CByteBuffer buffer;
    const Bytes fits = SyncFlushStream(Bytes(1 << 20, 0));
    // The limit is inclusive: exactly 1 MiB passes, and the stream one byte longer below fails
    // although its claimed length is true.
    CHECK(small.Process(Fill(buffer, Encipher(Stage(NET_CODEC_ZLIB, 1 << 20, fits))), NET_CODEC_DECODE));
    CHECK(buffer.GetLength() == 1u << 20);
    const Bytes over = SyncFlushStream(Bytes((1 << 20) + 1, 0));
    CHECK_FALSE(small.Process(Fill(buffer, Encipher(Stage(NET_CODEC_ZLIB, (1 << 20) + 1, over))), NET_CODEC_DECODE));
}

TEST_CASE("Only the two directions are processed")
{
    CNetCodec codec(kKey.data(), 128, NET_CODEC_AES, 0);
    CByteBuffer buffer;
    // A stage flag such as the cipher's is no direction by itself, even though the codec was built
    // with it.
    for (int type : {0, 3, int(NET_CODEC_AES), -1})
        CHECK_FALSE(codec.Process(Fill(buffer, RandomBytes(10, 27)), type));
}

TEST_CASE("A file enciphered block by block reads back")
{
    const std::string base = HostPath(RILO_TEST_OUTPUT "/codec-transform");
    const std::string plainPath = base + ".plain", codedPath = base + ".coded", backPath = base + ".back";
    // At a block size of 4000 these 10000 bytes leave a remainder of 2000, which covers a last
    // block that is not full.
    const Bytes data = RandomBytes(10000, 28);
    WriteFile(plainPath, data);

    CNetCodec codec(kKey.data(), 128, NET_CODEC_AES, 0);
    REQUIRE(codec.TransformFile(plainPath.c_str(), codedPath.c_str(), 4000, NET_CODEC_ENCODE));
    REQUIRE(codec.TransformFile(codedPath.c_str(), backPath.c_str(), 4000, NET_CODEC_DECODE));
    CHECK(ReadFile(backPath) == data);

    CHECK_FALSE(codec.TransformFile((base + ".missing").c_str(), backPath.c_str(), 4000, NET_CODEC_ENCODE));
    CHECK_FALSE(codec.TransformFile(plainPath.c_str(), codedPath.c_str(), 0, NET_CODEC_ENCODE));
    CHECK_FALSE(codec.TransformFile(plainPath.c_str(), codedPath.c_str(), 4000, 3));
    // Neither a plain file nor an enciphered one cut short reads back.
    CHECK_FALSE(codec.TransformFile(plainPath.c_str(), backPath.c_str(), 4000, NET_CODEC_DECODE));
    const std::string cutPath = base + ".cut";
    const Bytes coded = ReadFile(codedPath);
    // Two refused calls above named this file as their output. More than one header's worth of
    // bytes shows it still has content; an empty file would make the cut below meaningless.
    REQUIRE(coded.size() > 20);
    WriteFile(cutPath, Bytes(coded.begin(), coded.end() - 1));
    CHECK_FALSE(codec.TransformFile(cutPath.c_str(), backPath.c_str(), 4000, NET_CODEC_DECODE));
    for (const std::string& p : {plainPath, codedPath, backPath, cutPath})
        std::remove(p.c_str());
}
