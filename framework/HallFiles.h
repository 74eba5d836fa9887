// The hall's files that the client reads: its configuration file "dorv.ini"
// in the Windows system folder (section "SYSTEM": "ExePath", the hall's
// executable, and "UniqueID", a stored machine id), the folders derived from
// it, and the machine id that every request carries. What the files hold is
// outside input: it is read into bounded buffers, and a path from them is
// taken only when it is a plain full path.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"

enum {
    MACHINE_ID_SIZE = 32,       // at most 31 characters and the NUL
    MACHINE_ADDRESS_AREA = 128, // room for 21 six-byte hardware addresses
};

// A drive ("C:\") or network ("\\server\") path shorter than MAX_PATH, with
// no "." or ".." component, no control character, none of <>"|?* and no ':'
// but the drive's.
BOOL IsPlainFullPath(LPCSTR path);

// The first 31 lower-case hex digits of the whole address area.
void FormatMachineId(const BYTE* addresses, char* out);

#ifdef _WIN32
// "<system folder>\dorv.ini"; empty when the system folder cannot be had.
CString GetHallConfigPath();

// "SYSTEM", "ExePath" (at most 259 characters); empty when missing, longer
// or not a plain full path.
CString GetHallExePath();

// Drive and directory of the hall's executable, with a trailing backslash;
// empty when there is no hall path.
CString GetHallFolder();

// "<hall folder>Share\advert\domain.dat", the advert host whitelist; empty
// when there is no hall folder or the path would not fit MAX_PATH.
CString GetAdvertDomainFile();

// The machine id (out holds MACHINE_ID_SIZE bytes): from the Ethernet
// addresses when there are any, else the hall's stored id, else a new random
// id, which is stored for the next start.
void GetMachineId(char* out);

// GetMachineId's steps after the address query, which reported
// `reported` addresses (0 or -1: none) into the zero-filled area.
void MachineIdFromAddresses(const BYTE* addresses, int reported, char* out);
#endif
