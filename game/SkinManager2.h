// CSkinManager2: the game's skin manager, the framework's with the two
// values of the operation bar that its skin may set.
#pragma once

#include "framework/SkinManager.h"

class CSkinManager2 : public CSkinManager {
public:
    explicit CSkinManager2(CSkinHost& host) : CSkinManager(host) {}

    // [DLGBAR] of the current skin.
    int GetButtonTopOffset() const { return GetInt("DLGBAR", "BTNTopOffset", 0); }
    int GetButtonInterval() const { return GetInt("DLGBAR", "BTNInterval", 4); }
};
