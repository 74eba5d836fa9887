/*
 * Runs the game as a process started by the hall: it reads the record on the command line,
 * connects to the server, keeps the table's data and reports back to the hall's window.
 * InitInstance fixes the order, as the connection needs the record's data and the communication
 * thread, which also shows the wait texts. The player and seat queries read m_tables, which starts
 * from the record and is filled by ApplyEnterInfo. Texts, boxes and URL jobs pass between threads
 * and windows, each with one owner at a time.
 */
#include "framework/GameApp.h"

#include "afx/AfxStartup.h"
#include "controls/HostWhitelist.h"
#include "controls/RichEditLibrary.h"
#include "foundation/Helpers.h"
#include "foundation/Log.h"
#include "foundation/net/NetSocket.h"
#include "framework/FrameworkHelpers.h"
#include "framework/GameCommThread.h"
#include "framework/GameMessages.h"
#include "framework/GameMsgBox.h"
#include "framework/GameMsgBoxModeless.h"
#include "framework/GameMsgBoxRules.h"
#include "framework/GamePanes.h"
#include "framework/HallCopyData.h"
#include "framework/GameNotifyRules.h"
#include "framework/HallFiles.h"
#include "framework/HallStatusNotice.h"
#include "framework/PlayerLookup.h"
#include "framework/SharedValues.h"
#include "framework/SkinManager.h"
#include "framework/StartupTexts.h"
#include "framework/UrlSchemes.h"
#include "resources/ArtIds.h"
#include "resources/resource.h"

#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CGameApp, CWinApp)

namespace {
const COLORREF kPortraitMask = RGB(0, 128, 128);
// The maker's web site, when the settings file names none.
const char kDefaultWebRoot[] = "http://www.rilo.example/";

// Reads a fixed field that may fill its array without a NUL: strnlen stays inside the field, and
// the copy holds at most 63 bytes.
CString FieldText(const char* field, size_t size)
{
    char copy[64] = {};
    CopyTextField(copy, size < sizeof copy ? size : sizeof copy, field, static_cast<int>(strnlen(field, size)));
    return CString(copy);
}

void SetHallEvent(HANDLE event) { ::SetEvent(event); }

CString ReadSetting(LPCSTR ini, LPCSTR section, LPCSTR key, size_t size)
{
    CString value;
    char* buffer = value.GetBuffer(static_cast<int>(size));
    ::GetPrivateProfileStringA(section, key, "", buffer, static_cast<DWORD>(size), ini);
    // Takes the length from the NUL that the profile call wrote; a missing key gives an empty
    // string.
    value.ReleaseBuffer();
    return value;
}
} // namespace

CGameApp* GetGameApp()
{
    CWinApp* app = AfxGetApp();
    // The class is checked before the cast, so a process with another application object, or none,
    // gets null.
    return app && app->IsKindOf(RUNTIME_CLASS(CGameApp)) ? static_cast<CGameApp*>(app) : nullptr;
}

IGameFramePanes* CGameApp::GetMainPanes() const
{
    // The main frame offers its panes through the interface; a plain main
    // window (a harness's, a dialog's) has none.
    return dynamic_cast<IGameFramePanes*>(AfxGetMainWnd());
}

BOOL CGameApp::ApplyRandomTable(const BYTE* pBody, int nLength)
{
    if (CheckNotification(NTF_RANDOM_TABLE, pBody, nLength) != NOTIFY_ACCEPTED)
        return FALSE;
    // The body is read only after CheckNotification accepted it. The table and chair numbers go
    // into the hand-off record by pointer, so what is later sent to the hall or used for a
    // relaunch follows the move.
    ApplyRandomTableNotice(ReadRandomTable(pBody, nLength), m_handOff.userId, &m_handOff.tableNo, &m_handOff.chairNo,
        &m_tables, m_levelTitles);
    return TRUE;
}

// The answer is the table pane's clock id, not a plain TRUE; 0 also covers a missing main window
// or pane.
UINT CGameApp::IsGameRunning() const
{
    IGameFramePanes* panes = GetMainPanes();
    IGameTablePane* table = panes ? panes->GetTableView() : nullptr;
    return table ? table->GetGameClockId() : 0;
}

