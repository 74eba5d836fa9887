// CWinApp: the application object, one per process, and the CWinThread of the
// thread that constructs it. AfxWinMain runs it: InitInstance, then the pump.
#pragma once

#include "afx/AfxWinThread.h"

#include <windows.h>

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance;
    LPCSTR m_pszAppName;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The executable's module unless an application set another.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);

// MessageBox owned by the main window (when it has one), with the
// application's name as caption; the button pressed (IDOK, IDYES, ...).
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK);

// InitInstance, then Run; a failed InitInstance destroys the main window (if
// any) and returns ExitInstance's result. -1 without an application object.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
