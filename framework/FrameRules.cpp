/*
 * Makes the main frame's decisions from plain arguments and small interfaces, and keeps no state
 * between calls. RunCloseRoad and CopyNotice drive an interface step by step and stop at the first
 * refusal or failure. The other functions compute their result from the arguments alone.
 */
#include "framework/FrameRules.h"

#include "foundation/net/NetWire.h"
#include "framework/FrameTexts.h"
#include "framework/FrameworkHelpers.h"
#include "framework/GameRequests.h"
#include "framework/SkinManager.h"

#include <cctype>

int JudgeNetRecord(LONG recordConnectionId, LONG currentConnectionId, DWORD messageId)
{
    // The test for 0 is needed beside the comparison: a record with id 0 would otherwise match a
    // closed connection.
    if (currentConnectionId == 0 || recordConnectionId != currentConnectionId)
        return NET_RECORD_IGNORE;
    if (messageId == NET_EVENT_CLOSED || messageId == NET_EVENT_ERROR)
        return NET_RECORD_DISCONNECTED;
    return NET_RECORD_NOTIFY;
}

BOOL RunCloseRoad(ICloseRoad& road)
{
    // The order matters, since && stops early: a watcher is asked nothing, and the question
    // appears only while a round runs.
    if (!road.IsWatching() && road.QueryGameRunning() && !road.ConfirmExit())
        return FALSE;
    if (road.MustAskLeave()) {
        CString text;
        if (road.AskLeave(&text)) {
            road.ShowLeaveRefusal(text);
            return FALSE;
        }
    } else {
        road.LeaveGame();
    }
    return TRUE;
}

ExitQuestion ChooseExitQuestion(BOOL bLeaveForbidden)
{
    if (bLeaveForbidden)
        return {GAME_TEXT_LEAVE_REFUSED, 0, FALSE}; // the server's refusal says the same
    return {TEXT_CONFIRM_EXIT, 33, TRUE};
}

CString DisconnectText(BOOL bGameRunning, BOOL bWatching, LPCSTR lpszServerTitle, LPCSTR lpszRoomTitle,
    int* extraHeight)
{
    CString text;
    if (bGameRunning && !bWatching) {
        text.Format(TEXT_DROPPED_IN_GAME, lpszServerTitle ? lpszServerTitle : "", lpszRoomTitle ? lpszRoomTitle : "");
        *extraHeight = 16;
    } else {
        text = TEXT_DISCONNECTED;
        *extraHeight = 0;
    }
    return text;
}

int MapSkinCommand(UINT nCommand, int* index)
{
    if (nCommand == ID_SKIN_MORE)
        return SKIN_COMMAND_PAGE;
    // Both ends belong to the range, and ID_SKIN_FIRST gives index 0. *index is left untouched for
    // the other kinds.
    if (nCommand >= ID_SKIN_FIRST && nCommand <= ID_SKIN_LAST) {
        *index = static_cast<int>(nCommand - ID_SKIN_FIRST);
        return SKIN_COMMAND_APPLY;
    }
    return SKIN_COMMAND_NONE;
}

BOOL ShouldApplySkin(LPCSTR lpszCandidate, BOOL bExists, LPCSTR lpszCurrent)
{
    if (!lpszCandidate || !*lpszCandidate || !bExists)
        return FALSE;
    return CString(lpszCandidate).CompareNoCase(lpszCurrent ? lpszCurrent : "") != 0;
}

UINT TimerPeriodMs(long long seconds)
{
    // The longest period the system's timers take.
    const long long longestMs = 0x7FFFFFFF;
    if (seconds <= 0)
        return 0;
    // Compared before multiplying, so a huge count cannot overflow. The limit is 2147483 seconds,
    // giving 2147483000 ms; 2147484 seconds already give the longest period.
    return static_cast<UINT>(seconds > longestMs / 1000 ? longestMs : seconds * 1000);
}

CString NoticePath(int nGameId)
{
    CString path;
    path.Format("/notify/game/%d.txt", nGameId);
    return path;
}

CString NoticeUrl(LPCSTR lpszHost, LPCSTR lpszPath)
{
    // One slash between them: the path already starts with one.
    CString host = lpszHost ? lpszHost : "";
    CString path = lpszPath ? lpszPath : "";
    while (!host.IsEmpty() && host.GetAt(host.GetLength() - 1) == '/')
        host = host.Left(host.GetLength() - 1);
    if (path.IsEmpty() || path.GetAt(0) != '/')
        path = "/" + path;
    CString url = host + path;
    EnsureHttpPrefix(url);
    return url;
}

CString NoticeFile(LPCSTR lpszTempFolder, int nTag, int nGameId)
{
    CString file;
    // Nothing is put between folder and tag, so the folder must bring its own trailing backslash.
    file.Format("%s%d_%d.txt", lpszTempFolder ? lpszTempFolder : "", nTag, nGameId);
    return file;
}

namespace {
const char kNoticeMarker[] = "<notify>";
const DWORD kMarkerLength = sizeof kNoticeMarker - 1;

BOOL BeginsWithMarker(const BYTE* block, DWORD length)
{
    if (length < kMarkerLength)
        return FALSE;
    for (DWORD i = 0; i < kMarkerLength; ++i) {
        // The marker is lower case, so only the input is lowered. A BYTE is never negative, which
        // tolower requires.
        if (std::tolower(block[i]) != kNoticeMarker[i])
            return FALSE;
    }
    return TRUE;
}
} // namespace

BOOL CopyNotice(INoticeSource& source, INoticeSink& sink)
{
    BYTE block[NOTICE_BLOCK_SIZE];
    BOOL first = TRUE;
    for (;;) {
        DWORD got = 0;
        // A source that reports more bytes than the block holds fails here, before the count is
        // used to read the block.
        if (!source.Read(block, sizeof block, &got) || got > sizeof block)
            return FALSE;
        // The marker's 8 bytes must all come with the first read; an empty download or a shorter
        // first block fails.
        if (first && !BeginsWithMarker(block, got))
            return FALSE;
        first = FALSE;
        // Cut runs only at a proper end, so a copy that broke off is never finished as a whole
        // notice.
        if (got == 0)
            return sink.Cut();
        if (!sink.Write(block, got))
            return FALSE;
    }
}
