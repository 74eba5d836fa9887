/*
 * Supplies fixed application services to window tests and reads back the URLs a recorder program
 * logs. CTestAppServices installs itself globally and puts the previous services back when
 * destroyed, so nested instances must end in reverse order. CUrlRecorderLog passes its path
 * through the environment, so it must exist before the recorder is started.
 */
#include "tests/framework/TestAppServices.h"

#include "tests/afx/AfxTestSupport.h"

#include <cstdio>
#include <fstream>

CTestAppServices::CTestAppServices() : m_previous(SetGameAppServices(this)) {}

CTestAppServices::~CTestAppServices() { SetGameAppServices(m_previous); }

CString CTestAppServices::GetPlayerName(int userId)
{
    CString name;
    name.Format("Player%d", userId);
    return name;
}

int CTestAppServices::LoadUrlWhitelist(CStringList& hosts)
{
    hosts.AddTail("games.example");
    return static_cast<int>(hosts.GetCount());
}

CString CTestAppServices::AppendSignToUrl(const CString& url, BOOL bSign)
{
    if (!bSign)
        return url;
    // A URL that already has a query gets the suffix after '&', otherwise after '?'.
    return url + (url.Find('?') >= 0 ? "&" : "?") + signSuffix;
}

CUrlRecorderLog::CUrlRecorderLog()
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    m_path = std::string(temp) + "urlrecorder-" + std::to_string(GetCurrentProcessId()) + ".log";
    DeleteFileA(m_path.c_str());
    SetEnvironmentVariableA("RILO_URL_LOG", m_path.c_str());
}

CUrlRecorderLog::~CUrlRecorderLog()
{
    SetEnvironmentVariableA("RILO_URL_LOG", nullptr);
    DeleteFileA(m_path.c_str());
}

std::vector<std::string> CUrlRecorderLog::Lines() const
{
    std::vector<std::string> lines;
    std::ifstream in(m_path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Binary reading keeps the '\r' of a Windows line end, so it is cut here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool CUrlRecorderLog::WaitForLines(size_t count, DWORD timeoutMs) const
{
    return PumpUntil([&] { return Lines().size() >= count; }, timeoutMs);
}
