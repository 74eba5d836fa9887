// The HTML view tests' loopback HTTP server: Debian's python3 running
// loopback_http.py, started on free 127.0.0.1 ports and stopped by the test.
// It reports every request it sees over a control connection.
#pragma once

#include <winsock2.h>

#include <string>
#include <vector>

struct CHttpRequestSeen {
    int port = 0;
    std::string method;
    std::string path;
    std::string mark; // the X-Rilo-Test header, "-" when absent
    std::string body;
};

class CLoopbackHttp {
public:
    CLoopbackHttp() = default;
    ~CLoopbackHttp() { Stop(); }
    CLoopbackHttp(const CLoopbackHttp&) = delete;
    CLoopbackHttp& operator=(const CLoopbackHttp&) = delete;

    // Starts the server, which stops by itself after lifetimeSeconds.
    bool Start(int lifetimeSeconds);
    void Stop();

    // Later requests for the path get these bytes as text; true once it took them.
    bool Serve(const std::string& path, const std::string& body);
    // The two ports it listens on.
    int Port(int which) const { return m_ports[which]; }
    // Takes in what the server reported so far, without waiting.
    void Poll();
    const std::vector<CHttpRequestSeen>& Requests() const { return m_requests; }
    std::vector<CHttpRequestSeen> RequestsOn(int port) const;

private:
    bool ReadLine(std::string& line, DWORD timeoutMs);
    void Take(const std::string& line);

    bool m_wsa = false;
    SOCKET m_control = INVALID_SOCKET;
    int m_ports[2] = {};
    std::string m_pending;
    std::vector<CHttpRequestSeen> m_requests;
};
