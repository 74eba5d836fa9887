// The test peers take the shared values from the product's own source file:
// what the server stand-in's reader finds there is what the client uses.
#include "framework/SharedValues.h"
#include "tests/support/StandInScript.h"

#include <doctest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
std::string Hex(const BYTE* p, size_t n)
{
    std::string s;
    // Room for two hex digits and the NUL that snprintf adds.
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", p[i]);
        s += two;
    }
    return s;
}

// RILO_ROOT must be a string literal, because it is joined with its neighbours at compile time to
// form the command line.
std::string PeerReading() { return standin::Output("/usr/bin/python3 " RILO_ROOT "/tools/standin/shared.py"); }
}

TEST_CASE("the stand-ins read the values the client uses, from the same file")
{
    const SharedValues& v = GetSharedValues();
    REQUIRE(std::strlen(v.greeting) == SHARED_GREETING_LENGTH);
    // The extra byte on the greeting includes its NUL, so the last line must end in 00 and the
    // script has to print the terminator too.
    const std::string expected = "packet " + Hex(v.packetKey, 16) + "\nhall " + Hex(v.hallKey, 16) + "\nwhitelist " +
        Hex(v.whitelistKey, 16) + "\ngreeting " +
        Hex(reinterpret_cast<const BYTE*>(v.greeting), SHARED_GREETING_LENGTH + 1) + "\n";
    CHECK(PeerReading() == expected);
    // Three keys of their own.
    CHECK(std::memcmp(v.packetKey, v.hallKey, SHARED_KEY_TABLE_SIZE) != 0);
    CHECK(std::memcmp(v.hallKey, v.whitelistKey, SHARED_KEY_TABLE_SIZE) != 0);
    CHECK(std::memcmp(v.packetKey, v.whitelistKey, SHARED_KEY_TABLE_SIZE) != 0);
}

TEST_CASE("a test puts its own values in place and takes them away again")
{
    // Copies the structure but not what it points to. The comparisons at the end are therefore of
    // addresses, and pass only if the same built-in tables are back.
    const SharedValues builtIn = GetSharedValues();
    static const BYTE key[SHARED_KEY_TABLE_SIZE] = {1, 2, 3};
    const SharedValues mine = {key, "test-greeting-000001", key, key};
    SetSharedValues(&mine);
    CHECK(GetSharedValues().packetKey == key);
    CHECK(std::strcmp(GetSharedValues().greeting, "test-greeting-000001") == 0);
    // Null restores the built-in values; without this, later tests in the process would run with
    // the test key.
    SetSharedValues(nullptr);
    CHECK(GetSharedValues().packetKey == builtIn.packetKey);
    CHECK(GetSharedValues().greeting == builtIn.greeting);
}
