/*
 * Keeps the client's main window going by turning window messages into calls on the app, its
 * connection and the panes. Entering runs in posted stages: enter information from the hall posts
 * WM_GAME_START, which sets the notice polling and posts WM_GAME_ENTER, which asks the connection
 * to enter the game. A notice download travels as a heap job to a worker thread and returns with
 * WM_GAME_NOTIFY_READY, while m_pNoticeJob bars a second one. A skin choice is parked in the skin
 * manager until a short timer applies it. Closing first passes through RunCloseRoad, which can
 * keep the window open.
 */
#include "framework/GameFrameWnd.h"

#include "afx/AfxWaitCursor.h"
#include "foundation/DeferredImports.h"
#include "foundation/Helpers.h"
#include "foundation/net/NetWire.h"
#include "framework/CommRelay.h"
#include "framework/FrameRules.h"
#include "framework/FrameTexts.h"
#include "framework/FrameworkHelpers.h"
#include "framework/GameApp.h"
#include "framework/GameCommThread.h"
#include "framework/GameMessages.h"
#include "framework/GameNotifyHandler.h"
#include "framework/SkinLibrary.h"
#include "framework/SkinManager.h"

#include <new>

IMPLEMENT_DYNCREATE(CGameFrameWnd, CFrameWnd)

namespace {
const UINT kHallCheckMs = 1000;
const UINT kCloseGameMs = 3000;
const UINT kQuitTextSeconds = 3;
const DWORD kEnterFailurePauseMs = 3000;
const int kBoxSeconds = 5;
const int kDisconnectSeconds = 30;
const int kDisconnectStyle = 65;

// Answers the questions of RunCloseRoad from the frame, the app and the connection. The connection
// pointer is fetched once, in the constructor, so an object serves a single close, as the local
// one in OnClose does. Without a connection the queries answer FALSE and LeaveGame does nothing.
class CConnectionRoad : public ICloseRoad {
public:
    CConnectionRoad(CGameFrameWnd& frame, CGameApp& app) : m_frame(frame), m_app(app), m_connection(app.GetConnection()) {}

