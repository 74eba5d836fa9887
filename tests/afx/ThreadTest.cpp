// User-interface threads: AfxBeginThread runs InitInstance, the pump and
// ExitInstance on the new thread; thread messages reach ON_THREAD_MESSAGE
// entries; a hidden window and a modeless dialog live on the thread; the
// thread ends on its quit message and its object is deleted exactly once.
// Also: the main window's destruction ends the pump, AfxRegisterWndClass and
// AfxMessageBox.
#include "tests/afx/AfxTestSupport.h"
#include "tests/afx/DialogFixture.h"

#include <doctest.h>

#include <string>

namespace {
// The values from WM_SET_TARGET to WM_END are posted to the thread itself; WM_RELAYED and
// WM_WHICH_THREAD go to windows.
enum : UINT {
    WM_SET_TARGET = WM_APP + 1,
    WM_RELAY,
    WM_SHOW_BOX,
    WM_END, // wParam: how
    WM_RELAYED,
    WM_WHICH_THREAD,
};
enum : WPARAM { END_BY_MAIN_WINDOW, END_BY_AFXENDTHREAD, END_IN_MODAL_BOX };

// The destructors of both thread classes count here, interlocked because they may run on different
// threads. The tests read it only after the ended thread's handle is signalled.
LONG g_deleted = 0;

// The thread's main window: answers which thread runs its handlers.
class CHiddenWnd : public CWnd {
protected:
    afx_msg LRESULT OnWhichThread(WPARAM, LPARAM) { return static_cast<LRESULT>(GetCurrentThreadId()); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHiddenWnd, CWnd)
    ON_MESSAGE(WM_WHICH_THREAD, OnWhichThread)
END_MESSAGE_MAP()

// A modal box whose timer ends its thread: the box's loop and the thread's end.
class CEndingBox : public CDialog {
public:
    explicit CEndingBox(CWnd* pOwner) : CDialog(IDD_MODAL_FIXTURE, pOwner) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The tick is delivered by the box's own loop, so AfxEndThread is called while DoModal is
        // still running.
        SetTimer(1, 20);
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR)
    {
        KillTimer(1);
        AfxEndThread(4);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CEndingBox, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CRelayThread : public CWinThread {
    DECLARE_DYNCREATE(CRelayThread)
public:
    ~CRelayThread() override { InterlockedIncrement(&g_deleted); }

    // Runs on the new thread, which therefore owns both windows. The hidden window must come first
    // because it is the owner of m_box. Failure of either makes the result FALSE, and the thread
    // then ends without relaying anything.
    BOOL InitInstance() override
    {
        m_bSawItself = AfxGetThread() == this && static_cast<CWinThread*>(AfxGetApp()) != this;
        m_className = AfxRegisterWndClass(0);
        if (!m_className || !m_hidden.CreateEx(0, m_className, "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                CW_USEDEFAULT, nullptr, nullptr))
            return FALSE;
        // This makes m_hidden the window whose destruction ends the pump.
        m_pMainWnd = &m_hidden;
        return m_box.Create(IDD_MODAL_FIXTURE, &m_hidden);
    }

    // The public members are read from the test's thread. InitInstance has written them by the
    // time a relayed message comes back.
    BOOL m_bSawItself = FALSE;
    INT_PTR m_endingBoxResult = 0;
    LPCSTR m_className = nullptr;
    CHiddenWnd m_hidden;
    CDialog m_box;

protected:
    afx_msg void OnSetTarget(WPARAM wParam, LPARAM) { m_target = reinterpret_cast<HWND>(wParam); }
    afx_msg void OnRelay(WPARAM wParam, LPARAM lParam) { ::PostMessageA(m_target, WM_RELAYED, wParam, lParam); }
    afx_msg void OnShowBox(WPARAM, LPARAM) { m_box.ShowWindow(SW_SHOWNOACTIVATE); }
    // Ends the thread in one of three ways. A code given to AfxEndThread wins over the main
    // window's 0 in either order: 3 is given after m_hidden is destroyed, while the modal box
    // gives 4 before that.
    afx_msg void OnEnd(WPARAM how, LPARAM)
    {
        if (how == END_IN_MODAL_BOX) {
            CEndingBox ending(&m_hidden);
            m_endingBoxResult = ending.DoModal();
        }
        // The box goes before its owner, since the system destroys owned windows along with the
        // owner.
        m_box.DestroyWindow();
        m_hidden.DestroyWindow(); // the main window: WM_QUIT
        if (how == END_BY_AFXENDTHREAD)
            AfxEndThread(3);
    }
    DECLARE_MESSAGE_MAP()

private:
    HWND m_target = nullptr;
};
IMPLEMENT_DYNCREATE(CRelayThread, CWinThread)
BEGIN_MESSAGE_MAP(CRelayThread, CWinThread)
    ON_THREAD_MESSAGE(WM_SET_TARGET, OnSetTarget)
    ON_THREAD_MESSAGE(WM_RELAY, OnRelay)
    ON_THREAD_MESSAGE(WM_SHOW_BOX, OnShowBox)
    ON_THREAD_MESSAGE(WM_END, OnEnd)
END_MESSAGE_MAP()

// Receives the relayed messages on the test's thread.
class CReceiver : public CWnd {
public:
    // Values and order are kept in one text, such as "1:-1 2:-2", so a lost, swapped or altered
    // message shows in a single comparison.
    std::string got;
    int count = 0;

protected:
    afx_msg LRESULT OnRelayed(WPARAM wParam, LPARAM lParam)
    {
        got += (got.empty() ? "" : " ") + std::to_string(wParam) + ":" + std::to_string(lParam);
        ++count;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReceiver, CWnd)
    ON_MESSAGE(WM_RELAYED, OnRelayed)
END_MESSAGE_MAP()

HANDLE WaitableHandle(const CWinThread& thread)
{
    HANDLE h = nullptr;
    // The caller gets a handle of its own and must close it. It outlives the thread object, and
    // its rights cover the wait and GetExitCodeThread. Null means that the duplication failed.
    DuplicateHandle(GetCurrentProcess(), thread.m_hThread, GetCurrentProcess(), &h, SYNCHRONIZE | THREAD_QUERY_INFORMATION,
        FALSE, 0);
    return h;
}
} // namespace

TEST_CASE("a second UI thread relays posted messages, keeps a hidden window and a modeless dialog, and ends on its quit")
{
    struct Case {
        BOOL autoDelete;
        WPARAM how;
        DWORD exitCode;
    };
    const Case cases[] = {
        {TRUE, END_BY_MAIN_WINDOW, 0},
        {FALSE, END_BY_MAIN_WINDOW, 0},
        {TRUE, END_BY_AFXENDTHREAD, 3},
        {FALSE, END_BY_AFXENDTHREAD, 3},
        {FALSE, END_IN_MODAL_BOX, 4},
    };
    for (const Case& c : cases) {
        CAPTURE(c.autoDelete);
        CAPTURE(c.how);
        g_deleted = 0;
        CReceiver receiver;
        // A message-only window never shows, but it takes posted messages, which arrive while this
        // thread pumps.
        REQUIRE(receiver.CreateEx(0, nullptr, "receiver", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr));
        auto* thread = static_cast<CRelayThread*>(AfxBeginThread(RUNTIME_CLASS(CRelayThread)));
        REQUIRE(thread);
        thread->m_bAutoDelete = c.autoDelete; // it cannot end before it is told to
        HANDLE h = WaitableHandle(*thread);
        REQUIRE(h);
        const DWORD id = thread->m_nThreadID;
        CHECK(id != GetCurrentThreadId());

        // Nothing waits before these posts. PostThreadMessage fails for a thread without a message
        // queue, so AfxBeginThread must return a thread that can already take messages.
        REQUIRE(thread->PostThreadMessage(WM_SET_TARGET, reinterpret_cast<WPARAM>(receiver.m_hWnd), 0));
        for (int i = 1; i <= 5; ++i)
            REQUIRE(PostThreadMessageA(id, WM_RELAY, static_cast<WPARAM>(i), -i));
        // The receiver lives on this thread, so the test has to pump here; a plain wait would
        // never deliver the five messages.
        CHECK(PumpUntil([&] { return receiver.count == 5; }, 5000));
        CHECK(receiver.got == "1:-1 2:-2 3:-3 4:-4 5:-5");

        // The pump runs, so InitInstance is done: its windows live on that thread.
        CHECK(thread->m_bSawItself);
        // Both handles are copied now, because the thread object may be gone when they are checked
        // after the end.
        HWND hidden = thread->m_hidden.m_hWnd;
        HWND box = thread->m_box.m_hWnd;
        REQUIRE(IsWindow(hidden));
        REQUIRE(IsWindow(box));
        CHECK(GetWindowThreadProcessId(hidden, nullptr) == id);
        CHECK(GetWindowThreadProcessId(box, nullptr) == id);
        CHECK(GetWindow(box, GW_OWNER) == hidden);
        CHECK_FALSE(IsWindowVisible(hidden));
        // A message sent across threads runs its handler on the window's thread, so the answer is
        // that thread's id.
        CHECK(static_cast<DWORD>(SendMessageA(hidden, WM_WHICH_THREAD, 0, 0)) == id);
        CHECK(thread->m_className == AfxRegisterWndClass(0));

        REQUIRE(thread->PostThreadMessage(WM_SHOW_BOX, 0, 0));
        CHECK(PumpUntil([&] { return IsWindowVisible(box) != FALSE; }, 5000));
        // EndDialog on a modeless dialog: hidden, alive. Bounded: the test must stop by itself.
        DWORD_PTR answer = 0;
        CHECK(SendMessageTimeoutA(box, WM_COMMAND, IDOK, 0, SMTO_NORMAL, 5000, &answer));
        CHECK(IsWindow(box));
        CHECK_FALSE(IsWindowVisible(box));

        REQUIRE(thread->PostThreadMessage(WM_END, c.how, 0));
        // From here an auto-deleting object no longer exists. The checks below use the copied
        // handles and touch thread only in the branch where the test still owns it.
        REQUIRE(WaitForSingleObject(h, 5000) == WAIT_OBJECT_0);
        // No case expects 99, so a failed query cannot pass for a right exit code.
        DWORD code = 99;
        CHECK(GetExitCodeThread(h, &code));
        CHECK(code == c.exitCode);
        CHECK_FALSE(IsWindow(hidden));
        CHECK_FALSE(IsWindow(box));
        CloseHandle(h);
        if (c.autoDelete) {
            CHECK(g_deleted == 1);
        } else {
            CHECK(g_deleted == 0);
            CHECK(thread->m_pMainWnd == nullptr);
            // The quit ends the box's loop, which gives -1; in the other cases no box ran and the
            // initial 0 remains.
            CHECK(thread->m_endingBoxResult == (c.how == END_IN_MODAL_BOX ? -1 : 0));
            delete thread;
            CHECK(g_deleted == 1);
        }
        PumpFor(30);
    }
}

namespace {
class CFailingThread : public CWinThread {
    DECLARE_DYNCREATE(CFailingThread)
public:
    ~CFailingThread() override { InterlockedIncrement(&g_deleted); }
    BOOL InitInstance() override { return FALSE; }
    int ExitInstance() override { return 17; }
};
IMPLEMENT_DYNCREATE(CFailingThread, CWinThread)
} // namespace

TEST_CASE("a failed InitInstance still runs ExitInstance; a class that is no thread makes none")
{
    g_deleted = 0;
    // Starting suspended leaves time to clear m_bAutoDelete. Otherwise the thread could fail, end
    // and delete its object before the next line.
    CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CFailingThread), THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
    REQUIRE(thread);
    thread->m_bAutoDelete = FALSE;
    CHECK(GetThreadPriority(thread->m_hThread) == THREAD_PRIORITY_BELOW_NORMAL);
    // ResumeThread returns the previous suspend count: 1 means suspended once and now running.
    CHECK(thread->ResumeThread() == 1);
    REQUIRE(WaitForSingleObject(thread->m_hThread, 5000) == WAIT_OBJECT_0);
    DWORD code = 0;
    CHECK(GetExitCodeThread(thread->m_hThread, &code));
    CHECK(code == 17);
    CHECK(g_deleted == 0);
    delete thread;
    CHECK(g_deleted == 1);

    CHECK(AfxBeginThread(RUNTIME_CLASS(CWnd)) == nullptr);
    CHECK(AfxBeginThread(nullptr) == nullptr);
}

TEST_CASE("threads started and ended many times leave no thread and no handle behind")
{
    // Leaves m_bAutoDelete at its default, which the count of 30 below relies on. The handle is
    // taken before WM_END is posted, since the object may vanish afterwards.
    auto cycle = [] {
        CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CRelayThread));
        REQUIRE(thread);
        HANDLE h = WaitableHandle(*thread);
        REQUIRE(h);
        REQUIRE(thread->PostThreadMessage(WM_END, END_BY_MAIN_WINDOW, 0));
        REQUIRE(WaitForSingleObject(h, 5000) == WAIT_OBJECT_0);
        CloseHandle(h);
    };
    cycle(); // warm-up: the first thread makes what lives on
    const int threads = CountProcessThreads();
    const UINT_PTR handles = HandleHighWater();
    g_deleted = 0;
    for (int i = 0; i < 30; ++i)
        cycle();
    CHECK(g_deleted == 30);
    // An ended thread leaves the snapshot a moment after its handle is signalled.
    PumpUntil([&] { return CountProcessThreads() <= threads; }, 2000);
    CHECK(CountProcessThreads() == threads);
    CHECK(HandleHighWater() <= handles);
}

TEST_CASE("the main window's destruction ends the thread's pump")
{
    CWinThread* thread = AfxGetThread();
    REQUIRE(thread);
    // The test's thread object is shared with other cases, so its main window is saved here and
    // put back at the end.
    CWnd* before = thread->m_pMainWnd;
    CWnd main;
    REQUIRE(MakeTopLevel(main, "main", CRect(60, 60, 260, 160)));
    thread->m_pMainWnd = &main;
    // Posted rather than sent, so that the window is closed by the pump that Run starts on the
    // next line.
    main.PostMessage(WM_CLOSE); // the default: DestroyWindow
    CHECK(thread->Run() == 0);
    CHECK(thread->m_pMainWnd == nullptr);
    CHECK(main.m_hWnd == nullptr);
    // Another window's destruction posts nothing.
    CWnd other;
    REQUIRE(MakeTopLevel(other, "other", CRect(60, 60, 260, 160)));
    other.DestroyWindow();
    MSG msg;
    CHECK_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    thread->m_pMainWnd = before;
    PumpFor(30);
}

TEST_CASE("AfxRegisterWndClass gives one name per set of attributes, valid for the process")
{
    LPCSTR plain = AfxRegisterWndClass(0);
    REQUIRE(plain);
    // Compares pointers, so the very same string must come back; the checks for different classes
    // compare the text.
    CHECK(AfxRegisterWndClass(0) == plain);
    HCURSOR arrow = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    LPCSTR other = AfxRegisterWndClass(CS_DBLCLKS, arrow);
    REQUIRE(other);
    CHECK(std::string(other) != plain);
    CHECK(AfxRegisterWndClass(CS_DBLCLKS, arrow) == other);
    LPCSTR noCursor = AfxRegisterWndClass(CS_DBLCLKS);
    REQUIRE(noCursor);
    CHECK(std::string(noCursor) != other);
    CHECK(std::string(AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1))) != plain);
    WNDCLASSA wc;
    REQUIRE(GetClassInfoA(AfxGetInstanceHandle(), other, &wc));
    CHECK(wc.style == CS_DBLCLKS);
    CHECK(wc.hCursor == arrow);

