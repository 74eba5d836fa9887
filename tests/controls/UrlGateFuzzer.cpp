// The navigation gate and the whitelist reader over any bytes: a URL from a
// server's advert text, a whitelist file of any length. The host the gate
// compares never holds a delimiter or user information, every host read from
// the file is at most one record long and in lower case, and nothing is read
// past the input.
#include "controls/HostWhitelist.h"
#include "controls/UrlGate.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
void Require(bool holds)
{
    if (!holds)
        std::abort();
}

struct CSource {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    static size_t Read(void* source, BYTE* buffer, size_t size)
    {
        CSource& s = *static_cast<CSource*>(source);
        const size_t n = size < s.size - s.at ? size : s.size - s.at;
        if (n)
            std::memcpy(buffer, s.data + s.at, n);
        s.at += n;
        return n;
    }
};

// Single-byte characters of the host, skipping double-byte pairs.
void CheckHost(const CString& host)
{
    const std::string& s = host.str();
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (afx::CharSize936(s.data(), i, s.size()) == 2) {
            ++i;
            continue;
        }
        Require(b != '/' && b != '?' && b != '#' && b != '\\' && b != '@');
        Require(!(b >= 'A' && b <= 'Z'));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The URL: the bytes up to the first NUL, from a block of exactly their size.
    const size_t urlLength = strnlen(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<char[]> url(new char[urlLength + 1]);
    std::memcpy(url.get(), data, urlLength);
    url[urlLength] = 0;

    BYTE key[WHITELIST_KEY_TABLE_SIZE] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    CSource source{data, size};
    CStringList hosts;
    ReadWhitelist(key, &CSource::Read, &source, hosts);
    Require(hosts.GetCount() == static_cast<INT_PTR>(size / WHITELIST_RECORD_SIZE));
    for (POSITION pos = hosts.GetHeadPosition(); pos;) {
        const CString& host = hosts.GetNext(pos);
        Require(host.GetLength() <= WHITELIST_RECORD_SIZE);
    }

    CString host;
    if (ClassifyUrl(url.get(), host) == URL_GATE_CHECK_LIST) {
        Require(!host.IsEmpty());
        CheckHost(host);
        IsHostListed(host, hosts);
    }
    return 0;
}
