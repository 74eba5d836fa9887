// What the client's start costs in DLLs: its exe imports only what the start
// needs; the system functions it needs later are bound on their first call.
// Wine maps every imported DLL, with the DLLs those import, before the
// exe's first line runs.
#include "foundation/DeferredImports.h"
#include "tests/support/HallStandIn.h"

#include <doctest.h>

#include <windows.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The DLL names of a 32-bit PE file's import table, in lower case; empty
// when the file is not one.
std::set<std::string> ImportedDlls(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    IMAGE_DOS_HEADER dos;
    IMAGE_NT_HEADERS32 nt;
    if (file.size() < sizeof dos)
        return names;
    std::memcpy(&dos, file.data(), sizeof dos);
    const size_t ntAt = static_cast<size_t>(dos.e_lfanew);
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || ntAt + sizeof nt > file.size())
        return names;
    std::memcpy(&nt, file.data() + ntAt, sizeof nt);
    if (nt.Signature != IMAGE_NT_SIGNATURE || nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
        return names;
    const size_t sectionsAt = ntAt + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + nt.FileHeader.SizeOfOptionalHeader;
    // A relative address as an offset in the file, or 0.
    auto offset = [&](DWORD rva) -> size_t {
        for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
            IMAGE_SECTION_HEADER s;
            if (sectionsAt + (i + 1) * sizeof s > file.size())
                return 0;
            std::memcpy(&s, file.data() + sectionsAt + i * sizeof s, sizeof s);
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData)
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        return 0;
    };
    size_t at = offset(nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress);
    for (IMAGE_IMPORT_DESCRIPTOR d; at && at + sizeof d <= file.size(); at += sizeof d) {
        std::memcpy(&d, file.data() + at, sizeof d);
        const size_t name = d.Name ? offset(d.Name) : 0;
        if (!name)
            break;
        names.insert(Lower(std::string(file.data() + name, strnlen(file.data() + name, file.size() - name))));
    }
    return names;
}

BOOL Loaded(const char* dll) { return ::GetModuleHandleA(dll) != nullptr; }
} // namespace

TEST_CASE("The clients' exes import what their start uses, not the DLLs they need later")
{
    for (const char* exe : {RILO_CLIENT_EXE, STARTUP_HARNESS_EXE}) {
        INFO(std::string(exe));
        const std::set<std::string> dlls = ImportedDlls(hallstandin::WindowsPath(exe).c_str());
        // What the start itself calls: the table was read.
        for (const char* used : {"kernel32.dll", "user32.dll", "comctl32.dll", "ole32.dll", "ws2_32.dll"})
            CHECK_MESSAGE(dlls.count(used) == 1, used);
        for (const char* later :
            {"wininet.dll", "shell32.dll", "winmm.dll", "iphlpapi.dll", "msimg32.dll", "windowscodecs.dll", "zlib1.dll"})
            CHECK_MESSAGE(dlls.count(later) == 0, later);
    }
}

TEST_CASE("A deferred function loads its DLL on the first call and works as the system's")
{
    // This test's own exe imports none of them either: nothing is loaded
    // before. WinINet loads shell32 itself, so it comes after.
    const struct {
        const char* dll;
        bool (*call)();
    } cases[] = {
        {"shell32.dll", [] {
             // A missing file is the shell's own answer; a missing DLL would be 32.
             const INT_PTR result = reinterpret_cast<INT_PTR>(deferred::ShellExecuteA(
                 nullptr, "open", "C:\\no-such-folder\\no-such-file.txt", nullptr, nullptr, SW_SHOWNORMAL));
             return result == SE_ERR_FNF || result == SE_ERR_PNF;
         }},
        {"winmm.dll", [] {
             // Stopping no sound succeeds with or without a sound device.
             return deferred::sndPlaySoundA(nullptr, 0) == TRUE;
         }},
        {"iphlpapi.dll", [] {
             // The size of the list; this machine has an adapter at least.
             ULONG size = 0;
             return deferred::GetAdaptersInfo(nullptr, &size) == ERROR_BUFFER_OVERFLOW && size >= sizeof(IP_ADAPTER_INFO);
         }},
        {"wininet.dll", [] {
             HINTERNET session = deferred::InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
             return session && deferred::InternetCloseHandle(session);
         }},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.dll));
        CHECK_FALSE(Loaded(c.dll));
        CHECK(c.call());
        CHECK(Loaded(c.dll));
        // The second call takes the bound function.
        CHECK(c.call());
    }
}

TEST_CASE("A missing DLL or function is no address")
{
    const struct {
        const char *dll, *name;
    } missing[] = {
        {"rilo-no-such.dll", "Anything"},
        {"kernel32.dll", "RiloNoSuchFunction"},
        {"", "GetTickCount"},
        {"kernel32.dll", nullptr},
    };
    for (const auto& m : missing) {
        INFO(std::string(m.dll));
        CHECK(!deferred::SystemProc(m.dll, m.name));
    }
    const bool same = deferred::SystemProc("kernel32.dll", "GetTickCount") ==
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetTickCount");
    CHECK(same);
}
