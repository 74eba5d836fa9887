/*
 * Checks a payload's code and length, deciphers it under the shared hall key into a buffer that
 * the object owns, and reads the exit notice from such bytes. The codec runs twice, first for the
 * size and then for the data. The members change only after the second run succeeds, so a failure
 * leaves the object cleared.
 */
#include "framework/HallCopyData.h"

#include "foundation/AesCodec.h"
#include "framework/HallRecords.h"
#include "framework/RecordIO.h"
#include "framework/SharedValues.h"

#include <cstring>
#include <new>

int HallPayloadMinimum(DWORD code)
{
    switch (code) {
    case COPYDATA_ENTER_INFO:
    case COPYDATA_PLAYER_DETAILS:
    case COPYDATA_GAME_DEFINED:
        return 0;
    case COPYDATA_WATCHER_ENTER:
        return PLAYER_RECORD_SIZE;
    case COPYDATA_PLAYER_EXITED:
        return PLAYER_EXIT_NOTICE_SIZE;
    case COPYDATA_QUERY_ANSWER:
        return HALL_QUERY_ANSWER_SIZE;
    default:
        return -1;
    }
}

void CHallPayload::Clear()
{
    delete[] m_data;
    m_data = nullptr;
    m_length = 0;
    m_capacity = 0;
}

BOOL CHallPayload::Decipher(DWORD code, const void* payload, DWORD length)
{
    Clear();
    const int minimum = HallPayloadMinimum(code);
    // The code is tested first: -1 cast to DWORD would be a huge minimum. An empty payload passes
    // only where the minimum is 0, and may then be null.
    if (minimum < 0 || length < static_cast<DWORD>(minimum) || (length && !payload))
        return FALSE;
    const BYTE* key = GetSharedValues().hallKey;
    const BYTE* in = static_cast<const BYTE*>(payload);
    CAesCodec codec;
    DWORD capacity = 0;
    if (!codec.Run(key, SHARED_KEY_BITS, in, length, nullptr, &capacity, NET_CODEC_AES | NET_CODEC_DECODE))
        return FALSE;
    BYTE* data = new (std::nothrow) BYTE[capacity]();
    if (!data)
        return FALSE;
    // Passes the buffer's size in; the codec may change it, so the capacity is kept apart.
    DWORD written = capacity;
    if (!codec.Run(key, SHARED_KEY_BITS, in, length, data, &written, NET_CODEC_AES | NET_CODEC_DECODE)) {
        delete[] data;
        return FALSE;
    }
    m_data = data;
    // The hall's length, not the rounded one, so that handlers do not take padding for data.
    m_length = length;
    m_capacity = capacity;
    return TRUE;
}

BOOL ReadPlayerExitNotice(const BYTE* bytes, size_t length, PlayerExitNotice* notice)
{
    if (!bytes || length < PLAYER_EXIT_NOTICE_SIZE)
        return FALSE;
    CRecordReader io(bytes);
    io(notice->hallWindow);
    io(notice->userId);
    io(notice->tableNo);
    io(notice->chairNo);
    return TRUE;
}
