/*
 * Turns bytes into Base64 characters and back. Both Encode overloads run the same group encoder
 * and differ only in the callback that stores its characters. Both Decode overloads end in
 * DecodeBytes, which takes four significant characters at a time through a lookup table built on
 * the object's first decode. Decoded bytes gather in a separate string and reach the output array
 * only at a good end, so malformed text leaves that array empty.
 */
#include "foundation/Base64.h"

#include <cstring>
#include <string>

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kPad = '=';
const int kLineLength = 72;

// Calls emit(char) for the Base64 characters of the bytes; after each group that
// brings the count to a multiple of lineLength (0: never) emit('\n') marks a break.
template <class Emit>
void EncodeGroups(const BYTE* in, INT_PTR n, int lineLength, Emit emit)
{
    int written = 0;
    for (INT_PTR i = 0; i < n; i += 3) {
        const INT_PTR left = n - i;
        // Absent bytes count as zero bits. The single byte 0x4D gives 0x4D0000, whose first two
        // indexes are 19 and 16, so the group reads "TQ==".
        const DWORD v = (DWORD(in[i]) << 16) | (left > 1 ? DWORD(in[i + 1]) << 8 : 0) | (left > 2 ? in[i + 2] : 0);
        emit(kAlphabet[(v >> 18) & 63]);
        emit(kAlphabet[(v >> 12) & 63]);
        emit(left > 1 ? kAlphabet[(v >> 6) & 63] : kPad);
        emit(left > 2 ? kAlphabet[v & 63] : kPad);
        written += 4;
        // The line length must be a multiple of 4 to be hit exactly. 72 is reached after 18
        // groups, or 54 bytes, and a text that ends right there still gets its break.
        if (lineLength && written % lineLength == 0)
            emit('\n');
    }
}
}

void CBase64::BuildDecodeTable()
{
    // The order matters: all entries start invalid and the valid ones then overwrite them. '='
    // stays invalid here, and DecodeBytes recognises it by the character itself.
    std::memset(m_decode, kInvalid, sizeof m_decode);
    for (int i = 0; i < 64; ++i)
        m_decode[static_cast<BYTE>(kAlphabet[i])] = static_cast<BYTE>(i);
    m_decode[static_cast<BYTE>('\t')] = kSkip;
    m_decode[static_cast<BYTE>('\n')] = kSkip;
    m_decode[static_cast<BYTE>('\r')] = kSkip;
    m_decode[static_cast<BYTE>(' ')] = kSkip;
    m_built = true;
}

BOOL CBase64::Encode(const CByteArray& bytes, CString& out)
{
    std::string text;
    // Each 54 bytes add one two-character break, and the 8 covers a partial last group: 100 bytes
    // reserve 142 for the 138 written.
    text.reserve(static_cast<size_t>(bytes.GetSize() / 3 * 4 + bytes.GetSize() / 54 * 2 + 8));
    EncodeGroups(bytes.GetData(), bytes.GetSize(), kLineLength, [&text](char c) {
        if (c == '\n')
            text += "\r\n";
        else
            text += c;
    });
    out = text.c_str();
    return TRUE;
}

BOOL CBase64::Encode(const CByteArray& bytes, CByteArray& out)
{
    out.RemoveAll();
    // The callback writes through a bare pointer, so this must be the exact output size: 4 bytes
    // need 8 characters.
    if (!out.SetSize((bytes.GetSize() + 2) / 3 * 4))
        return FALSE;
    BYTE* p = out.GetData();
    EncodeGroups(bytes.GetData(), bytes.GetSize(), 0, [&p](char c) { *p++ = static_cast<BYTE>(c); });
    return TRUE;
}

BOOL CBase64::Decode(const CString& text, CByteArray& out)
{
    return DecodeBytes(reinterpret_cast<const BYTE*>(text.GetString()), text.GetLength(), out);
}

BOOL CBase64::Decode(const CByteArray& text, CByteArray& out)
{
    return DecodeBytes(text.GetData(), text.GetSize(), out);
}

BOOL CBase64::DecodeBytes(const BYTE* text, INT_PTR length, CByteArray& out)
{
    // Before the build every entry is 0, which would read as the valid digit 'A'.
    if (!m_built)
        BuildDecodeTable();
    out.RemoveAll();
    std::string bytes;
    INT_PTR pos = 0;
    const int kPadding = -2;
    // The next significant character: its table value, kPadding, or -1 at the end.
    auto next = [&]() -> int {
        while (pos < length) {
            const BYTE c = text[pos++];
            const BYTE v = m_decode[c];
            if (v != kSkip)
                return c == kPad ? kPadding : v;
        }
        return -1;
    };
    auto fail = [&out]() {
        out.RemoveAll();
        return FALSE;
    };
    auto finish = [&out, &bytes]() {
        if (!out.SetSize(static_cast<INT_PTR>(bytes.size())))
            return FALSE;
        if (!bytes.empty())
            std::memcpy(out.GetData(), bytes.data(), bytes.size());
        return TRUE;
    };
    for (;;) {
        const int a = next();
        // Text may end only between groups or at padding; running out inside a group fails.
        // Whatever follows the first '=' is never read.
        if (a == -1 || a == kPadding)
            return finish();
        if (a == kInvalid)
            return fail();
        const int b = next();
        if (b == kPadding)
            return finish();
        if (b < 0 || b == kInvalid)
            return fail();
        const int c3 = next();
        if (c3 == kPadding) {
            // For "TQ==" this is 19 << 2 | 16 >> 4 = 77, or 0x4D. The low four bits of b are
            // dropped unchecked.
            bytes += static_cast<char>((a << 2) | (b >> 4));
            return finish();
        }
        if (c3 < 0 || c3 == kInvalid)
            return fail();
        const int d = next();
        if (d == kPadding) {
            bytes += static_cast<char>((a << 2) | (b >> 4));
            bytes += static_cast<char>(((b & 15) << 4) | (c3 >> 2));
            return finish();
        }
        if (d < 0 || d == kInvalid)
            return fail();
        bytes += static_cast<char>((a << 2) | (b >> 4));
        bytes += static_cast<char>(((b & 15) << 4) | (c3 >> 2));
        bytes += static_cast<char>(((c3 & 3) << 6) | d);
    }
}
