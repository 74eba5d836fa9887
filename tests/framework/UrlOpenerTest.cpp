/*
 * Checks what a URL goes through before it is opened, without starting a browser. CheckOpenableUrl
 * accepts or refuses the text and gives the host; PrepareUrl adds the whitelist and the signature,
 * both taken from the services object passed in. The fake services list one host and count how
 * often they are asked to sign, so the tests can tell a URL that was never offered for signing
 * from one returned unchanged.
 */
#include "framework/UrlOpener.h"

#include <doctest.h>

#include <string>

namespace {
class CFakeServices : public CGameAppServices {
public:
    int signCalls = 0;
    // Joined to the URL as it stands, so the signed test URLs carry no query of their own. The
    // last test swaps in suffixes that must be refused.
    CString suffix = "?uid=7&sign=abc";

    CString GetCaption() override { return "caption"; }
    CString GetPlayerName(int) override { return ""; }
    CString GetPortraitFolder() override { return ""; }
    int GetPortraitId(int) override { return 0; }
    int LoadUrlWhitelist(CStringList& hosts) override
    {
        hosts.AddTail("games.example");
        return static_cast<int>(hosts.GetCount());
    }
    CString AppendSignToUrl(const CString& url, BOOL bSign) override
    {
        // Counted even when bSign is false, so a count of 0 proves that the call was not made at
        // all.
        ++signCalls;
        return bSign ? url + suffix : url;
    }
};
} // namespace

TEST_CASE("Only plain absolute http and https URLs with a host can be opened")
{
    // For accepted rows the host column shows the expected form: lower case, port kept, user part
    // dropped. Games.Example:8080 becomes games.example:8080.
    const struct { const char* url; bool ok; const char* host; } cases[] = {
        {"http://games.example/a?b=1", true, "games.example"},
        {"HTTPS://Games.Example:8080/x", true, "games.example:8080"},
        {"https://user@www.games.example/", true, "www.games.example"},
        {"http://games.example", true, "games.example"},
        {"file:///C:/windows/system32/calc.exe", false, ""},
        {"C:\\windows\\notepad.exe", false, ""},
        {"\\\\server\\share\\x.exe", false, ""},
        {"javascript:alert(1)", false, ""},
        {"http://javascript:1/", false, ""},
        {"vbqold:whatever", false, ""},
        {"http://", false, ""},
        {"http:///path", false, ""},
        {"http://@/", false, ""},
        {"games.example/page", false, ""},
        {"http://games.example/a b", false, ""},
        {"http://games.example/\"x\"", false, ""},
        {"http://games.example/'x'", false, ""},
        {"http://games.example/\tx", false, ""},
        {"http://games.example/\r\nx", false, ""},
        {"http://games.example/\x7f", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        CString host;
        CHECK_MESSAGE((CheckOpenableUrl(c.url, host) != FALSE) == c.ok, c.url);
        CHECK_MESSAGE(std::string(host) == c.host, c.url);
    }
    CString host;
    CHECK_FALSE(CheckOpenableUrl(nullptr, host));
}

TEST_CASE("Signing goes only to whitelisted hosts")
{
    CFakeServices services;
    CString out;
    REQUIRE(PrepareUrl("http://games.example/r", URL_OPEN_SIGN, &services, out));
    CHECK(out == "http://games.example/r?uid=7&sign=abc");
    // The list holds only games.example, yet its www form must be signed too.
    REQUIRE(PrepareUrl("http://www.games.example/r", URL_OPEN_SIGN, &services, out));
    CHECK(out == "http://www.games.example/r?uid=7&sign=abc");

    services.signCalls = 0;
    REQUIRE(PrepareUrl("http://elsewhere.example/r", URL_OPEN_SIGN, &services, out));
    CHECK(out == "http://elsewhere.example/r");
    // A host that only ends like a listed one is not listed.
    REQUIRE(PrepareUrl("http://evilgames.example/r", URL_OPEN_SIGN, &services, out));
    CHECK(out == "http://evilgames.example/r");
    CHECK(services.signCalls == 0);

    REQUIRE(PrepareUrl("http://games.example/r", 0, &services, out));
    CHECK(out == "http://games.example/r");
    CHECK(services.signCalls == 0);

    // Without services nothing is signed.
    REQUIRE(PrepareUrl("http://games.example/r", URL_OPEN_SIGN, nullptr, out));
    CHECK(out == "http://games.example/r");
}

TEST_CASE("A whitelist-only URL of another host is refused; refusals leave nothing")
{
    CFakeServices services;
    // Filled beforehand so that the empty check below proves the refusal cleared it.
    CString out = "stale";
    CHECK_FALSE(PrepareUrl("http://elsewhere.example/", URL_OPEN_LISTED_ONLY | URL_OPEN_SIGN, &services, out));
    CHECK(out.IsEmpty());
    // Without services there is no whitelist, so even this host cannot count as listed.
    CHECK_FALSE(PrepareUrl("http://games.example/", URL_OPEN_LISTED_ONLY, nullptr, out));
    REQUIRE(PrepareUrl("http://games.example/", URL_OPEN_LISTED_ONLY | URL_OPEN_SIGN, &services, out));
    CHECK(out == "http://games.example/?uid=7&sign=abc");
    CHECK_FALSE(PrepareUrl("file:///etc/passwd", 0, &services, out));
    CHECK(out.IsEmpty());
}

TEST_CASE("A URL that would not fit the job once signed is refused, not cut")
{
    CFakeServices services;
    const std::string head = "http://games.example/";
    // 1023 characters fit with the NUL; the sign makes it longer.
    const std::string fits = head + std::string(1023 - head.size(), 'a');
    CString out;
    REQUIRE(PrepareUrl(fits.c_str(), 0, &services, out));
    CHECK(out.GetLength() == 1023);
    // The 15 characters of the default suffix would bring the length to 1038.
    CHECK_FALSE(PrepareUrl(fits.c_str(), URL_OPEN_SIGN, &services, out));
    CHECK(out.IsEmpty());
    // 21 characters of head, 987 of filler and 15 of suffix make exactly 1023 once signed.
    const std::string signedFits = head + std::string(1023 - head.size() - services.suffix.GetLength(), 'a');
    REQUIRE(PrepareUrl(signedFits.c_str(), URL_OPEN_SIGN, &services, out));
    CHECK(out.GetLength() == 1023);
    CHECK_FALSE(PrepareUrl((fits + "a").c_str(), 0, &services, out));

    // A sign that would change the URL's host or make it unsafe is refused.
    services.suffix = "@other.example";
    CHECK_FALSE(PrepareUrl("http://games.example", URL_OPEN_SIGN, &services, out));
    services.suffix = "?sign=a b";
    // The URL passes before signing, so the blank shows up only when the signed text is checked
    // again.
    CHECK_FALSE(PrepareUrl("http://games.example/", URL_OPEN_SIGN, &services, out));
}
