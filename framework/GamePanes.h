// What the frame, the notification handler and the application ask of the
// panes. The game's panes implement these; the frame hands them out through
// its accessors (null where the game has no such pane, and a step that needs
// an absent pane is skipped).
#pragma once

#include "framework/HallRecords.h"

// The chat pane's operations that others call. Bodies are the server's
// notification bodies with their length.
class IGameChatPane {
public:
    // Mark-up text with large sizes and links allowed (notices, system texts).
    virtual void ShowSystemText(LPCSTR lpszText) = 0;
    virtual void ShowWatcherEnter(const PlayerRecord* pRecord) = 0;
    virtual void ShowWatcherLeave(const PlayerRecord* pRecord) = 0;
    virtual void ShowPlayerChat(const BYTE* pBody, int nLength) = 0;
    virtual void ShowChatMessage(const BYTE* pBody, int nLength) = 0;
    virtual void ShowCall(const BYTE* pBody, int nLength) = 0;
    virtual void ShowPlayerEnterTable(const PlayerRecord* pRecord) = 0;
    virtual void ShowPlayerLeaveTable(const PlayerRecord* pRecord) = 0;
    virtual void ShowRandomTable() = 0;

protected:
    ~IGameChatPane() = default;
};

// The player list's operations that others call.
class IGamePlayerPane {
public:
    virtual void AddWatcher(const PlayerRecord* pRecord) = 0;
    // Removes the row and the mark, then clears the record (the caller's own).
    virtual void RemovePlayer(PlayerRecord* pRecord) = 0;
    // The round's result record.
    virtual void UpdateScores(const BYTE* pRecord, int nLength) = 0;
    virtual void AddPlayer(const PlayerRecord* pRecord) = 0;
    virtual void RemoveRow(const PlayerRecord* pRecord) = 0;
    virtual void UpdatePlayers(const BYTE* pBody, int nLength) = 0;
    virtual void ResetTablePlayers() = 0;
    // Another player asks to see my cards.
    virtual void ShowLookCardRequest(int nUserId) = 0;

protected:
    ~IGamePlayerPane() = default;
};

// The table pane's operations that others call (its base is CGameTableView).
class IGameTablePane {
public:
    // The game clock's timer id; not 0 while a round is being played.
    virtual UINT GetGameClockId() const = 0;
    virtual UINT StartGameClock() = 0;
    virtual void StopGameClock() = 0;
    virtual void OnPlayerEnter(const PlayerRecord* pRecord) = 0;
    virtual void OnPlayerLeave(const PlayerRecord* pRecord) = 0;
    virtual void OnRandomTable() = 0;
    virtual void ResetTable() = 0;

protected:
    ~IGameTablePane() = default;
};

// The main frame's panes and its in-game flag (CGameFrameWnd implements it).
class IGameFramePanes {
public:
    virtual IGameTablePane* GetTableView() = 0;
    virtual IGameChatPane* GetChatView() = 0;
    virtual IGamePlayerPane* GetPlayerView() = 0;
    // Cleared when the table's game is over: a quitting player then no
    // longer closes the window.
    virtual void SetInGame(BOOL bInGame) = 0;
    // Downloads the notice texts now (the chat pane asks once the game is entered).
    virtual BOOL StartNotifyDownload() = 0;

protected:
    ~IGameFramePanes() = default;
};