CGameApp::CGameApp(LPCSTR lpszAppKey, int nDefaultPort, int nVersionMajor, int nVersionMinor)
    : m_bSmallScreen(::GetSystemMetrics(SM_CYSCREEN) <= 600), m_nVersionMajor(nVersionMajor),
      m_nVersionMinor(nVersionMinor), m_nDefaultPort(nDefaultPort), m_strAppKey(lpszAppKey ? lpszAppKey : ""),
      m_hallQueries(SetHallEvent)
{
    SetGameAppServices(&m_services);
    // Chair 0 is a real seat, so -1 stands for none until a record is parsed.
    m_handOff.tableNo = -1;
    m_handOff.chairNo = -1;
    m_largePortraits.Create(32, 32, ILC_COLORDDB | ILC_MASK, 4, 1);
    m_smallPortraits.Create(16, 16, ILC_COLORDDB | ILC_MASK, 4, 1);
    m_portraits.InitHashTable(17);
}

CGameApp::~CGameApp()
{
    // Clears the global pointer only while it still names this object's services; a pointer set by
    // someone else stays.
    if (GetGameAppServices() == &m_services)
        SetGameAppServices(nullptr);
    FreeHallQueries();
    // The members still exist while the destructor's body runs, so the relaunch can pass on the
    // hand-off and the table info.
    if (m_bRestart)
        RelaunchSelf();
    // Not null when a BeginWaitCursor had no matching end.
    delete m_pWaitCursor;
}

BOOL CGameApp::RelaunchSelf() { return RelaunchWithRecord(m_handOff, m_tables.info); }

BOOL CGameApp::StartHall()
{
    CString exe = GetHallExePath();
    if (exe.IsEmpty() || !PathExists(exe, FALSE))
        return FALSE;
    // The application name is the path itself; the command line is only
    // that path quoted, so a path with blanks cannot name another program.
    CString line = "\"" + exe + "\"";
    return StartWithCommandLine(exe, line, SW_SHOWNORMAL);
}

BOOL CGameApp::ParseHandOff() { return ParseHandOff(::GetCommandLineA()); }

BOOL CGameApp::ParseHandOff(LPCSTR lpszCommandLine)
{
    // Parsed into a local record, so a failed parse leaves m_handOff as it was.
    HandOffRecord record = {};
    if (!ParseHandOffRecord(lpszCommandLine, m_nDefaultPort, &record)) {
        // Whatever the user answers, the result is FALSE and this process does not go on; IDYES
        // only starts the hall first.
        if (::MessageBoxA(nullptr, TEXT_START_HALL, m_pszAppName ? m_pszAppName : static_cast<LPCSTR>(m_strAppKey),
                MB_YESNO | MB_ICONINFORMATION) == IDYES)
            StartHall();
        return FALSE;
    }
    m_handOff = record;
    SeedEnterInfo(m_handOff, &m_tables.info);
    return TRUE;
}

BOOL CGameApp::ApplyEnterInfo(const BYTE* pPayload, DWORD nLength)
{
    // The second check reads the tables that the first call has just filled, so the two cannot
    // change places.
    return ApplyEnterPayload(pPayload, nLength, &m_tables, &m_levelTitles) == ENTER_TAKEN &&
        EnterInfoNamesMe(m_tables, m_handOff);
}

CString CGameApp::GetServerTitle() const { return FieldText(m_tables.info.serverTitle, sizeof m_tables.info.serverTitle); }

CString CGameApp::GetNotifyHost() const { return FieldText(m_tables.info.noticeHost, sizeof m_tables.info.noticeHost); }

CString CGameApp::GetRoomTitle() const { return FieldText(m_tables.info.roomTitle, sizeof m_tables.info.roomTitle); }

CString CGameApp::GetExeFolder() const
{
    char folder[MAX_PATH] = {};
    GetModuleFolder(folder, sizeof folder);
    return CString(folder);
}

