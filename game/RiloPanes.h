// What the game's main frame hands out beyond the framework's panes.
#pragma once

class CAdvertView2;

class IRiloFramePanes {
public:
    // Null when the pane does not exist.
    virtual CAdvertView2* GetAdvertView() = 0;

protected:
    ~IRiloFramePanes() = default;
};
