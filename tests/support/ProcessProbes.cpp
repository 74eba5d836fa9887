/*
 * Measures what a process holds, its threads, handles and GDI objects, so that a test can compare
 * counts. Threads come from a toolhelp snapshot; handles and GDI objects come from tables reached
 * through ntdll functions that are looked up by name at run time. A count that cannot be taken is
 * -1 and a breakdown that cannot be taken is an empty map, so callers must tell these from real
 * results. HandleHighWater differs: it probes the calling process by opening handles itself.
 */
#include "tests/support/ProcessProbes.h"

#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cctype>

#include <map>
#include <vector>

int CountProcessThreads() { return CountProcessThreads(GetCurrentProcessId()); }

int CountProcessThreads(DWORD processId)
{
    // A thread snapshot covers the whole system whatever process id is passed, hence the owner
    // test in the loop.
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return -1;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snap, &entry); more; more = Thread32Next(snap, &entry))
        count += entry.th32OwnerProcessID == processId;
    CloseHandle(snap);
    return count;
}

namespace {
// F must match the function's real signature and calling convention, as the cast checks neither.
// The result is null when ntdll has no such name, and callers test for that before the call.
template <class F>
F NtdllFunction(const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), name)));
}

const THREADINFOCLASS kThreadStartAddress = static_cast<THREADINFOCLASS>(9);

// Where each thread of the process started; false when one cannot be read.
bool ThreadStarts(DWORD processId, std::vector<UINT_PTR>& starts)
{
    typedef LONG(WINAPI * Query)(HANDLE, THREADINFOCLASS, PVOID, ULONG, PULONG);
    const Query query = NtdllFunction<Query>("NtQueryInformationThread");
    // A missing query function is turned into an invalid snapshot, so one test covers both
    // failures.
    HANDLE snap = query ? CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0) : INVALID_HANDLE_VALUE;
    if (snap == INVALID_HANDLE_VALUE)
        return false;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    bool ok = true;
    for (BOOL more = Thread32First(snap, &entry); more; more = Thread32Next(snap, &entry)) {
        if (entry.th32OwnerProcessID != processId)
            continue;
        HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
        PVOID start = nullptr;
        if (thread && query(thread, kThreadStartAddress, &start, sizeof start, nullptr) >= 0)
            starts.push_back(reinterpret_cast<UINT_PTR>(start));
        else if (thread) // one that ended since the snapshot is no fault
            ok = false;
        if (thread)
            CloseHandle(thread);
    }
    CloseHandle(snap);
    return ok;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

std::map<std::string, int> CountProcessThreadsByModule(HANDLE process)
{
    std::map<std::string, int> byModule;
    std::vector<UINT_PTR> starts;
    HMODULE modules[512];
    DWORD needed = 0;
    // needed is in bytes and may exceed the array when the process has more than 512 modules. The
    // list would then be cut short and threads put under "?" wrongly, so no result is given.
    if (!ThreadStarts(GetProcessId(process), starts) ||
        !EnumProcessModules(process, modules, sizeof modules, &needed) || needed > sizeof modules)
        return byModule;
    for (UINT_PTR start : starts) {
        // Stays "?" for a thread whose start address lies in none of the modules.
        std::string name = "?";
        for (DWORD i = 0; i < needed / sizeof(HMODULE); ++i) {
            MODULEINFO info = {};
            char base[MAX_PATH] = {};
            const UINT_PTR from = reinterpret_cast<UINT_PTR>(modules[i]);
            // A module owns the addresses from its base up to, but not including, base + size:
            // base 0x10000 with size 0x2000 ends at 0x11FFF.
            if (GetModuleInformation(process, modules[i], &info, sizeof info) && start >= from &&
                start < from + info.SizeOfImage && GetModuleBaseNameA(process, modules[i], base, sizeof base)) {
                name = Lower(base);
                break;
            }
        }
        ++byModule[name];
    }
    return byModule;
}

UINT_PTR HandleHighWater()
{
    HANDLE batch[64];
    UINT_PTR high = 0;
    // All 64 events are held open together, so each gets its own value. Closing each one at once
    // could hand out the same value again and again and show only the lowest gap. A failed
    // creation counts as 0 and does not raise the result.
    for (HANDLE& h : batch) {
        h = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (reinterpret_cast<UINT_PTR>(h) > high)
            high = reinterpret_cast<UINT_PTR>(h);
    }
    for (HANDLE h : batch)
        CloseHandle(h);
    return high;
}

