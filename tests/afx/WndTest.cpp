// The window layer's promises, with real windows and real messages: lookup
// along the base chain, the crackers, creation and destruction, the handle
// map, reflection, the PreTranslateMessage walk and the pump's idle time.
#include "tests/afx/AfxTestSupport.h"

#include <doctest.h>

#include <functional>
#include <memory>

// The noexcept operator does not evaluate its operand, so nothing is called with these null
// arguments; the build just stops if either declaration loses its noexcept. The system calls both
// functions, and an exception must not unwind through its frames.
static_assert(noexcept(AfxWndProc(nullptr, 0, 0, 0)), "the window procedure lets no exception out");
static_assert(noexcept(AfxCbtFilterHook(0, 0, 0)), "the creation hook lets no exception out");

namespace {
const RECT kSmall = {0, 0, 100, 40};

// A top-level window for the tests' children.
class CHostWnd : public CWnd {
public:
    BOOL Make() { return MakeTopLevel(*this, "host", CRect(20, 20, 320, 220)); }
};

// ---- lookup along the base chain

class CBaseWnd : public CWnd {
protected:
    afx_msg LRESULT OnOne(WPARAM, LPARAM) { return 1; }
    afx_msg LRESULT OnTwo(WPARAM, LPARAM) { return 2; }
    DECLARE_MESSAGE_MAP()
};
// The second macro argument names the map searched next. A message without an entry here goes on
// to CWnd and from there to the default procedure.
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_MESSAGE(WM_APP + 1, OnOne)
    ON_MESSAGE(WM_APP + 2, OnTwo)
END_MESSAGE_MAP()

class CMiddleWnd : public CBaseWnd {
protected:
    afx_msg LRESULT OnTwoAgain(WPARAM, LPARAM) { return 20; }
    // The sum makes both parameters visible in the answer: sent with 3 and 4 it gives 7, so a lost
    // wParam or lParam changes the result.
    afx_msg LRESULT OnThree(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) + lParam; }
    DECLARE_MESSAGE_MAP()
};
// The entry for WM_APP + 2 hides the one in CBaseWnd because this map is searched first. WM_APP +
// 1 has no entry here, so its search continues in the base map.
BEGIN_MESSAGE_MAP(CMiddleWnd, CBaseWnd)
    ON_MESSAGE(WM_APP + 2, OnTwoAgain)
    ON_MESSAGE(WM_APP + 3, OnThree)
END_MESSAGE_MAP()

class CLeafWnd : public CMiddleWnd {
    DECLARE_MESSAGE_MAP()
};
// An empty map still links the class to its base, which lets the lookup pass through a level that
// adds nothing.
BEGIN_MESSAGE_MAP(CLeafWnd, CMiddleWnd)
END_MESSAGE_MAP()

// ---- creation, cracking and destruction

