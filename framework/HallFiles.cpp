/*
 * Derives the hall's folder and the advert file from the configured executable path, and settles
 * the machine id. Each path function builds on the one before and hands an empty string on, so the
 * check in GetHallExePath covers them all. The machine id falls back from addresses to the stored
 * id to a random one.
 */
#include "framework/HallFiles.h"

#include "foundation/Helpers.h"
#include "foundation/Profile.h"
#include "framework/FrameworkHelpers.h"

#include <cstring>

namespace {
const char kSection[] = "SYSTEM";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Length of the root: "C:\" or "\\" before the server name; 0 when there is none.
size_t RootLength(const char* path)
{
    // The tests run left to right and stop at a NUL, so a short path is not read past its end.
    if (IsAsciiLetter(path[0]) && path[1] == ':' && IsSeparator(path[2]))
        return 3;
    if (IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] && !IsSeparator(path[2]))
        return 2;
    return 0;
}

bool IsDotComponent(const char* start, size_t length)
{
    return (length == 1 && start[0] == '.') || (length == 2 && start[0] == '.' && start[1] == '.');
}
}

BOOL IsPlainFullPath(LPCSTR path)
{
    if (!path)
        return FALSE;
    const size_t length = strnlen(path, MAX_PATH);
    const size_t root = RootLength(path);
    if (length == 0 || length >= MAX_PATH || root == 0)
        return FALSE;
    size_t component = root;
    // Runs up to and including the NUL, which closes the last component. In "C:\a\.." the
    // component at 3 ends at 4 and passes; the one at 5 ends at the NUL at 7 with length 2 and is
    // refused.
    for (size_t p = root; p <= length;) {
        const unsigned char c = static_cast<unsigned char>(path[p]);
        // A trail byte in code page 936 can have the value of a backslash or '|', so both bytes of
        // a character are skipped together.
        if (afx::IsLeadByte936(c) && p + 1 < length) {
            p += 2;
            continue;
        }
        if (c == '\0' || IsSeparator(static_cast<char>(c))) {
            if (IsDotComponent(path + component, p - component))
                return FALSE;
            component = p + 1;
        } else if (c < 0x20 || std::strchr("<>\"|?*:", c)) {
            return FALSE;
        }
        ++p;
    }
    return TRUE;
}

void FormatMachineId(const BYTE* addresses, char* out)
{
    // 128 bytes give 256 digits and a NUL. The 31 digits kept cover the first 15 bytes and half of
    // the sixteenth.
    char hex[2 * MACHINE_ADDRESS_AREA + 1] = "";
    BytesToHex(addresses, MACHINE_ADDRESS_AREA, hex, sizeof hex);
    std::memcpy(out, hex, MACHINE_ID_SIZE - 1);
    out[MACHINE_ID_SIZE - 1] = '\0';
}

CString GetHallExePath(const CProfile& config)
{
    BOOL cut;
    const CString path = config.GetString(kSection, "ExePath", "", MAX_PATH, &cut);
    // A cut value would name another file.
    return !cut && IsPlainFullPath(path) ? path : CString();
}

CString GetHallFolder(const CProfile& config)
{
    const CString exe = GetHallExePath(config);
    char folder[MAX_PATH];
    if (exe.IsEmpty() || !ComposePath(exe, PATH_DRIVE | PATH_DIRECTORY, folder, sizeof folder))
        return CString();
    return CString(folder);
}

CString GetAdvertDomainFile(const CProfile& config)
{
    const CString folder = GetHallFolder(config);
    if (folder.IsEmpty())
        return CString();
    CString file;
    file.Format("%sShare\\advert\\domain.dat", folder.GetString());
    return file.GetLength() < MAX_PATH ? file : CString();
}

void MachineIdFromAddresses(const BYTE* addresses, int reported, CProfile* config, char* out)
{
    std::memset(out, 0, MACHINE_ID_SIZE);
    if (reported > 0)
        FormatMachineId(addresses, out);
    else if (config)
        CopyBounded(out, config->GetString(kSection, "UniqueID", "", MACHINE_ID_SIZE), MACHINE_ID_SIZE - 1);
    // Trimming comes before the test, so a stored id of spaces alone counts as missing and is
    // replaced.
    TrimSpaces(out);
    if (out[0] == '\0') {
        MakeRandomId(out);
        if (config)
            config->WriteString(kSection, "UniqueID", out);
    }
}
