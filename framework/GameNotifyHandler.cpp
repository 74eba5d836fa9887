#include "framework/GameNotifyHandler.h"

#include "afx/AfxWnd.h"
#include "foundation/Log.h"
#include "framework/FrameworkHelpers.h"
#include "framework/GameApp.h"
#include "framework/GameMessages.h"
#include "framework/GameNotifyRules.h"
#include "framework/GamePanes.h"
#include "resources/ArtIds.h"

namespace {
const int kBoxStyle = 65;
const int kPeriodLinePoints = 12;
const char kOK[] = "\xc8\xb7\xb6\xa8";
const char kCancel[] = "\xc8\xa1\xcf\xfb";
const char kViewResult[] = "\xb2\xe9\xbf\xb4\xb3\xc9\xbc\xa8";
const char kQuit[] = "\xcd\xcb\xb3\xf6";

IGameFramePanes* Panes()
{
    CGameApp* app = GetGameApp();
    return app ? app->GetMainPanes() : nullptr;
}

// The application's own record of the user, to be changed in place.
PlayerRecord* FindRecord(CGameApp* app, int userId)
{
    return const_cast<PlayerRecord*>(FindPlayerRecord(app->GetTables(), userId));
}

const char* CheckName(NotifyCheck check)
{
    switch (check) {
    case NOTIFY_SHORT:
        return "too short";
    case NOTIFY_BAD_COUNT:
        return "bad count";
    case NOTIFY_BAD_CHAIR:
        return "bad chair";
    default:
        return "refused";
    }
}
} // namespace

IGameChatPane* CGameNotifyHandler::GetChatPane()
{
    IGameFramePanes* panes = Panes();
    return panes ? panes->GetChatView() : nullptr;
}

IGamePlayerPane* CGameNotifyHandler::GetPlayerPane()
{
    IGameFramePanes* panes = Panes();
    return panes ? panes->GetPlayerView() : nullptr;
}

IGameTablePane* CGameNotifyHandler::GetTablePane()
{
    IGameFramePanes* panes = Panes();
    return panes ? panes->GetTableView() : nullptr;
}

void CGameNotifyHandler::ShowEndingBox(const char* pszText, int nSeconds, int nExtraHeight)
{
    CGameApp* app = GetGameApp();
    if (app && AfxGetMainWnd())
        app->ShowGameMessage(pszText, kOK, kCancel, nSeconds, kBoxStyle, nExtraHeight, 0, FALSE, FALSE);
}

void CGameNotifyHandler::OnNotification(int nCode, const BYTE* pBody, int nLength)
{
    const NotifyCheck check = CheckNotification(nCode, pBody, nLength);
    if (check == NOTIFY_NOT_FRAMEWORK || !GetGameApp())
        return;
    if (check != NOTIFY_ACCEPTED) {
        LogPrintf("Notification %d of %d bytes dropped: %s", nCode, nLength, CheckName(check));
        return;
    }
    switch (nCode) {
    case NTF_PLAYERS_UPDATE:
        return OnPlayersUpdate(pBody, nLength);
    case NTF_TABLE_OVER:
        return OnTableOver(pBody, nLength);
    case NTF_CHAT:
        return OnChat(pBody, nLength);
    case NTF_CHAT_MESSAGE:
        return OnChatMessage(pBody, nLength);
    case NTF_CALL_PLAYER:
        return OnCallPlayer(pBody, nLength);
    case NTF_HALL_FORWARD:
        return OnHallForward(pBody, nLength);
    case NTF_WATCHER_LEFT:
        return OnWatcherLeft(pBody, nLength);
    case NTF_SILVER_SHORT:
        return OnSilverShort(pBody, nLength);
    case NTF_SCORE_SHORT:
        return OnScoreShort(pBody, nLength);
    case NTF_SCORE_OVER_LIMIT:
        return OnScoreOverLimit(pBody, nLength);
    case NTF_TOTAL_ROUNDS_OVER:
        return OnTotalRoundsOver(pBody, nLength);
    case NTF_TABLE_ROUNDS_OVER:
        return OnTableRoundsOver(pBody, nLength);
    case NTF_OUT_OF_HOURS:
        return OnOutOfHours(pBody, nLength);
    case NTF_SERVER_TEXT:
        return OnServerText(pBody, nLength);
    case NTF_GAME_RESULT:
        return OnGameResult(pBody, nLength);
    case NTF_PLAYER_ENTERED:
        return OnPlayerEntered(pBody, nLength);
    case NTF_PLAYER_LEFT:
        return OnPlayerLeft(pBody, nLength);
    case NTF_RANDOM_TABLE:
        return OnRandomTable(pBody, nLength);
    default:
        return;
    }
}