class CRecordingWnd : public CWnd {
public:
    // Must be set before the window is created: PreSubclassWindow and the creation handlers write
    // through it without a null check.
    CMessageLog* log = nullptr;
    // What OnCreate returns. 0 lets the creation go on, and -1 makes it fail and the window be
    // destroyed.
    int createAnswer = 0;
    // Written from the destructor, so the target must outlive the object. Null means that nobody
    // is listening.
    bool* deleted = nullptr;
    // A count where the flag above would not do: a second run of the destructor gives 2, which a
    // bool could not show.
    int* deletions = nullptr;
    bool selfDeleting = false;
    // A copy of the handle taken while the window is being made. m_hWnd is null again after a
    // failed creation, so this is how a test can still ask about the window that briefly existed.
    HWND madeHandle = nullptr;
    ~CRecordingWnd() override
    {
        if (deleted)
            *deleted = true;
        if (deletions)
            ++*deletions;
    }

protected:
    void PreSubclassWindow() override
    {
        madeHandle = m_hWnd;
        log->Add("PreSubclassWindow");
    }
    void PostNcDestroy() override
    {
        log->Add("PostNcDestroy");
        // Deleting must stay the last step, since no member may be touched afterwards. The flag
        // may be set just for objects made with new; a local would be freed from the stack.
        if (selfDeleting)
            delete this;
    }
    afx_msg LRESULT OnNcCreate(WPARAM, LPARAM)
    {
        log->Add("WM_NCCREATE");
        // The default procedure has to see WM_NCCREATE: it sets up the window and answers TRUE. An
        // answer of 0 here would end the creation before WM_CREATE.
        return Default();
    }
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        // Reads the creation parameter as a C string, so whoever creates this window must pass a
        // non-null, terminated one, as MakeRecording does.
        log->Add(std::string("WM_CREATE ") + static_cast<const char*>(cs->lpCreateParams));
        return createAnswer;
    }
    afx_msg void OnDestroy() { log->Add("WM_DESTROY"); }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        log->Add("down " + std::to_string(nFlags) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        log->Add("size " + std::to_string(nType) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { log->Add("timer " + std::to_string(nIDEvent)); }
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
    {
        // The comparison with this works because a lookup by the window's own handle yields its
        // permanent object. A null window is logged as "other" too.
        log->Add(std::string("cursor ") + (pWnd == this ? "self " : "other ") + std::to_string(nHitTest) + " " + std::to_string(message));
        return TRUE;
    }
    afx_msg void OnCaptureChanged(CWnd* pWnd) { log->Add(std::string("capture lost to ") + (pWnd ? "a window" : "none")); }
    afx_msg void OnKillFocus(CWnd* pNewWnd) { log->Add(std::string("focus lost to ") + (pNewWnd ? "a window" : "none")); }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC)
    {
        // Checks both the wrapper and the handle inside it, so a CDC that wraps nothing is logged
        // as "no dc".
        log->Add(std::string("erase ") + (pDC && pDC->m_hDC ? "with dc" : "no dc"));
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
    ON_MESSAGE(WM_NCCREATE, OnNcCreate)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_CAPTURECHANGED()
    ON_WM_KILLFOCUS()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL MakeRecording(CRecordingWnd& w, CWnd& parent, UINT id)
{
    // WS_VISIBLE brings further messages after WM_CREATE, so callers compare just the start of the
    // log or clear it first. The cast removes const for the untyped parameter; OnCreate merely
    // reads the string.
    return w.CreateEx(0, nullptr, "rec", WS_CHILD | WS_VISIBLE, kSmall, &parent, id, const_cast<char*>("param"));
}

// A subclassed system control whose unhandled messages reach its own procedure.
class CSubclassedEdit : public CWnd {
protected:
    // Default() passes the current message to the procedure the control had before, and the 100
    // marks that this handler ran: for "hello" the control says 5 and the caller gets 105.
    afx_msg LRESULT OnGetTextLength(WPARAM, LPARAM) { return Default() + 100; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSubclassedEdit, CWnd)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

HWND MakeRawChild(HWND parent, LPCSTR cls, LPCSTR text, UINT id)
{
    // For a child window the menu argument carries the control id, widened to pointer size before
    // the cast. No CWnd is attached to the result; the window goes when its parent is destroyed.
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
        GetModuleHandleA(nullptr), nullptr);
}
} // namespace

TEST_CASE("message-map entries are found along the base chain, derived entries first")
{
    CBaseWnd base;
    CMiddleWnd middle;
    CLeafWnd leaf;
    REQUIRE(base.CreateEx(0, nullptr, "b", WS_POPUP, kSmall, nullptr, 0));
    REQUIRE(middle.CreateEx(0, nullptr, "m", WS_POPUP, kSmall, nullptr, 0));
    REQUIRE(leaf.CreateEx(0, nullptr, "l", WS_POPUP, kSmall, nullptr, 0));

    struct Case {
        CWnd* wnd;
        UINT message;
        LRESULT expected;
    };
    // Every row is sent with 3 and 4. For leaf, WM_APP + 1 passes the empty leaf map and the
    // middle map and is found in the base, giving 1; WM_APP + 2 stops at the middle map with 20,
    // before the base's 2 is reached.
    const Case cases[] = {
        {&base, WM_APP + 1, 1},   {&base, WM_APP + 2, 2},   {&base, WM_APP + 3, 0}, // no entry: DefWindowProc answers 0
        {&middle, WM_APP + 1, 1}, {&middle, WM_APP + 2, 20}, {&middle, WM_APP + 3, 7},
        {&leaf, WM_APP + 1, 1},   {&leaf, WM_APP + 2, 20},   {&leaf, WM_APP + 3, 7},
    };
    for (const Case& c : cases) {
        CAPTURE(c.message - WM_APP);
        CHECK(c.wnd->SendMessage(c.message, 3, 4) == c.expected);
    }
}

TEST_CASE("a subclassed control keeps its own procedure for what the map leaves")
{
    CHostWnd host;
    REQUIRE(host.Make());
    HWND raw = MakeRawChild(host.m_hWnd, "EDIT", "abc", 5);
    REQUIRE(raw);
    // Taken before subclassing replaces it, so that the value after UnsubclassWindow can be
    // compared with the control's own procedure.
    const LONG_PTR original = GetWindowLongPtrA(raw, GWLP_WNDPROC);

    CSubclassedEdit edit;
    REQUIRE(edit.SubclassWindow(raw));
    CHECK(GetWindowLongPtrA(raw, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfxWndProc));
    CHECK(CWnd::FromHandlePermanent(raw) == &edit);
    edit.SetWindowText("hello"); // no entry: the edit's procedure keeps the text
    CHECK(edit.SendMessage(WM_GETTEXTLENGTH) == 105);

    CHECK(edit.UnsubclassWindow() == raw);
    CHECK(GetWindowLongPtrA(raw, GWLP_WNDPROC) == original);
    CHECK(CWnd::FromHandlePermanent(raw) == nullptr);
    // The same text now measures 5 and not 105, which shows that the handler is out of the path
    // and that the text set earlier is kept by the control.
    CHECK(SendMessageA(raw, WM_GETTEXTLENGTH, 0, 0) == 5);
    CHECK(IsWindow(raw));
}

TEST_CASE("a created window gets its first messages through the map, and each kind is cracked")
{
    CHostWnd host;
    REQUIRE(host.Make());
    CMessageLog log;
    CRecordingWnd w;
    w.log = &log;
    REQUIRE(MakeRecording(w, host, 7));
    const std::vector<std::string> creation = {"PreSubclassWindow", "WM_NCCREATE", "WM_CREATE param"};
    // Guards the iterator arithmetic that follows: begin() + 3 is undefined on a shorter list.
    // Just the first three lines are compared because a visible child also receives sizing and
    // painting messages.
    REQUIRE(log.Lines().size() >= 3);
    CHECK(std::vector<std::string>(log.Lines().begin(), log.Lines().begin() + 3) == creation);

    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string line;
    };
    // MK_LBUTTON | MK_SHIFT is 1 | 4, hence 5. The x of -3 travels as an unsigned 16-bit word and
    // must be sign-extended, or it would read 65533. The cursor row packs HTCLIENT, 1, and
    // WM_MOUSEMOVE, 512, into lParam; its null window makes the handler log "other".
    const Case cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-3, 17), "down 5 -3,17"},
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 45), "size 0 120x45"},
        {WM_TIMER, 77, 0, "timer 77"},
        {WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), "cursor other 1 512"},
        {WM_CAPTURECHANGED, 0, 0, "capture lost to none"},
        {WM_KILLFOCUS, reinterpret_cast<WPARAM>(host.m_hWnd), 0, "focus lost to a window"},
    };
    for (const Case& c : cases) {
        log.Clear();
        w.SendMessage(c.message, c.wParam, c.lParam);
        // Comparing the whole log, not searching it, also catches a message handled twice or one
        // that sets off another logged handler.
        CHECK(log.Joined() == c.line + "\n");
    }
    log.Clear();
    w.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(w.m_hWnd), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    CHECK(log.Joined() == "cursor self 1 513\n");
    log.Clear();
    CClientDC dc(&w);
    CHECK(w.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC)) == TRUE);
    CHECK(log.Joined() == "erase with dc\n");

    log.Clear();
    // The handle is copied first because destruction sets m_hWnd to null, and the map lookup below
    // still needs it.
    const HWND h = w.m_hWnd;
    CHECK(w.DestroyWindow());
    // The order matters to derived classes: WM_DESTROY comes while the window still exists, and
    // PostNcDestroy after its last message, when the object may delete itself.
    CHECK(log.Joined() == "WM_DESTROY\nPostNcDestroy\n");
    CHECK(w.m_hWnd == nullptr);
    CHECK(CWnd::FromHandlePermanent(h) == nullptr);
}

