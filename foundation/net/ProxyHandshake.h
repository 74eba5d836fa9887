// The proxy handshakes without a socket: the requests of SOCKS4, SOCKS4A,
// SOCKS5 (with RFC 1929 user and password) and HTTP/1.1 CONNECT (with Basic
// credentials), and their replies read step by step as the bytes come in.
// CProxySocket drives it from its socket notifications; it asks how many
// bytes to read next and never more, so no byte after the proxy's last reply
// is taken from the stream. Portable.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"
#include "foundation/ByteBuffer.h"

// Proxy types; the hall's setting "Sock" holds the same numbers.
enum {
    PROXY_NONE = 0,
    PROXY_SOCKS4 = 1,
    PROXY_SOCKS4A = 2, // the proxy resolves names
    PROXY_SOCKS5 = 3,
    PROXY_HTTP11 = 4,
};

enum {
    PROXY_OP_NONE = 0,
    PROXY_OP_CONNECT = 1,
    PROXY_OP_BIND = 2,
};

enum {
    PROXY_ERR_NONE = 0,
    PROXY_ERR_PROXY_CONNECT = 1,  // the TCP connect to the proxy failed at once
    PROXY_ERR_REQUEST = 2,        // a message not sent, a reply unreadable, refused or not matching
    PROXY_ERR_METHOD_REFUSED = 3, // SOCKS5: no offered method accepted, or not version 5
    PROXY_ERR_METHOD_UNKNOWN = 4, // SOCKS5: a method other than 0 and 2 chosen
    PROXY_ERR_AUTH_FAILED = 5,    // SOCKS5: user and password refused
    PROXY_ERR_NO_CREDENTIALS = 6, // SOCKS5: user and password asked for, none set
    PROXY_ERR_UNRESOLVED = 7,     // SOCKS4: the target name has no local address
};

// The longest HTTP response header block taken; a longer one fails.
const u32 PROXY_MAX_HTTP_RESPONSE = 4096;
// The longest SOCKS reply: version, reply, reserved, type, a 255-byte name, port.
const u32 PROXY_MAX_SOCKS_REPLY = 4 + 1 + 255 + 2;

// What the socket does after the handshake took bytes.
enum ProxyStep {
    PROXY_STEP_WAIT,      // the reply is not complete: read GetBytesWanted() more
    PROXY_STEP_SEND,      // send GetOutgoing() whole, then read the next reply
    PROXY_STEP_CONNECTED, // connected to the target through the proxy
    PROXY_STEP_BOUND,     // bind: the proxy listens at GetBoundAddress(), GetBoundPort()
    PROXY_STEP_ACCEPTED,  // bind: the expected peer connected to the proxy
    PROXY_STEP_FAILED,    // GetError() tells why
};

class CProxyHandshake {
public:
    CProxyHandshake() = default;
    CProxyHandshake(const CProxyHandshake&) = delete;
    CProxyHandshake& operator=(const CProxyHandshake&) = delete;

    void SetType(int type) { m_type = type; }
    int GetType() const { return m_type; }
    // A null user means no credentials; an empty one still counts.
    void SetCredentials(LPCSTR user, LPCSTR password);

    // The target of an operation. address and port in network order; an
    // address of 0 asks the proxy to resolve the name (SOCKS4A, SOCKS5).
    void SetTarget(int operation, LPCSTR name, u32 address, u16 port);
    void SetTargetName(LPCSTR name) { m_name = name; }
    int GetOperation() const { return m_operation; }
    int GetStep() const { return m_step; }

    // PROXY_ERR_REQUEST when there is no such request (no proxy type or
    // operation, an HTTP bind) or it would carry what must not be sent: a
    // name with control characters, a SOCKS5 name, user or password longer
    // than 255 bytes.
    int CheckTarget() const;
    // A host text fit to be sent to a proxy: not empty, no control characters.
    static BOOL IsSafeName(LPCSTR name);

    // Builds the first message (the SOCKS4/4A request, the SOCKS5 greeting or
    // the HTTP request) into GetOutgoing(); step 1. FALSE when it cannot be
    // built (CheckTarget fails, or memory runs out).
    BOOL Start();
    const CByteBuffer& GetOutgoing() const { return m_outgoing; }

    // How many bytes the current reply still needs (at least 1 while a reply
    // is awaited; the HTTP response is taken one byte at a time).
    u32 GetBytesWanted() const;
    // Takes up to GetBytesWanted() of the bytes (*used says how many).
    ProxyStep OnBytes(const BYTE* data, u32 length, u32* used);
    // The error of a failed read in the current step.
    int GetReadError() const;

    int GetError() const { return m_error; }
    u32 GetBoundAddress() const { return m_boundAddress; } // network order
    UINT GetBoundPort() const { return m_boundPort; }      // host order
    const CString& GetResponse() const { return m_response; }

    // The reply collected so far is dropped.
    void ClearBuffer();
    // Step 0, no operation.
    void ResetState();

private:
    ProxyStep Fail(int error);
    ProxyStep Send(BOOL built);
    // The reply of the current step is complete.
    ProxyStep OnSocks4Reply();
    ProxyStep OnSocks5Reply();
    ProxyStep OnHttpByte(char c);
    // SOCKS5 request and address replies: the length once the first 5 bytes are in.
    BOOL ExtendSocks5Reply();

    BOOL BuildSocks4Request();
    BOOL BuildSocks5Greeting();
    BOOL BuildSocks5Credentials();
    BOOL BuildSocks5Request();
    BOOL BuildHttpRequest();
    BOOL Put(const void* data, u32 length);
    BOOL PutByte(BYTE b) { return Put(&b, 1); }
    // The name the request carries, else the dotted address.
    CString TargetHostText() const;
    BOOL NameForm() const { return m_address == 0 && !m_name.IsEmpty(); }

    int m_type = PROXY_NONE;
    BOOL m_credentials = FALSE;
    CString m_user;
    CString m_password;
    CString m_name;
    u32 m_address = 0;
    u16 m_port = 0;
    int m_operation = PROXY_OP_NONE;
    int m_step = 0;
    int m_error = PROXY_ERR_NONE;

    CByteBuffer m_outgoing;
    BYTE m_reply[PROXY_MAX_SOCKS_REPLY] = {};
    u32 m_expected = 0;
    u32 m_received = 0;
    CString m_response;
    u32 m_boundAddress = 0;
    UINT m_boundPort = 0;
};