void CGameNotifyHandler::OnPlayersUpdate(const BYTE* pBody, int nLength)
{
    CGameApp* app = GetGameApp();
    const int count = PlayersUpdateCount(pBody, nLength);
    for (int i = 0; i < count; ++i) {
        const PlayerScoreUpdate update = ReadPlayersUpdateEntry(pBody, nLength, i);
        if (PlayerRecord* record = FindRecord(app, update.userId))
            ApplyScoreUpdate(record, update);
    }
    if (IGamePlayerPane* players = GetPlayerPane())
        players->UpdatePlayers(pBody, nLength);
}

void CGameNotifyHandler::OnTableOver(const BYTE*, int)
{
    CGameApp* app = GetGameApp();
    if (IGameFramePanes* panes = Panes())
        panes->SetInGame(FALSE);
    if (IGameTablePane* table = GetTablePane())
        table->ResetTable();
    app->ShowWaitText(nullptr, FALSE);
    app->CloseConnection();
}

void CGameNotifyHandler::OnChat(const BYTE* pBody, int nLength)
{
    if (IGameChatPane* chat = GetChatPane())
        chat->ShowPlayerChat(pBody, nLength);
}

void CGameNotifyHandler::OnChatMessage(const BYTE* pBody, int nLength)
{
    if (IGameChatPane* chat = GetChatPane())
        chat->ShowChatMessage(pBody, nLength);
}

void CGameNotifyHandler::OnCallPlayer(const BYTE* pBody, int nLength)
{
    CGameApp* app = GetGameApp();
    if (IGameChatPane* chat = GetChatPane())
        chat->ShowCall(pBody, nLength);
    if (NotifyInt(pBody, nLength, 16) == app->GetUserId())
        app->PlayGameSound(IDR_SOUND_CALLED, 1);
}

void CGameNotifyHandler::OnHallForward(const BYTE* pBody, int nLength)
{
    CGameApp* app = GetGameApp();
    const HWND hall = app->GetHallWindow();
    if (::IsWindow(hall))
        ::PostMessageA(hall, WM_HALL_FORWARD_NOTIFY, reinterpret_cast<WPARAM>(AfxSafeHwnd(AfxGetMainWnd())),
            NotifyInt(pBody, nLength, 0));
}

void CGameNotifyHandler::OnWatcherLeft(const BYTE* pBody, int nLength)
{
    PlayerRecord* record = FindRecord(GetGameApp(), NotifyInt(pBody, nLength, 0));
    if (!record)
        return;
    if (IGameChatPane* chat = GetChatPane())
        chat->ShowWatcherLeave(record);
    if (IGamePlayerPane* players = GetPlayerPane())
        players->RemovePlayer(record);
}

void CGameNotifyHandler::ShowNamedEnding(int nCode, const BYTE* pBody, int nLength, int nLimitAt)
{
    const CString name = GetGameApp()->GetPlayerName(NotifyInt(pBody, nLength, 0));
    const int limit = nLimitAt ? NotifyInt(pBody, nLength, nLimitAt) : 0;
    ShowEndingBox(TableEndingText(nCode, name, limit), TableEndingSeconds(nCode));
}

void CGameNotifyHandler::OnSilverShort(const BYTE* pBody, int nLength)
{
    ShowNamedEnding(NTF_SILVER_SHORT, pBody, nLength, 0);
}

void CGameNotifyHandler::OnScoreShort(const BYTE* pBody, int nLength)
{
    ShowNamedEnding(NTF_SCORE_SHORT, pBody, nLength, 0);
}

void CGameNotifyHandler::OnScoreOverLimit(const BYTE* pBody, int nLength)
{
    ShowNamedEnding(NTF_SCORE_OVER_LIMIT, pBody, nLength, 0);
}

