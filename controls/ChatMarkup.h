// The chat mark-up: a line of GBK text in which a tag (a '<', keys, a '>')
// starts a run and gives it a format. Lines come from other players, so every
// reader here stays inside the bytes it is given (no terminator is needed) and
// never cuts a double-byte character in two. Characters are counted as the
// framework's strings count them: a lead byte and the byte after it form one.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"

#define CHAT_DEFAULT_FACE "\xCB\xCE\xCC\xE5" // the Song typeface

enum {
    CHAT_DEFAULT_HEIGHT = 180, // twips
    CHAT_FACE_MAX = 31,        // bytes of a face name
    CHAT_TARGET_MAX = 255,     // bytes of a link target
    CHAT_PATH_MAX = 259,       // bytes of an emoticon path
};

// Effects named by the letters of "e=".
enum {
    CHAT_EFFECT_UNDERLINE = 0x1, // 'u'
    CHAT_EFFECT_BOLD = 0x2,      // 'b'
    CHAT_EFFECT_ITALIC = 0x4,    // 'i'
    CHAT_EFFECT_LINK = 0x8,      // 'l', only while links are enabled
};

// One run of a line: bytes [start, start + length). A tagged run begins with
// its tag, tagLength bytes from the '<' to the first '>'; its text follows.
struct ChatRun {
    int start;
    int length;
    int tagLength; // 0: no tag, the whole run is text
};

// What one tag asks for; every key it lacks has its default.
struct ChatTagFormat {
    int height;        // "s=", twips, at most the caller's maximum
    COLORREF colour;   // "c=", 0x00BBGGRR
    char face[CHAT_FACE_MAX + 1];
    char target[CHAT_TARGET_MAX + 1]; // "l=", empty when absent
    UINT effects;      // CHAT_EFFECT_ bits from "e="
    int withSign;      // 1 when "e=" holds 'p'
    BOOL hasEmoticon;  // "z=" was given
    int emoticon;      // its number
};

namespace ChatMarkup {
// The run at position (a value an earlier call left, starting with 0), and
// position moved past it; FALSE when the line is used up. Empty runs are
// skipped: only the text before the first '<' can be empty.
BOOL NextRun(LPCSTR text, int length, int& position, ChatRun& run);

// Reads a tag, '<' up to and including its '>'. maxHeight caps "s=".
void ParseTag(LPCSTR tag, int length, int maxHeight, BOOL linksEnabled, ChatTagFormat& format);

// The emoticon file "<folder><n>.bmp". FALSE, and path empty, when it would
// be longer than CHAT_PATH_MAX: a cut path would name another file.
BOOL EmoticonPath(const CString& folder, int n, CString& path);

// How many of the first bytes of text make whole characters within maxBytes.
int CutLength(LPCSTR text, int length, int maxBytes);
} // namespace ChatMarkup
