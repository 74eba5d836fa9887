/*
 * Four of the six settings travel between the block and their check boxes through one table of
 * pairs, which loading and saving both walk; nBankerColor and nSortFlag have no row and keep the
 * caller's values.
 */
#include "game/SettingsDlg.h"

#include "resources/resource.h"

namespace {
struct Box {
    int nId;
    int GameSettingsBlock::*pSetting;
};
const Box kBoxes[] = {
    {IDC_SET_SILENCE, &GameSettingsBlock::nSilence},
    {IDC_SET_REJECT_LOOK, &GameSettingsBlock::nRejectLookAsk},
    {IDC_SET_SILENCE_PASS, &GameSettingsBlock::nSilenceForPass},
    {IDC_SET_SELECT_SAME, &GameSettingsBlock::nSelectSame},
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
    // Written here alone, so leaving without OK keeps m_settings unchanged.
    for (const Box& box : kBoxes)
        m_settings.*box.pSetting = ::IsDlgButtonChecked(m_hWnd, box.nId) == BST_CHECKED ? 1 : 0;
    EndDialog(IDOK);
}
