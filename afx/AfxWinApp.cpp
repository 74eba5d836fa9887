/*
 * Holds the application object and the module handles that the global accessors answer from. The
 * constructor publishes the object globally and in its thread's state, so it must exist before
 * AfxWinMain looks it up and drives InitInstance and Run.
 */
#include "afx/AfxWinApp.h"

#include "afx/AfxThreadState.h"
#include "afx/AfxWnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {
CWinApp* g_app = nullptr;
HINSTANCE g_resources = nullptr;
}

CWinApp::CWinApp(LPCSTR lpszAppName) : m_hInstance(::GetModuleHandleA(nullptr)), m_pszAppName(lpszAppName)
{
    m_nThreadID = ::GetCurrentThreadId();
    m_bAutoDelete = FALSE;
    // The first object constructed stays registered; a later one does not replace it.
    if (!g_app)
        g_app = this;
    afx::CThreadState& state = afx::ThreadState();
    if (!state.pThread)
        state.pThread = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
    afx::CThreadState& state = afx::ThreadState();
    if (state.pThread == this)
        state.pThread = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd()
{
    CWinThread* thread = AfxGetThread();
    return thread ? thread->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : ::GetModuleHandleA(nullptr); }

HINSTANCE AfxGetResourceHandle() { return g_resources ? g_resources : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(HINSTANCE hInstResource) { g_resources = hInstResource; }

int AfxMessageBox(LPCSTR lpszText, UINT nType)
{
    CWinApp* app = AfxGetApp();
    return ::MessageBoxA(AfxSafeHwnd(AfxGetMainWnd()), lpszText, app ? app->m_pszAppName : nullptr, nType);
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->m_hInstance = hInstance;
    app->m_lpCmdLine = lpCmdLine;
    app->m_nCmdShow = nCmdShow;
    if (!app->InitInstance()) {
        // Destroying the main window may post WM_QUIT through DetachDestroyed, but no pump runs
        // after this point, so ExitInstance is called directly.
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
