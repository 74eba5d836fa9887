/*
 * Encrypts and decrypts 16-byte blocks with AES, and whole buffers block by block in ECB mode. The
 * lookup tables are computed once from field arithmetic and shared by all objects; SetKey expands
 * a key into one schedule for each direction, and the block and buffer methods pass these to
 * Encrypt and Decrypt. SetKey must have succeeded first: m_nk is 0 after a failure, and the
 * encrypting and decrypting methods then return FALSE. State words are little-endian on every
 * platform, which the tables, Load and Store all depend on.
 */
#include "foundation/Aes.h"

#include <cstring>

namespace {
// The rounds as table lookups: word c of the state is bytes 4c..4c+3 of the
// block, little-endian. te[r][x] is byte x's contribution to a column through
// SubBytes and MixColumns when it sits in row r (te[0] rotated by 8r bits);
// the last-round tables hold the S-box byte alone in row r's place.
struct AesTables {
    u32 te[4][256];
    u32 td[4][256];
    u32 teLast[4][256];
    u32 tdLast[4][256];
    BYTE sbox[256];
    BYTE inverse[256];
    u32 rcon[10];

    AesTables();
};

// The zero case is kept apart because shifting a 32-bit value by 32 is undefined.
u32 Rotl(u32 w, int bits) { return bits ? (w << bits) | (w >> (32 - bits)) : w; }

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1 (0x11B).
BYTE Times2(BYTE a) { return static_cast<BYTE>((a << 1) ^ ((a & 0x80) ? 0x1B : 0)); }

BYTE Multiply(BYTE a, BYTE b)
{
    BYTE product = 0;
    for (; b; b >>= 1, a = Times2(a))
        if (b & 1)
            product ^= a;
    return product;
}

BYTE Rotl8(BYTE b, int bits) { return static_cast<BYTE>((b << bits) | (b >> (8 - bits))); }

u32 Pack(BYTE b0, BYTE b1, BYTE b2, BYTE b3)
{
    return b0 | static_cast<u32>(b1) << 8 | static_cast<u32>(b2) << 16 | static_cast<u32>(b3) << 24;
}

AesTables::AesTables()
{
    // Powers of the generator 3 give every non-zero element and its inverse.
    BYTE power[255];
    BYTE log[256] = {};
    BYTE x = 1;
    for (int i = 0; i < 255; ++i) {
        power[i] = x;
        log[x] = static_cast<BYTE>(i);
        // x ^ 2x is 3x; 255 such steps visit each non-zero value once.
        x = static_cast<BYTE>(x ^ Times2(x));
    }
    for (int i = 0; i < 256; ++i) {
        // Inverse by logarithms: 3^(255 - n) undoes 3^n. The remainder maps 255 to 0 for i = 1,
        // and zero, which has no inverse, counts as 0, giving the S-box value 0x63.
        const BYTE inv = i ? power[(255 - log[i]) % 255] : 0;
        const BYTE s = static_cast<BYTE>(inv ^ Rotl8(inv, 1) ^ Rotl8(inv, 2) ^ Rotl8(inv, 3) ^ Rotl8(inv, 4) ^ 0x63);
        sbox[i] = s;
        inverse[s] = static_cast<BYTE>(i);
    }
    for (int i = 0; i < 256; ++i) {
        const BYTE s = sbox[i];
        const BYTE v = inverse[i];
        // The bytes are s times 2, 1, 1 and 3, the MixColumns factors for a byte in row 0. For i =
        // 0, s is 0x63, so forward is 0xA56363C6. The inverse factors are 14, 9, 13 and 11.
        const u32 forward = Pack(Times2(s), s, s, static_cast<BYTE>(Times2(s) ^ s));
        const u32 backward = Pack(Multiply(v, 14), Multiply(v, 9), Multiply(v, 13), Multiply(v, 11));
        for (int r = 0; r < 4; ++r) {
            te[r][i] = Rotl(forward, 8 * r);
            td[r][i] = Rotl(backward, 8 * r);
            teLast[r][i] = static_cast<u32>(s) << (8 * r);
            tdLast[r][i] = static_cast<u32>(v) << (8 * r);
        }
    }
    BYTE c = 1;
    // Doubling in the field gives 1, 2, 4 and so on up to 0x80, then 0x1B and 0x36; ten are
    // enough, as a 4-word key uses the most.
    for (u32& r : rcon) {
        r = c;
        c = Times2(c);
    }
}

const AesTables& Tables()
{
    static const AesTables tables; // initialised once, thread-safely
    return tables;
}

inline u32 Load(const BYTE* p)
{
    u32 w;
    std::memcpy(&w, p, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap32(w);
#endif
    return w;
}

inline void Store(BYTE* p, u32 w)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap32(w);
#endif
    std::memcpy(p, &w, 4);
}

inline u32 B0(u32 w) { return w & 0xFF; }
inline u32 B1(u32 w) { return (w >> 8) & 0xFF; }
inline u32 B2(u32 w) { return (w >> 16) & 0xFF; }
inline u32 B3(u32 w) { return w >> 24; }

// Row r of column c comes from column c + r (ShiftRows).
inline void Encrypt(const AesTables& t, const u32* rk, int rounds, const BYTE* in, BYTE* out)
{
    // The whole block is read before anything is stored, so in and out may be the same buffer.
    u32 s0 = Load(in) ^ rk[0], s1 = Load(in + 4) ^ rk[1], s2 = Load(in + 8) ^ rk[2], s3 = Load(in + 12) ^ rk[3];
    for (int r = 1; r < rounds; ++r) {
        rk += 4;
        const u32 t0 = t.te[0][B0(s0)] ^ t.te[1][B1(s1)] ^ t.te[2][B2(s2)] ^ t.te[3][B3(s3)] ^ rk[0];
        const u32 t1 = t.te[0][B0(s1)] ^ t.te[1][B1(s2)] ^ t.te[2][B2(s3)] ^ t.te[3][B3(s0)] ^ rk[1];
        const u32 t2 = t.te[0][B0(s2)] ^ t.te[1][B1(s3)] ^ t.te[2][B2(s0)] ^ t.te[3][B3(s1)] ^ rk[2];
        const u32 t3 = t.te[0][B0(s3)] ^ t.te[1][B1(s0)] ^ t.te[2][B2(s1)] ^ t.te[3][B3(s2)] ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    // The last round leaves out MixColumns, so it uses the tables that hold only the substituted
    // byte.
    Store(out, t.teLast[0][B0(s0)] ^ t.teLast[1][B1(s1)] ^ t.teLast[2][B2(s2)] ^ t.teLast[3][B3(s3)] ^ rk[0]);
    Store(out + 4, t.teLast[0][B0(s1)] ^ t.teLast[1][B1(s2)] ^ t.teLast[2][B2(s3)] ^ t.teLast[3][B3(s0)] ^ rk[1]);
    Store(out + 8, t.teLast[0][B0(s2)] ^ t.teLast[1][B1(s3)] ^ t.teLast[2][B2(s0)] ^ t.teLast[3][B3(s1)] ^ rk[2]);
    Store(out + 12, t.teLast[0][B0(s3)] ^ t.teLast[1][B1(s0)] ^ t.teLast[2][B2(s1)] ^ t.teLast[3][B3(s2)] ^ rk[3]);
}

// Row r of column c comes from column c - r (InvShiftRows).
inline void Decrypt(const AesTables& t, const u32* rk, int rounds, const BYTE* in, BYTE* out)
{
    // Has the same shape as Encrypt because the td tables include InvMixColumns; that works only
    // with round keys prepared the way SetKey does it.
    u32 s0 = Load(in) ^ rk[0], s1 = Load(in + 4) ^ rk[1], s2 = Load(in + 8) ^ rk[2], s3 = Load(in + 12) ^ rk[3];
    for (int r = 1; r < rounds; ++r) {
        rk += 4;
        const u32 t0 = t.td[0][B0(s0)] ^ t.td[1][B1(s3)] ^ t.td[2][B2(s2)] ^ t.td[3][B3(s1)] ^ rk[0];
        const u32 t1 = t.td[0][B0(s1)] ^ t.td[1][B1(s0)] ^ t.td[2][B2(s3)] ^ t.td[3][B3(s2)] ^ rk[1];
        const u32 t2 = t.td[0][B0(s2)] ^ t.td[1][B1(s1)] ^ t.td[2][B2(s0)] ^ t.td[3][B3(s3)] ^ rk[2];
        const u32 t3 = t.td[0][B0(s3)] ^ t.td[1][B1(s2)] ^ t.td[2][B2(s1)] ^ t.td[3][B3(s0)] ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    Store(out, t.tdLast[0][B0(s0)] ^ t.tdLast[1][B1(s3)] ^ t.tdLast[2][B2(s2)] ^ t.tdLast[3][B3(s1)] ^ rk[0]);
    Store(out + 4, t.tdLast[0][B0(s1)] ^ t.tdLast[1][B1(s0)] ^ t.tdLast[2][B2(s3)] ^ t.tdLast[3][B3(s2)] ^ rk[1]);
    Store(out + 8, t.tdLast[0][B0(s2)] ^ t.tdLast[1][B1(s1)] ^ t.tdLast[2][B2(s0)] ^ t.tdLast[3][B3(s3)] ^ rk[2]);
    Store(out + 12, t.tdLast[0][B0(s3)] ^ t.tdLast[1][B1(s2)] ^ t.tdLast[2][B2(s1)] ^ t.tdLast[3][B3(s0)] ^ rk[3]);
}

u32 SubWord(const AesTables& t, u32 w)
{
    return Pack(t.sbox[B0(w)], t.sbox[B1(w)], t.sbox[B2(w)], t.sbox[B3(w)]);
}

// InvMixColumns alone: the inverse tables undo the S-box that is applied first.
u32 InvMixColumn(const AesTables& t, u32 w)
{
    return t.td[0][t.sbox[B0(w)]] ^ t.td[1][t.sbox[B1(w)]] ^ t.td[2][t.sbox[B2(w)]] ^ t.td[3][t.sbox[B3(w)]];
}

// Accepts a count up to 31 bits short of a standard size: 104 counts as a 4-word key, while 130
// fits no range and gives 0.
int KeyWords(int keyBits)
{
    if (keyBits >= 97 && keyBits <= 128)
        return 4;
    if (keyBits >= 161 && keyBits <= 192)
        return 6;
    if (keyBits >= 225 && keyBits <= 256)
        return 8;
    return 0;
}
}

void CAes::BuildTables() { Tables(); }

BOOL CAes::SetKey(const BYTE* key, int keyBits)
{
    // Cleared first and set last, so that a refused key leaves the object without a key rather
    // than with the earlier one.
    m_nk = 0;
    const int nk = KeyWords(keyBits);
    if (!key || !nk)
        return FALSE;
    BuildTables();
    const AesTables& t = Tables();
    const int rounds = nk + 6;
    const int words = 4 * (rounds + 1);
    u32* w = m_encryptKeys;
    // Reads all 4 * nk bytes whatever keyBits says: for 104 bits the buffer must still hold 16
    // bytes.
    for (int i = 0; i < nk; ++i)
        w[i] = Load(key + 4 * i);
    for (int i = nk; i < words; ++i) {
        // Each word is the one nk places back XORed with the previous word. The first of each
        // group of nk has that previous word rotated, substituted and given a round constant;
        // rotating left by 24 turns bytes b0 b1 b2 b3 into b1 b2 b3 b0. An 8-word key adds a
        // substitution halfway through the group.
        u32 temp = w[i - 1];
        if (i % nk == 0)
            temp = SubWord(t, Rotl(temp, 24)) ^ t.rcon[i / nk - 1];
        else if (nk > 6 && i % nk == 4)
            temp = SubWord(t, temp);
        w[i] = w[i - nk] ^ temp;
    }
    // Round keys for decryption in the order they are used: the last round
    // key first, InvMixColumns applied to all but the first and the last.
    u32* d = m_decryptKeys;
    for (int round = 0; round <= rounds; ++round) {
        const u32* source = w + 4 * (rounds - round);
        for (int j = 0; j < 4; ++j)
            d[4 * round + j] = (round == 0 || round == rounds) ? source[j] : InvMixColumn(t, source[j]);
    }
    m_nk = nk;
    return TRUE;
}

BOOL CAes::EncryptBlock(const BYTE* in, BYTE* out) const
{
    if (!m_nk || !in || !out)
        return FALSE;
    Encrypt(Tables(), m_encryptKeys, m_nk + 6, in, out);
    return TRUE;
}

BOOL CAes::DecryptBlock(const BYTE* in, BYTE* out) const
{
    if (!m_nk || !in || !out)
        return FALSE;
    Decrypt(Tables(), m_decryptKeys, m_nk + 6, in, out);
    return TRUE;
}

BOOL CAes::CheckEcb(const BYTE* data, DWORD length, const BYTE* out, const DWORD* outLength, DWORD written) const
{
    // The length limit keeps rounding up to a block from overflowing 32 bits. A null out is a size
    // query, so the capacity is compared only when there is a buffer.
    if (!m_nk || !outLength || (!data && length) || length > 0xFFFFFFFFu - 16)
        return FALSE;
    return !out || *outLength >= written;
}

BOOL CAes::EncryptEcb(const BYTE* data, DWORD length, BYTE* out, DWORD* outLength) const
{
    const DWORD total = length <= 0xFFFFFFFFu - 16 ? EcbLength(length) : 0;
    if (!CheckEcb(data, length, out, outLength, total))
        return FALSE;
    *outLength = total;
    if (!out)
        return TRUE;
    const AesTables& t = Tables();
    const int rounds = m_nk + 6;
    const DWORD whole = length - length % 16;
    for (DWORD i = 0; i < whole; i += 16)
        Encrypt(t, m_encryptKeys, rounds, data + i, out + i);
    // This block is written even when nothing is left over: 20 bytes become 32, with 12 zeros
    // filling the last block, and 32 become 48. The zeros do not record the length, so the caller
    // has to keep it.
    BYTE last[16] = {};
    if (length > whole)
        std::memcpy(last, data + whole, length - whole);
    Encrypt(t, m_encryptKeys, rounds, last, out + whole);
    return TRUE;
}

BOOL CAes::DecryptEcb(const BYTE* data, DWORD length, BYTE* out, DWORD* outLength) const
{
    // The bytes that will be stored, rounded up without an added block: 20 give 32, and 32 stay
    // 32.
    const DWORD written = length <= 0xFFFFFFFFu - 16 ? (length + 15) / 16 * 16 : 0;
    if (!CheckEcb(data, length, out, outLength, written))
        return FALSE;
    *outLength = EcbLength(length);
    if (!out)
        return TRUE;
    const AesTables& t = Tables();
    const int rounds = m_nk + 6;
    const DWORD whole = length - length % 16;
    for (DWORD i = 0; i < whole; i += 16)
        Decrypt(t, m_decryptKeys, rounds, data + i, out + i);
    if (length > whole) {
        BYTE last[16] = {};
        std::memcpy(last, data + whole, length - whole);
        Decrypt(t, m_decryptKeys, rounds, last, out + whole);
    }
    return TRUE;
}
