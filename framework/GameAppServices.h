// What the framework's windows ask of the application: its caption, the
// players' names and portraits, the hall's URL whitelist and the signing of
// URLs. The application registers itself at start-up; tests register one of
// their own.
#pragma once

#include "afx/AfxString.h"
#include "afx/AfxStringList.h"

class CGameAppServices {
public:
    virtual ~CGameAppServices() = default;

    virtual CString GetCaption() = 0;
    // "" when the player is unknown.
    virtual CString GetPlayerName(int userId) = 0;
    // Ends in a backslash.
    virtual CString GetPortraitFolder() = 0;
    // 0 when the player is unknown.
    virtual int GetPortraitId(int userId) = 0;
    // Appends the lower-case hosts of the hall's URL whitelist; the list's count.
    virtual int LoadUrlWhitelist(CStringList& hosts) = 0;
    // The URL with the user's id and sign appended (or unchanged without the flag).
    virtual CString AppendSignToUrl(const CString& url, BOOL bSign) = 0;
};

// Null until the application registers.
CGameAppServices* GetGameAppServices();
// Returns the services it replaces.
CGameAppServices* SetGameAppServices(CGameAppServices* services);