    BOOL IsWatching() override { return m_app.IsWatching(); }
    BOOL QueryGameRunning() override { return m_connection && m_connection->QueryStatus(); }
    BOOL ConfirmExit() override { return m_frame.ConfirmExit(); }
    BOOL MustAskLeave() override { return m_app.IsHallOption2Bit6(); }
    BOOL AskLeave(CString* text) override
    {
        return m_connection && m_connection->AskLeave(text, m_app.GetUserId(), m_app.GetChairNo());
    }
    void ShowLeaveRefusal(LPCSTR lpszText) override
    {
        // GameMessageBox takes the seconds by a pointer to a plain int, so the constant is copied
        // into a local first.
        int seconds = kBoxSeconds;
        m_app.GameMessageBox(lpszText, TEXT_BOX_OK, TEXT_BOX_CANCEL, &seconds, 0);
    }
    void LeaveGame() override
    {
        if (m_connection)
            m_connection->LeaveGame(m_app.GetUserId(), m_app.GetChairNo());
    }

private:
    CGameFrameWnd& m_frame;
    CGameApp& m_app;
    CGameConnection* m_connection;
};

// The download in blocks from WinINet into the local file.
class CInternetSource : public INoticeSource {
public:
    explicit CInternetSource(HINTERNET hFile) : m_hFile(hFile) {}
    // InternetReadFile reports the end of the data as success with *got at 0, so TRUE alone does
    // not mean that bytes arrived.
    BOOL Read(BYTE* buffer, DWORD size, DWORD* got) override
    {
        return deferred::InternetReadFile(m_hFile, buffer, size, got);
    }

private:
    HINTERNET m_hFile;
};

// Writes from the handle's current position onward. A partial write counts as a failure, so
// success means that the whole block went out.
class CFileSink : public INoticeSink {
public:
    explicit CFileSink(HANDLE hFile) : m_hFile(hFile) {}
    BOOL Write(const BYTE* data, DWORD length) override
    {
        DWORD written = 0;
        return ::WriteFile(m_hFile, data, length, &written, nullptr) && written == length;
    }
    // Cuts at the current file position. If an earlier notice left 500 bytes and the new one wrote
    // 300, cutting there removes the 200 old bytes at the end.
    BOOL Cut() override { return ::SetEndOfFile(m_hFile); }

private:
    HANDLE m_hFile;
};

// Blocks until the transfer ends, which is why it runs on the worker thread. TRUE comes only from
// CopyNotice; a session, address or local file that cannot be opened leaves the answer FALSE, and
// the handles opened so far are still closed.
BOOL DownloadNotice(const NotifyDownloadJob& job)
{
    const CString url = NoticeUrl(job.host, job.path);
    BOOL written = FALSE;
    HINTERNET session = deferred::InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!session)
        return FALSE;
    // Each poll asks the host again: a changed notice is seen at once.
    HINTERNET remote = deferred::InternetOpenUrlA(session, url, nullptr, 0,
        INTERNET_FLAG_TRANSFER_BINARY | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 1);
    if (remote) {
        // OPEN_ALWAYS keeps the content of a file that already exists, so the old bytes stay until
        // they are overwritten or cut off through the sink.
        HANDLE local = ::CreateFileA(job.file, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (local != INVALID_HANDLE_VALUE) {
            CInternetSource source(remote);
            CFileSink sink(local);
            written = CopyNotice(source, sink);
            ::CloseHandle(local);
        }
        deferred::InternetCloseHandle(remote);
    }
    deferred::InternetCloseHandle(session);
    return written;
}

DWORD WINAPI NotifyDownloadThread(LPVOID parameter)
{
    NotifyDownloadJob* job = static_cast<NotifyDownloadJob*>(parameter);
    // The result must be stored before the post: once the message is queued, the UI thread may
    // take the job and delete it at any moment.
    job->written = DownloadNotice(*job);
    // Without the frame to take it, the job ends here.
    if (!::IsWindow(job->hWnd) ||
        !::PostMessageA(job->hWnd, WM_GAME_NOTIFY_READY, reinterpret_cast<WPARAM>(job), 0))
        delete job;
    return 0;
}

// The notice file whole; empty when it cannot be read.
CString ReadNoticeFile(LPCSTR path)
{
    CString text;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    const DWORD size = ::GetFileSize(file, nullptr);
    DWORD got = 0;
    // GetBuffer takes an int, so sizes from 0x7FFFFFFF up are turned away together with the
    // failure value of GetFileSize. The text then stays empty.
    if (size != INVALID_FILE_SIZE && size < 0x7FFFFFFF) {
        char* buffer = text.GetBuffer(static_cast<int>(size));
        if (!::ReadFile(file, buffer, size, &got, nullptr))
            got = 0;
        // ReadFile adds no terminator, so the length is given explicitly. A failed read has set
        // got to 0 and ends as an empty string.
        text.ReleaseBuffer(static_cast<int>(got));
    }
    ::CloseHandle(file);
    return text;
}
} // namespace

// WM_GAME_SKIN_CHANGE carries a menu command number when it comes to this window, not the heap
// path that the wait dialog receives under the same message.
BEGIN_MESSAGE_MAP(CGameFrameWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_COPYDATA()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_GAME_START, OnStartGame)
    ON_MESSAGE(WM_GAME_ENTER, OnEnterGame)
    ON_MESSAGE(WM_GAME_SKIN_BUTTON, OnSkinButton)
    ON_MESSAGE(WM_GAME_SKIN_CHANGE, OnSkinCommand)
    ON_MESSAGE(WM_GAME_NOTIFY_READY, OnNotifyDownloaded)
    ON_MESSAGE(WM_GAME_URL_OPENED, OnUrlOpened)
    ON_MESSAGE(WM_NET_MESSAGE, OnSocketEvent)
END_MESSAGE_MAP()

BOOL CGameFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // The caption is the hall's caption alone.
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    return CFrameWnd::PreCreateWindow(cs);
}

void CGameFrameWnd::ActivateFrame(int nCmdShow)
{
    ::SetMenu(m_hWnd, nullptr);
    CFrameWnd::ActivateFrame(nCmdShow);
}

int CGameFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The library is given the window handle, so this comes after the base class has succeeded.
    GetSkinLibrary().AttachFrame(m_hWnd);
    m_nHallCheckTimer = SetTimer(TIMER_HALL_CHECK, kHallCheckMs);
    return 0;
}

// Clearing the id makes a repeated call harmless, so callers stop a timer before setting it again
// without asking whether it runs.
void CGameFrameWnd::StopTimer(UINT_PTR& nTimer)
{
    if (nTimer)
        KillTimer(nTimer);
    nTimer = 0;
}

