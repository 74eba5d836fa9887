/*
 * Starts and ends the game client. InitInstance loads the settings, runs the framework's start-up
 * and then has CreateMainWindow build the frame, document and view from one template. ExitInstance
 * saves the same settings object before the framework shuts down, and PlayGameSound reads it for
 * each sound.
 */
#include "game/RiloApp.h"

#include "afx/AfxCommandLineInfo.h"
#include "afx/AfxDocTemplate.h"
#include "foundation/IniFileProfile.h"
#include "framework/GameDoc.h"
#include "framework/GameView.h"
#include "framework/SkinLibrary.h"
#include "game/MainFrame.h"
#include "resources/resource.h"

#include <new>

namespace {
const char kAppKey[] = "Rilo";
const int kDefaultPort = 31368;
const int kVersionMajor = 2;
const int kVersionMinor = 0;
} // namespace

// m_skins is built on m_skinHost, so the host must stay declared before it in the class: members
// are constructed in declaration order, whatever the order of this list.
CRiloApp::CRiloApp()
    : CGameApp(kAppKey, kDefaultPort, kVersionMajor, kVersionMinor),
      m_skinHost(GetExeFolder(), GetIniPath(), GetSkinLibrary()),
      m_skins(m_skinHost),
      m_settings(),
      m_connection(this)
{
}

BOOL CRiloApp::InitInstance()
{
    LoadGameSettings();
    if (!CGameApp::InitInstance())
        return FALSE;
    return CreateMainWindow();
}

int CRiloApp::ExitInstance()
{
    SaveGameSettings();
    return CGameApp::ExitInstance();
}

BOOL CRiloApp::CreateMainWindow()
{
    CSingleDocTemplate* doc = new (std::nothrow)
        CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CGameDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CGameView));
    if (!doc)
        return FALSE;
    AddDocTemplate(doc);
    CCommandLineInfo info;
    ParseCommandLine(info);
    m_nCmdShow = SW_SHOWMAXIMIZED;
    // The command line's handling is what creates the main window, so m_pMainWnd can be used only
    // after this call, and a missing window counts as a failed start.
    if (!ProcessShellCommand(info) || !m_pMainWnd)
        return FALSE;
    CWnd* main = m_pMainWnd;
    main->ShowWindow(SW_SHOWMAXIMIZED);
    main->UpdateWindow();
    main->SetForegroundWindow();
    main->SetWindowText(GetCaption());
    // Over the hall's window once, then no longer in its way.
    ::SetWindowPos(main->GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetWindowPos(main->GetSafeHwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RegisterMainWindow(main->GetSafeHwnd());
    return TRUE;
}

void CRiloApp::LoadGameSettings()
{
    ::LoadGameSettings(CIniFileProfile(GetIniPath()), m_settings);
}

void CRiloApp::SaveGameSettings()
{
    CIniFileProfile profile(GetIniPath());
    ::SaveGameSettings(profile, m_settings);
}

void CRiloApp::PlayGameSound(int nSoundId, int nFlag)
{
    ::PlayGameSound(m_settings, static_cast<UINT>(nSoundId), static_cast<UINT>(nFlag));
}
