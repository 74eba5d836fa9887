// The navigation gate and the whitelist file, without a browser: which URLs
// pass for a given list, and what a file of enciphered records yields.
#include "controls/HostWhitelist.h"
#include "controls/UrlGate.h"
#include "foundation/AesCodec.h"

#include <doctest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// The gate as the view runs it: "javascript:" without the list, else the list.
bool Allowed(const char* url, const std::vector<const char*>& listed)
{
    CString host;
    switch (ClassifyUrl(url, host)) {
    case URL_GATE_REFUSED:
        return false;
    case URL_GATE_SCRIPT:
        return true;
    default:
        break;
    }
    CStringList hosts;
    for (const char* name : listed)
        REQUIRE(hosts.AddTail(name));
    return !hosts.IsEmpty() && IsHostListed(host, hosts);
}

// A key table of the tests' own; only its first 16 bytes are key bytes.
std::vector<BYTE> TestKey(BYTE seed)
{
    std::vector<BYTE> key(WHITELIST_KEY_TABLE_SIZE);
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<BYTE>(seed + i * 29);
    return key;
}

// One record as the hall writes it: the name NUL-padded (or cut) to 64 bytes, enciphered.
std::vector<BYTE> Record(const std::vector<BYTE>& key, const std::string& name)
{
    BYTE plain[WHITELIST_RECORD_SIZE] = {};
    std::memcpy(plain, name.data(), std::min(name.size(), sizeof plain));
    DWORD length = 0;
    CAesCodec codec;
    REQUIRE(codec.Run(key.data(), WHITELIST_KEY_BITS, plain, sizeof plain, nullptr, &length, NET_CODEC_AES | NET_CODEC_ENCODE));
    std::vector<BYTE> cipher(length);
    REQUIRE(codec.Run(key.data(), WHITELIST_KEY_BITS, plain, sizeof plain, cipher.data(), &length, NET_CODEC_AES | NET_CODEC_ENCODE));
    // ECB: the four blocks of the record stand alone; the encoder's padding block is not part of it.
    cipher.resize(WHITELIST_RECORD_SIZE);
    return cipher;
}

struct CMemorySource {
    const std::vector<BYTE>* bytes;
    size_t at = 0;
    size_t reads = 0;
    static size_t Read(void* source, BYTE* buffer, size_t size)
    {
        CMemorySource& self = *static_cast<CMemorySource*>(source);
        ++self.reads;
        const size_t n = std::min(size, self.bytes->size() - self.at);
        if (n)
            std::memcpy(buffer, self.bytes->data() + self.at, n);
        self.at += n;
        return n;
    }
};

std::vector<std::string> Read(const std::vector<BYTE>& key, const std::vector<BYTE>& file)
{
    CMemorySource source{&file};
    CStringList hosts;
    const INT_PTR count = ReadWhitelist(key.data(), &CMemorySource::Read, &source, hosts);
    std::vector<std::string> out;
    for (POSITION pos = hosts.GetHeadPosition(); pos;)
        out.push_back(hosts.GetNext(pos).str());
    CHECK(count == static_cast<INT_PTR>(out.size()));
    return out;
}
} // namespace

TEST_CASE("the gate: the documented cases")
{
    struct Case {
        const char* url;
        std::vector<const char*> listed;
        bool allowed;
    };
    const Case cases[] = {
        // Listed as b.c: the host without its first label, the last two labels.
        {"http://a.b.c/x", {"b.c"}, true},
        {"http://b.c/x", {"b.c"}, true},
        {"http://x.y.b.c/", {"b.c"}, true},
        {"http://x.y.b.c/", {"y.b.c"}, true},
        {"http://b.c:81/", {"b.c"}, false},
        {"http://b.c:81/", {"b.c:81"}, true},
        {"http://a.b.c:81/", {"b.c:81"}, true},
        // Case: the host is lowered, the list holds lower case.
        {"HTTP://WWW.Allowed.TEST/Index.html", {"allowed.test"}, true},
        // No scheme: compared as written up to its first '/'.
        {"allowed.test/page", {"allowed.test"}, true},
        {"evil.test/allowed.test", {"allowed.test"}, false},
        // Other schemes: their part before the first '/' must be listed.
        {"https://allowed.test/", {"allowed.test"}, false},
        {"https://allowed.test/", {"https:"}, true},
        {"about:blank", {"allowed.test"}, false},
        {"about:blank", {"about:blank"}, true},
        // A host without a dot is matched only as itself.
        {"http://intranet/", {"intranet"}, true},
        {"http://intranet/", {"other"}, false},
        // javascript: passes, even without any list; an empty URL never does.
        {"javascript:void(0)", {}, true},
        {"JavaScript:alert('a/b')", {}, true},
        {"http://javascript:x", {}, true},
        {"", {"allowed.test"}, false},
        {"http://", {"allowed.test"}, false},
        {"http:///allowed.test", {"allowed.test"}, false},
        // An empty list refuses everything else.
        {"http://allowed.test/", {}, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.url);
        CHECK(Allowed(c.url, c.listed) == c.allowed);
    }
}