CString CGameApp::GetTempFolder() const
{
    CString folder;
    // The result ends in a backslash, so a file name can follow directly. The folder is made on
    // demand, and its path is returned even if that fails.
    folder.Format("%stemp\\", static_cast<LPCSTR>(GetExeFolder()));
    if (!PathExists(folder, TRUE))
        ::CreateDirectoryA(folder, nullptr);
    return folder;
}

CString CGameApp::GetIniPath() const
{
    CString path;
    path.Format("%s%s.ini", static_cast<LPCSTR>(GetExeFolder()), static_cast<LPCSTR>(m_strAppKey));
    return path;
}

CString CGameApp::GetSkinPath() const { return ReadSetting(GetIniPath(), "SKIN", "Path", MAX_PATH); }

CString CGameApp::GetUserDataPath() const
{
    CString path;
    path.Format("%susers\\%d.dat", static_cast<LPCSTR>(GetHallFolder()), m_handOff.userId);
    return path;
}

CString CGameApp::GetHallIniPath() const
{
    CString path;
    path.Format("%s%s.ini", static_cast<LPCSTR>(GetHallFolder()), "RuvuZovi");
    return path;
}

CString CGameApp::GetPortraitFolder() const
{
    CString path;
    path.Format("%sShare\\Image\\portrait\\", static_cast<LPCSTR>(GetHallFolder()));
    return path;
}

CString CGameApp::GetAdvertUrl() const
{
    char value[MAX_PATH] = {};
    ::GetPrivateProfileStringA("ADVERT", "WWW3", "", value, sizeof value, GetIniPath());
    // Trimmed before the test, so a setting of spaces only counts as missing and the address is
    // built from the server's web base and the game's id.
    CString url = TrimSpaces(value);
    if (url.IsEmpty())
        url.Format("%s/advert/window/%d/qv.htm",
            static_cast<LPCSTR>(FieldText(m_tables.info.webBase, sizeof m_tables.info.webBase)), m_handOff.gameId);
    return url;
}

CString CGameApp::GetSkinUrl() const
{
    CString root = ReadSetting(GetIniPath(), "WEB", "Root", MAX_PATH);
    if (root.IsEmpty())
        root = kDefaultWebRoot;
    // The format below puts no slash after the root, so the root must end in one.
    if (root.Right(1) != "/")
        root += "/";
    CString url;
    url.Format("%sskin/%s/", static_cast<LPCSTR>(root), static_cast<LPCSTR>(m_strAppKey));
    return url;
}

namespace {
size_t ReadFromFile(void* source, BYTE* buffer, size_t size)
{
    DWORD read = 0;
    // A failed read returns 0 just like the end of the file, so the caller sees both as no more
    // data.
    if (!::ReadFile(static_cast<HANDLE>(source), buffer, static_cast<DWORD>(size), &read, nullptr))
        return 0;
    return read;
}
} // namespace

int CGameApp::LoadUrlWhitelist(CStringList& hosts) const
{
    const CString path = GetAdvertDomainFile();
    if (path.IsEmpty())
        return static_cast<int>(hosts.GetCount());
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
        nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return static_cast<int>(hosts.GetCount());
    // The reader gets the file through a callback and adds to the caller's list. The count
    // returned is that of the whole list, including entries it held before; without a file the
    // list stays as it came.
    ReadWhitelist(GetSharedValues().whitelistKey, &ReadFromFile, file, hosts);
    ::CloseHandle(file);
    return static_cast<int>(hosts.GetCount());
}

const PlayerRecord* CGameApp::FindPlayer(int nUserId) const { return FindPlayerRecord(m_tables, nUserId); }

BOOL CGameApp::IsWatcher(int nUserId) const { return IsWatcherRecord(m_tables, nUserId); }

BOOL CGameApp::IsFriend(int nUserId) const
{
    const PlayerRecord* record = FindPlayer(nUserId);
    return record ? record->friendMark : 0;
}

BOOL CGameApp::IsUnwelcome(int nUserId) const
{
    const PlayerRecord* record = FindPlayer(nUserId);
    return record ? record->unwelcomeMark : 0;
}

BOOL CGameApp::IsKnown(int nUserId) const
{
    const PlayerRecord* record = FindPlayer(nUserId);
    return record ? record->knownMark : 0;
}

