// The main frame's decisions, apart from its windows: which relayed records
// count, the road of a close, the skin menu's commands, the exit question,
// the text of a lost connection, and the notice download's names and copy.
#pragma once

#include "afx/AfxString.h"
#include "afx/afxtypes.h"

enum NetRecordAction {
    NET_RECORD_IGNORE = 0,   // of an earlier or a closed connection
    NET_RECORD_DISCONNECTED, // the connection was closed or broke
    NET_RECORD_NOTIFY,       // a server notification for the handler
};

// A record counts only when it is of the connection that is open now (a
// closed connection's id is 0).
int JudgeNetRecord(LONG recordConnectionId, LONG currentConnectionId, DWORD messageId);

// What a close asks on its way; the frame answers with the connection's
// requests and its boxes.
class ICloseRoad {
public:
    virtual BOOL IsWatching() = 0;
    // The server says a round of my table runs.
    virtual BOOL QueryGameRunning() = 0;
    // TRUE: the user chose to leave the running game.
    virtual BOOL ConfirmExit() = 0;
    // The hall wants leaving to be asked for rather than announced.
    virtual BOOL MustAskLeave() = 0;
    // TRUE when the server refused or asked to wait; *text says why.
    virtual BOOL AskLeave(CString* text) = 0;
    virtual void ShowLeaveRefusal(LPCSTR lpszText) = 0;
    virtual void LeaveGame() = 0;

protected:
    ~ICloseRoad() = default;
};

// TRUE when the window goes; FALSE when it stays.
BOOL RunCloseRoad(ICloseRoad& road);

struct ExitQuestion {
    LPCSTR text;
    int style;
    BOOL mayLeave; // FALSE: whatever the answer, the window stays
};

ExitQuestion ChooseExitQuestion(BOOL bLeaveForbidden);

// The box text after a lost connection; *extraHeight gets its extra height.
CString DisconnectText(BOOL bGameRunning, BOOL bWatching, LPCSTR lpszServerTitle, LPCSTR lpszRoomTitle,
    int* extraHeight);

enum SkinCommandKind {
    SKIN_COMMAND_NONE = 0,
    SKIN_COMMAND_PAGE, // the skin web page
    SKIN_COMMAND_APPLY,
};

// *index gets the skin's number for SKIN_COMMAND_APPLY.
int MapSkinCommand(UINT nCommand, int* index);
// A listed skin is applied only when its file exists and it is not the current one.
BOOL ShouldApplySkin(LPCSTR lpszCandidate, BOOL bExists, LPCSTR lpszCurrent);

// A timer's period for the seconds, in milliseconds: 0 (no timer) for none.
// Seconds past what a timer can wait give its longest wait, never a short one.
UINT TimerPeriodMs(long long seconds);

// The notice's path on its host, its URL, and the local file it goes to.
CString NoticePath(int nGameId);
CString NoticeUrl(LPCSTR lpszHost, LPCSTR lpszPath);
CString NoticeFile(LPCSTR lpszTempFolder, int nTag, int nGameId);

enum { NOTICE_BLOCK_SIZE = 1023 };

class INoticeSource {
public:
    // FALSE on a failed read; *got 0 at the end.
    virtual BOOL Read(BYTE* buffer, DWORD size, DWORD* got) = 0;

protected:
    ~INoticeSource() = default;
};

class INoticeSink {
public:
    virtual BOOL Write(const BYTE* data, DWORD length) = 0;
    // Ends the file at what was written.
    virtual BOOL Cut() = 0;

protected:
    ~INoticeSink() = default;
};

// Copies the download in blocks when its first block begins with the notice
// marker (any case); nothing is written otherwise. TRUE when the notice was
// written whole and cut to its length.
BOOL CopyNotice(INoticeSource& source, INoticeSink& sink);