TEST_CASE("a failed creation leaves the object to its caller")
{
    CHostWnd host;
    REQUIRE(host.Make());
    CMessageLog log;
    bool deleted = false;
    // On the heap because selfDeleting is set. The log and the flag are locals of the test, so
    // they are still there when the object is gone.
    CRecordingWnd* w = new CRecordingWnd;
    w->log = &log;
    w->deleted = &deleted;
    w->selfDeleting = true;
    w->createAnswer = -1;
    // OnCreate answers -1, so the window is destroyed during creation. Had PostNcDestroy run for
    // it, the object would have deleted itself and each later use of w would read freed memory.
    CHECK_FALSE(MakeRecording(*w, host, 8));
    CHECK_FALSE(deleted);
    CHECK(w->m_hWnd == nullptr);
    CHECK(log.Filtered("PostNcDestroy").empty());
    REQUIRE(w->madeHandle);
    CHECK_FALSE(IsWindow(w->madeHandle));
    CHECK(CWnd::FromHandlePermanent(w->madeHandle) == nullptr);

    // The same object can try again, and then deletes itself when its window goes.
    w->createAnswer = 0;
    REQUIRE(MakeRecording(*w, host, 8));
    // Copied before DestroyWindow because w is deleted inside that call. From there on the test
    // reads just the local flag and this handle.
    const HWND h = w->m_hWnd;
    DestroyWindow(h);
    CHECK(deleted);
    CHECK(CWnd::FromHandlePermanent(h) == nullptr);
}

TEST_CASE("destroying the object destroys its window; destroying the parent detaches the child")
{
    // Declared outside the inner block so that the handle can still be examined after the host's
    // destructor has run.
    HWND h = nullptr;
    {
        CHostWnd host;
        REQUIRE(host.Make());
        h = host.m_hWnd;
        CHECK(IsWindow(h));
    }
    CHECK_FALSE(IsWindow(h));

    CHostWnd host;
    REQUIRE(host.Make());
    CMessageLog log;
    CRecordingWnd child;
    child.log = &log;
    REQUIRE(MakeRecording(child, host, 9));
    // Destroying a parent makes the system destroy its children, so the child object loses its
    // window without a call of its own. Exactly one PostNcDestroy shows that its destructor, which
    // runs later, has no window left to end.
    host.DestroyWindow();
    CHECK(child.m_hWnd == nullptr);
    CHECK(log.Filtered("PostNcDestroy").size() == 1);
}

