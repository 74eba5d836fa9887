/*
 * Gates the navigations of an HTML view against a whitelist file and starts navigations with
 * flags, headers and post data. While the filter is on, OnBeforeNavigate2 puts each URL through
 * IsUrlAllowed, which classifies it and, when its host has to be checked, calls LoadWhitelist to
 * read the file with the stored key. SetWhitelistFile and SetWhitelistKey must therefore have run
 * before a listed host can pass.
 */
#include "controls/FixHtmlView.h"

#include "controls/UrlGate.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CFixHtmlView, CHtmlView)

namespace {
// The data source handed to ReadWhitelist: a failed read returns 0, the same as the end of the
// file.
size_t ReadFromFile(void* source, BYTE* buffer, size_t size)
{
    DWORD read = 0;
    if (!::ReadFile(static_cast<HANDLE>(source), buffer, static_cast<DWORD>(size), &read, nullptr))
        return 0;
    return read;
}

// The post data as a one-dimensional array of bytes, or null when memory runs out.
SAFEARRAY* PostDataArray(LPCVOID data, DWORD length)
{
    SAFEARRAY* array = ::SafeArrayCreateVector(VT_UI1, 0, length);
    void* bytes = nullptr;
    if (!array || FAILED(::SafeArrayAccessData(array, &bytes))) {
        if (array)
            ::SafeArrayDestroy(array);
        return nullptr;
    }
    std::memcpy(bytes, data, length);
    ::SafeArrayUnaccessData(array);
    return array;
}
} // namespace

CFixHtmlView::~CFixHtmlView() { ::SecureZeroMemory(m_whitelistKey, sizeof m_whitelistKey); }

// The table is cleared first, so a shorter new key leaves no bytes of the old one behind it. After
// a null or empty key LoadWhitelist returns 0 without opening the file.
void CFixHtmlView::SetWhitelistKey(const BYTE* pKey, int nLength)
{
    ::SecureZeroMemory(m_whitelistKey, sizeof m_whitelistKey);
    m_bHaveKey = pKey && nLength > 0;
    if (m_bHaveKey)
        std::memcpy(m_whitelistKey, pKey, static_cast<size_t>(nLength < WHITELIST_KEY_TABLE_SIZE ? nLength : WHITELIST_KEY_TABLE_SIZE));
}

BOOL CFixHtmlView::Navigate(LPCSTR lpszURL, DWORD dwFlags, LPCSTR lpszTargetFrameName, LPCSTR lpszHeaders,
    LPCVOID lpvPostData, DWORD dwPostDataLen)
{
    if (!m_pBrowserApp)
        return FALSE;
    VARIANT flags, target, headers, postData;
    ::VariantInit(&flags);
    ::VariantInit(&target);
    ::VariantInit(&headers);
    ::VariantInit(&postData);
    flags.vt = VT_I4;
    flags.lVal = static_cast<LONG>(dwFlags);
    target.vt = VT_BSTR;
    target.bstrVal = afx::BstrFromString(lpszTargetFrameName);
    headers.vt = VT_BSTR;
    headers.bstrVal = afx::BstrFromString(lpszHeaders);
    BOOL ready = target.bstrVal && headers.bstrVal;
    if (ready && lpvPostData) {
        const DWORD length = dwPostDataLen ? dwPostDataLen : static_cast<DWORD>(std::strlen(static_cast<LPCSTR>(lpvPostData)));
        postData.parray = PostDataArray(lpvPostData, length);
        // The type is set only once the array exists; with VT_EMPTY the VariantClear below has
        // nothing to free.
        postData.vt = postData.parray ? VT_ARRAY | VT_UI1 : VT_EMPTY;
        ready = postData.parray != nullptr;
    }
    BSTR url = afx::BstrFromString(lpszURL);
    // The browser takes post data before headers, the reverse of this method's parameters. A
    // failed allocation only skips the call, so the cleanup below still runs.
    const BOOL navigated = ready && url && SUCCEEDED(m_pBrowserApp->Navigate(url, &flags, &target, &postData, &headers));
    ::SysFreeString(url);
    ::VariantClear(&flags);
    ::VariantClear(&target);
    ::VariantClear(&headers);
    ::VariantClear(&postData); // destroys the array
    return navigated;
}

BOOL CFixHtmlView::IsUrlAllowed(LPCSTR lpszURL)
{
    CString host;
    switch (ClassifyUrl(lpszURL, host)) {
    case URL_GATE_REFUSED:
        return FALSE;
    case URL_GATE_SCRIPT:
        return TRUE;
    case URL_GATE_CHECK_LIST:
        break;
    }
    CStringList hosts(10);
    // An empty list refuses the URL, so a file that cannot be opened or a missing key blocks every
    // host.
    if (LoadWhitelist(hosts) == 0)
        return FALSE;
    return IsHostListed(host, hosts);
}

int CFixHtmlView::LoadWhitelist(CStringList& list)
{
    if (!m_bHaveKey)
        return 0;
    HANDLE file = ::CreateFileA(m_strWhitelistFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    // The key table lives on the stack only while the file is read.
    BYTE key[WHITELIST_KEY_TABLE_SIZE];
    // ReadWhitelist gets a copy, so m_whitelistKey stays intact for the next navigation.
    std::memcpy(key, m_whitelistKey, sizeof key);
    ReadWhitelist(key, &ReadFromFile, file, list);
    ::SecureZeroMemory(key, sizeof key);
    ::CloseHandle(file);
    return static_cast<int>(list.GetCount());
}

void CFixHtmlView::OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
    LPCSTR lpszHeaders, BOOL* pbCancel)
{
    if (m_bUrlFilter && !IsUrlAllowed(lpszURL)) {
        *pbCancel = TRUE;
        return;
    }
    CHtmlView::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
}
