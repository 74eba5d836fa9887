// The hall's files that the client reads: its configuration file "dorv.ini"
// in the Windows system folder (section "SYSTEM": "ExePath", the hall's
// executable, and "UniqueID", a stored machine id), the folders derived from
// it, and the machine id that every request carries. What the files hold is
// outside input: it is read into bounded buffers, and a path from them is
// taken only when it is a plain full path.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"

class CProfile;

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

// "SYSTEM", "ExePath" (at most 259 characters); empty when missing, longer
// or not a plain full path.
CString GetHallExePath(const CProfile& config);

// Drive and directory of the hall's executable, with a trailing backslash;
// empty when there is no hall path.
CString GetHallFolder(const CProfile& config);

// "<hall folder>Share\advert\domain.dat", the advert host whitelist; empty
// when there is no hall folder or the path would not fit MAX_PATH.
CString GetAdvertDomainFile(const CProfile& config);

// The machine id (out holds MACHINE_ID_SIZE bytes) after the address query,
// which reported `reported` addresses (0 or -1: none) into the zero-filled
// area: from the addresses when there are any, else the hall's stored id
// (config may be null: no file), else a new random id, which is stored for
// the next start.
void MachineIdFromAddresses(const BYTE* addresses, int reported, CProfile* config, char* out);

#ifdef _WIN32
// "<system folder>\dorv.ini"; empty when the system folder cannot be had.
CString GetHallConfigPath();

// The functions above on the hall's configuration file.
CString GetHallExePath();
CString GetHallFolder();
CString GetAdvertDomainFile();
void MachineIdFromAddresses(const BYTE* addresses, int reported, char* out);

// The machine id of this machine, from its Ethernet addresses.
void GetMachineId(char* out);
#endif