int CGameApp::GetPortraitId(int nUserId) const
{
    const PlayerRecord* record = FindPlayer(nUserId);
    return record ? record->portraitId : 0;
}

int CGameApp::GetPlayerChair(int nUserId) const
{
    const PlayerRecord* record = FindPlayer(nUserId);
    // An unknown player gives -1 because 0 is a valid chair, unlike the portrait id and the marks,
    // where 0 serves as the default.
    return record ? record->chairNo : -1;
}

CString CGameApp::GetPlayerName(int nUserId) const
{
    const PlayerRecord* record = FindPlayer(nUserId);
    return record ? FieldText(record->name, sizeof record->name) : CString();
}

CString CGameApp::GetPlayerDisplayName(int nUserId) const
{
    const PlayerRecord* record = FindPlayer(nUserId);
    return record ? FormatDisplayName(*record) : CString();
}

int CGameApp::GetSeatUserId(int nChair) const
{
    // A chair outside the table gives 0, the same value that LoadSeatPortraits takes as an empty
    // seat.
    return nChair >= 0 && nChair < SEAT_COUNT ? m_tables.seated[nChair].userId : 0;
}

CString CGameApp::GetSeatName(int nChair) const
{
    if (nChair < 0 || nChair >= SEAT_COUNT)
        return CString();
    return FieldText(m_tables.seated[nChair].name, sizeof m_tables.seated[nChair].name);
}

CString CGameApp::GetSeatDisplayName(int nChair) const
{
    if (nChair < 0 || nChair >= SEAT_COUNT)
        return CString();
    return FormatDisplayName(m_tables.seated[nChair]);
}

CString CGameApp::GetLevelTitle(int nLevel) const
{
    return nLevel >= 0 && nLevel < m_levelTitles.GetSize() ? m_levelTitles.GetAt(nLevel) : CString();
}

// Gives a portrait id its image index once; later calls for that id return at the lookup. The
// hall's bitmap is tried first, then the program's icon.
void CGameApp::LoadPortrait(int nPortraitId)
{
    int index = -1;
    if (m_portraits.Lookup(nPortraitId, index))
        return;
    CString file;
    file.Format("%s%d_0.bmp", static_cast<LPCSTR>(GetPortraitFolder()), nPortraitId);
    if (PathExists(file, FALSE)) {
        CBitmap bitmap;
        HANDLE loaded = ::LoadImageA(nullptr, file, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
        // Once attached, the bitmap object owns the handle and frees it at the end of the block.
        // Only a handle that could not be attached has to be deleted by hand.
        if (loaded && bitmap.Attach(static_cast<HBITMAP>(loaded)))
            index = m_largePortraits.Add(&bitmap, kPortraitMask);
        else if (loaded)
            ::DeleteObject(loaded);
    }
    if (index < 0) {
        HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_PROGRAM));
        if (icon)
            index = m_largePortraits.Add(icon);
    }
    if (index < 0)
        return;
    // The small picture is made from the large one and added in the same step, so that one index
    // can serve both lists. Adding to one list alone would shift them apart.
    HICON copy = m_largePortraits.ExtractIcon(index);
    if (copy) {
        m_smallPortraits.Add(copy);
        ::DestroyIcon(copy);
    }
    // Recorded last: an id for which neither bitmap nor icon could be added stays unlisted and is
    // tried again on the next call.
    m_portraits.SetAt(nPortraitId, index);
}

void CGameApp::LoadSeatPortraits()
{
    for (const PlayerRecord& seat : m_tables.seated) {
        if (seat.userId != 0)
            LoadPortrait(seat.portraitId);
    }
}

int CGameApp::GetPortraitIndex(int nPortraitId) const
{
    int index = -1;
    // Does not load anything; an id that LoadPortrait has not recorded gives -1.
    return m_portraits.Lookup(nPortraitId, index) ? index : -1;
}

namespace {
// Null before StartCommThread succeeds and again from StopCommThread on, so test it before each
// use.
CGameCommThread* g_pCommThread = nullptr;
const DWORD kFailurePauseMs = 3000;
const UINT kHallTimeoutMs = 5000;
const DWORD kSignWaitMs = 6000;
const DWORD kCommStopMs = 1000;
const DWORD kLogFlags = 0xA001D;
} // namespace

