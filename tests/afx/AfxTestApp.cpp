// The application object of the layer's and the controls' Win32 tests: the
// main thread's CWinThread. Tests that bring their own application link only
// the pump helpers (afx_test_pump).
#include "tests/afx/AfxTestSupport.h"

namespace {
std::function<BOOL(UINT)> g_appCommandHook;

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("RiloTest") {}
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode == CN_COMMAND && !pHandlerInfo && g_appCommandHook && g_appCommandHook(nID))
            return TRUE;
        return CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};
CTestApp g_testApp;
} // namespace

void SetAppCommandHook(const std::function<BOOL(UINT nID)>& hook) { g_appCommandHook = hook; }
