/*
 * Turns messages into wire frames and received frames back into messages. Outgoing, a record is
 * encoded by the codec, cut into a chunk list, and its chunks are taken one at a time by ReadChunk
 * and wrapped by BuildNetFrame. Incoming, CheckNetFrame verifies one frame, and DecodeNetMessage
 * takes a source record followed by a chunk list, joins the chunks, decodes them and hands out
 * heap records. Apart from one CRC table the functions share no state; buffers belong to the
 * caller, and allocation failures come back as return values.
 */
#include "foundation/net/NetWire.h"

#include "foundation/Crc32.h"
#include "foundation/Log.h"
#include "foundation/NetCodec.h"

#include <cstring>
#include <new>

namespace {
// Both offsets count from the frame header, after the length word, and must match the places of
// crcFlag and crc (words 2 and 3) in the header tables below.
const u32 kCrcFlagOffset = 8;
const u32 kCrcOffset = 12;

// One table for the process, built on first use (thread-safe since C++11).
const CCrc32& CrcTable()
{
    static CCrc32 crc;
    return crc;
}

// Same seed and final complement as in CheckNetFrame; the two must stay equal or no frame with a
// CRC would pass.
DWORD FrameCrc(const BYTE* data, u32 length)
{
    DWORD value = 0xFFFFFFFF;
    CrcTable().Update(data, length, &value);
    return ~value;
}

BYTE* NewBlock(u32 n) { return new (std::nothrow) BYTE[n]; }
}

BOOL AppendGrowing(CByteBuffer* buffer, const void* data, u32 n)
{
    if (n == 0)
        return TRUE;
    const u32 length = buffer->GetLength();
    // Tested by subtraction, because length + n could wrap and make need look small.
    if (n > 0xFFFFFFFFu - length)
        return FALSE;
    const u32 need = length + n;
    if (buffer->GetCapacity() < need) {
        // With capacity 1024, length 1000 and n 100, need is 1100 and 2048 is reserved. A capacity
        // too large to double falls back to need.
        const u32 doubled = buffer->GetCapacity() <= 0x7FFFFFFFu ? buffer->GetCapacity() * 2 : need;
        // When memory is too short for the doubled size, the exact size is still tried before
        // giving up.
        if (!buffer->Reserve(doubled > need ? doubled : need) && !buffer->Reserve(need))
            return FALSE;
    }
    return buffer->Append(data, n) == n;
}

void ReadFrameHeader(const BYTE* b, NetFrameHeader* h)
{
    // The order of this table is the wire order: word i lies at byte 4 * i, so messageSerial, word
    // 6, is read from byte 24. WriteFrameHeader must list the fields in the same order.
    u32* words[] = {&h->type, &h->chunkSerial, &h->crcFlag, &h->crc, &h->reserved16, &h->reserved20,
        &h->messageSerial, &h->chunkIndex, &h->lastChunk, &h->reserved36, &h->replyExpected,
        &h->reserved44, &h->reserved48};
    for (u32 i = 0; i < 13; ++i)
        *words[i] = GetU32(b + 4 * i);
}

void WriteFrameHeader(BYTE* b, const NetFrameHeader& h)
{
    const u32 words[] = {h.type, h.chunkSerial, h.crcFlag, h.crc, h.reserved16, h.reserved20,
        h.messageSerial, h.chunkIndex, h.lastChunk, h.reserved36, h.replyExpected, h.reserved44,
        h.reserved48};
    for (u32 i = 0; i < 13; ++i)
        PutU32(b + 4 * i, words[i]);
}

void ReadSourceInfo(const BYTE* b, NetSourceInfo* info)
{
    info->socket = GetU32(b);
    info->serial = GetU32(b + 4);
    info->replyExpected = GetU32(b + 8);
    info->connectionId = static_cast<LONG>(GetU32(b + 12));
    info->reserved[0] = GetU32(b + 16);
    info->reserved[1] = GetU32(b + 20);
}

void WriteSourceInfo(BYTE* b, const NetSourceInfo& info)
{
    PutU32(b, info.socket);
    PutU32(b + 4, info.serial);
    PutU32(b + 8, info.replyExpected);
    PutU32(b + 12, static_cast<u32>(info.connectionId));
    PutU32(b + 16, info.reserved[0]);
    PutU32(b + 20, info.reserved[1]);
}

void FreeNetMessage(NetMessage* message)
{
    if (!message)
        return;
    // Nulling the pointer makes a second call on the same record harmless; the record itself is
    // left to its owner.
    delete[] message->data;
    message->data = nullptr;
}

LONG CopyNetMessage(NetMessage* target, const NetMessage* source)
{
    std::memcpy(target->header, source->header, sizeof target->header);
    target->length = source->length;
    // The target's former data pointer is overwritten, not freed, so a filled target has to go
    // through FreeNetMessage first.
    target->data = nullptr;
    if (source->length <= 0 || !source->data)
        return target->length;
    target->data = NewBlock(static_cast<u32>(source->length));
    if (!target->data) {
        target->length = 0;
        return -1;
    }
    std::memcpy(target->data, source->data, static_cast<size_t>(source->length));
    return target->length;
}