TEST_CASE("the window ends before its object: its own OnDestroy runs, a self-deleting object goes once")
{
    CHostWnd host;
    REQUIRE(host.Make());
    CMessageLog log;
    int deletions = 0;
    // Clears the log after creation, so each case records just what happens at the end. The handle
    // is returned by value because the object is gone by the time it is checked.
    const auto make = [&](CRecordingWnd& w, bool selfDeleting) {
        w.log = &log;
        w.deletions = &deletions;
        w.selfDeleting = selfDeleting;
        REQUIRE(MakeRecording(w, host, 10));
        log.Clear();
        return w.m_hWnd;
    };
    // The count adds up over the rows, so the test starts from its present value and compares a
    // running total: the rows add 0, 0, 0, 1 and 1, ending at this value plus 2.
    const int left = afx::WindowsLeftToCWnd();
    struct Case {
        const char* name;
        std::function<HWND()> run; // makes the object, ends it, answers its window
        const char* messages;
        int leftToCWnd;
    };
    // In the first two rows CDestroyFirst ends the window while the CRecordingWnd part is whole,
    // so OnDestroy logs but the self-deleting PostNcDestroy does not run. In the third the window
    // goes first and PostNcDestroy deletes the object. In the last two the window is ended after
    // the derived part has been destroyed, so its handlers log nothing.
    const Case cases[] = {
        {"a local of CDestroyFirst", [&] {
             afx::CDestroyFirst<CRecordingWnd> w;
             return make(w, false);
         }, "WM_DESTROY\n", 0},
        {"a deleted CDestroyFirst that deletes itself", [&] {
             auto* w = new afx::CDestroyFirst<CRecordingWnd>;
             const HWND h = make(*w, true);
             // selfDeleting is set here, so a PostNcDestroy reached from this destructor would
             // delete the object a second time.
             delete w;
             return h;
         }, "WM_DESTROY\n", 0},
        {"a CDestroyFirst that deletes itself when its window goes", [&] {
             auto* w = new afx::CDestroyFirst<CRecordingWnd>;
             const HWND h = make(*w, true);
             DestroyWindow(h);
             return h;
         }, "WM_DESTROY\nPostNcDestroy\n", 0},
        // The owner forgot: no message reaches the half-gone object.
        {"a local left alive", [&] {
             CRecordingWnd w;
             return make(w, false);
         }, "", 1},
        {"a self-deleting object deleted alive", [&] {
             auto* w = new CRecordingWnd;
             const HWND h = make(*w, true);
             delete w;
             return h;
         }, "", 1},
    };
    int expectedLeft = left;
    for (const Case& c : cases) {
        deletions = 0;
        const HWND h = c.run();
        CHECK_MESSAGE(log.Joined() == c.messages, c.name);
        // Tells both errors apart from success: 0 would be a leaked object and 2 a double
        // deletion.
        CHECK_MESSAGE(deletions == 1, c.name);
        CHECK_MESSAGE(!IsWindow(h), c.name);
        CHECK_MESSAGE(CWnd::FromHandlePermanent(h) == nullptr, c.name);
        expectedLeft += c.leftToCWnd;
        CHECK_MESSAGE(afx::WindowsLeftToCWnd() == expectedLeft, c.name);
    }
}

namespace {
// Logs WM_APP + 7 from its map and what goes on to the default procedure.
class CRouteWnd : public CWnd {
public:
    CMessageLog* log = nullptr;

protected:
    afx_msg LRESULT OnPrivate(WPARAM, LPARAM)
    {
        log->Record("w", "app");
        return 7;
    }
    // Messages the map leaves, or a handler passes on, arrive here. Just WM_APP + 8 is logged, so
    // ordinary window traffic stays out; WM_APP + 7 ends in OnPrivate, which does not call the
    // default.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP + 8)
            log->RecordDefault("w", "app+8");
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRouteWnd, CWnd)
    ON_MESSAGE(WM_APP + 7, OnPrivate)
END_MESSAGE_MAP()

DWORD WINAPI SendFromThread(LPVOID window)
{
    // A send to a window of another thread blocks until that thread handles it, so the test has to
    // keep pumping while this runs.
    SendMessageA(static_cast<HWND>(window), WM_APP + 7, 1, 2);
    return 0;
}
} // namespace

TEST_CASE("the message log tells sent from posted messages and marks those that reach the default procedure")
{
    CMessageLog log;
    CRouteWnd w;
    w.log = &log;
    REQUIRE(MakeTopLevel(w, "route", CRect(30, 30, 130, 90)));

    w.SendMessage(WM_APP + 7, 1, 2);
    w.PostMessage(WM_APP + 7, 1, 2);
    REQUIRE(PumpPending(2000));
    // The same message sent again after the pump dispatched it is still a sent one.
    w.SendMessage(WM_APP + 7, 1, 2);
    w.SendMessage(WM_APP + 8);
    w.PostMessage(WM_APP + 8);
    REQUIRE(PumpPending(2000));
    // The thread gets the bare handle, not the CWnd, and uses nothing else of the test's state.
    HANDLE thread = CreateThread(nullptr, 0, &SendFromThread, w.m_hWnd, 0, nullptr);
    REQUIRE(thread);
    // Polls with a zero timeout between messages. A plain blocking wait would deadlock: the thread
    // waits for this one to answer its send, while this one waits for the thread to end.
    CHECK(PumpUntil([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }, 5000));
    CloseHandle(thread);
    // Lines one to three are the same message with the same parameters, so the log cannot tell
    // them apart by content and has to know how each was delivered.
    CHECK(log.Joined() == "w app sent\nw app posted\nw app sent\nw app+8 defwinproc sent\nw app+8 defwinproc posted\n"
                          "w app sent from another thread\n");
    w.DestroyWindow();
}

