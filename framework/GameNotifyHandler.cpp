/*
 * Carries a server notification through three stages: the body is checked, the switch picks the
 * virtual handler for its code, and several handlers then ask Decide for a verdict before they
 * change anything. Player records are changed in place in the application's tables, and the panes
 * are handed pointers to those same records, so the order of updating, showing and clearing
 * matters. The application must exist, which OnNotification tests once for the handlers it calls.
 * Panes may be missing and are tested at each use.
 */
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
// 65 is 0x41, the style that LookUpMsgBoxStyle maps to the asterisk icon with Cancel kept.
const int kBoxStyle = 65;
const int kPeriodLinePoints = 12;
const char kOK[] = "\xc8\xb7\xb6\xa8";
const char kCancel[] = "\xc8\xa1\xcf\xfb";
const char kViewResult[] = "\xb2\xe9\xbf\xb4\xb3\xc9\xbc\xa8";
const char kQuit[] = "\xcd\xcb\xb3\xf6";

// Null before the application exists or while it has no main panes; the three pane getters pass
// that null on to their callers.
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

// Gathers the application's present state into facts, so that the rules need no global object. The
// tables go by address and are read as they are at this moment, so a handler that changes them
// must decide first. The application is dereferenced directly and must exist.
NotifyDecision Decide(int code, const BYTE* body, int length)
{
    CGameApp* app = GetGameApp();
    const NotifyFacts facts = {&app->GetTables(), app->GetUserId(), app->GetChairNo(), app->IsWatching(),
        app->IsGameRunning() != 0};
    return DecideNotification(code, body, length, facts);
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
    // A code that is not the framework's is ignored without a log line, because only a known code
    // with a bad body counts as dropped. The application test here is what lets the handlers below
    // use GetGameApp() without testing it again.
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
    // Records are updated before the pane is told, so a pane that looks at the tables finds the
    // new values. An entry whose user is not in the tables changes no record, yet the pane still
    // receives the whole body with that entry in it.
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
    if (IGameChatPane* chat = GetChatPane())
        chat->ShowCall(pBody, nLength);
    // The call is shown in the chat whoever it is meant for; the sound plays only when the integer
    // at offset 16 of the body equals this user's id.
    if (Decide(NTF_CALL_PLAYER, pBody, nLength).callSound)
        GetGameApp()->PlayGameSound(IDR_SOUND_CALLED, 1);
}

void CGameNotifyHandler::OnHallForward(const BYTE* pBody, int nLength)
{
    CGameApp* app = GetGameApp();
    const HWND hall = app->GetHallWindow();
    // The hall's window may be gone by now, so it is tested first. The message is posted, not
    // sent, so this thread does not wait for the hall to handle it. It carries the game's main
    // window handle and the body's first integer.
    if (::IsWindow(hall))
        ::PostMessageA(hall, WM_HALL_FORWARD_NOTIFY, reinterpret_cast<WPARAM>(AfxSafeHwnd(AfxGetMainWnd())),
            NotifyInt(pBody, nLength, 0));
}

void CGameNotifyHandler::OnWatcherLeft(const BYTE* pBody, int nLength)
{
    if (!Decide(NTF_WATCHER_LEFT, pBody, nLength).apply)
        return;
    // Not null here: Decide has just found the same id in the same tables, and nothing has changed
    // them since.
    PlayerRecord* record = FindRecord(GetGameApp(), NotifyInt(pBody, nLength, 0));
    if (IGameChatPane* chat = GetChatPane())
        chat->ShowWatcherLeave(record);
    if (IGamePlayerPane* players = GetPlayerPane())
        players->RemovePlayer(record);
}

void CGameNotifyHandler::ShowDecidedBox(int nCode, const BYTE* pBody, int nLength)
{
    const NotifyDecision d = Decide(nCode, pBody, nLength);
    // Each opening period asks for the height of one 12 point line, so three periods give three
    // times PointsToPixelsY(12). The other texts have 0 periods and ask for no extra height, which
    // leaves the box free to measure its text.
    if (d.apply && d.box)
        ShowEndingBox(d.boxText, d.boxSeconds, d.boxPeriods * PointsToPixelsY(kPeriodLinePoints));
}

void CGameNotifyHandler::OnSilverShort(const BYTE* pBody, int nLength) { ShowDecidedBox(NTF_SILVER_SHORT, pBody, nLength); }

