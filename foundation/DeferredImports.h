// System functions that the client needs only after its start. Wine maps
// every DLL an exe imports, with the DLLs those import, before the exe's
// first line runs; these DLLs are loaded instead on the first call of one
// of their functions, from the system folder.
//
// Each function has the system's signature and behaves as the system's own.
// When its DLL or the function cannot be found, it fails as the system's
// does for a missing service, with ERROR_PROC_NOT_FOUND as the last error.
#pragma once

#include <windows.h>

#include <iphlpapi.h>
#include <shellapi.h>
#include <wininet.h>

struct IWICBitmapSource;

// A looked-up address as the function type it has; through the generic
// function type, as GCC warns on a cast between unrelated ones.
template <class Fn>
Fn ProcAs(FARPROC proc)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc));
}

namespace deferred {
// The function's address in the system folder's DLL, or null when either is
// missing. The DLL stays loaded. Safe from any thread.
FARPROC SystemProc(LPCSTR lpszDll, LPCSTR lpszName);

// shell32
HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
    INT nShowCmd);
// wininet
HINTERNET WINAPI InternetOpenA(LPCSTR lpszAgent, DWORD dwAccessType, LPCSTR lpszProxy, LPCSTR lpszProxyBypass,
    DWORD dwFlags);
HINTERNET WINAPI InternetOpenUrlA(HINTERNET hInternet, LPCSTR lpszUrl, LPCSTR lpszHeaders, DWORD dwHeadersLength,
    DWORD dwFlags, DWORD_PTR dwContext);
BOOL WINAPI InternetReadFile(HINTERNET hFile, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead, LPDWORD lpdwNumberOfBytesRead);
BOOL WINAPI InternetCloseHandle(HINTERNET hInternet);
// winmm
BOOL WINAPI sndPlaySoundA(LPCSTR pszSound, UINT fuSound);
// iphlpapi
ULONG WINAPI GetAdaptersInfo(PIP_ADAPTER_INFO AdapterInfo, PULONG SizePointer);
// windowscodecs: already loaded by then when its factory was made
HRESULT WINAPI WICConvertBitmapSource(REFGUID dstFormat, IWICBitmapSource* pISrc, IWICBitmapSource** ppIDst);
} // namespace deferred
