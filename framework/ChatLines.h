// The chat pane's rules without its windows: the mark-up lines it shows,
// the reading of the chat notification bodies (with their lengths), the
// send throttle and cut, the link to open and the input row's layout.
// Texts are code page 936. Portable.
#pragma once

#include "afx/AfxArray.h"
#include "afx/AfxGeometry.h"
#include "afx/AfxString.h"
#include "afx/afxtypes.h"

enum {
    CHAT_COLOR_OWN = 0x808040,
    CHAT_COLOR_WATCHER = 0x2C5858,
    CHAT_COLOR_CALL = 0x8000,
    CHAT_COLOR_TABLE = 255,
    CHAT_COLOR_WELCOME = 0xA3835C,
    CHAT_SEND_INTERVAL_MS = 2000,
    CHAT_ROW_DEFAULT_HEIGHT = 20,
};

enum {
    NTF_CHAT_TEXT_OFFSET = 48,
    NTF_CHAT_MESSAGE_TYPE_OFFSET = 8,
    NTF_CHAT_MESSAGE_TEXT_OFFSET = 36,
    CALL_BODY_CALLEE_OFFSET = 16,
    CALL_BODY_MIN = 20, // the caller's and the callee's ids
};

enum {
    CHAT_MESSAGE_SYSTEM = 2, // a text in mark-up, shown as it is
    CHAT_MESSAGE_PLAYER = 8, // a player's line without a line break
};

// A name or title from outside made safe to splice into our own lines:
// every '<' becomes the full-width one, so it cannot open a tag.
CString EscapeChatName(LPCSTR name);

// The lines; names are escaped here, chat texts stay as they are.
CString FormatOwnChatLine(LPCSTR text);
CString FormatFaceText(int face);
CString FormatOwnFaceLine(LPCSTR faceText);
CString FormatWatcherLine(LPCSTR name, BOOL bEnter);
CString FormatPlayerChatLine(LPCSTR name, LPCSTR text);
CString FormatPlayerMessageLine(LPCSTR name, LPCSTR text);
CString FormatCallLine(LPCSTR caller, LPCSTR callee);
// tableNo is the application's (from 0); the line counts from 1.
CString FormatTableLine(LPCSTR name, int tableNo, BOOL bEnter);
CString FormatRandomTableLine(int tableNo);
CString FormatWelcomeLine(LPCSTR serverTitle, LPCSTR roomTitle, int tableNo);

// NTF_CHAT: the sender and the text from its offset to its NUL or the
// body's end (cut on a character). FALSE for a body shorter than the offset.
BOOL ReadPlayerChat(const BYTE* body, int length, int* userId, CString* text);
// NTF_CHAT_MESSAGE: the sender, the type and the text.
BOOL ReadChatMessage(const BYTE* body, int length, int* userId, int* type, CString* text);
// NTF_CALL_PLAYER or the player pane's call record: the caller and the callee.
BOOL ReadCallBody(const BYTE* body, int length, int* callerId, int* calleeId);

// The line a typed message shows: FALSE for a type not shown, or a player's
// line without a name. The user's own lines carry "me" as the name.
BOOL ChatMessageLine(int type, BOOL bFromMe, LPCSTR name, LPCSTR text, CString* line);

// Whether a text may go now: nothing sent yet (0), or at least the interval
// since the last send; the tick counter's wrap is harmless.
BOOL ChatSendAllowed(DWORD lastSend, DWORD now);
// The part of the input that is sent: at most CHAT_TEXT_MAX bytes, never
// ending inside a double-byte character.
CString CutChatInput(LPCSTR text);

// What a clicked link opens: its target, or its own text without one, with
// blanks trimmed on both ends.
CString ChooseLinkUrl(LPCSTR target, LPCSTR linkText);

// The pane's rows: the chat control above, the input box and the square
// face button below. A face button not shown gets a zero-size place at the
// bottom-right corner.
struct ChatPaneLayout {
    CRect chat;
    CRect input;
    CRect faceButton;
};
ChatPaneLayout LayOutChatPane(int cx, int cy, int inputHeight, BOOL bFaceButtonShown);

enum { CHAT_PHRASE_LINE_MAX = 1024 }; // the line buffer, its NUL included

// The phrase file's lines, trimmed of spaces, empty ones included, appended
// to lines; a line too long for the buffer ends the reading. FALSE when the
// file does not open.
BOOL ReadPhrases(LPCSTR path, CStringArray& lines);