CGameCommThread* GetCommThread() { return g_pCommThread; }

BOOL CGameApp::InitInstance()
{
    LogInit("Game", kLogFlags);
    if (CSkinManager* skins = GetSkinManager())
        skins->LoadSkin();
    // Parsed before sockets and thread are set up, so a start without a valid record ends with
    // nothing of them to undo.
    if (!ParseHandOff())
        return FALSE;
    AfxEnableControlContainer();
    RegisterSocketWindowClass();
    if (!AfxSocketInit()) {
        AfxMessageBox(TEXT_SOCKETS_FAILED, MB_ICONHAND);
        return FALSE;
    }
    InitRichEdit20();
    // Must come before ConnectServer, which shows its progress through this thread and names it as
    // the receiver of connection events.
    if (!StartCommThread())
        return FALSE;
    return ConnectServer();
}

int CGameApp::ExitInstance()
{
    if (CSkinManager* skins = GetSkinManager())
        skins->UnloadSkin();
    LogClose();
    UnregisterSocketWindowClass();
    StopCommThread();
    return CWinApp::ExitInstance();
}

BOOL CGameApp::StartCommThread()
{
    if (g_pCommThread)
        return TRUE; // the one thread runs already
    // It returns once the thread's queue exists: the first wait text that
    // follows is not lost.
    CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CGameCommThread), THREAD_PRIORITY_NORMAL, 0, 0);
    if (!thread) {
        AfxMessageBox(TEXT_COMM_THREAD_FAILED, MB_ICONHAND);
        return FALSE;
    }
    g_pCommThread = static_cast<CGameCommThread*>(thread);
    return TRUE;
}

void CGameApp::StopCommThread()
{
    CGameCommThread* thread = g_pCommThread;
    // Cleared before the thread is told to quit, so that ShowWaitText and the other users stop
    // posting to it.
    g_pCommThread = nullptr;
    if (!thread)
        return;
    ::PostThreadMessageA(thread->m_nThreadID, WM_COMM_QUIT, 0, 0);
    // The object may be deleted only when its thread has ended, since a running thread still uses
    // it. After one second without an end it is left alone.
    if (::WaitForSingleObject(thread->m_hThread, kCommStopMs) == WAIT_OBJECT_0)
        delete thread;
    else
        LogPrintf("The communication thread did not end in time; it ends with the process");
}

BOOL CGameApp::ConnectServer()
{
    ShowWaitText(TEXT_CONNECTING, TRUE);
    CGameConnection* connection = GetConnection();
    CString failure;
    if (!connection) {
        failure = ConnectFailureText(0, "");
    } else {
        // Proxy, cipher key and event thread are set before Connect, so that they are in place
        // when the connection opens. Thread id 0 stands for no communication thread.
        connection->LoadProxySettings(GetHallIniPath());
        connection->SetCipherKey();
        connection->SetEventThread(g_pCommThread ? g_pCommThread->m_nThreadID : 0);
        int errorKind = 0;
        // What an earlier check asked for is not this one's answer.
        m_nNeededMajor = 0;
        m_nNeededMinor = 0;
        // Success needs both the connection and the version check. A failed check can leave the
        // needed version in the two members, and NotifyHall passes them to the hall.
        if (!connection->Connect("", GetServerAddress(), GetServerPort(), &errorKind))
            failure = ConnectFailureText(errorKind, connection->GetProxyHost());
        else if (connection->CheckVersion(&failure, &m_nNeededMajor, &m_nNeededMinor)) {
            ShowWaitText(nullptr, FALSE);
            return TRUE;
        }
    }
    // The text appears in the communication thread, so it can stay visible while this thread
    // sleeps for three seconds. Only then does the hall hear of the failure, with a null window.
    ShowWaitText(failure, TRUE);
    ::Sleep(kFailurePauseMs);
    NotifyHall(nullptr);
    return FALSE;
}

void CGameApp::CloseConnection()
{
    if (CGameConnection* connection = GetConnection())
        connection->Close();
}

