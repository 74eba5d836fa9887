/*
 * Talks the game's network protocol over a plain loopback socket. Send encodes a message, cuts it
 * into numbered frames and writes them in one go; incoming bytes are read only while Request or
 * Next waits, through Receive, which feeds them to the assembler. Decode then sorts each assembled
 * message into m_replies or m_pushes, where Request and Next pick them up. Connect has to succeed
 * first, as it opens the socket and sends the greeting.
 */
#include "tests/game/WireClient.h"

#include "framework/SharedValues.h"
#include "tests/net/NetTestSupport.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
bool SendAll(int s, const BYTE* data, size_t n)
{
    while (n > 0) {
        // send may take only part of the block, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a closed peer into a false return instead of a SIGPIPE that would end
        // the process.
        const ssize_t sent = send(s, data, n, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        n -= static_cast<size_t>(sent);
    }
    return true;
}
} // namespace

CWireClient::~CWireClient()
{
    if (m_socket >= 0)
        close(m_socket);
}

bool CWireClient::Connect(int port)
{
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_socket < 0 || connect(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        return false;
    const int one = 1;
    setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const u32 greeting = SHARED_GREETING_LENGTH + 1;
    BYTE block[4 + greeting];
    PutU32(block, greeting);
    std::memcpy(block + 4, GetSharedValues().greeting, greeting);
    return SendAll(m_socket, block, sizeof block);
}

bool CWireClient::Send(DWORD id, const BYTE* body, int length, bool replyExpected, DWORD* serial)
{
    NetMessage m = {};
    m.header[1] = id;
    m.length = length;
    m.data = const_cast<BYTE*>(body);
    const NetCodecParams codec = {GetSharedValues().packetKey, SHARED_KEY_BITS, NET_CODEC_AES, 0, NET_DEFAULT_MAX_MESSAGE_LENGTH};
    CByteBuffer list;
    if (!EncodeNetMessage(m, codec, NET_MAX_CHUNK_LENGTH, &list))
        return false;
    NetFrameHeader h = {};
    h.type = NET_FRAME_MESSAGE;
    h.messageSerial = ++m_serial;
    h.replyExpected = replyExpected ? 1 : 0;
    // Set up before anything is sent, so the assembler knows the serial before its reply can be
    // read.
    if (replyExpected)
        m_assembler.ResetReply(h.messageSerial, &m_peer);
    CByteBuffer frames;
    u32 offset = 0, n = 0;
    const BYTE* chunk = nullptr;
    BOOL last = FALSE;
    while (ReadChunk(list, &offset, &chunk, &n, &last)) {
        // The chunk serial runs on across messages while the index restarts: with m_chunkSerial at
        // 7, three chunks get serials 8, 9, 10 and indexes 1, 2, 3.
        h.chunkSerial = ++m_chunkSerial;
        ++h.chunkIndex;
        h.lastChunk = last;
        if (!BuildNetFrame(&frames, chunk, n, h, TRUE))
            return false;
    }
    if (serial)
        *serial = h.messageSerial;
    return SendAll(m_socket, frames.GetData(), frames.GetLength());
}

// Pushes that arrive meanwhile stay queued for Next. A reply with another serial, such as a late
// one to a request that timed out, is dropped and noted in m_faults.
bool CWireClient::Request(DWORD id, const BYTE* body, int length, WireMessage* reply, int timeoutMs)
{
    DWORD serial = 0;
    if (!Send(id, body, length, true, &serial))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (!m_replies.empty()) {
            WireMessage r = std::move(m_replies.front());
            m_replies.pop_front();
            if (r.serial == serial) {
                *reply = std::move(r);
                return true;
            }
            m_faults += "reply " + std::to_string(r.serial) + " to no request; ";
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        // The deadline is fixed, so other traffic can't prolong the wait. A negative value must
        // not reach poll, which would block without limit.
        if (left <= 0 || !Receive(static_cast<int>(left)))
            return false;
    }
}

// A push already queued is returned without reading the socket, even with a timeout of 0.
bool CWireClient::Next(WireMessage* message, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_pushes.empty()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0 || !Receive(static_cast<int>(left)))
            return false;
    }
    *message = std::move(m_pushes.front());
    m_pushes.pop_front();
    return true;
}

// True means only that bytes came in: one read may complete no message or several, so callers
// check their queue again.
bool CWireClient::Receive(int timeoutMs)
{
    pollfd p = {m_socket, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) != 1)
        return false;
    BYTE buf[65536];
    const ssize_t n = recv(m_socket, buf, sizeof buf, 0);
    if (n <= 0 || !m_assembler.AppendReceived(&m_peer, buf, static_cast<u32>(n)))
        return false;
    const NetOrigin origin = {static_cast<DWORD>(m_socket), 1};
    m_assembler.TakeFrames(&m_peer, origin, this);
    return true;
}

void CWireClient::Decode(const CByteBuffer& assembled, bool reply)
{
    NetSourceInfo* info = nullptr;
    NetMessage* m = nullptr;
    if (!DecodeNetMessage(assembled.GetData(), assembled.GetLength(), &info, &m, GetSharedValues().packetKey, SHARED_KEY_BITS, NET_CODEC_AES,
            0, NET_MAX_CHUNK_LENGTH)) {
        m_faults += "undecodable message; ";
        return;
    }
    WireMessage w;
    w.reply = reply;
    w.serial = info->serial;
    w.id = m->header[1];
    if (m->length > 0)
        w.body.assign(m->data, m->data + m->length);
    (reply ? m_replies : m_pushes).push_back(std::move(w));
    // The body was copied into w above, so the decoded message can be released here.
    FreeNetMessage(m);
    delete m;
    delete info;
}
