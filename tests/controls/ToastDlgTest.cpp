// The sliding pop-up as a real window: its rectangle over time, its end, the
// 10-pixel cascade, a failed Show, and what it paints.
#include "controls/ToastDlg.h"
#include "tests/afx/AfxTestSupport.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Screenshot.h"

#include <doctest.h>

#include <map>

namespace {
const COLORREF kStart = RGB(0, 120, 215);
const COLORREF kEnd = RGB(255, 255, 255);

// How often each hook ran, over the whole test run.
std::map<std::string, int> g_hookRuns;

class CProbeToast : public CToastDlg {
public:
    explicit CProbeToast(bool* deleted = nullptr) : m_deleted(deleted)
    {
        SetStartColor(kStart);
        SetEndColor(kEnd);
    }
    ~CProbeToast() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    int slideInDone = 0;
    int GetLeft() const { return m_left; }

protected:
    void OnSlideOutTwoThirds() override { ++g_hookRuns["out two thirds"]; }
    void OnSlideInHalf() override { ++g_hookRuns["in half"]; }
    void OnSlideInDone() override { ++slideInDone; }
    void OnSlideOutHalf() override { ++g_hookRuns["out half"]; }

private:
    bool* m_deleted;
};

CRect WorkArea()
{
    CRect r;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

// The pop-up's visible heights, one entry per change, with the time of the change.
struct CTimeline {
    std::vector<int> heights;
    std::vector<double> times;
    bool steady = true; // left, right and bottom never moved
    CRect first;

    std::string Describe() const
    {
        std::string out;
        for (int h : heights)
            out += std::to_string(h) + " ";
        return out;
    }
    bool Sample(HWND h)
    {
        if (!IsWindow(h))
            return true;
        if (!IsWindowVisible(h))
            return false;
        CRect r;
        GetWindowRect(h, &r);
        if (heights.empty())
            first = r;
        steady = steady && r.left == first.left && r.right == first.right && r.bottom == first.bottom;
        if (heights.empty() || heights.back() != r.Height()) {
            heights.push_back(r.Height());
            times.push_back(NowMs());
        }
        return false;
    }
};

// The window that has the foreground and that the owner passes to Show, as
// the pop-up's users do.
struct COwner {
    CWnd window;
    COwner()
    {
        REQUIRE(window.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr, nullptr));
        window.SetForegroundWindow();
        PumpPending(1000);
        REQUIRE(GetForegroundWindow() == window.m_hWnd);
    }
    HWND Handle() const { return window.m_hWnd; }
};

void CheckHooksRanAtMostOnce()
{
    for (const auto& run : g_hookRuns) {
        CAPTURE(run.first);
        CHECK(run.second == 1);
    }
}
} // namespace

TEST_CASE("a pop-up rises 5 pixels per step to its full height, stays, falls and deletes itself")
{
    COwner owner;
    const CRect work = WorkArea();
    bool deleted = false;
    CProbeToast* toast = new CProbeToast(&deleted);
    toast->SetShowTime(1);
    REQUIRE(toast->Show(IDD_TOAST, owner.Handle()));
    const HWND h = toast->m_hWnd;
    CHECK(CToastDlg::GetOpenCount() == 1);

    CTimeline t;
    CHECK(PumpUntil([&] { return t.Sample(h); }, 8000));
    CHECK(deleted);
    CHECK(CToastDlg::GetOpenCount() == 0);
    CHECK(t.steady);
    CHECK(t.first.left == work.right - 250);
    CHECK(t.first.Width() == 240);
    CHECK(t.first.bottom == work.bottom);

    std::vector<int> expected;
    for (int height = 5; height <= 120; height += 5)
        expected.push_back(height);
    for (int height = 115; height >= 5; height -= 5)
        expected.push_back(height);
    CAPTURE(t.Describe());
    CHECK(t.heights == expected);
    REQUIRE(t.heights.size() == expected.size());
    // 24 steps of 20 ms up, then the display time at the full height.
    const double shown = t.times[24] - t.times[23];
    CHECK(shown >= 990);
    CHECK(shown < 1600);
    CHECK(t.times[23] - t.times[0] > 23 * 15);
    CheckHooksRanAtMostOnce();
}

