// Helpers for the Win32 tests of the window layer and the controls: a pump
// that drives this thread's CWinApp, a log of the messages that reach windows,
// and an exact count of the process's live GDI objects.
#pragma once

#include "afx/AfxWin.h"

#include <functional>
#include <string>
#include <vector>

// Dispatches this thread's messages through the application's pump (with the
// PreTranslateMessage walk, and idle time when the queue is empty) until
// done() holds; false when timeoutMs passed first.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);
// Dispatches until the queue is empty; false when that takes longer than timeoutMs.
bool PumpPending(DWORD timeoutMs);
// Dispatches messages for the given time.
void PumpFor(DWORD milliseconds);
// Milliseconds from a fixed point, with the resolution of the performance counter.
double NowMs();

// A visible top-level popup that was never activated: the window manager
// leaves such windows alone (an activated one becomes managed, is moved by the
// window manager and, destroyed under a desktop on another display, leads Wine
// into an X error).
BOOL MakeTopLevel(CWnd& wnd, LPCSTR title, const RECT& rect, DWORD exStyle = 0);

// How many GDI objects the process holds. GetGuiResources answers 0 under
// Wine; Wine's handle table answers GetObjectType for a bare 16-bit index, so
// every index is asked.
int CountGdiObjects();
// GDI objects left behind by cycles runs of cycle, after one warm-up run (the
// first use of a DC may make objects that live on), counted once pending
// messages are done and the temporary objects freed.
int LeakedGdiObjects(int cycles, const std::function<void()>& cycle);
// This thread's top-level windows (owned pop-ups such as tooltips included).
int CountThreadWindows();
// The process's threads, from a Toolhelp snapshot; -1 when none can be taken.
int CountProcessThreads();
// The highest value among a batch of fresh handles: handle slots are reused
// lowest first, so a handle leaked below the batch pushes it up.
UINT_PTR HandleHighWater();

// What reached a window: one line per message, "<who> <what>", compared as a
// sequence by the tests.
class CMessageLog {
public:
    void Add(const std::string& line) { m_lines.push_back(line); }
    void Clear() { m_lines.clear(); }
    const std::vector<std::string>& Lines() const { return m_lines; }
    // The lines that start with the prefix, in order.
    std::vector<std::string> Filtered(const std::string& prefix) const;
    std::string Joined() const;

private:
    std::vector<std::string> m_lines;
};
