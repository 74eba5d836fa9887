// The hall's hand-off record: the whole command line is one double-quoted
// string of '|'-separated fields (no program path before it). The client
// needs the first 9 fields and reads at most 15; it writes the same record,
// as a player, when it starts itself again.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"
#include "framework/HallRecords.h"

enum { HANDOFF_MIN_FIELDS = 9 };

struct HandOffRecord {
    int gameId;              // field 0
    char serverAddress[32];  // 1: host name or dotted address
    int roomId;              // 2
    DWORD hallWindow;        // 3: the hall's window handle, in decimal
    int field4;              // 4: carried into a relaunch record
    int userId;              // 5
    int tableNo;             // 6
    int chairNo;             // 7
    int watcher;             // 8: 1 watches the table, 0 plays
    int relaunchMarker;      // 9: 1 in a record the client wrote for itself
    char caption[128];       // 10: the main window's and the message boxes' caption
    int serverPort;          // 11: 0 or missing is the application's default port
    int optionWord1;         // 12: first value of the enter information's option word 1
    int optionWord2;         // 13: first value of option word 2
    int field14;             // 14: first value of the enter information's +308
};

// Parses a command line. FALSE when it holds fewer than 9 fields: the program
// was not started by the hall. Missing later fields read as 0 or "", texts
// are cut to their fields, and a port of 0 becomes defaultPort.
BOOL ParseHandOffRecord(LPCSTR commandLine, int defaultPort, HandOffRecord* record);

// The hand-off's fields 12 to 14 are the enter information's first option
// words and +308, until the hall's enter information replaces them.
void SeedEnterInfo(const HandOffRecord& record, HallEnterInfo* info);

// The record that starts the client again at the same table and chair as a
// player: field 8 = 0, field 9 = 1, the port as defaulted, and the current
// option words and +308 of the enter information. FALSE, with line empty,
// when the address or the caption holds a '|', which would shift the fields.
BOOL FormatRelaunchRecord(const HandOffRecord& record, const HallEnterInfo& info, CString* line);

#ifdef _WIN32
// ParseHandOffRecord of this process's command line.
BOOL ReadHandOffCommandLine(int defaultPort, HandOffRecord* record);

// Starts program with line as its whole command line, showing its window as
// showCommand asks. The new process is not waited for; its handle goes to
// *process when asked for (the caller closes it).
BOOL StartWithCommandLine(LPCSTR program, LPCSTR line, int showCommand, HANDLE* process = nullptr);

// Starts this executable again, maximised, with its relaunch record.
BOOL RelaunchWithRecord(const HandOffRecord& record, const HallEnterInfo& info);
#endif
