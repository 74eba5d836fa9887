// What the game's application keeps for the whole run and the table pane
// works on: the game settings and the table's state. Without such an
// application the pane works on parts of its own.
#pragma once

#include "game/GameSettings.h"
#include "game/TableState.h"

class IRiloAppParts {
public:
    virtual GameSettings& GetGameSettings() = 0;
    virtual CTableState& GetTableState() = 0;

protected:
    ~IRiloAppParts() = default;
};
