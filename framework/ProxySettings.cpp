/*
 * Reads each proxy value by its key into the caller's struct, with the texts going through one
 * helper that fits them to their fixed fields.
 */
#include "framework/ProxySettings.h"

#include "framework/FrameworkHelpers.h"

namespace {
const char kSection[] = "PROXY";

void ReadText(const CProfile& profile, LPCSTR key, char* field)
{
    // The read limit and the field size are the same constant, so they change together.
    const CString value = profile.GetString(kSection, key, "", PROXY_TEXT_SIZE);
    CopyTextField(field, PROXY_TEXT_SIZE, value);
}
}

void ReadProxySettings(const CProfile& profile, ProxySettings* settings)
{
    settings->need = profile.GetInt(kSection, "Need", 0);
    settings->port = profile.GetInt(kSection, "Port", PROXY_DEFAULT_PORT);
    settings->type = profile.GetInt(kSection, "Sock", PROXY_DEFAULT_TYPE);
    ReadText(profile, "Host", settings->host);
    ReadText(profile, "User", settings->user);
    ReadText(profile, "pwd", settings->password);
}