void CGameFrameWnd::OnDestroy()
{
    StopTimer(m_nHallCheckTimer);
    StopTimer(m_nNotifyPollTimer);
    StopTimer(m_nCloseTimer);
    StopTimer(m_nNetStatsTimer);
    // A download still running frees its job once it finds the window gone.
    m_pNoticeJob = nullptr;
    CFrameWnd::OnDestroy();
}

void CGameFrameWnd::SetNetStatsTimer(UINT nSeconds)
{
    StopTimer(m_nNetStatsTimer);
    // 0 seconds would report to the server about every 10 ms: none then.
    if (const UINT period = TimerPeriodMs(nSeconds))
        m_nNetStatsTimer = SetTimer(TIMER_NET_STATS, period);
}

void CGameFrameWnd::OnTimer(UINT_PTR nIDEvent)
{
    CGameApp* app = GetGameApp();
    switch (nIDEvent) {
    case TIMER_HALL_CHECK:
        // The client does not outlive the hall's window. WM_QUIT ends the message loop directly,
        // so this way does not pass through OnClose and its questions.
        if (app && !::IsWindow(app->GetHallWindow()))
            ::PostQuitMessage(0);
        break;
    case TIMER_NOTIFY_POLL:
        StartNotifyDownload();
        break;
    case TIMER_CLOSE_GAME:
        // SetTimer repeats until it is killed, so the timer is stopped here to fire once. WM_CLOSE
        // is posted only while the frame still counts as in the game, and is handled after this
        // handler has returned.
        StopTimer(m_nCloseTimer);
        if (m_bInGame && ::IsWindow(AfxSafeHwnd(AfxGetMainWnd())))
            PostMessage(WM_CLOSE);
        break;
    case TIMER_APPLY_SKIN:
        // This timer's id is not kept in a member, so it is killed by its constant. Killing it
        // before ApplySkin keeps the switch from being started again by the next tick.
        KillTimer(TIMER_APPLY_SKIN);
        if (CSkinManager* skins = app ? app->GetSkinManager() : nullptr)
            ApplySkin(skins->m_strPendingPath);
        break;
    case TIMER_NET_STATS:
        if (CGameConnection* connection = app ? app->GetConnection() : nullptr)
            connection->ReportNetStats();
        break;
    default:
        Default();
        break;
    }
}

// Takes over both the source info and the message: they are freed at the end on each path, also
// when the record is ignored. Handlers called from here must therefore copy what they want to
// keep.
LRESULT CGameFrameWnd::OnSocketEvent(WPARAM wParam, LPARAM lParam)
{
    NetSourceInfo* info = reinterpret_cast<NetSourceInfo*>(wParam);
    NetMessage* message = reinterpret_cast<NetMessage*>(lParam);
    CGameApp* app = GetGameApp();
    CGameConnection* connection = app ? app->GetConnection() : nullptr;
    // With a missing part or no connection the record is ignored. Otherwise the connection id it
    // came with is judged against the current one, together with the message's second header
    // field.
    const int action = info && message && connection
        ? JudgeNetRecord(info->connectionId, connection->GetConnectionId(), message->header[1])
        : NET_RECORD_IGNORE;
    if (action == NET_RECORD_DISCONNECTED) {
        OnDisconnected();
    } else if (action == NET_RECORD_NOTIFY) {
        // Reaching this branch means that a connection was found, which in turn needs a valid app,
        // so app is not tested again.
        if (CGameNotifyHandler* handler = app->GetNotifyHandler())
            handler->OnNotification(message->header[1], message->data, message->length);
    }
    // The handler may have ended the window: nothing of this object is used now.
    FreeNetRecord(info, message);
    return 0;
}

void CGameFrameWnd::OnDisconnected()
{
    CGameApp* app = GetGameApp();
    if (!app)
        return;
    // Read before the connection is closed, because both the dropped mark and the wording of the
    // message depend on the state at the moment of the loss.
    const BOOL running = app->IsGameRunning() != 0;
    app->SetGameDropped(running);
    app->CloseConnection();
    int extraHeight = 0;
    // DisconnectText also reports through extraHeight how much taller the box must be, and that
    // value goes on to ShowGameMessage below.
    const CString text =
        DisconnectText(running, app->IsWatching(), app->GetServerTitle(), app->GetRoomTitle(), &extraHeight);
    if (IGameTablePane* table = GetTableView())
        table->ResetTable();
    if (::IsWindow(AfxSafeHwnd(AfxGetMainWnd())))
        app->ShowGameMessage(text, TEXT_BOX_OK, TEXT_BOX_CANCEL, kDisconnectSeconds, kDisconnectStyle, extraHeight);
}

