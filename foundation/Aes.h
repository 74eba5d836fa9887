// AES (FIPS-197) on 16-byte blocks with 128-, 192- or 256-bit keys, and ECB
// over whole buffers ending in a zero-padded block. The round tables are
// computed once per process, on first use, safely from any thread.
#pragma once

#include "afx/afxtypes.h"

class CAes {
public:
    CAes() = default;

    // Key bits 97-128 take the AES-128 schedule over the first 16 key bytes,
    // 161-192 AES-192 over 24, 225-256 AES-256 over 32. FALSE, leaving no key,
    // for a null key or any other bit count.
    virtual BOOL SetKey(const BYTE* key, int keyBits);
    // One block; in and out may be the same. FALSE when no key is set.
    virtual BOOL EncryptBlock(const BYTE* in, BYTE* out) const;
    virtual BOOL DecryptBlock(const BYTE* in, BYTE* out) const;

    // Both set *outLength to EcbLength(length). With out null that is all.
    // Otherwise *outLength is the capacity of out on entry: EncryptEcb
    // enciphers the whole blocks and then the remaining 0 to 15 bytes padded
    // with zeros (EcbLength bytes written); DecryptEcb deciphers the whole
    // blocks and a partial last block zero-filled (length rounded up to 16
    // written). FALSE, writing nothing and leaving *outLength, without a key,
    // for null data with a length, a length whose output passes 4 GiB, or a
    // capacity short of what would be written. out may equal data.
    BOOL EncryptEcb(const BYTE* data, DWORD length, BYTE* out, DWORD* outLength) const;
    BOOL DecryptEcb(const BYTE* data, DWORD length, BYTE* out, DWORD* outLength) const;

    // length - length % 16 + 16: one block more than the whole blocks.
    static DWORD EcbLength(DWORD length) { return length - length % 16 + 16; }

private:
    static void BuildTables();
    BOOL CheckEcb(const BYTE* data, DWORD length, const BYTE* out, const DWORD* outLength, DWORD written) const;

    int m_nk = 0; // key words: 4, 6 or 8; 0 without a key
    u32 m_encryptKeys[60];
    u32 m_decryptKeys[60]; // equivalent inverse cipher, in the order they are used
};