TEST_CASE("FromHandle gives temporary objects until idle time; permanent objects stay")
{
    CHostWnd host;
    REQUIRE(host.Make());
    HWND raw = MakeRawChild(host.m_hWnd, "STATIC", "raw", 11);
    REQUIRE(raw);
    // Earlier tests may leave temporaries behind. Clearing them makes the exact counts below
    // meaningful.
    AfxDeleteTempMaps();
    afx::CHandleMap<CWnd, HWND>& map = afx::WndMap();
    REQUIRE(map.GetTemporaryCount() == 0);

    CHECK(CWnd::FromHandlePermanent(raw) == nullptr);
    // The pointer is borrowed until the next idle time, so it must not be used after the pumping
    // further down. Until then a second lookup gives the same object.
    CWnd* temp = CWnd::FromHandle(raw);
    REQUIRE(temp);
    CHECK(temp->m_hWnd == raw);
    CHECK(CWnd::FromHandle(raw) == temp);
    CHECK(CWnd::FromHandle(nullptr) == nullptr);
    CHECK(map.GetTemporaryCount() == 1);
    // The host has a permanent object, which is found first, so no temporary is added and the
    // count stays at 1.
    CHECK(CWnd::FromHandle(host.m_hWnd) == &host);
    CHECK(map.GetTemporaryCount() == 1);

    // Idle time frees the temporary, never the window.
    CHECK(PumpUntil([&] { return map.GetTemporaryCount() == 0; }, 2000));
    CHECK(IsWindow(raw));

    // Attach makes the object permanent; one object per window and one window per object.
    CWnd owner, other;
    CHECK(owner.Attach(raw));
    // The refusals differ: owner already holds a window, raw already has a permanent object, and
    // the last handle is expected to name no window at all.
    CHECK_FALSE(owner.Attach(host.m_hWnd));
    CHECK_FALSE(other.Attach(raw));
    CHECK_FALSE(other.Attach(reinterpret_cast<HWND>(0x1234)));
    CHECK(CWnd::FromHandle(raw) == &owner);
    CHECK(map.GetTemporaryCount() == 0);
    // Detaching before owner's destructor runs leaves raw as a plain child window, which ends with
    // its host.
    CHECK(owner.Detach() == raw);
    CHECK(CWnd::FromHandlePermanent(raw) == nullptr);
    CHECK(IsWindow(raw));
}

