// A client end of the game server's wire on a POSIX socket, built from the
// portable wire code and the client's shared values: the start block,
// requests framed, encrypted and CRC'd as the product sends them, and the server's frames reassembled and decoded
// into pushes and replies.
#pragma once

#include "foundation/net/NetFrameAssembler.h"

#include <deque>
#include <string>
#include <vector>

struct WireMessage {
    bool reply = false;
    DWORD serial = 0;
    DWORD id = 0;
    std::vector<BYTE> body;
};

class CWireClient : private INetFrameSink {
public:
    CWireClient() = default;
    ~CWireClient() override;
    CWireClient(const CWireClient&) = delete;
    CWireClient& operator=(const CWireClient&) = delete;

    // Connects to 127.0.0.1 and sends the shared greeting as the start block.
    bool Connect(int port);
    // Sends one request; its serial is *serial when given.
    bool Send(DWORD id, const BYTE* body, int length, bool replyExpected, DWORD* serial = nullptr);
    // Sends and waits for the reply; pushes that come meanwhile are kept for Next.
    bool Request(DWORD id, const BYTE* body, int length, WireMessage* reply, int timeoutMs = 10000);
    // The next push, in order of arrival.
    bool Next(WireMessage* message, int timeoutMs = 10000);
    // What went wrong with the server's bytes, if anything.
    const std::string& Faults() const { return m_faults; }

private:
    bool Receive(int timeoutMs);
    void OnMessageAssembled(NetPeer*, const CByteBuffer& assembled) override { Decode(assembled, false); }
    void OnReplyAssembled(NetPeer*, const CByteBuffer& assembled) override { Decode(assembled, true); }
    void OnBadFrame(NetPeer*, BOOL lost) override { m_faults += lost ? "stream lost; " : "bad frame; "; }
    void Decode(const CByteBuffer& assembled, bool reply);

    int m_socket = -1;
    DWORD m_serial = 0;
    DWORD m_chunkSerial = 0;
    CNetFrameAssembler m_assembler;
    NetPeer m_peer;
    std::deque<WireMessage> m_pushes;
    std::deque<WireMessage> m_replies;
    std::string m_faults;
};