TEST_CASE("the gate: the host ends where the browser's host ends")
{
    struct Case {
        const char* url;
        bool allowed;
    };
    // Each of these goes to evil.test (or to allowed.test) whatever follows the host.
    const Case cases[] = {
        {"http://evil.test?x=.allowed.test", false},
        {"http://evil.test#.allowed.test", false},
        {"http://evil.test\\.allowed.test", false},
        {"http://evil.test?.allowed.test/x", false},
        {"evil.test#.allowed.test", false},
        {"about:blank#.allowed.test", false},
        {"http://allowed.test?x=evil.test", true},
        {"http://allowed.test#top", true},
        {"http://www.allowed.test\\index.html", true},
        // User information up to the last '@' is not the host.
        {"http://user@allowed.test/", true},
        {"http://user:secret@www.allowed.test/", true},
        {"http://allowed.test@evil.test/", false},
        {"http://a@allowed.test@evil.test/", false},
        {"http://evil.test/@allowed.test", false},
        {"http://@/", false},
        // A blank name in the list names no host.
        {"http://evil./", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.url);
        CHECK(Allowed(c.url, {"allowed.test", ""}) == c.allowed);
    }
}

TEST_CASE("the gate: a '\\' or '@' inside a double-byte character is not a delimiter")
{
    // 0xB1 0x5C and 0x81 0x40 are GBK characters whose trail bytes read as '\' and '@'.
    CString host;
    REQUIRE(ClassifyUrl("http://\xB1\x5C" "a.allowed.test/x", host) == URL_GATE_CHECK_LIST);
    CHECK(host == "\xB1\x5C" "a.allowed.test");
    REQUIRE(ClassifyUrl("http://\x81\x40" "b.allowed.test", host) == URL_GATE_CHECK_LIST);
    CHECK(host == "\x81\x40" "b.allowed.test");
    // A lead byte before an ASCII letter keeps that letter's case: it is a trail byte.
    REQUIRE(ClassifyUrl("http://\xB0\x41.Test", host) == URL_GATE_CHECK_LIST);
    CHECK(host == "\xB0\x41.test");
}

TEST_CASE("the whitelist file: records, the short tail, lower case and names without a NUL")
{
    const std::vector<BYTE> key = TestKey(3);
    SUBCASE("a 130-byte file gives two hosts; the last 2 bytes are ignored")
    {
        std::vector<BYTE> file = Record(key, "Ads.Example.TEST");
        const std::vector<BYTE> second = Record(key, "127.0.0.1:8080");
        file.insert(file.end(), second.begin(), second.end());
        file.push_back(0x12);
        file.push_back(0x34);
        REQUIRE(file.size() == 130);
        CHECK(Read(key, file) == std::vector<std::string>{"ads.example.test", "127.0.0.1:8080"});
    }
    SUBCASE("a 64-byte name without a NUL is read whole, and no further")
    {
        const std::string name(64, 'q');
        std::vector<BYTE> file = Record(key, name);
        const std::vector<BYTE> next = Record(key, "next.test");
        file.insert(file.end(), next.begin(), next.end());
        CHECK(Read(key, file) == std::vector<std::string>{name, "next.test"});
    }
    SUBCASE("an empty file and a file shorter than a record give nothing")
    {
        CHECK(Read(key, {}).empty());
        CHECK(Read(key, std::vector<BYTE>(63, 7)).empty());
    }
    SUBCASE("another key gives other names, never the listed ones")
    {
        const std::vector<BYTE> file = Record(key, "allowed.test");
        const std::vector<std::string> hosts = Read(TestKey(4), file);
        REQUIRE(hosts.size() == 1);
        CHECK(hosts[0] != "allowed.test");
    }
    SUBCASE("reading stops at the first short read")
    {
        const std::vector<BYTE> file = Record(key, "a.test");
        CMemorySource source{&file};
        CStringList hosts;
        CHECK(ReadWhitelist(key.data(), &CMemorySource::Read, &source, hosts) == 1);
        CHECK(source.reads == 2);
    }
}

TEST_CASE("the whitelist file: without a key nothing is read")
{
    const std::vector<BYTE> key = TestKey(3);
    const std::vector<BYTE> file = Record(key, "allowed.test");
    CMemorySource source{&file};
    CStringList hosts;
    CHECK(ReadWhitelist(nullptr, &CMemorySource::Read, &source, hosts) == 0);
    CString host;
    CHECK_FALSE(DecipherWhitelistRecord(nullptr, file.data(), host));
}
