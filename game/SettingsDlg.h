// CSettingsDlg: the game's settings (template 145), modal. Its check boxes
// show and set silence, silence for passes, refusing look requests and
// selecting the same rank (that box is never shown); the banker colour and
// the sort mode pass through. The caller copies the block in before
// DoModal and back after IDOK.
#pragma once

#include "afx/AfxDialog.h"

// The six game settings, in the order of the application's settings block.
struct GameSettingsBlock {
    int nSilence;
    int nSilenceForPass;
    int nBankerColor;
    int nRejectLookAsk;
    int nSortFlag;
    int nSelectSame;
};

class CSettingsDlg : public CDialog {
public:
    explicit CSettingsDlg(CWnd* pParentWnd = nullptr);

    GameSettingsBlock m_settings;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
