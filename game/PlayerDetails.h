// What the player details dialog shows of a player record from the hall:
// one text per field, the rates with their formats, and the portrait's
// number. The record's texts are bounded and end in NUL whatever the hall
// sent.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"
#include "framework/HallRecords.h"

#include <cstddef>

enum {
    DETAILS_FIELDS = 16,
    WATCHED_NAME_OFFSET = 192, // the watched player's name, filled in by the frame for a watcher
    WATCHED_NAME_SIZE = 32,
};

struct DetailsField {
    int nId; // the dialog's control
    CString strText;
};

struct PlayerDetails {
    PlayerRecord record;
    DetailsField fields[DETAILS_FIELDS];
};

// Games played: wins, losses and draws, summed without overflow.
long long GamesPlayed(const PlayerRecord& record);
// "%.2f%%" of the disconnects per game; "0.00%" when no game was played.
CString FormatDisconnectRate(const PlayerRecord& record);
// "%.2f%%" of the wins per game; "100%" when no game was played.
CString FormatWinRate(const PlayerRecord& record);

// FALSE, with nothing read, unless the bytes hold a whole record.
BOOL ReadPlayerDetails(const BYTE* bytes, size_t length, PlayerDetails* details);

// For a watcher, the name seated at his chair goes into the record's
// watched-name field (cut to it); a chair outside 0..3 empties the field.
// A player's record is left as it is.
void SetWatchedName(PlayerRecord& record, const CString (&seatNames)[4]);
CString GetWatchedName(const PlayerRecord& record);
