// Starts the hall stand-in (tools/hallstandin) from a Win32 test and drives
// it over its control connection (the commands are listed in its source),
// with helpers for its JSON log and for finding a client's controls.
#pragma once

#include "tests/support/PeerProcess.h"

#include <windows.h>

#include <string>
#include <vector>

class CHallStandIn : public CPeerProcess {
public:
    // Launches it with its log file at logPath (a Windows path, may be
    // empty); true once it has reported its window.
    bool Start(const std::string& logPath = "", int lifetimeSeconds = 60);
    // Its top-level window, the hall window of a hand-off record, in decimal.
    const std::string& Window() const { return m_window; }
    size_t LogCount();
    // The first log line from index `from` on that holds text, within the time; "" when none came.
    // It looks every pollMs.
    std::string WaitLog(const std::string& text, size_t from = 0, DWORD timeoutMs = 5000, DWORD pollMs = 50);

    struct Control {
        std::string window; // decimal handle
        int id = 0;
        std::string className;
        std::string textHex;
    };
    // Every window below parent (children, their children and so on), in
    // the order the system lists them.
    std::vector<Control> Children(const std::string& parent);
    // The first window below parent with the control id (and the class, when
    // given); an empty window when there is none.
    Control Child(const std::string& parent, int id, const std::string& className = "");

private:
    std::string m_window;
};

namespace hallstandin {
std::string Hex(const std::string& bytes);
// The number after "key": in a JSON log line, or -1.
long long Number(const std::string& line, const std::string& key);
// A Unix path of the build tree as Wine's Z: drive shows it.
std::string WindowsPath(std::string unixPath);
// The decimal handle text as a window handle.
HWND ToWindow(const std::string& decimal);
}
