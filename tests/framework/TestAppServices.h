// The application's services as the Win32 tests of the framework's windows
// give them, and the URL recorder's log that the tests' browser writes.
#pragma once

#include "framework/GameAppServices.h"

#include <windows.h>

#include <string>
#include <vector>

class CTestAppServices : public CGameAppServices {
public:
    CTestAppServices();
    ~CTestAppServices() override;

    CString caption = "Test Game";
    CString portraitFolder;
    int portraitId = 0;
    CString signSuffix = "uid=7&sign=s1gn";

    CString GetCaption() override { return caption; }
    CString GetPlayerName(int userId) override;
    CString GetPortraitFolder() override { return portraitFolder; }
    int GetPortraitId(int) override { return portraitId; }
    int LoadUrlWhitelist(CStringList& hosts) override;
    CString AppendSignToUrl(const CString& url, BOOL bSign) override;

private:
    CGameAppServices* m_previous;
};

// A fresh log for the URL recorder (RILO_URL_LOG of this process and the
// programs it starts); removed at the end.
class CUrlRecorderLog {
public:
    CUrlRecorderLog();
    ~CUrlRecorderLog();
    // The lines written so far.
    std::vector<std::string> Lines() const;
    // Waits until at least count lines are there; false after timeoutMs.
    bool WaitForLines(size_t count, DWORD timeoutMs) const;

private:
    std::string m_path;
};