namespace {
// Asks for the temporaries to be freed from inside its own window procedure.
class CIdleProbeWnd : public CWnd {
public:
    BOOL refused = FALSE;
    size_t tempsSeen = 0;

protected:
    afx_msg LRESULT OnTry(WPARAM, LPARAM lParam)
    {
        // Makes a temporary for the foreign window; the result is dropped because just its
        // presence in the map matters.
        CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
        // The request comes while a handler is on the stack. A caller further up could still hold
        // pointers to temporaries, so freeing them has to be refused here.
        refused = !AfxDeleteTempMaps();
        return 0;
    }
    afx_msg void OnTimer(UINT_PTR)
    {
        // Stops the repeating timer first, so that one tick is handled. The count is read before
        // the quit message is posted, which then makes Run return 7.
        KillTimer(1);
        tempsSeen = afx::WndMap().GetTemporaryCount();
        PostQuitMessage(7);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CIdleProbeWnd, CWnd)
    ON_MESSAGE(WM_APP, OnTry)
    ON_WM_TIMER()
END_MESSAGE_MAP()
} // namespace

TEST_CASE("temporaries outlive every handler; the pump frees them when the queue runs dry")
{
    CIdleProbeWnd probe;
    REQUIRE(probe.CreateEx(0, nullptr, "idle", WS_POPUP, kSmall, nullptr, 0));
    HWND raw = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    AfxDeleteTempMaps();
    // A direct send goes straight to the window procedure, so no pump and no idle time come
    // between the handler and the count of 1 below.
    probe.SendMessage(WM_APP, 0, reinterpret_cast<LPARAM>(raw));
    CHECK(probe.refused);
    CHECK(afx::WndMap().GetTemporaryCount() == 1);

    // Run: the queue is empty, so it idles (freeing the temporary) before the timer comes.
    probe.SetTimer(1, 30);
    // The 7 comes from OnTimer, so it also proves that the 0 in tempsSeen was read there and is
    // not just the member's initial value.
    CHECK(AfxGetThread()->Run() == 7);
    CHECK(probe.tempsSeen == 0);
    DestroyWindow(raw);
}

namespace {
// ---- reflection

class CReflectingChild : public CWnd {
public:
    CMessageLog* log = nullptr;
    HBRUSH brush = nullptr;

protected:
    afx_msg void OnClicked() { log->Add("child clicked"); }
    // An _EX reflection handler decides who else hears of the message: FALSE lets it go on to the
    // parent, TRUE would end it at the child.
    afx_msg BOOL OnDoubleClicked()
    {
        log->Add("child dblclk");
        return FALSE;
    }
    // Child and parent write different results, 5 and 9, so the sender's answer shows which of
    // them had the last word.
    afx_msg void OnNotifyClick(NMHDR* header, LRESULT* result)
    {
        log->Add("child NM_CLICK " + std::to_string(header->idFrom));
        *result = 5;
    }
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    {
        log->Add("child CtlColor " + std::to_string(nCtlColor));
        // Changing the text colour through the wrapper lets the test see on the sender's own
        // device context that the same one was passed along.
        pDC->SetTextColor(RGB(1, 2, 3));
        return brush;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReflectingChild, CWnd)
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
    ON_CONTROL_REFLECT_EX(STN_DBLCLK, OnDoubleClicked)
    ON_NOTIFY_REFLECT(NM_CLICK, OnNotifyClick)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CParentWnd : public CHostWnd {
public:
    CMessageLog* log = nullptr;

protected:
    afx_msg void OnClicked1() { log->Add("parent clicked 1"); }
    afx_msg void OnClicked2() { log->Add("parent clicked 2"); }
    afx_msg void OnDoubleClicked1() { log->Add("parent dblclk 1"); }
    afx_msg void OnNotifyClick(NMHDR*, LRESULT* result)
    {
        log->Add("parent NM_CLICK");
        *result = 9;
    }
    afx_msg void OnMenu() { log->Add("parent command 40001"); }
    DECLARE_MESSAGE_MAP()
};
// The map links straight to CWnd although the class derives from CHostWnd, which has no map of its
// own to skip. The entries for id 1 are there so that a reflected notification that also reached
// the parent would add a line.
BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
    ON_STN_CLICKED(1, OnClicked1)
    ON_STN_CLICKED(2, OnClicked2)
    ON_CONTROL(STN_DBLCLK, 1, OnDoubleClicked1)
    ON_NOTIFY(NM_CLICK, 1, OnNotifyClick)
    ON_NOTIFY(NM_CLICK, 2, OnNotifyClick)
    ON_COMMAND(40001, OnMenu)
END_MESSAGE_MAP()

// Answers WM_CTLCOLOR itself, which keeps the message from the child.
class CColouringParentWnd : public CParentWnd {
protected:
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd*, UINT)
    {
        log->Add("parent OnCtlColor");
        return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CColouringParentWnd, CParentWnd)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

LRESULT SendNotify(CWnd& parent, HWND from, UINT id, UINT code)
{
    // Fields are sender, control id and code. A local structure is enough because SendMessage
    // returns after it has been handled; a posted message would outlive it.
    NMHDR header = {from, id, code};
    return parent.SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
}
} // namespace

TEST_CASE("notifications reach the child that sent them first; _EX and unreflected ones reach the parent")
{
    CMessageLog log;
    CParentWnd parent;
    parent.log = &log;
    REQUIRE(parent.Make());
    CReflectingChild child;
    child.log = &log;
    // The control's style has no SS_NOTIFY, so a static does not report clicks by itself, and the
    // test sends the notifications by hand.
    REQUIRE(child.SubclassWindow(MakeRawChild(parent.m_hWnd, "STATIC", "child", 1)));
    HWND plain = MakeRawChild(parent.m_hWnd, "STATIC", "plain", 2);

    struct Case {
        const char* name;
        std::function<LRESULT()> send;
        std::string lines;
        LRESULT result;
    };
    // STN_CLICKED is 0, the same high word that a menu command has. The child's handle in lParam
    // is what marks a control notification, and the menu row passes 0 there.
    const Case cases[] = {
        {"reflected command", [&] { return parent.SendMessage(WM_COMMAND, MAKEWPARAM(1, STN_CLICKED), reinterpret_cast<LPARAM>(child.m_hWnd)); },
            "child clicked\n", 0},
        {"_EX answering FALSE", [&] { return parent.SendMessage(WM_COMMAND, MAKEWPARAM(1, STN_DBLCLK), reinterpret_cast<LPARAM>(child.m_hWnd)); },
            "child dblclk\nparent dblclk 1\n", 0},
        {"no reflection", [&] { return parent.SendMessage(WM_COMMAND, MAKEWPARAM(2, STN_CLICKED), reinterpret_cast<LPARAM>(plain)); },
            "parent clicked 2\n", 0},
        {"menu command", [&] { return parent.SendMessage(WM_COMMAND, MAKEWPARAM(40001, 0), 0); }, "parent command 40001\n", 0},
        {"reflected notify", [&] { return SendNotify(parent, child.m_hWnd, 1, NM_CLICK); }, "child NM_CLICK 1\n", 5},
        {"unreflected notify", [&] { return SendNotify(parent, plain, 2, NM_CLICK); }, "parent NM_CLICK\n", 9},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        log.Clear();
        CHECK(c.send() == c.result);
        CHECK(log.Joined() == c.lines);
    }
}

TEST_CASE("WM_CTLCOLOR reaches the child's CtlColor unless the parent answers it")
{
    CMessageLog log;
    CParentWnd parent;
    parent.log = &log;
    REQUIRE(parent.Make());
    CReflectingChild child;
    child.log = &log;
    child.brush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    REQUIRE(child.SubclassWindow(MakeRawChild(parent.m_hWnd, "STATIC", "child", 1)));

    // The static's own painting asks its parent for colours.
    child.RedrawWindow();
    // At least one, because the number of paint passes is not fixed. The 6 is CTLCOLOR_STATIC, the
    // distance of WM_CTLCOLORSTATIC from the first message of the family; WM_CTLCOLORBTN gives 3
    // in the same way.
    CHECK(log.Filtered("child CtlColor 6").size() >= 1);

    HDC dc = GetDC(parent.m_hWnd);
    log.Clear();
    CHECK(parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child.m_hWnd))
        == reinterpret_cast<LRESULT>(child.brush));
    CHECK(GetTextColor(dc) == RGB(1, 2, 3));
    CHECK(log.Joined() == "child CtlColor 6\n");

