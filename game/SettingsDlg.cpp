#include "game/SettingsDlg.h"

#include "resources/resource.h"

namespace {
struct Box {
    int nId;
    int GameSettings::*pSetting;
};
const Box kBoxes[] = {
    {IDC_SET_SILENCE, &GameSettings::nSilence},
    {IDC_SET_REJECT_LOOK, &GameSettings::nRejectLookAsk},
    {IDC_SET_SILENCE_PASS, &GameSettings::nSilenceForPass},
    {IDC_SET_SELECT_SAME, &GameSettings::nSelectSame},
};
} // namespace

CSettingsDlg::CSettingsDlg(CWnd* pParentWnd) : CDialog(IDD_GAME_SETTINGS, pParentWnd), m_settings() {}

BOOL CSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const Box& box : kBoxes)
        ::CheckDlgButton(m_hWnd, box.nId, m_settings.*box.pSetting ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CSettingsDlg::OnOK()
{
    for (const Box& box : kBoxes)
        m_settings.*box.pSetting = ::IsDlgButtonChecked(m_hWnd, box.nId) == BST_CHECKED ? 1 : 0;
    EndDialog(IDOK);
}
