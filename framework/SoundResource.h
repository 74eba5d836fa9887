// Sounds from the program's own resources: resources of type "sound" holding
// WAV data, addressed by integer id.
#pragma once

#include "afx/afxtypes.h"

#ifdef _WIN32
// Plays the sound asynchronously, never the system's default sound, and not
// at all while another sound of the process is still playing. FALSE when the
// id has no resource or the sound was not started.
BOOL PlaySoundResource(UINT id);

// The same with the caller's sndPlaySound flags; the data always comes from
// memory and never falls back to the default sound.
BOOL PlaySoundResourceEx(UINT id, UINT flags);

// The function that plays the data (sndPlaySoundA unless replaced); returns
// the one it replaces. Tests put a recorder here.
typedef BOOL(WINAPI* SoundPlayer)(LPCSTR sound, UINT flags);
SoundPlayer SetSoundPlayer(SoundPlayer player);
#endif
