// A Python test peer started from a Win32 test under Wine, driven over its
// control connection one line per command. Wine hands back no handle for a
// Unix process, so a peer ends by itself: on "quit", when the control
// connection closes, or after its lifetime.
#pragma once

#include <winsock2.h>

#include <string>
#include <vector>

class CPeerProcess {
public:
    CPeerProcess() = default;
    ~CPeerProcess() { Stop(); }
    CPeerProcess(const CPeerProcess&) = delete;
    CPeerProcess& operator=(const CPeerProcess&) = delete;

    // Runs Debian's python3 with arguments (a printf format whose one %d is
    // the control port) and waits for the peer to connect back; then the
    // peer's first line is read into *greeting.
    bool Launch(const std::string& argumentsFormat, std::string* greeting);
    // The same for a Win32 program of ours (a full Windows path).
    bool LaunchWin32(const std::string& program, const std::string& argumentsFormat, std::string* greeting);
    // The reply line ("ok ...", "err ..."), or "" when none came in time.
    std::string Command(const std::string& line, DWORD timeoutMs = 20000);
    bool Ok(const std::string& line) { return Command(line).compare(0, 2, "ok") == 0; }
    bool ReadLine(std::string* line, DWORD timeoutMs);
    // Sends quit and waits for the peer to close the control connection.
    void Stop();

private:
    bool Start(const char* program, bool win32, const std::string& argumentsFormat, std::string* greeting);

    SOCKET m_control = INVALID_SOCKET;
    std::string m_pending;
};

// The words of a control reply, split at each blank.
std::vector<std::string> Words(const std::string& line);

// A port on 127.0.0.1 where nobody listens.
int ClosedPort();
