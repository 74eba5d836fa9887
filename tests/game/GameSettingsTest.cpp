// The game settings in [GAMESET]: defaults, the round trip, the order the
// file is written in, and the sounds the two silence settings let through.
#include "foundation/MemoryProfile.h"
#include "game/GameSettings.h"

#include <doctest.h>

#include <cstring>
#include <string>

TEST_CASE("A first run reads the defaults and writes all six keys in their order, the banker colour as 16512")
{
    CMemoryProfile profile;
    GameSettings settings;
    // Fills the struct with a pattern that matches none of the defaults, so a field the loader
    // skips fails its check.
    memset(&settings, 0x5a, sizeof(settings));
    LoadGameSettings(profile, settings);
    CHECK(settings.nSilence == 0);
    CHECK(settings.nSilenceForPass == 0);
    CHECK(settings.nBankerColor == 16512);
    CHECK(settings.nRejectLookAsk == 0);
    CHECK(settings.nSortFlag == 0);
    CHECK(settings.nSelectSame == 0);

    REQUIRE(SaveGameSettings(profile, settings));
    const std::string text = profile.Text();
    CAPTURE(text);
    const char* const kOrder[] = {"[GAMESET]", "BankerColor=16512", "Silence=0", "SelectSame=0",
        "RejectKanPaiAsk=0", "SilenceForPass=0", "SortFlag=0"};
    size_t at = 0;
    for (const char* key : kOrder) {
        CAPTURE(key);
        // Each search starts after the previous match, so a key that is present but out of order
        // is not found.
        const size_t found = text.find(key, at);
        REQUIRE(found != std::string::npos);
        at = found + strlen(key);
    }
}

TEST_CASE("Settings survive a round trip, negative and large values too, and a file's values are read")
{
    CMemoryProfile profile;
    const GameSettings written = {1, 1, 0x123456, 1, 2, 1};
    REQUIRE(SaveGameSettings(profile, written));
    GameSettings read = {};
    LoadGameSettings(profile, read);
    // A single byte comparison covers all six values.
    CHECK(memcmp(&read, &written, sizeof(read)) == 0);

    // The lowest int is written as a subtraction because 2147483648 does not fit in an int.
    const GameSettings odd = {-1, 0, 2147483647, -2147483647 - 1, 7, 0};
    REQUIRE(SaveGameSettings(profile, odd));
    LoadGameSettings(profile, read);
    CHECK(memcmp(&read, &odd, sizeof(read)) == 0);

    // Silence=1 belongs to another section and must not be read. The keys absent from [GAMESET]
    // must return to their defaults, since the struct still holds -1 and 2147483647 from the load
    // before.
    CMemoryProfile file("[GAMESET]\r\nSortFlag=2\r\nSilenceForPass=1\r\n[Other]\r\nSilence=1\r\n");
    LoadGameSettings(file, read);
    CHECK(read.nSortFlag == 2);
    CHECK(read.nSilenceForPass == 1);
    CHECK(read.nSilence == 0);
    CHECK(read.nBankerColor == 16512);
}

TEST_CASE("The sound filter under the two silence settings")
{
    const UINT kIds[] = {2000, 2001, 2004, 2005, 2009, 2012, 2016, 29000, 29003, 29010};
    for (int silence = 0; silence < 2; ++silence)
        for (int pass = 0; pass < 2; ++pass)
            for (UINT id : kIds) {
                CAPTURE(silence);
                CAPTURE(pass);
                CAPTURE(id);
                GameSettings settings = {silence, pass, 16512, 0, 0, 0};
                // Silence blocks every id in the list. The pass setting alone blocks just 2012, so
                // with silence 0 and pass 1 the other nine are still allowed.
                const BOOL expected = !silence && !(pass && id == 2012);
                CHECK(IsGameSoundAllowed(settings, id) == expected);
            }
}
