// CRiloApp: the game's application, the framework's with the game's own
// parts: the skin manager, the six game settings of "Rilo.ini", the game's
// connection, its notification handler and its copy of the table. After the
// framework's start-up it makes the main window from the document template.
#pragma once

#include "framework/GameApp.h"
#include "framework/SkinHostWin32.h"
#include "game/Connection.h"
#include "game/GameSettings.h"
#include "game/NotifyHandler.h"
#include "game/RiloAppParts.h"
#include "game/SkinManager2.h"
#include "game/TableState.h"

class CRiloApp : public CGameApp, public IRiloAppParts {
public:
    CRiloApp();

    // The settings first, so that the framework's start-up sees them; then
    // the framework's start-up and the main window.
    BOOL InitInstance() override;
    // The settings are written back also after a failed start.
    int ExitInstance() override;

    CGameNotifyHandler* GetNotifyHandler() override { return &m_notify; }
    CSkinManager* GetSkinManager() override { return &m_skins; }
    CGameConnection* GetConnection() override { return &m_connection; }
    BYTE* GetTableStatus() override { return reinterpret_cast<BYTE*>(&m_tableState.GetRecord()); }
    // Through the two silence settings; flags as the sound player takes them.
    void PlayGameSound(int nSoundId, int nFlag) override;

    GameSettings& GetGameSettings() override { return m_settings; }
    CTableState& GetTableState() override { return m_tableState; }

protected:
    BOOL CreateMainWindow();
    void LoadGameSettings();
    void SaveGameSettings();

private:
    CSkinHostWin32 m_skinHost;
    CSkinManager2 m_skins;
    GameSettings m_settings;
    CConnection m_connection;
    CNotifyHandler m_notify;
    CTableState m_tableState;
};
