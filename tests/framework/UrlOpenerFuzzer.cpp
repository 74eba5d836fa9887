// The URL opener's check over any text, as a server's result text or a link
// brings it: whatever passes is an http or https URL with a host, without
// control characters, blanks or quotes, and fits the opening job; signing
// keeps it so.
#include "foundation/Log.h"
#include "framework/UrlOpener.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
void Require(bool holds)
{
    if (!holds)
        std::abort();
}

class CSigner : public CGameAppServices {
public:
    CString GetCaption() override { return ""; }
    CString GetPlayerName(int) override { return ""; }
    CString GetPortraitFolder() override { return ""; }
    int GetPortraitId(int) override { return 0; }
    int LoadUrlWhitelist(CStringList& hosts) override
    {
        hosts.AddTail("games.example");
        return 1;
    }
    CString AppendSignToUrl(const CString& url, BOOL) override { return url + "&uid=1&sign=ab"; }
};

bool IsPlain(const CString& url)
{
    for (const char* p = url; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || c == ' ' || c == '"' || c == '\'')
            return false;
    }
    std::string head(url);
    head = head.substr(0, 8);
    for (char& c : head)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Refusals are logged; the log file has no place beside the fuzzers.
    static const bool quiet = (LogClose(), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CString host;
    if (CheckOpenableUrl(text.c_str(), host))
        Require(!host.IsEmpty() && host.Find('/') < 0 && host.Find('@') < 0 && host.Find('\\') < 0);
    else
        Require(host.IsEmpty());
    CSigner signer;
    for (UINT flags : {0u, 1u, 3u}) {
        CString prepared;
        if (PrepareUrl(text.c_str(), flags, &signer, prepared)) {
            Require(prepared.GetLength() < URL_JOB_SIZE);
            Require(IsPlain(prepared));
            CString again;
            Require(CheckOpenableUrl(prepared, again));
        } else {
            Require(prepared.IsEmpty());
        }
    }
    return 0;
}
