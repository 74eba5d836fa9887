// The bytes between the client and the game server, and the two in-process
// records in which a received message or a connection event leaves the
// socket thread. Every wire integer is u32 little-endian and written
// explicitly, so the layouts are the same on i686 and on a 64-bit host.
//
//   frame = [u32 L][52-byte NetFrameHeader][u32 n][n bytes of chunk], L = 56 + n
//   chunk list = ([u32 n][n bytes])... ; message record = 24-byte header, u32 length, data
#pragma once

#include "afx/afxtypes.h"
#include "foundation/ByteBuffer.h"
#include "foundation/NetCodecFlags.h"

enum {
    NET_FRAME_MESSAGE = 1, // a chunk of a request or of a server push
    NET_FRAME_REPLY = 2,   // a chunk of a reply
};

const int NET_MAX_CHUNK_LENGTH = 4000;
const u32 NET_FRAME_HEADER_LENGTH = 52;
// L counts the header, the chunk length word and the chunk.
const u32 NET_FRAME_OVERHEAD = NET_FRAME_HEADER_LENGTH + 4;
// The odd length the limits admit although it holds no header.
const u32 NET_SHORT_FRAME_LENGTH = 24;
const u32 NET_MESSAGE_HEADER_LENGTH = 24;
const u32 NET_SOURCE_INFO_LENGTH = 24;

// Posted with a heap NetSourceInfo (wParam) and a heap NetMessage (lParam),
// both allocated with new; the receiver frees the data (FreeNetMessage) and
// deletes both records.
const UINT WM_NET_MESSAGE = 2025; // WM_USER + 1001

enum {
    NET_EVENT_CLOSED = 1, // the peer closed the connection
    NET_EVENT_ERROR = 2,  // a socket error or a bad frame
};

struct NetFrameHeader {
    u32 type;
    u32 chunkSerial;   // per peer from 1, never checked by a receiver
    u32 crcFlag;
    u32 crc;
    u32 reserved16;
    u32 reserved20;
    u32 messageSerial; // a reply carries its request's
    u32 chunkIndex;    // from 1
    u32 lastChunk;
    u32 reserved36;
    u32 replyExpected;
    u32 reserved44;
    u32 reserved48;
};

struct NetSourceInfo {
    DWORD socket;
    DWORD serial;        // of the received message; 0 for an event
    DWORD replyExpected; // the only word SendRequest reads
    LONG connectionId;
    DWORD reserved[2];
};

struct NetMessage {
    DWORD header[6]; // word 1 is the message id
    LONG length;
    BYTE* data; // owned, new[]; null when length is 0
};

inline u32 GetU32(const BYTE* p)
{
    return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
        static_cast<u32>(p[3]) << 24;
}
inline void PutU32(BYTE* p, u32 v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

// Appends with room doubled ahead (still whole kilobytes), so that a buffer
// built chunk by chunk is not copied whole for every chunk. FALSE, with
// nothing appended, when memory runs out.
BOOL AppendGrowing(CByteBuffer* buffer, const void* data, u32 n);

void ReadFrameHeader(const BYTE* bytes, NetFrameHeader* header);
void WriteFrameHeader(BYTE* bytes, const NetFrameHeader& header);
void ReadSourceInfo(const BYTE* bytes, NetSourceInfo* info);
void WriteSourceInfo(BYTE* bytes, const NetSourceInfo& info);

void FreeNetMessage(NetMessage* message);
// The target gets the source's header and length and a copy of its data.
// -1, with the target emptied, when the copy cannot be allocated.
LONG CopyNetMessage(NetMessage* target, const NetMessage* source);

// L == 24, or 57 <= L <= maximum + 56, compared unsigned.
BOOL IsValidFrameLength(u32 length, int maxChunk);

// Appends one frame of the chunk to out. With crc the CRC-32 is computed over
// the whole frame with flag and field 0, then stored and the flag set.
BOOL BuildNetFrame(CByteBuffer* out, const BYTE* chunk, u32 n, const NetFrameHeader& header, BOOL crc);
// frame points after the length word, length is L. A set CRC flag is checked
// (flag and field are zeroed in place); the chunk length word must be L - 56.
BOOL CheckNetFrame(BYTE* frame, u32 length);

// Moves the source into the target as a chunk list; the source is consumed.
int SplitIntoChunks(CByteBuffer* source, CByteBuffer* target, int maximum);
// Joins a chunk list into the target; 0 on failure, with a log line.
int JoinChunks(CByteBuffer* source, CByteBuffer* target, int maximum);
int JoinChunkList(const BYTE* list, u32 length, CByteBuffer* target, int maximum);
// The next chunk of a chunk list at *offset; FALSE when none or when its
// length word overruns the list. *last tells whether it ends the list.
BOOL ReadChunk(const CByteBuffer& list, u32* offset, const BYTE** chunk, u32* n, BOOL* last);

struct NetCodecParams {
    const BYTE* key;
    int keyBits;
    int encryptFlags;
    int compressFlags;
    DWORD maxMessageLength;
};

// Message record -> codec stages: the encoded payload.
BOOL EncodeNetRecord(const NetMessage& message, const NetCodecParams& codec, CByteBuffer* payload);
// Message record -> codec stages -> chunk list.
BOOL EncodeNetMessage(const NetMessage& message, const NetCodecParams& codec, int maxChunk, CByteBuffer* chunkList);
// data = a 24-byte NetSourceInfo and a chunk list. On success *info and
// *message are new records (delete; FreeNetMessage first); otherwise both null.
BOOL DecodeNetMessage(const BYTE* data, u32 length, NetSourceInfo** info, NetMessage** message,
    const BYTE* key, int keyBits, int encryptFlags, int compressFlags, int maxChunk,
    DWORD maxMessageLength = NET_DEFAULT_MAX_MESSAGE_LENGTH);