void CGameApp::RegisterMainWindow(HWND hWnd)
{
    if (g_pCommThread)
        ::PostThreadMessageA(g_pCommThread->m_nThreadID, WM_COMM_SET_TARGET, reinterpret_cast<WPARAM>(hWnd), 0);
    HWND hall = GetHallWindow();
    // The hall is another process and may hang; the timeout limits the wait to five seconds, and
    // the answer is not used.
    if (::IsWindow(hall)) {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutA(hall, WM_HALL_SET_GAME_WINDOW, reinterpret_cast<WPARAM>(hWnd), m_handOff.tableNo,
            SMTO_NORMAL, kHallTimeoutMs, &ignored);
    }
}

void CGameApp::NotifyHall(HWND hWnd)
{
    // With a restart pending the hall gets no notice, as the destructor starts the program again.
    if (m_bRestart)
        return;
    const HallStatusFacts facts = {static_cast<DWORD>(reinterpret_cast<UINT_PTR>(hWnd)), m_nNeededMajor,
        m_nNeededMinor, m_bGameDropped};
    BYTE notice[HALL_STATUS_NOTICE_SIZE];
    FormatHallStatusNotice(m_handOff, facts, notice);
    // The notice lies on the stack, so it has to be sent rather than posted: the buffer must stay
    // valid until the call returns.
    COPYDATASTRUCT data = {};
    data.dwData = m_bGameDropped ? COPYDATA_GAME_DROPPED : COPYDATA_GAME_STATUS;
    data.cbData = sizeof notice;
    data.lpData = notice;
    HWND hall = GetHallWindow();
    if (::IsWindow(hall)) {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutA(hall, WM_COPYDATA, reinterpret_cast<WPARAM>(hWnd), reinterpret_cast<LPARAM>(&data),
            SMTO_NORMAL, kHallTimeoutMs, &ignored);
    }
}

BOOL CGameApp::PostToHall(UINT nMessage, LPARAM lParam)
{
    HWND hall = GetHallWindow();
    // The main window's handle goes along as WPARAM, telling the hall who posted; it is null while
    // there is no main window.
    return ::IsWindow(hall) && ::PostMessageA(hall, nMessage, reinterpret_cast<WPARAM>(AfxSafeHwnd(m_pMainWnd)), lParam);
}

// Asks the hall for a sign and blocks until the answer or six seconds have passed. The answer is
// addressed to the communication thread's wait dialog, so it can be taken while this thread waits.
// An empty result means that no sign came.
CString CGameApp::RequestSign()
{
    HWND hall = GetHallWindow();
    HWND answerTo = g_pCommThread ? g_pCommThread->GetWaitDialog() : nullptr;
    if (!::IsWindow(hall) || !answerTo)
        return CString();
    CWaitCursor wait;
    // Manual reset and not yet signalled, so an answer that arrives before the wait begins still
    // ends it.
    HANDLE event = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!event)
        return CString();
    // Listed before the hall is asked, so that an answer in time finds it.
    HallQueryBlock* block = m_hallQueries.Open(m_handOff.userId, event);
    CString sign;
    if (block) {
        // The wait's result is not looked at: after an answer, a timeout or a failed post, the
        // query must be ended in the same way.
        if (::PostMessageA(hall, WM_HALL_QUERY, reinterpret_cast<WPARAM>(answerTo), static_cast<LPARAM>(block->token)))
            ::WaitForSingleObject(event, kSignWaitMs);
        // From here on an answer finds the query ended and sets no event.
        sign = m_hallQueries.End(block);
    }
    ::CloseHandle(event);
    return sign;
}

BOOL CGameApp::OnSignAnswer(const void* pPayload, DWORD nLength)
{
    CHallPayload plain;
    if (!plain.Decipher(COPYDATA_QUERY_ANSWER, pPayload, nLength))
        return FALSE;
    // The query is matched from the deciphered bytes, and they are wiped afterwards over the
    // buffer's whole capacity, not just the used length.
    const BOOL taken = m_hallQueries.Answer(plain.Data(), plain.Length());
    ::SecureZeroMemory(plain.Data(), plain.Capacity());
    return taken;
}