// Tells the user who quit and closes the game 3 seconds later, as long as the text is set to stay.
void CGameFrameWnd::OnPlayerQuit(const PlayerExitNotice& notice)
{
    CGameApp* app = GetGameApp();
    if (!app)
        return;
    CString text;
    text.Format(TEXT_PLAYER_QUIT, static_cast<LPCSTR>(app->GetSeatDisplayName(notice.chairNo)));
    app->PostWaitText(text, kQuitTextSeconds);
    // A further quit starts the wait afresh: with quits at 0 and 2 seconds the game closes at 5
    // seconds, not at 3.
    StopTimer(m_nCloseTimer);
    m_nCloseTimer = SetTimer(TIMER_CLOSE_GAME, kCloseGameMs);
}

BOOL CGameFrameWnd::ConfirmExit()
{
    CGameApp* app = GetGameApp();
    if (!app)
        return FALSE;
    // The box is shown even when leaving is forbidden; its text and style then differ and mayLeave
    // overrules the answer. When leaving is allowed, each answer but IDCANCEL counts as consent.
    const ExitQuestion question = ChooseExitQuestion(app->IsLeaveForbidden());
    int seconds = kBoxSeconds;
    const int answer = app->GameMessageBox(question.text, TEXT_BOX_OK, TEXT_BOX_CANCEL, &seconds, question.style);
    return question.mayLeave && answer != IDCANCEL;
}

void CGameFrameWnd::OnClose()
{
    CGameApp* app = GetGameApp();
    if (app) {
        // A FALSE from RunCloseRoad returns without calling the base class, so the window stays
        // open and the hall is not told.
        CConnectionRoad road(*this, *app);
        if (!RunCloseRoad(road))
            return;
        // Both steps come before the base class closes the window, while m_hWnd is still a valid
        // handle to give to the hall.
        app->NotifyHall(m_hWnd);
        app->StopCommThread();
    }
    CFrameWnd::OnClose();
}

LRESULT CGameFrameWnd::OnStartGame(WPARAM, LPARAM)
{
    CGameApp* app = GetGameApp();
    if (!app)
        return 0;
    // A period of 0 means no polling; the download on entering still runs.
    StopTimer(m_nNotifyPollTimer);
    if (const UINT period = TimerPeriodMs(app->GetTables().info.noticePollSeconds))
        m_nNotifyPollTimer = SetTimer(TIMER_NOTIFY_POLL, period);
    app->LoadSeatPortraits();
    // Posted rather than called, so this handler returns to the message loop before the entering
    // begins.
    PostMessage(WM_GAME_ENTER);
    return 0;
}

LRESULT CGameFrameWnd::OnEnterGame(WPARAM, LPARAM)
{
    CGameApp* app = GetGameApp();
    CGameConnection* connection = app ? app->GetConnection() : nullptr;
    if (!connection)
        return 0;
    CString text;
    if (connection->EnterGame(&text)) {
        // Sent, not posted: the handler of WM_GAME_ENTERED has finished before the report timer
        // starts.
        SendMessage(WM_GAME_ENTERED);
        StartNetStatsTimer();
        return 0;
    }
    // The reason stays up for 3 seconds while Sleep blocks this thread, so no other message is
    // handled here meanwhile. The posted WM_CLOSE then takes the usual way through OnClose.
    app->ShowWaitText(text, TRUE);
    ::Sleep(kEnterFailurePauseMs);
    PostMessage(WM_CLOSE);
    return 0;
}

BOOL CGameFrameWnd::OnCopyData(CWnd*, COPYDATASTRUCT* pCopyDataStruct)
{
    const DWORD code = static_cast<DWORD>(pCopyDataStruct->dwData);
    CHallPayload payload;
    // Query answers are not deciphered here, and a payload that fails to decipher is not acted on.
    // Both still reach Default at the end, as the handled codes do.
    if (code != COPYDATA_QUERY_ANSWER && payload.Decipher(code, pCopyDataStruct->lpData, pCopyDataStruct->cbData)) {
        switch (code) {
        case COPYDATA_ENTER_INFO:
            OnEnterInfo(payload.Data(), payload.Length());
            break;
        case COPYDATA_WATCHER_ENTER:
            OnWatcherEnter(payload.Data(), payload.Length());
            break;
        case COPYDATA_PLAYER_EXITED:
            OnPlayerExited(payload.Data(), payload.Length());
            break;
        case COPYDATA_PLAYER_DETAILS:
            // The data belongs to the local payload, so the receiver must finish with it before
            // the call returns. A posted message would arrive after the payload is gone.
            SendMessage(WM_GAME_SHOW_PLAYER_DETAILS, reinterpret_cast<WPARAM>(payload.Data()), payload.Length());
            break;
        case COPYDATA_GAME_DEFINED:
            OnHallGameData(payload.Data(), payload.Length());
            break;
        default:
            break;
        }
    }
    return static_cast<BOOL>(Default());
}

