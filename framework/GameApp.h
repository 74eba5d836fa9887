// CGameApp: the framework's application class, the base of the game's one
// application object. It holds what the framework knows of the stay at the
// table: the hall's hand-off values, the enter information, the table block,
// the seated players and the watchers, the level titles and the portraits.
// It offers their getters, the path builders and the player lookups, and
// starts the hall or the program itself again, and asks the hall for the
// user's sign. Everything runs on the UI thread but OnSignAnswer.
#pragma once

#include "afx/AfxArray.h"
#include "afx/AfxImageList.h"
#include "afx/AfxMap.h"
#include "afx/AfxPtrArray.h"
#include "afx/AfxString.h"
#include "afx/AfxWaitCursor.h"
#include "afx/AfxWinApp.h"
#include "framework/EnterPayload.h"
#include "framework/GameAppServices.h"
#include "framework/GameConnection.h"
#include "framework/HallQueries.h"
#include "framework/HandOff.h"
#include "framework/UrlOpener.h"

class CGameNotifyHandler;
class CSkinManager;
class IGameFramePanes;

// A URL on its way to the browser; posted back to hWnd when it was handed
// over, and deleted by the receiver.
struct GameUrlJob {
    HWND hWnd;
    char url[URL_JOB_SIZE];
};
class CGameCommThread;

class CGameApp : public CWinApp, public IGameConnectionHost {
    DECLARE_DYNAMIC(CGameApp)
public:
    CGameApp(LPCSTR lpszAppKey, int nDefaultPort, int nVersionMajor, int nVersionMinor);
    ~CGameApp() override;
    CGameApp(const CGameApp&) = delete;
    CGameApp& operator=(const CGameApp&) = delete;

    // The game's own parts; none in the framework.
    virtual CSkinManager* GetSkinManager() { return nullptr; }
    virtual CGameConnection* GetConnection() { return nullptr; }
    virtual CGameNotifyHandler* GetNotifyHandler() { return nullptr; }
    int GetEnterExtra() override { return 0; }
    BYTE* GetTableStatus() override { return nullptr; }
    virtual void PlayGameSound(int nSoundId, int nFlag) {}

    // The framework's part of start-up, in this order: log, skin, hand-off,
    // control container, socket window class, sockets, Rich Edit, the
    // communication thread, the connect. The first failure answers FALSE
    // (ExitInstance still runs).
    BOOL InitInstance() override;
    // Unloads the skin, closes the log, ends the socket window class and the
    // communication thread.
    int ExitInstance() override;
    BOOL StartCommThread();
    // Asks the thread to quit and waits up to 1 s for it. A thread that does
    // not end in time is left to end with the process; nothing is terminated,
    // and its object is not deleted under it. A second call does nothing.
    void StopCommThread();

    // Connects to the server and checks the version, blocking, with the wait
    // text shown. On failure the reason stays shown for 3 s, the hall is
    // told, and the answer is FALSE.
    BOOL ConnectServer();
    void CloseConnection();
    // The frame takes the relayed records from now on, and the hall learns
    // of the main window. Called once, after the main window is shown.
    void RegisterMainWindow(HWND hWnd);
    // Tells the hall how the stay ended (nothing when the program is about
    // to start itself again); window is the frame's, or 0 after a failed start.
    void NotifyHall(HWND hWnd);
    void SetGameDropped(BOOL bDropped) { m_bGameDropped = bDropped; }
    // Posts one of the hall's messages (WM_HALL_FORWARD_NOTIFY,
    // WM_HALL_SHOW_PLAYER) with the main window as wParam. FALSE when there
    // is no hall window or the post failed.
    BOOL PostToHall(UINT nMessage, LPARAM lParam);
    // The user's sign, asked of the hall and waited for up to 6 s while the
    // wait dialog takes the answer; "" without the hall or the wait dialog,
    // and when no answer came in time.
    CString RequestSign();
    // The hall's answer to a sign query as the wait dialog got it (on the
    // communication thread): TRUE when it ended a query that waited.
    BOOL OnSignAnswer(const void* pPayload, DWORD nLength);
    void FreeHallQueries() { m_hallQueries.FreeAll(); }
    int GetNeededMajor() const { return m_nNeededMajor; }
    int GetNeededMinor() const { return m_nNeededMinor; }

    // The wait dialog's text: shown until hidden, or hidden. Nothing without
    // the communication thread.
    void ShowWaitText(LPCSTR lpszText, BOOL bShow);
    // Shown for the seconds; FALSE without the communication thread.
    BOOL PostWaitText(LPCSTR lpszText, UINT nSeconds);

