/*
 * Turns enciphered fixed-size records into lower-cased host names. ReadWhitelist pulls one record
 * at a time through the caller's read function and hands it to DecipherWhitelistRecord.
 */
#include "controls/HostWhitelist.h"

#include "foundation/AesCodec.h"

BOOL DecipherWhitelistRecord(const BYTE* keyTable, const BYTE* record, CString& host)
{
    // One byte more than a record, always zero: a record without a NUL still ends.
    BYTE plain[WHITELIST_RECORD_SIZE + 1] = {};
    DWORD plainLength = WHITELIST_RECORD_SIZE;
    CAesCodec codec;
    if (!codec.Run(keyTable, WHITELIST_KEY_BITS, record, WHITELIST_RECORD_SIZE, plain, &plainLength,
            NET_CODEC_AES | NET_CODEC_DECODE))
        return FALSE;
    host = reinterpret_cast<const char*>(plain);
    host.MakeLower();
    return TRUE;
}

INT_PTR ReadWhitelist(const BYTE* keyTable, WhitelistReadFn read, void* source, CStringList& hosts)
{
    BYTE record[WHITELIST_RECORD_SIZE];
    while (read(source, record, sizeof record) == sizeof record) {
        CString host;
        // Hosts appended before a failure stay in the list.
        if (!DecipherWhitelistRecord(keyTable, record, host) || !hosts.AddTail(host))
            break;
    }
    // The count includes hosts that were in the list before the call.
    return hosts.GetCount();
}
