/*
 * Finds a WAV resource of the program by its id and passes its memory to a replaceable player
 * function. Both play calls end in g_player, which SetSoundPlayer swaps.
 */
#include "framework/SoundResource.h"

#include "foundation/DeferredImports.h"

#include <mmsystem.h>

namespace {
SoundPlayer g_player = deferred::sndPlaySoundA;

// The resource's data stays mapped for the life of the module, as an
// asynchronous sound from memory needs.
LPCSTR FindSoundData(UINT id)
{
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), "sound");
    if (!found)
        return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    return loaded ? static_cast<LPCSTR>(LockResource(loaded)) : nullptr;
}
}

BOOL PlaySoundResource(UINT id)
{
    return PlaySoundResourceEx(id, SND_ASYNC | SND_NOSTOP);
}

BOOL PlaySoundResourceEx(UINT id, UINT flags)
{
    LPCSTR data = FindSoundData(id);
    if (!data)
        return FALSE;
    // SND_MEMORY makes the player read data as a WAV image; without it the pointer would be taken
    // for a file name.
    return g_player(data, flags | SND_NODEFAULT | SND_MEMORY);
}

SoundPlayer SetSoundPlayer(SoundPlayer player)
{
    const SoundPlayer previous = g_player;
    // Null restores the default, so g_player can be called without a check.
    g_player = player ? player : deferred::sndPlaySoundA;
    return previous;
}