BOOL IsValidFrameLength(u32 length, int maxChunk)
{
    // With maxChunk 4000 this admits 57 to 4056, and 24. A length of 24 passes here but
    // CheckNetFrame refuses it, being below 56.
    return length == NET_SHORT_FRAME_LENGTH ||
        (length > NET_FRAME_OVERHEAD && length <= static_cast<u32>(maxChunk) + NET_FRAME_OVERHEAD);
}

BOOL BuildNetFrame(CByteBuffer* out, const BYTE* chunk, u32 n, const NetFrameHeader& header, BOOL crc)
{
    BYTE head[4 + NET_FRAME_OVERHEAD];
    NetFrameHeader h = header;
    h.crcFlag = 0;
    h.crc = 0;
    // A chunk of 100 bytes gives L = 156 and 160 bytes in out, as L does not count its own word.
    PutU32(head, NET_FRAME_OVERHEAD + n);
    WriteFrameHeader(head + 4, h);
    PutU32(head + 4 + NET_FRAME_HEADER_LENGTH, n);
    const u32 start = out->GetLength();
    if (!AppendGrowing(out, head, sizeof head) || !AppendGrowing(out, chunk, n))
        return FALSE;
    if (crc) {
        // Fetched only after both appends, since growing may move the buffer. The frame starts at
        // start, as out may already hold earlier frames.
        BYTE* frame = out->GetData(start);
        // The CRC is taken while flag and field are still 0; setting the flag first would change
        // the sum the receiver computes.
        PutU32(frame + 4 + kCrcOffset, FrameCrc(frame, out->GetLength() - start));
        PutU32(frame + 4 + kCrcFlagOffset, 1);
    }
    return TRUE;
}

BOOL CheckNetFrame(BYTE* frame, u32 length)
{
    // The minimum is tested first: it keeps the header reads inside the frame and the subtraction
    // from wrapping.
    if (length < NET_FRAME_OVERHEAD || GetU32(frame + NET_FRAME_HEADER_LENGTH) != length - NET_FRAME_OVERHEAD)
        return FALSE;
    if (GetU32(frame + kCrcFlagOffset) == 0)
        return TRUE;
    const u32 stored = GetU32(frame + kCrcOffset);
    // Restores the zeros BuildNetFrame summed over. The stored value must be read before this.
    PutU32(frame + kCrcFlagOffset, 0);
    PutU32(frame + kCrcOffset, 0);
    // The CRC covers the length word in front of the frame as well.
    BYTE lengthWord[4];
    PutU32(lengthWord, length);
    DWORD value = 0xFFFFFFFF;
    CrcTable().Update(lengthWord, 4, &value);
    CrcTable().Update(frame, length, &value);
    return ~value == stored;
}

int SplitIntoChunks(CByteBuffer* source, CByteBuffer* target, int maximum)
{
    target->Clear();
    if (maximum <= 0)
        return 0;
    const u32 max = static_cast<u32>(maximum);
    int count = 0;
    const u32 length = source->GetLength();
    // Each chunk costs a 4-byte length word: 9000 bytes at a maximum of 4000 make chunks of 4000,
    // 4000 and 1000, a list of 9012 bytes. The total is kept in 64 bits so that it can be compared
    // with the u32 limit.
    const unsigned long long listLength = length + 4ull * ((length + max - 1) / max);
    if (listLength > 0xFFFFFFFFull || (listLength > target->GetCapacity() && !target->Reserve(static_cast<u32>(listLength))))
        return 0;
    for (u32 at = 0; at < length;) {
        const u32 n = length - at > max ? max : length - at;
        BYTE word[4];
        PutU32(word, n);
        if (target->Append(word, 4) != 4 || target->Append(source->GetData(at), n) != n) {
            target->Clear();
            return 0;
        }
        at += n;
        ++count;
    }
    // Consumed only on success; after a failed append the source is intact and the target empty.
    // An empty source returns 0, the same value as a failure.
    source->Clear();
    return count;
}

int JoinChunkList(const BYTE* list, u32 length, CByteBuffer* target, int maximum)
{
    target->Clear();
    if (length > target->GetCapacity())
        target->Reserve(length); // the joined bytes are fewer than the list's
    int count = 0;
    u32 at = 0;
    LONG n = 0;
    // A remainder of 4 bytes or less cannot hold a length word and data, so it ends the list
    // without an error. The checks below keep at from passing length, so the subtraction cannot
    // wrap.
    while (length - at > 4) {
        n = static_cast<LONG>(GetU32(list + at));
        at += 4;
        if (n > maximum) {
            LogPrintf("packet length error! len = %ld", static_cast<long>(n));
            return 0;
        }
        // A length word above 0x7FFFFFFF turns negative as a LONG and is caught here, before it is
        // used as a size.
        if (n < 0 || static_cast<u32>(n) > length - at ||
            (n > 0 && target->Append(list + at, static_cast<u32>(n)) != static_cast<u32>(n))) {
            LogPrintf("packet decompose error! len = %ld", static_cast<long>(n));
            return 0;
        }
        at += static_cast<u32>(n);
        ++count;
    }
    return count;
}

