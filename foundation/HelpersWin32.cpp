// The helpers that ask Windows.
#include "foundation/Helpers.h"
#include "foundation/DeferredImports.h"

#include <rpc.h>

#include <cstring>
#include <vector>

BOOL PathExists(LPCSTR path, BOOL wantDirectory)
{
    WIN32_FIND_DATAA data;
    // The search accepts wildcards in path, and the attributes tested are those of the first
    // match.
    HANDLE find = FindFirstFileA(path, &data);
    if (find == INVALID_HANDLE_VALUE)
        return FALSE;
    FindClose(find);
    const BOOL isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return wantDirectory ? isDirectory : !isDirectory;
}

BOOL GetModuleFolder(char* out, size_t outSize)
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A path too long for the buffer is cut and reported with the buffer's size, so n >= sizeof
    // path means truncation.
    if (n == 0 || n >= sizeof path) {
        if (out && outSize)
            out[0] = '\0';
        return FALSE;
    }
    return ComposePath(path, PATH_DRIVE | PATH_DIRECTORY, out, outSize);
}

namespace {
// The registry's product type, for systems that only give the plain version record.
BOOL ReadProductType(char* out, DWORD size)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return FALSE;
    DWORD type = 0;
    // Registry strings may be stored without a terminator, so one byte is held back and the
    // terminator is written at the length returned.
    DWORD n = size - 1;
    const LONG rc = RegQueryValueExA(key, "ProductType", nullptr, &type, reinterpret_cast<BYTE*>(out), &n);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ)
        return FALSE;
    out[n < size ? n : size - 1] = '\0';
    return TRUE;
}
}

BOOL GetOSFlags(DWORD* flags)
{
    if (!flags)
        return FALSE;
    *flags = 0;
    OSVERSIONINFOEXA ex = {};
    ex.dwOSVersionInfoSize = sizeof ex;
    OSVersionFacts facts = {};
    char registryType[64] = "";
    // The extended record is asked for first. Where that is refused, the same buffer is reused
    // with the smaller size, and the product type then comes from the registry, on NT platforms
    // only.
    if (GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex))) {
        facts.haveProductType = TRUE;
        facts.productType = ex.wProductType;
    } else {
        ex.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex)))
            return FALSE;
        if (ex.dwPlatformId == VER_PLATFORM_WIN32_NT && ReadProductType(registryType, sizeof registryType))
            facts.registryType = registryType;
    }
    facts.platform = ex.dwPlatformId;
    facts.major = ex.dwMajorVersion;
    facts.minor = ex.dwMinorVersion;
    *flags = MapOSVersion(facts);
    return TRUE;
}

BOOL FillRandomBytes(BYTE* out, int count)
{
    for (int done = 0; done < count;) {
        UUID uuid;
        if (UuidCreate(&uuid) == RPC_S_UUID_LOCAL_ONLY)
            return FALSE;
        // Each UUID supplies up to 16 bytes and the last may be used in part: 40 bytes take 16, 16
        // and 8.
        const int n = count - done < 16 ? count - done : 16;
        std::memcpy(out + done, &uuid, static_cast<size_t>(n));
        done += n;
    }
    return TRUE;
}

int GetEthernetAddresses(BYTE* out, size_t capacity)
{
    ULONG size = 0;
    // A call without a buffer is expected to fail with ERROR_BUFFER_OVERFLOW and set size to the
    // bytes needed. Any other answer, such as that there are no adapters, gives -1.
    if (deferred::GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0)
        return -1;
    std::vector<BYTE> block(size);
    // The entries and their addresses live inside block, so it must last until
    // SelectEthernetAddresses has copied them out.
    IP_ADAPTER_INFO* list = reinterpret_cast<IP_ADAPTER_INFO*>(block.data());
    if (deferred::GetAdaptersInfo(list, &size) != ERROR_SUCCESS)
        return -1;
    std::vector<AdapterFacts> adapters;
    for (const IP_ADAPTER_INFO* a = list; a; a = a->Next) {
        const UINT length = a->AddressLength < sizeof a->Address ? a->AddressLength : sizeof a->Address;
        adapters.push_back({a->Type, length, a->Address});
    }
    return SelectEthernetAddresses(adapters.data(), static_cast<int>(adapters.size()), out, capacity);
}