    // A NULL answer leaves the message to the parent's default handling.
    child.brush = nullptr;
    log.Clear();
    // The child is still asked, as the log shows, but with its null brush the default procedure
    // answers with one of its own, so the result is not 0.
    CHECK(parent.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child.m_hWnd)) != 0);
    CHECK(log.Joined() == "child CtlColor 3\n");
    ReleaseDC(parent.m_hWnd, dc);

    CColouringParentWnd colouring;
    colouring.log = &log;
    REQUIRE(colouring.Make());
    CReflectingChild other;
    other.log = &log;
    other.brush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    REQUIRE(other.SubclassWindow(MakeRawChild(colouring.m_hWnd, "STATIC", "other", 1)));
    log.Clear();
    // The two brushes differ, black from the parent and grey from the child, so the result tells
    // who answered. No device context is needed because the parent's handler ignores it.
    CHECK(colouring.SendMessage(WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(other.m_hWnd)) == reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH)));
    CHECK(log.Joined() == "parent OnCtlColor\n");
}

namespace {
// ---- PreTranslateMessage

class CTranslatingWnd : public CWnd {
public:
    CMessageLog* log = nullptr;
    std::string name;
    // With 0 no letter key matches, so the window lets each of them pass.
    WPARAM eats = 0; // the key this window takes in PreTranslateMessage

