// Questions about a player in the application's tables (FindPlayerRecord
// looks the seats up before the watchers). User id 0 marks an empty record
// and is never found.
#pragma once

#include "afx/AfxString.h"
#include "framework/EnterPayload.h"

// TRUE when no seated record but a watcher record holds the user.
BOOL IsWatcherRecord(const HallTables& tables, int userId);
// "name[second name]", or the name alone when the second name is empty.
CString FormatDisplayName(const PlayerRecord& record);