    // The game's modal box on template 143, owned by the main window: IDOK or
    // IDCANCEL; *pSeconds (in: the countdown) gets the seconds left.
    int GameMessageBox(LPCSTR lpszText, LPCSTR lpszOK, LPCSTR lpszCancel, int* pSeconds, int nStyle,
        int nExtraHeight = 0, int nExtraWidth = 0, BOOL bSingleButton = FALSE, BOOL bFocusOK = FALSE);
    // The game's last message, modeless (it deletes itself and then closes
    // the main window); with a URL that its OK button opens.
    BOOL ShowGameMessage(LPCSTR lpszText, LPCSTR lpszOK, LPCSTR lpszCancel, int nSeconds, int nStyle,
        int nExtraHeight = 0, int nExtraWidth = 0, BOOL bSingleButton = FALSE, BOOL bFocusOK = FALSE);
    BOOL ShowGameMessageUrl(LPCSTR lpszText, LPCSTR lpszOK, LPCSTR lpszCancel, LPCSTR lpszUrl, BOOL bSignUrl,
        int nSeconds, int nStyle, int nExtraHeight = 0, int nExtraWidth = 0, BOOL bSingleButton = FALSE,
        BOOL bFocusOK = FALSE);

    // Hands the URL to the browser on a worker thread, through the URL
    // opener's checks (signed, with the flag, for the hall's hosts only);
    // the main window gets WM_GAME_URL_OPENED. FALSE when it was refused.
    BOOL OpenUrlAsync(LPCSTR lpszUrl, BOOL bSign);
    // With the flag, the URL with "uid=..&sign=.." of the user appended (an
    // empty sign when the hall gave none); without it, the URL unchanged.
    virtual CString AppendSignToUrl(LPCSTR lpszUrl, BOOL bSign);
    // Frees the job when it is one OpenUrlAsync made and it came back; FALSE
    // for any other pointer, which is left alone.
    BOOL ReleaseUrlJob(GameUrlJob* pJob);

    // IGameConnectionHost
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    const HandOffRecord& GetHandOff() override { return m_handOff; }
    HallTables& GetHallTables() override { return m_tables; }
    void GetMachineId(char* out) override;
    int GetVersionMajor() override { return m_nVersionMajor; }
    int GetVersionMinor() override { return m_nVersionMinor; }
    void SetResumedGame(BOOL bResumed) override { m_bResumedGame = bResumed; }

    // Starts the program again with its own hand-off record, as a player.
    virtual BOOL RelaunchSelf();
    // Starts the hall's executable named in the hall's configuration file,
    // when it names an existing file; nothing else is ever started.
    virtual BOOL StartHall();

    // The hand-off record of the command line. With fewer than 9 fields the
    // program was not started by the hall: the user is asked whether to
    // start it (StartHall on Yes), and the answer is FALSE.
    BOOL ParseHandOff();
    BOOL ParseHandOff(LPCSTR lpszCommandLine);
    // Takes the hall's enter information; TRUE when it was taken and names me
    // where the hand-off puts me.
    BOOL ApplyEnterInfo(const BYTE* pPayload, DWORD nLength);

    void SetRestartFlag(BOOL bRestart) { m_bRestart = bRestart; }

    // The random table's assignment from a NTF_RANDOM_TABLE body: my chair,
    // my table, the table block and the seated records. FALSE, nothing
    // changed, for a body that fails its check.
    virtual BOOL ApplyRandomTable(const BYTE* pBody, int nLength);

    // The main window's panes; null while there is no main window with panes.
    IGameFramePanes* GetMainPanes() const;
    // The table pane's game-clock timer id: not 0 while a round is played.
    UINT IsGameRunning() const;

    BOOL IsSmallScreen() const { return m_bSmallScreen; }
    int GetGameId() const { return m_handOff.gameId; }
    LPCSTR GetServerAddress() const { return m_handOff.serverAddress; }
    int GetRoomId() const { return m_handOff.roomId; }
    HWND GetHallWindow() const { return reinterpret_cast<HWND>(static_cast<UINT_PTR>(m_handOff.hallWindow)); }
    int GetUserId() const { return m_handOff.userId; }
    int GetTableNo() const { return m_handOff.tableNo; }
    int GetChairNo() const { return m_handOff.chairNo; }
    BOOL IsWatching() const { return m_handOff.watcher; }
    int GetHandOffField9() const { return m_handOff.relaunchMarker; }
    LPCSTR GetCaption() const { return m_handOff.caption; }
    int GetServerPort() const { return m_handOff.serverPort ? m_handOff.serverPort : m_nDefaultPort; }
    BOOL IsResumedGame() const { return m_bResumedGame; }
    int GetHallOptions1() const { return m_tables.info.optionWord1; }
    LPCSTR GetAppKey() const { return m_strAppKey; }
    BOOL IsLeaveForbidden() const { return (m_tables.info.optionWord1 >> 14) & 1; }
    BOOL IsSilverFirst() const { return (m_tables.info.optionWord1 >> 2) & 1; }
    BOOL IsHallOption2Bit6() const { return (m_tables.info.optionWord2 >> 6) & 1; }
    BOOL IsHallOption2Bit1() const { return (m_tables.info.optionWord2 >> 1) & 1; }
    CString GetServerTitle() const;
    CString GetNotifyHost() const;
    CString GetRoomTitle() const;
    int GetNoticeFileTag() const { return m_tables.info.noticeFileTag; }
    int GetEnterValue() const { return m_tables.info.enterValue; }

