// CCommandLineInfo: what CWinApp::ParseCommandLine makes of the command line.
// Our command line carries the hall's hand-off record, never a file name or a
// switch, so the shell command is always FileNew.
#pragma once

class CCommandLineInfo {
public:
    enum EShellCommand { FileNew };

    EShellCommand m_nShellCommand = FileNew;
};