CString CGameApp::AppendSignToUrl(LPCSTR lpszUrl, BOOL bSign)
{
    if (!bSign)
        return CString(lpszUrl ? lpszUrl : "");
    // This can hold the caller for as long as RequestSign waits; without bSign the address comes
    // back unchanged and at once.
    const CString sign = RequestSign();
    return AppendUrlQuery(lpszUrl, SignQuery(m_handOff.userId, sign));
}

void CGameApp::ShowWaitText(LPCSTR lpszText, BOOL bShow)
{
    if (!g_pCommThread)
        return;
    // A null pointer in the message takes the text down. Showing a null text is different:
    // PostWaitText turns it into an empty string.
    if (bShow)
        PostWaitText(lpszText, 0);
    else
        ::PostThreadMessageA(g_pCommThread->m_nThreadID, WM_COMM_WAIT_TEXT, 0, 0);
}

BOOL CGameApp::PostWaitText(LPCSTR lpszText, UINT nSeconds)
{
    if (!g_pCommThread)
        return FALSE;
    const size_t length = lpszText ? std::strlen(lpszText) : 0;
    // The message is handled later in another thread, when the caller's text may be gone, so it
    // carries a heap copy.
    char* copy = new (std::nothrow) char[length + 1];
    if (!copy)
        return FALSE;
    std::memcpy(copy, lpszText ? lpszText : "", length + 1);
    // The thread frees the copy; a post that fails leaves it here.
    if (!::PostThreadMessageA(g_pCommThread->m_nThreadID, WM_COMM_WAIT_TEXT, reinterpret_cast<WPARAM>(copy), nSeconds)) {
        delete[] copy;
        return FALSE;
    }
    return TRUE;
}

void CGameApp::BeginWaitCursor()
{
    // Calls may nest: the first one makes the cursor, and inner ones only restore it. After two
    // begins, the first end leaves the count at 1 and the cursor in place; the second deletes it.
    if (m_nWaitCursors++ == 0)
        m_pWaitCursor = new (std::nothrow) CWaitCursor;
    else if (m_pWaitCursor)
        m_pWaitCursor->Restore();
}

void CGameApp::EndWaitCursor()
{
    // An end without a begin is ignored, so the count never falls below 0.
    if (m_nWaitCursors > 0 && --m_nWaitCursors == 0) {
        delete m_pWaitCursor;
        m_pWaitCursor = nullptr;
    }
}

void CGameApp::GetMachineId(char* out) { ::GetMachineId(out); }

namespace {
// A template because it sets the same members on the modal and the modeless box by name. Null
// texts become empty ones.
template <class Box>
void FillBox(Box& box, LPCSTR text, LPCSTR ok, LPCSTR cancel, int seconds, int style, int extraHeight,
    int extraWidth, BOOL single, BOOL focusOK)
{
    box.m_strMessage = text ? text : "";
    box.m_strOK = ok ? ok : "";
    box.m_strCancel = cancel ? cancel : "";
    box.m_nCountdown = seconds;
    box.m_nStyle = style;
    box.m_nExtraHeight = extraHeight;
    box.m_nExtraWidth = extraWidth;
    box.m_bSingleButton = single;
    box.m_bFocusOK = focusOK;
    box.m_crText = 0;
}
} // namespace

int CGameApp::GameMessageBox(LPCSTR lpszText, LPCSTR lpszOK, LPCSTR lpszCancel, int* pSeconds, int nStyle,
    int nExtraHeight, int nExtraWidth, BOOL bSingleButton, BOOL bFocusOK)
{
    CGameMsgBox box(IDD_GAME_MSGBOX, m_pMainWnd);
    FillBox(box, lpszText, lpszOK, lpszCancel, pSeconds ? *pSeconds : MSGBOX_DEFAULT_COUNTDOWN, nStyle,
        nExtraHeight, nExtraWidth, bSingleButton, bFocusOK);
    const int result = static_cast<int>(box.DoModal());
    // pSeconds works both ways: it gives the countdown to start with and gets back what the box
    // held when it closed.
    if (pSeconds)
        *pSeconds = box.m_nCountdown;
    return result;
}

