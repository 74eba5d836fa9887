// The per-peer state of a connection: the receive buffer, the reassembly of
// messages (socket thread only) and of replies (shared with the sender under
// the reply lock), the last complete reply, and the serial counters.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"
#include "foundation/ByteBuffer.h"
#include "foundation/SectionLock.h"
#include "foundation/net/NetWire.h"

struct NetPeer {
    NetPeer();
    ~NetPeer(); // frees the reply record's data; the event belongs to the connection
    NetPeer(const NetPeer&) = delete;
    NetPeer& operator=(const NetPeer&) = delete;

    volatile LONG closing = 0; // positive: senders refuse the peer
    HANDLE event = nullptr;    // manual reset: a reply was stored, or first data came (wait-first)

    NetMessage reply;     // the last complete reply, under replyRecordLock
    DWORD replySerial = 0; // its message serial, so a request takes only its own
    CSectionLock replyRecordLock;

    CByteBuffer receive;       // bytes not yet cut into frames
    BOOL receiveLost = FALSE;  // a bad length word: out of step until Close

    CByteBuffer message;       // NetSourceInfo + chunk list of the message being assembled
    DWORD messageSerial = 0;   // 0 = idle
    DWORD lastMessageIndex = 0;

    CSectionLock replyLock;    // guards the three members below
    CByteBuffer replyAssembly;
    DWORD expectedReply = 0;   // 0 = none
    DWORD lastReplyIndex = 0;
    CByteBuffer replyTaken;    // a complete reply, moved out under replyLock (socket thread only)

    volatile LONG messageCounter = 0; // the first serial used is 1
    volatile LONG chunkCounter = 0;
};

// "host:port"; a null host counts as "".
CString MakePeerKey(LPCSTR host, int port);