    CWnd w; // a window of the class goes through the layer's map like any other
    REQUIRE(w.CreateEx(0, plain, "", 0, 0, 0, 10, 10, nullptr, nullptr));
    CHECK(CWnd::FromHandlePermanent(w.m_hWnd) == &w);
}

namespace {
struct CBoxSeen {
    HWND owner = nullptr;
    std::string caption;
};
CBoxSeen g_boxSeen;

// Returning TRUE goes on to the next window and FALSE stops at the first match. #32770 is the
// system's dialog class, which message boxes use too.
BOOL CALLBACK FindMessageBox(HWND h, LPARAM found)
{
    char cls[16] = {};
    GetClassNameA(h, cls, sizeof cls);
    if (std::string(cls) != "#32770" || !IsWindowVisible(h))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = h;
    return FALSE;
}

// Runs from the message box's own loop, as AfxMessageBox blocks the test. If no box is visible
// yet, the timer stays and the next tick looks again.
void CALLBACK AnswerBox(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindMessageBox, reinterpret_cast<LPARAM>(&box));
    if (!box)
        return;
    KillTimer(nullptr, id);
    g_boxSeen.owner = GetWindow(box, GW_OWNER);
    char text[64] = {};
    GetWindowTextA(box, text, sizeof text);
    g_boxSeen.caption = text;
    // Acts as a press of the No button; being posted, it is handled after this callback has
    // returned.
    PostMessageA(box, WM_COMMAND, IDNO, 0);
}
} // namespace

TEST_CASE("AfxMessageBox is owned by the main window and answers the button")
{
    CWinThread* thread = AfxGetThread();
    CWnd* before = thread->m_pMainWnd;
    CWnd main;
    REQUIRE(MakeTopLevel(main, "main", CRect(60, 60, 260, 160)));
    thread->m_pMainWnd = &main;
    g_boxSeen = CBoxSeen();
    // The timer must be set before the call below, which returns only when the box is answered.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &AnswerBox);
    CHECK(AfxMessageBox("\xB2\xE2\xCA\xD4", MB_YESNO | MB_ICONINFORMATION) == IDNO);
    KillTimer(nullptr, timer);
    CHECK(g_boxSeen.owner == main.m_hWnd);
    CHECK(g_boxSeen.caption == AfxGetApp()->m_pszAppName);
    CHECK(main.IsWindowEnabled());
    thread->m_pMainWnd = before;
    main.DestroyWindow();
    PumpFor(50);
}
