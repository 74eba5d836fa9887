// Modal dialogs and the modal loop: every road out of DoModal gives its
// result, destroys the dialog's window and enables the owner again; WM_QUIT
// inside the loop is posted again; a modeless dialog is only hidden by
// EndDialog.
#include "tests/afx/AfxTestSupport.h"
#include "tests/afx/DialogFixture.h"

#include <doctest.h>

namespace {
enum Road { ROAD_INIT, ROAD_TIMER, ROAD_NESTED, ROAD_ENTER, ROAD_QUIT, ROAD_DESTROY };

// What a box saw while its loop ran.
struct CSeen {
    bool timer = false;
    bool ownerDisabled = false; // at the timer
    bool visible = false;       // at the timer: shown on the first idle time
    bool outerStillModal = false;
    INT_PTR innerResult = 0;
};

class CModalBox : public CDialog {
public:
    CModalBox(CWnd* pOwner, Road road, CSeen& seen, CModalBox* pOuter = nullptr)
        : CDialog(IDD_MODAL_FIXTURE, pOwner), m_road(road), m_seen(seen), m_pOuter(pOuter)
    {
    }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (m_road == ROAD_INIT)
            EndDialog(41);
        else
            SetTimer(1, 30);
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR)
    {
        // The box shows when the queue first runs dry; on a loaded machine a
        // tick can come first, so the road waits for that (3 s at most).
        if (!IsWindowVisible() && ++m_nTicks < 100)
            return;
        KillTimer(1);
        m_seen.timer = true;
        m_seen.ownerDisabled = !::IsWindowEnabled(::GetWindow(m_hWnd, GW_OWNER));
        m_seen.visible = IsWindowVisible() != FALSE;
        switch (m_road) {
        case ROAD_TIMER:
            if (m_pOuter) // a box inside a box ends the outer one too
                m_pOuter->EndDialog(43);
            EndDialog(42);
            break;
        case ROAD_NESTED: {
            CSeen inner;
            CModalBox box(this, ROAD_TIMER, inner, this);
            m_seen.innerResult = box.DoModal();
            // The outer box was disabled by the inner one and is enabled again.
            m_seen.outerStillModal = inner.ownerDisabled && IsWindowEnabled();
            break;
        }
        case ROAD_ENTER: // through the loop's PreTranslateMessage walk: IsDialogMessage makes it IDOK
            ::PostMessageA(::GetDlgItem(m_hWnd, IDC_MODAL_EDIT), WM_KEYDOWN, VK_RETURN, 0x001C0001);
            break;
        case ROAD_QUIT:
            ::PostQuitMessage(44);
            break;
        case ROAD_DESTROY:
            DestroyWindow();
            break;
        default:
            break;
        }
    }
    DECLARE_MESSAGE_MAP()

private:
    Road m_road;
    CSeen& m_seen;
    CModalBox* m_pOuter;
    int m_nTicks = 0;
};
BEGIN_MESSAGE_MAP(CModalBox, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class COwnerWnd : public CWnd {
public:
    BOOL Make() { return MakeTopLevel(*this, "owner", CRect(40, 40, 340, 240)); }
};
} // namespace

TEST_CASE("every road out of DoModal gives its result, destroys the box and enables the owner again")
{
    struct Case {
        Road road;
        INT_PTR result;
        bool loopRan;
        int quitCode; // -1: no WM_QUIT is left in the queue
    };
    const Case cases[] = {
        {ROAD_INIT, 41, false, -1},
        {ROAD_TIMER, 42, true, -1},
        {ROAD_NESTED, 43, true, -1},
        {ROAD_ENTER, IDOK, true, -1},
        {ROAD_QUIT, -1, true, 44},
        {ROAD_DESTROY, -1, true, -1},
    };
    COwnerWnd owner;
    REQUIRE(owner.Make());
    for (const Case& c : cases) {
        CAPTURE(c.road);
        CSeen seen;
        CModalBox box(&owner, c.road, seen);
        const int windowsBefore = CountThreadWindows();
        CHECK(box.DoModal() == c.result);
        CHECK(box.m_hWnd == nullptr);
        CHECK(CountThreadWindows() == windowsBefore);
        CHECK(owner.IsWindowEnabled());
        CHECK(seen.timer == c.loopRan);
        if (c.loopRan) {
            CHECK(seen.ownerDisabled);
            CHECK(seen.visible);
        }
        if (c.road == ROAD_NESTED) {
            CHECK(seen.innerResult == 42);
            CHECK(seen.outerStillModal);
        }
        MSG msg;
        const BOOL quit = PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        CHECK(quit == (c.quitCode >= 0));
        if (quit)
            CHECK(static_cast<int>(msg.wParam) == c.quitCode);
        PumpFor(50);
    }
}