BOOL CGameApp::ShowGameMessage(LPCSTR lpszText, LPCSTR lpszOK, LPCSTR lpszCancel, int nSeconds, int nStyle,
    int nExtraHeight, int nExtraWidth, BOOL bSingleButton, BOOL bFocusOK)
{
    return ShowGameMessageUrl(lpszText, lpszOK, lpszCancel, "", FALSE, nSeconds, nStyle, nExtraHeight, nExtraWidth,
        bSingleButton, bFocusOK);
}

BOOL CGameApp::ShowGameMessageUrl(LPCSTR lpszText, LPCSTR lpszOK, LPCSTR lpszCancel, LPCSTR lpszUrl, BOOL bSignUrl,
    int nSeconds, int nStyle, int nExtraHeight, int nExtraWidth, BOOL bSingleButton, BOOL bFocusOK)
{
    // On the heap, because the box outlives this call, which returns while the box is still open.
    CGameMsgBoxModeless* box = new (std::nothrow) CGameMsgBoxModeless;
    if (!box)
        return FALSE;
    FillBox(*box, lpszText, lpszOK, lpszCancel, MSGBOX_DEFAULT_COUNTDOWN, nStyle, nExtraHeight, nExtraWidth,
        bSingleButton, bFocusOK);
    // FillBox has only put in the default countdown; the caller's seconds are set here, before the
    // window is created.
    box->SetCountdown(nSeconds);
    box->m_strUrl = lpszUrl ? lpszUrl : "";
    box->m_bSignUrl = bSignUrl;
    // Until its window exists the box is ours to free; then it frees itself.
    if (!box->Create(IDD_GAME_MSGBOX, m_pMainWnd)) {
        delete box;
        return FALSE;
    }
    box->ShowWindow(SW_SHOW);
    return TRUE;
}

namespace {
const UINT kOpeningTextSeconds = 15;

DWORD WINAPI OpenUrlThreadProc(LPVOID parameter)
{
    // The job belongs to the application's list, and this thread only borrows it. Once the message
    // is posted the window may release the job, so nothing here may touch it afterwards.
    GameUrlJob* job = static_cast<GameUrlJob*>(parameter);
    LaunchPreparedUrl(job->url);
    // Without a window to take it, the job stays with the application.
    if (::IsWindow(job->hWnd))
        ::PostMessageA(job->hWnd, WM_GAME_URL_OPENED, reinterpret_cast<WPARAM>(job), 0);
    return 0;
}
} // namespace

BOOL CGameApp::OpenUrlAsync(LPCSTR lpszUrl, BOOL bSign)
{
    CWaitCursor wait;
    PostWaitText(OpeningUrlText(lpszUrl), kOpeningTextSeconds);
    CString prepared;
    // The address is prepared in the calling thread; only the launch itself goes to the new one.
    if (!PrepareUrl(lpszUrl, bSign ? URL_OPEN_SIGN : 0, GetGameAppServices(), prepared))
        return FALSE;
    GameUrlJob* job = new (std::nothrow) GameUrlJob();
    if (!job)
        return FALSE;
    job->hWnd = AfxSafeHwnd(m_pMainWnd);
    // Copied into the job's fixed field, so an address longer than the field is cut to fit.
    CopyTextField(job->url, sizeof job->url, prepared);
    HANDLE thread = ::CreateThread(nullptr, 0, OpenUrlThreadProc, job, 0, nullptr);
    if (!thread) {
        delete job;
        return FALSE;
    }
    ::CloseHandle(thread);
    // Call this from the main window's thread: the message that the job is done then waits until
    // this call is over, and ReleaseUrlJob finds the job listed.
    m_urlJobs.Add(job);
    return TRUE;
}

BOOL CGameApp::ReleaseUrlJob(GameUrlJob* pJob)
{
    for (INT_PTR i = 0; pJob && i < m_urlJobs.GetSize(); ++i) {
        // The pointer is only compared until it is found in the list, so a null, unknown or
        // already released job gives FALSE without being read or freed twice.
        if (m_urlJobs.GetAt(i) == pJob) {
            m_urlJobs.RemoveAt(i);
            delete pJob;
            return TRUE;
        }
    }
    return FALSE;
}