    const HandOffRecord& GetHandOffRecord() const { return m_handOff; }
    HallTables& GetTables() { return m_tables; }
    CStringArray& GetLevelTitles() { return m_levelTitles; }

    // Folders end with a backslash.
    CString GetExeFolder() const;
    CString GetTempFolder() const; // made when missing
    CString GetIniPath() const;
    CString GetSkinPath() const;
    CString GetUserDataPath() const;
    CString GetHallIniPath() const;
    CString GetPortraitFolder() const;
    CString GetAdvertUrl() const;
    // The skin page: "skin/<application key>/" under the web root, which is
    // key Root of section WEB of the settings file.
    CString GetSkinUrl() const;
    // The lower-case hosts of the hall's URL whitelist; the list's count.
    int LoadUrlWhitelist(CStringList& hosts) const;

    const PlayerRecord* FindPlayer(int nUserId) const;
    BOOL IsWatcher(int nUserId) const;
    BOOL IsFriend(int nUserId) const;
    BOOL IsUnwelcome(int nUserId) const;
    BOOL IsKnown(int nUserId) const;
    int GetPortraitId(int nUserId) const;
    int GetPlayerChair(int nUserId) const;
    CString GetPlayerName(int nUserId) const;
    CString GetPlayerDisplayName(int nUserId) const;
    // Chairs outside 0..7 answer as an empty seat.
    int GetSeatUserId(int nChair) const;
    CString GetSeatName(int nChair) const;
    CString GetSeatDisplayName(int nChair) const;
    CString GetLevelTitle(int nLevel) const;

    // The portrait file into the large list (the program's icon when it is
    // missing or cannot be added) and a copy into the small list; once per id.
    void LoadPortrait(int nPortraitId);
    void LoadSeatPortraits();
    // The same index in both lists; -1 when not loaded.
    int GetPortraitIndex(int nPortraitId) const;
    CImageList& GetLargePortraits() { return m_largePortraits; }
    CImageList& GetSmallPortraits() { return m_smallPortraits; }

protected:
    BOOL m_bSmallScreen;
    BOOL m_bRestart = FALSE;
    int m_nNeededMajor = 0;
    int m_nNeededMinor = 0;
    int m_nVersionMajor;
    int m_nVersionMinor;
    int m_nDefaultPort;
    CString m_strAppKey;
    BOOL m_bGameDropped = FALSE;
    BOOL m_bResumedGame = FALSE;
    HandOffRecord m_handOff = {};
    HallTables m_tables = {};
    CImageList m_largePortraits;
    CImageList m_smallPortraits;
    CMap<int, int, int, int> m_portraits;
    CStringArray m_levelTitles; // level i at index i
    // The URL jobs on their way; one whose post failed stays here.
    CPtrArray m_urlJobs;
    int m_nWaitCursors = 0;
    CWaitCursor* m_pWaitCursor = nullptr;
    CHallQueryList m_hallQueries;

private:
    // What the framework's windows ask of the application, answered by it.
    class CServices : public CGameAppServices {
    public:
        explicit CServices(CGameApp& app) : m_app(app) {}
        CString GetCaption() override { return m_app.GetCaption(); }
        CString GetPlayerName(int userId) override { return m_app.GetPlayerName(userId); }
        CString GetPortraitFolder() override { return m_app.GetPortraitFolder(); }
        int GetPortraitId(int userId) override { return m_app.GetPortraitId(userId); }
        int LoadUrlWhitelist(CStringList& hosts) override { return m_app.LoadUrlWhitelist(hosts); }
        CString AppendSignToUrl(const CString& url, BOOL bSign) override { return m_app.AppendSignToUrl(url, bSign); }

    private:
        CGameApp& m_app;
    };
    CServices m_services{*this};
};

// The one communication thread; null while there is none.
CGameCommThread* GetCommThread();

// The application object when it is a CGameApp; null otherwise.
CGameApp* GetGameApp();
