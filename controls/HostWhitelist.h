// The hall's advert host whitelist: 64-byte records, each one host name
// NUL-padded to 64 bytes and enciphered with AES-ECB under the whitelist key
// (a 128-byte key table used with 128 key bits). A trailing piece shorter
// than a record is ignored. Portable.
#pragma once

#include "afx/AfxString.h"
#include "afx/AfxStringList.h"
#include "afx/afxtypes.h"

#include <cstddef>

enum {
    WHITELIST_RECORD_SIZE = 64,
    WHITELIST_KEY_TABLE_SIZE = 128,
    WHITELIST_KEY_BITS = 128,
};

// The host of one record: the deciphered text up to its first NUL (all 64
// bytes when there is none), lower-cased. FALSE when the record cannot be
// deciphered (no key).
BOOL DecipherWhitelistRecord(const BYTE* keyTable, const BYTE* record, CString& host);

// Reads up to size bytes into buffer; the count read (fewer at the end).
typedef size_t (*WhitelistReadFn)(void* source, BYTE* buffer, size_t size);

// Reads records one by one until a read gives fewer than a record's bytes and
// appends the host of each to hosts; returns the list's count. Stops at the
// first record that cannot be deciphered.
INT_PTR ReadWhitelist(const BYTE* keyTable, WhitelistReadFn read, void* source, CStringList& hosts);
