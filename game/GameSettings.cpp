/*
 * Loads and saves the settings through one table that ties each key to a member and its default,
 * and decides which sounds they let through. Both directions walk the same table, so a new row
 * reaches both. Its order is the file's and differs from the struct's.
 */
#include "game/GameSettings.h"

#include "foundation/Profile.h"

#include <cstdio>

namespace {
const char kSection[] = "GAMESET";
const UINT kPassSound = 2012;

struct SettingKey {
    const char* name;
    int GameSettings::*field;
    int def;
};

// In the order the file is written.
const SettingKey kKeys[] = {
    {"BankerColor", &GameSettings::nBankerColor, DEFAULT_BANKER_COLOR},
    {"Silence", &GameSettings::nSilence, 0},
    {"SelectSame", &GameSettings::nSelectSame, 0},
    {"RejectKanPaiAsk", &GameSettings::nRejectLookAsk, 0},
    {"SilenceForPass", &GameSettings::nSilenceForPass, 0},
    {"SortFlag", &GameSettings::nSortFlag, SORT_FLAG_HIGH_TO_LOW},
};
} // namespace

void LoadGameSettings(const CProfile& profile, GameSettings& out)
{
    for (const SettingKey& key : kKeys)
        out.*key.field = profile.GetInt(kSection, key.name, key.def);
}

BOOL SaveGameSettings(CProfile& profile, const GameSettings& settings)
{
    BOOL bAll = TRUE;
    for (const SettingKey& key : kKeys) {
        // Room for the longest int: -2147483648 takes 11 characters and a terminator.
        char text[16];
        snprintf(text, sizeof(text), "%d", settings.*key.field);
        if (!profile.WriteString(kSection, key.name, text))
            bAll = FALSE;
    }
    return bAll;
}

BOOL IsGameSoundAllowed(const GameSettings& settings, UINT id)
{
    if (settings.nSilence != 0)
        return FALSE;
    // Only the pass sound looks at the second setting.
    return !(id == kPassSound && settings.nSilenceForPass != 0);
}
