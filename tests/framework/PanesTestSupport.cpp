#include "tests/afx/AfxTestSupport.h"
#include "tests/framework/PanesTestSupport.h"

#include <cstring>

CPanesTestApp g_app;
std::vector<std::string> g_calls;

BEGIN_MESSAGE_MAP(CTestTablePane, CGameTableView)
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CTestTablePane::OnPlayerEnter(const PlayerRecord* pRecord) { CRecordingChat::Log("table enter", pRecord); }

void CTestTablePane::OnPlayerLeave(const PlayerRecord* pRecord) { CRecordingChat::Log("table leave", pRecord); }

void CRecordingChat::Log(const char* what, const PlayerRecord* pRecord)
{
    g_calls.push_back(std::string(what) + " " + std::to_string(pRecord->userId) + " " + pRecord->name);
}

void CRecordingChat::LogBody(const char* what, int nLength)
{
    g_calls.push_back(std::string(what) + " " + std::to_string(nLength));
}

void CRecordingPlayers::RemovePlayer(PlayerRecord* pRecord)
{
    // Logged before the reset below, which wipes the id and name that the line quotes.
    CRecordingChat::Log("players remove", pRecord);
    *pRecord = PlayerRecord();
}

BEGIN_MESSAGE_MAP(CTestFrame, CWnd)
    ON_MESSAGE(WM_CLOSE, OnCloseMessage)
END_MESSAGE_MAP()

BOOL CTestFrame::Make()
{
    if (!CreateEx(0, nullptr, "panes test", WS_POPUP | WS_CLIPCHILDREN, 60, 60, 400, 300, nullptr, nullptr))
        return FALSE;
    ShowWindow(SW_SHOWNOACTIVATE);
    m_pTable = new CTestTablePane;
    // The pane deletes itself with its window.
    if (!m_pTable->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), this, 1)) {
        delete m_pTable;
        m_pTable = nullptr;
        return FALSE;
    }
    return TRUE;
}

namespace {
BOOL CALLBACK FoundBox(HWND hwnd, LPARAM out)
{
    char cls[32] = "";
    GetClassNameA(hwnd, cls, sizeof cls);
    // "#32770" is the class name of standard Windows dialogs, message boxes included. Returning
    // FALSE stops the enumeration, so the first visible match wins.
    if (std::strcmp(cls, "#32770") == 0 && IsWindowVisible(hwnd)) {
        *reinterpret_cast<HWND*>(out) = hwnd;
        return FALSE;
    }
    return TRUE;
}
} // namespace

HWND FindBox()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FoundBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string DialogItemText(HWND box, int id)
{
    char text[1024] = "";
    GetDlgItemTextA(box, id, text, sizeof text);
    return text;
}

