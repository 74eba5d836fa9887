// The game's own lines in the chat, in the chat's mark-up: the start of a
// round, a player who pressed start, and a watcher allowed or forbidden to
// see a hand. Names come from outside: a '<' in them becomes the full-width
// one, and a lead byte left at a name's end is dropped, so that no name can
// open a tag of its own or put the text after it out of step.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"

enum {
    CHAT_STARTED_COLOR = 0x808080,
    CHAT_LOOK_COLOR = 0x2C5858,
};

CString QuoteChatName(LPCSTR lpszName);

CString FormatRoundStartLine(int nRound, int nBaseScore);
CString FormatPlayerStartedLine(LPCSTR lpszName);
CString FormatLookPermissionLine(LPCSTR lpszAnswerer, BOOL bAllowed, LPCSTR lpszWatcher);
