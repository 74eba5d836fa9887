// Small stateless helpers shared by every subsystem. Texts are code page 936,
// NUL-terminated. Every writer takes the capacity of its target and never
// writes past it.
#pragma once

#include "afx/afxtypes.h"

#include <cstddef>

int IntLog2(int n);
int PowerOfTwo(int n);

// strncpy-like: limit -1 copies the whole string with its terminator; any other
// limit copies at most limit bytes, zero-fills, and leaves the target unterminated
// when the source is longer. Nothing happens when either pointer is null.
void CopyBounded(char* target, const char* source, int limit);

enum {
    PATH_DRIVE = 1,
    PATH_DIRECTORY = 2,
    PATH_NAME = 4,
    PATH_EXTENSION = 8,
};

// Writes the selected parts of path (drive, directory with its trailing
// backslash, file name, extension with its dot, in that order) to out.
// FALSE, with out empty, when the result does not fit in outSize bytes.
BOOL ComposePath(LPCSTR path, int parts, char* out, size_t outSize);

BOOL PathExists(LPCSTR path, BOOL wantDirectory);

// Drive and directory of the running executable with a trailing backslash.
BOOL GetModuleFolder(char* out, size_t outSize);

// Appends count bytes as lower-case hex digit pairs to the NUL-terminated text.
// Only whole pairs are appended; FALSE when not all of them fitted.
BOOL BytesToHex(const BYTE* bytes, int count, char* text, size_t textSize);

enum {
    OS_WIN32S = 0x1,
    OS_WIN95 = 0x2,
    OS_WIN98 = 0x4,
    OS_WINME = 0x8,
    OS_NT4 = 0x10,
    OS_NT50 = 0x20,
    OS_NT51 = 0x40,
    OS_NT60 = 0x80,
    OS_NT61 = 0x100,
    OS_NT62 = 0x200,
    OS_NT_ABOVE6 = 0x10000000,
    OS_WORKSTATION = 0x20000,
    OS_SERVER = 0x40000,
    OS_DOMAIN_CONTROLLER = 0x80000,
};

// What GetOSFlags learns from the system, so that the mapping is testable alone.
struct OSVersionFacts {
    DWORD platform;
    DWORD major;
    DWORD minor;
    BOOL haveProductType;     // the extended version record was read
    BYTE productType;         // 1 workstation, 2 domain controller, 3 server
    const char* registryType; // "ProductType" when only the plain record was read; may be null
};

DWORD MapOSVersion(const OSVersionFacts& facts);
BOOL GetOSFlags(DWORD* flags);

// Fills count bytes from new UUIDs, 16 at a time. FALSE when the system reports
// a UUID that is only locally unique (the rest is then left unfilled).
BOOL FillRandomBytes(BYTE* out, int count);

// Writes 30 random hex digits into an empty id of at least 31 bytes.
// FALSE, and nothing changes, when the id is not empty.
BOOL MakeRandomId(char* id);

// Splits text in place at '|'. Stores at least one piece; at most maximum
// pieces are stored when maximum > 0, and *rest then points after the bar
// that ended the last piece (null when the text ended).
int SplitByBar(char* text, char** pieces, int maximum, char** rest);

// One adapter as the system lists it, for the Ethernet filter.
struct AdapterFacts {
    UINT type;
    UINT addressLength;
    const BYTE* address;
};

enum { ADAPTER_TYPE_ETHERNET = 6 };

// Appends the hardware addresses of the Ethernet adapters, in order, storing
// only whole addresses that fit in capacity bytes; returns how many it stored.
int SelectEthernetAddresses(const AdapterFacts* adapters, int count, BYTE* out, size_t capacity);

// The system's adapters through SelectEthernetAddresses; -1 when the list cannot be read.
int GetEthernetAddresses(BYTE* out, size_t capacity);