void CGameNotifyHandler::OnTotalRoundsOver(const BYTE* pBody, int nLength)
{
    ShowNamedEnding(NTF_TOTAL_ROUNDS_OVER, pBody, nLength, 12);
}

void CGameNotifyHandler::OnTableRoundsOver(const BYTE* pBody, int nLength)
{
    ShowEndingBox(TableEndingText(NTF_TABLE_ROUNDS_OVER, "", NotifyInt(pBody, nLength, 8)),
        TableEndingSeconds(NTF_TABLE_ROUNDS_OVER));
}

void CGameNotifyHandler::OnOutOfHours(const BYTE* pBody, int nLength)
{
    const OpeningHours hours = ReadOpeningHours(pBody, nLength);
    ShowEndingBox(OutOfHoursText(hours), TableEndingSeconds(NTF_OUT_OF_HOURS),
        hours.count * PointsToPixelsY(kPeriodLinePoints));
}

void CGameNotifyHandler::OnServerText(const BYTE* pBody, int nLength)
{
    ShowEndingBox(NotifyText(pBody, nLength, NOTIFY_SERVER_TEXT_AT), TableEndingSeconds(NTF_SERVER_TEXT));
}

void CGameNotifyHandler::OnGameResult(const BYTE* pBody, int nLength)
{
    CGameApp* app = GetGameApp();
    // Closed first: the loss of the connection is no longer reported.
    app->CloseConnection();
    CString message;
    CString url;
    SplitGameResult(NotifyText(pBody, nLength, NOTIFY_GAME_RESULT_AT), &message, &url);
    if (AfxGetMainWnd())
        app->ShowGameMessageUrl(message, kViewResult, kQuit, url, TRUE, TableEndingSeconds(NTF_GAME_RESULT), kBoxStyle);
}

void CGameNotifyHandler::OnPlayerEntered(const BYTE* pBody, int nLength)
{
    CGameApp* app = GetGameApp();
    if (app->IsGameRunning())
        return;
    PlayerEntry entry;
    if (!ReadPlayerEntry(pBody, static_cast<size_t>(nLength), &entry))
        return;
    // The check kept the chair in 0..7.
    PlayerRecord* record = &app->GetTables().seated[entry.chairNo];
    *record = PlayerRecord();
    PlayerEntryToRecord(record, entry, app->GetLevelTitle(entry.level));
    app->LoadPortrait(record->portraitId);
    if (IGameChatPane* chat = GetChatPane())
        chat->ShowPlayerEnterTable(record);
    if (IGamePlayerPane* players = GetPlayerPane())
        players->AddPlayer(record);
    if (IGameTablePane* table = GetTablePane())
        table->OnPlayerEnter(record);
}

void CGameNotifyHandler::OnPlayerLeft(const BYTE* pBody, int nLength)
{
    CGameApp* app = GetGameApp();
    if (app->IsGameRunning())
        return;
    const PlayerLeftNotice notice = ReadPlayerLeft(pBody, nLength);
    PlayerRecord* record = FindRecord(app, notice.userId);
    if (!record || record->tableNo != notice.tableNo || record->chairNo != notice.chair)
        return;
    if (IGameChatPane* chat = GetChatPane())
        chat->ShowPlayerLeaveTable(record);
    if (IGamePlayerPane* players = GetPlayerPane())
        players->RemoveRow(record);
    if (IGameTablePane* table = GetTablePane())
        table->OnPlayerLeave(record);
    if (app->IsWatching() && notice.chair == app->GetChairNo())
        ShowEndingBox(WatchEndedText(app->GetSeatDisplayName(notice.chair)), TableEndingSeconds(NTF_PLAYER_LEFT));
    *record = PlayerRecord();
}

void CGameNotifyHandler::OnRandomTable(const BYTE* pBody, int nLength)
{
    CGameApp* app = GetGameApp();
    if (!app->ApplyRandomTable(pBody, nLength))
        return;
    app->LoadSeatPortraits();
    if (IGameChatPane* chat = GetChatPane())
        chat->ShowRandomTable();
    if (IGamePlayerPane* players = GetPlayerPane())
        players->ResetTablePlayers();
    if (IGameTablePane* table = GetTablePane())
        table->OnRandomTable();
    const RandomTableNotice notice = ReadRandomTable(pBody, nLength);
    OnAfterRandomTable(notice.gameData, notice.gameDataLength);
}
