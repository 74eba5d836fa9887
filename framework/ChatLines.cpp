/*
 * Turns chat events into mark-up lines and raw notification bodies into ids and texts, keeping no
 * state between calls. The Read functions test the length against the fixed offsets first and
 * write their results only on success. Names pass through EscapeChatName on their way into a line,
 * while chat texts go in with their tags intact. ChatMessageLine joins the two sides by choosing
 * the line for a message type that ReadChatMessage delivered.
 */
#include "framework/ChatLines.h"

#include "framework/FrameworkHelpers.h"
#include "framework/GameRequests.h"

#include <cstdio>
#include <cstring>

namespace {
// One double-byte character, and neither of its bytes is the ASCII '<'.
const char kFullWidthLess[] = "\xa3\xbc";

i32 IntAt(const BYTE* body, int offset)
{
    // Assembled low byte first, so neither alignment nor the host's byte order matters: 2C 01 00
    // 00 gives 300.
    const BYTE* b = body + offset;
    return static_cast<i32>(static_cast<u32>(b[0]) | static_cast<u32>(b[1]) << 8 | static_cast<u32>(b[2]) << 16 |
                            static_cast<u32>(b[3]) << 24);
}

// The text from offset to its NUL, or to the body's end cut on a character.
CString TextAt(const BYTE* body, int length, int offset)
{
    const char* text = reinterpret_cast<const char*>(body + offset);
    const size_t available = static_cast<size_t>(length - offset);
    const size_t n = strnlen(text, available);
    // Without a NUL, a lead byte at the very end has lost its trail byte.
    size_t kept = 0;
    // Steps by whole characters, because only a walk from the start tells a lead byte from a trail
    // byte. For 'A' followed by a lone lead byte at the body's end, n is 2 and kept stops at 1. A
    // text that ended with a NUL is returned at its full length n.
    while (kept < n && !(afx::IsLeadByte936(static_cast<unsigned char>(text[kept])) && kept + 1 == n))
        kept += afx::CharSize936(text, kept, n);
    return CString(text, static_cast<int>(n < available ? n : kept));
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
} // namespace

CString EscapeChatName(LPCSTR name)
{
    CString escaped(name);
    // Trail bytes in code page 936 start at 0x40, above '<' (0x3C), so the replacement cannot
    // split a character.
    escaped.Replace("<", kFullWidthLess);
    return escaped;
}

CString FormatOwnChatLine(LPCSTR text)
{
    CString colour;
    // The tag takes the colour in decimal: 0x808040 is written as <c=8421440>.
    colour.Format("<c=%d>", CHAT_COLOR_OWN);
    CString line;
    line.Format(" \xce\xd2\xcb\xb5\xa3\xba%s%s<>\r\n", static_cast<LPCSTR>(colour), text);
    return line;
}

CString FormatFaceText(int face)
{
    CString text;
    text.Format("<><z=%d>", face);
    return text;
}

CString FormatOwnFaceLine(LPCSTR faceText)
{
    CString line;
    // faceText goes in unescaped, so the tags that FormatFaceText writes keep working.
    line.Format(" \xce\xd2\xcb\xb5\xa3\xba%s\r\n", faceText);
    return line;
}

CString FormatWatcherLine(LPCSTR name, BOOL bEnter)
{
    CString line;
    // Both formats take the colour and then the name, and must stay in step because they share one
    // argument list. The cast is needed for a variadic call, and the escaped temporary lives until
    // Format returns.
    line.Format(bEnter ? " <c=%d>%s\xbd\xf8\xc8\xeb\xc5\xd4\xb9\xdb \r\n" : " <c=%d>%s\xcd\xcb\xb3\xf6\xc5\xd4\xb9\xdb \r\n",
        CHAT_COLOR_WATCHER, static_cast<LPCSTR>(EscapeChatName(name)));
    return line;
}

CString FormatPlayerChatLine(LPCSTR name, LPCSTR text)
{
    CString colour;
    colour.Format("<c=%d>", CHAT_COLOR_OWN);
    CString line;
    line.Format(" %s\xcb\xb5\xa3\xba%s%s\r\n", static_cast<LPCSTR>(EscapeChatName(name)), static_cast<LPCSTR>(colour), text);
    return line;
}

CString FormatPlayerMessageLine(LPCSTR name, LPCSTR text)
{
    CString line;
    line.Format(" %s\xcb\xb5\xa3\xba%s", static_cast<LPCSTR>(EscapeChatName(name)), text);
    return line;
}

CString FormatCallLine(LPCSTR caller, LPCSTR callee)
{
    CString line;
    // The colour tag stands after the caller, so the callee's name is what follows it.
    line.Format(" %s\xba\xf4\xbd\xd0 <c=%d>%s\r\n", static_cast<LPCSTR>(EscapeChatName(caller)), CHAT_COLOR_CALL,
        static_cast<LPCSTR>(EscapeChatName(callee)));
    return line;
}

CString FormatTableLine(LPCSTR name, int tableNo, BOOL bEnter)
{
    CString line;
    line.Format(bEnter ? " <c=%d>%s\xbd\xf8\xc8\xeb\xb5\xda%d\xd7\xc0 \r\n" : " <c=%d>%s\xc0\xeb\xbf\xaa\xb5\xda%d\xd7\xc0 \r\n",
        CHAT_COLOR_TABLE, static_cast<LPCSTR>(EscapeChatName(name)), tableNo + 1);
    return line;
}

CString FormatRandomTableLine(int tableNo)
{
    CString line;
    // The colour is written out here with the value of CHAT_COLOR_TABLE; a change to that constant
    // does not reach this line.
    line.Format(" <c=255>\xc4\xfa\xd2\xd1\xbe\xad\xb1\xbb\xcb\xe6\xbb\xfa\xb7\xd6\xc5\xe4\xb5\xbd\xb5\xda%d\xd7\xc0\r\n",
        tableNo + 1);
    return line;
}

CString FormatWelcomeLine(LPCSTR serverTitle, LPCSTR roomTitle, int tableNo)
{
    CString line;
    line.Format(" \xbb\xb6\xd3\xad\xc0\xb4\xb5\xbd<s=180,c=%d,e=b>%s\r\n<> \xc4\xfa\xb5\xc4\xce\xbb\xd6\xc3\xa3\xba%s "
                "\xb5\xda%d\xd7\xc0\r\n",
        CHAT_COLOR_WELCOME, static_cast<LPCSTR>(EscapeChatName(serverTitle)),
        static_cast<LPCSTR>(EscapeChatName(roomTitle)), tableNo + 1);
    return line;
}

BOOL ReadPlayerChat(const BYTE* body, int length, int* userId, CString* text)
{
    // A body of exactly 48 bytes passes and gives an empty text. This test also keeps the
    // remaining length in TextAt from going negative.
    if (!body || length < NTF_CHAT_TEXT_OFFSET)
        return FALSE;
    *userId = IntAt(body, 0);
    *text = TextAt(body, length, NTF_CHAT_TEXT_OFFSET);
    return TRUE;
}

BOOL ReadChatMessage(const BYTE* body, int length, int* userId, int* type, CString* text)
{
    // The text offset lies behind both ids' fields, so this one test covers the four-byte type at
    // 8 as well.
    if (!body || length < NTF_CHAT_MESSAGE_TEXT_OFFSET)
        return FALSE;
    *userId = IntAt(body, 0);
    *type = IntAt(body, NTF_CHAT_MESSAGE_TYPE_OFFSET);
    *text = TextAt(body, length, NTF_CHAT_MESSAGE_TEXT_OFFSET);
    return TRUE;
}

BOOL ReadCallBody(const BYTE* body, int length, int* callerId, int* calleeId)
{
    if (!body || length < CALL_BODY_MIN)
        return FALSE;
    *callerId = IntAt(body, 0);
    *calleeId = IntAt(body, CALL_BODY_CALLEE_OFFSET);
    return TRUE;
}

BOOL ChatMessageLine(int type, BOOL bFromMe, LPCSTR name, LPCSTR text, CString* line)
{
    if (type == CHAT_MESSAGE_SYSTEM) {
        *line = text;
        return TRUE;
    }
    if (type != CHAT_MESSAGE_PLAYER)
        return FALSE;
    // Replaces whatever name was passed, even NULL, so the user's own line passes the name test
    // below.
    if (bFromMe)
        name = "\xce\xd2";
    if (!name || !*name)
        return FALSE;
    *line = FormatPlayerMessageLine(name, text);
    return TRUE;
}

BOOL ChatSendAllowed(DWORD lastSend, DWORD now)
{
    // The unsigned difference survives the wrap: from 0xFFFFFF00 to 0x00000700 it is 0x800, or
    // 2048 ms, and the send is allowed.
    return lastSend == 0 || static_cast<DWORD>(now - lastSend) >= CHAT_SEND_INTERVAL_MS;
}

CString CutChatInput(LPCSTR text)
{
    if (!text)
        return CString();
    const size_t length = std::strlen(text);
    return CString(text, static_cast<int>(afx::CutLength936(text, length, CHAT_TEXT_MAX)));
}

CString ChooseLinkUrl(LPCSTR target, LPCSTR linkText)
{
    // The choice is made before the trim, so a target of blanks alone gives an empty result and
    // not the link text.
    const char* url = target && *target ? target : (linkText ? linkText : "");
    size_t start = 0;
    size_t end = std::strlen(url);
    while (start < end && IsBlank(url[start]))
        ++start;
    while (end > start && IsBlank(url[end - 1]))
        --end;
    return CString(url + start, static_cast<int>(end - start));
}

ChatPaneLayout LayOutChatPane(int cx, int cy, int inputHeight, BOOL bFaceButtonShown)
{
    // The row height is also the face button's width. For 200 x 150 with a row of 24, the chat
    // ends at y 126, the input spans x 0 to 176 and the button 176 to 200.
    const int row = inputHeight > 0 ? inputHeight : CHAT_ROW_DEFAULT_HEIGHT;
    ChatPaneLayout layout;
    layout.chat = CRect(0, 0, cx, cy - row);
    if (bFaceButtonShown) {
        layout.input = CRect(0, cy - row, cx - row, cy);
        layout.faceButton = CRect(cx - row, cy - row, cx, cy);
    } else {
        layout.input = CRect(0, cy - row, cx, cy);
        layout.faceButton = CRect(cx, cy, cx, cy);
    }
    return layout;
}

BOOL ReadPhrases(LPCSTR path, CStringArray& lines)
{
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return FALSE;
    char line[CHAT_PHRASE_LINE_MAX];
    while (std::fgets(line, sizeof line, file)) {
        size_t length = std::strlen(line);
        const bool ended = length > 0 && line[length - 1] == '\n';
        // No newline before the file's end means the buffer was too small. The piece is dropped,
        // but the lines already added stay and the result is still TRUE.
        if (!ended && !std::feof(file))
            break;
        // The file is opened in binary mode, so a CR LF pair arrives whole and both bytes are cut.
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
            line[--length] = '\0';
        lines.Add(CString(TrimSpaces(line)));
    }
    std::fclose(file);
    return TRUE;
}
