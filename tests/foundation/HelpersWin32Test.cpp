/*
 * Checks the helpers that ask the running system: its version, the module's folder, files on disk,
 * random bytes and network adapters. Version flags are tested by starting a small probe program
 * under several Windows versions reported by Wine and reading the flags from its exit code. The
 * other cases compare with what the Win32 API returns directly.
 */
#include "foundation/Helpers.h"

#include <doctest.h>
#include <iphlpapi.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
std::string ModuleFolder()
{
    char folder[MAX_PATH];
    REQUIRE(GetModuleFolder(folder, sizeof folder));
    return folder;
}

// Runs the probe under the Windows version Wine is told to report for it.
DWORD OsFlagsUnder(const char* version)
{
    const char* key = "Software\\Wine\\AppDefaults\\os_flags_probe.exe";
    HKEY k;
    REQUIRE(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr) == ERROR_SUCCESS);
    // The size of a REG_SZ value includes the terminator, hence the + 1.
    RegSetValueExA(k, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version), static_cast<DWORD>(std::strlen(version) + 1));
    RegCloseKey(k);

    // The quotes keep a folder with spaces from being split into program and arguments.
    std::string command = "\"" + ModuleFolder() + "os_flags_probe.exe\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    REQUIRE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    // The exit code carries the flags and is final only once the process has ended.
    WaitForSingleObject(pi.hProcess, 20000);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // Removing the key keeps one row's version from leaking into later runs of the probe.
    RegDeleteKeyA(HKEY_CURRENT_USER, key);
    return code;
}
}

TEST_CASE("GetOSFlags reads the version the system reports")
{
    DWORD flags = 0;
    REQUIRE(GetOSFlags(&flags));
    CHECK(flags == (OS_NT61 | OS_WORKSTATION)); // the prefix's default, Windows 7
    const struct { const char* version; DWORD flags; } cases[] = {
        {"winxp", OS_NT51 | OS_WORKSTATION},
        {"win2k", OS_NT50 | OS_WORKSTATION},
        {"win2003", OS_SERVER}, // NT 5.2 sets no version bit
        {"win2008", OS_NT60 | OS_SERVER},
        {"win8", OS_NT62 | OS_WORKSTATION},
        // Without a compatibility manifest the system reports 6.2 to every later version.
        {"win10", OS_NT62 | OS_WORKSTATION},
        {"win98", OS_WIN98},
    };
    for (const auto& c : cases)
        CHECK_MESSAGE(OsFlagsUnder(c.version) == c.flags, std::string(c.version));
}

TEST_CASE("GetModuleFolder and PathExists")
{
    char path[MAX_PATH];
    REQUIRE(GetModuleFileNameA(nullptr, path, sizeof path));
    const std::string folder = ModuleFolder();
    // The folder ends in a backslash, so callers append a file name directly.
    CHECK(folder.back() == '\\');
    CHECK(std::string(path).compare(0, folder.size(), folder) == 0);

    // A folder that does not fit gives failure and an empty string, not a truncated path.
    char tiny[4];
    CHECK_FALSE(GetModuleFolder(tiny, sizeof tiny));
    CHECK(tiny[0] == '\0');

    const std::string dir = folder + "path_exists_fixture";
    CreateDirectoryA(dir.c_str(), nullptr);
    const std::string file = dir + "\\file.txt";
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    REQUIRE(h != INVALID_HANDLE_VALUE);
    CloseHandle(h);
    // The second argument chooses what must exist: a directory asked for as a file counts as
    // missing, and the reverse. A wildcard succeeds when a file matches it.
    const struct { std::string path; BOOL wantDirectory; BOOL exists; } cases[] = {
        {dir, TRUE, TRUE}, {dir, FALSE, FALSE},
        {file, FALSE, TRUE}, {file, TRUE, FALSE},
        {dir + "\\missing", FALSE, FALSE}, {dir + "\\missing", TRUE, FALSE},
        {dir + "\\*.txt", FALSE, TRUE},
    };
    for (const auto& c : cases)
        CHECK_MESSAGE(PathExists(c.path.c_str(), c.wantDirectory) == c.exists, c.path);
    DeleteFileA(file.c_str());
    RemoveDirectoryA(dir.c_str());
}

TEST_CASE("FillRandomBytes fills exactly what it is asked for")
{
    BYTE bytes[36];
    std::memset(bytes, 0xA5, sizeof bytes);
    CHECK(FillRandomBytes(bytes, 35));
    // The array is one byte longer than the request; this last byte must keep its mark.
    CHECK(bytes[35] == 0xA5);
    int same = 0;
    for (int i = 0; i < 35; ++i)
        same += bytes[i] == 0xA5;
    // A random byte equals the mark once in 256 times, so about 0.14 matches are expected in 35
    // bytes. The bound tolerates chance hits but catches a buffer left largely unfilled.
    CHECK(same < 8);

    char id[31] = "";
    CHECK(MakeRandomId(id));
    CHECK(std::strspn(id, "0123456789abcdef") == 30);
}

TEST_CASE("GetEthernetAddresses lists the Ethernet adapters within its capacity")
{
    // The system's own list, read independently.
    ULONG size = 0;
    // The first call has no buffer and just reports the size needed; a size of 0 means there is no
    // list to fetch.
    GetAdaptersInfo(nullptr, &size);
    std::vector<BYTE> block(size ? size : 1);
    std::vector<std::string> expected;
    if (size && GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(block.data()), &size) == ERROR_SUCCESS) {
        for (auto* a = reinterpret_cast<IP_ADAPTER_INFO*>(block.data()); a; a = a->Next)
            if (a->Type == MIB_IF_TYPE_ETHERNET)
                expected.emplace_back(reinterpret_cast<const char*>(a->Address), a->AddressLength);
    }

    std::vector<BYTE> out(128 + 1, 0xEE);
    const int n = GetEthernetAddresses(out.data(), 128);
    // Without a list the helper returns -1, which sets it apart from 0, a list that holds no
    // Ethernet adapter.
    if (size == 0) {
        CHECK(n == -1);
        return;
    }
    // 128 / 6 = 21 whole addresses.
    const size_t fit = expected.size() < 21 ? expected.size() : 21;
    REQUIRE(n == static_cast<int>(fit));
    size_t at = 0;
    for (size_t i = 0; i < fit; ++i) {
        CHECK(std::memcmp(&out[at], expected[i].data(), expected[i].size()) == 0);
        at += expected[i].size();
    }
    CHECK(out[128] == 0xEE);

    if (!expected.empty()) {
        BYTE small[9];
        std::memset(small, 0xEE, sizeof small);
        // 8 bytes hold one address of 6. The second would need 12, so byte 6 stays untouched.
        CHECK(GetEthernetAddresses(small, 8) == 1);
        CHECK(small[6] == 0xEE);
    }
}