// Information that the app refuses posts nothing, so the enter sequence does not begin.
void CGameFrameWnd::OnEnterInfo(const BYTE* pPayload, DWORD nLength)
{
    CGameApp* app = GetGameApp();
    if (app && app->ApplyEnterInfo(pPayload, nLength))
        PostMessage(WM_GAME_START);
}

void CGameFrameWnd::OnWatcherEnter(const BYTE* pPayload, DWORD nLength)
{
    CGameApp* app = GetGameApp();
    PlayerRecord record = {};
    if (!app || !ReadPlayerRecord(pPayload, nLength, &record))
        return;
    // The first free slot; the slots are not searched by user.
    for (PlayerRecord& slot : app->GetTables().watchers) {
        // A user id of 0 marks a free slot. A user announced twice takes two slots, and when no
        // slot is free the watcher is dropped without a message.
        if (slot.userId != 0)
            continue;
        // The panes get the address of the slot in the app's table, not of the local record, so
        // the pointer does not end with this call.
        slot = record;
        if (IGamePlayerPane* players = GetPlayerView())
            players->AddWatcher(&slot);
        if (IGameChatPane* chat = GetChatView())
            chat->ShowWatcherEnter(&slot);
        return;
    }
}

void CGameFrameWnd::OnPlayerExited(const BYTE* pPayload, DWORD nLength)
{
    CGameApp* app = GetGameApp();
    PlayerExitNotice notice = {};
    if (!app || !ReadPlayerExitNotice(pPayload, nLength, &notice))
        return;
    // Going through u32 widens the value with zeros. In a 64-bit build 0x80010002 keeps that
    // value, where a signed field widened directly would become 0xFFFFFFFF80010002 and fail the
    // comparison below.
    const HWND hall = reinterpret_cast<HWND>(static_cast<UINT_PTR>(static_cast<u32>(notice.hallWindow)));
    // Notices for another table or from another hall window are dropped, as are those that come
    // once the frame is no longer in the game.
    if (!m_bInGame || notice.tableNo != app->GetTableNo() || hall != app->GetHallWindow())
        return;
    // A watcher does not send the leave request for the player who quit; the table reset and the
    // closing follow for both.
    if (!app->IsWatching()) {
        if (CGameConnection* connection = app->GetConnection())
            connection->LeaveGame(notice.userId, notice.chairNo);
    }
    if (IGameTablePane* table = GetTableView())
        table->ResetTable();
    OnPlayerQuit(notice);
}

LRESULT CGameFrameWnd::OnSkinButton(WPARAM wParam, LPARAM)
{
    const RECT* button = reinterpret_cast<const RECT*>(wParam);
    CGameApp* app = GetGameApp();
    CSkinManager* skins = app ? app->GetSkinManager() : nullptr;
    if (!button || !skins)
        return 1;
    RECT frame = {};
    GetWindowRect(&frame);
    const int screen = ::GetSystemMetrics(SM_CXSCREEN);
    // The menu opens at the frame's right edge but not beyond the primary screen: a right edge of
    // 1300 on a screen 1280 wide gives 1280. The height counts from the frame's top, so top 100
    // and button bottom 24 give 124.
    const int x = frame.right < screen ? frame.right : screen;
    const int y = frame.top + button->bottom;
    const UINT command = skins->TrackSkinMenu(x, y, GetDialogBar());
    // A command of 0 means that nothing was chosen. A choice is posted, so the menu is finished
    // before the skin work begins.
    if (command > 0)
        PostMessage(WM_GAME_SKIN_CHANGE, command);
    return 1;
}

