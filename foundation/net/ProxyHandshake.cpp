/*
 * Runs the client side of a SOCKS4, SOCKS4A, SOCKS5 or HTTP CONNECT negotiation as a state machine
 * that does no socket work itself. SetTarget comes first, then Start checks the target and leaves
 * the first request in m_outgoing. Received bytes go to OnBytes, whose result says whether to
 * wait, to send the new contents of m_outgoing, or that the handshake has moved on or ended.
 * m_step selects how a reply is read, while m_expected and m_received measure it. Success and
 * failure both clear the operation, so another run needs SetTarget again.
 */
#include "foundation/net/ProxyHandshake.h"

#include "afx/AfxArray.h"
#include "foundation/Base64.h"

#include <cstring>

namespace {
const BYTE kSocks4Granted = 90;
const BYTE kSocks5MethodNone = 0;
const BYTE kSocks5MethodUser = 2;
const BYTE kSocks5NoMethod = 0xFF;
const BYTE kSocks5TypeIPv4 = 1;
const BYTE kSocks5TypeName = 3;
const BYTE kSocks5TypeIPv6 = 4;
const u32 kSocks5ReplyHead = 5; // up to the first address byte (the name length)
const u32 kMaxSocks5Field = 255;

// Steps: 1 the first reply, then by protocol.
enum { kStepFirst = 1, kStepSocks4Bound = 2, kStepSocks5Auth = 2, kStepSocks5Request = 3, kStepSocks5Bound = 4 };

// The port bytes are in network order, high byte first: 0x1F 0x90 gives 8080.
UINT HostOrderPort(const BYTE* p) { return static_cast<UINT>(p[0]) << 8 | p[1]; }

// The four bytes are copied unchanged, so the result stays in network order; memcpy avoids an
// unaligned read from the reply buffer.
u32 AddressAt(const BYTE* p)
{
    u32 a;
    std::memcpy(&a, p, 4);
    return a;
}

CString DottedAddress(u32 address)
{
    BYTE b[4];
    std::memcpy(b, &address, 4);
    CString text;
    text.Format("%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}
} // namespace

void CProxyHandshake::SetCredentials(LPCSTR user, LPCSTR password)
{
    // Only a null user turns credentials off, and the password is then dropped. An empty user
    // still counts as credentials.
    m_credentials = user != nullptr;
    m_user = user;
    m_password = user ? password : nullptr;
}

void CProxyHandshake::SetTarget(int operation, LPCSTR name, u32 address, u16 port)
{
    m_operation = operation;
    m_name = name;
    // Address and port are expected in network byte order, because the SOCKS requests copy their
    // bytes straight to the wire.
    m_address = address;
    m_port = port;
    m_step = 0;
    m_error = PROXY_ERR_NONE;
    ClearBuffer();
}

BOOL CProxyHandshake::IsSafeName(LPCSTR name)
{
    if (!name || !*name)
        return FALSE;
    for (const BYTE* p = reinterpret_cast<const BYTE*>(name); *p; ++p) {
        // A CR or LF in the name would end a line of the HTTP request and begin a new header. The
        // unsigned type lets bytes from 0x80 up pass.
        if (*p < 0x20 || *p == 0x7F)
            return FALSE;
    }
    return TRUE;
}

int CProxyHandshake::CheckTarget() const
{
    const bool socks = m_type == PROXY_SOCKS4 || m_type == PROXY_SOCKS4A || m_type == PROXY_SOCKS5;
    // HTTP CONNECT has no bind.
    if (!(m_operation == PROXY_OP_CONNECT && (socks || m_type == PROXY_HTTP11)) && !(m_operation == PROXY_OP_BIND && socks))
        return PROXY_ERR_REQUEST;
    // An empty name is allowed: the numeric address is used instead.
    if (!m_name.IsEmpty() && !IsSafeName(m_name))
        return PROXY_ERR_REQUEST;
    if (m_type == PROXY_SOCKS5) {
        // SOCKS5 carries each of these lengths in a single byte, so 255 is the most it can
        // express.
        if (NameForm() && static_cast<u32>(m_name.GetLength()) > kMaxSocks5Field)
            return PROXY_ERR_REQUEST;
        if (m_credentials && (static_cast<u32>(m_user.GetLength()) > kMaxSocks5Field ||
                                 static_cast<u32>(m_password.GetLength()) > kMaxSocks5Field))
            return PROXY_ERR_REQUEST;
    }
    return PROXY_ERR_NONE;
}

// --- requests ---

BOOL CProxyHandshake::Start()
{
    ClearBuffer();
    // The target is checked before anything is built, so a refused target leaves nothing to send.
    m_error = CheckTarget();
    if (m_error != PROXY_ERR_NONE)
        return FALSE;
    m_outgoing.Clear();
    BOOL built = FALSE;
    switch (m_type) {
    case PROXY_SOCKS4:
    case PROXY_SOCKS4A:
        built = BuildSocks4Request();
        break;
    case PROXY_SOCKS5:
        built = BuildSocks5Greeting();
        break;
    case PROXY_HTTP11:
        built = BuildHttpRequest();
        break;
    default:
        break;
    }
    if (!built) {
        m_error = PROXY_ERR_REQUEST;
        return FALSE;
    }
    // Set only after a successful build. After SetTarget the step is 0, so when Start fails
    // GetBytesWanted gives 0 and OnBytes refuses input.
    m_step = kStepFirst;
    return TRUE;
}

// An empty field succeeds without calling Append, which lets the builders chain optional texts.
BOOL CProxyHandshake::Put(const void* data, u32 length) { return length == 0 || m_outgoing.Append(data, length) == length; }

BOOL CProxyHandshake::BuildSocks4Request()
{
    // The name form asks the proxy to resolve: address 0.0.0.1, the name after the empty user id.
    const bool nameForm = m_type == PROXY_SOCKS4A && NameForm();
    const BYTE askName[4] = {0, 0, 0, 1};
    const BYTE head[2] = {4, static_cast<BYTE>(m_operation == PROXY_OP_BIND ? 2 : 1)};
    BOOL ok = Put(head, 2) && Put(&m_port, 2);
    ok = ok && (nameForm ? Put(askName, 4) : Put(&m_address, 4)) && PutByte(0);
    if (nameForm)
        ok = ok && Put(m_name.GetString(), static_cast<u32>(m_name.GetLength())) && PutByte(0);
    return ok;
}

BOOL CProxyHandshake::BuildSocks5Greeting()
{
    // With credentials both methods are offered, so a proxy that asks for no login can still
    // choose method 0.
    const BYTE withUser[4] = {5, 2, kSocks5MethodUser, kSocks5MethodNone};
    const BYTE anonymous[3] = {5, 1, kSocks5MethodNone};
    return m_credentials ? Put(withUser, 4) : Put(anonymous, 3);
}

BOOL CProxyHandshake::BuildSocks5Credentials()
{
    m_outgoing.Clear();
    // Checked again because SetCredentials may have replaced the texts since Start; a length of
    // 256 would be cast to 0 and shift every later field.
    if (static_cast<u32>(m_user.GetLength()) > kMaxSocks5Field || static_cast<u32>(m_password.GetLength()) > kMaxSocks5Field)
        return FALSE;
    // User "ab" with password "xyz" gives 01 02 a b 03 x y z. The leading 1 is the version of this
    // sub-negotiation, not the SOCKS version.
    return PutByte(1) && PutByte(static_cast<BYTE>(m_user.GetLength())) &&
        Put(m_user.GetString(), static_cast<u32>(m_user.GetLength())) &&
        PutByte(static_cast<BYTE>(m_password.GetLength())) &&
        Put(m_password.GetString(), static_cast<u32>(m_password.GetLength()));
}

BOOL CProxyHandshake::BuildSocks5Request()
{
    m_outgoing.Clear();
    const BYTE head[3] = {5, static_cast<BYTE>(m_operation == PROXY_OP_BIND ? 2 : 1), 0};
    BOOL ok = Put(head, 3);
    // The name form sends a length byte and the text for the proxy to resolve; the other form
    // sends four address bytes, ten bytes in all with the port.
    if (NameForm()) {
        ok = ok && static_cast<u32>(m_name.GetLength()) <= kMaxSocks5Field && PutByte(kSocks5TypeName) && PutByte(static_cast<BYTE>(m_name.GetLength())) &&
            Put(m_name.GetString(), static_cast<u32>(m_name.GetLength()));
    } else {
        ok = ok && PutByte(kSocks5TypeIPv4) && Put(&m_address, 4);
    }
    return ok && Put(&m_port, 2);
}

CString CProxyHandshake::TargetHostText() const { return m_name.IsEmpty() ? DottedAddress(m_address) : m_name; }

BOOL CProxyHandshake::BuildHttpRequest()
{
    const CString host = TargetHostText();
    // HTTP carries the port as decimal text, so it is converted here, while the SOCKS requests
    // send the raw bytes.
    const int port = static_cast<int>(HostOrderPort(reinterpret_cast<const BYTE*>(&m_port)));
    CString text;
    text.Format("CONNECT %s:%d HTTP/1.1\r\nHost: %s:%d\r\n", host.GetString(), port, host.GetString(), port);
    if (m_credentials) {
        // The byte form of Base64: the text form would break a long line in two.
        CByteArray plain, coded;
        const CString pair = m_user + ":" + m_password;
        if (!plain.SetSize(pair.GetLength()))
            return FALSE;
        if (pair.GetLength() > 0)
            std::memcpy(plain.GetData(), pair.GetString(), static_cast<size_t>(pair.GetLength()));
        CBase64 base64;
        if (!base64.Encode(plain, coded))
            return FALSE;
        const CString credentials(reinterpret_cast<const char*>(coded.GetData()), static_cast<int>(coded.GetSize()));
        // The same coded pair goes out under both header names.
        text += "Authorization: Basic " + credentials + "\r\n";
        text += "Proxy-Authorization: Basic " + credentials + "\r\n";
    }
    // The empty line ends the header; without it the proxy would go on waiting for more.
    text += "\r\n";
    return Put(text.GetString(), static_cast<u32>(text.GetLength()));
}

// --- replies ---

u32 CProxyHandshake::GetBytesWanted() const
{
    if (m_operation == PROXY_OP_NONE || m_step == 0)
        return 0;
    // An HTTP reply has no length in front, so its end shows only when it arrives. Asking for one
    // byte at a time keeps a reader from taking tunnel data that follows it.
    if (m_type == PROXY_HTTP11)
        return 1;
    // Until a reply has begun its size comes from the step: 8 for SOCKS4, 2 for the SOCKS5
    // greeting and login, 5 for the head of a SOCKS5 request reply. Once an IPv4 reply is extended
    // to 10 with 5 received, 5 are still wanted.
    const u32 expected = m_expected ? m_expected : (m_type == PROXY_SOCKS5 ? (m_step >= kStepSocks5Request ? kSocks5ReplyHead : 2) : 8);
    return expected - m_received;
}

int CProxyHandshake::GetReadError() const
{
    // The protocol is tested too, because step 2 also stands for the second SOCKS4 bind reply.
    return m_type == PROXY_SOCKS5 && m_step == kStepSocks5Auth ? PROXY_ERR_AUTH_FAILED : PROXY_ERR_REQUEST;
}

ProxyStep CProxyHandshake::OnBytes(const BYTE* data, u32 length, u32* used)
{
    *used = 0;
    if (GetBytesWanted() == 0)
        return Fail(PROXY_ERR_REQUEST); // bytes while no reply is awaited
    while (*used < length) {
        if (m_type == PROXY_HTTP11) {
            const ProxyStep step = OnHttpByte(static_cast<char>(data[(*used)++]));
            if (step != PROXY_STEP_WAIT)
                return step;
            continue;
        }
        // Fixes the size at the start of a reply, so that a reply split over several calls is
        // continued with the same target.
        if (m_expected == 0)
            m_expected = m_received + GetBytesWanted();
        u32 n = m_expected - m_received;
        if (n > length - *used)
            n = length - *used;
        // The longest reply is a SOCKS5 one with a 255-character name, 4 + 1 + 255 + 2 = 262
        // bytes; m_reply must hold that much.
        std::memcpy(m_reply + m_received, data + *used, n);
        m_received += n;
        *used += n;
        if (m_received < m_expected)
            return PROXY_STEP_WAIT;
        const bool socks5Address = m_type == PROXY_SOCKS5 && m_step >= kStepSocks5Request;
        // A size of 5 means that only the head is in. The extended sizes are at least 7, so a
        // reply is extended just once.
        if (socks5Address && m_expected == kSocks5ReplyHead) {
            if (!ExtendSocks5Reply())
                return Fail(PROXY_ERR_REQUEST);
            continue;
        }
        // Bytes after the finished reply are not touched; *used tells the caller where they begin.
        return m_type == PROXY_SOCKS5 ? OnSocks5Reply() : OnSocks4Reply();
    }
    return PROXY_STEP_WAIT;
}

BOOL CProxyHandshake::ExtendSocks5Reply()
{
    // A refusal is recognised from the head alone, without waiting for the address.
    if (m_reply[0] != 5 || m_reply[1] != 0)
        return FALSE;
    switch (m_reply[3]) {
    case kSocks5TypeIPv4:
        m_expected = 4 + 4 + 2;
        return TRUE;
    case kSocks5TypeName:
        // The head already includes the name's length byte: a 9-character name makes 4 + 1 + 9 + 2
        // = 16 bytes.
        m_expected = 4 + 1 + m_reply[4] + 2;
        return TRUE;
    case kSocks5TypeIPv6:
        m_expected = 4 + 16 + 2;
        return TRUE;
    default:
        return FALSE; // its length is unknown: what follows could not be told from the stream
    }
}

ProxyStep CProxyHandshake::OnSocks4Reply()
{
    if (m_reply[0] != 0 || m_reply[1] != kSocks4Granted)
        return Fail(PROXY_ERR_REQUEST);
    // CONNECT ends with its first reply. BIND gets two: the first tells where the proxy listens,
    // the second that a peer has connected.
    if (m_operation == PROXY_OP_CONNECT || m_step == kStepSocks4Bound) {
        // Chosen before ResetState, which clears the operation it depends on.
        const ProxyStep done = m_operation == PROXY_OP_CONNECT ? PROXY_STEP_CONNECTED : PROXY_STEP_ACCEPTED;
        ClearBuffer();
        ResetState();
        return done;
    }
    m_boundPort = HostOrderPort(m_reply + 2);
    m_boundAddress = AddressAt(m_reply + 4);
    m_step = kStepSocks4Bound;
    ClearBuffer();
    return PROXY_STEP_BOUND;
}

ProxyStep CProxyHandshake::OnSocks5Reply()
{
    switch (m_step) {
    case kStepFirst: {
        const BYTE method = m_reply[1];
        if (m_reply[0] != 5 || method == kSocks5NoMethod)
            return Fail(PROXY_ERR_METHOD_REFUSED);
        if (method == kSocks5MethodNone) {
            m_step = kStepSocks5Request;
            // Clearing the counters lets the next reply be sized by the new step. m_outgoing is
            // separate and is refilled by the builder.
            ClearBuffer();
            return Send(BuildSocks5Request());
        }
        if (method != kSocks5MethodUser)
            return Fail(PROXY_ERR_METHOD_UNKNOWN);
        // Method 2 was not offered in this case, and there is nothing to answer it with.
        if (!m_credentials)
            return Fail(PROXY_ERR_NO_CREDENTIALS);
        m_step = kStepSocks5Auth;
        ClearBuffer();
        return Send(BuildSocks5Credentials());
    }
    case kStepSocks5Auth:
        // The second byte is the login status, and anything but 0 is a refusal.
        if (m_reply[1] != 0)
            return Fail(PROXY_ERR_AUTH_FAILED);
        m_step = kStepSocks5Request;
        ClearBuffer();
        return Send(BuildSocks5Request());
    case kStepSocks5Request:
        if (m_operation == PROXY_OP_BIND) {
            // OnProxyBound takes an IPv4 address and a port.
            if (m_reply[3] != kSocks5TypeIPv4)
                return Fail(PROXY_ERR_REQUEST);
            m_boundAddress = AddressAt(m_reply + 4);
            // The port follows the 4-byte header and the 4 address bytes, hence offset 8.
            m_boundPort = HostOrderPort(m_reply + 8);
            m_step = kStepSocks5Bound;
            ClearBuffer();
            return PROXY_STEP_BOUND;
        }
        ClearBuffer();
        ResetState();
        return PROXY_STEP_CONNECTED;
    default: // kStepSocks5Bound
        // The second bind reply needs no status test here: ExtendSocks5Reply has already refused a
        // nonzero one.
        ClearBuffer();
        ResetState();
        return PROXY_STEP_ACCEPTED;
    }
}

ProxyStep CProxyHandshake::OnHttpByte(char c)
{
    // Bounds the memory a proxy can claim by never sending the empty line.
    if (static_cast<u32>(m_response.GetLength()) >= PROXY_MAX_HTTP_RESPONSE)
        return Fail(PROXY_ERR_REQUEST);
    m_response += c;
    const std::string& text = m_response.str();
    const size_t n = text.size();
    static const char kStatusStart[] = "HTTP/";
    // Each of the first five bytes is tested as it comes: "HT" passes, "HX" fails at the second
    // byte.
    if (n <= 5 && text.compare(0, n, kStatusStart, n) != 0)
        return Fail(PROXY_ERR_REQUEST);
    if (c != '\n' || n < 2 || text[n - 2] != '\r')
        return PROXY_STEP_WAIT;
    // The first CRLF being the one just received means that this is the first line; later header
    // lines skip the test.
    if (text.find("\r\n") == n - 2) {
        // The status line is complete: its code, after the first blank, must begin with 2.
        const size_t blank = text.find(' ');
        // In "HTTP/1.1 200 OK" the blank is at 8 and the '2' at 9. A 407 reply fails here, before
        // its headers are read.
        if (blank == std::string::npos || blank > n - 2 || text[blank + 1] != '2')
            return Fail(PROXY_ERR_REQUEST);
    }
    if (n >= 4 && text.compare(n - 4, 4, "\r\n\r\n") == 0) {
        ClearBuffer();
        ResetState();
        return PROXY_STEP_CONNECTED;
    }
    return PROXY_STEP_WAIT;
}

ProxyStep CProxyHandshake::Send(BOOL built)
{
    // Nothing is transmitted here: a good build only tells the caller that m_outgoing is ready.
    if (!built)
        return Fail(PROXY_ERR_REQUEST);
    return PROXY_STEP_SEND;
}

ProxyStep CProxyHandshake::Fail(int error)
{
    // The error outlives the reset, so it can still be read until the next SetTarget or Start.
    m_error = error;
    ClearBuffer();
    ResetState();
    return PROXY_STEP_FAILED;
}

void CProxyHandshake::ClearBuffer()
{
    // The bytes in m_reply stay, but with m_received at 0 they no longer count.
    m_response.Empty();
    m_expected = 0;
    m_received = 0;
}

void CProxyHandshake::ResetState()
{
    // With step 0 GetBytesWanted returns 0, so bytes passed to OnBytes after the end are answered
    // with a failure.
    m_step = 0;
    m_operation = PROXY_OP_NONE;
}