void CGameNotifyHandler::OnScoreShort(const BYTE* pBody, int nLength) { ShowDecidedBox(NTF_SCORE_SHORT, pBody, nLength); }

void CGameNotifyHandler::OnScoreOverLimit(const BYTE* pBody, int nLength)
{
    ShowDecidedBox(NTF_SCORE_OVER_LIMIT, pBody, nLength);
}

void CGameNotifyHandler::OnTotalRoundsOver(const BYTE* pBody, int nLength)
{
    ShowDecidedBox(NTF_TOTAL_ROUNDS_OVER, pBody, nLength);
}

void CGameNotifyHandler::OnTableRoundsOver(const BYTE* pBody, int nLength)
{
    ShowDecidedBox(NTF_TABLE_ROUNDS_OVER, pBody, nLength);
}

void CGameNotifyHandler::OnOutOfHours(const BYTE* pBody, int nLength) { ShowDecidedBox(NTF_OUT_OF_HOURS, pBody, nLength); }

void CGameNotifyHandler::OnServerText(const BYTE* pBody, int nLength) { ShowDecidedBox(NTF_SERVER_TEXT, pBody, nLength); }

void CGameNotifyHandler::OnGameResult(const BYTE* pBody, int nLength)
{
    CGameApp* app = GetGameApp();
    // Closed first: the loss of the connection is no longer reported.
    app->CloseConnection();
    const NotifyDecision d = Decide(NTF_GAME_RESULT, pBody, nLength);
    if (d.apply && AfxGetMainWnd())
        app->ShowGameMessageUrl(d.boxText, kViewResult, kQuit, d.url, TRUE, d.boxSeconds, kBoxStyle);
}

void CGameNotifyHandler::OnPlayerEntered(const BYTE* pBody, int nLength)
{
    CGameApp* app = GetGameApp();
    PlayerEntry entry;
    // The order of the two tests matters: the entry is read only once the decision allows it. A
    // refusal or a failed read returns before the seat is touched, so its present record survives.
    if (!Decide(NTF_PLAYER_ENTERED, pBody, nLength).apply || !ReadPlayerEntry(pBody, static_cast<size_t>(nLength), &entry))
        return;
    // The check kept the chair in 0..7.
    PlayerRecord* record = &app->GetTables().seated[entry.chairNo];
    *record = PlayerRecord();
    // The seat was reset just before, so nothing of an earlier occupant remains in a field that
    // the entry does not fill. The title comes from the application's own list by level. Record
    // and portrait are dealt with before the panes are told, since they receive this record's
    // address.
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
    const NotifyDecision d = Decide(NTF_PLAYER_LEFT, pBody, nLength);
    if (!d.apply)
        return;
    // Decide matched this user's record, so it is not null. It has to stay filled until the last
    // step, because the panes are given its address to identify the leaving player; clearing it
    // sooner would hand them a blank record.
    PlayerRecord* record = FindRecord(GetGameApp(), ReadPlayerLeft(pBody, nLength).userId);
    if (IGameChatPane* chat = GetChatPane())
        chat->ShowPlayerLeaveTable(record);
    if (IGamePlayerPane* players = GetPlayerPane())
        players->RemoveRow(record);
    if (IGameTablePane* table = GetTablePane())
        table->OnPlayerLeave(record);
    // Set only when this user is watching the chair that was left. The text was built inside the
    // decision, so it does not depend on the record that is cleared next.
    if (d.box)
        ShowEndingBox(d.boxText, d.boxSeconds);
    *record = PlayerRecord();
}

void CGameNotifyHandler::OnRandomTable(const BYTE* pBody, int nLength)
{
    CGameApp* app = GetGameApp();
    // The application takes over the new assignment first, then the portraits are loaded, and the
    // panes are told last. When the application refuses the body, no pane is refreshed and the
    // game's hook is not called.
    if (!app->ApplyRandomTable(pBody, nLength))
        return;
    app->LoadSeatPortraits();
    if (IGameChatPane* chat = GetChatPane())
        chat->ShowRandomTable();
    if (IGamePlayerPane* players = GetPlayerPane())
        players->ResetTablePlayers();
    if (IGameTablePane* table = GetTablePane())
        table->OnRandomTable();
    // gameData points into pBody and is not a copy, so an override of the hook must use or copy it
    // before it returns. The length is 0 when nothing follows the player entries.
    const RandomTableNotice notice = ReadRandomTable(pBody, nLength);
    OnAfterRandomTable(notice.gameData, notice.gameDataLength);
}
