/*
 * Splits a chat line into runs and turns the tag at the head of a run into a format. A caller
 * loops on NextRun, which carries its place in the line through position, and hands the tag bytes
 * of a tagged run to ParseTag. ParseTag sets the defaults first, then looks up one key at a time,
 * so the order of keys in a tag does not matter. The scans step by whole characters from a
 * character boundary, so the second byte of a double-byte character is never taken for a mark or a
 * letter.
 */
#include "controls/ChatMarkup.h"

#include <climits>
#include <cstring>

namespace {
// Bytes of the character at p (p a character boundary below end).
int CharBytes(LPCSTR s, int p, int end)
{
    return static_cast<int>(afx::CharSize936(s, static_cast<size_t>(p), static_cast<size_t>(end)));
}

// The first single-byte ch in [from, end), from a character boundary; -1 if none.
int FindChar(LPCSTR s, int from, int end, char ch)
{
    for (int p = from; p < end; p += CharBytes(s, p, end))
        if (s[p] == ch)
            return p;
    return -1;
}

// A key's first occurrence in the tag counts only after '<', ',' or ' '.
// Returns where its value starts, or -1 for a key that is absent or misplaced.
int FindKey(LPCSTR s, int end, char letter)
{
    int previous = -1;
    for (int p = 0; p < end; p += CharBytes(s, p, end)) {
        if (s[p] == letter && p + 1 < end && s[p + 1] == '=') {
            // In "<f=as=1,s=200>" the first "s=" follows 'a', so the key counts as misplaced and
            // the later, well-placed one is not looked at.
            const bool after = previous >= 0 && previous + 1 == p
                && (s[previous] == '<' || s[previous] == ',' || s[previous] == ' ');
            return after ? p + 2 : -1;
        }
        previous = p;
    }
    return -1;
}

// A text value reaches the first ',' after the key, else the first '>'.
int ValueEnd(LPCSTR s, int from, int end)
{
    // A space may precede a key but does not end a text value: "<f=Aa s=200>" gives the face "Aa
    // s=200" and also the height 200.
    int stop = FindChar(s, from, end, ',');
    if (stop < 0)
        stop = FindChar(s, from, end, '>');
    return stop < 0 ? end : stop;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The leading decimal number of [from, end): white space, a sign, digits.
// Saturates at the int range rather than overflow.
int ReadNumber(LPCSTR s, int from, int end)
{
    int p = from;
    while (p < end && IsSpace(s[p]))
        ++p;
    bool negative = false;
    if (p < end && (s[p] == '+' || s[p] == '-'))
        negative = s[p++] == '-';
    long long value = 0;
    for (; p < end && s[p] >= '0' && s[p] <= '9'; ++p) {
        value = value * 10 + (s[p] - '0');
        // Capping in each round keeps the next multiplication within long long. The cap is one
        // above INT_MAX so that a negated value can still reach INT_MIN; a positive one is brought
        // down to INT_MAX at the end. Without digits the result is 0.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

// Copies a value of [from, to), cut to whole characters within maxBytes.
void CopyValue(LPCSTR s, int from, int to, char* out, int maxBytes)
{
    // out must have room for maxBytes + 1 bytes. With a limit of 31, sixteen double-byte
    // characters are cut to fifteen, 30 bytes, and the terminator follows.
    const int n = ChatMarkup::CutLength(s + from, to - from, maxBytes);
    std::memcpy(out, s + from, static_cast<size_t>(n));
    out[n] = '\0';
}

UINT ReadEffects(LPCSTR s, int from, int to, BOOL linksEnabled, int& withSign)
{
    UINT effects = 0;
    if (FindChar(s, from, to, 'u') >= 0)
        effects |= CHAT_EFFECT_UNDERLINE;
    if (FindChar(s, from, to, 'b') >= 0)
        effects |= CHAT_EFFECT_BOLD;
    if (FindChar(s, from, to, 'i') >= 0)
        effects |= CHAT_EFFECT_ITALIC;
    if (linksEnabled && FindChar(s, from, to, 'l') >= 0)
        effects |= CHAT_EFFECT_LINK;
    // The letter 'p' is reported apart from the effect bits, since it does not change how the text
    // looks.
    withSign = FindChar(s, from, to, 'p') >= 0 ? 1 : 0;
    return effects;
}
} // namespace

namespace ChatMarkup {

BOOL NextRun(LPCSTR text, int length, int& position, ChatRun& run)
{
    if (!text || length < 0)
        return FALSE;
    while (position < length) {
        const int start = position;
        const bool opens = text[start] == '<';
        // The search starts after the run's own '<'; finding that one again would leave position
        // where it is and the loop would never end. "ab<c=1>hi" gives the run 0 to 2 without a
        // tag, then 2 to 9 with a tag of 5 bytes and the text "hi".
        int end = FindChar(text, opens ? start + 1 : start, length, '<');
        if (end < 0)
            end = length;
        position = end;
        if (end == start)
            continue;
        run.start = start;
        run.length = end - start;
        run.tagLength = 0;
        if (opens) {
            // Only this run is searched, so a '<' with no '>' before the next '<' leaves tagLength
            // 0 and is shown as ordinary text.
            const int close = FindChar(text, start + 1, end, '>');
            if (close >= 0)
                run.tagLength = close - start + 1;
        }
        return TRUE;
    }
    return FALSE;
}

void ParseTag(LPCSTR tag, int length, int maxHeight, BOOL linksEnabled, ChatTagFormat& format)
{
    // Zero is the default for the remaining fields: black, no effects, no target, no sign, no
    // emoticon.
    std::memset(&format, 0, sizeof format);
    format.height = CHAT_DEFAULT_HEIGHT;
    std::memcpy(format.face, CHAT_DEFAULT_FACE, sizeof CHAT_DEFAULT_FACE);
    if (!tag || length <= 0)
        return;

    int at = FindKey(tag, length, 's');
    if (at >= 0) {
        const int height = ReadNumber(tag, at, length);
        format.height = height < maxHeight ? height : maxHeight;
    }
    at = FindKey(tag, length, 'c');
    // The number is decimal with red in the low byte, so "c=255" is pure red.
    if (at >= 0)
        format.colour = static_cast<COLORREF>(ReadNumber(tag, at, length));
    at = FindKey(tag, length, 'f');
    if (at >= 0)
        CopyValue(tag, at, ValueEnd(tag, at, length), format.face, CHAT_FACE_MAX);
    at = FindKey(tag, length, 'l');
    // The target is read even while links are disabled; linksEnabled only governs the link effect.
    if (at >= 0)
        CopyValue(tag, at, ValueEnd(tag, at, length), format.target, CHAT_TARGET_MAX);
    at = FindKey(tag, length, 'e');
    if (at >= 0)
        format.effects = ReadEffects(tag, at, ValueEnd(tag, at, length), linksEnabled, format.withSign);
    at = FindKey(tag, length, 'z');
    if (at >= 0) {
        format.hasEmoticon = TRUE;
        // At most three bytes are read, so "z=1234" means emoticon 123, while in "z=12>" the '>'
        // ends the number at 12.
        format.emoticon = ReadNumber(tag, at, at + CutLength(tag + at, length - at, 3));
    }
}

BOOL EmoticonPath(const CString& folder, int n, CString& path)
{
    // Folder and number are joined as they are, so folder must already end in its separator.
    path.Format("%s%d.bmp", folder.GetString(), n);
    if (path.GetLength() <= CHAT_PATH_MAX)
        return TRUE;
    path.Empty();
    return FALSE;
}

int CutLength(LPCSTR text, int length, int maxBytes)
{
    int p = 0;
    while (p < length) {
        const int next = p + CharBytes(text, p, length);
        // A character that would end beyond maxBytes is left out whole: two double-byte characters
        // with a limit of 3 give 2.
        if (next > maxBytes)
            break;
        p = next;
    }
    return p;
}

} // namespace ChatMarkup