TEST_CASE("a box without an owner of its own is owned by the main window, which it disables")
{
    COwnerWnd main;
    REQUIRE(main.Make());
    CWinThread* thread = AfxGetThread();
    CWnd* before = thread->m_pMainWnd;
    thread->m_pMainWnd = &main;
    CSeen seen;
    CModalBox box(nullptr, ROAD_TIMER, seen);
    CHECK(box.DoModal() == 42);
    thread->m_pMainWnd = before;
    CHECK(seen.ownerDisabled);
    CHECK(main.IsWindowEnabled());
    PumpFor(50);
}

TEST_CASE("a missing template, or a box already open, gives -1 at once")
{
    CSeen seen;
    CDialog missing(999, nullptr);
    CHECK(missing.DoModal() == -1);

    CModalBox open(nullptr, ROAD_TIMER, seen);
    REQUIRE(open.Create(IDD_MODAL_FIXTURE));
    CHECK(open.DoModal() == -1);
    CHECK_FALSE(seen.timer);
    open.DestroyWindow();
}

namespace {
class CModelessBox : public CDialog {
public:
    int destroyed = 0;

protected:
    void PostNcDestroy() override { ++destroyed; }
};
} // namespace

TEST_CASE("EndDialog, OK and Cancel only hide a modeless dialog; DestroyWindow destroys it")
{
    CModelessBox box;
    REQUIRE(box.Create(IDD_MODAL_FIXTURE));
    HWND h = box.m_hWnd;
    for (UINT command : {0u, static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)}) {
        CAPTURE(command);
        box.ShowWindow(SW_SHOWNOACTIVATE);
        REQUIRE(box.IsWindowVisible());
        if (command)
            box.SendMessage(WM_COMMAND, command, 0);
        else
            box.EndDialog(5);
        CHECK(IsWindow(h));
        CHECK(box.m_hWnd == h);
        CHECK_FALSE(IsWindowVisible(h));
        CHECK(box.destroyed == 0);
    }
    CHECK(box.DestroyWindow());
    CHECK_FALSE(IsWindow(h));
    CHECK(box.destroyed == 1);
}

namespace {
// A bare window running the loop, for the roads a dialog does not take.
class CLoopWnd : public CWnd {
public:
    int endAt = 0;     // 0: post WM_QUIT instead of ending
    int ticks = 0;
    BOOL Make(CWnd& owner) { return CreateEx(0, nullptr, "loop", WS_POPUP, 0, 0, 10, 10, owner.m_hWnd, nullptr); }

protected:
    afx_msg void OnTimer(UINT_PTR)
    {
        if (++ticks < 3)
            return;
        KillTimer(1);
        if (endAt)
            EndModalLoop(endAt);
        else
            ::PostQuitMessage(9);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLoopWnd, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CLoopWnd* g_victim = nullptr;

void CALLBACK DeleteVictim(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    delete g_victim; // destroys the window as well
}
} // namespace

TEST_CASE("RunModalLoop on a window: its owner is disabled meanwhile; WM_QUIT ends it and is posted again")
{
    COwnerWnd owner;
    REQUIRE(owner.Make());
    SUBCASE("EndModalLoop")
    {
        CLoopWnd w;
        REQUIRE(w.Make(owner));
        w.endAt = 7;
        w.SetTimer(1, 10);
        CHECK(w.RunModalLoop() == 7);
        CHECK(w.ticks == 3);
        CHECK(owner.IsWindowEnabled());
        CHECK_FALSE(w.IsWindowVisible()); // shown only with MLF_SHOWONIDLE
        MSG msg;
        CHECK_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    }
    SUBCASE("WM_QUIT")
    {
        CLoopWnd w;
        REQUIRE(w.Make(owner));
        w.SetTimer(1, 10);
        CHECK(w.RunModalLoop(MLF_SHOWONIDLE) == -1);
        CHECK(w.IsWindowVisible());
        CHECK(owner.IsWindowEnabled());
        MSG msg;
        REQUIRE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        CHECK(msg.wParam == 9);
    }
    SUBCASE("an owner disabled before stays disabled")
    {
        owner.EnableWindow(FALSE);
        CLoopWnd w;
        REQUIRE(w.Make(owner));
        w.endAt = 1;
        w.SetTimer(1, 10);
        CHECK(w.RunModalLoop() == 1);
        CHECK_FALSE(owner.IsWindowEnabled());
    }
    SUBCASE("the window destroyed inside its loop")
    {
        auto* w = new CLoopWnd;
        REQUIRE(w->Make(owner));
        g_victim = w;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, &DeleteVictim);
        CHECK(w->RunModalLoop() == AFX_MODAL_DESTROYED);
        KillTimer(nullptr, timer);
        CHECK(owner.IsWindowEnabled());
    }
}
