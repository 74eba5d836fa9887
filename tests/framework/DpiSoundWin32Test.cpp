/*
 * Checks the points-to-pixels helpers against the real screen, then plays a sound resource through
 * a recording function and through the system. RecordSound collects calls in g_played;
 * SetSoundPlayer returns the former player, which must be put back so that the last case reaches
 * the system.
 */
#include "framework/FrameworkHelpers.h"
#include "framework/SoundResource.h"

#include <doctest.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "SoundFixture.h"

TEST_CASE("PointsToPixels scales by the screen's resolution")
{
    HDC screen = GetDC(nullptr);
    REQUIRE(screen);
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // Division truncates towards zero: at 120 dpi, -7 gives -840 / 96 = -8.
    for (int v : {0, 1, 12, 160, -7}) {
        CHECK(PointsToPixelsX(v) == v * dpiX / 96);
        CHECK(PointsToPixelsY(v) == v * dpiY / 96);
    }
}

namespace {
struct PlayedSound {
    std::string head;
    UINT flags;
};
std::vector<PlayedSound> g_played;

BOOL WINAPI RecordSound(LPCSTR sound, UINT flags)
{
    // The pointer is a memory image, not a name, so exactly four bytes are copied without looking
    // for a NUL.
    g_played.push_back({std::string(sound, 4), flags});
    return TRUE;
}
}

TEST_CASE("Sound resources are played from memory with the flags asked for")
{
    g_played.clear();
    const SoundPlayer previous = SetSoundPlayer(RecordSound);
    CHECK(PlaySoundResource(IDR_TEST_SOUND));
    CHECK(PlaySoundResourceEx(IDR_TEST_SOUND, SND_SYNC));
    CHECK(PlaySoundResourceEx(IDR_TEST_SOUND, SND_ASYNC | SND_LOOP));
    CHECK_FALSE(PlaySoundResource(IDR_TEST_SOUND + 1));
    SetSoundPlayer(previous);

    const UINT kMemory = SND_NODEFAULT | SND_MEMORY;
    REQUIRE(g_played.size() == 3);
    // 23 is SND_ASYNC 1 + SND_NODEFAULT 2 + SND_MEMORY 4 + SND_NOSTOP 16.
    CHECK(g_played[0].flags == 23u); // asynchronous, no default sound, from memory, never over another sound
    CHECK(g_played[1].flags == kMemory);
    CHECK(g_played[2].flags == (SND_ASYNC | SND_LOOP | kMemory));
    for (const auto& p : g_played)
        CHECK(p.head == "RIFF");
}

TEST_CASE("The system plays a sound resource without waiting for it")
{
    // No sound device here: what can be seen is that the call returns at once
    // and that an unknown id plays nothing.
    const DWORD start = GetTickCount();
    PlaySoundResource(IDR_TEST_SOUND);
    CHECK(GetTickCount() - start < 2000);
    CHECK_FALSE(PlaySoundResource(IDR_TEST_SOUND + 1));
    // A null sound stops whatever is still playing.
    sndPlaySoundA(nullptr, 0);
}