namespace {
const ULONG kSystemHandleInformation = 16;
const LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);

// Laid over the bytes the system returns, so the order and size of the fields must stay as they
// are.
struct SystemHandleEntry {
    ULONG ownerPid;
    BYTE objectType;
    BYTE flags;
    USHORT value;
    PVOID object;
    ACCESS_MASK access;
};

// One entry of the GDI handle table: the object, its owner, its type (0 when
// the slot is free), its user data.
struct GdiHandleEntry {
    UINT64 object;
    ULONG owner;
    USHORT unique;
    UCHAR type;
    UCHAR flags;
    UINT64 user;
};
// 8 + 4 + 2 + 1 + 1 + 8 bytes. The table is read as one array of these, so a different size would
// shift the entries after the first.
static_assert(sizeof(GdiHandleEntry) == 24, "the table's entry");
const size_t kGdiHandles = 0x10000;
// Where a 32-bit PEB names the table.
const size_t kPebGdiTable = 0x94;
} // namespace

int CountProcessHandles(DWORD processId)
{
    typedef LONG(WINAPI * Query)(ULONG, PVOID, ULONG, PULONG);
    const Query query = NtdllFunction<Query>("NtQuerySystemInformation");
    if (!query)
        return -1;
    std::vector<BYTE> buffer(1 << 16);
    // The table's size is not known beforehand and can change between calls, so the buffer doubles
    // from 64 KiB until the data fits. At 64 MiB a mismatch is no longer retried and ends as -1.
    for (;;) {
        ULONG needed = 0;
        const LONG status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status == kInfoLengthMismatch && buffer.size() < (64u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (status < 0)
            return -1;
        break;
    }
    const ULONG count = *reinterpret_cast<const ULONG*>(buffer.data());
    // The count is a ULONG, but the entries start at the next pointer-sized boundary: byte 4 in a
    // 32-bit build, byte 8 in a 64-bit one.
    const SystemHandleEntry* entries = reinterpret_cast<const SystemHandleEntry*>(buffer.data() + sizeof(ULONG_PTR));
    // The count comes from the data itself, so it is checked against the buffer before the loop
    // walks that many entries.
    if (sizeof(ULONG_PTR) + count * sizeof(SystemHandleEntry) > buffer.size())
        return -1;
    int mine = 0;
    for (ULONG i = 0; i < count; ++i)
        mine += entries[i].ownerPid == processId;
    return mine;
}

std::map<int, int> CountProcessGdiObjectsByType(HANDLE process)
{
    std::map<int, int> byType;
    typedef LONG(WINAPI * Query)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const Query query = NtdllFunction<Query>("NtQueryInformationProcess");
    PROCESS_BASIC_INFORMATION basic = {};
    if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) < 0 || !basic.PebBaseAddress)
        return byType;
    // The process must be a 32-bit one: its PEB holds the table's address in four bytes. That
    // address is valid in that process only, so the table too is fetched with ReadProcessMemory.
    DWORD table = 0;
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<const BYTE*>(basic.PebBaseAddress) + kPebGdiTable, &table,
            sizeof table, &read) ||
        read != sizeof table || !table)
        return byType;
    // 65536 entries of 24 bytes are read in one go, 1572864 bytes; a shorter read gives an empty
    // map, not a partial count.
    std::vector<GdiHandleEntry> entries(kGdiHandles);
    if (!ReadProcessMemory(process, reinterpret_cast<LPCVOID>(static_cast<UINT_PTR>(table)), entries.data(),
            entries.size() * sizeof(GdiHandleEntry), &read) ||
        read != entries.size() * sizeof(GdiHandleEntry))
        return byType;
    for (const GdiHandleEntry& e : entries)
        if (e.type != 0)
            ++byType[e.type];
    return byType;
}

int CountProcessGdiObjects(HANDLE process)
{
    const std::map<int, int> byType = CountProcessGdiObjectsByType(process);
    // The map has no separate sign for failure, so a process without a single GDI object also
    // gives -1 here, not 0.
    if (byType.empty())
        return -1;
    int live = 0;
    for (const auto& kind : byType)
        live += kind.second;
    return live;
}
