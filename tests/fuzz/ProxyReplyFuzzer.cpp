// The proxy reply parsers: the first input byte chooses the handshake (type,
// operation, credentials, name or address target), the second the piece
// size, the rest is what the proxy answers. Checked: each step takes no more
// than it was offered and no more than it asked for, buffers stay within
// their caps, the outcomes fit the operation, a finished handshake asks for
// nothing, and the same bytes fed one at a time give the same outcomes.
#include "foundation/net/ProxyHandshake.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

struct Outcome {
    std::string events;
    size_t used = 0;
};

void Prepare(CProxyHandshake& h, BYTE shape)
{
    static const int types[4] = {PROXY_SOCKS4, PROXY_SOCKS4A, PROXY_SOCKS5, PROXY_HTTP11};
    h.SetType(types[shape & 3]);
    if (shape & 4)
        h.SetCredentials((shape & 8) ? "user" : "", "secret");
    const bool byName = (shape & 16) != 0;
    h.SetTarget((shape & 32) ? PROXY_OP_BIND : PROXY_OP_CONNECT, byName ? "gameserver.test" : "", byName ? 0 : 0x0100007F,
        0x887A);
}

Outcome Feed(BYTE shape, const BYTE* data, size_t size, size_t piece)
{
    CProxyHandshake h;
    Prepare(h, shape);
    Outcome out;
    if (!h.Start()) {
        // HTTP has no bind.
        Check(h.GetType() == PROXY_HTTP11 && h.GetOperation() == PROXY_OP_BIND && h.GetError() == PROXY_ERR_REQUEST);
        return out;
    }
    const int operation = h.GetOperation();
    int bound = 0;
    while (out.used < size) {
        const u32 wanted = h.GetBytesWanted();
        Check(wanted > 0 && wanted <= PROXY_MAX_SOCKS_REPLY);
        const size_t left = size - out.used;
        const u32 n = static_cast<u32>(left < piece ? left : piece);
        u32 used = 0;
        const ProxyStep step = h.OnBytes(data + out.used, n, &used);
        Check(used <= n);
        Check(step == PROXY_STEP_WAIT || used > 0);
        Check(h.GetResponse().GetLength() <= static_cast<int>(PROXY_MAX_HTTP_RESPONSE));
        out.used += used;
        Check(h.GetType() != PROXY_HTTP11 || out.used <= PROXY_MAX_HTTP_RESPONSE + 1);
        out.events += static_cast<char>('0' + step);
        switch (step) {
        case PROXY_STEP_WAIT:
            Check(used == n && h.GetError() == PROXY_ERR_NONE);
            break;
        case PROXY_STEP_SEND:
            Check(h.GetType() == PROXY_SOCKS5 && h.GetOutgoing().GetLength() >= 3 && h.GetOutgoing().GetLength() <= 262);
            break;
        case PROXY_STEP_BOUND:
            Check(operation == PROXY_OP_BIND && ++bound == 1);
            break;
        case PROXY_STEP_CONNECTED:
        case PROXY_STEP_ACCEPTED:
            Check(step == (operation == PROXY_OP_CONNECT ? PROXY_STEP_CONNECTED : PROXY_STEP_ACCEPTED));
            Check(operation == PROXY_OP_CONNECT || bound == 1);
            Check(h.GetError() == PROXY_ERR_NONE && h.GetBytesWanted() == 0 && h.GetStep() == 0);
            return out;
        case PROXY_STEP_FAILED:
            Check(h.GetError() >= PROXY_ERR_REQUEST && h.GetError() <= PROXY_ERR_NO_CREDENTIALS);
            Check(h.GetBytesWanted() == 0 && h.GetOperation() == PROXY_OP_NONE);
            out.events += static_cast<char>('0' + h.GetError());
            return out;
        }
    }
    return out;
}

// One byte at a time the WAIT outcomes differ in number; the others must agree.
std::string Decisive(const std::string& events)
{
    std::string out;
    for (char c : events) {
        if (c != '0' + PROXY_STEP_WAIT)
            out += c;
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const BYTE shape = data[0];
    const size_t piece = 1 + data[1] % 64;
    const Outcome pieces = Feed(shape, data + 2, size - 2, piece);
    const Outcome single = Feed(shape, data + 2, size - 2, 1);
    Check(Decisive(pieces.events) == Decisive(single.events));
    Check(pieces.used == single.used);
    return 0;
}
