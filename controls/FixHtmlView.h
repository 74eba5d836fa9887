// CFixHtmlView: an HTML view whose browser may go only to the hosts of an
// enciphered whitelist file (the hall's), and whose Navigate passes flags,
// headers and post data. With the gate on, every navigation the browser
// starts, frames included, is checked against the file, read afresh each
// time; a missing or unreadable file, or no key, lets only "javascript:"
// URLs through.
#pragma once

#include "afx/AfxHtmlView.h"
#include "afx/AfxStringList.h"
#include "controls/HostWhitelist.h"

class CFixHtmlView : public CHtmlView {
    DECLARE_DYNCREATE(CFixHtmlView)
public:
    CFixHtmlView() = default;
    ~CFixHtmlView() override;

    void EnableUrlFilter(BOOL bEnable) { m_bUrlFilter = bEnable; }
    void SetWhitelistFile(LPCSTR lpszPath) { m_strWhitelistFile = lpszPath; }
    // The key the hall enciphers the file with, a setting of the system: the
    // first nLength bytes (at most 128) of the key table, the rest zero.
    void SetWhitelistKey(const BYTE* pKey, int nLength);

    // Navigates the browser. Post data of length 0 is sent up to its first NUL
    // (text); binary post data needs its length. FALSE without a browser or
    // when the browser refuses.
    BOOL Navigate(LPCSTR lpszURL, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr, LPCSTR lpszHeaders = nullptr,
        LPCVOID lpvPostData = nullptr, DWORD dwPostDataLen = 0);

    virtual BOOL IsUrlAllowed(LPCSTR lpszURL);
    // Appends the hosts of the whitelist file to list; the list's count.
    virtual int LoadWhitelist(CStringList& list);

    // The gate: a refused URL is cancelled and nothing else happens.
    void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
        LPCSTR lpszHeaders, BOOL* pbCancel) override;

protected:
    BOOL m_bUrlFilter = FALSE;
    CString m_strWhitelistFile;

private:
    BYTE m_whitelistKey[WHITELIST_KEY_TABLE_SIZE] = {};
    BOOL m_bHaveKey = FALSE;
};
