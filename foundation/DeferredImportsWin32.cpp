/*
 * Forwards each call to the real system function, looked up at run time. A wrapper's first call
 * goes through Bind to SystemProc, which loads the DLL and finds the address; a static keeps the
 * result for later calls. A failed lookup is kept as well and not tried again. From then on the
 * wrapper answers through Missing, with the failure value that suits its own return type.
 */
#include "foundation/DeferredImports.h"

#include <mmsystem.h>
#include <wincodec.h>

#include <cstring>

namespace {
// Bound once, on the first call; a function-local static is safe from any thread.
template <typename Fn>
Fn Bind(LPCSTR dll, LPCSTR name)
{
    return ProcAs<Fn>(deferred::SystemProc(dll, name));
}

// Runs on every failing call, not just the first, so the last error is fresh each time.
template <typename T>
T Missing(T failed)
{
    ::SetLastError(ERROR_PROC_NOT_FOUND);
    return failed;
}
} // namespace

FARPROC deferred::SystemProc(LPCSTR lpszDll, LPCSTR lpszName)
{
    // By its full path: a DLL of that name beside the exe is never taken.
    char path[MAX_PATH];
    const UINT n = ::GetSystemDirectoryA(path, sizeof path);
    const size_t length = lpszDll ? std::strlen(lpszDll) : 0;
    // n excludes the terminating null. The sum counts the folder, the backslash and the DLL name,
    // and >= keeps one byte for the null. A folder path too long for the buffer returns the size
    // it needs, which this test also rejects.
    if (n == 0 || length == 0 || n + 1 + length >= sizeof path || !lpszName)
        return nullptr;
    path[n] = '\\';
    std::memcpy(path + n + 1, lpszDll, length + 1);
    HMODULE module = ::LoadLibraryA(path);
    // The module is not freed, because the wrappers hold addresses inside it for the life of the
    // process.
    return module ? ::GetProcAddress(module, lpszName) : nullptr;
}

HINSTANCE WINAPI deferred::ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
    LPCSTR lpDirectory, INT nShowCmd)
{
    static const auto fn = Bind<decltype(&::ShellExecuteA)>("shell32.dll", "ShellExecuteA");
    // ShellExecute reports failure as a value of 32 or less instead of null, so the error code
    // itself is cast to the handle type.
    return fn ? fn(hwnd, lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd)
              : Missing(reinterpret_cast<HINSTANCE>(SE_ERR_DLLNOTFOUND));
}

HINTERNET WINAPI deferred::InternetOpenA(LPCSTR lpszAgent, DWORD dwAccessType, LPCSTR lpszProxy,
    LPCSTR lpszProxyBypass, DWORD dwFlags)
{
    static const auto fn = Bind<decltype(&::InternetOpenA)>("wininet.dll", "InternetOpenA");
    return fn ? fn(lpszAgent, dwAccessType, lpszProxy, lpszProxyBypass, dwFlags) : Missing<HINTERNET>(nullptr);
}

HINTERNET WINAPI deferred::InternetOpenUrlA(HINTERNET hInternet, LPCSTR lpszUrl, LPCSTR lpszHeaders,
    DWORD dwHeadersLength, DWORD dwFlags, DWORD_PTR dwContext)
{
    static const auto fn = Bind<decltype(&::InternetOpenUrlA)>("wininet.dll", "InternetOpenUrlA");
    return fn ? fn(hInternet, lpszUrl, lpszHeaders, dwHeadersLength, dwFlags, dwContext) : Missing<HINTERNET>(nullptr);
}

BOOL WINAPI deferred::InternetReadFile(HINTERNET hFile, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead,
    LPDWORD lpdwNumberOfBytesRead)
{
    static const auto fn = Bind<decltype(&::InternetReadFile)>("wininet.dll", "InternetReadFile");
    // On a failed lookup the byte count is not written, so callers must test the result before
    // using it.
    return fn ? fn(hFile, lpBuffer, dwNumberOfBytesToRead, lpdwNumberOfBytesRead) : Missing(FALSE);
}

BOOL WINAPI deferred::InternetCloseHandle(HINTERNET hInternet)
{
    static const auto fn = Bind<decltype(&::InternetCloseHandle)>("wininet.dll", "InternetCloseHandle");
    return fn ? fn(hInternet) : Missing(FALSE);
}

BOOL WINAPI deferred::sndPlaySoundA(LPCSTR pszSound, UINT fuSound)
{
    static const auto fn = Bind<decltype(&::sndPlaySoundA)>("winmm.dll", "sndPlaySoundA");
    return fn ? fn(pszSound, fuSound) : Missing(FALSE);
}

ULONG WINAPI deferred::GetAdaptersInfo(PIP_ADAPTER_INFO AdapterInfo, PULONG SizePointer)
{
    static const auto fn = Bind<decltype(&::GetAdaptersInfo)>("iphlpapi.dll", "GetAdaptersInfo");
    // This function returns its error code directly, where 0 would mean success.
    return fn ? fn(AdapterInfo, SizePointer) : Missing<ULONG>(ERROR_NOT_SUPPORTED);
}

HRESULT WINAPI deferred::WICConvertBitmapSource(REFGUID dstFormat, IWICBitmapSource* pISrc, IWICBitmapSource** ppIDst)
{
    static const auto fn = Bind<decltype(&::WICConvertBitmapSource)>("windowscodecs.dll", "WICConvertBitmapSource");
    // The failure is an HRESULT that FAILED() recognises; *ppIDst is left untouched.
    return fn ? fn(dstFormat, pISrc, ppIDst) : Missing(HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND));
}