TEST_CASE("pop-ups open together cascade 10 pixels to the left; after they close the next is back")
{
    COwner owner;
    const CRect work = WorkArea();
    bool gone[3] = {false, false, false};
    CProbeToast* toasts[3];
    for (int i = 0; i < 3; ++i) {
        toasts[i] = new CProbeToast(&gone[i]);
        CHECK(toasts[i]->GetLeft() == work.right - 250 - 10 * i);
        REQUIRE(toasts[i]->Show(IDD_TOAST, owner.Handle()));
    }
    CHECK(CToastDlg::GetOpenCount() == 3);
    HWND last = toasts[2]->m_hWnd;
    CHECK(PumpUntil([&] { return IsWindowVisible(last) != FALSE; }, 2000));
    for (int i = 0; i < 3; ++i) {
        CRect r;
        toasts[i]->GetWindowRect(&r);
        CHECK(r.left == work.right - 250 - 10 * i);
    }
    for (CProbeToast* t : toasts)
        t->Dismiss(); // each turns and slides down from where it is
    CHECK(PumpUntil([&] { return gone[0] && gone[1] && gone[2]; }, 3000));
    CHECK(CToastDlg::GetOpenCount() == 0);

    bool nextGone = false;
    CProbeToast* next = new CProbeToast(&nextGone);
    CHECK(next->GetLeft() == work.right - 250);
    REQUIRE(next->Show(IDD_TOAST, owner.Handle()));
    next->Dismiss();
    CHECK(PumpUntil([&] { return nextGone; }, 2000));
    CheckHooksRanAtMostOnce();
}

TEST_CASE("a pop-up that cannot be made is not counted and stays with its owner")
{
    bool deleted = false;
    CProbeToast* failed = new CProbeToast(&deleted);
    CHECK_FALSE(failed->Show(IDD_MISSING, nullptr));
    CHECK(CToastDlg::GetOpenCount() == 0);
    CHECK_FALSE(deleted);
    CHECK(failed->m_hWnd == nullptr);

    // The next pop-up stands where it would have without the failed one.
    CProbeToast second;
    CHECK(second.GetLeft() == WorkArea().right - 250);
    delete failed;
    CHECK(deleted);
}

TEST_CASE("Dismiss while rising turns the pop-up at once; OffsetBottom lifts its anchor")
{
    COwner owner;
    bool deleted = false;
    CProbeToast* toast = new CProbeToast(&deleted);
    toast->OffsetBottom(40);
    REQUIRE(toast->Show(IDD_TOAST, owner.Handle()));
    const HWND h = toast->m_hWnd;
    CTimeline t;
    CHECK(PumpUntil([&] {
        t.Sample(h);
        return !t.heights.empty() && t.heights.back() >= 50;
    }, 2000));
    toast->Dismiss();
    CHECK(PumpUntil([&] { return t.Sample(h); }, 3000));
    CHECK(deleted);
    CHECK(t.steady);
    CHECK(t.first.bottom == WorkArea().bottom - 40);
    std::vector<int> expected;
    for (int height = 5; height <= 50; height += 5)
        expected.push_back(height);
    for (int height = 45; height >= 5; height -= 5)
        expected.push_back(height);
    CHECK(t.heights == expected);
}

TEST_CASE("the pop-up paints its gradient behind transparent static texts, without taking the focus")
{
    COwner owner;
    bool deleted = false;
    CProbeToast* toast = new CProbeToast(&deleted);
    toast->SetShowTime(5);
    REQUIRE(toast->Show(IDD_TOAST, owner.Handle()));
    const HWND h = toast->m_hWnd;
    CHECK(PumpUntil([&] { return toast->slideInDone == 1; }, 3000));
    CHECK(GetActiveWindow() != h);
    CHECK(GetForegroundWindow() == owner.Handle());

    // The erase path into a DIB: the upper half is the start colour, the lower fades to white.
    CPixels painted;
    REQUIRE(RenderToPixels(240, 120, RGB(1, 2, 3), [&](HDC dc) { SendMessageA(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0); }, painted));
    CHECK(painted.At(0, 0) == kStart);
    CHECK(painted.At(239, 59) == kStart);
    CHECK(painted.At(120, 60) == kStart);
    const COLORREF bottom = painted.At(120, 119);
    CHECK(GetRValue(bottom) > 245);
    CHECK(bottom != kEnd); // the last band never quite reaches the end colour

    // Statics: transparent, hollow brush; other controls get the dialog's default.
    HDC dc = GetDC(h);
    HWND text = GetDlgItem(h, IDC_TOAST_TEXT);
    CHECK(SendMessageA(h, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(text))
        == reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    CHECK(GetBkMode(dc) == TRANSPARENT);
    CHECK(SendMessageA(h, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(text))
        != reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    ReleaseDC(h, dc);

    // On screen, as the slide left it: the same gradient over the whole
    // height, and the static's empty part shows it, not a face colour.
    PumpPending(1000);
    CPixels screen;
    REQUIRE(CaptureClient(h, screen));
    int wrongRows = 0;
    for (int y = 0; y < 120; ++y)
        wrongRows += screen.At(2, y) != painted.At(2, y);
    CHECK(wrongRows == 0);
    CRect textRect;
    GetWindowRect(text, &textRect);
    POINT inside = {textRect.right - 3, textRect.top + 2};
    ScreenToClient(h, &inside);
    CHECK(screen.At(inside.x, inside.y) == kStart);
    SavePng(screen, TestOutputPath("toast_risen"));

    toast->Dismiss();
    CHECK(PumpUntil([&] { return deleted; }, 3000));
}