int JoinChunks(CByteBuffer* source, CByteBuffer* target, int maximum)
{
    return JoinChunkList(source->GetData(), source->GetLength(), target, maximum);
}

BOOL ReadChunk(const CByteBuffer& list, u32* offset, const BYTE** chunk, u32* n, BOOL* last)
{
    const u32 length = list.GetLength();
    // Uses the same end rule as JoinChunkList, which also lets the size test below subtract 4
    // without wrapping. *offset moves only on success.
    if (*offset > length || length - *offset <= 4)
        return FALSE;
    const u32 size = GetU32(list.GetData(*offset));
    if (size > length - *offset - 4)
        return FALSE;
    *chunk = list.GetData(*offset + 4);
    *n = size;
    *offset += 4 + size;
    *last = length - *offset <= 4;
    return TRUE;
}

BOOL EncodeNetRecord(const NetMessage& message, const NetCodecParams& codec, CByteBuffer* payload)
{
    payload->Clear();
    if (message.length < 0 || (message.length > 0 && !message.data))
        return FALSE;
    BYTE head[NET_MESSAGE_HEADER_LENGTH + 4];
    for (int i = 0; i < 6; ++i)
        PutU32(head + 4 * i, message.header[i]);
    PutU32(head + NET_MESSAGE_HEADER_LENGTH, static_cast<u32>(message.length));
    const u32 n = static_cast<u32>(message.length);
    if (payload->Append(head, sizeof head) != sizeof head || (n && payload->Append(message.data, n) != n))
        return FALSE;
    // The codec works on the payload in place, so the plain 28-byte head and data are replaced by
    // their encoded form.
    CNetCodec coder(codec.key, codec.keyBits, codec.encryptFlags, codec.compressFlags);
    coder.SetMaxMessageLength(codec.maxMessageLength);
    return coder.Process(*payload, NET_CODEC_ENCODE);
}

BOOL EncodeNetMessage(const NetMessage& message, const NetCodecParams& codec, int maxChunk, CByteBuffer* chunkList)
{
    CByteBuffer payload;
    // A count of 0 means failure here; an encoded payload has to yield at least one chunk.
    return EncodeNetRecord(message, codec, &payload) && SplitIntoChunks(&payload, chunkList, maxChunk) > 0;
}

BOOL DecodeNetMessage(const BYTE* data, u32 length, NetSourceInfo** info, NetMessage** message,
    const BYTE* key, int keyBits, int encryptFlags, int compressFlags, int maxChunk, DWORD maxMessageLength)
{
    *info = nullptr;
    *message = nullptr;
    if (!data || length < NET_SOURCE_INFO_LENGTH)
        return FALSE;
    CByteBuffer joined;
    // The source record in front is plain and stays outside the codec; only the chunk list behind
    // it is joined and decoded.
    if (!JoinChunkList(data + NET_SOURCE_INFO_LENGTH, length - NET_SOURCE_INFO_LENGTH, &joined, maxChunk))
        return FALSE;
    CNetCodec coder(key, keyBits, encryptFlags, compressFlags);
    coder.SetMaxMessageLength(maxMessageLength);
    if (!coder.Process(joined, NET_CODEC_DECODE) || joined.GetLength() < NET_MESSAGE_HEADER_LENGTH + 4)
        return FALSE;
    const BYTE* record = joined.GetData();
    const LONG dataLength = static_cast<LONG>(GetU32(record + NET_MESSAGE_HEADER_LENGTH));
    // The declared length must fit in what was decoded. Extra bytes after the data are accepted
    // and ignored.
    if (dataLength < 0 || static_cast<u32>(dataLength) > joined.GetLength() - NET_MESSAGE_HEADER_LENGTH - 4)
        return FALSE;
    NetSourceInfo* newInfo = new (std::nothrow) NetSourceInfo;
    NetMessage* newMessage = new (std::nothrow) NetMessage();
    BYTE* block = dataLength > 0 ? NewBlock(static_cast<u32>(dataLength)) : nullptr;
    // All three allocations are judged together, so one branch frees whatever succeeded; delete on
    // null does nothing. The outputs stay null until everything is filled in.
    if (!newInfo || !newMessage || (dataLength > 0 && !block)) {
        delete newInfo;
        delete newMessage;
        delete[] block;
        return FALSE;
    }
    ReadSourceInfo(data, newInfo);
    for (int i = 0; i < 6; ++i)
        newMessage->header[i] = GetU32(record + 4 * i);
    newMessage->length = dataLength;
    if (block)
        std::memcpy(block, record + NET_MESSAGE_HEADER_LENGTH + 4, static_cast<size_t>(dataLength));
    newMessage->data = block;
    *info = newInfo;
    *message = newMessage;
    return TRUE;
}
