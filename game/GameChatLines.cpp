/*
 * Builds chat lines as marked-up text in code page 936. Names pass through QuoteChatName before
 * they enter a line, while numbers are formatted directly.
 */
#include "game/GameChatLines.h"

#include <cstring>

CString QuoteChatName(LPCSTR lpszName)
{
    CString quoted;
    if (!lpszName)
        return quoted;
    const size_t length = std::strlen(lpszName);
    // Steps by whole characters, so the second byte of a pair is never examined as a character of
    // its own.
    for (size_t p = 0; p < length;) {
        const size_t size = afx::CharSize936(lpszName, p, length);
        // A lead byte at the end would take the first byte of the text after
        // the name, and the chat would read what follows out of step.
        if (size == 1 && afx::IsLeadByte936(static_cast<unsigned char>(lpszName[p])))
            break;
        // The replacement takes two bytes, so "a<b" grows from 3 bytes to 4.
        if (size == 1 && lpszName[p] == '<')
            quoted += "\xa3\xbc";
        else
            quoted.Append(lpszName + p, static_cast<int>(size));
        p += size;
    }
    return quoted;
}

CString FormatRoundStartLine(int nRound, int nBaseScore)
{
    CString line;
    line.Format("\xa1\xbe\xb5\xda%d\xbe\xd6\xa1\xbf\xbb\xf9\xb4\xa1\xb7\xd6<c=255>%d<>\xb7\xd6\r\n", nRound, nBaseScore);
    return line;
}

CString FormatPlayerStartedLine(LPCSTR lpszName)
{
    CString line;
    // Format takes variable arguments, so the string must be cast to a pointer; the quoted
    // temporary lives until the call ends.
    line.Format("<c=%d> %s \xd2\xd1\xbe\xad\xbf\xaa\xca\xbc\r\n", CHAT_STARTED_COLOR,
        static_cast<LPCSTR>(QuoteChatName(lpszName)));
    return line;
}

CString FormatLookPermissionLine(LPCSTR lpszAnswerer, BOOL bAllowed, LPCSTR lpszWatcher)
{
    CString line;
    line.Format(" <c=%d>%s%s%s\xbf\xb4\xc5\xc6 \r\n", CHAT_LOOK_COLOR, static_cast<LPCSTR>(QuoteChatName(lpszAnswerer)),
        bAllowed ? "\xd4\xca\xd0\xed" : "\xbd\xfb\xd6\xb9", static_cast<LPCSTR>(QuoteChatName(lpszWatcher)));
    return line;
}
