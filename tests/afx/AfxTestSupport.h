// Helpers for the Win32 tests of the window layer and the controls: a pump
// that drives this thread's CWinApp, a log of the messages that reach windows,
// and an exact count of the process's live GDI objects.
#pragma once

#include "afx/AfxWin.h"
#include "tests/support/ProcessProbes.h"

#include <functional>
#include <string>
#include <vector>

// Commands routed to the application object of afx_test_support go to the
// hook first; it answers TRUE for those it takes. An empty hook takes none.
void SetAppCommandHook(const std::function<BOOL(UINT nID)>& hook);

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

// What reached a window: one line per message, "<who> <what>", compared as a
// sequence by the tests. Record adds how the message being dispatched came,
// as Wine's message-sequence tests mark it: " sent" (SendMessage on this
// thread, or a loop other than the pump such as a dialog box's), " posted"
// (from the queue through PumpUntil's pump), " sent from another thread"
// (InSendMessageEx); RecordDefault, for a DefWindowProc override, adds
// " defwinproc" after that.
class CMessageLog {
public:
    void Add(const std::string& line) { m_lines.push_back(line); }
    void Record(const std::string& who, const std::string& what) { Add(who + " " + what + " " + HowSent()); }
    void RecordDefault(const std::string& who, const std::string& what) { Record(who, what + " defwinproc"); }
    void Clear() { m_lines.clear(); }
    const std::vector<std::string>& Lines() const { return m_lines; }
    // The lines that start with the prefix, in order.
    std::vector<std::string> Filtered(const std::string& prefix) const;
    std::string Joined() const;

    // "sent", "posted" or "sent from another thread", for the message that
    // the layer is dispatching on this thread now.
    static std::string HowSent();

private:
    std::vector<std::string> m_lines;
};
