/*
 * Feeds ReadProxySettings from in-memory profile text and checks the filled structure, covering
 * absent keys, a complete section and texts too long for their fields.
 */
#include "framework/ProxySettings.h"

#include "foundation/MemoryProfile.h"

#include <doctest.h>

#include <cstring>
#include <string>

TEST_CASE("the hall's [PROXY] settings: defaults, values, and texts cut to their fields")
{
    SUBCASE("no section: connect directly; SOCKS5 on 1080 when asked to use one")
    {
        ProxySettings p;
        // Filled with junk so that a default passes only if the reader really writes it.
        std::memset(&p, 0x55, sizeof p);
        ReadProxySettings(CMemoryProfile("[OTHER]\r\nNeed=1\r\n"), &p);
        CHECK(p.need == 0);
        CHECK(p.port == 1080);
        CHECK(p.type == 3);
        CHECK(std::string(p.host).empty());
        CHECK(std::string(p.user).empty());
        CHECK(std::string(p.password).empty());
    }
    SUBCASE("every key")
    {
        ProxySettings p = {};
        // The section name is in lower case here and must match all the same.
        ReadProxySettings(CMemoryProfile("[proxy]\r\nNeed=1\r\nPort=3128\r\nSock=4\r\nHost=10.0.0.2\r\n"
                                         "User=alice\r\npwd=s3cret\r\n"),
            &p);
        CHECK(p.need == 1);
        CHECK(p.port == 3128);
        CHECK(p.type == 4);
        CHECK(std::string(p.host) == "10.0.0.2");
        CHECK(std::string(p.user) == "alice");
        CHECK(std::string(p.password) == "s3cret");
    }
    SUBCASE("texts longer than 31 bytes, a double-byte character across the cut")
    {
        const std::string longHost(40, 'h');
        // Thirty letters and a two-byte character make 32 bytes. Cutting at 31 would keep half the
        // character, so it is dropped whole and 30 letters remain.
        const std::string user = std::string(30, 'u') + "\xC4\xE3";
        ProxySettings p = {};
        ReadProxySettings(CMemoryProfile("[PROXY]\r\nHost=" + longHost + "\r\nUser=" + user + "\r\n"), &p);
        CHECK(std::string(p.host) == std::string(31, 'h'));
        CHECK(std::string(p.user) == std::string(30, 'u'));
        CHECK(p.host[31] == 0);
    }
}
