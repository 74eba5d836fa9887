/*
 * Plays a sound resource only if the silence settings allow it.
 */
#include "game/GameSettings.h"

#include "framework/SoundResource.h"

BOOL PlayGameSound(const GameSettings& settings, UINT id, UINT flags)
{
    return IsGameSoundAllowed(settings, id) && PlaySoundResourceEx(id, flags);
}