    // TRUE takes the message: the walk stops and nothing is dispatched. Other messages, such as a
    // WM_CHAR made from a key, are passed on unlogged to keep the expected lines exact.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message != WM_KEYDOWN)
            return FALSE;
        // The cast gives a readable letter because the virtual-key codes of A to Z equal their
        // ASCII codes.
        log->Add(name + " PreTranslate " + static_cast<char>(pMsg->wParam));
        return pMsg->wParam == eats;
    }

protected:
    afx_msg LRESULT OnKeyDown(WPARAM wParam, LPARAM)
    {
        log->Add(name + " WM_KEYDOWN " + static_cast<char>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTranslatingWnd, CWnd)
    ON_MESSAGE(WM_KEYDOWN, OnKeyDown)
END_MESSAGE_MAP()
} // namespace

TEST_CASE("the pump walks PreTranslateMessage from the window up its parents")
{
    CMessageLog log;
    // Locals are destroyed in reverse order, so leaf goes before middle and middle before top,
    // each child ahead of its parent.
    CTranslatingWnd top, middle, leaf;
    top.log = middle.log = leaf.log = &log;
    top.name = "top";
    middle.name = "middle";
    leaf.name = "leaf";
    middle.eats = 'A';
    REQUIRE(top.CreateEx(0, nullptr, "top", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    REQUIRE(middle.Create(nullptr, "middle", WS_VISIBLE, CRect(0, 0, 150, 80), &top, 1));
    REQUIRE(leaf.Create(nullptr, "leaf", WS_VISIBLE, CRect(0, 0, 100, 50), &middle, 2));

    struct Case {
        WPARAM key;
        std::string lines;
    };
    // middle takes 'A', so top is not asked and leaf gets no WM_KEYDOWN. Nobody takes 'B', so it
    // climbs through all three and is then dispatched to leaf, the window it was posted to.
    const Case cases[] = {
        {'A', "leaf PreTranslate A\nmiddle PreTranslate A\n"},
        {'B', "leaf PreTranslate B\nmiddle PreTranslate B\ntop PreTranslate B\nleaf WM_KEYDOWN B\n"},
    };
    for (const Case& c : cases) {
        log.Clear();
        // Has to be posted: a sent message goes straight to the window procedure and skips the
        // pump, and with it PreTranslateMessage. Posting to leaf directly also makes keyboard
        // focus unnecessary.
        REQUIRE(leaf.PostMessage(WM_KEYDOWN, c.key, 0));
        CHECK(PumpPending(1000));
        CHECK(log.Joined() == c.lines);
    }
}

TEST_CASE("AfxWinMain runs the application's pump until WM_QUIT and answers its exit code")
{
    CWinApp* app = AfxGetApp();
    REQUIRE(app);
    CHECK(AfxGetThread() == app);
    char commandLine[] = "a|b";
    // Queued before the pump starts, so that Run finds the quit message and returns; without it
    // the call below would wait for messages without end.
    PostQuitMessage(5);
    CHECK(AfxWinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWMINIMIZED) == 5);
    CHECK(app->m_lpCmdLine == commandLine);
    CHECK(app->m_nCmdShow == SW_SHOWMINIMIZED);
}

namespace {
// Makes a window of its own while its own window is being made.
class CNestingWnd : public CWnd {
public:
    CWnd inner;
    BOOL innerMade = FALSE;

protected:
    void PreSubclassWindow() override
    {
        // Runs inside outer's own CreateEx and uses m_hWnd as the owner, so the handle must
        // already be attached. If outer were still the object waiting for a window, inner's new
        // handle would go to it.
        innerMade = inner.CreateEx(0, nullptr, "inner", WS_POPUP, 0, 0, 10, 10, m_hWnd, nullptr);
    }
};
} // namespace

TEST_CASE("a window made while another is being made is attached to its own object")
{
    CNestingWnd outer;
    REQUIRE(outer.CreateEx(0, nullptr, "outer", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    // Checks that the nested creation succeeded before the handles are looked up. The two lookups
    // and the unequal handles together rule out swapped objects and one window shared by both.
    CHECK(outer.innerMade);
    CHECK(CWnd::FromHandlePermanent(outer.inner.m_hWnd) == &outer.inner);
    CHECK(CWnd::FromHandlePermanent(outer.m_hWnd) == &outer);
    CHECK(outer.inner.m_hWnd != outer.m_hWnd);
}

namespace {
// The frame-side entry kinds: each handler writes what it was given, and
// changes what the sender reads back where the message carries a structure.
class CFrameKindsWnd : public CWnd {
public:
    CMessageLog log;
    // Set before the messages are sent: Who compares handles with it, and a window that does not
    // match reads "someone".
    HWND other = nullptr;

protected:
    std::string Who(CWnd* pWnd) const { return !pWnd ? "none" : pWnd->m_hWnd == other ? "other" : "someone"; }
    afx_msg void OnClose() { log.Add("close"); }
    afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct)
    {
        // The text is built from pointer and length, as copied data need not be terminated: a
        // length of 2 on "abc" gives "ab".
        log.Add("copydata " + Who(pWnd) + " " + std::to_string(pCopyDataStruct->dwData) + " "
            + std::string(static_cast<const char*>(pCopyDataStruct->lpData), pCopyDataStruct->cbData));
        // The answer depends on dwData so that the test sees both a TRUE and a FALSE come back to
        // the sender.
        return pCopyDataStruct->dwData == 4;
    }
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus) { log.Add("show " + std::to_string(bShow) + " " + std::to_string(nStatus)); }
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos)
    {
        log.Add("poschanging " + std::to_string(lpwndpos->x) + "," + std::to_string(lpwndpos->y));
        // Edits the sender's structure in place: an x of 10 becomes 9 and a cx of 100 becomes 102,
        // after the original position has been logged.
        lpwndpos->x -= 1;
        lpwndpos->cx += 2;
    }
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos)
    {
        log.Add("contextmenu " + Who(pWnd) + " " + std::to_string(pos.x) + "," + std::to_string(pos.y));
    }
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI)
    {
        log.Add("minmax");
        lpMMI->ptMinTrackSize.y = 500;
    }
    afx_msg void OnMouseLeave() { log.Add("mouseleave"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFrameKindsWnd, CWnd)
    ON_WM_CLOSE()
    ON_WM_COPYDATA()
    ON_WM_SHOWWINDOW()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_CONTEXTMENU()
    ON_WM_GETMINMAXINFO()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()
} // namespace

TEST_CASE("close, copy-data, show, position, context-menu, min-max and mouse-leave entries crack their parameters")
{
    CHostWnd host;
    REQUIRE(host.Make());
    CFrameKindsWnd w;
    w.other = host.m_hWnd;
    REQUIRE(w.CreateEx(0, nullptr, "kinds", WS_POPUP, 0, 0, 60, 60, nullptr, nullptr));

    const char payload[] = "abc";
    COPYDATASTRUCT copy4 = {4, 3, const_cast<char*>(payload)};
    COPYDATASTRUCT copy9 = {9, 2, const_cast<char*>(payload)};
    WINDOWPOS pos = {};
    pos.x = 10;
    pos.y = 20;
    pos.cx = 100;
    MINMAXINFO mmi = {};
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        std::string line;
    };
    // The rows point at the locals above, and each writable structure is used once, so its changes
    // are applied once. SW_PARENTOPENING is 3. Both context-menu positions have negative parts,
    // which must survive unpacking from 16-bit words. The window's own handle is not the one in
    // other, so it reads "someone".
    const Case cases[] = {
        {WM_CLOSE, 0, 0, 0, "close"},
        {WM_COPYDATA, reinterpret_cast<WPARAM>(host.m_hWnd), reinterpret_cast<LPARAM>(&copy4), TRUE, "copydata other 4 abc"},
        {WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy9), FALSE, "copydata none 9 ab"},
        {WM_SHOWWINDOW, TRUE, SW_PARENTOPENING, 0, "show 1 3"},
        {WM_SHOWWINDOW, FALSE, 0, 0, "show 0 0"},
        {WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos), 0, "poschanging 10,20"},
        {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(host.m_hWnd), MAKELPARAM(-1, -1), 0, "contextmenu other -1,-1"},
        {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w.m_hWnd), MAKELPARAM(300, -20), 0, "contextmenu someone 300,-20"},
        {WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi), 0, "minmax"},
        {WM_MOUSELEAVE, 0, 0, 0, "mouseleave"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.line);
        w.log.Clear();
        CHECK(w.SendMessage(c.message, c.wParam, c.lParam) == c.result);
        CHECK(w.log.Joined() == c.line + "\n");
    }
    CHECK(IsWindow(w.m_hWnd)); // the handler took WM_CLOSE: no default destruction
    CHECK(pos.x == 9);
    CHECK(pos.cx == 102);
    CHECK(mmi.ptMinTrackSize.y == 500);

    // TrackMouseEvent: one WM_MOUSELEAVE once the pointer has left the window.
    w.ShowWindow(SW_SHOWNOACTIVATE);
    // The window was asked for at 0,0 with 60 by 60, so this point lies inside it and 600,600
    // outside. The pointer must be over the window before tracking starts, or the leave message
    // would come at once.
    SetCursorPos(30, 30);
    PumpPending(1000);
    // Showing the window logs lines of its own, such as the show and position messages, which must
    // not end the wait below.
    w.log.Clear();
    CHECK(w.TrackMouseEvent());
    SetCursorPos(600, 600);
    PumpUntil([&] { return !w.log.Lines().empty(); }, 2000);
    // Keeps pumping after the first line has arrived, so that a second leave message would appear
    // in the log and fail the exact comparison.
    PumpFor(100);
    CHECK(w.log.Joined() == "mouseleave\n");
}
