// Frame builders and a recording sink shared by the network tests.
#pragma once

#include "foundation/net/NetFrameAssembler.h"
#include "foundation/net/NetWire.h"

#include <cstring>
#include <string>
#include <vector>

namespace nettest {

// The key every network test uses (the stand-in is started with it too).
inline const BYTE* Key()
{
    static const BYTE key[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    return key;
}
inline const char* KeyHex() { return "000102030405060708090a0b0c0d0e0f"; }

inline std::vector<BYTE> Bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

inline std::vector<BYTE> Pattern(size_t n)
{
    std::vector<BYTE> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<BYTE>(i % 251);
    return v;
}

inline std::string Hex(const BYTE* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}
inline std::string Hex(const std::vector<BYTE>& v) { return Hex(v.data(), v.size()); }
inline std::string Hex(const CByteBuffer& b) { return Hex(b.GetData(), b.GetLength()); }

inline std::vector<BYTE> Unhex(const std::string& s)
{
    std::vector<BYTE> v;
    for (size_t i = 0; i + 1 < s.size(); i += 2)
        v.push_back(static_cast<BYTE>(std::stoi(s.substr(i, 2), nullptr, 16)));
    return v;
}

// The little-endian int at offset; 0 when the bytes end before it.
inline int IntAt(const std::vector<BYTE>& v, size_t offset)
{
    int value = 0;
    if (v.size() >= offset + 4)
        std::memcpy(&value, v.data() + offset, 4);
    return value;
}

inline std::vector<BYTE> ToVector(const CByteBuffer& b)
{
    return std::vector<BYTE>(b.GetData(), b.GetData() + b.GetLength());
}

// One frame around a chunk, built by the code under test.
inline std::vector<BYTE> Frame(u32 type, u32 serial, u32 index, u32 last, const std::vector<BYTE>& chunk,
    BOOL crc = TRUE, u32 replyExpected = 0, u32 chunkSerial = 1)
{
    NetFrameHeader h = {};
    h.type = type;
    h.chunkSerial = chunkSerial;
    h.messageSerial = serial;
    h.chunkIndex = index;
    h.lastChunk = last;
    h.replyExpected = replyExpected;
    CByteBuffer out;
    BuildNetFrame(&out, chunk.data(), static_cast<u32>(chunk.size()), h, crc);
    return ToVector(out);
}

// Every frame of one encoded message, chunk serials from firstChunkSerial.
inline std::vector<BYTE> MessageFrames(u32 type, u32 serial, u32 id, const std::vector<BYTE>& body,
    int encryptFlags = NET_CODEC_AES, int compressFlags = 0, u32 replyExpected = 0, u32 firstChunkSerial = 1,
    BOOL crc = TRUE)
{
    NetMessage m = {};
    m.header[1] = id;
    m.length = static_cast<LONG>(body.size());
    m.data = const_cast<BYTE*>(body.data());
    const NetCodecParams codec = {Key(), 128, encryptFlags, compressFlags, NET_DEFAULT_MAX_MESSAGE_LENGTH};
    CByteBuffer list;
    if (!EncodeNetMessage(m, codec, NET_MAX_CHUNK_LENGTH, &list))
        return {};
    std::vector<BYTE> wire;
    u32 offset = 0, n = 0, index = 0;
    const BYTE* chunk = nullptr;
    BOOL last = FALSE;
    while (ReadChunk(list, &offset, &chunk, &n, &last)) {
        const auto f = Frame(type, serial, ++index, last, std::vector<BYTE>(chunk, chunk + n), crc, replyExpected,
            firstChunkSerial++);
        wire.insert(wire.end(), f.begin(), f.end());
    }
    return wire;
}

// Records what the assembler reports: "M<serial>:<chunks joined>" for a
// message, "R<serial>:<chunks joined>" for a reply, "E" for a bad frame and
// "L" for a lost stream, separated by blanks. With a key it decodes instead.
class RecordingSink : public INetFrameSink {
public:
    std::string events;
    std::vector<NetSourceInfo> infos;
    std::vector<std::vector<BYTE>> bodies; // decoded bodies (decode mode)
    std::vector<DWORD> ids;
    bool decode = false;

    void OnMessageAssembled(NetPeer*, const CByteBuffer& b) override { Record("M", b); }
    void OnReplyAssembled(NetPeer*, const CByteBuffer& b) override { Record("R", b); }
    void OnBadFrame(NetPeer*, BOOL lost) override { Add(lost ? "L" : "E"); }

private:
    void Add(const std::string& e) { events += (events.empty() ? "" : " ") + e; }
    void Record(const char* kind, const CByteBuffer& b)
    {
        NetSourceInfo info;
        ReadSourceInfo(b.GetData(), &info);
        infos.push_back(info);
        if (decode) {
            NetSourceInfo* i = nullptr;
            NetMessage* m = nullptr;
            if (!DecodeNetMessage(b.GetData(), b.GetLength(), &i, &m, Key(), 128, NET_CODEC_AES, 0,
                    NET_MAX_CHUNK_LENGTH)) {
                Add(std::string(kind) + std::to_string(info.serial) + ":undecodable");
                return;
            }
            ids.push_back(m->header[1]);
            bodies.emplace_back(m->data, m->data + m->length);
            Add(std::string(kind) + std::to_string(info.serial) + ":" + std::to_string(m->header[1]));
            FreeNetMessage(m);
            delete m;
            delete i;
            return;
        }
        CByteBuffer joined;
        JoinChunkList(b.GetData(NET_SOURCE_INFO_LENGTH), b.GetLength() - NET_SOURCE_INFO_LENGTH, &joined,
            NET_MAX_CHUNK_LENGTH);
        Add(std::string(kind) + std::to_string(info.serial) + ":" +
            std::string(reinterpret_cast<const char*>(joined.GetData()), joined.GetLength()));
    }
};

} // namespace nettest
