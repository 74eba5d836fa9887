// The six game settings of the [GAMESET] section of the game's settings
// file, and which game sounds they let through. The settings dialog copies
// the whole block in and out, so the fields keep their order.
#pragma once

#include "afx/afxtypes.h"

class CProfile;

enum {
    SORT_FLAG_HIGH_TO_LOW = 0,
    SORT_FLAG_LOW_TO_HIGH = 1,
    SORT_FLAG_BY_GROUP_SIZE = 2,
    DEFAULT_BANKER_COLOR = 0x004080,
};

struct GameSettings {
    int nSilence;        // 1: no game sound at all
    int nSilenceForPass; // 1: no pass sound
    int nBankerColor;    // COLORREF of the marked seat's plate
    int nRejectLookAsk;  // 1: a watcher's request to see my hand is ignored
    int nSortFlag;       // a SORT_FLAG_ value
    int nSelectSame;     // 1: a click selects every card of its rank
};

// Every field from the section; a missing key gives its default.
void LoadGameSettings(const CProfile& profile, GameSettings& out);
// Every field as "%d", in the order the file has always been written in;
// FALSE when a key could not be written (the others are still tried).
BOOL SaveGameSettings(CProfile& profile, const GameSettings& settings);

// Whether a game sound may play under the two silence settings.
BOOL IsGameSoundAllowed(const GameSettings& settings, UINT id);

#ifdef _WIN32
// Plays the program's sound resource with the caller's flags when the
// settings allow it. An id without a resource plays nothing and leaves a
// sound that is playing alone; FALSE when nothing was started.
BOOL PlayGameSound(const GameSettings& settings, UINT id, UINT flags);
#endif