LRESULT CGameFrameWnd::OnSkinCommand(WPARAM wParam, LPARAM)
{
    CWaitCursor wait;
    CGameApp* app = GetGameApp();
    if (!app)
        return 0;
    int index = 0;
    switch (MapSkinCommand(static_cast<UINT>(wParam), &index)) {
    case SKIN_COMMAND_PAGE:
        app->OpenUrlAsync(app->GetSkinUrl(), FALSE);
        break;
    case SKIN_COMMAND_APPLY:
        if (CSkinManager* skins = app->GetSkinManager()) {
            const CString path = skins->GetSkinPath(index);
            if (ShouldApplySkin(path, PathExists(path, FALSE), skins->GetPath())) {
                ShowWindow(SW_MINIMIZE);
                // A timer message carries only its id, so the path waits in the skin manager for
                // OnTimer. The 1 ms timer lets this handler return first, and ApplySkin later
                // restores the window minimized here.
                skins->m_strPendingPath = path;
                SetTimer(TIMER_APPLY_SKIN, 1);
            }
        }
        break;
    default:
        break;
    }
    return 0;
}

void CGameFrameWnd::ApplySkin(LPCSTR lpszPath)
{
    CGameApp* app = GetGameApp();
    CSkinManager* skins = app ? app->GetSkinManager() : nullptr;
    if (skins) {
        // A null path becomes the empty one. The local copy also stays valid if SetPath changes
        // the string that lpszPath points into.
        const CString path = lpszPath ? lpszPath : "";
        skins->SetPath(path);
        CGameCommThread* comm = GetCommThread();
        HWND waitDialog = comm ? comm->GetWaitDialog() : nullptr;
        if (::IsWindow(waitDialog)) {
            // The dialog frees the copy.
            char* copy = new (std::nothrow) char[MAX_PATH]();
            if (copy) {
                CopyTextField(copy, MAX_PATH, path);
                ::SendMessageA(waitDialog, WM_GAME_SKIN_CHANGE, reinterpret_cast<WPARAM>(copy), 0);
            }
        }
        // The path is set and the library reloaded before OnSkinChanged, so overrides already find
        // the new skin in place.
        GetSkinLibrary().Reload(path);
        OnSkinChanged();
    }
    ShowWindow(SW_RESTORE);
    RECT frame = {};
    GetWindowRect(&frame);
    // WM_SIZE is sent by hand so that the layout runs even if restoring the window did not change
    // its size.
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(frame.right - frame.left, frame.bottom - frame.top));
}

BOOL CGameFrameWnd::StartNotifyDownload()
{
    CGameApp* app = GetGameApp();
    if (!app || m_pNoticeJob)
        return FALSE;
    NotifyDownloadJob* job = new (std::nothrow) NotifyDownloadJob();
    if (!job)
        return FALSE;
    job->hWnd = m_hWnd;
    // The job gets its own copies of the strings, so the worker thread never has to touch the
    // app's.
    CopyTextField(job->host, sizeof job->host, app->GetNotifyHost());
    CopyTextField(job->path, sizeof job->path, NoticePath(app->GetGameId()));
    CopyTextField(job->file, sizeof job->file, NoticeFile(app->GetTempFolder(), app->GetNoticeFileTag(), app->GetGameId()));
    HANDLE thread = ::CreateThread(nullptr, 0, NotifyDownloadThread, job, 0, nullptr);
    if (!thread) {
        // No thread took the job over, so it is still this method's to free.
        delete job;
        return FALSE;
    }
    ::CloseHandle(thread);
    // The worker may already be done by now, yet its message waits in this thread's queue until
    // this method returns. OnNotifyDownloaded therefore finds the pointer set.
    m_pNoticeJob = job;
    return TRUE;
}

LRESULT CGameFrameWnd::OnNotifyDownloaded(WPARAM wParam, LPARAM)
{
    NotifyDownloadJob* job = reinterpret_cast<NotifyDownloadJob*>(wParam);
    // Only the download this frame started is taken (and freed).
    if (!job || job != m_pNoticeJob)
        return 0;
    // Cleared first, so the next poll may start a download whether or not this one brought a
    // notice.
    m_pNoticeJob = nullptr;
    if (job->written && job->suppress == 0) {
        // The text is read before the file is deleted, and the file is gone before the chat pane
        // is called.
        const CString text = ReadNoticeFile(job->file);
        ::DeleteFileA(job->file);
        if (IGameChatPane* chat = GetChatView())
            chat->ShowSystemText(text);
    }
    delete job;
    return 0;
}

LRESULT CGameFrameWnd::OnUrlOpened(WPARAM wParam, LPARAM)
{
    CGameApp* app = GetGameApp();
    // The pointer is only handed on, not read here. The wait text changes only when ReleaseUrlJob
    // answers TRUE for the job.
    if (app && app->ReleaseUrlJob(reinterpret_cast<GameUrlJob*>(wParam)))
        app->ShowWaitText(nullptr, FALSE);
    return 0;
}
