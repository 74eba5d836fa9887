// CGameNotifyHandler: turns the framework's server notifications into
// actions on the application's tables, the panes and the hall, and shows the
// server's table-ending texts. The game's handler derives from it, handles
// its own codes first and passes the rest on. Every body comes with its
// length; a framework body that fails its check is dropped whole (one log
// line) before any handler reads it. Runs on the UI thread.
#pragma once

#include "afx/afxtypes.h"

class CGameApp;
class IGameFramePanes;
class IGameChatPane;
class IGamePlayerPane;
class IGameTablePane;

class CGameNotifyHandler {
public:
    CGameNotifyHandler() = default;
    virtual ~CGameNotifyHandler() = default;
    CGameNotifyHandler(const CGameNotifyHandler&) = delete;
    CGameNotifyHandler& operator=(const CGameNotifyHandler&) = delete;

    // Checks a framework code's body and calls its handler; other codes are ignored.
    virtual void OnNotification(int nCode, const BYTE* pBody, int nLength);
    virtual void OnPlayersUpdate(const BYTE* pBody, int nLength);
    virtual void OnTableOver(const BYTE* pBody, int nLength);
    virtual void OnChat(const BYTE* pBody, int nLength);
    virtual void OnChatMessage(const BYTE* pBody, int nLength);
    virtual void OnCallPlayer(const BYTE* pBody, int nLength);
    virtual void OnHallForward(const BYTE* pBody, int nLength);
    virtual void OnWatcherLeft(const BYTE* pBody, int nLength);
    virtual void OnSilverShort(const BYTE* pBody, int nLength);
    virtual void OnScoreShort(const BYTE* pBody, int nLength);
    virtual void OnScoreOverLimit(const BYTE* pBody, int nLength);
    virtual void OnTotalRoundsOver(const BYTE* pBody, int nLength);
    virtual void OnTableRoundsOver(const BYTE* pBody, int nLength);
    virtual void OnOutOfHours(const BYTE* pBody, int nLength);
    virtual void OnServerText(const BYTE* pBody, int nLength);
    virtual void OnGameResult(const BYTE* pBody, int nLength);
    virtual void OnPlayerEntered(const BYTE* pBody, int nLength);
    virtual void OnPlayerLeft(const BYTE* pBody, int nLength);
    virtual void OnRandomTable(const BYTE* pBody, int nLength);
    // The game's hook after a random table assignment: the data after the entries.
    virtual void OnAfterRandomTable(const BYTE* pData, int nLength) {}

protected:
    // The main window's panes; null, or a null pane, skips a step.
    static IGameChatPane* GetChatPane();
    static IGamePlayerPane* GetPlayerPane();
    static IGameTablePane* GetTablePane();
    // A modeless table-ending box, only while the main window exists.
    static void ShowEndingBox(const char* pszText, int nSeconds, int nExtraHeight = 0);

private:
    void ShowDecidedBox(int nCode, const BYTE* pBody, int nLength);
};
