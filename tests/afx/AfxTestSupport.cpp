#include "tests/afx/AfxTestSupport.h"

#include "afx/AfxThreadState.h"

#include <algorithm>

namespace {
// Inside PumpUntil's call of the pump: a message dispatched then from the
// pump's own MSG came from the queue.
thread_local bool t_inPump = false;
} // namespace

double NowMs()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    CWinThread* thread = AfxGetThread();
    const double end = NowMs() + timeoutMs;
    LONG idleCount = 0;
    while (!done()) {
        const double left = end - NowMs();
        if (left <= 0)
            return false;
        MSG peek;
        if (PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            t_inPump = true;
            const BOOL pumped = thread->PumpMessage();
            t_inPump = false;
            if (!pumped)
                return false;
            idleCount = 0;
        } else {
            thread->OnIdle(idleCount++);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 10 ? static_cast<DWORD>(left) + 1 : 10, QS_ALLINPUT);
        }
    }
    return true;
}

bool PumpPending(DWORD timeoutMs)
{
    return PumpUntil([] {
        MSG peek;
        return !PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE);
    }, timeoutMs);
}

void PumpFor(DWORD milliseconds) { PumpUntil([] { return false; }, milliseconds); }

BOOL MakeTopLevel(CWnd& wnd, LPCSTR title, const RECT& rect, DWORD exStyle)
{
    if (!wnd.CreateEx(exStyle, nullptr, title, WS_POPUP, rect, nullptr, 0))
        return FALSE;
    wnd.ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

int CountGdiObjects()
{
    const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (reported)
        return static_cast<int>(reported);
    int live = 0;
    for (UINT_PTR index = 1; index <= 0xFFFF; ++index)
        live += GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0;
    return live;
}

namespace {
// Lets pending window work (paints, the window manager's moves, which make
// and free regions) finish, then counts.
int SettledGdiCount()
{
    PumpPending(2000);
    PumpFor(50);
    AfxDeleteTempMaps();
    return CountGdiObjects();
}
} // namespace

int LeakedGdiObjects(int cycles, const std::function<void()>& cycle)
{
    cycle();
    const int before = SettledGdiCount();
    for (int i = 0; i < cycles; ++i)
        cycle();
    // On a loaded machine the system's own pending work (paints, the window
    // manager's moves) may still hold a few objects: settle again before
    // calling what is left a leak. A leak of the cycle stays whatever the wait.
    int after = SettledGdiCount();
    for (int retry = 0; retry < 5 && after > before; ++retry)
        after = std::min(after, SettledGdiCount());
    return after - before;
}

namespace {
BOOL CALLBACK CountWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}
} // namespace

int CountThreadWindows()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

std::vector<std::string> CMessageLog::Filtered(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& line : m_lines)
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line);
    return out;
}

std::string CMessageLog::Joined() const
{
    std::string out;
    for (const std::string& line : m_lines)
        out += line + "\n";
    return out;
}

std::string CMessageLog::HowSent()
{
    const DWORD send = InSendMessageEx(nullptr);
    if (send != ISMEX_NOSEND)
        return "sent from another thread";
    // Posted: the pump's own message, dispatched by it with no window
    // procedure of the layer below.
    const MSG* now = CWnd::GetCurrentMessage();
    const CWinThread* thread = AfxGetThread();
    if (!t_inPump || !now || !thread || afx::ThreadState().nDispatchDepth != 1)
        return "sent";
    const MSG& pumped = thread->GetCurrentMessage();
    const bool same = pumped.hwnd == now->hwnd && pumped.message == now->message && pumped.wParam == now->wParam
        && pumped.lParam == now->lParam;
    return same ? "posted" : "sent";
}
